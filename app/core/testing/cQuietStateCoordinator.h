/*
 * Implements the state coordinator with empty bodies and constant answers, as a base for test
 * classes. Nothing is stored between calls: what a setter receives is lost, and begin and end
 * calls are neither counted nor matched. A derived test class therefore has to add its own fields
 * for whatever it wants to check.
 */
#pragma once

#include "app/core/cApplicationStateCoordinator.h"

#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace LumivorTest {

// A state coordinator whose every call does nothing (axes shown, values 0, no
// scene or camera): tests derive from it and override only what they watch.
class cQuietStateCoordinator : public Lumivor::cApplicationStateCoordinator {
public:
    void beginLayoutChange() override {}
    void endLayoutChange() override {}
    void reservedHook() override {}
    void setAxesVisible(bool) override {}
    // Stays true after setAxesVisible(false), so code that saves, hides and restores the axes ends
    // by passing true again.
    bool areAxesVisible() override { return true; }
    void resetCrossSectionViews() override {}
    void setPerAxisValues(const zemMath::Vector3<float>&) override {}
    void setAxisValue(std::int32_t, float) override {}
    zemMath::Vector3<float> getPerAxisValues() override { return {}; }
    float getAxisValue(std::int32_t) override { return 0; }
    float getSkinOpacity() override { return 0; }
    void setSkinOpacity(float) override {}
    void setBackfaceCulling(bool) override {}
    // The const and non-const forms are separate virtual functions; a test that supplies a scene
    // should override both, or the answer depends on how the caller holds the coordinator.
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() override { return nullptr; }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() const override { return nullptr; }
    // The output references are left untouched, so the caller reads back whatever it put in them
    // beforehand.
    void get3DCameraParameters(zemMath::Vector3<float>&, zemMath::Vector3<float>&, zemMath::Vector3<float>&,
                               zemMath::Vector2<float>&) override {}
    void set3DCamera(const zemMath::Vector3<float>&, const zemMath::Vector3<float>&, const zemMath::Vector3<float>&,
                     const zemMath::Vector2<float>&) override {}
    std::shared_ptr<zemGraphics::cCamera> get3DCamera() override { return nullptr; }
    std::shared_ptr<zemGraphics::cCamera> get3DCamera() const override { return nullptr; }
    void setPivotPoint(const zemMath::Vector3<float>&) override {}
    zemMath::Vector3<float> getPivotPoint() override { return {}; }
    void resetViews(bool) override {}
    // As with the camera parameters, position, rotation and scale keep the caller's own values.
    void getScenePlacement(zemMath::Vector3<float>&, zemMath::Quaternion&, float&) override {}
    void setScenePlacement(const zemMath::Vector3<float>&, const zemMath::Quaternion&, float) override {}
    void resetModelTransforms(bool) override {}
    void showAllStructures(bool) override {}
    void hideAllStructures(bool) override {}
    void setAllStructureBits(std::uint8_t, bool, bool) override {}
};

}  // namespace LumivorTest
