#include "host/window/dbus/cDBusOnScreenKeyboard.h"

#include "host/window/messages.h"
#include "host/window/monitors.h"

#include <gio/gio.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace host {

namespace {

constexpr std::u16string_view kPaneClass = u"host_cDBusOnScreenKeyboardPane";
// Posted to an advised pane's window: wParam the keyboard shown, lParam the pane.
constexpr UINT kVisibilityChanged = WM_APP + 1;
constexpr int kTimeoutMilliseconds = static_cast<int>(cDBusOnScreenKeyboard::kBusTimeout.count());
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

std::optional<std::string> sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
        return std::string(address);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        return std::nullopt;
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return std::nullopt;
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

// A call on the bus with the bus's timeout, on the bus's thread; its reply
// (null when the call failed, the bus gave no answer in time, the call was
// cancelled or the reply is not of `replyType`), to be unreferenced by the
// caller.
GVariant* callSync(GDBusConnection* connection, GCancellable* cancellable, const char* service, const char* path,
                   const char* interface, const char* method, GVariant* parameters, const GVariantType* replyType) {
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(connection, service, path, interface, method, parameters, replyType,
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, kTimeoutMilliseconds, cancellable, &error);
    if (error != nullptr)
        g_error_free(error);
    return reply;
}

RECT primaryMonitor() {
    MONITORINFO info;
    if (!getMonitorInfo(monitorFromPoint(POINT{}, MONITOR_DEFAULTTOPRIMARY), info))
        return RECT{};
    return info.rcMonitor;
}

}  // namespace

// The connection to the session bus and the thread that serves it: its own
// main context, where the bus's replies and signals arrive, so that nothing
// of it runs on the program's threads. It follows whether the keyboard
// shows (the service's Visible property, read when its name gains an owner,
// changed by PropertiesChanged, false without an owner) and tells the panes
// listening.
class cDBusOnScreenKeyboard::cBus {
public:
    using Task = std::function<void(GDBusConnection*)>;

    explicit cBus(std::optional<std::string> address)
        : mContext(g_main_context_new()), mLoop(g_main_loop_new(mContext, FALSE)), mCancellable(g_cancellable_new()) {
        mThread = std::thread([this, address = std::move(address)] { run(address); });
    }

    ~cBus() {
        // A connection still being made, or a call still waiting, is given up.
        g_cancellable_cancel(mCancellable);
        post([this](GDBusConnection*) { g_main_loop_quit(mLoop); });
        mThread.join();
        g_main_loop_unref(mLoop);
        g_main_context_unref(mContext);
        g_object_unref(mCancellable);
    }

    cBus(const cBus&) = delete;
    cBus& operator=(const cBus&) = delete;

    // Runs `task` on the bus's thread with the connection, null when there
    // is none. The tasks pass through a queue of ours; the main context is
    // only woken to take them.
    void post(Task task) {
        {
            std::lock_guard held(mTasksLock);
            mTasks.push_back(std::move(task));
        }
        g_main_context_invoke(
            mContext,
            [](gpointer data) -> gboolean {
                static_cast<cBus*>(data)->runTasks();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    [[nodiscard]] bool visible() const { return mVisible; }
    // Cancelled when the bus ends: the calls on its thread give up then.
    [[nodiscard]] GCancellable* cancellable() const { return mCancellable; }

    void listen(HWND window, void* pane) {
        std::lock_guard held(mListenersLock);
        mListeners.emplace_back(window, pane);
    }

    void stopListening(HWND window) {
        std::lock_guard held(mListenersLock);
        std::erase_if(mListeners, [window](const auto& listener) { return listener.first == window; });
    }

private:
    void runTasks() {
        std::vector<Task> tasks;
        {
            std::lock_guard held(mTasksLock);
            tasks.swap(mTasks);
        }
        for (const Task& task : tasks)
            task(mConnection);
    }

    void run(const std::optional<std::string>& address) {
        g_main_context_push_thread_default(mContext);
        if (address) {
            GError* error = nullptr;
            mConnection = g_dbus_connection_new_for_address_sync(
                address->c_str(),
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, mCancellable, &error);
            if (error != nullptr)
                g_error_free(error);
        }
        if (mConnection != nullptr)
            follow();
        g_main_loop_run(mLoop);
        if (mConnection != nullptr) {
            g_dbus_connection_signal_unsubscribe(mConnection, mSubscription);
            g_bus_unwatch_name(mWatch);
            g_object_unref(mConnection);
            mConnection = nullptr;
        }
        // What the ends above left to be freed in this context.
        while (g_main_context_iteration(mContext, FALSE)) {
        }
        g_main_context_pop_thread_default(mContext);
    }

    void follow() {
        mSubscription = g_dbus_connection_signal_subscribe(
            mConnection, kService, kPropertiesInterface, "PropertiesChanged", kObjectPath, kInterface,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
               gpointer data) {
                if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)")))
                    return;
                GVariant* changed = nullptr;
                g_variant_get(parameters, "(s@a{sv}@as)", nullptr, &changed, nullptr);
                gboolean shown = FALSE;
                if (g_variant_lookup(changed, "Visible", "b", &shown))
                    static_cast<cBus*>(data)->setVisible(shown != FALSE);
                g_variant_unref(changed);
            },
            this, nullptr);
        mWatch = g_bus_watch_name_on_connection(
            mConnection, kService, G_BUS_NAME_WATCHER_FLAGS_NONE,
            [](GDBusConnection* connection, const gchar*, const gchar*, gpointer data) {
                static_cast<cBus*>(data)->readVisible(connection);
            },
            [](GDBusConnection*, const gchar*, gpointer data) { static_cast<cBus*>(data)->setVisible(false); }, this,
            nullptr);
    }

    void readVisible(GDBusConnection* connection) {
        GVariant* reply = callSync(connection, mCancellable, kService, kObjectPath, kPropertiesInterface, "Get",
                                   g_variant_new("(ss)", kInterface, "Visible"), G_VARIANT_TYPE("(v)"));
        if (reply == nullptr)
            return;
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
            setVisible(g_variant_get_boolean(value) != FALSE);
        g_variant_unref(value);
        g_variant_unref(reply);
    }

    void setVisible(bool shown) {
        if (mVisible.exchange(shown) == shown)
            return;
        std::lock_guard held(mListenersLock);
        for (const auto& [window, pane] : mListeners)
            postMessage(window, kVisibilityChanged, shown ? 1 : 0, reinterpret_cast<LPARAM>(pane));
    }

    GMainContext* mContext;
    GMainLoop* mLoop;
    GCancellable* mCancellable;
    // The bus's thread only.
    GDBusConnection* mConnection = nullptr;
    guint mSubscription = 0;
    guint mWatch = 0;

    std::mutex mTasksLock;
    std::vector<Task> mTasks;

    std::atomic<bool> mVisible{false};
    std::mutex mListenersLock;
    // The advised panes' windows, with the pane each names in its messages.
    std::vector<std::pair<HWND, void*>> mListeners;
    std::thread mThread;
};

// The pane hears the bus through a message-only window made on the advising
// thread, so that its handler runs there; the window's waiting messages go
// with it when the advice ends.
class cDBusOnScreenKeyboard::cPane : public cFrameworkInputPane {
public:
    explicit cPane(std::shared_ptr<cBus> bus) : mBus(std::move(bus)) {}
    ~cPane() override { unadvise(mCookie); }
    cPane(const cPane&) = delete;
    cPane& operator=(const cPane&) = delete;

    std::uint32_t adviseWithHWND(HWND window, std::shared_ptr<cInputPaneHandler> handler) override {
        if (window == nullptr || !handler || mCookie != 0)
            return 0;
        mWindow = createWindow(kPaneClass, u"", HWND_MESSAGE);
        if (mWindow == nullptr)
            return 0;
        static std::atomic<std::uint32_t> lastCookie{0};
        mHandler = std::move(handler);
        mCookie = ++lastCookie;
        mBus->listen(mWindow, this);
        return mCookie;
    }

    void unadvise(std::uint32_t cookie) override {
        if (cookie == 0 || cookie != mCookie)
            return;
        mBus->stopListening(mWindow);
        mCookie = 0;
        mHandler.reset();
        destroyWindow(std::exchange(mWindow, nullptr));
    }

    RECT location() const override { return mBus->visible() ? primaryMonitor() : RECT{}; }

    void deliver(bool shown) {
        // Held for the call: the handler may unadvise.
        const auto handler = mHandler;
        if (!handler)
            return;
        if (shown)
            handler->Showing(location());
        else
            handler->Hiding(RECT{});
    }

private:
    std::shared_ptr<cBus> mBus;
    std::uint32_t mCookie = 0;
    std::shared_ptr<cInputPaneHandler> mHandler;
    HWND mWindow = nullptr;
};

class cDBusOnScreenKeyboard::cInvocation : public cTipInvocation {
public:
    explicit cInvocation(std::shared_ptr<cBus> bus) : mBus(std::move(bus)) {}

    // Sent without waiting for a reply: what the keyboard did comes back as
    // its Visible property's change.
    void toggle(HWND) override {
        mBus->post([](GDBusConnection* connection) {
            if (connection != nullptr)
                g_dbus_connection_call(connection, kService, kObjectPath, kInterface, "ToggleVisible", nullptr, nullptr,
                                       G_DBUS_CALL_FLAGS_NO_AUTO_START, kTimeoutMilliseconds, nullptr, nullptr,
                                       nullptr);
        });
    }

private:
    std::shared_ptr<cBus> mBus;
};

cDBusOnScreenKeyboard::cDBusOnScreenKeyboard() : cDBusOnScreenKeyboard(sessionBusAddress()) {}

cDBusOnScreenKeyboard::cDBusOnScreenKeyboard(std::optional<std::string> address)
    : mBus(std::make_shared<cBus>(std::move(address))) {
    static_cast<void>(registerClass(kPaneClass, [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != kVisibilityChanged)
            return defWindowProc(window, message, wParam, lParam);
        reinterpret_cast<cPane*>(lParam)->deliver(wParam != 0);
        return LRESULT{0};
    }));
}

cDBusOnScreenKeyboard::~cDBusOnScreenKeyboard() = default;

std::shared_ptr<cFrameworkInputPane> cDBusOnScreenKeyboard::createFrameworkInputPane() {
    return std::make_shared<cPane>(mBus);
}

sTipInvocationResult cDBusOnScreenKeyboard::createTipInvocation() {
    auto answer = std::make_shared<std::promise<bool>>();
    auto owned = answer->get_future();
    mBus->post([answer, cancellable = mBus->cancellable()](GDBusConnection* connection) {
        bool has = false;
        if (connection != nullptr) {
            if (GVariant* reply = callSync(connection, cancellable, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", kService),
                                           G_VARIANT_TYPE("(b)"))) {
                gboolean value = FALSE;
                g_variant_get(reply, "(b)", &value);
                has = value != FALSE;
                g_variant_unref(reply);
            }
        }
        answer->set_value(has);
    });
    if (owned.wait_for(kBusTimeout) != std::future_status::ready || !owned.get())
        return {};
    return {TipInvocationStatus::Created, std::make_shared<cInvocation>(mBus)};
}

void cDBusOnScreenKeyboard::startKeyboardProgram(const std::u16string&) {
    // Never asked: the invocation is never "not registered" here, and the
    // keyboard is the desktop's to start.
}

}  // namespace host
