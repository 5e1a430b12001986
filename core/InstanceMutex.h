#pragma once

#include "core/text/cString.h"

#include "host/process/userRuntime.h"

#include <memory>
#include <optional>

// The mutex that tells whether an instance of the program runs already for
// this user and logon session. Here it is a lock in the user's runtime
// folder (host/process/userRuntime.h), held while the instance runs.
namespace zemCore {

// The name, "-", then the logon identifier in 16 lower-case hexadecimal
// digits: the user id, then the session id, 8 each. The name alone when the
// logon cannot be learnt.
[[nodiscard]] cString instanceMutexName(const cString& name);
[[nodiscard]] cString instanceMutexName(const cString& name, const std::optional<host::sLogonIdentifier>& logon);

// True when another process holds the mutex, or when it cannot be opened for
// its rights (a runtime folder refused). Otherwise this process now holds
// it: kept in `kept` when given, else let go of at once.
[[nodiscard]] bool openInstanceMutex(const cString& name, std::unique_ptr<host::cUserLock>* kept);

}  // namespace zemCore
