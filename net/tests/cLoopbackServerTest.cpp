#include "testing/loopback/cLoopbackServer.h"

#include "host/http/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

// The loopback server's nested paths and per-path faults, on which the
// tests of the dataset manifests rely.
namespace {

using namespace std::chrono_literals;
using zemTest::cLoopbackServer;

struct sServedAnswer {
    host::TransferError error = host::TransferError::None;
    int status = 0;
    std::vector<unsigned char> body;
};

sServedAnswer fetchServed(const std::string& path) {
    host::sTransferRequest request;
    request.url = cLoopbackServer::instance().url(path);
    request.timeout = 20s;  // only a guard
    host::cHttpTransfer transfer(request);
    sServedAnswer answer;
    const auto result = transfer.perform({.data = [&](std::span<const unsigned char> bytes) {
        answer.body.insert(answer.body.end(), bytes.begin(), bytes.end());
        return true;
    }});
    answer.error = result.error;
    answer.status = result.response ? result.response->status : 0;
    return answer;
}

class cLoopbackServerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isRunning()); }

    cLoopbackServer& server = cLoopbackServer::instance();
};

TEST_F(cLoopbackServerTest, ServesNestedPathsAndRefusesThoseLeavingTheRoot) {
    const auto bytes = server.addFile("nested/deeper/data.bin", 3000);
    const auto served = fetchServed("/files/nested/deeper/data.bin");
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, bytes);

    struct sCase {
        const char* path;
        int status;
    };
    // The transfer library removes plain dot segments itself; escaped ones
    // and escaped separators reach the server.
    const sCase cases[] = {
        {"/files/%2E%2E/ports.json", 403},
        {"/files/nested/%2E%2E/%2E%2E/tls/key.pem", 403},
        {"/files/%2Fetc%2Fpasswd", 403},
        {"/files/nested/%2E%2E/nested/deeper/data.bin", 200},
        {"/files/nested/missing.bin", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fetchServed(c.path).status, c.status);
    }
}

TEST_F(cLoopbackServerTest, FaultsOfAPathHoldUntilClearedOrSpent) {
    const auto bytes = server.addFile("faulty/file.bin", 5000);
    const std::string path = "/files/faulty/file.bin";

    ASSERT_TRUE(zemTest::setFault(path, {.dropAfter = 1200}));
    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        const auto dropped = fetchServed(path);
        EXPECT_NE(dropped.error, host::TransferError::None) << "every request drops, not only the first";
        EXPECT_EQ(dropped.body, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 1200));
    }

    ASSERT_TRUE(zemTest::setFault(path, {.otherBytes = true, .times = 1}));
    const auto other = fetchServed(path);
    EXPECT_EQ(other.status, 200);
    ASSERT_EQ(other.body.size(), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_NE(other.body[i], bytes[i]) << "at byte " << i;
    EXPECT_EQ(fetchServed(path).body, bytes) << "a fault for one request is spent after it";

    ASSERT_TRUE(zemTest::setFault(path, {.announcedLength = 9000}));
    EXPECT_NE(fetchServed(path).error, host::TransferError::None) << "fewer bytes than announced";
    ASSERT_TRUE(zemTest::clearFault(path));
    EXPECT_EQ(fetchServed(path).body, bytes);
}

TEST_F(cLoopbackServerTest, AGatedPathAnswersOnceTheGateOpens) {
    const auto bytes = server.addFile("gated/file.bin", 2000);
    const std::string gate = zemTest::freshTag("gatedPath");
    ASSERT_TRUE(zemTest::setFault("/files/gated/file.bin", {.gate = gate, .times = 1}));
    auto answer = std::async(std::launch::async, [] { return fetchServed("/files/gated/file.bin"); });
    EXPECT_EQ(answer.wait_for(0s), std::future_status::timeout);
    ASSERT_TRUE(zemTest::openGate(gate));
    EXPECT_EQ(answer.get().body, bytes);
}

}  // namespace
