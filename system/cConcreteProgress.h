#pragma once

#include "core/cProgress.h"
#include "core/text/cString.h"

#include <cstdint>

namespace zemUtilities {

// The plain progress that can be made on its own, with working cancellation:
// once cancellable, cancel sets the cancelled flag for good.
class cConcreteProgress : public zemCore::cProgress {
public:
    cConcreteProgress(const zemCore::cString& text, std::int32_t weight);

    // Sets the flag and fires cancelledEvent with true, only when the progress
    // is cancellable and not yet cancelled.
    void cancel() override;
    std::int32_t weight() const override;

private:
    std::int32_t mWeight;
};

}  // namespace zemUtilities
