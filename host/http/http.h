#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// HTTP and HTTPS transfers (libcurl). Server certificates are always
// verified against the system's authorities; a request may name a PEM file
// of further authorities to trust besides them. Proxies come from the
// environment (http_proxy, https_proxy, no_proxy) unless a request ignores
// them. Redirects to http and https addresses are followed, up to ten; header
// fields holding a line break are refused before anything is sent.
namespace host {

// Why a transfer ended without a whole response.
enum class TransferError {
    None,
    // The data handler refused a piece of the body.
    Write,
    // The connect, overall or stall time-out passed.
    Timeout,
    // The host (or the proxy) name could not be resolved.
    HostResolve,
    // The secure connection could not be made: handshake failure, or a
    // certificate no trusted authority vouches for.
    Ssl,
    // abort(), or a response or progress handler answered false.
    Aborted,
    // Anything else: refused connection, dropped connection, bad answer.
    Generic,
};

struct sHttpField {
    std::string name;
    std::string value;
};

struct sTransferRequest {
    // "HEAD" asks for no body; any other method is sent as it stands.
    std::string method = "GET";
    std::string url;
    // Sent as "name: value" after the library's own; a field with an empty
    // value sends nothing and removes the library's field of that name (an
    // empty "Expect" stops the wait for "100 Continue").
    std::vector<sHttpField> headers;
    // Sent with a Content-Length when present, also when empty.
    std::optional<std::vector<unsigned char>> body;
    // Greater than 0: asks for the bytes from this offset on
    // ("Range: bytes=N-"). Whether the server honoured it is the caller's to
    // read from the response (206 and Content-Range, or a whole 200).
    std::int64_t rangeStart = 0;
    // 0: the library's default (connecting includes the TLS handshake).
    std::chrono::milliseconds connectTimeout{0};
    // The whole transfer; 0: none.
    std::chrono::milliseconds timeout{0};
    // Once connected, the longest time without a received byte (of the
    // response head or the body); 0: none.
    std::chrono::milliseconds stallTimeout{0};
    // Connects directly even where the environment names a proxy.
    bool ignoreProxy = false;
    // The library describes the transfer on the standard error stream.
    bool verbose = false;
    // A PEM file of authorities trusted besides the system's; empty: none.
    std::string extraAuthoritiesFile;
};

// The final response's status line and header fields, in the order
// received; interim (1xx) responses are skipped.
struct sTransferResponse {
    int status = 0;
    std::string reason;
    std::vector<sHttpField> headers;

    // The value of the first field of that name, ignoring case.
    [[nodiscard]] std::optional<std::string> field(std::string_view name) const;
};

struct sTransferResult {
    TransferError error = TransferError::None;
    // Empty when no response came (not even its header fields).
    std::optional<sTransferResponse> response;
    // The library's account of a failure, for logs; empty on success.
    std::string message;
};

// Called on the thread running the transfer, never after perform returns.
// An exception thrown by a handler ends the transfer and leaves perform.
struct sTransferHandlers {
    // The final response's header fields, before its body; false ends the
    // transfer (Aborted) without reading the body.
    std::function<bool(const sTransferResponse&)> response{};
    // The next piece of the body; false ends the transfer (Write).
    std::function<bool(std::span<const unsigned char>)> data{};
    // Body bytes received so far and the total the server announced for
    // this transfer (0 while unknown); false ends the transfer (Aborted).
    std::function<bool(std::int64_t received, std::int64_t total)> progress{};
};

// Sets the transfer library up once per process; false when it cannot be,
// and then every transfer fails. Any thread.
[[nodiscard]] bool initializeTransfers();

// One HTTP exchange, run once on the thread that calls perform. abort may
// come from any other thread at any time, also before perform, and ends the
// exchange at once.
class cHttpTransfer {
public:
    explicit cHttpTransfer(sTransferRequest request);
    ~cHttpTransfer();
    cHttpTransfer(const cHttpTransfer&) = delete;
    cHttpTransfer& operator=(const cHttpTransfer&) = delete;

    // Blocks until the exchange has ended. A second call fails (Generic).
    sTransferResult perform(const sTransferHandlers& handlers);
    void abort();
    [[nodiscard]] bool isAborted() const { return mAborted.load(); }

    const sTransferRequest& request() const { return mRequest; }

private:
    struct sRun;

    const sTransferRequest mRequest;
    std::atomic<bool> mAborted{false};
    bool mPerformed = false;
    // Guards mWakeup: perform installs it while the exchange runs, abort
    // calls it.
    std::mutex mWakeupLock;
    std::function<void()> mWakeup;
};

}  // namespace host
