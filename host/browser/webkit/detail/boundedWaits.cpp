/*
 * Two polling loops that give up at a steady-clock deadline: one over a GLib context, one over a
 * future.
 */
#include "host/browser/webkit/detail/boundedWaits.h"

#include <glib.h>

namespace host::webkit {

bool drainMainContext(GMainContext* context, std::chrono::steady_clock::time_point deadline) {
    while (g_main_context_iteration(context, FALSE)) {
        // The clock is read after a dispatch, so one ready source runs even when the deadline has
        // already passed.
        if (std::chrono::steady_clock::now() >= deadline)
            return !g_main_context_pending(context);
    }
    return true;
}

bool waitAnswering(const std::future<void>& finished, std::chrono::steady_clock::time_point deadline,
                   const std::function<void()>& answer) {
    while (finished.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        answer();
    }
    return true;
}

}  // namespace host::webkit
