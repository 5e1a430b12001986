#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What the processes of one user share beside the registry: a folder of the
// user's own for locks and sockets, the locks themselves (the stand-in of
// named mutexes), and who the user is in this logon session.
namespace host {

// The folder of the user's processes on this display: "display-<DISPLAY>"
// (without the screen number; "no-display" without one) in the user's own
// folder, "$XDG_RUNTIME_DIR/lumivor" (an absolute XDG_RUNTIME_DIR) or else
// "lumivor-<uid>" in the temporary folder, each made with mode 0700 when it
// is missing. Per display, so that a copy started on another display (a
// session of its own, a test run on a virtual screen) is an instance of its
// own and never hands over to one it cannot be seen on. Empty when either
// cannot be made, or when what is there is not a folder (a link is not
// followed), belongs to another user, or lets others in (any group or other
// permission bit): then nothing of the user's may go there.
[[nodiscard]] std::string userRuntimeFolder();

// The user and the logon session: the effective user id, and the kernel's
// audit session of /proc/self/sessionid (4294967295 outside any session).
// Empty when the session cannot be read.
struct sLogonIdentifier {
    std::uint32_t userId = 0;
    std::uint32_t sessionId = 0;
};
[[nodiscard]] std::optional<sLogonIdentifier> logonIdentifier();

// An exclusive lock on a file of the user's runtime folder, held until the
// object goes (or the process ends: the kernel lets go of it then). One
// process's locks of one name exclude each other too.
class cUserLock {
public:
    ~cUserLock();
    cUserLock(const cUserLock&) = delete;
    cUserLock& operator=(const cUserLock&) = delete;

private:
    friend struct sUserLockAccess;
    explicit cUserLock(int descriptor) : mDescriptor(descriptor) {}
    int mDescriptor;
};

enum class UserLockStatus {
    Acquired,
    Held,     // another holder has it
    Refused,  // the folder is refused, or the file cannot be opened
};

struct sUserLockResult {
    UserLockStatus status = UserLockStatus::Refused;
    std::unique_ptr<cUserLock> lock;  // only with Acquired
};

// The lock of the file "lock-<name>" (each character outside letters,
// digits, '.', '_' and '-' written as "%XXXX", its UTF-16 unit in hex), at
// once or not at all.
[[nodiscard]] sUserLockResult tryLockUserFile(std::u16string_view name);
// The same, waiting up to `timeout` while another holder has it.
[[nodiscard]] sUserLockResult lockUserFile(std::u16string_view name, std::chrono::milliseconds timeout);

}  // namespace host
