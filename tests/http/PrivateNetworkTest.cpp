// Runs in a private network namespace whose loopback device also carries PublicAddress, a
// documentation address standing for a host on the internet; the page host resolves to 127.0.0.1.

#include "Exception.h"
#include "FailureMessage.h"
#include "HttpWait.h"
#include "LoopbackServer.h"
#include "TNMHTTP.h"
#include "TestApplication.h"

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

} // namespace
