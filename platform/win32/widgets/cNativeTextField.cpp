#include "platform/win32/widgets/cNativeTextField.h"

#include "platform/win32/detail/ComponentFont.h"
#include "platform/win32/detail/drawOnDC.h"
#include "platform/win32/detail/toU16String.h"
#include "platform/win32/SystemTheme.h"

#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/input/AppsUseLightTheme.h"
#include "ui/menus/ClipboardText.h"

#include "canvas/cGDIPlusGraphics2D.h"

#include "core/math/Color4.h"

#include "host/window/cursors.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/gdi/controls/standardControls.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace zemUI {

namespace {

// The frame's corner radius in logical units.
constexpr float kFrameRadius = 5.0f;
constexpr unsigned kAlignmentStyles = host::ES_CENTER | host::ES_RIGHT;

unsigned alignmentStyle(int alignment) {
    if (alignment == 2) return host::ES_CENTER;
    if (alignment == 4) return host::ES_RIGHT;
    return host::ES_LEFT;
}

// The frame and fill of every text field, set by the first field's peer
// from the app mode of that moment: fields made later look alike even if
// the mode changes meanwhile.
struct sTextFieldColours {
    bool dark = false;
    zemMath::Color4<unsigned char> frame{0, 0, 0, 0};
    zemMath::Color4<unsigned char> fill{0, 0, 0, 0};
    // Made at the first colour request of any field, from the fill of that
    // moment, and shared by all of them for the rest of the process.
    host::HBRUSH background = nullptr;
};

sTextFieldColours& textFieldColours() {
    static sTextFieldColours colours;
    return colours;
}

void setTextFieldColoursOnce() {
    auto& colours = textFieldColours();
    if (colours.frame.alpha != 0) return;
    colours.dark = appsUseLightTheme();
    colours.frame = colours.dark ? zemMath::Color4<unsigned char>{43, 49, 54, 255}
                                 : zemMath::Color4<unsigned char>{224, 230, 234, 255};
    colours.fill = colours.dark ? zemMath::Color4<unsigned char>{40, 46, 52, 255}
                                : zemMath::Color4<unsigned char>{255, 255, 255, 255};
}

zemMath::Color4<float> colourOf(const zemMath::Color4<unsigned char>& colour) {
    return {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, colour.alpha / 255.0f};
}

host::COLORREF colorRefOf(const zemMath::Color4<unsigned char>& colour) {
    return host::rgb(colour.red, colour.green, colour.blue);
}

void setFlag(bool& flag, bool value, zemCore::EventBase<bool>& changed) {
    if (flag == value) return;
    flag = value;
    changed.fire(value);
}

// Messages after which the control's caret or selection may have moved.
bool maySelect(host::UINT message) {
    switch (message) {
        case host::WM_KEYDOWN:
        case host::WM_CHAR:
        case host::WM_LBUTTONDOWN:
        case host::WM_LBUTTONDBLCLK:
        case host::WM_LBUTTONUP:
        case host::WM_MOUSEMOVE:
        case host::EM_SETSEL:
        case host::EM_REPLACESEL:
        case host::EM_UNDO:
            return true;
        default:
            return false;
    }
}

// Work a field posts to its own window, to run after the message at hand.
constexpr host::UINT kFocusWork = host::WM_APP + 0x110;
constexpr host::UINT kFocusLossWork = host::WM_APP + 0x111;

// Each peer's own mark on its deferred work.
host::LPARAM nextDeferralToken() {
    static host::LPARAM last = 0;
    return ++last;
}

}  // namespace

cNativeTextField::cNativeTextField(std::shared_ptr<cTextField> field)
    : cWIN32Component(field), mDeferralToken(nextDeferralToken()) {
    if (!field) return;
    const auto join = mFieldEvents.joining(field, this);
    // After the base's own listener, which makes the window.
    join(field->displayableChanged, &cNativeTextField::onFieldDisplayableChanged);
    join(field->textChanged, &cNativeTextField::onTextChanged);
    join(field->alignmentChanged, &cNativeTextField::onAlignmentChanged);
    join(field->passwordChanged, &cNativeTextField::onPasswordChanged);
    join(field->placeholderChanged, &cNativeTextField::onPlaceholderChanged);
    join(field->effectiveEnabledChanged, &cNativeTextField::onFieldEnabledChanged);
    // After the base's own listener, which moves the window to its new pixels.
    join(field->boundsChanged, &cNativeTextField::onFieldBoundsChanged);
    join(field->caretPositionWillChange, &cNativeTextField::clampCaretPosition);
    // After the base's own listeners, which show or hide the window.
    join(field->visibleChanged, &cNativeTextField::onFieldVisibilityChanged);
    join(field->effectiveVisibleChanged, &cNativeTextField::onFieldVisibilityChanged);
    setTextFieldColoursOnce();
}

cNativeTextField::~cNativeTextField() {
    mFieldEvents.disconnectAll();
    if (mPopupPane) mPopupPane->selectionChanged.removeListener(reinterpret_cast<std::uintptr_t>(this));
    dropCompletionPopup();
}

std::shared_ptr<cTextField> cNativeTextField::getField() const {
    // Made from a cTextField: its component is one.
    return std::static_pointer_cast<cTextField>(getComponent());
}

cWIN32Component::sWindowClass cNativeTextField::getWindowClass() const {
    return {host::WC_EDIT, true};
}

unsigned cNativeTextField::getWindowStyle() const {
    unsigned style = host::WS_CHILD | host::WS_CLIPSIBLINGS | host::WS_TABSTOP | host::ES_AUTOHSCROLL;
    if (auto field = getField()) {
        style |= alignmentStyle(field->getAlignment());
        if (field->isPassword()) style |= host::ES_PASSWORD;
    }
    return style;
}

unsigned cNativeTextField::getExtendedWindowStyle() const {
    return host::WS_EX_CLIENTEDGE;
}

bool cNativeTextField::isTextInput() const {
    return true;
}

bool cNativeTextField::hasFocus() const {
    return mHasFocus;
}

bool cNativeTextField::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                     host::LRESULT& result) {
    if (handleIconMouse(message, lParam, result)) return true;
    switch (message) {
        case host::WM_NCCALCSIZE: {
            auto& client = *reinterpret_cast<host::RECT*>(lParam);
            const host::RECT window = client;
            result = callDefaultProcedure(message, wParam, lParam);
            mFrameWidths = {client.left - window.left, client.top - window.top, window.right - client.right,
                            window.bottom - client.bottom};
            // Room for the text's margin on the left and for the icon on the right.
            const float s = static_cast<float>(getWindowDpi()) / 96.0f;
            client.left += 4;
            client.right -= static_cast<int>(static_cast<float>(static_cast<int>(s * 15.0f) + 8) + 2.0f * s);
            client.right = std::max(client.left, client.right);
            updatePreferredSize();
            result = 0;
            return true;
        }
        case host::WM_NCPAINT:
            // The control's own border is not drawn: the frame is ours.
            paintFrame();
            // The frame's fill covered the text: the control paints it again.
            host::invalidateRect(getNativeWindow(), nullptr, false);
            host::updateWindow(getNativeWindow());
            result = 0;
            return true;
        case host::WM_NCHITTEST: {
            if (!mClearIconVisible) break;
            host::POINT point = pointInParent(message, lParam);
            const host::RECT icon = clearIconRect();
            if (point.x < icon.left || point.x >= icon.right || point.y < icon.top || point.y >= icon.bottom) break;
            result = host::HTBORDER;
            return true;
        }
        case host::WM_SETCURSOR:
            if (host::loWord(static_cast<host::WPARAM>(lParam)) == host::HTCLIENT && !mPressing) break;
            host::setCursor(host::IDC_ARROW);
            result = 1;
            return true;
        case host::WM_PAINT:
            // The frame lies under the control's client area: painted first.
            paintFrame();
            result = callDefaultProcedure(message, wParam, lParam);
            return true;
        case host::WM_SETFOCUS:
            // The base records the focus owner and leaves the rest.
            cWIN32Component::handleMessage(message, wParam, lParam, result);
            result = callDefaultProcedure(message, wParam, lParam);
            onFocusTaken();
            return true;
        case host::WM_KILLFOCUS:
            result = callDefaultProcedure(message, wParam, lParam);
            onFocusLost();
            return true;
        case kFocusWork:
        case kFocusLossWork:
            runDeferred(message, lParam);
            result = 0;
            return true;
        default:
            break;
    }
    if (cWIN32Component::handleMessage(message, wParam, lParam, result)) return true;
    if (!maySelect(message)) return false;
    result = callDefaultProcedure(message, wParam, lParam);
    syncSelection();
    return true;
}

bool cNativeTextField::handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM,
                                          host::LRESULT& result) {
    switch (message) {
        case host::WM_COMMAND:
            if (host::hiWord(wParam) != host::EN_CHANGE) return false;
            if (!mSettingControlText) onUserEdit();
            result = 0;
            return true;
        case host::WM_CTLCOLOREDIT:
        case host::WM_CTLCOLORSTATIC: {
            auto& colours = textFieldColours();
            const auto dc = reinterpret_cast<host::HDC>(wParam);
            if (mShowingPlaceholder)
                host::setTextColor(dc, colours.dark ? host::rgb(206, 207, 209) : host::getSysColor(host::COLOR_GRAYTEXT));
            else
                host::setTextColor(dc, colours.dark ? host::rgb(255, 255, 255) : host::rgb(0, 0, 0));
            const host::COLORREF background = colours.dark ? colorRefOf(colours.fill) : host::rgb(255, 255, 255);
            host::setBkColor(dc, background);
            if (!colours.background) colours.background = host::createSolidBrush(background);
            result = reinterpret_cast<host::LRESULT>(colours.background);
            return true;
        }
        default:
            return false;
    }
}

void cNativeTextField::onFieldDisplayableChanged(bool displayable) {
    auto field = getField();
    if (!displayable) {
        dropCompletionPopup();
        updateClipboardFlags();
        return;
    }
    if (!field || !getNativeWindow()) return;
    updateFont();
    // The control measured its client area before this peer saw its
    // messages: measured again, with the room for the icon (and the limits
    // of a field with completions).
    mClearIconVisible = !field->getText().isEmpty();
    recalculateFrame();
    // The control starts empty: it shows the field's text and selection,
    // which is no reason to show the completions.
    const bool suppressed = std::exchange(mSuppressPopup, true);
    setControlText(field->getText());
    mSuppressPopup = suppressed;
    const int start = field->getSelectionStart();
    const int end = field->getSelectionEnd();
    if (start >= 0 && end >= 0)
        host::sendMessage(getNativeWindow(), host::EM_SETSEL, static_cast<host::WPARAM>(start),
                          static_cast<host::LPARAM>(end));
    else
        host::sendMessage(getNativeWindow(), host::EM_SETSEL, static_cast<host::WPARAM>(field->getCaretPosition()),
                          static_cast<host::LPARAM>(field->getCaretPosition()));
    syncSelection();
}

cString cNativeTextField::controlText() const {
    const host::HWND window = getNativeWindow();
    if (!window) return {};
    const std::u16string text = host::getWindowText(window);
    return cString(text.c_str());
}

void cNativeTextField::setControlText(const cString& text) {
    if (!getNativeWindow()) return;
    showTextOrPlaceholder(text);
    syncSelection();
    refreshCompletions();
    updateClearIcon();
}

void cNativeTextField::showTextOrPlaceholder(const cString& text) {
    auto field = getField();
    if (!field) return;
    mShowingPlaceholder = !mHasFocus && field->getText().isEmpty();
    // A password field's placeholder is no secret: it reads as text, not dots.
    if (field->isPassword()) applyStyle(host::ES_PASSWORD, mShowingPlaceholder ? 0u : host::ES_PASSWORD);
    setWindowTextIfChanged(mShowingPlaceholder ? field->getPlaceholder() : text);
}

void cNativeTextField::setWindowTextIfChanged(const cString& text) {
    const host::HWND window = getNativeWindow();
    if (!window) return;
    const auto length = static_cast<std::size_t>(host::sendMessage(window, host::EM_LINELENGTH, 0, 0));
    // The first unit tells the control how many units the buffer holds.
    std::u16string line(length + 1, u'\0');
    line[0] = static_cast<char16_t>(length + 1);
    const auto copied = static_cast<std::size_t>(
        host::sendMessage(window, host::EM_GETLINE, 0, reinterpret_cast<host::LPARAM>(line.data())));
    line.resize(std::min(copied, length));
    const std::u16string wanted = detail::toU16String(text);
    if (line == wanted) return;
    const bool before = std::exchange(mSettingControlText, true);
    host::setWindowText(window, wanted);
    mSettingControlText = before;
    if (host::isWindowVisible(window)) host::invalidateRect(window, nullptr, true);
}

void cNativeTextField::onTextChanged(const cString& text) {
    // A user edit reaches the field first: the control holds that text already.
    if (!mHandlingUserEdit) setControlText(text);
}

void cNativeTextField::applyStyle(unsigned clear, unsigned set) {
    const host::HWND window = getNativeWindow();
    if (!window) return;
    const auto style = static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE));
    if (((style & ~clear) | set) == style) return;
    host::setWindowLongPtr(window, host::GWL_STYLE, static_cast<host::LONG_PTR>((style & ~clear) | set));
    host::invalidateRect(window, nullptr, true);
}

void cNativeTextField::onAlignmentChanged(int alignment) {
    applyStyle(kAlignmentStyles, alignmentStyle(alignment));
}

void cNativeTextField::onPasswordChanged(bool password) {
    applyStyle(host::ES_PASSWORD, password && !mShowingPlaceholder ? host::ES_PASSWORD : 0u);
    updateClipboardFlags();
}

void cNativeTextField::onPlaceholderChanged(const cString&) {
    if (auto field = getField()) showTextOrPlaceholder(field->getText());
}

void cNativeTextField::onFieldEnabledChanged(bool) {
    updateClipboardFlags();
    // The frame's fill follows.
    if (const host::HWND window = getNativeWindow()) host::invalidateRect(window, nullptr, true);
}

void cNativeTextField::clampCaretPosition(int& position, int) {
    auto field = getField();
    const auto length = field ? static_cast<int>(field->getText().length()) : 0;
    position = std::clamp(position, 0, length);
}

void cNativeTextField::onFieldVisibilityChanged(bool) {
    // The control measures its frame again, with the limits a field with
    // completions keeps.
    auto field = getField();
    if (field && field->isDisplayable() && hasCompletion()) recalculateFrame();
}

void cNativeTextField::onFieldBoundsChanged(const Rectangle<int>&, const Rectangle<int>&) {
    const host::HWND window = getNativeWindow();
    if (window && getWindowDpi() != mFontDpi) updateFont();
    // The window has moved already: the popup follows at once.
    if (isCompletionPopupShown()) placeCompletionPopup();
}

void cNativeTextField::updatePreferredSize() {
    auto field = getField();
    if (!field) return;
    constexpr int kHeight = 21;
    constexpr int kCompletionMinimumWidth = 40;
    setNativeMaximumSize({std::numeric_limits<int>::max(), kHeight});
    setNativeMinimumSize({field->getCompletionProvider() ? kCompletionMinimumWidth : 0, kHeight});
}

void cNativeTextField::updateFont() {
    auto field = getField();
    if (!field) return;
    const host::HWND window = getNativeWindow();
    if (!window) return;
    updatePreferredSize();
    mFontDpi = getWindowDpi();
    host::sendMessage(window, host::WM_SETFONT, reinterpret_cast<host::WPARAM>(componentFontHandle(*field, mFontDpi)),
                      1);
}

void cNativeTextField::onUserEdit() {
    auto field = getField();
    if (!field || !getNativeWindow()) return;
    const cString typed = controlText();
    // The placeholder's own text is no user's; an emptied control is.
    if (mShowingPlaceholder && !typed.isEmpty()) return;
    const bool before = std::exchange(mHandlingUserEdit, true);
    field->setText(typed);
    mHandlingUserEdit = before;
    if (field->getText() != typed) {
        // A listener kept or changed the text: the control shows what the
        // field holds, the caret at its end.
        setControlText(field->getText());
        const auto length = static_cast<host::WPARAM>(field->getText().length());
        host::sendMessage(getNativeWindow(), host::EM_SETSEL, length, static_cast<host::LPARAM>(length));
    }
    syncSelection();
    refreshCompletions();
    updateClearIcon();
}

void cNativeTextField::onFocusTaken() {
    auto field = getField();
    const host::HWND window = getNativeWindow();
    if (!field || !window) return;
    mHasFocus = true;
    showTextOrPlaceholder(field->getText());
    field->setEditing(true);
    // A press that gave the focus places the caret after this: the list and
    // the selection of the whole text come once the message at hand is done.
    postDeferred(kFocusWork);
    syncSelection();
    host::invalidateRect(window, nullptr, true);
}

void cNativeTextField::onFocusLost() {
    auto field = getField();
    mHasFocus = false;
    if (field) showTextOrPlaceholder(field->getText());
    if (field && field->isEditing()) field->setEditing(false);
    // Later: a press on a row that took the focus is handled first.
    postDeferred(kFocusLossWork);
    if (const host::HWND window = getNativeWindow()) host::invalidateRect(window, nullptr, true);
}

void cNativeTextField::postDeferred(host::UINT work) {
    if (const host::HWND window = getNativeWindow()) host::postMessage(window, work, 0, mDeferralToken);
}

void cNativeTextField::runDeferred(host::UINT work, host::LPARAM token) {
    if (token != mDeferralToken) return;
    auto field = getField();
    const host::HWND window = getNativeWindow();
    if (!field || !window) return;
    if (work == kFocusLossWork) {
        hideCompletionPopup();
        return;
    }
    showCompletionPopup();
    if (field->isSelectAllOnFocus()) {
        host::sendMessage(window, host::EM_SETSEL, 0, static_cast<host::LPARAM>(field->getText().length()));
        syncSelection();
    }
}

void cNativeTextField::syncSelection() {
    auto field = getField();
    const host::HWND window = getNativeWindow();
    if (!field || !window) return;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    host::sendMessage(window, host::EM_GETSEL, reinterpret_cast<host::WPARAM>(&start),
                      reinterpret_cast<host::LPARAM>(&end));
    field->setCaretPosition(static_cast<int>(end));
    if (field->getCaretPosition() != static_cast<int>(end)) {
        // A listener moved the caret: the control follows, once.
        const auto caret = static_cast<host::WPARAM>(std::max(0, field->getCaretPosition()));
        callDefaultProcedure(host::EM_SETSEL, caret, static_cast<host::LPARAM>(caret));
        host::sendMessage(window, host::EM_GETSEL, reinterpret_cast<host::WPARAM>(&start),
                          reinterpret_cast<host::LPARAM>(&end));
    }
    if (start == end)
        field->setSelection(-1, -1);
    else
        field->setSelection(static_cast<int>(start), static_cast<int>(end));
    updateClipboardFlags();
}

void cNativeTextField::updateClipboardFlags() {
    auto field = getField();
    const host::HWND window = getNativeWindow();
    const bool live = field && window;
    const bool editable = live && field->isEffectivelyEnabled();
    const bool selected =
        live && field->getSelectionStart() >= 0 && field->getSelectionStart() != field->getSelectionEnd();
    const bool hidden = live && field->isPassword();
    setFlag(mCanCut, editable && selected && !hidden, canCutChanged);
    setFlag(mCanCopy, selected && !hidden, canCopyChanged);
    setFlag(mCanPaste, editable, canPasteChanged);
    setFlag(mCanSelectAll, live && !field->getText().isEmpty(), canSelectAllChanged);
    setFlag(mCanDelete, editable && selected, canDeleteChanged);
}

std::u16string cNativeTextField::selectedText() const {
    auto field = getField();
    if (!field || field->getSelectionStart() < 0) return {};
    const std::u16string text = detail::toU16String(controlText());
    const auto start = static_cast<std::size_t>(field->getSelectionStart());
    const auto end = static_cast<std::size_t>(field->getSelectionEnd());
    if (start >= end || end > text.size()) return {};
    return text.substr(start, end - start);
}

void cNativeTextField::replaceSelection(const std::u16string& text) {
    // Undoable, as the user's own typing is; the control's change notice
    // makes it a user edit of the field.
    if (const host::HWND window = getNativeWindow())
        host::sendMessage(window, host::EM_REPLACESEL, 1, reinterpret_cast<host::LPARAM>(text.c_str()));
}

void cNativeTextField::cut() {
    if (!canCut()) return;
    if (setClipboardText(cString(selectedText().c_str()))) replaceSelection(u"");
    updateClipboardFlags();
}

void cNativeTextField::copy() {
    if (!canCopy()) return;
    setClipboardText(cString(selectedText().c_str()));
    updateClipboardFlags();
}

void cNativeTextField::paste() {
    // The clipboard may have changed since the flag was last read.
    auto field = getField();
    if (!field || !field->isEffectivelyEnabled()) return;
    cString pasted;
    if (!getClipboardText(pasted)) return;
    // One line: what follows the first line break stays out.
    std::u16string text = detail::toU16String(pasted);
    text = text.substr(0, text.find_first_of(u"\r\n"));
    if (!text.empty()) replaceSelection(text);
}

void cNativeTextField::selectAll() {
    if (const host::HWND window = getNativeWindow()) host::sendMessage(window, host::EM_SETSEL, 0, -1);
}

void cNativeTextField::deleteSelection() {
    if (canDelete()) replaceSelection(u"");
}

void cNativeTextField::paintFrame() {
    const host::HWND window = getNativeWindow();
    auto field = getField();
    if (!window || !field) return;
    host::RECT rect;
    if (!host::getWindowRect(window, rect)) return;
    const host::RECT area{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    const int width = area.right;
    const int height = area.bottom;
    if (width <= 0 || height <= 0) return;
    const float scale = static_cast<float>(getWindowDpi()) / 96.0f;
    // The window's own DC, edge included: the parent's DC leaves out the
    // rectangle of a child it clips.
    const host::HDC dc = host::getWindowDC(window);
    if (!dc) return;
    std::shared_ptr<zemGraphics::cGDIPlusGraphics2D> gdiplus;
    (void)detail::drawOnDC(
        dc, {area.left, area.top, width, height},
        [&gdiplus](const zemMath::Dimension2<int>& pixels) -> zemGraphics::cWindowsGraphics2D& {
            gdiplus = std::make_shared<zemGraphics::cGDIPlusGraphics2D>(pixels, false);
            return *gdiplus;
        },
        [&](zemGraphics::cWindowsGraphics2D& canvas) {
            const float radius = kFrameRadius * scale;
            const auto x = static_cast<float>(area.left);
            const auto y = static_cast<float>(area.top);
            const auto w = static_cast<float>(width);
            const auto h = static_cast<float>(height);
            const auto& colours = textFieldColours();
            canvas.setColor(colourOf(colours.fill));
            canvas.fillRoundedRectangle(x, y, w, h, radius);
            canvas.setColor(colourOf(colours.frame));
            canvas.drawRoundedRectangle(x, y, w, h, 1.0f, radius);
            if (mClearIconVisible) {
                // From the parent's coordinates into the window's own.
                const host::RECT inParent = windowRectInParent();
                host::RECT icon = clearIconRect();
                icon = {icon.left - inParent.left, icon.top - inParent.top, icon.right - inParent.left,
                        icon.bottom - inParent.top};
                paintClearIcon(canvas, icon);
            }
        });
    host::releaseDC(window, dc);
}

bool cNativeTextField::handleIconMouse(host::UINT message, host::LPARAM lParam, host::LRESULT& result) {
    const host::HWND window = getNativeWindow();
    if (!window) return false;
    const auto inIcon = [&] {
        const host::POINT point = pointInParent(message, lParam);
        const host::RECT icon = clearIconRect();
        return point.x >= icon.left && point.x < icon.right && point.y >= icon.top && point.y < icon.bottom;
    };
    switch (message) {
        case host::WM_MOUSEMOVE:
        case host::WM_NCMOUSEMOVE: {
            const bool inside = inIcon();
            if (inside && message == host::WM_NCMOUSEMOVE && !mTrackingLeave) {
                mTrackingLeave = host::trackMouseEvent({host::TME_LEAVE | host::TME_NONCLIENT, window});
            }
            setIconState(inside ? (mPressing && mIconPressed ? 2 : 1) : 0);
            return false;
        }
        case host::WM_NCMOUSELEAVE:
            mTrackingLeave = false;
            setIconState(0);
            result = 0;
            return true;
        case host::WM_NCLBUTTONDOWN:
        // A quick second click on the icon is a press of its own.
        case host::WM_NCLBUTTONDBLCLK:
            if (!mClearIconVisible || !inIcon()) return false;
            host::setCapture(window);
            mPressing = mIconPressed = true;
            setIconState(2);
            result = 0;
            return true;
        case host::WM_LBUTTONDOWN:
            mPressing = true;
            return false;
        case host::WM_LBUTTONUP:
        // A release queued before the press took the capture comes as the
        // frame's own.
        case host::WM_NCLBUTTONUP: {
            if (message == host::WM_LBUTTONUP) mPressing = false;
            if (!mIconPressed) {
                if (message == host::WM_LBUTTONUP) showCompletionPopup();
                return false;
            }
            mPressing = false;
            mIconPressed = false;
            host::releaseCapture();
            if (!mClearIconVisible || !inIcon()) {
                setIconState(0);
                result = 0;
                return true;
            }
            // The click empties the field as if the user deleted the text,
            // and the user goes on typing in it.
            if (auto field = getField()) field->setEditing(true);
            host::setWindowText(window, u"");
            setIconState(1);
            host::setFocus(window);
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

void cNativeTextField::setIconState(int state) {
    if (state == mIconState) return;
    mIconState = state;
    recalculateFrame();
}

void cNativeTextField::updateClearIcon() {
    auto field = getField();
    const bool visible = field && !field->getText().isEmpty() && !mShowingPlaceholder;
    if (visible == mClearIconVisible) return;
    mClearIconVisible = visible;
    recalculateFrame();
}

void cNativeTextField::recalculateFrame() {
    if (const host::HWND window = getNativeWindow())
        host::setWindowPos(window, nullptr, 0, 0, 0, 0,
                           host::SWP_FRAMECHANGED | host::SWP_NOMOVE | host::SWP_NOSIZE | host::SWP_NOZORDER |
                               host::SWP_NOACTIVATE);
}

host::RECT cNativeTextField::windowRectInParent() const {
    const host::HWND window = getNativeWindow();
    host::RECT rect{};
    if (!window || !host::getWindowRect(window, rect)) return {};
    host::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    host::mapWindowPoints(nullptr, host::getParent(window), corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

host::POINT cNativeTextField::pointInParent(host::UINT message, host::LPARAM lParam) const {
    const host::HWND window = getNativeWindow();
    host::POINT point{host::xOfLParam(lParam), host::yOfLParam(lParam)};
    const bool screen = message == host::WM_NCHITTEST || (message >= host::WM_NCMOUSEMOVE && message <= host::WM_NCMBUTTONDBLCLK);
    host::mapWindowPoints(screen ? nullptr : window, host::getParent(window), &point, 1);
    return point;
}

host::RECT cNativeTextField::clearIconRect() const {
    if (!getNativeWindow()) return {};
    host::RECT rect = windowRectInParent();
    const float s = static_cast<float>(getWindowDpi()) / 96.0f;
    rect.right -= static_cast<int>(static_cast<float>(mFrameWidths.right) * s + 4.0f);
    rect.top += static_cast<int>(static_cast<float>(mFrameWidths.top) * s + 1.0f);
    rect.bottom -= static_cast<int>(static_cast<float>(mFrameWidths.bottom) * s + 1.0f);
    rect.left = rect.right - static_cast<int>(static_cast<float>(static_cast<int>(s * 15.0f) + 4) + 2.0f * s);
    if (mFrameWidths.right > mFrameWidths.left) {
        const int shift = mFrameWidths.right - mFrameWidths.left;
        rect.left += shift;
        rect.right += shift;
    }
    return rect;
}

void cNativeTextField::paintClearIcon(zemGraphics::cWindowsGraphics2D& canvas, const host::RECT& icon) {
    const auto theme = currentOverlayTheme();
    // Cross and background theme colours of each state; none behind a normal icon.
    static constexpr int kCross[] = {21, 27, 24};
    static constexpr int kBackground[] = {-1, 26, 23};
    const int state = std::clamp(mIconState, 0, 2);
    const auto x = static_cast<float>(icon.left);
    const auto y = static_cast<float>(icon.top);
    const auto w = static_cast<float>(icon.right - icon.left);
    const auto h = static_cast<float>(icon.bottom - icon.top);
    if (kBackground[state] >= 0) {
        const auto background = theme->getColor(kBackground[state]);
        if (background.alpha > 0.0f) {
            canvas.setColor(background);
            canvas.fillRoundedRectangle(x, y, w, h, 3.0f);
        }
    }
    canvas.setColor(theme->getColor(kCross[state]));
    const float left = x + w * 0.5f - 4.0f;
    const float top = y + h * 0.5f - 4.0f;
    canvas.drawLine(1.0f, left, top, left + 7.0f, top + 7.0f);
    canvas.drawLine(1.0f, left + 7.0f, top, left, top + 7.0f);
}


}  // namespace zemUI
