#pragma once

#include "termdb/cColorTable.h"

#include <cstdint>
#include <memory>

namespace zemCore {
template <typename T>
class Number;
class cThreadBoundary;
}
namespace zemMorphidex {
class cIdentifiableObjectStateModelEvent;
}
namespace zemVolumeApp {
class cModel;
class cVolumeAppDataset;
class cVolumeAppIdentifiableObjectStateModel;
}

namespace Lumivor {

class cDatasetManager;
class cLumivorDataset;

// Keeps the structure models of the active dataset in step with the display
// state of its objects and with its colour table: shows and hides the models,
// tints those of highlighted objects, tints the object under the pointer
// (KVRProperty::HoveredStructure) while auto highlighting is on, and shows the
// dataset pins of pinned objects. It draws nothing; the 3D view draws the
// models.
//
// One instance, made with make_shared right after the dataset manager is
// published as KVRProperty::DatasetManager, and published as
// KVRProperty::ModelManager. Main thread only: the store, the state model, the
// colour table and the dataset manager fire their events there.
class cModelManager : public std::enable_shared_from_this<cModelManager> {
public:
    // Follows KVRProperty::DatasetManager (at once when it has a value) and
    // KVRProperty::HoveredStructure.
    cModelManager();
    cModelManager(const cModelManager&) = delete;
    cModelManager& operator=(const cModelManager&) = delete;
    virtual ~cModelManager();

    // Switching on tints the object under the pointer at once; switching
    // off leaves the tints until the objects are next refreshed.
    void setAutoHighlight(bool on);
    // Rewrites the tint of the object's model in the current dataset
    // (KVRProperty::ActiveDataset): highlighted when its display state says so
    // or when forceLit (an object the 3D scene lights by itself). Nothing for 0
    // or an object without a model.
    void refreshObject(std::uint16_t object, bool forceLit);

private:
    void onDatasetManagerPublished(const std::shared_ptr<cDatasetManager>& manager);
    void onHoveredObjectChanged(int now, int before);
    void onActiveDatasetChanged(std::shared_ptr<cLumivorDataset> now, std::shared_ptr<cLumivorDataset> before);
    void onModelsLoaded(const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>& dataset);
    void onObjectStatesChanged(const zemMorphidex::cIdentifiableObjectStateModelEvent& event);
    void onColorsChanged(const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>& dataset,
                         const zemMorphidex::ColorMap& previous);
    void applyModelState(zemVolumeApp::cModel& model, std::uint8_t flags, const zemMorphidex::cColorTable* table);
    void applyHighlight(zemVolumeApp::cModel& model, bool highlighted, const zemMorphidex::cColorTable* table);
    // The identifier of the manager's function listeners.
    std::uint64_t listenerIdentifier() const;

    // The state model of the active dataset; empty without one.
    std::shared_ptr<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel> mObjectStateModel;
    // The colour table of the active dataset, whose event the manager joined.
    std::weak_ptr<zemMorphidex::cColorTable> mColorTable;
    bool mAutoHighlight = false;
    // KVRProperty::HoveredStructure, made with the application.
    std::shared_ptr<zemCore::Number<int>> mHoveredObject;
    // The manager whose event this one joined; it may be replaced in
    // KVRProperty::DatasetManager while this one lives.
    std::weak_ptr<cDatasetManager> mDatasetManager;
    // Carries a load that completes on the loading thread to the main
    // thread; what it has not run yet goes with it.
    std::shared_ptr<zemCore::cThreadBoundary> mBoundary;
};

}  // namespace Lumivor
