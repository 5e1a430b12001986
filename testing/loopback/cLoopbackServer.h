#pragma once

#include "host/process/process.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zemTest {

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
    // the name) and returns its bytes; "/files/" and the name serve it.
    std::vector<unsigned char> addFile(const std::string& name, std::size_t size);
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

// Opens the server's gate of the name: the /files requests with "gate=" and
// the name that it holds, and all later ones, are answered. False when the
// server did not confirm.
bool openGate(const std::string& gate);

}  // namespace zemTest
