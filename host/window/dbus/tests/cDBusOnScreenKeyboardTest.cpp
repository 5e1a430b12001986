#include "host/window/dbus/cDBusOnScreenKeyboard.h"

#include "host/testing/MessagePump.h"
#include "host/testing/XvfbServer.h"
#include "host/window/messages.h"
#include "host/window/monitors.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using host::cDBusOnScreenKeyboard;
using namespace std::chrono_literals;

// Every wait of these tests ends by this.
constexpr auto kGuard = 10s;

// A session bus of the test's own: dbus-daemon with a configuration that
// starts no services, listening in a fresh folder; ended with the object.
class cSessionBus {
public:
    // A failure on the way returns early or leaves the address empty, and nothing is thrown.
    // mInstalled is set as soon as the program is found, so a test can skip when there is no
    // dbus-daemon and still fail when there is one that does not start.
    cSessionBus() {
        const std::string program = host::testing::detail::findProgram("dbus-daemon");
        if (program.empty())
            return;
        mInstalled = true;
        // mkdtemp writes the folder's final name over the X's, so this has to be a writable array
        // and not a literal's pointer.
        char folder[] = "/tmp/lumivor-bus-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        mFolder = folder;
        const std::string config = mFolder + "/session.conf";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the daemon is started to read it. With unix:dir the daemon picks the socket's
        // name inside the folder, which is why its address has to be read back from it.
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << mFolder
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>";
        int pipe[2];
        // Close-on-exec keeps both original ends out of the daemon; it gets just the copy made as
        // descriptor 3 below.
        if (pipe2(pipe, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 3 is the one named by --print-address=3. The copy does not inherit
        // close-on-exec, so it survives into the daemon.
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
        // Its notices (such as the descriptor limit it may not raise) are not the test's.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // With --nofork the daemon stays the spawned process, so mProcess is the one the
        // destructor has to signal and wait for.
        std::vector<std::string> arguments = {program, "--config-file=" + config, "--nofork", "--print-address=3"};
        std::vector<char*> argv;
        // The pointers go into the strings of `arguments`, which is complete by now and does not
        // grow again; argv ends with the null that posix_spawn requires.
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&mProcess, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Once this end is closed the daemon holds the only writer: if it exits without printing
        // an address, read answers 0 and the loop ends at once instead of at the deadline.
        close(pipe[1]);
        if (spawned != 0)
            mProcess = -1;
        const auto deadline = std::chrono::steady_clock::now() + kGuard;
        std::string line;
        // The address may come in pieces, so reading goes on until the line's end. The time left
        // is computed anew for each poll, which bounds the whole loop by kGuard and not each
        // piece.
        while (mProcess > 0 && line.find('\n') == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd watched{pipe[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[256];
            const ssize_t got = read(pipe[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            line.append(buffer, static_cast<std::size_t>(got));
        }
        close(pipe[0]);
        // A line cut short by the deadline or the daemon's end has no newline and is dropped, so a
        // partial address is never handed out.
        if (const auto end = line.find('\n'); end != std::string::npos)
            mAddress = line.substr(0, end);
    }

    // The daemon is waited for before its folder goes, so that no zombie stays behind and the
    // socket is not removed under a running bus. A wait broken off by a signal is taken up again.
    ~cSessionBus() {
        if (mProcess > 0) {
            kill(mProcess, SIGTERM);
            int status = 0;
            while (waitpid(mProcess, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder);
    }

    cSessionBus(const cSessionBus&) = delete;
    cSessionBus& operator=(const cSessionBus&) = delete;

    [[nodiscard]] bool installed() const { return mInstalled; }
    // Empty when the bus did not start.
    [[nodiscard]] const std::string& address() const { return mAddress; }

private:
    bool mInstalled = false;
    // Stays -1 when no daemon was spawned, so that the destructor signals nobody.
    pid_t mProcess = -1;
    std::string mFolder;
    std::string mAddress;
};

// The keyboard's service as the desktop keyboard offers it, on a connection
// and thread of its own: it owns the service's name, records the methods
// called, and changes its Visible property as they ask, telling it with
// PropertiesChanged.
class cKeyboardService {
public:
    // Returns once the thread has told whether the service is up, or after kGuard. The thread is
    // started in the body, when the other members it uses are already initialized.
    explicit cKeyboardService(const std::string& address)
        : mContext(g_main_context_new()), mLoop(g_main_loop_new(mContext, FALSE)), mCancellable(g_cancellable_new()) {
        // Shared with the thread: it may answer after the wait gave up.
        auto ready = std::make_shared<std::promise<bool>>();
        auto started = ready->get_future();
        // The address is captured by copy, since the caller's string need not outlive a wait that
        // gave up.
        mThread = std::thread([this, address, ready] { run(address, *ready); });
        mReady = started.wait_for(kGuard) == std::future_status::ready && started.get();
    }

    // The order matters: cancel what may still block the thread, ask its loop to quit, join it,
    // and release only then the objects run() was using.
    ~cKeyboardService() {
        // A connection or call that never got its answer is given up.
        g_cancellable_cancel(mCancellable);
        // The quit is queued as a source of the service's own context, not called from here: if
        // the loop has not started yet, g_main_loop_run would undo a direct quit, whereas the
        // queued one is run by the loop as soon as it starts.
        g_main_context_invoke(
            mContext,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            mLoop);
        mThread.join();
        g_object_unref(mCancellable);
        g_main_loop_unref(mLoop);
        g_main_context_unref(mContext);
    }

    cKeyboardService(const cKeyboardService&) = delete;
    cKeyboardService& operator=(const cKeyboardService&) = delete;

    // Whether it owns the name and serves the keyboard's object.
    [[nodiscard]] bool ready() const { return mReady; }

    // The methods called so far, once there are `count` of them (fewer when
    // the deadline passed first).
    std::vector<std::string> callsOnceThereAre(std::size_t count) {
        // The list is copied while the lock is held, so the caller may compare it while the
        // service's thread records further calls.
        std::unique_lock held(mLock);
        mCalled.wait_for(held, kGuard, [&] { return mCalls.size() >= count; });
        return mCalls;
    }

private:
    // The interface's name has to equal kInterface. GDBus checks incoming calls against this
    // description, so onMethod sees none but the three methods listed, and Visible is answered
    // through onGet.
    static constexpr const char* kIntrospection =
        "<node><interface name='org.onboard.Onboard.Keyboard'>"
        "<method name='Show'/><method name='Hide'/><method name='ToggleVisible'/>"
        "<property name='Visible' type='b' access='read'/>"
        "</interface></node>";

    // The life of the service's thread: connect, serve the object, claim the name, answer `ready`,
    // then dispatch until the destructor quits the loop.
    void run(const std::string& address, std::promise<bool>& ready) {
        // GDBus delivers an object's calls to the context that is the thread's default when the
        // object is registered, so this has to come before the registration.
        g_main_context_push_thread_default(mContext);
        mConnection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, mCancellable, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        guint object = 0;
        bool owned = false;
        if (mConnection != nullptr && node != nullptr) {
            static const GDBusInterfaceVTable table = {&cKeyboardService::onMethod, &cKeyboardService::onGet, nullptr,
                                                       {}};
            // The object is registered before the name is requested: whoever sees the name owned
            // can already call the object.
            object = g_dbus_connection_register_object(mConnection, cDBusOnScreenKeyboard::kObjectPath,
                                                       node->interfaces[0], &table, this, nullptr, nullptr);
            GVariant* reply = g_dbus_connection_call_sync(
                mConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", cDBusOnScreenKeyboard::kService, 0u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, static_cast<int>(std::chrono::milliseconds(kGuard).count()), mCancellable,
                nullptr);
            if (reply != nullptr) {
                guint result = 0;
                g_variant_get(reply, "(u)", &result);
                owned = result == 1;  // the primary owner
                g_variant_unref(reply);
            }
        }
        // Answered on failure too, or the constructor would wait out all of kGuard. Calls that
        // arrive before the loop runs wait in the context.
        ready.set_value(object != 0 && owned);
        // Entered even when the setup failed, so the destructor ends the thread in the same way in
        // both cases.
        g_main_loop_run(mLoop);
        if (object != 0)
            g_dbus_connection_unregister_object(mConnection, object);
        if (node != nullptr)
            g_dbus_node_info_unref(node);
        // The name is not released by a call of its own: the bus takes it back when the connection
        // goes, as it does for a keyboard that exits or crashes.
        if (mConnection != nullptr)
            g_object_unref(mConnection);
        // Runs what the teardown left pending, without blocking, while the context is still this
        // thread's default.
        while (g_main_context_iteration(mContext, FALSE)) {
        }
        g_main_context_pop_thread_default(mContext);
    }

    static void onMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                         GDBusMethodInvocation* invocation, gpointer data) {
        auto* service = static_cast<cKeyboardService*>(data);
        const std::string name = method;
        // With the toggle handled, only Show and Hide remain, so the comparison with "Show" gives
        // false for Hide.
        if (name == "ToggleVisible")
            service->setVisible(!service->mVisible);
        else
            service->setVisible(name == "Show");
        {
            // mCalls is read by the test's thread and needs the lock; mVisible is touched on this
            // thread only and does not.
            std::lock_guard held(service->mLock);
            service->mCalls.push_back(name);
        }
        service->mCalled.notify_all();
        // A null value is the empty reply of a method without results. It still has to be sent, as
        // this also gives up the invocation.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    static GVariant* onGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                           gpointer data) {
        return g_variant_new_boolean(static_cast<cKeyboardService*>(data)->mVisible);
    }

    // Emits the signal even when the value stays the same, such as for a Show while already
    // visible.
    void setVisible(bool visible) {
        mVisible = visible;
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&changed, "{sv}", "Visible", g_variant_new_boolean(visible));
        // The null destination broadcasts to every connection that subscribed. The arguments are
        // the interface, the changed properties with their values, and the invalidated ones, where
        // null makes an empty array.
        g_dbus_connection_emit_signal(mConnection, nullptr, cDBusOnScreenKeyboard::kObjectPath,
                                      "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                      g_variant_new("(sa{sv}as)", cDBusOnScreenKeyboard::kInterface, &changed, nullptr),
                                      nullptr);
    }

    GMainContext* mContext;
    GMainLoop* mLoop;
    GCancellable* mCancellable;
    GDBusConnection* mConnection = nullptr;  // the service's thread only
    bool mVisible = false;                   // the service's thread only
    bool mReady = false;
    std::mutex mLock;
    std::condition_variable mCalled;
    std::vector<std::string> mCalls;
    std::thread mThread;
};

// What the advised window's thread heard of the pane.
class cRecordingHandler : public host::cInputPaneHandler {
public:
    // No lock is needed: the pane calls the handler on the advised window's thread, which is the
    // test's own, while it pumps.
    void Showing(const host::RECT& location) override {
        heard.emplace_back("showing");
        locations.push_back(location);
    }
    // The rectangle is not kept, so `locations` has one entry for each "showing" and none for a
    // "hiding".
    void Hiding(const host::RECT&) override { heard.emplace_back("hiding"); }
    std::vector<std::string> heard;
    std::vector<host::RECT> locations;
};

// The environment's bus address for one test, put back after it.
class cBusAddress {
public:
    explicit cBusAddress(const char* address) {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // or unsetenv that follows. An unset variable leaves mPrevious empty, which is not the
        // same as one set to an empty text.
        if (const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            mPrevious = previous;
        if (address != nullptr)
            setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~cBusAddress() {
        if (mPrevious)
            setenv("DBUS_SESSION_BUS_ADDRESS", mPrevious->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    cBusAddress(const cBusAddress&) = delete;
    cBusAddress& operator=(const cBusAddress&) = delete;

private:
    std::optional<std::string> mPrevious;
};

// The class is registered by the first call alone, through the static's initialization; later
// calls only create another window. A message-only window is enough to be advised, since just its
// thread's messages matter.
host::HWND makeWindow() {
    static const bool registered =
        host::registerClass(u"cDBusOnScreenKeyboardTest",
                            [](host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
                                return host::defWindowProc(window, message, wParam, lParam);
                            });
    static_cast<void>(registered);
    return host::createWindow(u"cDBusOnScreenKeyboardTest", u"", host::HWND_MESSAGE);
}

// Without a keyboard on the bus, or without a bus, the invocation is
// Unavailable within the bus's timeout, and the pane tells nothing shown.
TEST(cDBusOnScreenKeyboardTest, WithoutAKeyboardTheInvocationIsUnavailableWithoutWaiting) {
    cSessionBus bus;
    if (!bus.installed())
        GTEST_SKIP() << "dbus-daemon is not installed (Debian package dbus-daemon)";
    ASSERT_FALSE(bus.address().empty());
    // Nothing creates a socket at this path, so connecting to it fails.
    const std::string noSocket = "unix:path=" + std::filesystem::temp_directory_path().string() + "/lumivor-no-bus";
    struct sCase {
        const char* what;
        std::optional<std::string> address;
    };
    const sCase cases[] = {
        {"a bus without the keyboard's service", bus.address()},
        {"a bus address where nothing listens", noSocket},
        {"no bus", std::nullopt},
    };
    for (const sCase& each : cases) {
        SCOPED_TRACE(each.what);
        // The clock covers the constructor, the request and the pane together: with kBusTimeout at
        // 1000 ms, all three must end within 1500 ms, so two steps that each waited the full
        // timeout would fail the test.
        const auto started = std::chrono::steady_clock::now();
        cDBusOnScreenKeyboard keyboard(each.address);
        const auto result = keyboard.createTipInvocation();
        EXPECT_EQ(result.status, host::TipInvocationStatus::Unavailable);
        EXPECT_EQ(result.invocation, nullptr);
        // A pane is made even without a bus, so callers need no null check; its empty location
        // says that nothing shows.
        const auto pane = keyboard.createFrameworkInputPane();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->location(), host::RECT{});
        EXPECT_LT(std::chrono::steady_clock::now() - started, cDBusOnScreenKeyboard::kBusTimeout + 500ms);
    }
}

// The keyboard found through the environment's bus address: its toggle
// reaches the service, and the advised thread hears the keyboard show and
// hide as the service's property tells, with the primary monitor as where
// it shows, and hide when the keyboard ends.
TEST(cDBusOnScreenKeyboardTest, TheToggleReachesTheKeyboardAndThePaneFollowsIt) {
    cSessionBus bus;
    if (!bus.installed())
        GTEST_SKIP() << "dbus-daemon is not installed (Debian package dbus-daemon)";
    ASSERT_FALSE(bus.address().empty());
    // Set before the keyboard is made, whose default constructor reads the variable. Being
    // declared between the two, it is also put back after the keyboard has gone and before the bus
    // ends.
    const cBusAddress environment(bus.address().c_str());
    cDBusOnScreenKeyboard keyboard;

    const auto pane = keyboard.createFrameworkInputPane();
    const host::HWND window = makeWindow();
    auto handler = std::make_shared<cRecordingHandler>();
    // Advised before any keyboard runs, so the pane has to notice a service that takes its name
    // later on.
    const std::uint32_t cookie = pane->adviseWithHWND(window, handler);
    ASSERT_NE(cookie, 0u);
    EXPECT_EQ(keyboard.createTipInvocation().status, host::TipInvocationStatus::Unavailable)
        << "no keyboard runs yet";

    // The keyboard starts after the program: the next request finds it.
    auto running = std::make_unique<cKeyboardService>(bus.address());
    cKeyboardService& service = *running;
    // From here the name is owned, so the next request cannot come too early.
    ASSERT_TRUE(service.ready());
    const auto result = keyboard.createTipInvocation();
    ASSERT_EQ(result.status, host::TipInvocationStatus::Created);
    ASSERT_NE(result.invocation, nullptr);

    result.invocation->toggle(nullptr);
    // Waits for the service's thread, which needs no pumping; the pane's news in the next line
    // does, as it is delivered to this thread.
    EXPECT_EQ(service.callsOnceThereAre(1), (std::vector<std::string>{"ToggleVisible"}));
    ASSERT_TRUE(hostTesting::pumpMessagesUntil([&] { return handler->heard.size() == 1; }, kGuard));
    EXPECT_EQ(handler->heard, (std::vector<std::string>{"showing"}));
    host::MONITORINFO primary;
    // The default flag makes this the primary monitor even if the origin lay on none.
    ASSERT_TRUE(host::getMonitorInfo(host::monitorFromPoint(host::POINT{}, host::MONITOR_DEFAULTTOPRIMARY), primary));
    EXPECT_EQ(handler->locations.at(0), primary.rcMonitor);
    EXPECT_EQ(pane->location(), primary.rcMonitor);

    keyboard.createTipInvocation().invocation->toggle(nullptr);
    EXPECT_EQ(service.callsOnceThereAre(2), (std::vector<std::string>{"ToggleVisible", "ToggleVisible"}));
    ASSERT_TRUE(hostTesting::pumpMessagesUntil([&] { return handler->heard.size() == 2; }, kGuard));
    EXPECT_EQ(handler->heard, (std::vector<std::string>{"showing", "hiding"}));
    EXPECT_EQ(pane->location(), host::RECT{});

    // A keyboard that ends while it shows has gone from the screen.
    keyboard.createTipInvocation().invocation->toggle(nullptr);
    // The pane must have heard the third change before the service ends; otherwise it might never
    // have known the keyboard as showing, and no "hiding" would be due.
    ASSERT_TRUE(hostTesting::pumpMessagesUntil([&] { return handler->heard.size() == 3; }, kGuard));
    // Ends the service without a Hide, so no property change announces it: the fourth event can
    // only come from the name losing its owner. `service` refers to nothing after this.
    running.reset();
    ASSERT_TRUE(hostTesting::pumpMessagesUntil([&] { return handler->heard.size() == 4; }, kGuard));
    EXPECT_EQ(handler->heard, (std::vector<std::string>{"showing", "hiding", "showing", "hiding"}));
    EXPECT_EQ(pane->location(), host::RECT{});
    EXPECT_EQ(keyboard.createTipInvocation().status, host::TipInvocationStatus::Unavailable);

    // Unadvised while the window still exists, so that no news is directed to a destroyed one.
    pane->unadvise(cookie);
    host::destroyWindow(window);
}

}  // namespace
