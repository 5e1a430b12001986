#pragma once

#include "scenes/PlaneStates.h"
#include "core/cUndoable.h"
#include "core/math/Color4.h"
#include "core/math/Quaternion.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace zemGraphics {
class cCamera;
}
namespace zemVolumeApp {
class cCrossSectionView;
class cPlane;
class cProsectionInterface;
class cProsectionSeriesInterface;
}  // namespace zemVolumeApp

// The edits of the application's views that the undo history records, each
// holding its target's value after the change and before it. Made by the
// producers of cApplicationUndoableProducers.h; main thread only.
namespace Lumivor {

class cLumivorDataset;

// Redo and undo with the producer ignoring changes meanwhile, then the done
// flag flipped. An apply that throws leaves the producer listening again.
class cApplicationUndoable : public zemUtilities::cUndoable {
public:
    using Transform = zemMath::RigidBodyTransformT<float>;
    using cUndoable::cUndoable;

    bool isSignificant() const override { return true; }
    bool isStandalone() const override { return true; }
    void redo() override;
    void undo() override;

protected:
    // The values after the change (redo) or before it (undo).
    virtual void apply(bool after) = 0;

private:
    void run(bool after);
};

// An edit that holds its target's value after the change and before it;
// `value` is the one that redo (after) or undo (before) sets.
template <typename Value>
class cValueUndoable : public cApplicationUndoable {
protected:
    cValueUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, Value after, Value before)
        : cApplicationUndoable(std::move(producer)), mAfter(std::move(after)), mBefore(std::move(before)) {}
    const Value& value(bool after) const { return after ? mAfter : mBefore; }

    Value mAfter;
    Value mBefore;
};

// The planes' transform and a cross-section view's in-plane rotation.
struct sPlanePose {
    cApplicationUndoable::Transform transform;
    float angle = 0.0f;
};

// What a camera undo keeps of the dissection view's camera.
struct sCameraPose {
    zemMath::Vector3<float> position;
    zemMath::Quaternion orientation;
    float focalDistance = 0.0f;
};

// An active prosection and its series.
struct sProsectionChoice {
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> series;
    std::shared_ptr<zemVolumeApp::cProsectionInterface> prosection;
};

// A plane's two states.
struct sPlaneStates {
    zemVolumeApp::PlaneClipState clip;
    zemVolumeApp::PlaneDrawState draw;
};

// The planes' transform (KVRProperty::ModelTransform), a cross-section view's
// in-plane rotation, or both.
class cPlaneTransformUndoable : public cValueUndoable<sPlanePose> {
public:
    cPlaneTransformUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, const Transform& after,
                            const Transform& before);
    cPlaneTransformUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, const Transform& after,
                            const Transform& before, std::shared_ptr<zemVolumeApp::cCrossSectionView> view,
                            float angleAfter, float angleBefore);
    // The view's rotation alone: KVRProperty::ModelTransform is left alone.
    cPlaneTransformUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                            std::shared_ptr<zemVolumeApp::cCrossSectionView> view, float angleAfter, float angleBefore);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return 92; }

private:
    void apply(bool after) override;

    std::shared_ptr<zemVolumeApp::cCrossSectionView> mView;
    bool mHoldsTransforms = true;
};

// The cross-section view width (KVRProperty::SliceWidth), in millimetres.
class cSliceWidthUndoable : public cValueUndoable<float> {
public:
    cSliceWidthUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, float after, float before);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return 20; }

private:
    void apply(bool after) override;
};

// The active dataset; "after" is the one active when the edit is made.
class cDatasetsUndoable : public cValueUndoable<std::shared_ptr<cLumivorDataset>> {
public:
    cDatasetsUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, std::shared_ptr<cLumivorDataset> before);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return 28; }

private:
    void apply(bool after) override;
};

// The active prosection; "after" is the one active when the edit is made.
class cProsectionsUndoable : public cValueUndoable<sProsectionChoice> {
public:
    using Series = std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface>;
    using Prosection = std::shared_ptr<zemVolumeApp::cProsectionInterface>;

    cProsectionsUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, Series seriesBefore,
                         Prosection prosectionBefore);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return 44; }

private:
    void apply(bool after) override;
};

// Custom highlight colours of the current dataset's colour table by object
// id; the table's no-colour value stands for none.
using HighlightColors = std::map<std::uint16_t, zemMath::Color4<unsigned char>>;
class cHighlightColorUndoable : public cValueUndoable<HighlightColors> {
public:
    using Colors = HighlightColors;

    // "after" is each listed object's custom colour now.
    cHighlightColorUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, const Colors& before);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return static_cast<int>(6 * (mAfter.size() + mBefore.size())); }

private:
    void apply(bool after) override;
};

// The transform of a structure's model in the current dataset; the model is
// looked up at every redo and undo, and one the dataset lacks is left out.
class cModelTransformUndoable : public cValueUndoable<cApplicationUndoable::Transform> {
public:
    // "after" is the model's transform now.
    cModelTransformUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, std::int32_t structureId,
                            const Transform& before);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return 130; }

private:
    void apply(bool after) override;

    std::int32_t mStructureId;
};

// The dissection view's camera.
class cCameraUndoable : public cValueUndoable<sCameraPose> {
public:
    cCameraUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, const zemGraphics::cCamera& after,
                    const zemGraphics::cCamera& before);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return 76; }

private:
    void apply(bool after) override;
};

// The point the dissection view turns about.
class cCenterOfRotationUndoable : public cValueUndoable<zemMath::Vector3<float>> {
public:
    cCenterOfRotationUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                              const zemMath::Vector3<float>& after, const zemMath::Vector3<float>& before);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return 36; }

private:
    void apply(bool after) override;
};

// The skin opacity (0 to 1); the labels carry the percentages.
class cSkinOpacityUndoable : public cValueUndoable<float> {
public:
    cSkinOpacityUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, float after, float before);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return 20; }

private:
    void apply(bool after) override;
};

// A plane's draw and clip states. The plane clips only while it shows its
// image: undo sets the draw state first, redo the clip state first.
class cPlaneStateUndoable : public cValueUndoable<sPlaneStates> {
public:
    cPlaneStateUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                        std::shared_ptr<zemVolumeApp::cPlane> plane, zemVolumeApp::PlaneClipState clipAfter,
                        zemVolumeApp::PlaneClipState clipBefore, zemVolumeApp::PlaneDrawState drawAfter,
                        zemVolumeApp::PlaneDrawState drawBefore);
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    int getMemoryCost() const override { return 28; }

private:
    void apply(bool after) override;

    std::shared_ptr<zemVolumeApp::cPlane> mPlane;
};

}  // namespace Lumivor
