#pragma once

#include "core/cProgress.h"
#include "core/threads/cThreadBoundary.h"

#include <memory>

namespace zemUI {

// A progress that follows a source progress on the main thread: every change
// of the source's fraction, text and flags, made on whichever thread runs the
// work, is repeated here through a boundary in the order it happened, so that
// main-thread views may listen to this one. Changes made on the main thread
// arrive at once.
//
// Made and destroyed on the main thread. It keeps the source alive; its
// listeners stay with the source after it is gone (the source may be firing
// on another thread then) but deliver nothing further.
class cThreadedProgress : public zemCore::cProgress {
public:
    explicit cThreadedProgress(std::shared_ptr<zemCore::cProgress> source);
    cThreadedProgress(const cThreadedProgress&) = delete;
    cThreadedProgress& operator=(const cThreadedProgress&) = delete;
    ~cThreadedProgress() override;

    const std::shared_ptr<zemCore::cProgress>& source() const { return mSource; }

private:
    struct sRelay;

    void repeatCancelled(bool cancelled);

    std::shared_ptr<zemCore::cProgress> mSource;
    std::shared_ptr<sRelay> mRelay;
    // Last: destroyed first, dropping the changes not yet repeated.
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace zemUI
