#pragma once

#include "system/cConcreteProgress.h"

#include <memory>

namespace zemUtilities {

// A step of a larger job: its own 0 to 1 covers the slice [base, base + span]
// of a parent progress, so the step reports without knowing the whole. Every
// change of its own fraction moves the parent; with forwardText its status
// texts become the parent's too. A job of n equal steps uses span 1/n and
// calls nextStep between steps; unequal steps set the span first.
//
// Keeps the parent alive; the parent knows nothing of it. Used on the thread
// that does the work, like the parent. Not copyable: it listens to itself.
class cSubProgress : public cConcreteProgress {
public:
    // Base is the parent's fraction now; the parent must not be null.
    cSubProgress(std::shared_ptr<zemCore::cProgress> parent, float span, bool forwardText);
    cSubProgress(const cSubProgress&) = delete;
    cSubProgress& operator=(const cSubProgress&) = delete;

    void setSpan(float span);
    // Moves base past the finished slice and returns the own fraction to 0,
    // which moves the parent to the new base. When the own fraction already is
    // 0 the parent keeps its fraction until the next report.
    void nextStep();

private:
    void forwardProgress(float progress);
    void forwardText(const zemCore::cString& text);

    std::shared_ptr<zemCore::cProgress> mParent;
    float mBase;
    float mSpan;
};

}  // namespace zemUtilities
