#include "net/cFileDownloader.h"
#include "net/NetworkSwitches.h"
#include "testing/loopback/cLoopbackServer.h"

#include "host/text/Json.h"

#include "testing/cClosedPort.h"
#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zemTest::cLoopbackServer;
using zemNetworking::cFileDownloader;
using zemNetworking::cHTTPHeader;
using zemNetworking::DownloadError;
using zemNetworking::HTTPHeaderKind;
using zemNetworking::HTTPStatusCode;

zemIO::cURI uriOf(const std::string& text) {
    return zemIO::cURI(zemCore::cString(text), true);
}

std::string textOf(const cFileDownloader& downloader) {
    const auto& data = *downloader.getData();
    return std::string(reinterpret_cast<const char*>(data.constData()), static_cast<std::size_t>(data.length()));
}

class cFileDownloaderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isRunning()); }

    cLoopbackServer& server = cLoopbackServer::instance();
};

TEST_F(cFileDownloaderTest, ReceivesTheBodyOfA200) {
    const auto bytes = server.addFile("body.bin", 70000);
    cFileDownloader downloader(uriOf(server.url("/files/body.bin")), 0);
    downloader.run();
    EXPECT_EQ(downloader.getError(), DownloadError::NoError);
    ASSERT_NE(downloader.getResponse(), nullptr);
    EXPECT_EQ(downloader.getResponse()->getStatusCode(), HTTPStatusCode::OK);
    EXPECT_EQ(static_cast<int>(downloader.getResponse()->getStatusCode()), 3);
    const auto& data = *downloader.getData();
    EXPECT_EQ(std::vector<unsigned char>(data.constData(), data.constData() + data.length()), bytes);
    EXPECT_EQ(downloader.progress(), 1.0f);
}

TEST_F(cFileDownloaderTest, BodyLongerThanTheLimitIsAWriteError) {
    const auto bytes = server.addFile("limited.bin", 70000);
    struct sCase {
        int limit;
        DownloadError error;
    };
    for (const sCase c : {sCase{70000, DownloadError::NoError}, sCase{69999, DownloadError::WriteError},
                          sCase{1000, DownloadError::WriteError}}) {
        SCOPED_TRACE(c.limit);
        cFileDownloader downloader(uriOf(server.url("/files/limited.bin")), 0);
        downloader.setBodyLimit(c.limit);
        downloader.run();
        EXPECT_EQ(downloader.getError(), c.error);
        const auto& data = *downloader.getData();
        ASSERT_LE(data.length(), c.limit);
        // What was kept is the body's start.
        EXPECT_EQ(std::vector<unsigned char>(data.constData(), data.constData() + data.length()),
                  std::vector<unsigned char>(bytes.begin(), bytes.begin() + data.length()));
        if (c.error == DownloadError::NoError) {
            EXPECT_EQ(data.length(), 70000);
        }
    }
}

TEST_F(cFileDownloaderTest, SendsTheHeadersAdded) {
    cFileDownloader downloader(0);
    downloader.setURI(uriOf(server.url("/echo")));
    downloader.addHeader(cHTTPHeader(HTTPHeaderKind::Accept, zemCore::cString("application/json")));
    downloader.addHeader(cHTTPHeader(zemCore::cString("X-Lumivor-Test"), zemCore::cString("yes")));
    downloader.run();
    ASSERT_EQ(downloader.getError(), DownloadError::NoError);

    std::string error;
    const auto echo = json11::Json::parse(textOf(downloader), error);
    EXPECT_EQ(echo["method"].string_value(), "GET");
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& field : echo["headers"].array_items())
        fields.emplace_back(field[0].string_value(), field[1].string_value());
    EXPECT_NE(std::find(fields.begin(), fields.end(), std::pair<std::string, std::string>("Accept", "application/json")),
              fields.end());
    EXPECT_NE(std::find(fields.begin(), fields.end(), std::pair<std::string, std::string>("X-Lumivor-Test", "yes")),
              fields.end());
    ASSERT_NE(downloader.getResponse(), nullptr);
    const auto type = downloader.getResponse()->getHeader(HTTPHeaderKind::ContentType);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getValue(), zemCore::cString("application/json"));
}

TEST_F(cFileDownloaderTest, FailuresSayWhetherTheServerAnswered) {
    struct sCase {
        const char* name;
        std::string url;
        std::int32_t timeout;
        DownloadError error;
        int status;  // 0: no response
    };
    const zemTest::cClosedPort closed;
    const sCase cases[] = {
        {"not found", server.url("/files/absent.bin"), 0, DownloadError::GenericError, 404},
        {"time-out", server.url("/echo?delay=5000"), 300, DownloadError::Timeout, 0},
        {"nobody listening", closed.url("/"), 0, DownloadError::GenericError, 0},
        {"untrusted certificate", server.secureUrl("/echo"), 0, DownloadError::SslError, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cFileDownloader downloader(uriOf(c.url), c.timeout);
        downloader.run();
        EXPECT_EQ(downloader.getError(), c.error);
        if (c.status == 0) {
            EXPECT_EQ(downloader.getResponse(), nullptr);
        } else {
            ASSERT_NE(downloader.getResponse(), nullptr);
            EXPECT_EQ(downloader.getResponse()->getStatusNumber(), c.status);
        }
    }
}

TEST_F(cFileDownloaderTest, ProxyBypassSwitchesTheEnvironmentProxyOff) {
    cScopedEnvironment environment;
    environment.set("no_proxy", nullptr);
    environment.set("NO_PROXY", nullptr);
    environment.set("http_proxy", server.url("").c_str());
    // Nothing listens on the target's port: only the proxy can answer.
    const zemTest::cClosedPort closed;
    const std::string target = closed.url("/data");
    for (const bool bypassed : {false, true}) {
        SCOPED_TRACE(bypassed);
        zemNetworking::setProxyBypassed(bypassed);
        EXPECT_EQ(zemNetworking::isProxyBypassed(), bypassed);
        cFileDownloader downloader(uriOf(target), 5000);
        downloader.run();
        if (bypassed) {
            EXPECT_EQ(downloader.getResponse(), nullptr);
        } else {
            EXPECT_EQ(textOf(downloader), "proxied " + target);
        }
    }
    zemNetworking::setIgnoreProxy(false);
    EXPECT_FALSE(zemNetworking::isProxyBypassed());
}

}  // namespace
