/*
 * Drives host::cHttpTransfer against a loopback server and checks what it reports for whole and
 * partial bodies, redirects, time-outs, aborts, TLS and proxies. A test builds an
 * sTransferRequest, mostly through get(), and performs it with handlers that record into an
 * sReceived; that record and the returned sTransferResult are then compared with what the server
 * was told to serve. The URL's path and query choose how the server behaves, as with dropafter or
 * stallafter. The tests share the server, so they keep to file names of their own.
 */
#include "testing/loopback/cLoopbackServer.h"

#include "host/text/Json.h"
#include "host/http/http.h"

#include "testing/cClosedPort.h"
#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The host's HTTP transfers against the loopback server.
namespace {

using namespace std::chrono_literals;
using host::TransferError;
using zemTest::cLoopbackServer;

// What the handlers saw, as opposed to what perform() returned. The two can differ: a response
// that the handler refuses is still carried by the result.
struct sReceived {
    std::vector<unsigned char> body;
    std::optional<host::sTransferResponse> response;
    // Starts at -1 so that a progress handler that never ran can be told from one that reported 0
    // bytes.
    std::int64_t lastProgress = -1;
};

class cHttpTransferTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a server that did not start
    // is not misread as a transfer error.
    void SetUp() override { ASSERT_TRUE(server.isRunning()); }

    // Serves tests that need no hold on the transfer itself. The transfer lives for this one call,
    // which suits its single use; tests that abort it, swap a handler or perform twice build their
    // own.
    host::sTransferResult perform(const host::sTransferRequest& request, sReceived& received) {
        host::cHttpTransfer transfer(request);
        return transfer.perform(handlersInto(received));
    }

    // The lambdas keep a reference to received, so it must outlive the perform() they are passed
    // to. They return true, which lets the transfer go on; a test replaces one of them to refuse
    // or to step in. Data may come in several pieces, hence the appending.
    static host::sTransferHandlers handlersInto(sReceived& received) {
        return {.response =
                    [&received](const host::sTransferResponse& response) {
                        received.response = response;
                        return true;
                    },
                .data =
                    [&received](std::span<const unsigned char> bytes) {
                        received.body.insert(received.body.end(), bytes.begin(), bytes.end());
                        return true;
                    },
                .progress =
                    [&received](std::int64_t done, std::int64_t) {
                        received.lastProgress = done;
                        return true;
                    }};
    }

    static host::sTransferRequest get(const std::string& url) {
        host::sTransferRequest request;
        request.url = url;
        // A transfer that hangs by mistake ends here as Timeout and fails its test, instead of
        // holding up the whole run.
        request.timeout = 20s;  // only a guard
        return request;
    }

    cLoopbackServer& server = cLoopbackServer::instance();
};

TEST_F(cHttpTransferTest, ReceivesWholeFileAndItsFields) {
    const auto bytes = server.addFile("whole.bin", 300000);
    sReceived received;
    const auto result = perform(get(server.url("/files/whole.bin")), received);

    EXPECT_EQ(result.error, TransferError::None) << result.message;
    ASSERT_TRUE(result.response);
    EXPECT_EQ(result.response->status, 200);
    EXPECT_EQ(result.response->reason, "OK");
    // Asked for in lower case here and as "Content-Length" in the HEAD test, so the lookup has to
    // ignore the case of field names.
    EXPECT_EQ(result.response->field("content-length"), "300000");
    EXPECT_EQ(received.body, bytes);
    EXPECT_EQ(received.lastProgress, 300000);
}

TEST_F(cHttpTransferTest, RangeGivesTheRestOnlyWhereTheServerHonoursIt) {
    const auto bytes = server.addFile("ranged.bin", 5000);
    struct sCase {
        const char* query;
        int status;
        std::size_t first;
    };
    // With the range honoured the answer is 206 and the body is bytes 1200 to 4999, 3800 in all.
    // With norange=1 the server answers 200 with all 5000 bytes, so a caller resuming a download
    // must look at the status before appending.
    for (const sCase& c : {sCase{"", 206, 1200}, sCase{"?norange=1", 200, 0}}) {
        SCOPED_TRACE(c.query);
        auto request = get(server.url(std::string("/files/ranged.bin") + c.query));
        request.rangeStart = 1200;
        sReceived received;
        const auto result = perform(request, received);
        EXPECT_EQ(result.error, TransferError::None) << result.message;
        ASSERT_TRUE(result.response);
        EXPECT_EQ(result.response->status, c.status);
        EXPECT_EQ(received.body, std::vector<unsigned char>(bytes.begin() + static_cast<long>(c.first), bytes.end()));
    }
}

// An HTTP error status leaves error at None, so callers have to check the status as well. The test
// relies on no other test adding a file called missing.bin.
TEST_F(cHttpTransferTest, ErrorStatusIsAResponseNotAFailure) {
    sReceived received;
    const auto result = perform(get(server.url("/files/missing.bin")), received);
    EXPECT_EQ(result.error, TransferError::None);
    ASSERT_TRUE(result.response);
    EXPECT_EQ(result.response->status, 404);
}

TEST_F(cHttpTransferTest, DroppedConnectionFailsAfterThePartReceived) {
    server.addFile("dropped.bin", 100000);
    sReceived received;
    // The fields arrive whole and 4000 of the 100000 bytes follow before the connection drops. The
    // result therefore holds both an error and a response with status 200, and the 4000 bytes have
    // already gone to the data handler: neither the status nor received data proves success.
    const auto result = perform(get(server.url("/files/dropped.bin?dropafter=4000&key=" + zemTest::freshTag("transfer"))), received);
    EXPECT_EQ(result.error, TransferError::Generic);
    ASSERT_TRUE(result.response);
    EXPECT_EQ(result.response->status, 200);
    EXPECT_EQ(received.body.size(), 4000u);
}

TEST_F(cHttpTransferTest, EachTimeOutEndsTheTransferAsTimeout) {
    server.addFile("stalling.bin", 100000);
    struct sCase {
        const char* name;
        std::string url;
        std::chrono::milliseconds connect, whole, stall;
    };
    // A row sets one limit to 300ms and passes zero for the other two, against a server that
    // provokes just that limit: an answer delayed by 5000ms, a body that stops after 1000 bytes,
    // or a handshake nobody answers.
    const sCase cases[] = {
        {"overall", server.url("/echo?delay=5000"), 0ms, 300ms, 0ms},
        {"stall", server.url("/files/stalling.bin?stallafter=1000"), 0ms, 0ms, 300ms},
        {"connect (handshake never answered)", server.silentUrl("/"), 300ms, 0ms, 0ms},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        host::sTransferRequest request;
        request.url = c.url;
        // The limits are copied from the row, zeros included, so get()'s 20 second guard is not in
        // force here.
        request.connectTimeout = c.connect;
        request.timeout = c.whole;
        request.stallTimeout = c.stall;
        sReceived received;
        EXPECT_EQ(perform(request, received).error, TransferError::Timeout);
    }
}

// The server goes quiet after 10 bytes, so no further data arrives to give the transfer a chance
// to notice the abort; abort() itself has to wake it. If it did not, the 20 second guard would end
// the transfer as Timeout and the check for Aborted would fail.
TEST_F(cHttpTransferTest, AbortFromAnotherThreadEndsAStalledTransfer) {
    server.addFile("held.bin", 100000);
    host::cHttpTransfer transfer(get(server.url("/files/held.bin?stallafter=10")));
    sReceived received;
    std::thread aborter;
    auto handlers = handlersInto(received);
    // Aborts once the transfer is under way, so the wake-up is what ends it.
    handlers.data = [&](std::span<const unsigned char>) {
        // The handler may run more than once, and assigning to a std::thread that is still
        // joinable calls std::terminate. Only the first call starts the thread.
        if (!aborter.joinable())
            aborter = std::thread([&] { transfer.abort(); });
        return true;
    };
    const auto result = transfer.perform(handlers);
    // perform() can return while the other thread is still inside abort(). Joining first keeps
    // transfer alive for that call, and a std::thread must not be destroyed while joinable. The 10
    // bytes sent before the stall are what get the thread started.
    aborter.join();
    EXPECT_EQ(result.error, TransferError::Aborted);
    EXPECT_TRUE(transfer.isAborted());
}

// An abort is remembered, not lost, when it comes before perform(). The tag in the URL lets the
// server's request count show that no request arrived, which the error alone would not prove.
TEST_F(cHttpTransferTest, AbortBeforePerformSendsNothing) {
    host::cHttpTransfer transfer(get(server.url("/files/none.bin?tag=abortBeforePerform")));
    transfer.abort();
    sReceived received;
    EXPECT_EQ(transfer.perform(handlersInto(received)).error, TransferError::Aborted);
    EXPECT_EQ(zemTest::requestCount("abortBeforePerform"), 0);
}

// The error depends on which handler returns false: response and progress give Aborted, data gives
// Write, as a failed write to disk would. Each block needs its own transfer because an object
// performs only once.
TEST_F(cHttpTransferTest, RefusingHandlersEndTheTransfer) {
    server.addFile("refused.bin", 100000);
    {
        SCOPED_TRACE("response refused");
        sReceived received;
        host::cHttpTransfer transfer(get(server.url("/files/refused.bin")));
        auto handlers = handlersInto(received);
        handlers.response = [](const host::sTransferResponse&) { return false; };
        const auto result = transfer.perform(handlers);
        EXPECT_EQ(result.error, TransferError::Aborted);
        EXPECT_TRUE(received.body.empty());
        // The refused response had already been parsed, so the result still has its status
        // although no body byte was delivered. A caller can refuse on the status and read it
        // afterwards.
        ASSERT_TRUE(result.response);
        EXPECT_EQ(result.response->status, 200);
    }
    {
        SCOPED_TRACE("data refused");
        sReceived received;
        host::cHttpTransfer transfer(get(server.url("/files/refused.bin")));
        auto handlers = handlersInto(received);
        handlers.data = [](std::span<const unsigned char>) { return false; };
        EXPECT_EQ(transfer.perform(handlers).error, TransferError::Write);
    }
    {
        SCOPED_TRACE("progress refused");
        sReceived received;
        host::cHttpTransfer transfer(get(server.url("/files/refused.bin")));
        auto handlers = handlersInto(received);
        handlers.progress = [](std::int64_t, std::int64_t) { return false; };
        EXPECT_EQ(transfer.perform(handlers).error, TransferError::Aborted);
    }
}

TEST_F(cHttpTransferTest, HandlerExceptionLeavesPerform) {
    server.addFile("throwing.bin", 1000);
    host::cHttpTransfer transfer(get(server.url("/files/throwing.bin")));
    host::sTransferHandlers handlers;
    // Only data is set, so perform() also has to work with the response and progress handlers left
    // at their defaults. The exception must reach the caller with its own type, not be turned into
    // a TransferError.
    handlers.data = [](std::span<const unsigned char>) -> bool { throw std::runtime_error("disk gone"); };
    EXPECT_THROW(transfer.perform(handlers), std::runtime_error);
}

TEST_F(cHttpTransferTest, RedirectsAreFollowedToTheFinalResponse) {
    const auto bytes = server.addFile("moved.bin", 3000);
    sReceived received;
    // Two hops: the %3F and %3D decode to '?' and '=', so the first answer points to
    // /redirect?to=/files/moved.bin, and that one to the file. The body must equal the file alone,
    // with nothing from the redirect answers mixed in.
    const auto result = perform(get(server.url("/redirect?to=/redirect%3Fto%3D/files/moved.bin")), received);
    EXPECT_EQ(result.error, TransferError::None) << result.message;
    ASSERT_TRUE(received.response);
    EXPECT_EQ(received.response->status, 200);
    EXPECT_EQ(received.body, bytes);

    sReceived looped;
    // An endless redirect ends as Generic, and the response handler is not called for the hops on
    // the way, so looped.response stays empty.
    EXPECT_EQ(perform(get(server.url("/redirect?loop=1")), looped).error, TransferError::Generic);
    EXPECT_FALSE(looped.response);
}

TEST_F(cHttpTransferTest, AnEncryptedRequestIsNotRedirectedToPlainHttp) {
    const auto bytes = server.addFile("secure.bin", 500);
    const auto redirectTo = [&](const std::string& target) {
        // Escaped, since the server takes a path holding "://" for a proxy's.
        std::string escaped;
        for (const char c : target) escaped += c == ':' ? "%3A" : c == '/' ? "%2F" : std::string(1, c);
        auto request = get(server.secureUrl("/redirect?to=" + escaped));
        // The certificate is added for both targets, so the first request succeeds either way and
        // a failure can only come from the hop that follows.
        request.extraAuthoritiesFile = server.certificateFile();
        sReceived received;
        const auto result = perform(request, received);
        return std::make_pair(result, received);
    };
    const auto [kept, keptReceived] = redirectTo(server.secureUrl("/files/secure.bin"));
    EXPECT_EQ(kept.error, TransferError::None) << kept.message;
    EXPECT_EQ(keptReceived.body, bytes);

    // The same file exists under the plain address, so the transfer fails because of the scheme
    // and not because the target is missing. Nothing of the redirect answer reaches the handlers.
    const auto [downgraded, downgradedReceived] = redirectTo(server.url("/files/secure.bin"));
    EXPECT_EQ(downgraded.error, TransferError::Generic) << downgraded.message;
    EXPECT_FALSE(downgradedReceived.response);
    EXPECT_TRUE(downgradedReceived.body.empty());
}

// The library follows no Location without an address: that answer is the
// final one, and its body the body.
TEST_F(cHttpTransferTest, RedirectWithAnEmptyLocationIsTheFinalResponse) {
    sReceived received;
    const auto result = perform(get(server.url("/redirect?to=")), received);
    EXPECT_EQ(result.error, TransferError::None) << result.message;
    ASSERT_TRUE(result.response);
    EXPECT_EQ(result.response->status, 302);
    ASSERT_TRUE(received.response);
    EXPECT_EQ(received.response->status, 302);
    EXPECT_EQ(std::string(received.body.begin(), received.body.end()), "moved");
}

TEST_F(cHttpTransferTest, FieldsWithLineBreaksAreNotSent) {
    // The first two fields would add a second line to the request. The third has no line break,
    // but a colon in the name would move the point where the name ends: "X-Test: 1" with value "2"
    // would be read as X-Test with value "1: 2".
    for (const host::sHttpField& field : {host::sHttpField{"X-Test", "a\r\nX-Injected: 1"},
                                          host::sHttpField{"X-Test\nX-Injected", "1"},
                                          host::sHttpField{"X-Test: 1", "2"}}) {
        SCOPED_TRACE(field.name + field.value);
        auto request = get(server.url("/echo"));
        request.headers = {field};
        sReceived received;
        EXPECT_EQ(perform(request, received).error, TransferError::Generic);
        EXPECT_FALSE(received.response) << "nothing was sent";
    }
}

TEST_F(cHttpTransferTest, SendsMethodFieldsAndBody) {
    auto request = get(server.url("/echo"));
    request.method = "PUT";
    request.headers = {{"X-Test", "one two"}, {"Accept", ""}};
    // The zero byte shows that the body goes out by its length and not as a C string. The server
    // echoes it in Base64: 61 62 00 63 gives "YWIAYw==", where a body cut at the zero would give
    // "YWI=".
    request.body = std::vector<unsigned char>{'a', 'b', 0, 'c'};
    sReceived received;
    ASSERT_EQ(perform(request, received).error, TransferError::None);

    std::string error;
    const auto echo = json11::Json::parse(std::string(received.body.begin(), received.body.end()), error);
    EXPECT_EQ(echo["method"].string_value(), "PUT");
    EXPECT_EQ(echo["body"].string_value(), "YWIAYw==");
    // Remains false if the field never turns up, so a field that was dropped fails the test just
    // as a changed value does.
    bool sawTest = false;
    for (const auto& field : echo["headers"].array_items()) {
        if (field[0].string_value() == "X-Test")
            sawTest = field[1].string_value() == "one two";
        EXPECT_NE(field[0].string_value(), "Accept") << "an empty field removes the library's own";
    }
    EXPECT_TRUE(sawTest);
}

// Content-Length says 777 while no body follows. That must not count as a transfer cut short, as
// it would for GET.
TEST_F(cHttpTransferTest, HeadReceivesFieldsWithoutBody) {
    server.addFile("head.bin", 777);
    auto request = get(server.url("/files/head.bin"));
    request.method = "HEAD";
    sReceived received;
    const auto result = perform(request, received);
    EXPECT_EQ(result.error, TransferError::None) << result.message;
    ASSERT_TRUE(result.response);
    EXPECT_EQ(result.response->field("Content-Length"), "777");
    EXPECT_TRUE(received.body.empty());
}

TEST_F(cHttpTransferTest, CertificateMustBeTrusted) {
    struct sCase {
        const char* name;
        std::string authorities;
        TransferError error;
    };
    // Naming a file adds to the authorities for this request only. A file that cannot be read
    // fails as Ssl instead of falling back to the system's authorities, so a wrong path shows up
    // at once.
    const sCase cases[] = {
        {"system authorities only", "", TransferError::Ssl},
        {"server certificate added", server.certificateFile(), TransferError::None},
        {"unreadable authorities file", server.certificateFile() + ".missing", TransferError::Ssl},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = get(server.secureUrl("/echo"));
        request.extraAuthoritiesFile = c.authorities;
        sReceived received;
        const auto result = perform(request, received);
        EXPECT_EQ(result.error, c.error) << result.message;
        // A failed handshake comes before any HTTP answer, so a response is present exactly where
        // the error is None.
        EXPECT_EQ(result.response.has_value(), c.error == TransferError::None);
    }
}

TEST_F(cHttpTransferTest, EnvironmentProxyIsUsedUnlessIgnored) {
    cScopedEnvironment environment;
    // Both spellings are cleared, since an exemption taken over from the surrounding environment
    // could keep the target from going through the proxy.
    environment.set("no_proxy", nullptr);
    environment.set("NO_PROXY", nullptr);
    environment.set("http_proxy", server.url("").c_str());
    // The target's port has no server: only the proxy can answer.
    const zemTest::cClosedPort closed;
    const std::string target = closed.url("/files/anything");
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignored" : "used");
        auto request = get(target);
        request.ignoreProxy = ignore;
        sReceived received;
        const auto result = perform(request, received);
        // Ignoring the proxy means connecting straight to the closed port, which fails. Otherwise
        // the loopback server answers in the proxy's place and names the full target address it
        // was asked for.
        if (ignore) {
            EXPECT_EQ(result.error, TransferError::Generic);
        } else {
            EXPECT_EQ(result.error, TransferError::None) << result.message;
            EXPECT_EQ(std::string(received.body.begin(), received.body.end()), "proxied " + target);
        }
    }
}

// A transfer object is good for one perform(). The second call fails even though the first
// succeeded and the file is still there.
TEST_F(cHttpTransferTest, SecondPerformFails) {
    server.addFile("once.bin", 10);
    host::cHttpTransfer transfer(get(server.url("/files/once.bin")));
    sReceived received;
    EXPECT_EQ(transfer.perform(handlersInto(received)).error, TransferError::None);
    EXPECT_EQ(transfer.perform(handlersInto(received)).error, TransferError::Generic);
}

}  // namespace
