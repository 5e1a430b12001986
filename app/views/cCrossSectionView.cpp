/*
 * Picks what lies under the pointer in a section view and turns it into the hovered mask value,
 * the cursor and the hit that the pin manager works on. updateHover picks through pickAt, which
 * stores the hit in mCurrentHit; sliceMaskLabel and isPinHit then read it, so the pick has to come
 * first. The hovered number comes from the property store, and its change updates the cursor here.
 * render repeats the pick after drawing and then runs a waiting action, such as opening the pin
 * editor.
 */
#include "app/views/cCrossSectionView.h"

#include "app/views/HoverActive.h"
#include "app/views/cKVRPinManager.h"

#include "app/core/DefaultProperties.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"

#include "scenes/PinHit.h"
#include "scenes/PlaneHit.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/pickScene.h"
#include "scenes/pins/HitGroup.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "volume/cVolumeAppDataset.h"
#include "ui/input/cMouseCursorType.h"
#include "render/cRenderer.h"
#include "render/cSliceVisualization.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "system/cFutureAction.h"
#include "system/cTimer.h"
#include "core/Number.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Vector3.h"

#include <array>
#include <utility>

namespace Lumivor {

namespace {

// The hovered number goes back to 0 this long after the last updateHover that started the timer.
constexpr std::uint64_t kHoverClearMs = 4000;
constexpr std::uint64_t kPinEditFinishDelayMs = 500;
constexpr float kHighlightAlpha = 0.3f;
constexpr zemUI::MouseCursor kArrowCursor = 1;
constexpr std::int32_t kSectionPlaneGroup = static_cast<std::int32_t>(zemVolumeApp::HitGroup::SectionPlane);

// The plane lines' (brightness, transparency) over a background colour.
using BackgroundPair = std::pair<float, float>;

struct sBackgroundPairRow {
    zemMath::Color3<float> color;
    BackgroundPair pair;
};

// The palette colours of the default background choices with the marker
// pair each gives.
const std::array<sBackgroundPairRow, 6>& backgroundPairRows() {
    static const std::array<sBackgroundPairRow, 6> rows{{
        {{0.0f, 0.0f, 0.0f}, {0.55f, 0.7f}},
        {{0.2f, 0.2f, 0.2f}, {0.62f, 0.53f}},
        {{179.0f / 255.0f, 179.0f / 255.0f, 179.0f / 255.0f}, {0.79f, 0.45f}},
        {{1.0f, 1.0f, 1.0f}, {0.9f, 0.45f}},
        {{70.0f / 255.0f, 108.0f / 255.0f, 128.0f / 255.0f}, {0.65f, 0.51f}},
        {{70.0f / 255.0f, 128.0f / 255.0f, 123.0f / 255.0f}, {0.65f, 0.47f}},
    }};
    return rows;
}

// The pair of a palette colour, matched exactly; none for a colour without
// one.
bool backgroundPairFor(const zemMath::Color3<float>& color, BackgroundPair& pair) {
    // Without a match, pair keeps its old value, so callers must test the result. White gives 0.9
    // and 0.45, while a grey of 0.5 gives false.
    for (const sBackgroundPairRow& row : backgroundPairRows()) {
        if (row.color.red == color.red && row.color.green == color.green && row.color.blue == color.blue) {
            pair = row.pair;
            return true;
        }
    }
    return false;
}

}  // namespace

// mCurrentHit starts as an empty hit rather than null, so that sliceMaskLabel and isPinHit can use
// it before the first pick.
cCrossSectionView::cCrossSectionView(std::int32_t axis, std::size_t colorVolumeIndex,
                                     std::vector<zemVolumeApp::PinSetType> pinSetTypes)
    : zemVolumeApp::cCrossSectionView(axis, colorVolumeIndex, nullptr, zemCore::cString()),
      mPinSetTypes(std::move(pinSetTypes)),
      mCurrentHit(std::make_shared<zemGraphics::NodeHit>(nullptr)) {
    const std::shared_ptr<zemVolumeApp::cCrossSectionScene>& scene = getScene();
    scene->setWaitForGenerators(true);
    scene->setRotationEnabled(false);
    // A press on another plane's line moves that plane: with line dragging
    // off only the handles at the ends took a press, and a line grabbed
    // anywhere else panned the picture instead.
    scene->setLineDraggingEnabled(true);
    setAxisColorGroupEnabled(false);
    setHideCursorOnTouch(true);
    scene->getSliceVisualization()->setHighlightAlpha(kHighlightAlpha);
    setDoubleClickEnabled(true);

    cPropertyStore& store = cPropertyStore::instance();
    store.connect(KVRProperty::HoveredStructure, this,
                  [this](KVRProperty, const std::any& value) { onHoveredNumber(value); });
    store.connect(KVRProperty::BackgroundColor, this,
                  [this](KVRProperty, const std::any& value) { onBackgroundColor(value); });
    store.connect(KVRProperty::BackgroundColorChoices, this,
                  [this](KVRProperty, const std::any&) { applyBackgroundPalette(); });
    store.connect(KVRProperty::PinManager, this,
                  [this](KVRProperty, const std::any& value) { onPinManager(value); });
    // The line style depends on the background, so it follows each change of it; the direct call
    // below covers the colour the view starts with.
    backgroundColorChanged.addListener(ownerIdentity(),
                                       [this](const zemMath::Color4<float>&) { applyBackgroundColor(); });

    applyBackgroundColor();
    // Enabled by the first frame, so that nothing half made is drawn before.
    getSceneRoot()->setEnabled(false);
    mHoverTimer = std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::OneShot, kHoverClearMs, false,
                                                         zemCore::cString("CrossSectionHover"));
    mHoverTimer->tickEvent.addListener(ownerIdentity(), [this](zemUtilities::cTimer&) {
        if (mHovered && mHovered->getValue() != 0) {
            mHovered->setValue(0);
            repaint();
        }
    });
    store.connect(KVRProperty::ToolManager, this,
                  [this](KVRProperty, const std::any& value) { onToolManager(value); });
}

cCrossSectionView::~cCrossSectionView() {
    // A waiting action or a timer tick must not reach a view that is going, so both end first. The
    // handlers capture a bare this and are removed from the events joined. The pin sets need the
    // scene, which the base class still holds at this point.
    mPostRenderAction = nullptr;
    mPinEditorAction = nullptr;
    mHoverTimer->tickEvent.removeListener(ownerIdentity());
    mHoverTimer.reset();
    cPropertyStore::instance().removeListeners(this);
    backgroundColorChanged.removeListener(ownerIdentity());
    if (mHovered) mHovered->changed.removeListener(ownerIdentity());
    if (mPinManager) {
        mPinManager->pinEditRequested.removeListener(ownerIdentity());
        // The sets hold the scenes they draw in: left there, the scene, its
        // dataset and the sets would keep each other.
        for (const auto& pinSet : mPinManager->getPinSets(mPinSetTypes)) pinSet->removeFromScene(getScene());
    }
    if (const auto tools = mToolManager.lock()) tools->toolChanged.removeListener(ownerIdentity());
}

void cCrossSectionView::applyBackgroundColor() { getScene()->applyLineStyleFor(getBackgroundColor()); }

void cCrossSectionView::applyBackgroundPalette() {
    cPropertyStore& store = cPropertyStore::instance();
    if (!store.valueSlot(KVRProperty::BackgroundColor).has_value()) return;
    const auto& palette = std::any_cast<const BackgroundColorChoiceList&>(
        store.valueSlot(KVRProperty::BackgroundColorChoices));
    // Built anew from the whole palette; a colour without a pair gets no entry.
    zemVolumeApp::cCrossSectionScene::LineStyles styles;
    for (const auto& entry : palette) {
        BackgroundPair pair;
        if (backgroundPairFor(entry.first, pair)) styles[entry.first] = pair;
    }
    getScene()->setLineStyles(styles);
}

void cCrossSectionView::onBackgroundColor(const std::any& value) {
    const auto color = std::any_cast<zemMath::Color3<float>>(value);
    setBackgroundColor({color.red, color.green, color.blue, 1.0f});
    repaint();
}

void cCrossSectionView::onHoveredNumber(const std::any& value) {
    auto hovered = std::any_cast<std::shared_ptr<zemCore::Number<int>>>(value);
    if (hovered == mHovered) return;
    if (mHovered) mHovered->changed.removeListener(ownerIdentity());
    mHovered = std::move(hovered);
    if (mHovered) mHovered->changed.addListener(ownerIdentity(), [this](int, int) { updateCursor(); });
}

void cCrossSectionView::onPinManager(const std::any& value) {
    auto manager = std::any_cast<std::shared_ptr<zemVolumeApp::cPinManager>>(value);
    if (manager == mPinManager) return;
    if (mPinManager) mPinManager->pinEditRequested.removeListener(ownerIdentity());
    mPinManager = std::move(manager);
    if (!mPinManager) return;
    // A scene is bound to one pin manager for its life.
    if (!getScene()->getPinManager()) getScene()->setPinManager(mPinManager, mPinSetTypes);
    mPinManager->pinEditRequested.addListener(
        ownerIdentity(), [this](std::shared_ptr<zemVolumeApp::cPin> pin, zemVolumeApp::PinSetType type,
                                std::shared_ptr<zemVolumeApp::cPinScene> scene,
                                zemMath::Vector3<float>) { onPinEditRequested(pin, type, scene); });
}

void cCrossSectionView::onToolManager(const std::any& value) {
    auto tools = std::any_cast<std::shared_ptr<cToolManager>>(value);
    if (const auto previous = mToolManager.lock()) previous->toolChanged.removeListener(ownerIdentity());
    mToolManager = tools;
    if (tools) tools->toolChanged.addListener(ownerIdentity(), [this](ToolType) { onToolChanged(); });
}

void cCrossSectionView::onToolChanged() {
    const bool hoverActive = isHoverActive(*this);
    setDoubleClickEnabled(!hoverActive);
    if (isDisplayable()) {
        // The mouse may rest while the tool changes, so the scene is probed at its present
        // position instead of at the next move.
        if (!hoverActive) {
            const zemMath::Point2<int> mouse = getMousePosition();
            getScene()->probeAction(static_cast<float>(mouse.x), static_cast<float>(mouse.y), false);
        }
        repaint();
        updateCursor();
    }
    // Fires on each tool change, even with an unchanged value, so listeners must bear repeats;
    // updateHoverActive fires only on a change.
    mHoverActiveChanged.fire(hoverActive);
}

void cCrossSectionView::onPinEditRequested(const std::shared_ptr<zemVolumeApp::cPin>& pin,
                                           zemVolumeApp::PinSetType type,
                                           const std::shared_ptr<zemVolumeApp::cPinScene>& scene) {
    // Each view that joined the manager hears the request; only one that draws this scene and
    // shows this pin type answers.
    if (scene != getScene() || !getScene()->showsPinSetType(type)) return;
    // The editor is not opened at once: render runs the action after the next frame, which repaint
    // asks for. A second request before that frame replaces the first. The weak pointer covers a
    // view that is gone by then.
    const std::weak_ptr<zemUI::cComponent> self = shared_from_this();
    mPinEditorAction = [this, self, pin] {
        if (self.lock()) openPinEditor(pin);
    };
    mPostRenderAction = mPinEditorAction;
    repaint();
}

void cCrossSectionView::openPinEditor(const std::shared_ptr<zemVolumeApp::cPin>& pin) {
    // Clears the hovered structure, so its name does not stay while the editor is open.
    setHovered(0);
    repaint();
    const auto editors = std::dynamic_pointer_cast<cKVRPinManager>(mPinManager);
    if (!editors) return;
    const std::shared_ptr<zemGraphics::cCamera> camera = getScene()->getCamera();
    const zemMath::Dimension2<int> viewport{getBounds().width, getBounds().height};
    // The pin's position goes through the camera's view transform and is then projected to a pixel
    // of the viewport, which the editor is given as its place.
    const zemMath::Vector3<float> pixel =
        camera->project(camera->viewTransform().transformPoint(pin->getPosition()), viewport);
    const std::weak_ptr<zemVolumeApp::cPinManager> manager = mPinManager;
    editors->showPinEditor(pin, getScene(), {pixel.x, pixel.y}, shared_from_this(),
                           [manager](zemVolumeApp::PinEditAction action) {
                               // The edit finishes half a second after the editor reports its
                               // action. The manager is held weakly, as it may go in that time,
                               // and then nothing is finished.
                               zemUtilities::performAfter(kPinEditFinishDelayMs, [manager, action] {
                                   if (const auto pins = manager.lock()) pins->finishPinEdit(action);
                               });
                           });
}

void cCrossSectionView::setHovered(int value) {
    if (mHovered) mHovered->setValue(value);
}

// The view must have a renderer by now. The hit is stored even when it is a miss, so an old hit
// does not linger.
void cCrossSectionView::pickAt(const zemMath::Point2<int>& point) {
    const std::shared_ptr<zemVolumeApp::cCrossSectionScene>& scene = getScene();
    zemGraphics::cRenderer& renderer = *getRenderer();
    const std::shared_ptr<zemGraphics::cCamera> camera = scene->getCamera();
    const zemMath::Dimension2<int> viewport{getBounds().width, getBounds().height};
    zemMath::Vector3<float> origin, end;
    mCurrentHit = zemVolumeApp::pickScene(renderer, scene->getRootNode(), *camera, point.x, point.y, viewport,
                                          origin, end);
    // The flag is true while a mouse button is down or exactly one finger touches; two fingers
    // without a button give false.
    if (mCurrentHit->isValid())
        scene->setHoverHit(mCurrentHit, pressButton() != zemUI::MouseButton::None || fingerCount() == 1);
    if (mPinManager)
        mPinManager->updateInteractivePin(mPinSetTypes, scene, renderer, camera, scene->getRootNode(), mCurrentHit);
}

std::uint16_t cCrossSectionView::sliceMaskLabel() const {
    // Only a hit on the section plane carries a mask label; a pin or anything else counts as 0,
    // the value for no structure.
    if (!mCurrentHit->matchesGroup(kSectionPlaneGroup)) return 0;
    const auto* plane = dynamic_cast<const zemVolumeApp::PlaneHit*>(mCurrentHit.get());
    return plane ? plane->getMaskLabel() : 0;
}

bool cCrossSectionView::isPinHit() const {
    return mPinManager && mCurrentHit->matchesAnyGroup(mPinManager->getPinHitGroups(mPinSetTypes, nullptr));
}

void cCrossSectionView::updateHover(const zemMath::Point2<int>& point, bool restartTimer, bool repaintView) {
    pickAt(point);
    getScene()->setRotationEnabled(false);
    // Over a plane line the number keeps its last value instead of being set to 0.
    if (mHovered && !getScene()->isOverPlaneLine(static_cast<float>(point.x), static_cast<float>(point.y)))
        setHovered(sliceMaskLabel());
    if (repaintView) repaint();
    // Stopped each time, so a restart counts the full 4 seconds from the latest call; with
    // restartTimer false the hover stays until something else changes it.
    mHoverTimer->stop();
    if (restartTimer) mHoverTimer->start();
}

void cCrossSectionView::updateHoverActive() {
    const bool hoverActive = isHoverActive(*this);
    if (hoverActive == mHoverActive) return;
    // Stored before the event fires, so that a listener calling back in here finds no change and
    // ends.
    mHoverActive = hoverActive;
    mHoverActiveChanged.fire(hoverActive);
    updateCursor();
}

void cCrossSectionView::render() {
    zemVolumeApp::cCrossSectionView::render();
    // A frame can put other content under a resting mouse, so it is picked again. No repaint is
    // asked for, since each frame would then cause the next without end. After touch input the
    // mouse position says nothing about the finger, so the pick is left out.
    if (mLastInputFromMouse && isEffectivelyEnabled()) {
        const zemMath::Point2<int> mouse = getMousePosition();
        const zemMath::Rectangle<int>& bounds = getBounds();
        if (mouse.x >= 0 && mouse.y >= 0 && mouse.x < bounds.width && mouse.y < bounds.height)
            updateHover(mouse, false, false);
    }
    // The first frame is drawn with the root off; once it is turned on, a second frame is needed
    // to show the scene.
    if (!getSceneRoot()->isEnabled()) {
        getSceneRoot()->setEnabled(true);
        repaint();
    }
    if (mPostRenderAction) {
        // Taken out before it runs, so it runs once, and an action set while it runs is kept for
        // the next frame.
        const std::function<void()> action = std::exchange(mPostRenderAction, nullptr);
        action();
    }
}

void cCrossSectionView::updateCursor() {
    if (!isMouseInside()) return;
    // The arrow wins over the tool's cursor while a pin is edited, while one lies under the
    // pointer, and while the Pins tool has a selected pin and none is being placed.
    if (mPinManager && (mPinManager->isEditingPin() || isPinHit() ||
                        (isCurrentTool(*this, ToolType::Pins) && mPinManager->getSelectedPin() &&
                         !mPinManager->isPlacingPin()))) {
        setMouseCursor(kArrowCursor);
        return;
    }
    const std::shared_ptr<cToolManager> tools = mToolManager.lock();
    const std::int32_t cursor = tools ? tools->getCursorType() : kArrowCursor;
    // An arrow from the tool, or no tool manager at all, leaves the choice to the base class;
    // another tool cursor is set as it is.
    if (cursor == kArrowCursor)
        zemVolumeApp::cCrossSectionView::updateCursor();
    else
        setMouseCursor(cursor);
}

}  // namespace Lumivor
