// Runs in a private network namespace whose loopback device also carries PublicAddress, a
// documentation address standing for a host on the internet; the page host resolves to 127.0.0.1.

#include "ChildServer.h"
#include "GetToEnd.h"
#include "HttpEngine.h"
#include "LoopbackServer.h"
#include "TestApplication.h"

#include <QTemporaryFile>
#include <cstdlib>
#include <gtest/gtest.h>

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
    HttpOutcome Outcome(const std::string& url, bool publicOnly = false) {
        HttpRequest request = RequestOf(url, std::chrono::seconds(5));
        request.PublicOnly = publicOnly;
        return OutcomeOf(Engine, std::move(request));
    }
    // The answer the Get ended in, which the test needs.
    GetAnswer Answered(const std::string& url, bool publicOnly = false) {
        HttpOutcome outcome = Outcome(url, publicOnly);
        if (!outcome.Answer) {
            ADD_FAILURE() << outcome.Failure->Text;
            return {};
        }
        return std::move(*outcome.Answer);
    }
    static void ExpectRefusedLocally(const HttpOutcome& outcome) {
        ASSERT_TRUE(outcome.Failure);
        EXPECT_EQ(outcome.Failure->Kind, HttpFailureKind::PrivateNetwork);
        EXPECT_EQ(outcome.Failure->Text,
                  "Not connecting to 127.0.0.1: a source on a public host may not lead to this "
                  "machine or a private network");
    }

    HttpEngine Engine;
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
        ExpectRefusedLocally(Outcome(source.Url("/")));
    }
    EXPECT_TRUE(Local.Requests().empty());
}

TEST_F(PrivateNetworkTest, AFeedThatMustBePublicIsNotFetchedFromThisMachine) {
    ExpectRefusedLocally(Outcome(Local.Url("/feed"), true));
    EXPECT_TRUE(Local.Requests().empty());
}

TEST_F(PrivateNetworkTest, LocalSourcesGoAnywhereAndPublicOnesToPublicHosts) {
    LoopbackServer local(RedirectingTo(Local.Url("/page")));
    GetAnswer answer = Answered(local.Url("/"));
    EXPECT_EQ(answer.Body, "local service");
    EXPECT_FALSE(answer.StartedOnPublicHost);

    LoopbackServer publicPage(Answering(Page("public page")), 0, PublicAddress);
    LoopbackServer localToPublic(RedirectingTo(publicPage.Url("/")));
    EXPECT_EQ(Answered(localToPublic.Url("/")).Body, "public page");

    LoopbackServer publicToPublic(RedirectingTo(publicPage.Url("/")), 0, PublicAddress);
    answer = Answered(publicToPublic.Url("/"), true);
    EXPECT_EQ(answer.Body, "public page");
    EXPECT_TRUE(answer.StartedOnPublicHost);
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
    ExpectRefusedLocally(Outcome(source.Url("/")));
    EXPECT_TRUE(Local.Requests().empty());

    LoopbackServer publicPage(Answering(Page("public page")), 0, PublicAddress);
    LoopbackServer publicToPublic(RedirectingTo(publicPage.Url("/")), 0, PublicAddress);
    GetAnswer answer = Answered(publicToPublic.Url("/"));
    EXPECT_EQ(answer.Body, "public page") << "the proxy itself is not judged";
    EXPECT_TRUE(answer.StartedOnPublicHost);

    LoopbackServer local(RedirectingTo(Local.Url("/page")));
    EXPECT_EQ(Answered(local.Url("/")).Body, "local service")
        << "a source on this machine goes anywhere";
}

} // namespace
