/*
 * Animates registered views by repainting them from one shared repeating timer. Adding a view
 * stores a weak entry and ends in updateTimer, which makes the timer on first need and starts it
 * when it is idle. Each tick locks the entries and repaints the views that still live. Expired
 * entries stay in the list and are skipped until removeExpiredViews is called.
 */
#include "ui/views/cGraphicsViewAnimator.h"

#include "ui/views/cGraphicsView.h"

#include "system/cTimer.h"

#include <algorithm>
#include <cstdint>

namespace zemUI {

namespace {

// About 30 frames a second.
constexpr std::uint64_t kTickInterval = 33;

}  // namespace

cGraphicsViewAnimator::cGraphicsViewAnimator() = default;

cGraphicsViewAnimator::~cGraphicsViewAnimator() {
    // The listener captures this, so it has to go before the object does, under the key it was
    // added with: the object's address.
    if (mTimer) {
        mTimer->stop();
        mTimer->tickEvent.removeListener(reinterpret_cast<std::uintptr_t>(this));
    }
}

cGraphicsViewAnimator& cGraphicsViewAnimator::instance() {
    // Never destroyed: a timer stopped during static destruction would reach
    // the message system after it went.
    static auto* animator = new cGraphicsViewAnimator;
    return *animator;
}

void cGraphicsViewAnimator::addView(const std::shared_ptr<cGraphicsView>& view) {
    if (!view) return;
    if (!findView(view)) mViews.push_back(view);
    updateTimer();
}

bool cGraphicsViewAnimator::findView(const std::shared_ptr<cGraphicsView>& view) const {
    return std::ranges::any_of(mViews, [&view](const std::weak_ptr<cGraphicsView>& entry) {
        // An expired entry locks to null and would equal a null argument; testing live first makes
        // a search for null fail.
        const auto live = entry.lock();
        return live && live == view;
    });
}

void cGraphicsViewAnimator::removeExpiredViews() {
    std::erase_if(mViews, [](const std::weak_ptr<cGraphicsView>& entry) { return entry.expired(); });
}

bool cGraphicsViewAnimator::isRunning() const {
    return mTimer && mTimer->isRunning();
}

void cGraphicsViewAnimator::tick() {
    // A repaint may add or drop views: the list is walked as it stood.
    const auto views = mViews;
    // The locked pointer keeps the view alive until its repaint returns.
    for (const auto& entry : views)
        if (const auto view = entry.lock()) view->repaint();
}

void cGraphicsViewAnimator::updateTimer() {
    if (mViews.empty()) {
        if (isRunning()) mTimer->stop();
        return;
    }
    if (!mTimer) {
        mTimer = std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::Repeating, kTickInterval, false,
                                                         zemCore::cString());
        mTimer->tickEvent.addListener(reinterpret_cast<std::uintptr_t>(this), [this](zemUtilities::cTimer&) { tick(); });
    }
    if (!mTimer->isRunning()) mTimer->start();
}

}  // namespace zemUI
