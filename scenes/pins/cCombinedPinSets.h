#pragma once

#include "scenes/pins/cPinStateApplier.h"

#include "core/math/RigidBodyTransformT.h"

#include <memory>
#include <vector>

namespace zemVolumeApp {

class cGraphicalPin;
class cPin;
class cPinScene;
class cPinSet;

// Several pin sets taken together, in the order of the kinds asked for: the
// pin manager makes one per request, and the scenes and the manager list,
// clear and command the pins of all of them at once. Holds its sets alive
// while it lives; main thread.
class cCombinedPinSets {
public:
    explicit cCombinedPinSets(std::vector<std::shared_ptr<cPinSet>> pinSets);
    virtual ~cCombinedPinSets();
    cCombinedPinSets(const cCombinedPinSets&) = delete;
    cCombinedPinSets& operator=(const cCombinedPinSets&) = delete;

    // Every pin of every set, in set order and each set's list order. The
    // buffer is refilled by each call.
    const std::vector<std::shared_ptr<cPin>>& getAllPins();
    void removeAllPins();
    // The pin's graphic in the scene from the first set that has one.
    std::shared_ptr<cGraphicalPin> findGraphicalPin(const std::shared_ptr<cPin>& pin,
                                                    const std::shared_ptr<cPinScene>& scene) const;
    // Sizes the labels of every set in the scene for the camera's rigid
    // pose, under one set's mutex at a time.
    void scaleLabels(const zemMath::RigidBodyTransformT<float>& camera, const std::shared_ptr<cPinScene>& scene);
    // Each set's state applier, in set order.
    void applyState(PinStateCommand command);

    const std::vector<std::shared_ptr<cPinSet>>& getPinSets() const { return mPinSets; }

private:
    std::vector<std::shared_ptr<cPinSet>> mPinSets;
    std::vector<std::shared_ptr<cPin>> mAllPins;
};

}  // namespace zemVolumeApp
