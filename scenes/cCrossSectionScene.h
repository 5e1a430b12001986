#pragma once

#include "scenes/cCrossSectionGeometry.h"
#include "scenes/cCrossSectionSliceImages.h"
#include "scenes/cPinScene.h"

#include "core/EventBase.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Point2.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zemGraphics {
class cCamera;
class cMaterial;
class cRectangle;
class cSeparator;
class cSliceVisualization;
class cTextRegion;
class cTransform;
class cTranslation;
}  // namespace zemGraphics

namespace zemVolumeApp {

class cCrossSectionPlaneHitValidator;

// The pointer action a cross-section view shows by its cursor: hover states
// (PanAvailable, RotateAvailable, OverLine) while moving, pressed states
// once a manipulation starts.
enum class CrossSectionActionState : std::int32_t {
    PanAvailable = 0,
    Rotating = 1,
    RotateAvailable = 2,
    Panning = 3,
    OverLine = 4,
    DraggingLine = 5,
};

// Orders line-style keys by red, then green, then blue, exactly.
struct sLineStyleKeyLess {
    bool operator()(const zemMath::Color3<float>& a, const zemMath::Color3<float>& b) const;
};

// One section plane seen face-on in its own view: the slice of a colour
// volume with the label mask (from cCrossSectionSliceImages), the pins near
// the plane, the lines where the two other planes cut it with their drag
// handles, and a frame in the plane's colour. It keeps the view geometry of
// the section (cCrossSectionGeometry), places an orthographic camera on the
// dataset's plane transform, and turns the view's drags into moves and turns
// of the dataset's planes and into zooms of the view width that the three
// sections share.
//
// Made with make_shared by its cross-section view, which owns it. Main
// thread only; the slice images arrive from their generators' threads as
// announcements on the main thread.
class cCrossSectionScene : public cPinScene {
public:
    // (brightness, transparency) of the plane lines by background colour.
    using LineStyles = std::map<zemMath::Color3<float>, std::pair<float, float>, sLineStyleKeyLess>;

    cCrossSectionScene(std::int32_t axis, std::size_t colorVolumeIndex, const zemCore::cString& shaderName);
    ~cCrossSectionScene() override;

    // (new rotation, new centre, old rotation, old centre).
    zemCore::EventBase<float, zemMath::Point2<float>, float, zemMath::Point2<float>> viewStateChanged;
    zemCore::EventBase<CrossSectionActionState> actionStateChanged;

    std::shared_ptr<cVolumeAppDataset> getDataset() override { return mDataset; }
    std::int32_t getPlaneAxis() override { return mAxis; }
    std::shared_ptr<zemGraphics::cCamera> getCamera() override { return mCamera; }
    // Lays the pins of the shown sets out against this section's plane,
    // turned to the camera; nothing without a dataset or a pin manager.
    void refresh() override;
    // Hangs the set's graph under "Pins" and joins the set's visible-pins
    // event, which lays the pins out again.
    // Throws std::bad_weak_ptr when the scene is not held by a shared pointer.
    void addPinSetGraph(std::shared_ptr<cPinSet> pinSet) override;
    void removePinSetGraph(std::shared_ptr<cPinSet> pinSet) override;

    // Ignored for the current dataset. The generators' enabled state
    // outlives a change of dataset and a time without one.
    virtual void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);
    std::size_t getColorVolumeIndex() const { return mImages.getColorVolumeIndex(); }
    // Without a dataset the index is only kept.
    virtual void setColorVolumeIndex(std::size_t index);
    // Before every render: takes finished slice images, places the camera.
    virtual void prepareRender();
    virtual void resetViewState();
    // Frame transparency 0 when highlighted, else 0.5.
    virtual void setFrameHighlighted(bool highlighted);
    virtual bool isOverPlaneLine(float x, float y);
    // No active line or action; both lines back to their normal look.
    virtual void resetPlaneLines();
    virtual void updateCamera();
    zemMath::Dimension2<unsigned> getDiagonalPixels() const { return mGeometry.getDiagonalPixels(); }
    // An in-plane offset in millimetres moves the planes' common point.
    virtual void movePlanesInView(float x, float y);
    // Turns the planes about this section's normal; nothing for 0.
    virtual void rotatePlanes(float angle);

    // Ignored off the main thread, for a zero size and without a dataset.
    void resize(const zemMath::Dimension2<unsigned>& size, float pixelScale);
    // Nothing for the same rotation (exactly) and a centre within 0.01.
    void setViewState(float rotation, const zemMath::Point2<float>& centre);
    float getRotation() const { return mGeometry.rotation; }
    const zemMath::Point2<float>& getCentre() const { return mGeometry.centre; }
    const cCrossSectionGeometry& getGeometry() const { return mGeometry; }

    // In slices of the colour volume's voxels, or in millimetres.
    void moveAlongNormal(float distance, bool inMillimetres);
    zemMath::Vector3<float> getAxisNormal() const;

    // Logical pixels to millimetres in the section.
    zemMath::Point2<float> toPlanePosition(float x, float y) const;
    // What the position offers; with commit the action begins there.
    CrossSectionAction probeAction(float x, float y, bool commit);
    void publishActionState(CrossSectionActionState state) { actionStateChanged.fire(state); }
    // A manipulation step: translation in logical pixels, rotation in
    // radians, scale (1: none), and the modifier key.
    void handleGesture(float dx, float dy, float rotation, float scale, bool modifier);
    CrossSectionAction getActiveAction() const { return mActiveAction; }
    void setActiveAction(CrossSectionAction action) { mActiveAction = action; }

    bool isAxesShown() const;
    void setAxesShown(bool shown);
    void setRotationEnabled(bool enabled) { mRotationEnabled = enabled; }
    void setLineDraggingEnabled(bool enabled) { mLineDraggingEnabled = enabled; }
    void setPanningEnabled(bool enabled) { mPanningEnabled = enabled; }
    void setHandlesEnabled(bool enabled) { mGeometry.handlesEnabled = enabled; }
    void setSynchronisedHandOver(bool synchronised) { mImages.setSynchronisedHandOver(synchronised); }
    // A move of the section asked for while a generator is still busy waits
    // until both are idle (the latest move only).
    void setWaitForGenerators(bool wait) { mImages.setWaitForGenerators(wait); }
    // The unnamed group after "Root"'s "Pins" and "Axes": the axis-colour
    // material (red, green or blue for axis 0, 1 or 2) and a translation.
    const std::shared_ptr<zemGraphics::cSeparator>& getAxisColorGroup() const { return mAxisColorGroup; }
    void setLineStyles(const LineStyles& styles) { mLineStyles = styles; }
    // Looks the background's colour up among the line styles; a colour not
    // there changes nothing.
    void applyLineStyleFor(const zemMath::Color4<float>& background);
    void setLineStyle(float brightness, float transparency);
    void addTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region);
    const std::vector<std::shared_ptr<zemGraphics::cTextRegion>>& getTextRegions() const { return mTextRegions; }

    void setGeneratorsEnabled(bool enabled) { mImages.setGeneratorsEnabled(enabled); }
    bool areGeneratorsEnabled() const { return mImages.areGeneratorsEnabled(); }
    void restartGenerators() { mImages.restartGenerators(); }
    cCrossSectionSliceImages& getSliceImages() { return mImages; }

    const std::shared_ptr<zemGraphics::cSliceVisualization>& getSliceVisualization() const { return mSlice; }
    const std::shared_ptr<zemGraphics::cSeparator>& getRootNode() const { return mRoot; }
    // Drawn by the view in pixel space over the scene.
    const std::shared_ptr<zemGraphics::cSeparator>& getOverlayRoot() const { return mOverlayRoot; }
    const std::shared_ptr<zemGraphics::cSeparator>& getFrame() const { return mFrame; }
    const std::shared_ptr<zemGraphics::cMaterial>& getFrameMaterial() const { return mFrameMaterial; }
    const std::shared_ptr<zemGraphics::cSeparator>& getPinsNode() const { return mPinsNode; }
    const std::shared_ptr<cCrossSectionPlaneHitValidator>& getHitValidator() const { return mHitValidator; }
    const std::shared_ptr<zemGraphics::cMaterial>& getLineMaterial(std::size_t line) const {
        return mLineMaterials[line];
    }

protected:
    virtual void updatePlaneTransform();
    virtual void onPlaneTransformChanged();
    virtual void onViewWidthChanged();
    virtual void onWindowChanged();

private:
    void buildNodes();
    void layout();
    // Asks the dataset for the width that shows its whole first colour
    // volume in this view.
    void fitViewWidth();
    void layoutPlaneLines();
    void updateImageSize();
    sPlaneLineHit hitTestPlaneLines(float x, float y) const;
    zemMath::Color3<float> lineColor(std::size_t line, float value) const;
    void restoreLineMaterials();
    void stopListening();
    std::uint64_t listenerIdentity() const { return reinterpret_cast<std::uintptr_t>(this); }

    const std::int32_t mAxis;
    std::shared_ptr<zemGraphics::cCamera> mCamera;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    std::shared_ptr<zemGraphics::cSliceVisualization> mSlice;
    std::shared_ptr<cCrossSectionPlaneHitValidator> mHitValidator;
    cCrossSectionSliceImages mImages;
    cCrossSectionGeometry mGeometry;
    cRotationStepSum mRotationSteps;

    std::shared_ptr<zemGraphics::cSeparator> mRoot;
    std::shared_ptr<zemGraphics::cSeparator> mPinsNode;
    std::shared_ptr<zemGraphics::cSeparator> mAxesNode;
    std::shared_ptr<zemGraphics::cTransform> mAxesTransform;
    std::shared_ptr<zemGraphics::cSeparator> mAxisColorGroup;
    std::array<std::shared_ptr<zemGraphics::cMaterial>, 2> mLineMaterials;
    // Per line: handle, segment, handle, segment.
    std::array<std::shared_ptr<zemGraphics::cSeparator>, 8> mLineParts;
    std::array<std::shared_ptr<zemGraphics::cTranslation>, 8> mLineTranslations;
    std::array<std::shared_ptr<zemGraphics::cRectangle>, 4> mSegmentRectangles;
    std::array<std::shared_ptr<zemGraphics::cRectangle>, 2> mHandleRectangles;
    std::shared_ptr<zemGraphics::cSeparator> mOverlayRoot;
    std::shared_ptr<zemGraphics::cSeparator> mFrame;
    std::shared_ptr<zemGraphics::cMaterial> mFrameMaterial;
    std::array<std::shared_ptr<zemGraphics::cTranslation>, 4> mFrameTranslations;
    std::array<std::shared_ptr<zemGraphics::cRectangle>, 4> mFrameRectangles;

    LineStyles mLineStyles;
    float mLineBrightness = 0.7f;
    float mLineTransparency = 0.7f;
    bool mGeneratorsWereEnabled = false;
    zemMath::Point2<float> mPressPosition{0.0f, 0.0f};
    bool mRotationEnabled = true;
    bool mLineDraggingEnabled = true;
    bool mPanningEnabled = true;
    std::int32_t mActiveLine = 2;
    CrossSectionAction mActiveAction = CrossSectionAction::None;
    std::vector<std::shared_ptr<zemGraphics::cTextRegion>> mTextRegions;
};

}  // namespace zemVolumeApp
