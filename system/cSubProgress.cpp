#include "system/cSubProgress.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>

namespace zemUtilities {

cSubProgress::cSubProgress(std::shared_ptr<zemCore::cProgress> parent, float span, bool forwardText)
    : cConcreteProgress(zemCore::cString(), 1), mParent(std::move(parent)), mSpan(span) {
    assert(mParent && "a sub-progress reports into a parent");
    mBase = mParent->progress();
    const auto identifier = reinterpret_cast<std::uintptr_t>(this);
    progressEvent.addListener(identifier, [this](float progress) { forwardProgress(progress); });
    if (forwardText)
        textEvent.addListener(identifier, [this](const zemCore::cString& text) { this->forwardText(text); });
}

void cSubProgress::setSpan(float span) {
    mSpan = span;
}

void cSubProgress::nextStep() {
    mBase += mSpan;
    setProgress(0.0f);
}

void cSubProgress::forwardProgress(float progress) {
    const float value = mBase + mSpan * progress;
    mParent->setProgress(value < 0.0f ? 0.0f : std::min(1.0f, value));
}

void cSubProgress::forwardText(const zemCore::cString& text) {
    mParent->setText(text);
}

}  // namespace zemUtilities
