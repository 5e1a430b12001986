/*
 * Turns pointer, touch and Return input into a visual state and an action, and draws the button
 * from that state. Taps and Return end in performAction or performDoubleTapAction, which on
 * toggles go through setChecked and setTriState; their "changing" events run first and can refuse
 * the change. Layout measures the title and the normal image to size an auto-sized button, and
 * draw then paints background, image or check box, and title. Measuring and drawing share the one
 * label mLabel, so each sets the text and font it needs before using it.
 */
#include "ui/overlay/cOverlayControlButton.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include "canvas/cFont.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "system/cTimer.h"

#include <algorithm>

namespace zemUI {

namespace {

constexpr std::uint64_t kButtonTapFlashMs = 300;

}  // namespace

// The label's alignment and colour are starting values only; drawContent sets both again on each
// draw.
cOverlayControlButton::cOverlayControlButton(const zemMath::Rectangle<int>& bounds, std::int32_t kind,
                                             bool flashOnTouchTap)
    : cOverlayControl(bounds),
      flashOnTouchTap(flashOnTouchTap),
      mKind(kind),
      mLabel(std::make_shared<zemGraphics::cTextRegion>(static_cast<zemGraphics::Alignment>(33))) {
    mLabel->setTextColor(getThemeColor(2));
}

cOverlayControlButton::~cOverlayControlButton() {
    // The timer exists only once a finger tap has flashed. It is disconnected as well as stopped
    // because its event refers to this object.
    if (mTapTimer) {
        mTapTimer->tickEvent.disconnect(this, &cOverlayControlButton::tapTimerTick);
        mTapTimer->stop();
    }
}

std::shared_ptr<cOverlayControlButton> makeOverlayButton(std::int32_t kind) {
    return std::make_shared<cOverlayControlButton>(zemMath::Rectangle<int>(0, 0, 10, 10), kind, true);
}

bool cOverlayControlButton::option(Option key) const {
    auto found = options.find(key);
    return found != options.end() && found->second;
}

// Null without an image set and also when the set is of the other type, so callers test the result
// before using it.
cImageButtonImageSet* cOverlayControlButton::buttonImageSet() const {
    return dynamic_cast<cImageButtonImageSet*>(mImageSet.get());
}

cImageToggleButtonImageSet* cOverlayControlButton::toggleImageSet() const {
    return dynamic_cast<cImageToggleButtonImageSet*>(mImageSet.get());
}

void cOverlayControlButton::setTracking(bool tracking) {
    // The old tracking value is read before the base class stores the new one. In the other order
    // the change from tracking to not tracking could not be seen here, and the highlight would
    // stay.
    if (isTracking() && !tracking) setVisualState(0);
    cOverlayControl::setTracking(tracking);
}

bool cOverlayControlButton::acceptsFocus() { return !option(refusesFocus); }

void cOverlayControlButton::enabledChanged() {
    // Needed besides setVisualState, which repaints only when the state number changes: a button
    // already in state 0 still has to swap its colours and image.
    invalidate();
    setVisualState(0);
}

void cOverlayControlButton::showingChanged() {
    invalidate();
    setVisualState(0);
    invalidate();
}

void cOverlayControlButton::manipulationEnded() { setVisualState(0); }

bool cOverlayControlButton::handlesTap() { return true; }

bool cOverlayControlButton::hasImageSet() { return mImageSet != nullptr; }

void cOverlayControlButton::setTitle(const zemCore::cString& title) {
    if (title == mTitle) return;
    mTitle = title;
    titleChanged.fire(mTitle);
    setNeedsLayout();
    invalidate();
}

zemCore::cString cOverlayControlButton::getTitle() { return mTitle; }

void cOverlayControlButton::setImageSet(std::shared_ptr<cImageSet> imageSet) {
    mImageSet = std::move(imageSet);
    // An auto-sized button takes its size from the set's normal image, so a new set needs a layout
    // and not just a repaint.
    setNeedsLayout();
    invalidate();
}

void cOverlayControlButton::setImageAlignment(zemGraphics::Alignment alignment) {
    if (alignment == mImageAlignment) return;
    mImageAlignment = alignment;
    invalidate();
}

void cOverlayControlButton::setVisualState(int state) {
    const bool changed = state != mVisualState;
    // The state is stored even while the button is hidden; only the repaint is skipped.
    mVisualState = state;
    if (changed && isVisible()) invalidate();
}

// Checked state.

void cOverlayControlButton::setChecked(bool value) {
    // While a change is under way, further calls are dropped, including those from listeners and
    // the one setTriState makes when it is called from below.
    if (mInSetChecked || value == mChecked) return;
    mInSetChecked = true;
    bool proposed = value;
    checkedChanging.fire(proposed);
    // A listener put the current value back, so nothing changes and checkedChanged stays silent.
    // The guard must be cleared on this path too, or later calls would all be ignored.
    if (proposed == mChecked) {
        mInSetChecked = false;
        return;
    }
    mChecked = proposed;
    checkedChanged.fire(mChecked);
    // Skipped when setTriState is the caller, as it stores its own value afterwards. Without the
    // test, going from 0 to 2 with mixedIsChecked set would pass through 1 and fire
    // triStateChanged twice. On a three-state button, checkedChanged listeners still read the old
    // triState.
    if (mKind == 2 && !mInSetTriState) setTriState(mChecked ? checkedTriState : uncheckedTriState);
    invalidate();
    mInSetChecked = false;
}

void cOverlayControlButton::setTriState(std::int32_t value) {
    if (value == mTriState) return;
    bool cancel = false;
    // The value is passed by copy, so a listener can stop the change but not alter it.
    triStateChanging.fire(value, cancel);
    if (cancel) return;
    mInSetTriState = true;
    bool agreed = true;
    if (value == 0 || value == 1 || value == 2) {
        // Brings checked into line first and goes on only if it took the wanted value. From 0 to
        // 1, a checkedChanging listener that answers false leaves mChecked false, so agreed is
        // false, mTriState stays 0 and triStateChanged does not fire. From 1 to 2 with
        // mixedIsChecked set, setChecked finds nothing to do and no checked event fires.
        const bool wanted = value == 0 ? false : value == 1 ? true : mixedIsChecked;
        setChecked(wanted);
        agreed = mChecked == wanted;
    }
    if (agreed) {
        mTriState = value;
        triStateChanged.fire(value);
    }
    mInSetTriState = false;
    invalidate();
}

// Actions.

void cOverlayControlButton::performAction() {
    // On toggles actionPerformed fires in two cases: the value changed, or toggleRules forbids the
    // change and the tap is only reported. A change that listeners refuse fires nothing. With
    // toggleRules at kTapMayUncheck, tapping an unchecked toggle gives 2 & 1 == 0, so the event
    // fires and mChecked stays false.
    if (mKind == 0) {
        actionPerformed.fire();
    } else if (mKind == 1) {
        const std::int32_t rule = mChecked ? kTapMayUncheck : kTapMayCheck;
        if ((toggleRules & rule) == 0) {
            actionPerformed.fire();
            return;
        }
        const bool before = mChecked;
        setChecked(!before);
        if (mChecked != before) actionPerformed.fire();
    } else if (mKind == 2) {
        // Only state 1 counts as on. Taps therefore go 0 to 1, 1 to 2 and 2 to 1, and never set 0;
        // that is left to the double tap.
        const bool fromOn = mTriState == 1;
        const std::int32_t rule = fromOn ? kTapMayUncheck : kTapMayCheck;
        if ((toggleRules & rule) == 0) {
            actionPerformed.fire();
            return;
        }
        const std::int32_t before = mTriState;
        setTriState(fromOn ? 2 : 1);
        if (mTriState != before) actionPerformed.fire();
    }
}

// Decides whether the tap request asks to wait for a second tap. A three-state button does so when
// toggleRules allows the change that performDoubleTapAction would make from the current state.
bool cOverlayControlButton::handlesDoubleTap() {
    if (doubleTapHandler) return true;
    if (mKind == 2) return (toggleRules & (mTriState == 0 ? kTapMayCheck : kTapMayUncheck)) != 0;
    return false;
}

void cOverlayControlButton::performDoubleTapAction() {
    if (doubleTapHandler && !doubleTapHandler(*this)) return;
    // Push buttons and plain toggles treat a double tap as one ordinary action.
    if (mKind != 2) {
        performAction();
        return;
    }
    // Goes from 0 to 1, and from 1 or 2 to 0. Unlike performAction, a change that toggleRules
    // forbids is not reported, since the event depends on the value having changed.
    const std::int32_t before = mTriState;
    if (mTriState == 0 && (toggleRules & kTapMayCheck) != 0)
        setTriState(1);
    else if ((mTriState == 1 || mTriState == 2) && (toggleRules & kTapMayUncheck) != 0)
        setTriState(0);
    if (mTriState != before) actionPerformed.fire();
}

// A subclass that returns true gets press-and-hold requested in handleTapBehaviorRequest.
// Right-button taps reach performSecondaryAction whatever this returns.
bool cOverlayControlButton::handlesSecondaryAction() { return false; }

void cOverlayControlButton::performSecondaryAction() {}

// Input.

void cOverlayControlButton::handleHitTest(const HitTestEventArg& event) {
    if (!isEnabled() || event.sourceEventType != EventSource::Mouse) return;
    const zemMath::Point2<float> point(static_cast<float>(event.location.x), static_cast<float>(event.location.y));
    // Passing true limits the highlight to the picture when the button has images and no title.
    setVisualState(hitTest(point, true) ? 1 : 0);
}

void cOverlayControlButton::handleTouch(const TouchEventArg& event) {
    if (!isEnabled() || event.fingerCount >= 2) return;
    switch (event.action) {
    case TouchAction::Contact:
        setVisualState(2);
        break;
    case TouchAction::Tapped:
    case TouchAction::DoubleTapped:
        // No mouse button means a finger tap, which leaves no pointer over the button: it either
        // flashes or goes straight back to normal. After a mouse tap the button stays highlighted.
        if (event.button == MouseButton::None) {
            if (flashOnTouchTap) {
                setVisualState(2);
                flashPressed();
            } else {
                setVisualState(0);
            }
        } else {
            setVisualState(1);
        }
        // The double tap is tested before the button, so a double tap with the right button also
        // runs the double-tap action.
        if (event.action == TouchAction::DoubleTapped)
            performDoubleTapAction();
        else if (event.button == MouseButton::Right)
            performSecondaryAction();
        else
            performAction();
        break;
    case TouchAction::NoTapped:
        setVisualState(0);
        break;
    case TouchAction::Held:
        performSecondaryAction();
        break;
    // Leaves the visual state alone; the tap results above settle it.
    case TouchAction::Released:
        break;
    }
}

void cOverlayControlButton::flashPressed() {
    // Created on the first flash and reused, so the tick handler is connected just once.
    if (!mTapTimer) {
        mTapTimer = std::make_shared<zemUtilities::cTimer>(zemUtilities::TimerMode::OneShot, kButtonTapFlashMs, false,
                                                           "overlayButtonTapTimer");
        mTapTimer->tickEvent.connect(this, &cOverlayControlButton::tapTimerTick);
    }
    mTapTimer->start();
}

void cOverlayControlButton::tapTimerTick(zemUtilities::cTimer&) { setVisualState(0); }

void cOverlayControlButton::handleTapBehaviorRequest(TapBehaviorRequestArg& request) {
    // Bits are added with |=, which keeps the ones already set in the request.
    if (handlesDoubleTap()) request.tapBehavior |= WaitForDoubleTap;
    if (handlesSecondaryAction()) request.tapBehavior |= RecognisePressAndHold;
    const auto x = static_cast<float>(request.location.x);
    const auto y = static_cast<float>(request.location.y);
    // The inset holds the distances from the touch point to the left, top, right and bottom edges.
    // On a 100 by 40 button touched at (30, 10) it is (30, 10, 70, 30), so it spans the whole
    // button.
    request.inset = zemMath::Inset<float>(x, y, static_cast<float>(getBounds().width) - x,
                                          static_cast<float>(getBounds().height) - y);
}

KeyEventAction cOverlayControlButton::handleKeyEvent(const cKeyEvent& event) {
    // A disabled button holding the focus must not act on Return.
    if (event.keyType() != kEnterKey || !isEnabled()) return KeyNotConsumed;
    // Return also takes the focus, and the key counts as consumed even if the action changes
    // nothing.
    setFocused(true);
    performAction();
    return KeyConsumed;
}

// Hit test and images.

bool cOverlayControlButton::hitTest(zemMath::Point2<float> point, bool imageOnly) {
    if (imageOnly && mImageSet && mTitle.isEmpty()) {
        // Uses the normal image and not the one on show, so the hit area does not shift as the
        // state changes.
        const zemMath::Rectangle<int> r = imageRect(normalImage());
        const int px = static_cast<int>(point.x);
        const int py = static_cast<int>(point.y);
        return r.x <= px && px <= r.x + r.width && r.y <= py && py <= r.y + r.height;
    }
    // Here the right and bottom edges are outside: a width of 100 accepts x from 0 up to, but not
    // including, 100.
    return point.x >= 0 && point.x < static_cast<float>(getBounds().width) && point.y >= 0 &&
           point.y < static_cast<float>(getBounds().height);
}

std::shared_ptr<zemImaging::cImage> cOverlayControlButton::getImage(int visualState, bool enabled) {
    if (!mImageSet) return nullptr;
    if (mKind == 0) {
        cImageButtonImageSet* set = buttonImageSet();
        if (!set) return nullptr;
        // The set's numbering differs from the visual states: normal 0 gives image 0, highlighted
        // 1 gives 3 and pressed 2 gives 1. Disabled gives 2 whatever the visual state.
        const int state = !enabled ? 2 : visualState == 2 ? 1 : visualState == 1 ? 3 : 0;
        return set->image(state);
    }
    cImageToggleButtonImageSet* set = toggleImageSet();
    if (!set) return nullptr;
    if (mKind == 1) return toggleImageForState(*set, mChecked, enabled, visualState == 1, visualState == 2);
    return triStateImageForState(*set, mTriState, enabled, visualState == 1, visualState == 2);
}

std::shared_ptr<zemImaging::cImage> cOverlayControlButton::currentStateImage() {
    std::shared_ptr<zemImaging::cImage> image = getImage(mVisualState, isEnabled());
    // A set without a picture for the highlighted or pressed state falls back to the one for state
    // 0. The result can still be null, which drawImage accepts.
    return image ? image : getImage(0, isEnabled());
}

// The reference picture for layout and hit testing, fixed per kind so that the button keeps its
// size from state to state.
std::shared_ptr<zemImaging::cImage> cOverlayControlButton::normalImage() {
    if (mKind == 0) {
        cImageButtonImageSet* set = buttonImageSet();
        return set ? set->image(0) : nullptr;
    }
    cImageToggleButtonImageSet* set = toggleImageSet();
    return set ? set->image(1) : nullptr;
}

zemMath::Rectangle<int> cOverlayControlButton::imageRect(const std::shared_ptr<zemImaging::cImage>& image) {
    if (!image) return {0, 0, 0, 0};
    int w = static_cast<int>(static_cast<float>(image->width()) * mImageScale);
    int h = static_cast<int>(static_cast<float>(image->height()) * mImageScale);
    const int width = getBounds().width;
    const int height = getBounds().height;
    // Fitting keeps the proportions and enlarges as well as shrinks. A 32 by 32 image in a 100 by
    // 40 button gets s = min(1.25, 3.125) and becomes 40 by 40. The size tests prevent a division
    // by zero.
    if (option(scaleImageToFit) && w > 0 && h > 0) {
        const float s = std::min(static_cast<float>(height) / static_cast<float>(h),
                                 static_cast<float>(width) / static_cast<float>(w));
        w = static_cast<int>(static_cast<float>(w) * s);
        h = static_cast<int>(static_cast<float>(h) * s);
    }
    const int a = mImageAlignment;
    // Alignment bits 1, 2 and 4 mean left, centre and right; 8, 16 and 32 mean top, middle and
    // bottom. The default 18 is 2 + 16, which puts a 40 by 40 image in a 100 by 40 button at (30,
    // 0). With a title the vertical bits are ignored and the image stays at the top, leaving the
    // space below for the text.
    const int x = (a & 1) ? 0 : (a & 2) ? (width - w) / 2 : (a & 4) ? width - w - 1 : 0;
    int y = 0;
    if (mTitle.isEmpty()) y = (a & 8) ? 0 : (a & 16) ? (height - h) / 2 : (a & 32) ? height - h : 0;
    return {x, y, w, h};
}

// Colours.

void cOverlayControlButton::getFillColors(zemMath::Color4<float>& fill, zemMath::Color4<float>& border) {
    if (mVisualState == 1) {
        fill = getThemeColor(6);
        border = getThemeColor(6);
    } else if (mVisualState == 2) {
        fill = getThemeColor(1);
        border = getThemeColor(6);
    } else {
        fill = getThemeColor(5);
        // Disabled wins over keyboard focus, and the focus border shows only in the normal state.
        border = getThemeColor(!isEnabled() ? 12 : hasKeyboardFocus() ? 11 : 10);
    }
}

zemMath::Color4<float> cOverlayControlButton::getTitleColor(int visualState, bool enabled) {
    // The normal push button's title takes the primary text colour: the
    // button title colour is near-white in the light theme, the colour of
    // the fill it would sit on, and dark grey in the dark theme, where the
    // fill is clear over a dark view.
    if (!mImageSet)
        return getThemeColor(!enabled ? 3 : visualState == 1 ? 26 : visualState == 0 && mKind == 0 ? 0 : 20);
    if (!enabled) return getThemeColor(29);
    // Keeps the table index below in range, since setVisualState accepts any number.
    if (visualState < 0 || visualState > 2) return getThemeColor(0);
    // Rows: normal, highlighted, pressed; columns: off, on, mixed.
    static constexpr int kButtonTitleColorIds[3][3] = {{20, 21, 22}, {26, 27, 28}, {23, 24, 25}};
    // setTriState also stores values outside 0 to 2; those use the "off" column. A checked toggle
    // that is pressed reads row 2, column 1, which is colour 24.
    const int value = mKind == 0 ? 0 : mKind == 1 ? (mChecked ? 1 : 0) : mTriState;
    return getThemeColor(kButtonTitleColorIds[visualState][value == 1 || value == 2 ? value : 0]);
}

// Layout and drawing.

void cOverlayControlButton::applyTitleFont() {
    // A font given by setTitleFont keeps its own size; otherwise the label's current font is
    // resized to the theme's. Measuring and drawing both call this, so the text is drawn at the
    // size it was measured.
    if (mTitleFont)
        mLabel->setFont(mTitleFont);
    else if (mLabel->font())
        mLabel->font()->setSize(getThemeMetric(4));
}

zemMath::Dimension2<int> cOverlayControlButton::measureTitle(cOverlayControlRenderer& renderer) {
    if (!mLabel) return {0, 0};
    // Goes through getTitle so that a title supplied by a subclass is the one measured.
    mLabel->setText(getTitle());
    applyTitleFont();
    const zemMath::Dimension2<float> size = renderer.measureText(*mLabel);
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

void cOverlayControlButton::layout(cOverlayControlRenderer& renderer) {
    const zemMath::Rectangle<int> bounds = getBounds();
    if (mImageSet) {
        if (isAutoSize()) {
            const std::shared_ptr<zemImaging::cImage> image = normalImage();
            int w = image ? static_cast<int>(static_cast<float>(image->width()) * mImageScale) : 0;
            int h = image ? static_cast<int>(static_cast<float>(image->height()) * mImageScale) : 0;
            if (!mTitle.isEmpty()) {
                const zemMath::Dimension2<int> t = measureTitle(renderer);
                // Without trimming the button widens to hold the title; with trimming the image
                // alone sets the width. A 32 by 32 image with a 50 by 14 title gives 50 by 49
                // untrimmed, the height being 32 + 14 + 3.
                if (mTitleTrimming == zemGraphics::TextTrimming::None) w = std::max(w, t.width);
                h += t.height + 3;
            }
            setBounds({bounds.x, bounds.y, w, h});
        }
    } else if (!mTitle.isEmpty() && isAutoSize()) {
        const zemMath::Dimension2<int> t = measureTitle(renderer);
        const int p = getThemeMetric(2);
        setBounds({bounds.x, bounds.y, t.width + 2 * p, t.height + 2 * p});
    }
    // Comes last so that the base class lays out with the new bounds.
    cOverlayControl::layout(renderer);
}

void cOverlayControlButton::drawBackground(cOverlayControlRenderer& renderer, const zemMath::Color4<float>& fill,
                                           const zemMath::Color4<float>& border) {
    // By default only a push button without images has a background.
    if (!option(alwaysDrawBackground) && (mImageSet || mKind != 0)) return;
    const int width = getBounds().width;
    const int height = getBounds().height;
    const auto radius = static_cast<float>(getThemeMetric(14));
    renderer.color = fill;
    renderer.fillRoundedRectangle(0, 0, width, height, radius, false);
    renderer.color = border;
    renderer.drawRoundedRectangle(0, 0, width, height, getThemeMetric(0), radius, false);
}

void cOverlayControlButton::drawImage(cOverlayControlRenderer& renderer,
                                      const std::shared_ptr<zemImaging::cImage>& image) {
    if (!image) return;
    // Replaces the border colour that drawBackground may have left in the renderer.
    renderer.color = {1, 1, 1, 1};
    renderer.drawImage(*image, imageRect(image));
}

void cOverlayControlButton::drawStateImage(cOverlayControlRenderer& renderer) {
    drawImage(renderer, currentStateImage());
}

void cOverlayControlButton::drawContent(cOverlayControlRenderer& renderer, zemGraphics::Alignment alignment,
                                        const zemMath::Color4<float>&, const zemMath::Color4<float>&,
                                        zemMath::Point2<int> offset) {
    const zemMath::Color4<float> colour = getTitleColor(mVisualState, isEnabled());
    // The label is filled afresh on each draw, which is why the setters for title font and
    // trimming only store their value.
    mLabel->setText(getTitle());
    mLabel->setTextColor(colour);
    mLabel->setTrimming(mTitleTrimming);
    mLabel->setAlignment(alignment);
    mLabel->setBounds(zemMath::Rectangle<float>(static_cast<float>(offset.x), static_cast<float>(offset.y),
                                                static_cast<float>(getBounds().width),
                                                static_cast<float>(getBounds().height)),
                      false);
    applyTitleFont();
    renderer.drawText(*mLabel);
}

void cOverlayControlButton::draw(cOverlayControlRenderer& renderer) {
    zemMath::Color4<float> fill;
    zemMath::Color4<float> border;
    getFillColors(fill, border);
    drawBackground(renderer, fill, border);
    // 34 is 2 + 32, bottom centre, which puts the title under the image or check box. A push
    // button without images uses 18, centred both ways.
    auto alignment = static_cast<zemGraphics::Alignment>(34);
    if (mImageSet) {
        drawStateImage(renderer);
    } else if (mKind == 0) {
        alignment = static_cast<zemGraphics::Alignment>(18);
    } else {
        const int width = getBounds().width;
        const float th = static_cast<float>(measureTitle(renderer).height);
        // The box is the largest square that fits above the title. In a 60 by 50 button with a
        // title 14 high, s is min(60, 36) = 36 and x is 12.
        const float s = std::min(static_cast<float>(width), static_cast<float>(getBounds().height) - th);
        const float x = (static_cast<float>(width) - s) * 0.5f;
        renderer.color = getThemeColor(mVisualState == 1 ? 26 : 20);
        renderer.drawRoundedRectangle(x, 0.0f, s, s, 2.0f, 0.0f, false);
        // The cross follows mChecked and not mTriState, so the mixed state looks like "on" when
        // mixedIsChecked is set and like "off" otherwise.
        if (mChecked) {
            renderer.drawLine(2.0f, x, 0.0f, x + s - 2, s - 2);
            renderer.drawLine(2.0f, x, s - 2, x + s - 2, 0.0f);
        }
    }
    drawContent(renderer, alignment, fill, border, {0, 0});
}

}  // namespace zemUI
