#pragma once

#include "scene/hits/cHitTester.h"

#include <memory>

namespace zemVolumeApp {

// The hit tester of every graphical pin's head and label: turns the hit
// found there into a PinHit. Holds no state, so one instance serves all
// graphical pins. Main thread only.
class cPinHitValidator : public zemGraphics::cHitTester {
public:
    // The one instance, made on first use.
    static const std::shared_ptr<cPinHitValidator>& shared();

    // The hit is a node hit on a graphical pin's head or label.
    Hit filterHit(Hit hit, zemGraphics::cRenderer& renderer, const std::shared_ptr<zemGraphics::cNode>& hitRoot) override;
};

}  // namespace zemVolumeApp
