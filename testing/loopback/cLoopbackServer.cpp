/*
 * Runs a Python server as a child process and steers it over its own HTTP port. The first use of
 * instance makes a scratch folder, launches the process and waits for a port file, whose numbers
 * the URL methods then build on. Served files reach the server through the shared folder; faults,
 * gates, statistics and web service scripts travel as query strings of GET requests. The functions
 * that send these go through instance, so the first of them starts the server if nothing else has.
 */
#include "testing/loopback/cLoopbackServer.h"

#include "host/text/Json.h"
#include "host/http/http.h"

#include <stdlib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace zemTest {
namespace {

using namespace std::chrono_literals;

// Only a guard against a server that never comes up.
constexpr auto kStartGuard = 20s;

// A local static is built on first use and destroyed at normal exit, which runs the destructor and
// so stop.
std::unique_ptr<cLoopbackServer>& theServer() {
    static std::unique_ptr<cLoopbackServer> server;
    return server;
}

std::string makeScratchFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        const auto folder = std::filesystem::temp_directory_path() / ("lumivor-net-" + std::to_string(random()));
        std::error_code error;
        // create_directory returns false for a folder that already exists, so a taken name leads
        // to another attempt. An existing folder is never adopted, which matters because stop
        // deletes the whole folder.
        if (std::filesystem::create_directory(folder, error))
            return folder.string();
    }
    return {};
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

cLoopbackServer& cLoopbackServer::instance() {
    auto& server = theServer();
    // The object is kept even when start fails, so later calls return it at once instead of
    // waiting for a server again. Only shutdown clears the way for another start.
    if (!server) {
        server.reset(new cLoopbackServer);
        server->start();
    }
    return *server;
}

void cLoopbackServer::shutdown() {
    // Ends the life of the object, so references from instance and URLs made earlier must not be
    // used afterwards. The next instance call starts a new server with its own folder and ports.
    theServer().reset();
}

cLoopbackServer::~cLoopbackServer() {
    stop();
}

bool cLoopbackServer::start() {
    mFolder = makeScratchFolder();
    if (mFolder.empty())
        return false;
    std::filesystem::create_directory(mFolder + "/files");
    std::filesystem::create_directory(mFolder + "/tls");
    const std::string portFile = mFolder + "/ports.json";
    // Whatever proxy the machine names, the tests talk to this server
    // directly; the proxy test sets its own variables.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);

    // Debian's interpreter (tools/packages.txt), not whatever PATH offers
    // first: version managers' launchers take a second to start.
    mProcess = host::startProcess({"/usr/bin/python3",
                                   {LUMIVOR_LOOPBACK_SERVER, "--root", mFolder + "/files", "--port-file",
                                    portFile, "--tls-dir", mFolder + "/tls"},
                                   {}});
    if (!mProcess)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kStartGuard;
    while (!std::filesystem::exists(portFile)) {
        // The child's exit ends the wait early, so a server that dies at launch does not cost the
        // full 20 seconds.
        if (mProcess->waitFor(0ms) || std::chrono::steady_clock::now() > deadline) {
            stop();
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    std::string error;
    // The file is read once, as soon as it exists, so it has to appear with its full text. The
    // error text is not looked at: unreadable JSON gives a null value whose members read as 0,
    // which the check below turns into a failed start.
    const json11::Json ports = json11::Json::parse(readWholeFile(portFile), error);
    mHttpPort = ports["http"].int_value();
    mHttpsPort = ports["https"].int_value();
    mSilentPort = ports["hold"].int_value();
    if (mHttpPort == 0 || mHttpsPort == 0 || mSilentPort == 0) {
        // Also resets mProcess, which is what makes isRunning report the failure.
        stop();
        return false;
    }
    return true;
}

// The process is ended and waited for before its folder goes, so that it cannot write there during
// the removal. Each block clears its member, so a second call, as from the destructor after a
// failed start, does nothing.
void cLoopbackServer::stop() {
    if (mProcess) {
        mProcess->terminate();
        mProcess->wait();
        mProcess.reset();
    }
    if (!mFolder.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        mFolder.clear();
    }
}

std::string cLoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(mHttpPort) + std::string(path);
}

std::string cLoopbackServer::secureUrl(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(mHttpsPort) + std::string(path);
}

std::string cLoopbackServer::silentUrl(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(mSilentPort) + std::string(path);
}

std::vector<unsigned char> cLoopbackServer::addFile(const std::string& name, std::size_t size) {
    // The name alone seeds the generator and each byte takes one draw, so the same name gives the
    // same bytes in every run, and a shorter file is a prefix of a longer one.
    std::seed_seq seed(name.begin(), name.end());
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(size);
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(random());
    writeFile(name, bytes);
    return bytes;
}

void cLoopbackServer::writeFile(const std::string& name, std::span<const unsigned char> bytes) {
    const std::filesystem::path path = filesFolder() + "/" + name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // The temporary stream closes at the end of this statement, so the bytes have left its buffer
    // before a test asks for the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string cLoopbackServer::makeFolder(const std::string& name) {
    const std::string folder = mFolder + "/" + name;
    std::error_code ignored;
    // Clears what an earlier call of the same name left, so a repeated test starts empty. The
    // names "files" and "tls" belong to the server's own folders and must not be passed.
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string freshTag(const std::string& name) {
    // One counter serves all names: freshTag("a") and then freshTag("b") give "a-1" and "b-2" in a
    // new process.
    static std::atomic<int> issued{0};
    return name + "-" + std::to_string(++issued);
}

std::string fetchText(const std::string& url) {
    host::sTransferRequest request;
    request.url = url;
    request.timeout = 5s;
    host::cHttpTransfer transfer(request);
    std::string text;
    const auto result = transfer.perform({.data = [&](std::span<const unsigned char> bytes) {
        text.append(bytes.begin(), bytes.end());
        return true;
    }});
    // A body cut off by an error is dropped as a whole. The HTTP status is not looked at here, so
    // callers compare the text with the exact word they expect.
    return result.error == host::TransferError::None ? text : std::string();
}

namespace {

int statistic(const std::string& tag, const std::string& name) {
    const std::string text = fetchText(cLoopbackServer::instance().url("/stats?tag=" + tag));
    std::string error;
    const json11::Json stats = json11::Json::parse(text, error);
    // A failed fetch, bad JSON or an absent field is not a number, so it gives -1 and stays
    // distinct from a true count of 0. The tag goes into the URL as it is, so it must need no
    // escaping.
    return stats[name].is_number() ? stats[name].int_value() : -1;
}

}  // namespace

int requestCount(const std::string& tag) {
    return statistic(tag, "requests");
}

int requestsInFlight(const std::string& tag) {
    return statistic(tag, "inFlight");
}

int mostRequestsInFlight(const std::string& tag) {
    return statistic(tag, "maxInFlight");
}

namespace {

// The text as a query value: every byte but the unreserved ones %-encoded.
std::string queryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // isalnum is defined only for unsigned char values and EOF, hence the converted byte. A
        // '/' stays readable, while '&' (0x26) becomes "%26" and cannot split the query.
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

}  // namespace

bool setFault(const std::string& path, const sServedFault& fault) {
    std::string request = "/fault?path=" + queryValue(path);
    if (fault.dropAfter)
        request += "&dropafter=" + std::to_string(*fault.dropAfter);
    if (fault.announcedLength)
        request += "&announce=" + std::to_string(*fault.announcedLength);
    if (fault.otherBytes)
        request += "&otherbytes=1";
    if (fault.delay.count() > 0)
        request += "&delay=" + std::to_string(fault.delay.count());
    if (!fault.gate.empty())
        request += "&gate=" + queryValue(fault.gate);
    if (fault.times > 0)
        request += "&times=" + std::to_string(fault.times);
    // queryValue escapes any '&' in the path, so one found here means that at least one option was
    // added. A fault with all defaults sends the path alone, which is the request clearFault
    // makes, and "cleared" is then the right answer.
    const std::string expected = request.find('&') == std::string::npos ? "cleared" : "set";
    return fetchText(cLoopbackServer::instance().url(request)) == expected;
}

bool clearFault(const std::string& path) {
    return fetchText(cLoopbackServer::instance().url("/fault?path=" + queryValue(path))) == "cleared";
}

bool openGate(const std::string& gate) {
    // Unlike in setFault, the gate's name is not escaped, so it must consist of characters that a
    // query can hold as they are.
    return fetchText(cLoopbackServer::instance().url("/open?gate=" + gate)) == "open";
}

namespace {

std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = bytes.size() - at;
        // Three bytes fill 24 bits, read out as four 6-bit indexes; missing bytes count as zero
        // and their places become '='. "Hi" gives 0x486900, indexes 18, 6 and 36, and so "SGk=".
        std::uint32_t group = static_cast<unsigned char>(bytes[at]) << 16;
        if (left > 1) group |= static_cast<unsigned char>(bytes[at + 1]) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[at + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::string unbase64(const std::string& text) {
    std::string bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        else if (c >= '0' && c <= '9') value = c - '0' + 52;
        else if (c == '+') value = 62;
        else if (c == '/') value = 63;
        // Skips the '=' padding and anything else outside the alphabet.
        if (value < 0) continue;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        // At most 6 bits wait between characters, so one character completes at most one byte.
        // "SGk=" carries 18 bits: two bytes come out and the last 2 bits are dropped. Older bits
        // still in group are masked off.
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

std::string sWebServiceRequest::header(std::string_view name) const {
    const auto lower = [](std::string_view text) {
        std::string result(text);
        for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return result;
    };
    for (const auto& [key, value] : headers)
        if (lower(key) == lower(name)) return value;
    return {};
}

bool resetWebService(const std::string& sharePrefix) {
    return fetchText(cLoopbackServer::instance().url("/webservice/reset?prefix=" + queryValue(sharePrefix))) == "reset";
}

bool scriptWebService(const std::string& method, const std::string& path, const sWebServiceReply& reply) {
    std::string request = "/webservice/script?method=" + queryValue(method) + "&path=" + queryValue(path);
    // Base64 lets the body hold any bytes; its '+', '=' and the like are then escaped for the
    // query. The body is sent only with a status, so with status 0 it has no effect.
    if (reply.status != 0) request += "&status=" + std::to_string(reply.status) + "&body=" + queryValue(base64(reply.body));
    if (!reply.contentType.empty()) request += "&type=" + queryValue(reply.contentType);
    if (reply.delay.count() > 0) request += "&delay=" + std::to_string(reply.delay.count());
    if (!reply.gate.empty()) request += "&gate=" + queryValue(reply.gate);
    if (reply.times > 0) request += "&times=" + std::to_string(reply.times);
    return fetchText(cLoopbackServer::instance().url(request)) == "scripted";
}

std::vector<sWebServiceRequest> webServiceLog() {
    std::string error;
    // When the fetch or the parse fails, the value is null, array_items is empty and the result
    // has no requests.
    const json11::Json log = json11::Json::parse(fetchText(cLoopbackServer::instance().url("/webservice/log")), error);
    std::vector<sWebServiceRequest> requests;
    for (const json11::Json& entry : log.array_items()) {
        sWebServiceRequest request;
        request.method = entry["method"].string_value();
        request.path = entry["path"].string_value();
        // Each header is a two-element array of name and value, which keeps the order and repeated
        // names that a JSON object would lose.
        for (const json11::Json& header : entry["headers"].array_items())
            request.headers.emplace_back(header[0].string_value(), header[1].string_value());
        for (const json11::Json& part : entry["parts"].array_items())
            request.parts.push_back(
                {part["name"].string_value(), part["type"].string_value(), unbase64(part["body"].string_value())});
        request.answered = entry["answered"].bool_value();
        request.closed = entry["closed"].bool_value();
        requests.push_back(std::move(request));
    }
    return requests;
}

}  // namespace zemTest
