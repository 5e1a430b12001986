#pragma once

namespace zemCore {

// Records the calling thread as the main thread. The process entry calls it
// first thing, before it makes the application singleton and before any
// other thread exists.
void recordMainThread();

// Whether the calling thread is the main thread. While none is recorded the
// calling thread is recorded, and the answer is true. Any thread.
bool isMainThread();

}  // namespace zemCore
