#pragma once

#include "state/cStateServices.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Lumivor {

class cPropertyStore;

// What saved views ask of the application, answered from the property
// store, the state coordinator, the UI manager, the plane manager and the
// menu manager, the last two through the parts seam.
// Installed at start-up before the dataset manager is made.
//
// Main thread, like the store, except the term database and the user-pins
// flag: those two are kept here as the store's listeners see them change,
// so that a reader on another thread never touches the store.
class cApplicationStateServices : public cStateServices {
public:
    // Follows KVRProperty::TermDatabase and KVRProperty::PinsEnabled of the
    // store, which outlives it.
    explicit cApplicationStateServices(cPropertyStore& store);
    ~cApplicationStateServices() override;
    cApplicationStateServices(const cApplicationStateServices&) = delete;
    cApplicationStateServices& operator=(const cApplicationStateServices&) = delete;

    std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() override;
    Transform getCrossSectionPose() override;
    void setCrossSectionPose(const Transform& pose) override;
    float getCrossSectionViewWidth() override;
    void setCrossSectionViewWidth(float width) override;
    std::shared_ptr<cLumivorDataset> getCurrentDataset() override;
    bool getViewStateEnabled() override;
    std::shared_ptr<cDatasetManager> getDatasetManager() override;
    std::shared_ptr<zemVolumeApp::cPinManager> getPinManager() override;
    bool getUserPinsEnabled() override;
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes() override;
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(std::int32_t kind) override;
    void beginUpdate() override;
    void endUpdate() override;
    float getAxisValue(std::int32_t axis) override;
    void setAxisValue(std::int32_t axis, float width) override;
    float getSkinOpacity() override;
    void setSkinOpacity(float opacity) override;
    sStateCamera get3DCamera() override;
    void set3DCamera(const sStateCamera& camera) override;
    zemMath::Vector3<float> getCenterOfRotation() override;
    void setCenterOfRotation(const zemMath::Vector3<float>& center) override;
    void resetProsectionView(bool resetScene) override;
    void resetModelTransforms(bool notify) override;
    void applyViewState(const cViewState& viewState) override;
    cViewState getViewState() override;
    sStateCamera getProsectionCamera() override;
    void setProsectionCamera(const sStateCamera& camera) override;
    std::shared_ptr<zemImaging::cImage> makeThumbnail() override;
    std::shared_ptr<cDissectionAreaInterface> getDissectionArea() override;
    std::shared_ptr<cCrossSectionAreaInterface> getCrossSectionArea(std::int32_t axis) override;
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() override;
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(const zemCore::cString& key) override;
    std::shared_ptr<cUndoManager> getUndoManager() override;
    void addPropertyListener(std::uint64_t owner, StateProperty property, std::function<void()> function) override;
    void removePropertyListeners(std::uint64_t owner) override;

private:
    cPropertyStore& mStore;
    mutable std::mutex mTermDatabaseLock;
    std::shared_ptr<zemMorphidex::cMorphidex> mTermDatabase;
    std::atomic<bool> mUserPinsEnabled{false};
};

}  // namespace Lumivor
