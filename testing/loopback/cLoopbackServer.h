#pragma once

#include "host/process/process.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zemTest {

// What the server does wrong when it answers a /files path, set by the test
// for the path itself: for a client whose query the test cannot choose.
struct sServedFault {
    // The body stops after this many bytes and the connection is closed.
    std::optional<std::size_t> dropAfter;
    // Content-Length, whatever the body's length.
    std::optional<std::uint64_t> announcedLength;
    // As many bytes as the answer has, none of them the file's.
    bool otherBytes = false;
    std::chrono::milliseconds delay{0};
    // The answer waits until openGate of this name.
    std::string gate;
    // The fault holds for the next this many requests; 0: until cleared.
    int times = 0;
};

// The server of the network tests and benchmarks (testing/loopback/loopback_server.py),
// listening on 127.0.0.1 only. Started on first use, once per executable, in
// a scratch folder of its own (served files, certificate, port file);
// stopped and the folder removed by shutdown or at the executable's exit;
// should the executable die first, the server ends and removes the folder
// itself. One thread at a time.
class cLoopbackServer {
public:
    // The server, started on the first call; isRunning says whether that
    // succeeded.
    static cLoopbackServer& instance();
    // Ends the server, if it runs, and removes its folder.
    static void shutdown();

    ~cLoopbackServer();
    cLoopbackServer(const cLoopbackServer&) = delete;
    cLoopbackServer& operator=(const cLoopbackServer&) = delete;

    bool isRunning() const { return mProcess != nullptr; }

    // "http://127.0.0.1:port" and the path, which begins with '/'.
    std::string url(std::string_view path) const;
    // The same on the TLS port, whose certificate only certificateFile trusts.
    std::string secureUrl(std::string_view path) const;
    // "https://127.0.0.1:port" and the path on a port that accepts
    // connections and never answers: the TLS handshake never ends.
    std::string silentUrl(std::string_view path) const;
    // The PEM file of the server's self-signed certificate.
    std::string certificateFile() const { return mFolder + "/tls/cert.pem"; }

    // Writes a served file of size bytes (a fixed pseudo-random sequence of
    // the name) and returns its bytes; "/files/" and the name serve it. A
    // name with '/' lies in folders below the root, made as needed.
    std::vector<unsigned char> addFile(const std::string& name, std::size_t size);
    // The same with the given bytes.
    void writeFile(const std::string& name, std::span<const unsigned char> bytes);
    // The folder "/files/" serves.
    std::string filesFolder() const { return mFolder + "/files"; }
    // A new empty folder inside the scratch folder, for a test's own files.
    std::string makeFolder(const std::string& name);

private:
    cLoopbackServer() = default;
    bool start();
    void stop();

    std::string mFolder;
    std::shared_ptr<host::cProcess> mProcess;
    int mHttpPort = 0;
    int mHttpsPort = 0;
    int mSilentPort = 0;
};

// The name and a number this process has not handed out before: a tag or
// query that the server has not seen, so that its counts and the first
// request's drop start afresh in each repetition of a test.
std::string freshTag(const std::string& name);

// The body of a GET answered within a few seconds, for reading the server's
// statistics; empty when the transfer failed.
std::string fetchText(const std::string& url);

// The server's counts of the /files requests with "tag=" and the tag: how
// many it has received, how many are in flight now and the most that were
// at once; -1 when they cannot be read.
int requestCount(const std::string& tag);
int requestsInFlight(const std::string& tag);
int mostRequestsInFlight(const std::string& tag);

// Sets the fault of the path ("/files/" and the name, without query), in
// place of any it had; clearFault removes it. False when the server did not
// confirm.
bool setFault(const std::string& path, const sServedFault& fault);
bool clearFault(const std::string& path);

// Opens the server's gate of the name: the /files requests with "gate=" and
// the name that it holds, and all later ones, are answered. False when the
// server did not confirm.
bool openGate(const std::string& gate);

// The web service of shared states that the server plays ("/bookmarks"):
// how it answers one method of one exact path, in place of what it keeps.
struct sWebServiceReply {
    // 0: the service's own answer, after the delay or the gate.
    int status = 0;
    // Content-Type of the answer (also over the service's own); empty: the
    // service's own.
    std::string contentType;
    std::string body;
    std::chrono::milliseconds delay{0};
    // The answer waits until openGate of this name.
    std::string gate;
    // The next this many requests; 0: until the next reset.
    int times = 0;
};

// One multipart part of a request as the service received it.
struct sWebServicePart {
    std::string name;
    std::string contentType;
    std::string body;
};

// One request of the web service, in arrival order.
struct sWebServiceRequest {
    std::string method;
    // As received, with its %-escapes.
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<sWebServicePart> parts;
    bool answered = false;
    // The client closed the connection while the answer was held.
    bool closed = false;

    // The first header of the name, ignoring case; empty when there is none.
    std::string header(std::string_view name) const;
};

// Forgets the service's documents, scripts and log; the links it gives then
// start with the prefix. False when the server did not confirm.
bool resetWebService(const std::string& sharePrefix);
bool scriptWebService(const std::string& method, const std::string& path, const sWebServiceReply& reply);
// Empty when the log cannot be read.
std::vector<sWebServiceRequest> webServiceLog();

}  // namespace zemTest
