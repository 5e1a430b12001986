#pragma once

#include "ui/overlay/cOverlayControl.h"

#include "canvas/cTextRegion.h"
#include "core/math/Dimension2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace zemGraphics {
class cFont;
}

namespace zemImaging {
class cImage;
}

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

class cImageSet;
class cImageButtonImageSet;
class cImageToggleButtonImageSet;

// The one button of the overlay layer: a push button (kind 0), a toggle
// (kind 1) or a three-state toggle (kind 2). It shows a title, optionally an
// image per state from an image set (a cImageButtonImageSet for push
// buttons, a cImageToggleButtonImageSet for toggles), and a drawn check box
// for toggles without images.
//
// Visual states: 0 normal, 1 highlighted (the mouse over the hit area),
// 2 pressed (a contact down, and for 300 ms after a finger tap when
// flashOnTouchTap is set). It acts on a tap, a double tap and Return. A
// disabled button ignores pointer and touch input and does not act on Return.
//
// checked and triState move together on a three-state button; the re-entry
// guards make setChecked and setTriState safe to call from each other's
// listeners. Main thread only, the flash timer included.
class cOverlayControlButton : public cOverlayControl {
public:
    enum Option : int { scaleImageToFit = 0, alwaysDrawBackground = 1, refusesFocus = 2 };
    // toggleRules bits.
    static constexpr std::int32_t kTapMayCheck = 1;
    static constexpr std::int32_t kTapMayUncheck = 2;

    using DoubleTapHandler = std::function<bool(cOverlayControlButton&)>;

    zemCore::EventBase<> actionPerformed;
    zemCore::EventBase<const zemCore::cString&> titleChanged;
    zemCore::EventBase<bool> checkedChanged;
    // Listeners may rewrite the proposed value.
    zemCore::EventBase<bool&> checkedChanging;
    zemCore::EventBase<std::int32_t> triStateChanged;
    // (proposed value, cancel): a listener that sets cancel stops the change.
    zemCore::EventBase<std::int32_t, bool&> triStateChanging;

    cOverlayControlButton(const zemMath::Rectangle<int>& bounds, std::int32_t kind, bool flashOnTouchTap);
    ~cOverlayControlButton() override;

    void setTracking(bool tracking) override;
    bool acceptsFocus() override;
    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;
    void enabledChanged() override;
    void showingChanged() override;
    KeyEventAction handleKeyEvent(const cKeyEvent& event) override;
    void manipulationEnded() override;
    void handleHitTest(const HitTestEventArg& event) override;
    void handleTouch(const TouchEventArg& event) override;
    void handleTapBehaviorRequest(TapBehaviorRequestArg& request) override;
    bool handlesTap() override;

    virtual bool hasImageSet();
    // In the button's own coordinates. With imageOnly, an image set and no
    // title only the normal image's rectangle (edges included) counts.
    virtual bool hitTest(zemMath::Point2<float> point, bool imageOnly);
    virtual void getFillColors(zemMath::Color4<float>& fill, zemMath::Color4<float>& border);
    virtual void drawBackground(cOverlayControlRenderer& renderer, const zemMath::Color4<float>& fill,
                                const zemMath::Color4<float>& border);
    // Draws the title in the alignment over the whole button moved by the
    // offset; the colours are there for subclasses.
    virtual void drawContent(cOverlayControlRenderer& renderer, zemGraphics::Alignment alignment,
                             const zemMath::Color4<float>& fill, const zemMath::Color4<float>& border,
                             zemMath::Point2<int> offset);
    virtual void drawImage(cOverlayControlRenderer& renderer, const std::shared_ptr<zemImaging::cImage>& image);
    virtual void drawStateImage(cOverlayControlRenderer& renderer);
    virtual zemCore::cString getTitle();
    virtual zemMath::Color4<float> getTitleColor(int visualState, bool enabled);
    // None without an image set or when the set lacks the state's picture.
    virtual std::shared_ptr<zemImaging::cImage> getImage(int visualState, bool enabled);
    virtual void setVisualState(int state);
    virtual void performAction();
    virtual bool handlesDoubleTap();
    virtual void performDoubleTapAction();
    virtual bool handlesSecondaryAction();
    // A hook for press-and-hold and right-button taps.
    virtual void performSecondaryAction();

    std::int32_t getKind() const { return mKind; }
    int getVisualState() const { return mVisualState; }

    // An equal title changes nothing.
    void setTitle(const zemCore::cString& title);
    const std::shared_ptr<cImageSet>& getImageSet() const { return mImageSet; }
    void setImageSet(std::shared_ptr<cImageSet> imageSet);
    zemGraphics::Alignment getImageAlignment() const { return mImageAlignment; }
    void setImageAlignment(zemGraphics::Alignment alignment);
    void setTitleFont(std::shared_ptr<zemGraphics::cFont> font) { mTitleFont = std::move(font); }
    zemGraphics::TextTrimming getTitleTrimming() const { return mTitleTrimming; }
    void setTitleTrimming(zemGraphics::TextTrimming trimming) { mTitleTrimming = trimming; }
    float getImageScale() const { return mImageScale; }
    void setImageScale(float scale) { mImageScale = scale; }

    bool isChecked() const { return mChecked; }
    void setChecked(bool value);
    std::int32_t getTriState() const { return mTriState; }
    void setTriState(std::int32_t value);

    // Where an image is drawn, in the button's own coordinates; empty for
    // none.
    zemMath::Rectangle<int> imageRect(const std::shared_ptr<zemImaging::cImage>& image);
    zemMath::Dimension2<int> measureTitle(cOverlayControlRenderer& renderer);

    // Switches read by key; a missing key reads false.
    std::map<int, bool> options;
    std::int32_t toggleRules = kTapMayCheck | kTapMayUncheck;
    // The checked value that goes with triState 2.
    bool mixedIsChecked = true;
    // The triState taken when checked becomes true or false.
    std::int32_t checkedTriState = 1;
    std::int32_t uncheckedTriState = 0;
    // Asked before a double tap acts; false stops it.
    DoubleTapHandler doubleTapHandler;
    bool flashOnTouchTap;

private:
    bool option(Option key) const;
    cImageButtonImageSet* buttonImageSet() const;
    cImageToggleButtonImageSet* toggleImageSet() const;
    std::shared_ptr<zemImaging::cImage> currentStateImage();
    std::shared_ptr<zemImaging::cImage> normalImage();
    void applyTitleFont();
    void flashPressed();
    void tapTimerTick(zemUtilities::cTimer& timer);

    const std::int32_t mKind;
    zemCore::cString mTitle;
    std::shared_ptr<zemGraphics::cFont> mTitleFont;
    zemGraphics::TextTrimming mTitleTrimming = zemGraphics::TextTrimming::None;
    std::shared_ptr<zemGraphics::cTextRegion> mLabel;
    std::shared_ptr<cImageSet> mImageSet;
    float mImageScale = 1.0f;
    zemGraphics::Alignment mImageAlignment = static_cast<zemGraphics::Alignment>(18);
    bool mChecked = false;
    bool mInSetChecked = false;
    std::int32_t mTriState = 0;
    bool mInSetTriState = false;
    int mVisualState = 0;
    std::shared_ptr<zemUtilities::cTimer> mTapTimer;
};

// A new button with bounds (0, 0, 10, 10) that flashes on finger taps.
std::shared_ptr<cOverlayControlButton> makeOverlayButton(std::int32_t kind);

}  // namespace zemUI
