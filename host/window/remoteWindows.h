#pragma once

#include "host/window/handles.h"

#include <cstdint>
#include <functional>
#include <memory>

// Other processes' top-level windows, as far as one program's instances
// reach each other: every process with windows serves, on a Unix socket
// "windows-<pid>" in the user's runtime folder (process/userRuntime.h), the
// few calls one instance makes of another's windows (listing them, a sent
// message with a time-out, bringing one to the front, whether it is
// minimised, restoring it, a posted message). A call is carried out on the
// serving process's thread that started the service, as that thread takes
// its messages, so a process whose loop is stuck answers nothing in time.
//
// Both ends check that the other is the same user (the socket's peer
// credentials); a connection of anyone else is closed unanswered. Sockets of
// processes that have ended are skipped and removed.
namespace host {

// A window of another process: only compared and passed back.
struct sRemoteWindow {
    int process = 0;
    std::uint64_t handle = 0;
    friend bool operator==(const sRemoteWindow&, const sRemoteWindow&) = default;
};

// Serves this process's windows while it lives. Made and destroyed on the
// thread whose loop carries the calls out (the main thread); its listener
// runs on a thread of its own.
class cWindowService {
public:
    // Null when the user's runtime folder is refused or the socket cannot
    // be made.
    [[nodiscard]] static std::unique_ptr<cWindowService> start();
    virtual ~cWindowService() = default;

protected:
    cWindowService() = default;
};

// The top-level windows of every other serving process, in z-order
// process by process; the callback answers false to stop. Each process has
// about a second to list them.
void enumOtherProcessesWindows(const std::function<bool(const sRemoteWindow&)>& callback);

// The namesakes of windows.h, messages.h, focus.h and windowPos.h for a
// remote window; each fails (false, 0) when the process cannot be reached,
// is someone else's or does not answer within about a second.
// sendMessageTimeout's parameters must be plain values: no memory crosses.
LRESULT sendRemoteMessageTimeout(const sRemoteWindow& window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                                 UINT timeoutMs, LRESULT* result);
bool setRemoteForegroundWindow(const sRemoteWindow& window);
[[nodiscard]] bool isRemoteIconic(const sRemoteWindow& window);
bool showRemoteWindow(const sRemoteWindow& window, int command);
bool postRemoteMessage(const sRemoteWindow& window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace host
