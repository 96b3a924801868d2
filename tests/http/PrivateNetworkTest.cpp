// Runs in a private network namespace whose loopback device also carries PublicAddress, a
// documentation address standing for a host on the internet; the page host resolves to 127.0.0.1.

#include "ChildServer.h"
#include "Exception.h"
#include "FailureMessage.h"
#include "HttpWait.h"
#include "LoopbackServer.h"
#include "TNMHTTP.h"
#include "TestApplication.h"

#include <QTemporaryFile>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

const auto* const Application =
    testing::AddGlobalTestEnvironment(new TestApplication(TestApplication::Kind::Core));

const std::string PublicAddress = "203.0.113.10";
const std::string LocalName = MARQUEL_TEST_PAGE_HOST; // resolves to 127.0.0.1 here

std::string Page(const std::string& body) {
    return HttpAnswer("200 OK", "", body);
}

LoopbackServer::Script RedirectingTo(const std::string& location) {
    return Answering(HttpAnswer("302 Found", "Location: " + location + "\r\n", ""));
}

class PrivateNetworkTest : public ::testing::Test {
protected:
    // The message of the exception that Get raised, or nullopt when it returned.
    std::optional<std::string> GetFails(const std::string& url,
                                        NetworkReach reach = NetworkReach::FromStart) {
        return FailureMessage([&] { Http.Get(url, HttpDeadline(std::chrono::seconds(5)), reach); });
    }

    TNMHTTP Http;
    LoopbackServer Local{Answering(Page("local service"))};
};

TEST_F(PrivateNetworkTest, APublicSourceIsNotLedToThisMachine) {
    const struct {
        const char* name;
        std::string location;
    } cases[] = {
        {"by address", Local.Url("/admin")},
        {"by a name resolving there",
         "http://" + LocalName + ":" + std::to_string(Local.Port()) + "/admin"},
        {"through a second public step", ""},
    };
    LoopbackServer second(RedirectingTo(Local.Url("/admin")), 0, PublicAddress);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string location = c.location.empty() ? second.Url("/") : c.location;
        LoopbackServer source(RedirectingTo(location), 0, PublicAddress);
        Http.Body = "stale";
        EXPECT_EQ(GetFails(source.Url("/")),
                  "Not connecting to 127.0.0.1: a source on a public host may not lead to this "
                  "machine or a private network");
        EXPECT_TRUE(Http.Body.empty());
        EXPECT_TRUE(Http.StartedOnPublicHost());
    }
    EXPECT_TRUE(Local.Requests().empty());
}

TEST_F(PrivateNetworkTest, AFeedThatMustBePublicIsNotFetchedFromThisMachine) {
    EXPECT_TRUE(GetFails(Local.Url("/feed"), NetworkReach::PublicOnly));
    EXPECT_TRUE(Local.Requests().empty());
}

TEST_F(PrivateNetworkTest, LocalSourcesGoAnywhereAndPublicOnesToPublicHosts) {
    LoopbackServer local(RedirectingTo(Local.Url("/page")));
    EXPECT_EQ(GetFails(local.Url("/")), std::nullopt);
    EXPECT_EQ(Http.Body, "local service");
    EXPECT_FALSE(Http.StartedOnPublicHost());

    LoopbackServer publicPage(Answering(Page("public page")), 0, PublicAddress);
    LoopbackServer localToPublic(RedirectingTo(publicPage.Url("/")));
    EXPECT_EQ(GetFails(localToPublic.Url("/")), std::nullopt);
    EXPECT_EQ(Http.Body, "public page");

    LoopbackServer publicToPublic(RedirectingTo(publicPage.Url("/")), 0, PublicAddress);
    EXPECT_EQ(GetFails(publicToPublic.Url("/"), NetworkReach::PublicOnly), std::nullopt);
    EXPECT_EQ(Http.Body, "public page");
    EXPECT_TRUE(Http.StartedOnPublicHost());
}

// A proxy on this machine, as a company's proxy is on its private network: what goes through it is
// its to decide, but a host that bypasses it is judged by its own address, so a public source
// cannot lead the program to this machine by way of no_proxy.
TEST_F(PrivateNetworkTest, BehindAPrivateProxyHostsThatBypassItAreJudged) {
    QTemporaryFile log;
    ASSERT_TRUE(log.open());
    const ChildServer proxy("proxy_server.py", {log.fileName().toStdString()});
    ASSERT_FALSE(proxy.ReadyLine().empty());
    ::setenv("http_proxy", ("http://127.0.0.1:" + proxy.ReadyLine()).c_str(), 1);
    ::setenv("no_proxy", ("localhost,127.0.0.1," + LocalName).c_str(), 1);
    const struct Unset {
        ~Unset() {
            ::unsetenv("http_proxy");
            ::unsetenv("no_proxy");
        }
    } unset;

    LoopbackServer source(RedirectingTo(Local.Url("/admin")), 0, PublicAddress);
    EXPECT_EQ(GetFails(source.Url("/")),
              "Not connecting to 127.0.0.1: a source on a public host may not lead to this "
              "machine or a private network");
    EXPECT_TRUE(Http.StartedOnPublicHost());
    EXPECT_TRUE(Local.Requests().empty());

    LoopbackServer publicPage(Answering(Page("public page")), 0, PublicAddress);
    LoopbackServer publicToPublic(RedirectingTo(publicPage.Url("/")), 0, PublicAddress);
    EXPECT_EQ(GetFails(publicToPublic.Url("/")), std::nullopt) << "the proxy itself is not judged";
    EXPECT_EQ(Http.Body, "public page");

    LoopbackServer local(RedirectingTo(Local.Url("/page")));
    EXPECT_EQ(GetFails(local.Url("/")), std::nullopt) << "a source on this machine goes anywhere";
    EXPECT_EQ(Http.Body, "local service");
}

} // namespace
