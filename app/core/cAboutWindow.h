#pragma once

#include "ui/windows/cApplicationAboutWindow.h"

#include "core/cProgress.h"

#include <map>
#include <memory>

namespace zemUI {
class cThreadedProgress;
}

namespace Lumivor {

// The one window that is first the start-up window, showing the start-up
// sequence's progress, and afterwards the About box: the product's layout
// numbers, the rights notice with the current year, and a progress shown
// through a threaded progress, so that a worker's changes are drawn on the
// main thread. The UI application makes it, keeps it and decides when it is
// shown.
//
// Held by a std::shared_ptr. Main thread, but for present and dismiss (the
// base's), which are carried there.
class cAboutWindow : public zemUI::cApplicationAboutWindow {
public:
    // How long a worker that reports the progress complete waits before it
    // goes on, so that the full bar stays in view.
    static constexpr int completionPauseMilliseconds = 500;

    [[nodiscard]] static std::shared_ptr<cAboutWindow> makeAboutWindow();

    cAboutWindow();
    ~cAboutWindow() override;

    // The base's contents, then the notice with the year of the wall clock.
    void ensurePeer() override;
    // The progress the window shows, from any thread's work; an empty one
    // removes the progress display. Main thread.
    virtual void showProgress(std::shared_ptr<zemCore::cProgress> progress);
    void setBuildNumberShown(bool shown);
    void fillLayoutMetrics(std::map<int, float>& metrics, int width, int height) override;

    // The progress the display follows; empty while none is shown.
    const std::shared_ptr<zemUI::cThreadedProgress>& getThreadedProgress() const { return mThreadedProgress; }

private:
    std::shared_ptr<zemUI::cThreadedProgress> mThreadedProgress;
};

}  // namespace Lumivor
