#include "system/cFileWriterThread.h"

#include "host/files/files.h"
#include "host/process/threads.h"

#include <span>
#include <utility>

namespace zemUtilities {

cFileWriterThread::cFileWriterThread(std::string path) : mPath(std::move(path)) {}

cFileWriterThread::~cFileWriterThread() {
    {
        std::lock_guard held(mMutex);
        mQuitting = true;
    }
    mChanged.notify_all();
    if (mThread.joinable()) mThread.join();
}

void cFileWriterThread::write(std::vector<unsigned char> bytes) {
    {
        std::lock_guard held(mMutex);
        mWaiting = std::move(bytes);
        if (!mThread.joinable()) mThread = std::thread(&cFileWriterThread::loop, this);
    }
    mChanged.notify_all();
}

bool cFileWriterThread::waitUntilWritten(std::chrono::milliseconds limit) {
    std::unique_lock held(mMutex);
    return mChanged.wait_for(held, limit, [this] { return !mWaiting && !mWriting; });
}

bool cFileWriterThread::finish() {
    std::unique_lock held(mMutex);
    mChanged.wait(held, [this] { return !mWaiting && !mWriting; });
    return mLastSucceeded;
}

bool cFileWriterThread::lastSucceeded() const {
    std::lock_guard held(mMutex);
    return mLastSucceeded;
}

void cFileWriterThread::loop() {
    // Named, or it bears the name of the thread that made it.
    host::setCurrentThreadName("FileWriter");
    std::unique_lock held(mMutex);
    for (;;) {
        mChanged.wait(held, [this] { return mWaiting || mQuitting; });
        // What waits is written before the thread ends.
        if (!mWaiting) return;
        std::vector<unsigned char> bytes = std::move(*mWaiting);
        mWaiting.reset();
        mWriting = true;
        held.unlock();
        const bool written = host::writeFileAtomically(mPath, std::span<const unsigned char>(bytes));
        held.lock();
        mWriting = false;
        mLastSucceeded = written;
        mChanged.notify_all();
    }
}

}  // namespace zemUtilities
