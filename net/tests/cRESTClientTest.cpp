#include "net/cRESTClient.h"
#include "testing/loopback/cLoopbackServer.h"

#include "host/text/Json.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zemTest::cLoopbackServer;
using zemNetworking::cByteBuffer;
using zemNetworking::cHTTPHeader;
using zemNetworking::HTTPHeaderKind;
using zemNetworking::HTTPMethod;
using zemWebServices::cRESTClient;
using zemWebServices::cRESTResponse;
using zemWebServices::RESTOutcome;

std::string textOf(const std::shared_ptr<cByteBuffer>& buffer) {
    if (!buffer)
        return {};
    return std::string(reinterpret_cast<const char*>(buffer->constData()), static_cast<std::size_t>(buffer->length()));
}

std::shared_ptr<cByteBuffer> bufferOfText(const std::string& text) {
    return std::make_shared<cByteBuffer>(zemCore::cString(text), false);
}

json11::Json echoOf(const cRESTResponse& response) {
    std::string error;
    return json11::Json::parse(textOf(response.getBody()), error);
}

std::string fieldOf(const json11::Json& echo, const std::string& name) {
    for (const auto& field : echo["headers"].array_items())
        if (field[0].string_value() == name)
            return field[1].string_value();
    return {};
}

class cRESTClientTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning());
        client.setBaseURI(zemIO::cURI(zemCore::cString(server.url("/api/v1/")), true));
    }

    cLoopbackServer& server = cLoopbackServer::instance();
    cRESTClient client;
};

TEST(cRESTClientDefaultsTest, EveryRequestHasATenSecondTimeOut) {
    EXPECT_EQ(cRESTClient().getTimeout(), 10000);
}

TEST_F(cRESTClientTest, SendsMethodPathHeadersAndBody) {
    struct sCase {
        HTTPMethod method;
        const char* name;
        const char* body;  // null: none given
        const char* sent;  // the body the server receives, in Base64
    };
    const sCase cases[] = {
        {HTTPMethod::Get, "GET", nullptr, ""},
        {HTTPMethod::Post, "POST", "{\"a\":1}", "eyJhIjoxfQ=="},
        {HTTPMethod::Post, "POST", nullptr, ""},
        {HTTPMethod::Put, "PUT", "x", "eA=="},
        {HTTPMethod::Delete, "DELETE", nullptr, ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = client.send(c.method, zemCore::cString("/echo?id=7"),
                                          {cHTTPHeader(HTTPHeaderKind::XApiKey, zemCore::cString("key"))},
                                          c.body ? bufferOfText(c.body) : nullptr);
        ASSERT_TRUE(response.isSuccess()) << response.getErrorMessage().utf8();
        ASSERT_NE(response.getResponse(), nullptr);
        EXPECT_EQ(response.getResponse()->getStatusNumber(), 200);
        const auto echo = echoOf(response);
        EXPECT_EQ(echo["method"].string_value(), c.name);
        EXPECT_EQ(echo["path"].string_value(), "/echo?id=7");
        EXPECT_EQ(echo["body"].string_value(), c.sent);
        EXPECT_EQ(fieldOf(echo, "X-Api-Key"), "key");
    }
}

TEST_F(cRESTClientTest, ResolvesRelativePathsAgainstTheBase) {
    client.setBaseURI(zemIO::cURI(zemCore::cString(server.url("/status/")), true));
    const auto response = client.send(HTTPMethod::Get, zemCore::cString("204"));
    EXPECT_TRUE(response.isSuccess());
    ASSERT_NE(response.getResponse(), nullptr);
    EXPECT_EQ(response.getResponse()->getStatusNumber(), 204);
}

TEST_F(cRESTClientTest, SendsAFormWithItsBoundary) {
    zemNetworking::cMultipartInput form;
    form.addPart(zemCore::cString("bookmark"),
                 zemNetworking::cMediaType(zemNetworking::MediaTypeKind::Application, zemCore::cString("json")),
                 zemCore::cString("{}"));
    const auto response = client.send(HTTPMethod::Post, zemCore::cString("/echo"),
                                      {cHTTPHeader(HTTPHeaderKind::ContentType, zemCore::cString("text/plain"))}, form);
    ASSERT_TRUE(response.isSuccess());
    const auto echo = echoOf(response);
    EXPECT_EQ(fieldOf(echo, "Content-Type"), std::string(form.getContentType().utf8()));
    EXPECT_EQ(echo["body"].string_value(), zemCore::encodeBase64(*form.toBody()));
}

TEST_F(cRESTClientTest, ErrorStatusIsAFailureWithTheResponse) {
    const auto response = client.send(HTTPMethod::Get, zemCore::cString("/status/404"));
    EXPECT_EQ(response.getOutcome(), RESTOutcome::Failure);
    ASSERT_NE(response.getResponse(), nullptr);
    EXPECT_EQ(response.getResponse()->getStatusCode(), zemNetworking::HTTPStatusCode::NotFound);
    EXPECT_EQ(textOf(response.getBody()), "status 404");
    EXPECT_EQ(response.getErrorMessage(), zemCore::cString("HTTP 404 Not Found"));

    // A redirect that names no address is not followed: it is the answer.
    const auto unfollowed = client.send(HTTPMethod::Get, zemCore::cString("/redirect?to="));
    EXPECT_EQ(unfollowed.getOutcome(), RESTOutcome::Failure);
    ASSERT_NE(unfollowed.getResponse(), nullptr);
    EXPECT_EQ(unfollowed.getErrorMessage(), zemCore::cString("HTTP 302 Found"));
}

TEST_F(cRESTClientTest, ReplyLongerThanTheBodyLimitFails) {
    const auto bytes = server.addFile("limited.bin", 4000);
    struct sCase {
        int limit;
        bool success;
    };
    for (const sCase c : {sCase{4000, true}, sCase{3999, false}, sCase{0, false}}) {
        SCOPED_TRACE(c.limit);
        client.setBodyLimit(c.limit);
        const auto response = client.send(HTTPMethod::Get, zemCore::cString("/files/limited.bin"));
        EXPECT_EQ(response.isSuccess(), c.success) << response.getErrorMessage().utf8();
        EXPECT_EQ(response.isBodyOverLimit(), !c.success);
        ASSERT_NE(response.getBody(), nullptr);
        EXPECT_LE(response.getBody()->length(), c.limit);
        if (c.success) {
            EXPECT_EQ(textOf(response.getBody()), std::string(bytes.begin(), bytes.end()));
        } else {
            EXPECT_EQ(response.getErrorMessage(),
                      zemCore::cString("the reply body is longer than " + std::to_string(c.limit) + " bytes"));
        }
    }
}

TEST_F(cRESTClientTest, TimeOutEndsTheRequest) {
    client.setTimeout(300);
    const auto response = client.send(HTTPMethod::Get, zemCore::cString("/echo?delay=5000"));
    EXPECT_EQ(response.getOutcome(), RESTOutcome::Failure);
    EXPECT_EQ(response.getResponse(), nullptr);
    EXPECT_TRUE(response.getErrorMessage().startsWith(zemCore::cString("timeout"))) << response.getErrorMessage().utf8();
}

TEST_F(cRESTClientTest, CancelAbortsTheRequestInFlight) {
    server.addFile("late.bin", 10);
    const std::string tag = zemTest::freshTag("restCancel");
    auto pending = std::async(std::launch::async, [this, &tag] {
        return client.send(HTTPMethod::Get, zemCore::cString("/files/late.bin?gate=" + tag + "&tag=" + tag));
    });
    // Cancelled only once the server holds the request.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (zemTest::requestsInFlight(tag) < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(zemTest::requestsInFlight(tag), 1);

    client.setCancelled(true);
    const auto response = pending.get();
    EXPECT_EQ(response.getOutcome(), RESTOutcome::Failure);
    EXPECT_EQ(response.getErrorMessage(), zemCore::cString("cancelled"));

    // While cancelled nothing reaches the server; clearing the flag lets
    // requests through again.
    EXPECT_EQ(client.send(HTTPMethod::Get, zemCore::cString("/files/late.bin?tag=" + tag)).getErrorMessage(),
              zemCore::cString("cancelled"));
    EXPECT_EQ(zemTest::requestCount(tag), 1);
    client.setCancelled(false);
    EXPECT_TRUE(client.send(HTTPMethod::Get, zemCore::cString("/files/late.bin?tag=" + tag)).isSuccess());
}

}  // namespace
