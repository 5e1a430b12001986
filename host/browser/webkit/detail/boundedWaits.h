#pragma once

#include <chrono>
#include <functional>
#include <future>

typedef struct _GMainContext GMainContext;

namespace host::webkit {

// Runs what the context has ready, one iteration at a time without
// blocking, until nothing is left or the deadline has passed: a source that
// re-arms itself would otherwise keep it going for ever. True when nothing
// was left.
bool drainMainContext(GMainContext* context, std::chrono::steady_clock::time_point deadline);

// Waits for the future while `answer` serves what the waiting thread is
// asked meanwhile, until the deadline. True when the future is ready.
bool waitAnswering(const std::future<void>& finished, std::chrono::steady_clock::time_point deadline,
                   const std::function<void()>& answer);

}  // namespace host::webkit
