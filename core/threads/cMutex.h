#pragma once

#include <mutex>

namespace zemCore {

// The interface of the ordinary lock.
class cMutexBase {
public:
    virtual void accessCriticalSection(int timeout) = 0;
    virtual bool lock() = 0;
    virtual bool tryLock() = 0;
    virtual void unlock() = 0;
    virtual ~cMutexBase() = default;
};

// The lock used throughout: recursive (the holder may lock again and then
// unlocks as often), without time-out. Only the holder may unlock.
class cMutex : public cMutexBase {
public:
    cMutex() = default;
    cMutex(const cMutex&) = delete;
    cMutex& operator=(const cMutex&) = delete;
    ~cMutex() override = default;

    // Not available: always throws cExceptionBase.
    void accessCriticalSection(int timeout) override;
    // Waits as long as needed; always true.
    bool lock() override;
    // Takes the lock when it is free or already held by the caller.
    bool tryLock() override;
    void unlock() override;

private:
    std::recursive_mutex mMutex;
};

bool lockMutex(cMutexBase& mutex);
void unlockMutex(cMutexBase& mutex);

}  // namespace zemCore
