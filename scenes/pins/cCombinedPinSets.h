#pragma once

#include "scenes/pins/cPinStateApplier.h"

#include <memory>
#include <vector>

namespace zemVolumeApp {

class cPin;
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
    // Each set's state applier, in set order.
    void applyState(PinStateCommand command);

    const std::vector<std::shared_ptr<cPinSet>>& getPinSets() const { return mPinSets; }

private:
    std::vector<std::shared_ptr<cPinSet>> mPinSets;
    std::vector<std::shared_ptr<cPin>> mAllPins;
};

}  // namespace zemVolumeApp
