#include "system/cConcreteProgress.h"

namespace zemUtilities {

cConcreteProgress::cConcreteProgress(const zemCore::cString& text, std::int32_t weight) : mWeight(weight) {
    setText(text);
}

void cConcreteProgress::cancel() {
    if (!mCancellable || mCancelled)
        return;
    mCancelled = true;
    cancelledEvent.fire(true);
}

std::int32_t cConcreteProgress::weight() const {
    return mWeight;
}

}  // namespace zemUtilities
