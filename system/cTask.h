#pragma once

#include "core/EventBase.h"
#include "core/threads/cRunnable.h"

namespace zemUtilities {

// A job for a cThreadPool that announces its own success: the pool fires
// completionEvent once the task has run with exit status 1, before its own
// job-completed event, on the thread the pool delivers completions on.
class cTask : public zemCore::cRunnable {
public:
    zemCore::EventBase<> completionEvent;
};

}  // namespace zemUtilities
