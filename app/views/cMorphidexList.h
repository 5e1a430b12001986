#pragma once

#include "core/EventBase.h"

#include <memory>
#include <vector>

namespace zemMorphidex {
class cMorphidexStateModel;
class cStructure;
struct cMorphidexStateModelEvent;
}  // namespace zemMorphidex

namespace Lumivor {

class cDatasetManager;
class cLumivorDataset;

// The structures of the active dataset for the index list: every structure
// the dataset has added, with all its parts, in the structures' own sort
// order; and the relay of the dataset's state events, which change flags but
// never the list. Made by the list view with make_shared; main thread only,
// where the store, the dataset manager and the state model fire.
class cMorphidexList {
public:
    // After every rebuild, also one that leaves the list empty.
    zemCore::EventBase<> listChanged;
    // Each event of the current state model, unchanged.
    zemCore::EventBase<const zemMorphidex::cMorphidexStateModelEvent&> stateChanged;

    // Follows KVRProperty::DatasetManager; on joining a dataset manager it
    // takes the state model of the dataset already active, so that a list made
    // after the first dataset shows it.
    cMorphidexList();
    cMorphidexList(const cMorphidexList&) = delete;
    cMorphidexList& operator=(const cMorphidexList&) = delete;
    // Leaves the store, the dataset manager and the state model.
    virtual ~cMorphidexList();

    // Rebuilds and fires listChanged; nothing for the model it has.
    void setStateModel(std::shared_ptr<zemMorphidex::cMorphidexStateModel> model);
    const std::shared_ptr<zemMorphidex::cMorphidexStateModel>& getStateModel() const { return mStateModel; }
    const std::vector<std::shared_ptr<zemMorphidex::cStructure>>& getStructures() const { return mStructures; }

private:
    void onDatasetManagerPublished(const std::shared_ptr<cDatasetManager>& manager);
    void onActiveDatasetChanged(std::shared_ptr<cLumivorDataset> now, std::shared_ptr<cLumivorDataset> before);
    void onStateChanged(const zemMorphidex::cMorphidexStateModelEvent& event);

    std::shared_ptr<zemMorphidex::cMorphidexStateModel> mStateModel;
    std::vector<std::shared_ptr<zemMorphidex::cStructure>> mStructures;
    // The manager whose event the list joined; KVRProperty::DatasetManager may
    // replace it.
    std::weak_ptr<cDatasetManager> mDatasetManager;
};

}  // namespace Lumivor
