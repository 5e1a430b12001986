/*
 * Builds a lock name from the given name and the current logon, then tries to take the user's lock
 * file of that name.
 */
#include "core/InstanceMutex.h"

#include <string>

namespace zemCore {

cString instanceMutexName(const cString& name) {
    return instanceMutexName(name, host::logonIdentifier());
}

// User id 1000 with session id 2 appends "-000003e800000002"; the zero padding keeps the two ids
// from running together.
cString instanceMutexName(const cString& name, const std::optional<host::sLogonIdentifier>& logon) {
    if (!logon) return name;
    return name + cString::format("-%08x%08x", logon->userId, logon->sessionId);
}

bool openInstanceMutex(const cString& name, std::unique_ptr<host::cUserLock>* kept) {
    host::sUserLockResult result = host::tryLockUserFile(std::u16string(instanceMutexName(name).wideChars()));
    if (result.status != host::UserLockStatus::Acquired) return true;
    if (kept != nullptr) *kept = std::move(result.lock);
    return false;
}

}  // namespace zemCore
