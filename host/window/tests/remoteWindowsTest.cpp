/*
 * Checks the calls that reach windows of another process by running both ends in one. The fixture
 * makes a window and starts the service on the test's thread, and a second thread makes the calls
 * by process id and window handle. Calls that need the window wait for the test's thread to take
 * messages, so a test either pumps while it waits or leaves that out on purpose to see the call
 * time out. Other tests work on the socket files in the runtime folder directly.
 */
#include "host/window/remoteWindows.h"

#include "host/process/process.h"
#include "host/process/userRuntime.h"
#include "host/window/messages.h"
#include "host/testing/MessagePump.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include "host/tests/scratchFolder.h"
#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

// The service in this process, called from another thread as another process
// would call it (the calls that list windows leave this process out; the
// platform's process tests list another's).
namespace {

using namespace std::chrono_literals;

// The window answers this message with twice its wParam, so a right answer shows that the window
// procedure ran and that the value came back.
constexpr host::UINT kQuestion = host::WM_APP + 40;
// Guards against hanging, not timings.
constexpr auto kGuard = 20s;

class cRemoteWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Set before the service starts, so that the runtime folder in use is the scratch one.
        environment.set("XDG_RUNTIME_DIR", folder.path().c_str());
        // Registered once for the whole process, on the first SetUp; later tests reuse the result.
        // The window procedure captures nothing, so it may outlive the fixture.
        static const bool registered = [] {
            host::WNDCLASSEXW windowClass;
            windowClass.lpszClassName = u"cRemoteWindowsTest";
            windowClass.lpfnWndProc = [](host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
                if (message == kQuestion) return static_cast<host::LRESULT>(wParam * 2);
                return host::defWindowProc(window, message, wParam, lParam);
            };
            return host::registerClassEx(windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        window = host::createWindowEx(0, u"cRemoteWindowsTest", u"", host::WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, nullptr,
                                      0, nullptr);
        ASSERT_NE(window, nullptr);
        service = host::cWindowService::start();
        ASSERT_NE(service, nullptr);
    }
    void TearDown() override {
        // The service ends before the window does, so no remote call is served for a window being
        // destroyed.
        service.reset();
        host::destroyWindow(window);
    }

    // Names the window as an outside caller would: by process id and by the handle as a plain
    // number.
    host::sRemoteWindow remote() const {
        return {static_cast<int>(::getpid()), static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window))};
    }

    // Runs this thread's messages until the other thread's call is done; at
    // the guard the test ends there.
    template <typename T>
    T serveUntil(std::future<T>& call) {
        return hostTesting::awaitFuture(call, "the other thread's call", [](const std::function<bool()>& done) {
            return hostTesting::pumpMessagesUntil(done, kGuard);
        });
    }

    cScratchFolder folder;
    // Declared after the folder and so destroyed before it: the variable is dealt with while the
    // folder it names still exists.
    cScopedEnvironment environment;
    host::HWND window = nullptr;
    std::unique_ptr<host::cWindowService> service;
};

TEST_F(cRemoteWindowsTest, CallsAreCarriedOutOnTheServingThread) {
    // Minimized first, so that the restore below has a change to show.
    host::showWindow(window, host::SW_SHOWMINIMIZED);
    auto calls = std::async(std::launch::async, [target = remote()] {
        host::LRESULT answer = 0;
        const bool answered = host::sendRemoteMessageTimeout(target, kQuestion, 21, 0, host::SMTO_ABORTIFHUNG, 5000,
                                                             &answer) != 0;
        const bool iconic = host::isRemoteIconic(target);
        const bool restored = host::showRemoteWindow(target, host::SW_RESTORE);
        const bool iconicAfter = host::isRemoteIconic(target);
        const bool posted = host::postRemoteMessage(target, kQuestion, 1, 0);
        // One past a real handle stands for a window that does not exist; the post has to report
        // failure.
        const bool gone = host::postRemoteMessage({target.process, target.handle + 1}, kQuestion, 1, 0);
        return std::to_string(answered) + " " + std::to_string(answer) + " " + std::to_string(iconic) + " " +
               std::to_string(restored) + " " + std::to_string(iconicAfter) + " " + std::to_string(posted) + " " +
               std::to_string(gone);
    });
    // In order: answered, 21 * 2 = 42, minimized, restored, no longer minimized, posted, and the
    // unknown handle refused.
    EXPECT_EQ(serveUntil(calls), "1 42 1 1 0 1 0");
}

TEST_F(cRemoteWindowsTest, AServingThreadThatTakesNoMessagesAnswersNothingInTime) {
    auto call = std::async(std::launch::async, [target = remote()] {
        return host::sendRemoteMessageTimeout(target, kQuestion, 21, 0, host::SMTO_ABORTIFHUNG, 100, nullptr);
    });
    // Waits without pumping, unlike serveUntil, which would let the window answer. The call gives
    // up by itself after its 100 ms.
    ASSERT_EQ(call.wait_for(kGuard), std::future_status::ready) << "the caller's wait has its own end";
    EXPECT_EQ(call.get(), 0);
}

TEST_F(cRemoteWindowsTest, SocketsOfEndedProcessesAreSkippedAndRemoved) {
    const auto ended = host::startProcess({"/bin/true", {}, {}});
    ASSERT_NE(ended, nullptr);
    // Only after this wait does the id belong to a process that has ended.
    ASSERT_TRUE(ended->waitFor(kGuard).has_value());
    const std::string stale = host::userRuntimeFolder() + "/windows-" + std::to_string(ended->id());
    // An empty plain file under the name a service's socket would have is enough to be found by
    // the listing.
    std::ofstream(stale) << "";
    int seen = 0;
    // Returning true goes on to the next window. Removing the stale file is a side effect of the
    // listing.
    host::enumOtherProcessesWindows([&seen](const host::sRemoteWindow&) { return ++seen, true; });
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(std::filesystem::exists(stale));
}

// Another user's connection is closed unanswered. The connecting thread alone
// takes another effective user id (the raw system call changes only the
// calling thread's), keeping the file-system id that reaches the folder.
TEST_F(cRemoteWindowsTest, AConnectionOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can take another user id";
    const std::string path = host::userRuntimeFolder() + "/windows-" + std::to_string(::getpid());
    // Bytes read back from one call made with the given effective user id;
    // -1 when it could not even connect.
    const auto exchange = [path](uid_t user) {
        long got = -1;
        std::thread([&] {
            // -1 leaves the real and saved ids alone, and the saved one permits the way back
            // below. Changing the effective id also changes the file-system id, so that is set to
            // 0 again afterwards.
            if (::syscall(SYS_setresuid, -1, user, -1) != 0 || ::syscall(SYS_setfsuid, 0) < 0) return;
            const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                // From here 0 means connected but nothing read, as distinct from -1.
                got = 0;
                // A call the service does not know: an answer, but no work.
                const char request[48] = {};
                // Bounds each read to ten seconds, so a silent peer ends the loop instead of
                // hanging the thread.
                timeval wait{10, 0};
                ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                // If the service has already closed the connection, MSG_NOSIGNAL turns the signal
                // that would end the process into a failed send, and the count stays 0.
                if (::send(descriptor, request, sizeof request, MSG_NOSIGNAL) == sizeof request) {
                    char answer[64];
                    for (ssize_t n; (n = ::recv(descriptor, answer, sizeof answer, 0)) > 0;) got += n;
                }
            }
            ::close(descriptor);
            static_cast<void>(::syscall(SYS_setresuid, -1, 0, -1));
        }).join();
        // Read after the join, so the thread's writes to it are complete.
        return got;
    };
    // Shows first that this request does get an answer, so that the 0 below can be put down to the
    // user id.
    auto same = std::async(std::launch::async, [&] { return exchange(0); });
    EXPECT_GT(serveUntil(same), 0) << "the user's own call is answered";
    auto other = std::async(std::launch::async, [&] { return exchange(65534); });
    EXPECT_EQ(serveUntil(other), 0) << "connected, and closed unanswered";
}

}  // namespace
