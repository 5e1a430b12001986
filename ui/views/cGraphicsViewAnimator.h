#pragma once

#include <memory>
#include <vector>

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

class cGraphicsView;

// Repaints the animated graphics views every 33 ms (a repeating main-thread
// timer, made and started with the first view and kept running from then
// on; ticks over no live view do nothing). Views are held weakly, each once,
// in the order they came. Main thread only.
class cGraphicsViewAnimator {
public:
    cGraphicsViewAnimator();
    cGraphicsViewAnimator(const cGraphicsViewAnimator&) = delete;
    cGraphicsViewAnimator& operator=(const cGraphicsViewAnimator&) = delete;
    virtual ~cGraphicsViewAnimator();

    // The one the views use, made on first need and kept for the process.
    static cGraphicsViewAnimator& instance();

    // Adds the view unless it is there already, then starts the timer.
    void addView(const std::shared_ptr<cGraphicsView>& view);
    // Whether the view is among the live entries.
    [[nodiscard]] bool findView(const std::shared_ptr<cGraphicsView>& view) const;
    // Drops the entries of views that are gone, keeping the others' order;
    // the timer is left alone.
    void removeExpiredViews();
    [[nodiscard]] bool isRunning() const;
    // Repaints every live view in order: the timer's tick.
    void tick();

private:
    void updateTimer();

    std::vector<std::weak_ptr<cGraphicsView>> mViews;
    // Made on first start, so that an animator nobody used makes no timer.
    std::unique_ptr<zemUtilities::cTimer> mTimer;
};

}  // namespace zemUI
