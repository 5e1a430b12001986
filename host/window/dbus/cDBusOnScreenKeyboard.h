#pragma once

#include "host/window/inputPane.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// The desktop's on-screen keyboard as the session bus offers it: onboard's
// service. The invocation is made while a keyboard owns the service's name
// on the bus, and its toggle asks the keyboard to show or hide; the pane
// follows the keyboard's Visible property, so that an advised window's
// thread hears Showing and Hiding. The keyboard does not say where its
// window lies: while it shows, the pane's location is the primary monitor
// (all it may cover).
//
// The bus is served by a thread of its own; the main thread never waits on
// it longer than kBusTimeout (the name's owner asked by createTipInvocation),
// and a toggle does not wait at all. No session bus (or one that does not
// answer in time) is the same as no keyboard: createTipInvocation answers
// Unavailable, and the caller goes on without one.
namespace host {

class cDBusOnScreenKeyboard : public cOnScreenKeyboardSystem {
public:
    // The longest a call on the bus may take, and the main thread's wait.
    static constexpr std::chrono::milliseconds kBusTimeout{1000};

    // The session bus of the environment: $DBUS_SESSION_BUS_ADDRESS, else
    // the socket "bus" of $XDG_RUNTIME_DIR where it exists. None is started
    // when neither leads to one.
    cDBusOnScreenKeyboard();
    // The bus at `address` (a D-Bus address), none with nullopt.
    explicit cDBusOnScreenKeyboard(std::optional<std::string> address);
    ~cDBusOnScreenKeyboard() override;
    cDBusOnScreenKeyboard(const cDBusOnScreenKeyboard&) = delete;
    cDBusOnScreenKeyboard& operator=(const cDBusOnScreenKeyboard&) = delete;

    std::shared_ptr<cFrameworkInputPane> createFrameworkInputPane() override;
    // Created while a keyboard owns its name on the bus, else Unavailable
    // (never ClassNotRegistered: no program is started for a keyboard).
    sTipInvocationResult createTipInvocation() override;
    void startKeyboardProgram(const std::u16string& program) override;

    // The bus's names of the keyboard's service, for the keyboard's stand-in
    // in tests.
    static constexpr const char* kService = "org.onboard.Onboard";
    static constexpr const char* kObjectPath = "/org/onboard/Onboard/Keyboard";
    static constexpr const char* kInterface = "org.onboard.Onboard.Keyboard";

    class cBus;

private:
    class cPane;
    class cInvocation;

    std::shared_ptr<cBus> mBus;
};

}  // namespace host
