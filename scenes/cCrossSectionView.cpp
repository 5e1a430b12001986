/*
 * Joins a cross-section scene to a view in a window: input and window events go down to the scene,
 * and the scene's change and action events come back as repaints and cursors. The view keeps
 * little state of its own beyond the last action state, the window it listens to and whether
 * gestures are suspended. The scene receives its size and scale through resize or a scale factor
 * change, and its generators are switched with the view's visibility. Every listener is registered
 * under the view's own identity, which is how each is found again for removal.
 */
#include "scenes/cCrossSectionView.h"

#include "scenes/cCrossSectionGeometry.h"

#include "volume/cVolumeAppDataset.h"
#include "render/cRenderer.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/nodes/cSeparator.h"
#include "ui/input/cMouseCursorType.h"
#include "ui/windows/cWindow.h"
#include "core/threads/MainThread.h"

#include <algorithm>

namespace zemVolumeApp {

namespace {

// The built-in cursors of the action states.
constexpr zemUI::MouseCursor kViewArrowCursor = 1;
constexpr zemUI::MouseCursor kViewOpenHandCursor = 3;
constexpr zemUI::MouseCursor kViewClosedHandCursor = 4;
// The pixel scene's pass, drawn after the 3D scene.
constexpr int kViewPixelScenePass = 2;

// No button and no touch contact means the movement came from the wheel; onManipulation takes a
// separate path for it.
bool viewIsWheelTurn(const zemUI::ManipulationEventArg& event) { return event.hasNoButtonOrContacts(); }

bool viewModifierHeld(const zemUI::ManipulationEventArg& event) {
    return (event.modifiers & zemUI::ControlModifier) != 0;
}

}  // namespace

// A scene passed in is used as it is, and axis, colorVolumeIndex and shaderName are then ignored;
// they only build a scene when none is given.
cCrossSectionView::cCrossSectionView(std::int32_t axis, std::size_t colorVolumeIndex,
                                     std::shared_ptr<cCrossSectionScene> scene, const zemCore::cString& shaderName)
    // One sample a pixel: its slice, lines, handles and frame are axis-aligned
    // rectangles, which four samples barely soften, at four times the fill.
    : cGraphicsView3D(1),
      mScene(scene ? std::move(scene) : std::make_shared<cCrossSectionScene>(axis, colorVolumeIndex, shaderName)) {
    mScene->sceneChanged.addListener(listenerIdentity(), [this](bool immediate) {
        if (immediate)
            repaintNow(false);
        else
            repaint();
    });
    mScene->actionStateChanged.addListener(listenerIdentity(), [this](CrossSectionActionState state) {
        mActionState = state;
        updateCursor();
    });
    auto renderer = std::shared_ptr<zemGraphics::cDXRenderer>(zemGraphics::cDXRenderer::create());
    renderer->setHeadlightEnabled(true);
    setRenderer(std::move(renderer));
    setCamera(mScene->getCamera());
    setSceneRoot(mScene->getRootNode());
    effectiveVisibleChanged.addListener(listenerIdentity(), [this](bool shown) { setGeneratorsEnabled(shown); });
    focusChanged.addListener(listenerIdentity(), [this](bool focused) { setFrameHighlighted(focused); });
}

// The scene is shared and can outlive the view, and its listeners capture this, so they must be
// removed here. The window is held weakly and may already be gone.
cCrossSectionView::~cCrossSectionView() {
    if (const auto window = mWindow.lock()) window->scaleFactorChanged.removeListener(listenerIdentity());
    mScene->sceneChanged.removeListener(listenerIdentity());
    mScene->actionStateChanged.removeListener(listenerIdentity());
    effectiveVisibleChanged.removeListener(listenerIdentity());
    focusChanged.removeListener(listenerIdentity());
}

void cCrossSectionView::setDataset(std::shared_ptr<cVolumeAppDataset> dataset) {
    mScene->setDataset(dataset);
    // Checked after the scene has taken the dataset, because the generator looked for here belongs
    // to the new dataset. A null dataset enables nothing.
    if (dataset && mScene->getSliceImages().getColorGenerator()) mScene->setGeneratorsEnabled(true);
}

void cCrossSectionView::setFrameHighlighted(bool highlighted) { mScene->setFrameHighlighted(highlighted); }

void cCrossSectionView::setGeneratorsEnabled(bool enabled) {
    // Calls from other threads are dropped, not queued, because the scene's slice images belong to
    // the main thread.
    if (!zemCore::isMainThread()) return;
    mScene->setGeneratorsEnabled(enabled);
}

void cCrossSectionView::resize() {
    if (!zemCore::isMainThread()) return;
    const zemMath::Rectangle<int>& bounds = getBounds();
    // Also guards the division below and the casts to unsigned, where a negative size would become
    // a huge one.
    if (bounds.width <= 0 || bounds.height <= 0) return;
    // Device pixels per layout unit: bounds 400 wide that cover 600 pixels give 1.5.
    const float scale = static_cast<float>(getBoundsInPixels().width) / static_cast<float>(bounds.width);
    mScene->resize({static_cast<unsigned>(bounds.width), static_cast<unsigned>(bounds.height)}, scale);
    // Comes after the scene has its size, since enabling requests an image at once.
    if (isEffectivelyVisible() && !mScene->areGeneratorsEnabled()) mScene->setGeneratorsEnabled(true);
}

void cCrossSectionView::updateCursor() {
    switch (mActionState) {
        case CrossSectionActionState::PanAvailable:
            setMouseCursor(kViewOpenHandCursor);
            break;
        case CrossSectionActionState::Rotating:
        case CrossSectionActionState::RotateAvailable:
            setMouseCursor(zemUI::findMouseCursorTypeId(zemCore::cString("RotateCursor")));
            break;
        case CrossSectionActionState::Panning:
            setMouseCursor(kViewClosedHandCursor);
            break;
        default:
            setMouseCursor(kViewArrowCursor);
            break;
    }
}

void cCrossSectionView::setFrameShown(bool shown) { mScene->getFrame()->setEnabled(shown); }

void cCrossSectionView::setAxisColorGroupEnabled(bool enabled) { mScene->getAxisColorGroup()->setEnabled(enabled); }

// Without a dataset nothing is drawn, not even the base view. Otherwise the scene is prepared
// before the base class draws it, then text and overlay go on top.
void cCrossSectionView::render() {
    if (!mScene->getDataset()) return;
    mScene->prepareRender();
    cGraphicsView3D::render();
    zemGraphics::cRenderer& renderer = *getRenderer();
    renderer.setupPixelCamera(0);
    for (const auto& region : mScene->getTextRegions()) drawOverlayText(*region);
    const auto overlay = renderer.createPixelScene();
    overlay->addNode(mScene->getOverlayRoot());
    renderer.renderPass(overlay, kViewPixelScenePass);
}

void cCrossSectionView::onDisplayableChanged(bool displayable) {
    cGraphicsView3D::onDisplayableChanged(displayable);
    // Removed whichever way the state changes, so that a view moved to another window leaves no
    // listener behind and a repeated call does not add a second one.
    if (const auto window = mWindow.lock()) window->scaleFactorChanged.removeListener(listenerIdentity());
    mWindow.reset();
    if (!displayable) return;
    if (auto window = std::dynamic_pointer_cast<zemUI::cWindow>(getTopLevelContainer())) {
        window->scaleFactorChanged.addListener(listenerIdentity(), [this](float scale) { onScaleFactorChanged(scale); });
        mWindow = window;
    }
    resize();
}

void cCrossSectionView::onBoundsChanged(const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>& old) {
    cGraphicsView3D::onBoundsChanged(bounds, old);
    // A mere move keeps the scene's size, so it needs no new slices.
    if (bounds.width != old.width || bounds.height != old.height) resize();
}

// Takes the scale from the event instead of deriving it from the pixel bounds as resize does.
void cCrossSectionView::onScaleFactorChanged(float scale) {
    const zemMath::Rectangle<int>& bounds = getBounds();
    if (bounds.width <= 0 || bounds.height <= 0) return;
    mScene->resize({static_cast<unsigned>(bounds.width), static_cast<unsigned>(bounds.height)}, scale);
}

void cCrossSectionView::onHitTest(const zemUI::HitTestEventArg& event) {
    if (!event.inside) return;
    mScene->probeAction(static_cast<float>(event.location.x), static_cast<float>(event.location.y), false);
    repaint();
}

void cCrossSectionView::onDragNotification(zemUI::DragNotificationEventArg& event) {
    const CrossSectionAction action =
        mScene->probeAction(static_cast<float>(event.location.x), static_cast<float>(event.location.y), true);
    // Other actions leave the event untouched; only these two turn the drag into a rotation about
    // the view's centre.
    if (action != CrossSectionAction::HandleDrag && action != CrossSectionAction::Rotation) return;
    const zemMath::Rectangle<int>& bounds = getBounds();
    event.targetAction = zemUI::DragTargetAction::Rotate;
    event.rotateOrigin = {bounds.width / 2, bounds.height / 2};
}

void cCrossSectionView::onManipulation(const zemUI::ManipulationEventArg& event) {
    if (event.phase == zemUI::ScrollPhase::Began) manipulationBegan.fire();
    // Listeners hear of the end before this event's own movement reaches the scene.
    if (event.phase == zemUI::ScrollPhase::Ended) manipulationEnded.fire();

    if (!viewIsWheelTurn(event)) {
        if (!mSceneGesturesSuspended)
            mScene->handleGesture(event.deltaTranslation.x, event.deltaTranslation.y, event.deltaRotateAngle,
                                  event.deltaScale, viewModifierHeld(event));
        // Runs even while gestures are suspended, so the lines are reset at the end of each such
        // manipulation.
        if (event.phase == zemUI::ScrollPhase::Ended) mScene->resetPlaneLines();
        return;
    }
    // A wheel turn's first event only announces the beginning; later ones, the last included,
    // apply their movement.
    if (event.phase == zemUI::ScrollPhase::Began) return;
    const float amount = event.deltaTranslation.y;
    // With Control held the wheel moves the section along its normal, otherwise it zooms, and a
    // zero amount then does nothing.
    if (viewModifierHeld(event)) {
        mScene->moveAlongNormal(amount, false);
    } else if (amount != 0.0f) {
        mScene->handleGesture(0.0f, 0.0f, 0.0f, cCrossSectionGeometry::wheelZoomScale(amount), false);
    }
}

}  // namespace zemVolumeApp
