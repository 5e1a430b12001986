/*
 * Measures, lays out and paints an image button from its current image set, label, text location
 * and gap. drawThemed and drawClassic share one order: background, frame, layoutContent,
 * paintContent, focus rectangle. They differ in the label, which the themed path draws on the
 * canvas and the classic path draws with GDI after it. Layout works in device pixels and the
 * canvas in 96-DPI units, so paintContent converts between them. A change that affects the size
 * runs updatePreferredSize before the repaint.
 */
#include "platform/win32/widgets/cNativeImageButton.h"

#include "platform/win32/escapeAmpersands.h"

#include "canvas/cGraphics2D.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <cmath>
#include <string>
#include <utility>

#include "host/gdi/gdi.h"
#include "host/gdi/themes.h"
#include "host/window/windowPos.h"

namespace zemUI {

namespace {

using zemGraphics::Alignment;

// A filled triangle pointing down, in pixels: its top edge from (left, top)
// to (left + 7, top), its tip at (left + 3, top + 4), below the edge's
// middle; rows of whole pixels keep it sharp.
void drawDropDownMark(zemGraphics::cGraphics2D& canvas, int left, int top) {
    // Each row starts one pixel further right and is two pixels shorter, so the widths run 7, 5,
    // 3, 1 and the tip stays centred.
    for (int row = 0; row < 4; ++row) canvas.fillRectangle(left + row, top + row, 7 - 2 * row, 1);
}

// A negative amount shrinks the rectangle: {0, 0, 100, 30} by -3 becomes {3, 3, 97, 27}.
host::RECT inflated(const host::RECT& rect, int by) {
    return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

// a + b held within int's range.
int saturatingAdd(int a, int b) {
    // Added in 64 bits, as overflow of a signed int is undefined. A maximum size already at int's
    // limit stays there when an image's height is added.
    const auto sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

}  // namespace

cNativeImageButton::cNativeImageButton(std::shared_ptr<cImageButton> button)
    : cNativeImageButton(std::move(button), ClickResponse::ActionPerformed) {}

// Lets a derived peer choose its own response to a click; the public constructor fixes it to
// ActionPerformed.
cNativeImageButton::cNativeImageButton(std::shared_ptr<cImageButton> button, ClickResponse response)
    : cNativeOwnerDrawnButton(button, response), mImageButton(button) {
    if (!button) return;
    const auto join = mButtonEvents.joining(button, this);
    join(button->imageSetChanged, &cNativeImageButton::onImageSetChanged);
    join(button->textLocationChanged, &cNativeImageButton::onTextLocationChanged);
    join(button->imageTextGapChanged, &cNativeImageButton::onImageTextGapChanged);
    join(button->showsFocusRectChanged, &cNativeImageButton::onFlagChanged);
    join(button->showsMenuIndicatorChanged, &cNativeImageButton::onFlagChanged);
    // Inside a constructor this runs this class's version even while a derived peer is being
    // built, and it returns at once when there is no native window yet.
    updatePreferredSize();
}

cNativeImageButton::~cNativeImageButton() {
    mButtonEvents.disconnectAll();
}

std::shared_ptr<zemImaging::cImage> cNativeImageButton::stateImage(cImageSet& set, const sButtonState& state) const {
    // Disabled outranks pressed, and pressed outranks hot, so a button held down under the mouse
    // shows the pressed picture.
    const int wanted = !state.enabled ? kDisabled : state.pressed ? kPressed : state.hot ? kHot : kNormal;
    // A set need not have a picture for each state: one without a hot picture shows the normal one
    // under the mouse.
    if (auto image = set.image(wanted)) return image;
    return set.image(kNormal);
}

void cNativeImageButton::layoutContent(host::HWND window, host::HDC dc, host::RECT& textRect, host::RECT& imageRect,
                                       const zemImaging::cImage* image) const {
    auto button = getImageButton();
    host::RECT client{};
    // Leaving here keeps both rectangles as the caller set them, which is empty for the two
    // drawing methods.
    if (!dc || !button || !host::getClientRect(window, client)) return;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const float scale = getScaleFactor();
    // The scaled size is cut to whole pixels: 17 at a scale of 1.25 is 21.25 and becomes 21.
    const int iw = image ? static_cast<int>(std::trunc(scale * static_cast<float>(image->width()))) : 0;
    const int ih = image ? static_cast<int>(std::trunc(scale * static_cast<float>(image->height()))) : 0;
    const cString& label = button->getText();
    const TextLocation location = button->getTextLocation();
    const auto centred = [&] {
        imageRect.left = width / 2 - iw / 2;
        imageRect.top = height / 2 - ih / 2;
        imageRect.right = imageRect.left + iw;
        imageRect.bottom = imageRect.top + ih;
    };
    if (image && (label.isEmpty() || location == TextLocation::ImageOnly)) {
        centred();
        return;
    }
    if (!image) {
        if (!label.isEmpty()) textRect = client;
        return;
    }
    // Centres the image on both axes first; the switch then moves it along one axis only, so it
    // stays centred on the other.
    centred();
    textRect = client;
    host::SIZE extent{};
    (void)host::getTextExtentPoint32(dc, std::u16string(label.wideChars()), extent);
    const int gap = button->getImageTextGap();
    // Half the size of the block that image, gap and label form together. With an image 32 wide, a
    // gap of 8 and a label 60 wide, cx is 50.
    const int cx = (gap + extent.cx + iw) / 2;
    const int cy = (gap + extent.cy + ih) / 2;
    switch (location) {
        case TextLocation::Below:
            imageRect.top = height / 2 - cy;
            imageRect.bottom = imageRect.top + ih;
            textRect.top += ih + gap;
            break;
        case TextLocation::Left:
            // In a client area 200 wide, those numbers put the image at 118 to 150. The text
            // rectangle ends at 160, so the centred label covers 50 to 110, with the gap of 8
            // before the image.
            imageRect.left = width / 2 + extent.cx + gap - cx;
            imageRect.right = imageRect.left + iw;
            textRect.right -= iw + gap;
            break;
        case TextLocation::Right:
            // The mirror case: the image covers 50 to 82 and the text rectangle starts at 40. The
            // label centred in it covers 90 to 150, so the whole block spans 50 to 150.
            imageRect.left = width / 2 - cx;
            imageRect.right = imageRect.left + iw;
            textRect.left += iw + gap;
            break;
        case TextLocation::Above:
            imageRect.top = height / 2 + extent.cy + gap - cy;
            imageRect.bottom = imageRect.top + ih;
            textRect.bottom -= ih + gap;
            break;
        default:
            break;
    }
}

std::shared_ptr<zemImaging::cImage> cNativeImageButton::imageFor(const sButtonDrawState& state) const {
    auto button = getImageButton();
    auto set = button ? button->getImageSet() : nullptr;
    // A button without an image set gives null, which layoutContent takes as a label alone.
    return set ? stateImage(*set, paintState(state)) : nullptr;
}

void cNativeImageButton::paintContent(zemGraphics::cGraphics2D& canvas, const host::DRAWITEMSTRUCT& item,
                                      const sButtonDrawState& state, const zemImaging::cImage* image,
                                      const host::RECT& textRect, const host::RECT& imageRect, bool label) {
    auto button = getImageButton();
    if (!button) return;
    // The layout is in device pixels; the canvas draws in 96-DPI units.
    const int dpi = static_cast<int>(getWindowDpi());
    // At 144 DPI, 30 pixels become 20 units.
    const auto units = [dpi](int pixels) { return static_cast<float>(host::mulDiv(pixels, 96, dpi)); };
    if (image)
        canvas.drawImage(*image, host::mulDiv(imageRect.left, 96, dpi), host::mulDiv(imageRect.top, 96, dpi),
                         host::mulDiv(imageRect.right - imageRect.left, 96, dpi),
                         host::mulDiv(imageRect.bottom - imageRect.top, 96, dpi), 1.0f);
    if (button->showsMenuIndicator()) {
        const float scale = canvas.getScale();
        // The mark is measured in pixels, so the canvas scale is set to 1 for it and put back
        // afterwards; otherwise the label drawn below would come out at the wrong size.
        canvas.setScale(1.0f);
        canvas.setColor({0, 0, 0, 1});
        // The mark's four rows end at the image's lower edge: with the item's right side at 80 and
        // the image's bottom at 30 it covers columns 73 to 79 and rows 26 to 29.
        drawDropDownMark(canvas, item.rcItem.right - 7, imageRect.bottom - 4);
        canvas.setScale(scale);
    }
    if (!label) return;
    const TextLocation location = button->getTextLocation();
    const auto width = static_cast<float>(button->getBounds().width);
    const auto height = static_cast<float>(button->getBounds().height);
    const Color4<float> ink = labelColor(state.hot, state.pressed, state.disabled);
    // Above and below, the laid-out text rectangle is not used: the label is aligned to an edge of
    // the button's own bounds, less 6 units of height. In a button 60 high, a label below ends at
    // 54.
    if (location == TextLocation::Below || location == TextLocation::Above) {
        const int edge = location == TextLocation::Below ? Alignment::Bottom : Alignment::Top;
        drawLabel(canvas, {0, 0, width, height - 6}, Alignment(Alignment::HCenter | edge), ink);
    } else {
        drawLabel(canvas,
                  {units(textRect.left), units(textRect.top), units(textRect.right - textRect.left),
                   units(textRect.bottom - textRect.top)},
                  Alignment(Alignment::HCenter | Alignment::VCenter), ink);
    }
}

void cNativeImageButton::drawThemed(host::HWND window, host::HTHEME theme, const host::DRAWITEMSTRUCT& item,
                                    const sButtonDrawState& state) {
    auto button = getImageButton();
    if (!button) return;
    // The background has its own canvas pass because the frame is drawn straight to the device
    // context: it must lie over the background and under the image and label.
    paintCanvas([&](zemGraphics::cGraphics2D& canvas) { paintBackground(canvas, logicalSize(item)); });
    const bool bordered = button->showsFocusRect();
    (void)host::setBkMode(item.hDC, host::TRANSPARENT);
    if (bordered) (void)host::drawThemeBackground(theme, item.hDC, host::BP_PUSHBUTTON, state.themeState, item.rcItem);
    // Held until the end of the method, since layout and painting get only a raw pointer to the
    // image.
    const auto image = imageFor(state);
    host::RECT textRect{};
    host::RECT imageRect{};
    layoutContent(window, item.hDC, textRect, imageRect, image.get());
    // With no image to show, the label appears even when the location is ImageOnly, so the button
    // is not left blank.
    const bool label = !image || button->getTextLocation() != TextLocation::ImageOnly;
    paintCanvas([&](zemGraphics::cGraphics2D& canvas) {
        paintContent(canvas, item, state, image.get(), textRect, imageRect, label);
    });
    if (state.focused && state.showFocus && bordered) (void)host::drawFocusRect(item.hDC, inflated(item.rcItem, -3));
}

void cNativeImageButton::drawClassic(host::HWND window, const host::DRAWITEMSTRUCT& item,
                                     const sButtonDrawState& state) {
    auto button = getImageButton();
    if (!button) return;
    paintCanvas([&](zemGraphics::cGraphics2D& canvas) {
        canvas.setColor(parentBackgroundColor());
        canvas.clear();
    });
    const host::HDC dc = item.hDC;
    host::RECT frame = item.rcItem;
    (void)host::setBkMode(dc, host::TRANSPARENT);
    const bool bordered = button->showsFocusRect();
    if (bordered) {
        if (state.focused) {
            (void)host::frameRect(dc, frame, reinterpret_cast<host::HBRUSH>(host::getStockObject(host::BLACK_BRUSH)));
            // The black focus border takes one pixel, so the button frame and the later focus
            // rectangle move in with it. An item of 100 by 30 gets its focus rectangle at {4, 4,
            // 96, 26}, not {3, 3, 97, 27}.
            frame = inflated(frame, -1);
        }
        (void)host::fillRect(dc, frame, host::getSysColorBrush(host::COLOR_BTNFACE));
        // A pressed button gets a flat, shadow-coloured outline in place of the raised push-button
        // frame.
        if (state.pressed)
            (void)host::frameRect(dc, frame, host::getSysColorBrush(host::COLOR_BTNSHADOW));
        else
            (void)host::drawFrameControl(dc, frame, host::DFC_BUTTON,
                                         host::DFCS_BUTTONPUSH | (state.hot ? host::DFCS_HOT : 0u));
    }
    const auto image = imageFor(state);
    host::RECT textRect{};
    host::RECT imageRect{};
    layoutContent(window, dc, textRect, imageRect, image.get());
    // The image into its rectangle, as with visual styles: the canvas has
    // no drawing at a point alone.
    paintCanvas([&](zemGraphics::cGraphics2D& canvas) {
        // The label is turned off here because it is drawn below with GDI, in the system colours.
        paintContent(canvas, item, state, image.get(), textRect, imageRect, false);
    });
    const cString& text = button->getText();
    if ((!image || button->getTextLocation() != TextLocation::ImageOnly) && !text.isEmpty()) {
        // The control's own text: every ampersand shown.
        const std::u16string shown(escapeAmpersands(text).wideChars());
        constexpr host::UINT format = host::DT_SINGLELINE | host::DT_VCENTER | host::DT_CENTER;
        if (state.disabled) {
            // Disabled text looks engraved: a highlight copy one pixel right and down goes first,
            // then the shadow-coloured text over it. In the other order the highlight would cover
            // the text.
            host::RECT embossed = host::offsetRect(textRect, 1, 1);
            (void)host::setTextColor(dc, host::getSysColor(host::COLOR_BTNHIGHLIGHT));
            (void)host::drawText(dc, shown, embossed, format);
            (void)host::setTextColor(dc, host::getSysColor(host::COLOR_BTNSHADOW));
        } else {
            (void)host::setTextColor(dc, host::getSysColor(host::COLOR_BTNTEXT));
        }
        host::RECT inPlace = textRect;
        (void)host::drawText(dc, shown, inPlace, format);
    }
    if (state.focused && state.showFocus && bordered) (void)host::drawFocusRect(dc, inflated(frame, -3));
}

void cNativeImageButton::updatePreferredSize() {
    auto button = getImageButton();
    if (!button || !getNativeWindow()) return;
    const bool hasLabel = !button->getText().isEmpty();
    // Comes first, so the minimum and maximum read further down already allow for the label before
    // the image is added to them.
    if (hasLabel) cNativeButton::updatePreferredSize();
    auto set = button->getImageSet();
    const Dimension2<int> image = set ? set->size() : Dimension2<int>{0, 0};
    const bool hasImage = image.width > 0 || image.height > 0;
    const TextLocation location = button->getTextLocation();
    const int spacing = button->getImageTextGap();
    if (hasImage && (!hasLabel || location == TextLocation::ImageOnly)) {
        // Without a label, a picture of 32 by 32 asks for 40 by 40, or for exactly 32 by 32 when
        // the button sizes to its image.
        const Dimension2<int> minimum =
            button->isSizeToImage() ? image : Dimension2<int>{image.width + 8, image.height + 8};
        setNativeMinimumSize(minimum);
        button->setPreferredSize(minimum);
        return;
    }
    // With a label alone, the sizes set by the base class stand.
    if (!hasImage && hasLabel) return;
    const Dimension2<int> minimum = getNativeMinimumSize();
    const Dimension2<int> maximum = getNativeMaximumSize();
    switch (location) {
        case TextLocation::Left:
        case TextLocation::Right: {
            // Beside the label the image needs height, not just width: a picture 32 high raises a
            // lower maximum height to 42, while a larger maximum stays.
            setNativeMaximumSize({maximum.width, std::max(maximum.height, image.height + 10)});
            // With a minimum of 60 by 23, an image 32 wide and a gap of 8, the minimum becomes 100
            // by 23 and the preferred size below 140 by 23.
            const Dimension2<int> wider{saturatingAdd(minimum.width, spacing + image.width), minimum.height};
            setNativeMinimumSize(wider);
            // The label's wish already spans the minimum; the image and the
            // gap come on top of it once more.
            button->setPreferredSize({saturatingAdd(wider.width, spacing + image.width), wider.height});
            break;
        }
        case TextLocation::Above:
        case TextLocation::Below: {
            // Stacked, the heights add up and the width only has to hold the wider part. A minimum
            // of 60 by 23 with an image of 32 by 32 and a gap of 4 becomes 60 by 59.
            const int extra = spacing + image.height;
            setNativeMaximumSize({maximum.width, saturatingAdd(maximum.height, extra)});
            const Dimension2<int> taller{std::max(minimum.width, image.width + 10),
                                         saturatingAdd(minimum.height, extra)};
            setNativeMinimumSize(taller);
            button->setPreferredSize(taller);
            break;
        }
        default:
            break;
    }
}

void cNativeImageButton::onImageSetChanged(std::shared_ptr<cImageSet>) {
    updatePreferredSize();
    repaint();
}

void cNativeImageButton::onTextLocationChanged(TextLocation) {
    updatePreferredSize();
    repaint();
}

void cNativeImageButton::onImageTextGapChanged(int) {
    updatePreferredSize();
    repaint();
}

// The focus rectangle and menu indicator flags play no part in updatePreferredSize, so a repaint
// is enough.
void cNativeImageButton::onFlagChanged(bool) { repaint(); }

}  // namespace zemUI
