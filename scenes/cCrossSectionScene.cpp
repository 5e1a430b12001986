/*
 * Shows one section plane of a dataset face-on and turns drags in that view into moves of the
 * dataset's planes. Changes travel in a loop: a gesture alters the view geometry, the dataset or
 * both, the dataset's events call back into the scene, and the scene then lays out its lines,
 * tells the slice images which part to cover and fires sceneChanged. The camera is placed from the
 * same geometry and plane transform just before rendering. Layout needs a viewport, so until the
 * first accepted resize most of the geometry work is skipped.
 */
#include "scenes/cCrossSectionScene.h"

#include "scenes/cCrossSectionPlaneHitValidator.h"
#include "scenes/pins/HitGroup.h"
#include "scenes/cPlane.h"
#include "scenes/pins/cPinSet.h"
#include "volume/c3DImage.h"
#include "volume/cVolumeAppDataset.h"
#include "render/cSliceVisualization.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"
#include "canvas/cTextRegion.h"
#include "core/math/Quaternion.h"
#include "core/threads/MainThread.h"
#include "core/threads/cMutex.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace zemVolumeApp {

using zemGraphics::cMaterial;
using zemGraphics::cRectangle;
using zemGraphics::cSeparator;
using zemGraphics::cTranslation;
using zemMath::Color3;
using zemMath::Point2;
using zemMath::Vector3;

namespace {

// The slice quad's hits: the section-plane group, the axis as object.
constexpr std::int32_t kSceneSectionPlaneHitGroup = static_cast<std::int32_t>(HitGroup::SectionPlane);
// Lines and handles sit this far in front of the slice.
constexpr float kSceneLineDepth = 0.5f;
constexpr float kSceneFrameTransparency = 0.5f;
// A hovered line: its full colour at this brightness, nearly opaque.
constexpr float kSceneHoveredLineBrightness = 0.7f;
constexpr float kSceneHoveredLineTransparency = 0.01f;
constexpr float kSceneNearDistance = 10.0f;
constexpr float kSceneFarDistance = 3000.0f;
// A line drag moves the centre only when it moves it by more than this.
constexpr float kSceneCentreEpsilon = 0.001f;
constexpr float kSceneViewStateCentreTolerance = 0.01f;

// Pairs a translation with the shape it places, the translation first, so that a handle, a segment
// or a frame bar can be moved through its own translation node without rebuilding the graph.
std::shared_ptr<cSeparator> sceneGroup(std::shared_ptr<zemGraphics::cNode> first,
                                       std::shared_ptr<zemGraphics::cNode> second) {
    auto group = cSeparator::create();
    group->addNode(std::move(first));
    group->addNode(std::move(second));
    return group;
}

// With the depth test set to Always, what is drawn under it is not hidden by geometry already in
// the depth buffer. It has to be added before the shapes it is meant for, as buildNodes does for
// the axes and the overlay.
std::shared_ptr<zemGraphics::cRenderOption> sceneDrawOverEverything() {
    auto option = zemGraphics::cRenderOption::create();
    option->setDepthFunction(zemGraphics::DepthFunction::Always);
    return option;
}

// Hovering calls this again and again with the same colour, so the setter runs only when the
// diffuse or the ambient colour really differs.
void sceneSetColor(cMaterial& material, const Color3<float>& color) {
    if (material.diffuseColor() != color || material.ambientColor() != color) material.setColor(color);
}

void sceneSetTransparency(cMaterial& material, float transparency) {
    if (material.transparency() != transparency) material.setTransparency(transparency);
}

}  // namespace

// The map of line styles needs a strict ordering, so components must not be NaN. Red decides
// first: (0, 0, 1) sorts before (0, 1, 0) because the reds are equal and the green is smaller.
// There is no tolerance, so two nearly equal colours are different keys.
bool sLineStyleKeyLess::operator()(const Color3<float>& a, const Color3<float>& b) const {
    if (a.red != b.red) return a.red < b.red;
    if (a.green != b.green) return a.green < b.green;
    return a.blue < b.blue;
}

// The slice is handed to both the hit validator and the images, which works because mSlice is
// declared before them and members are initialised in declaration order. The scene is not yet held
// by a shared pointer here, so nothing that calls shared_from_this, such as addPinSetGraph, may
// run in the constructor.
cCrossSectionScene::cCrossSectionScene(std::int32_t axis, std::size_t colorVolumeIndex,
                                       const zemCore::cString& shaderName)
    : cPinScene(false),
      mAxis(axis),
      mCamera(zemGraphics::cCamera::create(zemGraphics::ProjectionType::Orthographic)),
      mSlice(std::make_shared<zemGraphics::cSliceVisualization>(shaderName, axisNameForAxis(axis))),
      mHitValidator(std::make_shared<cCrossSectionPlaneHitValidator>(axis, mSlice)),
      mImages(axisNameForAxis(axis), mSlice, [this](bool immediate) { sceneChanged.fire(immediate); }) {
    mImages.setColorVolumeIndex(colorVolumeIndex);
    mCamera->setViewResizePolicy(zemGraphics::ViewResizePolicy::Width);
    mCamera->setNearDistance(kSceneNearDistance);
    mCamera->setFarDistance(kSceneFarDistance);
    // Must come before the calls below, which dereference the frame and line materials created in
    // it.
    buildNodes();
    setFrameHighlighted(false);
    mSlice->maskTexturesChanged.addListener(listenerIdentity(),
                                            [this](zemGraphics::cSliceVisualization*) { sceneChanged.fire(false); });
    for (std::size_t line = 0; line < 2; ++line) {
        // The normal look uses the brightness squared: the default 0.7 gives a colour component of
        // 0.49. A hovered line takes its 0.7 unsquared and therefore stands out.
        mLineMaterials[line]->setColor(lineColor(line, mLineBrightness * mLineBrightness));
        mLineMaterials[line]->setTransparency(mLineTransparency);
    }
}

// The listeners on the dataset, the slice and the text regions capture a bare this, and those
// objects are shared and may outlive the scene, so every one of these registrations has to be
// undone here. Passing null to setDataset removes the dataset's listeners and destroys the
// generators. Being virtual, the call runs this class's version at this point, not an override.
cCrossSectionScene::~cCrossSectionScene() {
    setDataset(nullptr);
    mSlice->maskTexturesChanged.removeListener(listenerIdentity());
    for (const auto& region : mTextRegions) {
        region->textChanged.removeListener(listenerIdentity());
        region->visibleChanged.removeListener(listenerIdentity());
    }
}

void cCrossSectionScene::buildNodes() {
    mRoot = cSeparator::create(zemCore::cString("Root"));
    auto sliceGroup = cSeparator::create();
    sliceGroup->addNode(mSlice->branches[0]);
    sliceGroup->hitGroupId = kSceneSectionPlaneHitGroup;
    sliceGroup->hitObjectId = mAxis;
    sliceGroup->hitElementId = 0;
    sliceGroup->setHitTester(mHitValidator);
    mRoot->addNode(sliceGroup);

    mPinsNode = cSeparator::create(zemCore::cString("Pins"));
    mRoot->addNode(mPinsNode);

    mAxesNode = cSeparator::create(zemCore::cString("Axes"));
    mAxesNode->addNode(sceneDrawOverEverything());
    mAxesTransform = zemGraphics::cTransform::create();
    mAxesNode->addNode(mAxesTransform);
    // Both handles of a line share one rectangle, so one change of its extents resizes both. The
    // segments get a rectangle each, because the two halves of a line can differ in length. All of
    // them must exist before the loop below hands them to the line parts.
    for (auto& rectangle : mHandleRectangles) rectangle = cRectangle::create(zemCore::cString());
    for (auto& rectangle : mSegmentRectangles) rectangle = cRectangle::create(zemCore::cString());
    for (std::size_t line = 0; line < 2; ++line) {
        mLineMaterials[line] = cMaterial::create();
        // Goes in ahead of its line's four parts so that they are drawn with it; the second line's
        // material follows after the first line's parts.
        mAxesNode->addNode(mLineMaterials[line]);
        for (std::size_t part = 0; part < 4; ++part) {
            const std::size_t index = line * 4 + part;
            mLineTranslations[index] = cTranslation::create();
            const auto& shape = part % 2 == 0 ? mHandleRectangles[line] : mSegmentRectangles[line * 2 + part / 2];
            mLineParts[index] = sceneGroup(mLineTranslations[index], shape);
            mAxesNode->addNode(mLineParts[index]);
        }
    }
    mRoot->addNode(mAxesNode);

    mAxisColorGroup = cSeparator::create();
    auto axisColor = cMaterial::create();
    axisColor->setColor(Color3<float>(mAxis == 0 ? 1.0f : 0.0f, mAxis == 1 ? 1.0f : 0.0f, mAxis == 2 ? 1.0f : 0.0f));
    mAxisColorGroup->addNode(axisColor);
    mAxisColorGroup->addNode(cTranslation::create());
    mRoot->addNode(mAxisColorGroup);

    // The overlay is a tree of its own and is not hung under mRoot, since its bars are laid out
    // for the view's pixel space and must not follow the section's transform.
    mOverlayRoot = cSeparator::create();
    mOverlayRoot->addNode(sceneDrawOverEverything());
    mFrame = cSeparator::create();
    mFrameMaterial = cMaterial::create();
    const zemMath::Color4<float> planeColor = planeColorForAxis(mAxis);
    mFrameMaterial->setColor(Color3<float>(planeColor.red, planeColor.green, planeColor.blue));
    mFrame->addNode(mFrameMaterial);
    for (std::size_t bar = 0; bar < 4; ++bar) {
        mFrameTranslations[bar] = cTranslation::create();
        mFrameRectangles[bar] = cRectangle::create(zemCore::cString());
        mFrame->addNode(sceneGroup(mFrameTranslations[bar], mFrameRectangles[bar]));
    }
    mOverlayRoot->addNode(mFrame);
}

Color3<float> cCrossSectionScene::lineColor(std::size_t line, float value) const {
    // Line 0 is where the transverse plane cuts (the coronal one in a
    // transverse section), line 1 the coronal one (the sagittal one in the
    // coronal and transverse sections).
    const std::int32_t other = line == 0 ? (mAxis == 2 ? 1 : 2) : (mAxis == 0 ? 1 : 0);
    return {other == 0 ? value : 0.0f, other == 1 ? value : 0.0f, other == 2 ? value : 0.0f};
}

// Leaves the redraw to its callers: resetPlaneLines, applyLineStyleFor and setLineStyle fire
// sceneChanged after it.
void cCrossSectionScene::restoreLineMaterials() {
    for (std::size_t line = 0; line < 2; ++line) {
        sceneSetColor(*mLineMaterials[line], lineColor(line, mLineBrightness * mLineBrightness));
        sceneSetTransparency(*mLineMaterials[line], mLineTransparency);
    }
}

void cCrossSectionScene::refresh() {
    if (mDataset && getPinManager()) refreshPins(*mDataset, {mAxis}, true);
}

void cCrossSectionScene::addPinSetGraph(std::shared_ptr<cPinSet> pinSet) {
    // Taken first, so that a scene without a shared owner throws before a listener has been
    // registered.
    const std::shared_ptr<cPinScene> self = shared_from_this();
    const std::weak_ptr<cPinScene> weakSelf = self;
    // The weak pointer keeps the pin set's event from holding the scene alive, and a call that
    // comes after the scene's end does nothing.
    pinSet->visiblePinsChanged.addListener(listenerIdentity(), [weakSelf] {
        if (const auto scene = weakSelf.lock()) scene->refresh();
    });
    // A set without a graph for this scene adds no node, but its listener stays and the pins are
    // still laid out.
    if (const auto graph = pinSet->getSceneGraph(self)) mPinsNode->addNode(graph->root);
    refresh();
}

// Needs a shared owner just as addPinSetGraph does, so it cannot be called from the destructor,
// where shared_from_this already throws.
void cCrossSectionScene::removePinSetGraph(std::shared_ptr<cPinSet> pinSet) {
    const std::shared_ptr<cPinScene> self = shared_from_this();
    pinSet->visiblePinsChanged.removeListener(listenerIdentity());
    if (const auto graph = pinSet->getSceneGraph(self)) mPinsNode->removeNode(graph->root);
}

// Requires a dataset, and must run while mDataset is still the old one; after the exchange the old
// dataset could no longer be reached.
void cCrossSectionScene::stopListening() {
    mDataset->planeTransformChanged.removeListener(listenerIdentity());
    mDataset->viewWidthChanged.removeListener(listenerIdentity());
    mDataset->getWindowCenter().changed.removeListener(listenerIdentity());
    mDataset->getWindowWidth().changed.removeListener(listenerIdentity());
}

// Swaps the dataset in a fixed order: leave the old one, create generators for the new one, give
// them size, plane and pixel size, and only then enable them, so that they do not start on
// incomplete settings.
void cCrossSectionScene::setDataset(std::shared_ptr<cVolumeAppDataset> dataset) {
    if (dataset == mDataset) return;
    // Read before destroyGenerators, which may take the enabled state away with the generators.
    const bool wereEnabled = mImages.areGeneratorsEnabled();
    if (mDataset) {
        stopListening();
        mImages.destroyGenerators();
    }
    mDataset = std::move(dataset);
    if (!mDataset) {
        // Remembers the state over a time without a dataset. With generators enabled, setting null
        // stores true here; the next dataset that finds a viewport sees the flag, enables its
        // generators and clears it.
        if (wereEnabled) mGeneratorsWereEnabled = true;
        return;
    }
    mDataset->planeTransformChanged.addListener(
        listenerIdentity(), [this](const cVolumeAppDataset::Transform&, const cVolumeAppDataset::Transform&) {
            onPlaneTransformChanged();
        });
    mDataset->viewWidthChanged.addListener(listenerIdentity(), [this](float, float) { onViewWidthChanged(); });
    mDataset->getWindowCenter().changed.addListener(listenerIdentity(), [this](short, short) { onWindowChanged(); });
    mDataset->getWindowWidth().changed.addListener(listenerIdentity(), [this](short, short) { onWindowChanged(); });
    mImages.createGenerators(mDataset, mDataset->getMaskVolume());
    // A width of 0 means no resize has been accepted yet, so there is no pixel size to compute
    // with.
    if (mGeometry.viewport.width != 0) {
        fitViewWidth();
        updateImageSize();
        updatePlaneTransform();
        layout();
        // Sent after layout because layout copies the dataset's view width into the geometry, and
        // the millimetres per pixel depend on that width.
        mImages.updatePixelSize(mGeometry.mmPerDevicePixel());
        if (wereEnabled || mGeneratorsWereEnabled) mImages.setGeneratorsEnabled(true);
        mGeneratorsWereEnabled = false;
    } else if (wereEnabled) {
        mGeneratorsWereEnabled = true;
    }
    refresh();
}

// The early return for the same index avoids restarting the generators for nothing. The new index
// is stored before the dataset check, so createGenerators later finds it already in place.
void cCrossSectionScene::setColorVolumeIndex(std::size_t index) {
    if (index == mImages.getColorVolumeIndex()) return;
    mImages.setColorVolumeIndex(index);
    if (!mDataset) return;
    mImages.updateColorVolume();
    mImages.restartGenerators();
}

void cCrossSectionScene::prepareRender() {
    mImages.takeImages();
    updateCamera();
}

// Goes through setViewState, so listeners get the old rotation and centre, and a view already at
// rest fires nothing.
void cCrossSectionScene::resetViewState() { setViewState(0.0f, {0.0f, 0.0f}); }

void cCrossSectionScene::setFrameHighlighted(bool highlighted) {
    sceneSetTransparency(*mFrameMaterial, highlighted ? 0.0f : kSceneFrameTransparency);
    sceneChanged.fire(false);
}

// Lines are numbered 0 and 1; 2 means no line, both in a hit and in mActiveLine.
bool cCrossSectionScene::isOverPlaneLine(float x, float y) { return hitTestPlaneLines(x, y).line != 2; }

void cCrossSectionScene::resetPlaneLines() {
    mActiveLine = 2;
    mActiveAction = CrossSectionAction::None;
    restoreLineMaterials();
    sceneChanged.fire(false);
}

// Derives the whole camera anew from the section transform and the view geometry, so it can run
// before each render without drifting. Without a dataset a default transform stands in.
void cCrossSectionScene::updateCamera() {
    const auto section = mDataset ? cCrossSectionSliceImages::sectionTransform(*mDataset, mAxis)
                                  : cVolumeAppDataset::Transform();
    mAxesTransform->setTranslation(section.getTranslation());
    mAxesTransform->setRotation(section.getRotation());
    const float width = static_cast<float>(mGeometry.viewport.width) * mGeometry.mmPerPixel();
    // The distance at which a perspective camera with this view angle would show the same width.
    // For 800 pixels at 0.25 mm the width is 200 mm, and with an angle of 90 degrees the distance
    // is 100 / tan(45°) = 100 mm.
    const float distance = width * 0.5f / std::tan(mCamera->perspectiveViewAngle() * 0.5f);
    const zemMath::Quaternion& rotation = section.getRotation();
    mCamera->setOrientation(rotation);
    // Steps back from the plane along the section's z axis and shifts within the plane by the
    // negated centre. Both offsets are turned by the section's rotation alone.
    mCamera->setPosition(section.getTranslation() + rotation.rotate(Vector3<float>(0.0f, 0.0f, distance)) +
                         rotation.rotate(Vector3<float>(-mGeometry.centre.x, -mGeometry.centre.y, 0.0f)));
    // The view's own turn is added last, about the section's z axis. Since the position does not
    // contain it, turning the view spins the picture about the middle of the view instead of
    // shifting it.
    mCamera->setOrientation(rotation *
                            zemMath::Quaternion::fromAxisAngle(-mGeometry.rotation, Vector3<float>(0.0f, 0.0f, 1.0f)));
    mCamera->setFocalDistance(distance);
    // The view size is a plain field that announces nothing, so the camera's event is fired by
    // hand. The comparison keeps an unchanged width from firing it at every render.
    if (mCamera->orthographicViewSize != width) {
        mCamera->orthographicViewSize = width;
        if (mCamera->projectionType == zemGraphics::ProjectionType::Orthographic) mCamera->changed.fire(mCamera.get());
    }
}

// The offset is turned into the dataset's space here and passed with 1, whereas moveAlongNormal
// passes an unrotated step with 0. Keep each kind of offset with its own argument.
void cCrossSectionScene::movePlanesInView(float x, float y) {
    if (!mDataset) return;
    const zemMath::Quaternion orientation = cCrossSectionSliceImages::sectionTransform(*mDataset, mAxis).getRotation();
    mDataset->moveTransformBy(orientation.rotate(Vector3<float>(x, y, 0.0f)), 1);
}

void cCrossSectionScene::rotatePlanes(float angle) {
    if (angle == 0.0f || !mDataset) return;
    const Vector3<float> normal = getAxisNormal();
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    // Guards the division below; an axis outside 0 to 2 gives a zero normal.
    if (length == 0.0f) return;
    const cVolumeAppDataset::Transform& planes = mDataset->getPlaneTransform();
    const zemMath::Quaternion turn = zemMath::Quaternion::fromAxisAngle(angle, normal * (1.0f / length));
    // The turn is multiplied on the right because getAxisNormal is an unrotated axis, so it acts
    // about the planes' own axis. The translation is kept, and the planes turn about their common
    // point.
    mDataset->setPlaneTransform(cVolumeAppDataset::Transform(planes.getTranslation(), planes.getRotation() * turn));
}

void cCrossSectionScene::resize(const zemMath::Dimension2<unsigned>& size, float pixelScale) {
    if (!zemCore::isMainThread() || size.width == 0 || size.height == 0 || !mDataset) return;
    mGeometry.viewport = size;
    mGeometry.pixelScale = pixelScale;
    // Comes first because layout copies the dataset's view width, and the image size and the
    // covered region are then computed from it. The dataset is dereferenced without a further
    // check, which is why resize refuses to run without one.
    fitViewWidth();
    layout();
    updateImageSize();
    updatePlaneTransform();
}

void cCrossSectionScene::fitViewWidth() {
    const auto volume = mDataset->getColorVolume(0);
    if (!volume) return;
    const zemMath::cBoundingBox<float> bounds = volume->getBounds();
    const Vector3<float> size = bounds.maximum - bounds.minimum;
    const zemMath::Quaternion rotation = cCrossSectionSliceImages::sectionTransform(*mDataset, mAxis).getRotation();
    // The extent of the volume's box along one axis of the section, which stays right when the
    // planes are oblique. For a box of 200 x 300 x 400 mm, the unrotated x axis gives 200; turned
    // 45 degrees towards y it gives 0.707 * 200 + 0.707 * 300, about 354.
    const auto across = [&](const Vector3<float>& axis) {
        const Vector3<float> d = rotation.rotate(axis);
        return std::abs(d.x) * size.x + std::abs(d.y) * size.y + std::abs(d.z) * size.z;
    };
    const float width = mGeometry.widthShowing(across({1.0f, 0.0f, 0.0f}), across({0.0f, 1.0f, 0.0f}));
    // A width of zero or less is dropped, not clamped up to the minimum, so an empty extent leaves
    // the dataset's width alone.
    if (width > 0.0f)
        mDataset->fitViewWidthMM(
            mAxis, std::clamp(width, cCrossSectionGeometry::minViewWidth, cCrossSectionGeometry::maxViewWidth));
}

void cCrossSectionScene::layout() {
    if (mGeometry.viewport.width == 0) return;
    // The geometry holds its own copy of the width, and everything laid out below reads the copy,
    // so it has to be refreshed first.
    if (mDataset) mGeometry.viewWidthMM = mDataset->getViewWidthMM();
    for (std::int32_t line = 0; line < 2; ++line) {
        const auto half = mGeometry.handleHalfExtents(line);
        mHandleRectangles[line]->halfExtents = {half.x, half.y};
    }
    layoutPlaneLines();
    const auto bars = mGeometry.frameBars();
    for (std::size_t bar = 0; bar < 4; ++bar) {
        mFrameRectangles[bar]->halfExtents = bars[bar].halfExtents;
        mFrameTranslations[bar]->setTranslation({bars[bar].centre.x, bars[bar].centre.y, 0.0f});
    }
}

void cCrossSectionScene::layoutPlaneLines() {
    const float thickness = mGeometry.lineHalfThickness();
    for (std::int32_t line = 0; line < 2; ++line) {
        const sPlaneLineLayout lines = mGeometry.layoutPlaneLine(line);
        const auto at = [line](float along) {
            return line == 0 ? Vector3<float>(along, 0.0f, kSceneLineDepth)
                             : Vector3<float>(0.0f, along, kSceneLineDepth);
        };
        // Node order: handle, segment, handle, segment; line 0 from the
        // lower end up, line 1 from the upper end down.
        const std::size_t lower = line == 0 ? 0 : 1, upper = 1 - lower;
        const std::size_t first = static_cast<std::size_t>(line) * 4;
        // Hidden lines have all four parts switched off and keep their old positions; these are
        // written again once the line is visible.
        for (std::size_t part = 0; part < 4; ++part) mLineParts[first + part]->setEnabled(lines.visible);
        if (!lines.visible) continue;
        mLineTranslations[first]->setTranslation(at(lines.handles[lower]));
        mLineTranslations[first + 1]->setTranslation(at(lines.segmentCentres[lower]));
        mLineTranslations[first + 2]->setTranslation(at(lines.handles[upper]));
        mLineTranslations[first + 3]->setTranslation(at(lines.segmentCentres[upper]));
        for (std::size_t k = 0; k < 2; ++k) {
            const float half = lines.segmentHalfLengths[k == 0 ? lower : upper];
            mSegmentRectangles[static_cast<std::size_t>(line) * 2 + k]->halfExtents =
                line == 0 ? zemMath::Vector2<float>(half, thickness) : zemMath::Vector2<float>(thickness, half);
        }
    }
    sceneChanged.fire(false);
}

void cCrossSectionScene::updateImageSize() {
    mImages.updateImageSize(mGeometry.getDiagonalPixels(), mGeometry.mmPerDevicePixel());
}

void cCrossSectionScene::updatePlaneTransform() {
    if (mGeometry.viewport.width == 0 || !mDataset) return;
    const float mm = mGeometry.mmPerPixel();
    const float halfWidth = static_cast<float>(mGeometry.viewport.width) * 0.5f * mm;
    const float halfHeight = static_cast<float>(mGeometry.viewport.height) * 0.5f * mm;
    // The half extents of the upright box around the turned viewport, so that the images cover its
    // corners. Half sizes of 100 x 50 mm become 50 x 100 at 90 degrees and about 106 x 106 at 45.
    // The absolute values keep the extents positive at any angle.
    const float cosine = std::abs(std::cos(mGeometry.rotation)), sine = std::abs(std::sin(mGeometry.rotation));
    const cCrossSectionSliceImages::sSectionView view{
        {-mGeometry.centre.x, -mGeometry.centre.y},
        {halfWidth * cosine + halfHeight * sine, halfWidth * sine + halfHeight * cosine}};
    mImages.updatePlaneTransform(cCrossSectionSliceImages::sectionTransform(*mDataset, mAxis), view);
}

void cCrossSectionScene::onPlaneTransformChanged() {
    updatePlaneTransform();
    refresh();
}

void cCrossSectionScene::onViewWidthChanged() {
    if (mGeometry.viewport.width == 0) return;
    // Must precede the calls below, because it brings the new width into the geometry from which
    // they take the pixel size.
    layout();
    sceneChanged.fire(false);
    mImages.updatePixelSize(mGeometry.mmPerDevicePixel());
    updatePlaneTransform();
}

void cCrossSectionScene::onWindowChanged() { mImages.onWindowChanged(); }

// The tolerance applies to each coordinate by itself: a shift of 0.008 in x with the same rotation
// is dropped, and the old centre stays. A real change is stored and announced even without a
// dataset; only the camera, the lines and the images then wait.
void cCrossSectionScene::setViewState(float rotation, const Point2<float>& centre) {
    if (rotation == mGeometry.rotation && std::abs(centre.x - mGeometry.centre.x) <= kSceneViewStateCentreTolerance &&
        std::abs(centre.y - mGeometry.centre.y) <= kSceneViewStateCentreTolerance)
        return;
    const float oldRotation = mGeometry.rotation;
    const Point2<float> oldCentre = mGeometry.centre;
    mGeometry.rotation = rotation;
    mGeometry.centre = centre;
    viewStateChanged.fire(rotation, centre, oldRotation, oldCentre);
    // Discards turns still being summed, so that the rest of an earlier drag is not added to the
    // new rotation.
    mRotationSteps.clear();
    if (!mDataset) return;
    updateCamera();
    layoutPlaneLines();
    updatePlaneTransform();
    sceneChanged.fire(false);
}

Vector3<float> cCrossSectionScene::getAxisNormal() const {
    return {mAxis == 0 ? 1.0f : 0.0f, mAxis == 1 ? 1.0f : 0.0f, mAxis == 2 ? 1.0f : 0.0f};
}

// A positive distance moves against the normal. Three slices along axis 2 with voxels 0.5 mm deep
// give a step of (0, 0, -1.5). When the colour volume is missing, the step stays 1 and a slice
// counts as a millimetre.
void cCrossSectionScene::moveAlongNormal(float distance, bool inMillimetres) {
    if (!mDataset) return;
    Vector3<float> step(1.0f, 1.0f, 1.0f);
    if (!inMillimetres)
        if (const auto volume = mDataset->getColorVolume(mImages.getColorVolumeIndex())) step = volume->getVoxelSize();
    const Vector3<float> normal = getAxisNormal();
    mDataset->moveTransformBy(
        Vector3<float>(normal.x * step.x * -distance, normal.y * step.y * -distance, normal.z * step.z * -distance), 0);
}

Point2<float> cCrossSectionScene::toPlanePosition(float x, float y) const {
    // Works on a copy that takes the camera's mirror mode at the moment of the call, so a change
    // made directly on the camera counts at once. The hit test and handleGesture do the same.
    cCrossSectionGeometry geometry = mGeometry;
    geometry.axisFlipMode = static_cast<std::int32_t>(mCamera->mirrorMode);
    return geometry.toPlanePosition(x, y);
}

sPlaneLineHit cCrossSectionScene::hitTestPlaneLines(float x, float y) const {
    if (!mAxesNode->isEnabled()) return {};
    cCrossSectionGeometry geometry = mGeometry;
    geometry.axisFlipMode = static_cast<std::int32_t>(mCamera->mirrorMode);
    return geometry.hitTestPlaneLines(geometry.toPlanePosition(x, y), mLineDraggingEnabled);
}

// Decides in a fixed order: a plane line wins over the edge zone, and the edge zone over panning.
// With neither rotation nor panning enabled, empty ground answers None, publishes no state and
// begins nothing even with commit.
CrossSectionAction cCrossSectionScene::probeAction(float x, float y, bool commit) {
    const sPlaneLineHit hit = hitTestPlaneLines(x, y);
    CrossSectionAction answer = CrossSectionAction::None;
    if (hit.line == 2) {
        restoreLineMaterials();
        if (mRotationEnabled && mGeometry.isInEdgeZone(x, y)) {
            publishActionState(CrossSectionActionState::RotateAvailable);
            answer = CrossSectionAction::Rotation;
        } else if (mPanningEnabled) {
            publishActionState(CrossSectionActionState::PanAvailable);
            answer = CrossSectionAction::Pan;
        }
    } else {
        cMaterial& material = *mLineMaterials[static_cast<std::size_t>(hit.line)];
        sceneSetColor(material, lineColor(static_cast<std::size_t>(hit.line), kSceneHoveredLineBrightness));
        sceneSetTransparency(material, kSceneHoveredLineTransparency);
        publishActionState(CrossSectionActionState::OverLine);
        answer = hit.kind;
    }
    // On a press the hover state has already been published, so listeners get two states in a row,
    // the pressed one last. Off the lines, mActiveLine becomes 2.
    if (commit && answer != CrossSectionAction::None) {
        mPressPosition = toPlanePosition(x, y);
        mActiveAction = answer;
        mActiveLine = hit.line;
        publishActionState(answer == CrossSectionAction::Rotation ? CrossSectionActionState::Rotating
                           : answer == CrossSectionAction::Pan    ? CrossSectionActionState::Panning
                                                                  : CrossSectionActionState::DraggingLine);
    }
    return answer;
}

void cCrossSectionScene::handleGesture(float dx, float dy, float rotation, float scale, bool modifier) {
    cCrossSectionGeometry geometry = mGeometry;
    geometry.axisFlipMode = static_cast<std::int32_t>(mCamera->mirrorMode);
    if (dx != 0.0f || dy != 0.0f) {
        if (mActiveAction == CrossSectionAction::LineDrag) {
            zemMath::Vector2<float> kept = geometry.dragOffset(dx, dy);
            if (mActiveLine == 0)
                kept.x = 0.0f;
            else
                kept.y = 0.0f;
            const Point2<float> oldCentre = mGeometry.centre;
            // Set before the planes are moved, because the dataset's change event leads to
            // updatePlaneTransform, which reads the centre. The centre takes every step, however
            // small; the threshold only decides whether viewStateChanged fires.
            mGeometry.centre = {oldCentre.x + kept.x, oldCentre.y + kept.y};
            if (std::abs(mGeometry.centre.x - oldCentre.x) > kSceneCentreEpsilon ||
                std::abs(mGeometry.centre.y - oldCentre.y) > kSceneCentreEpsilon)
                viewStateChanged.fire(mGeometry.rotation, mGeometry.centre, mGeometry.rotation, oldCentre);
            movePlanesInView(kept.x, kept.y);
            layoutPlaneLines();
            updatePlaneTransform();
        } else {
            // Any other action, None included, moves the planes and leaves the centre alone, so
            // the slice shifts under lines that stay where they are.
            const zemMath::Vector2<float> pan = geometry.panOffset(dx, dy);
            movePlanesInView(pan.x, pan.y);
        }
    }
    if (rotation != 0.0f) {
        // Small turns are gathered, and nothing happens until the sum is handed out; then the
        // whole sum is applied at once.
        if (const auto sum = mRotationSteps.add(geometry.orientedRotation(rotation))) {
            if (mActiveAction != CrossSectionAction::HandleDrag) {
                rotatePlanes(*sum);
            } else {
                const float oldRotation = mGeometry.rotation;
                const Point2<float> oldCentre = mGeometry.centre;
                // Dragging a handle turns the view and the planes together: from a rotation of
                // 0.30, a sum of 0.05 leaves 0.25 and turns the planes by -0.05. With the modifier
                // held and rotation enabled, rotatePlanes gets 0 and returns, so only the view
                // turns.
                mGeometry.rotation = oldRotation - *sum;
                mGeometry.centre = cCrossSectionGeometry::rotatedCentre(oldCentre, -*sum);
                viewStateChanged.fire(mGeometry.rotation, mGeometry.centre, oldRotation, oldCentre);
                rotatePlanes(mRotationEnabled && modifier ? 0.0f : -*sum);
                layoutPlaneLines();
                updatePlaneTransform();
            }
        }
    }
    if (scale != 1.0f && mDataset) {
        // Held from reading the width to writing it, so that the zoom is based on the current
        // value among users of this lock. The layout follows through the dataset's
        // viewWidthChanged event, not from here.
        std::lock_guard held(mDataset->getLock());
        const float width = cCrossSectionGeometry::zoomedViewWidth(mDataset->getViewWidthMM(), scale);
        if (width != mDataset->getViewWidthMM()) mDataset->setViewWidthMM(width);
    }
}

bool cCrossSectionScene::isAxesShown() const { return mAxesNode->isEnabled(); }

// Hiding the axes also takes the lines out of hit testing, because hitTestPlaneLines asks the same
// node.
void cCrossSectionScene::setAxesShown(bool shown) {
    if (shown == mAxesNode->isEnabled()) return;
    mAxesNode->setEnabled(shown);
    sceneChanged.fire(false);
}

void cCrossSectionScene::applyLineStyleFor(const zemMath::Color4<float>& background) {
    // The background's alpha is ignored and the match is exact: with a style for (0, 0, 0), a red
    // of 0.001 finds nothing and the current style stays.
    const auto found = mLineStyles.find(Color3<float>(background.red, background.green, background.blue));
    if (found == mLineStyles.end()) return;
    mLineBrightness = found->second.first;
    mLineTransparency = found->second.second;
    restoreLineMaterials();
    sceneChanged.fire(false);
}

// Holds until the next call, or until applyLineStyleFor finds a match and replaces both values.
void cCrossSectionScene::setLineStyle(float brightness, float transparency) {
    mLineBrightness = brightness;
    mLineTransparency = transparency;
    restoreLineMaterials();
    sceneChanged.fire(false);
}

// The region must not be null. Its listener captures a bare pointer, since a shared one stored in
// the region's own event would keep the region alive forever; mTextRegions is what holds it for
// the scene.
void cCrossSectionScene::addTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region) {
    zemGraphics::cTextRegion* shown = region.get();
    region->textChanged.addListener(listenerIdentity(), [this, shown](const zemCore::cString&) {
        // New text in a hidden region changes nothing on screen; showing the region later fires
        // through visibleChanged.
        if (shown->isVisible()) sceneChanged.fire(false);
    });
    region->visibleChanged.addListener(listenerIdentity(), [this](bool) { sceneChanged.fire(false); });
    mTextRegions.push_back(std::move(region));
}

}  // namespace zemVolumeApp
