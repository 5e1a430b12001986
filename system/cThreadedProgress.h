#pragma once

#include "core/cProgress.h"
#include "core/threads/cThreadBoundary.h"

#include <cstdint>
#include <memory>

namespace zemUI {

// A progress that follows a source progress on the main thread: every change
// of the source's fraction, text and flags, made on whichever thread runs the
// work, is copied here through a boundary in the order it happened, so that
// main-thread views may listen to this one. Changes made on the main thread
// are copied at once. Each copy fires only the events whose values changed.
//
// Made, given its source and destroyed on the main thread. It keeps the
// source alive; its listeners stay with the source after it is gone (the
// source may be firing on another thread then) but deliver nothing further,
// and copies still on their way are dropped.
class cThreadedProgress : public zemCore::cProgress {
public:
    cThreadedProgress();
    explicit cThreadedProgress(std::shared_ptr<zemCore::cProgress> source);
    cThreadedProgress(const cThreadedProgress&) = delete;
    cThreadedProgress& operator=(const cThreadedProgress&) = delete;
    ~cThreadedProgress() override;

    const std::shared_ptr<zemCore::cProgress>& source() const { return mSource; }
    // Leaves the old source, follows the new one and copies it once; an
    // empty source is stored and nothing is copied.
    void setSource(std::shared_ptr<zemCore::cProgress> source);
    int completionDelay() const;
    // How long, in milliseconds of the message clock, the source's thread
    // pauses after it reports a value of 1 or more from off the main thread,
    // so that the finished state stays in view before the work goes on.
    void setCompletionDelay(int milliseconds);
    // Copies the source: at once on the main thread, otherwise through the
    // boundary. Runs on the thread the source fires on.
    void sync();

    // Passed to the source; nothing without one.
    void cancel() override;
    // The source's weight, 0 without one.
    std::int32_t weight() const override;

private:
    struct sRelay;

    std::shared_ptr<zemCore::cProgress> mSource;
    std::shared_ptr<sRelay> mRelay;
    // Last: destroyed first, dropping the copies not yet made.
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace zemUI
