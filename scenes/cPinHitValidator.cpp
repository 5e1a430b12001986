/*
 * Wraps a node hit in a newly made PinHit, through one shared instance.
 */
#include "scenes/cPinHitValidator.h"

#include "scenes/PinHit.h"

namespace zemVolumeApp {

const std::shared_ptr<cPinHitValidator>& cPinHitValidator::shared() {
    static const std::shared_ptr<cPinHitValidator> validator = std::make_shared<cPinHitValidator>();
    return validator;
}

cPinHitValidator::Hit cPinHitValidator::filterHit(Hit hit, zemGraphics::cRenderer&,
                                                  const std::shared_ptr<zemGraphics::cNode>&) {
    // The reference cast throws std::bad_cast when the hit is no NodeHit.
    return std::make_unique<PinHit>(dynamic_cast<const zemGraphics::NodeHit&>(*hit));
}

}  // namespace zemVolumeApp
