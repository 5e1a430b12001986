#pragma once

#include "scenes/pins/cPinSet.h"

#include "volume/cDatasetObjectFactory.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zemMorphidex {
class cMorphidexStateModel;
}

namespace zemVolumeApp {

// The dataset's own pins ("DatasetPins"), bound to term-database structures
// and indexed by the dataset object (mask label) of their structure, so that
// the application finds the pin of a picked model or of a structure. They
// load hidden: they show through the pinned state of their structures.
//
// The index follows the list through the set's own will-change event, so it
// changes under the set's mutex; the lookups take no lock. loadPins runs on
// the thread that reads the dataset, before the set is registered anywhere.
class cMorphidexPinSet : public cPinSet, public cMorphidexPinSetInterface {
public:
    cMorphidexPinSet(const zemCore::cString& name, PinSetType type, std::shared_ptr<cPinStateApplier> stateApplier,
                     std::shared_ptr<cVolumeAppDataset> dataset);
    ~cMorphidexPinSet() override;

    // Dataset pins show through their structures' pinned state, not through
    // their models' enabled flag: their graphics stop following it.
    void addToScene(std::shared_ptr<cPinScene> scene) override;
    // Takes the dataset's state model and indexes every pin again under the
    // objects that model maps their structures to.
    void setDataset(std::shared_ptr<cVolumeAppDataset> dataset) override;
    // Bisects the list while it is in the address order that loadPins leaves
    // it in; a pin added later out of that order makes it search the list.
    bool contains(const std::shared_ptr<cPin>& pin) const override;

    // Dataset pins bound to their structures, named in the label language,
    // hidden; then the list is put into address order.
    void loadPins(const json11::Json& pins) override;

    // Empty when no pin is indexed under the id.
    std::shared_ptr<cPin> getPinForObject(std::uint16_t objectId) const;
    // Empty without a state model or when the structure has no object.
    std::shared_ptr<cPin> getPinForStructure(std::uint16_t structureId) const;

protected:
    void insertPin(const std::shared_ptr<cPin>& pin) override;

private:
    void onListChange(zemCore::ListChangeType type, const std::shared_ptr<cPin>& pin);
    // 0 when the structure has no object or there is no state model.
    std::uint16_t objectIdOf(const cPin& pin) const;
    void registerPin(const std::shared_ptr<cPin>& pin);
    void unregisterPin(const cPin& pin);

    std::shared_ptr<zemMorphidex::cMorphidexStateModel> mStateModel;
    std::map<std::uint16_t, std::shared_ptr<cPin>> mPinsByObject;
    // Removals keep the order; only an insertion can break it.
    bool mInAddressOrder = true;
};

}  // namespace zemVolumeApp
