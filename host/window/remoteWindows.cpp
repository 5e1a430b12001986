#include "host/window/remoteWindows.h"

#include "host/process/userRuntime.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace host {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

enum class RemoteCall : std::uint32_t { List = 1, SendTimeout, Foreground, Iconic, Show, Post };

// One call and its answer, as both ends of the socket lay them out: the
// same program on the same machine, so the layout is the compiler's.
struct sWireRequest {
    std::uint32_t call = 0;
    std::uint32_t message = 0;
    std::uint64_t window = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint32_t flags = 0;
    std::uint32_t timeoutMs = 0;
    std::int32_t command = 0;
    std::uint32_t reserved = 0;
};

struct sWireAnswer {
    std::int32_t ok = 0;
    std::uint32_t windowCount = 0;  // window handles follow, 8 bytes each
    std::int64_t result = 0;
};

// What one process may list, and how long a call other than a sent message
// may take; a sent message has its own time-out, bounded too.
constexpr std::uint32_t kMaxWindows = 4096;
constexpr auto kCallTime = 1000ms;
constexpr std::uint32_t kMaxSendTimeoutMs = 10000;

constexpr std::u16string_view kServiceClass = u"host_cWindowService";
constexpr UINT kServiceCall = WM_APP + 2;
constexpr std::string_view kSocketPrefix = "windows-";

HWND toWindow(std::uint64_t handle) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
}

std::uint64_t toHandle(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

bool makeAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string socketPath(const std::string& folder, int process) {
    return folder + "/" + std::string(kSocketPrefix) + std::to_string(process);
}

bool peerIsSameUser(int descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::geteuid();
}

bool waitUntil(int descriptor, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) return false;
        pollfd entry{descriptor, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

bool writeAll(int descriptor, const void* data, std::size_t size, Clock::time_point deadline) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (!waitUntil(descriptor, POLLOUT, deadline)) return false;
        const ssize_t written = ::send(descriptor, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int descriptor, void* data, std::size_t size, Clock::time_point deadline) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        if (!waitUntil(descriptor, POLLIN, deadline)) return false;
        const ssize_t got = ::recv(descriptor, bytes, size, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

struct sCall {
    sWireRequest request;
    sWireAnswer answer;
    std::vector<std::uint64_t> windows;
};

// On the serving thread.
void carryOut(sCall& call) {
    const sWireRequest& request = call.request;
    const HWND window = toWindow(request.window);
    sWireAnswer& answer = call.answer;
    switch (static_cast<RemoteCall>(request.call)) {
        case RemoteCall::List:
            enumWindows([&call](HWND each) {
                call.windows.push_back(toHandle(each));
                return call.windows.size() < kMaxWindows;
            });
            answer.ok = 1;
            break;
        case RemoteCall::SendTimeout: {
            LRESULT result = 0;
            answer.ok = sendMessageTimeout(window, request.message, request.wParam, request.lParam, request.flags,
                                           request.timeoutMs, &result) != 0;
            answer.result = result;
            break;
        }
        case RemoteCall::Foreground: answer.ok = setForegroundWindow(window); break;
        case RemoteCall::Iconic: answer.ok = isIconic(window); break;
        case RemoteCall::Show: answer.ok = showWindow(window, request.command); break;
        case RemoteCall::Post:
            answer.ok = isWindow(window) && postMessage(window, request.message, request.wParam, request.lParam);
            break;
    }
    answer.windowCount = static_cast<std::uint32_t>(call.windows.size());
}

class cSocketWindowService final : public cWindowService {
public:
    cSocketWindowService(std::string path, int listener, int stop, HWND window)
        : mPath(std::move(path)), mListener(listener), mStop(stop), mWindow(window) {
        mThread = std::thread([this] { listen(); });
    }

    ~cSocketWindowService() override {
        // First the window: a call waiting for this thread is let go at once.
        destroyWindow(mWindow);
        const std::uint64_t one = 1;
        static_cast<void>(::write(mStop, &one, sizeof one));
        mThread.join();
        ::close(mListener);
        ::close(mStop);
        ::unlink(mPath.c_str());
    }

private:
    void listen() {
        for (;;) {
            pollfd entries[2] = {{mListener, POLLIN, 0}, {mStop, POLLIN, 0}};
            if (::poll(entries, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (entries[1].revents != 0) return;
            const int connection = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            if (peerIsSameUser(connection)) serve(connection);
            ::close(connection);
        }
    }

    void serve(int connection) {
        auto call = std::make_shared<sCall>();
        if (!readAll(connection, &call->request, sizeof call->request, Clock::now() + kCallTime)) return;
        const bool sending = static_cast<RemoteCall>(call->request.call) == RemoteCall::SendTimeout;
        call->request.timeoutMs = std::min(call->request.timeoutMs, kMaxSendTimeoutMs);
        const UINT timeout = sending ? call->request.timeoutMs : static_cast<UINT>(kCallTime.count());
        // Kept until it has run: a call the serving thread takes after the
        // time-out still finds it.
        {
            std::lock_guard guard(mCallsLock);
            mCalls.push_back(call);
        }
        sWireAnswer answer;
        std::vector<std::uint64_t> windows;
        if (sendMessageTimeout(mWindow, kServiceCall, reinterpret_cast<WPARAM>(call.get()), 0, SMTO_ABORTIFHUNG,
                               timeout, nullptr) != 0) {
            answer = call->answer;
            windows = call->windows;
            std::lock_guard guard(mCallsLock);
            std::erase(mCalls, call);
        }
        answer.windowCount = static_cast<std::uint32_t>(windows.size());
        const auto deadline = Clock::now() + kCallTime;
        if (!writeAll(connection, &answer, sizeof answer, deadline)) return;
        if (!windows.empty()) writeAll(connection, windows.data(), windows.size() * sizeof windows[0], deadline);
    }

    const std::string mPath;
    const int mListener;
    const int mStop;
    const HWND mWindow;
    std::mutex mCallsLock;
    std::vector<std::shared_ptr<sCall>> mCalls;
    std::thread mThread;
};

// The answer of one process; empty when it cannot be reached or did not
// answer in time. A socket nobody listens on any more is removed.
std::optional<sWireAnswer> callProcess(int process, const sWireRequest& request, std::vector<std::uint64_t>* windows) {
    const std::string folder = userRuntimeFolder();
    sockaddr_un address;
    if (folder.empty() || !makeAddress(socketPath(folder, process), address)) return std::nullopt;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return std::nullopt;
    std::optional<sWireAnswer> result;
    const auto sendTime = static_cast<RemoteCall>(request.call) == RemoteCall::SendTimeout
                              ? std::chrono::milliseconds(std::min(request.timeoutMs, kMaxSendTimeoutMs))
                              : 0ms;
    const auto deadline = Clock::now() + kCallTime + sendTime;
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == ECONNREFUSED) ::unlink(address.sun_path);
    } else if (peerIsSameUser(descriptor) && writeAll(descriptor, &request, sizeof request, deadline)) {
        sWireAnswer answer;
        if (readAll(descriptor, &answer, sizeof answer, deadline) && answer.windowCount <= kMaxWindows) {
            std::vector<std::uint64_t> handles(answer.windowCount);
            if (handles.empty() || readAll(descriptor, handles.data(), handles.size() * sizeof handles[0], deadline)) {
                if (windows != nullptr) *windows = std::move(handles);
                result = answer;
            }
        }
    }
    ::close(descriptor);
    return result;
}

bool callWindow(const sRemoteWindow& window, RemoteCall kind, sWireRequest request = {}) {
    request.call = static_cast<std::uint32_t>(kind);
    request.window = window.handle;
    const auto answer = callProcess(window.process, request, nullptr);
    return answer && answer->ok != 0;
}

// The processes whose sockets the folder holds, this one left out; those
// that have ended lose their socket.
std::vector<int> servingProcesses(const std::string& folder) {
    std::vector<int> processes;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return processes;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kSocketPrefix)) continue;
        const std::string digits(name.substr(kSocketPrefix.size()));
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const int process = std::stoi(digits);
        if (process == ::getpid()) continue;
        if (::kill(process, 0) != 0 && errno == ESRCH) {
            ::unlink((folder + "/" + std::string(name)).c_str());
            continue;
        }
        processes.push_back(process);
    }
    ::closedir(directory);
    std::sort(processes.begin(), processes.end());
    return processes;
}

}  // namespace

std::unique_ptr<cWindowService> cWindowService::start() {
    const std::string folder = userRuntimeFolder();
    if (folder.empty()) return nullptr;
    const std::string path = socketPath(folder, ::getpid());
    sockaddr_un address;
    if (!makeAddress(path, address)) return nullptr;
    static const bool registered = registerClass(kServiceClass, [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != kServiceCall) return defWindowProc(window, message, wParam, lParam);
        carryOut(*reinterpret_cast<sCall*>(wParam));
        return LRESULT{1};
    });
    static_cast<void>(registered);
    const HWND window = createWindow(kServiceClass, u"", HWND_MESSAGE);
    if (window == nullptr) return nullptr;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int stop = ::eventfd(0, EFD_CLOEXEC);
    ::unlink(path.c_str());
    const bool listening = listener >= 0 && stop >= 0 &&
                           ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                           ::chmod(path.c_str(), 0600) == 0 && ::listen(listener, 16) == 0;
    if (!listening) {
        if (listener >= 0) ::close(listener);
        if (stop >= 0) ::close(stop);
        ::unlink(path.c_str());
        destroyWindow(window);
        return nullptr;
    }
    return std::make_unique<cSocketWindowService>(path, listener, stop, window);
}

void enumOtherProcessesWindows(const std::function<bool(const sRemoteWindow&)>& callback) {
    const std::string folder = userRuntimeFolder();
    if (folder.empty()) return;
    for (const int process : servingProcesses(folder)) {
        sWireRequest request;
        request.call = static_cast<std::uint32_t>(RemoteCall::List);
        std::vector<std::uint64_t> handles;
        if (!callProcess(process, request, &handles)) continue;
        for (const std::uint64_t handle : handles)
            if (!callback(sRemoteWindow{process, handle})) return;
    }
}

LRESULT sendRemoteMessageTimeout(const sRemoteWindow& window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                                 UINT timeoutMs, LRESULT* result) {
    sWireRequest request;
    request.call = static_cast<std::uint32_t>(RemoteCall::SendTimeout);
    request.window = window.handle;
    request.message = message;
    request.wParam = wParam;
    request.lParam = lParam;
    request.flags = flags;
    request.timeoutMs = timeoutMs;
    const auto answer = callProcess(window.process, request, nullptr);
    if (!answer || answer->ok == 0) return 0;
    if (result != nullptr) *result = static_cast<LRESULT>(answer->result);
    return 1;
}

bool setRemoteForegroundWindow(const sRemoteWindow& window) {
    return callWindow(window, RemoteCall::Foreground);
}

bool isRemoteIconic(const sRemoteWindow& window) {
    return callWindow(window, RemoteCall::Iconic);
}

bool showRemoteWindow(const sRemoteWindow& window, int command) {
    sWireRequest request;
    request.command = command;
    return callWindow(window, RemoteCall::Show, request);
}

bool postRemoteMessage(const sRemoteWindow& window, UINT message, WPARAM wParam, LPARAM lParam) {
    sWireRequest request;
    request.message = message;
    request.wParam = wParam;
    request.lParam = lParam;
    return callWindow(window, RemoteCall::Post, request);
}

}  // namespace host
