// The HTTP component over https and through a proxy. Runs inside tests/support/netns-run and
// with-test-ca: the page host resolves to 127.0.0.1, the test authority is the only trusted one,
// and the servers may take ports 80 and 443.

#include "ChildServer.h"
#include "Exception.h"
#include "FailureMessage.h"
#include "LoopbackServer.h"
#include "TNMHTTP.h"
#include "TestApplication.h"

#include <QTemporaryFile>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

// Event loops for the component's waits, for every test of this executable.
const auto* const Application =
    testing::AddGlobalTestEnvironment(new TestApplication(TestApplication::Kind::Core));

using namespace std::chrono_literals;

const std::string Host = MARQUEL_TEST_PAGE_HOST;
const std::string Page = "<html><!---midashi-->secure headlines<!---/midashi--></html>";

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("MARQUEL_TEST_CERTS"), nullptr) << "run inside with-test-ca";
        ASSERT_TRUE(PageFile.open());
        PageFile.write(Page.data(), static_cast<qint64>(Page.size()));
        PageFile.flush();
        Http.TimeOut = 10s;
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "no_proxy"})
            ::unsetenv(name);
    }

    // An https server on 443 that shows the certificate `name`.
    std::unique_ptr<ChildServer> TlsServer(const std::string& name) {
        std::unique_ptr<ChildServer> server =
            StartHttpsServer(name, PageFile.fileName().toStdString());
        EXPECT_TRUE(server) << "no https server";
        return server;
    }

    std::optional<std::string> GetFails(const std::string& url) {
        return FailureMessage<ESockError>([&] { Http.Get(url); });
    }

    QTemporaryFile PageFile;
    TNMHTTP Http;
};

TEST_F(HttpsTest, FetchesOverHttpsWithAVerifiedCertificate) {
    const auto tls = TlsServer("good");
    Http.Get("https://" + Host + "/");
    EXPECT_EQ(Http.StatusCode, 200);
    EXPECT_EQ(Http.Body, Page);
}

TEST_F(HttpsTest, FollowsARedirectFromHttpToHttps) {
    const auto tls = TlsServer("good");
    LoopbackServer plain(
        [](LoopbackServer::Connection& c) {
            c.Send(HttpAnswer("301 Moved", "Location: https://" + Host + "/\r\n", ""));
        },
        80);
    Http.Get("http://" + Host + "/");
    EXPECT_EQ(Http.Body, Page);
    EXPECT_EQ(plain.Requests().size(), 1u);
}

TEST_F(HttpsTest, RefusesCertificatesItCannotTrust) {
    const std::pair<const char*, const char*> cases[] = {
        {"untrusted", "unable to get local issuer certificate"},
        {"wronghost", Host.c_str()},
        {"expired", "certificate has expired"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const auto tls = TlsServer(name);
        Http.Body = "stale";
        const std::optional<std::string> message = GetFails("https://" + Host + "/");
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->starts_with("The server's certificate is not trusted: ")) << *message;
        EXPECT_NE(message->find(reason), std::string::npos) << *message;
        EXPECT_EQ(Http.Body, "");
    }
}

TEST_F(HttpsTest, ProxyCarriesHttpAndTunnelsHttps) {
    const auto tls = TlsServer("good");
    LoopbackServer plain(Answering(HttpAnswer("200 OK", "", Page)), 80);
    QTemporaryFile log;
    ASSERT_TRUE(log.open());
    const ChildServer proxy("proxy_server.py", {log.fileName().toStdString()});
    const std::string proxyUrl = "http://127.0.0.1:" + proxy.ReadyLine();
    ::setenv("http_proxy", proxyUrl.c_str(), 1);
    ::setenv("https_proxy", proxyUrl.c_str(), 1);

    Http.Get("http://" + Host + "/");
    EXPECT_EQ(Http.Body, Page);
    Http.Get("https://" + Host + "/");
    EXPECT_EQ(Http.Body, Page);
    EXPECT_EQ(ReadFile(log.fileName().toStdString()),
              "GET http://" + Host + "/ HTTP/1.0\nCONNECT " + Host + ":443 HTTP/1.1\n");
    EXPECT_EQ(plain.Requests().size(), 1u);

    ::setenv("no_proxy", Host.c_str(), 1);
    Http.Get("https://" + Host + "/");
    Http.Get("http://" + Host + "/");
    EXPECT_EQ(Http.Body, Page);
    EXPECT_EQ(plain.Requests().size(), 2u);
    EXPECT_EQ(ReadFile(log.fileName().toStdString()).size(),
              ("GET http://" + Host + "/ HTTP/1.0\nCONNECT " + Host + ":443 HTTP/1.1\n").size())
        << "no_proxy names the host: nothing more goes through the proxy";
}

} // namespace
