#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zemUtilities {

// Writes the bytes handed to it into one file, replaced atomically
// (host::writeFileAtomically: synced, renamed, folder synced), on a thread of
// its own, so that the one who saves does not wait for the disk. Writes run
// one at a time in the order handed over; bytes handed over while a write
// runs replace those still waiting, so the last bytes are written last. A
// write that fails leaves the old file whole.
//
// Any thread may hand over and wait. The destructor writes what waits and
// joins the thread.
class cFileWriterThread {
public:
    // A native path.
    explicit cFileWriterThread(std::string path);
    cFileWriterThread(const cFileWriterThread&) = delete;
    cFileWriterThread& operator=(const cFileWriterThread&) = delete;
    ~cFileWriterThread();

    // Starts the thread on the first write.
    void write(std::vector<unsigned char> bytes);
    // True once every write handed over has ended, false when one still
    // runs or waits at the limit.
    bool waitUntilWritten(std::chrono::milliseconds limit);
    // Waits until every write handed over has ended; false when the last
    // one to end failed.
    bool finish();
    // Whether the last write that ended succeeded (true before any).
    bool lastSucceeded() const;

private:
    void loop();

    const std::string mPath;
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::optional<std::vector<unsigned char>> mWaiting;
    bool mWriting = false;
    bool mQuitting = false;
    bool mLastSucceeded = true;
    std::thread mThread;
};

}  // namespace zemUtilities
