/*
 * Forwards to a std::recursive_mutex and gives callers that know just the interface two free
 * functions; a tryLock that returned false must not be followed by unlock.
 */
#include "core/threads/cMutex.h"

#include "core/cExceptionBase.h"

namespace zemCore {

void cMutex::accessCriticalSection(int) {
    throw cExceptionBase("Method 'cMutex::accessCriticalSection( int timeout )' not implemented.");
}

bool cMutex::lock() {
    mMutex.lock();
    return true;
}

bool cMutex::tryLock() {
    return mMutex.try_lock();
}

void cMutex::unlock() {
    mMutex.unlock();
}

bool lockMutex(cMutexBase& mutex) {
    return mutex.lock();
}

void unlockMutex(cMutexBase& mutex) {
    mutex.unlock();
}

}  // namespace zemCore
