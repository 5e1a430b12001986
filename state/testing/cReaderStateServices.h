/*
 * Answers a state's requests without an application behind them: getters give null, zero, an empty
 * list or a default-constructed value, two flags are true, and setters drop what they are given.
 * No call leaves anything behind for the next, so one installed instance can serve many documents
 * in a row.
 */
#pragma once

#include "state/cStateServices.h"
#include "state/cViewState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace LumivorStateTesting {

// The application as a reader on its own sees it: the user-pins flag on,
// no term database, datasets or views.
class cReaderStateServices : public Lumivor::cStateServices {
public:
    std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() override { return nullptr; }
    Transform getCrossSectionPose() override { return {}; }
    void setCrossSectionPose(const Transform&) override {}
    float getCrossSectionViewWidth() override { return 0.0f; }
    void setCrossSectionViewWidth(float) override {}
    std::shared_ptr<Lumivor::cLumivorDataset> getCurrentDataset() override { return nullptr; }
    // On like the user-pins flag, although getViewState below has only a default view state to
    // give.
    bool getViewStateEnabled() override { return true; }
    std::shared_ptr<Lumivor::cDatasetManager> getDatasetManager() override { return nullptr; }
    std::shared_ptr<zemVolumeApp::cPinManager> getPinManager() override { return nullptr; }
    bool getUserPinsEnabled() override { return true; }
    // Agrees with getPlane, which answers null whatever kind is asked for.
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes() override { return {}; }
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(std::int32_t) override { return nullptr; }
    void beginUpdate() override {}
    void endUpdate() override {}
    float getAxisValue(std::int32_t) override { return 0.0f; }
    void setAxisValue(std::int32_t, float) override {}
    float getSkinOpacity() override { return 0.0f; }
    void setSkinOpacity(float) override {}
    Lumivor::sStateCamera get3DCamera() override { return {}; }
    void set3DCamera(const Lumivor::sStateCamera&) override {}
    zemMath::Vector3<float> getCenterOfRotation() override { return {}; }
    void setCenterOfRotation(const zemMath::Vector3<float>&) override {}
    void resetProsectionView(bool) override {}
    void resetModelTransforms(bool) override {}
    void applyViewState(const Lumivor::cViewState&) override {}
    // Mode None, no views, no layout and both flags false, even straight after applyViewState was
    // given something else.
    Lumivor::cViewState getViewState() override { return Lumivor::cViewState(); }
    Lumivor::sStateCamera getProsectionCamera() override { return {}; }
    void setProsectionCamera(const Lumivor::sStateCamera&) override {}
    std::shared_ptr<zemImaging::cImage> makeThumbnail() override { return nullptr; }
    std::shared_ptr<Lumivor::cDissectionAreaInterface> getDissectionArea() override { return nullptr; }
    std::shared_ptr<Lumivor::cCrossSectionAreaInterface> getCrossSectionArea(std::int32_t) override { return nullptr; }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() override { return nullptr; }
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(const zemCore::cString&) override { return nullptr; }
    std::shared_ptr<Lumivor::cUndoManager> getUndoManager() override { return nullptr; }
    // The function is neither kept nor called, not even once at registration, so code that waits
    // here for a first value is not told of one. That leaves removePropertyListeners with nothing
    // to remove.
    void addPropertyListener(std::uint64_t, Lumivor::StateProperty, std::function<void()>) override {}
    void removePropertyListeners(std::uint64_t) override {}
};

}  // namespace LumivorStateTesting
