#include "platform/win32/widgets/cNativeTextField.h"

#include "platform/win32/detail/ComponentFont.h"
#include "platform/win32/widgets/detail/cCompletionRows.h"
#include "platform/win32/detail/drawOnDC.h"
#include "platform/win32/detail/toU16String.h"

#include "ui/cContainer.h"
#include "ui/input/AppsUseLightTheme.h"
#include "ui/windows/cPopupWindow.h"
#include "ui/menus/ClipboardText.h"
#include "ui/widgets/cCompletionList.h"

#include "canvas/cGDIPlusGraphics2D.h"

#include "core/math/Color4.h"

#include "host/window/clipboard.h"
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
#include <string>
#include <utility>

namespace zemUI {

namespace {

// The frame's corner radius in logical units.
constexpr float kFrameRadius = 5.0f;
// Where the control's own text starts inside its client area, in pixels.
constexpr int kTextMargin = 2;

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

}  // namespace

cNativeTextField::cNativeTextField(std::shared_ptr<cTextField> field) : cWIN32Component(field) {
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
    setTextFieldColoursOnce();
}

cNativeTextField::~cNativeTextField() {
    mFieldEvents.disconnectAll();
    if (mRows) mRows->setChooser(nullptr);
    hideCompletions();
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
    return getNativeWindow() && host::getFocus() == getNativeWindow();
}

bool cNativeTextField::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                     host::LRESULT& result) {
    switch (message) {
        case host::WM_PAINT:
            // The frame lies under the control's client area: painted first.
            paintFrame();
            result = callDefaultProcedure(message, wParam, lParam);
            paintPlaceholder();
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
        hideCompletions();
        updateClipboardFlags();
        return;
    }
    if (!field || !getNativeWindow()) return;
    updateFont();
    controlCreated();
    // The control starts empty: it shows the field's text and selection.
    setControlText(field->getText());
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
    const host::HWND window = getNativeWindow();
    if (!window) return;
    const bool before = std::exchange(mSettingControlText, true);
    host::setWindowText(window, detail::toU16String(text));
    mSettingControlText = before;
    syncSelection();
}

void cNativeTextField::onTextChanged(const cString& text) {
    // A user edit reaches the field first: the control holds that text already.
    if (getNativeWindow() && controlText() != text) setControlText(text);
}

void cNativeTextField::applyStyle(unsigned clear, unsigned set) {
    const host::HWND window = getNativeWindow();
    if (!window) return;
    const auto style = static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE));
    host::setWindowLongPtr(window, host::GWL_STYLE, static_cast<host::LONG_PTR>((style & ~clear) | set));
    host::invalidateRect(window, nullptr, true);
}

void cNativeTextField::onAlignmentChanged(int alignment) {
    applyStyle(kAlignmentStyles, alignmentStyle(alignment));
}

void cNativeTextField::onPasswordChanged(bool password) {
    applyStyle(host::ES_PASSWORD, password ? host::ES_PASSWORD : 0u);
    updateClipboardFlags();
}

void cNativeTextField::onPlaceholderChanged(const cString&) {
    if (const host::HWND window = getNativeWindow()) host::invalidateRect(window, nullptr, true);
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

void cNativeTextField::onFieldBoundsChanged(const Rectangle<int>&, const Rectangle<int>&) {
    const host::HWND window = getNativeWindow();
    if (window && getWindowDpi() != mFontDpi) updateFont();
}

void cNativeTextField::updateFont() {
    auto field = getField();
    if (!field) return;
    // The rows draw with the field's font too, the message font when it has none.
    if (mRows) {
        mRows->setFont(field->getFont());
        mRows->repaint();
    }
    const host::HWND window = getNativeWindow();
    if (!window) return;
    mFontDpi = getWindowDpi();
    host::sendMessage(window, host::WM_SETFONT, reinterpret_cast<host::WPARAM>(componentFontHandle(*field, mFontDpi)),
                      1);
}

void cNativeTextField::onUserEdit() {
    auto field = getField();
    if (!field || !getNativeWindow()) return;
    const cString typed = controlText();
    field->setText(typed);
    if (field->getText() != typed) {
        // A listener kept or changed the text: the control shows what the
        // field holds, the caret at its end.
        setControlText(field->getText());
        const auto length = static_cast<host::WPARAM>(field->getText().length());
        host::sendMessage(getNativeWindow(), host::EM_SETSEL, length, static_cast<host::LPARAM>(length));
    }
    syncSelection();
    updateCompletions();
}

void cNativeTextField::onFocusTaken() {
    auto field = getField();
    const host::HWND window = getNativeWindow();
    if (!field || !window) return;
    field->setEditing(true);
    if (field->isSelectAllOnFocus()) {
        host::sendMessage(window, host::EM_SETSEL, 0, -1);
        // A press that gave the focus places the caret after this: the
        // selection comes again once the message at hand is handled.
        host::postMessage(window, host::EM_SETSEL, 0, -1);
    }
    syncSelection();
    host::invalidateRect(window, nullptr, true);
}

void cNativeTextField::onFocusLost() {
    auto field = getField();
    if (field && field->isEditing()) field->setEditing(false);
    hideCompletions();
    if (const host::HWND window = getNativeWindow()) host::invalidateRect(window, nullptr, true);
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
    setFlag(mCanPaste, editable && host::isClipboardFormatAvailable(host::CF_UNICODETEXT), canPasteChanged);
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
            drawInFrame(*gdiplus, {area.left, area.top, width, height}, scale);
        });
    host::releaseDC(window, dc);
}

void cNativeTextField::controlCreated() {}

void cNativeTextField::drawInFrame(zemGraphics::cGDIPlusGraphics2D&, const Rectangle<int>&, float) {}

void cNativeTextField::paintPlaceholder() {
    auto field = getField();
    const host::HWND window = getNativeWindow();
    if (!field || !window || hasFocus() || !field->getText().isEmpty() || field->getPlaceholder().isEmpty()) return;
    host::RECT client;
    if (!host::getClientRect(window, client)) return;
    const host::HDC dc = host::getDC(window);
    if (!dc) return;
    // The control's font, which it was given with the DPI it has now.
    const auto font = reinterpret_cast<host::HFONT>(host::sendMessage(window, host::WM_GETFONT, 0, 0));
    const host::HGDIOBJ previousFont = font ? host::selectObject(dc, font) : nullptr;
    host::setBkMode(dc, host::TRANSPARENT);
    host::setTextColor(dc, textFieldColours().dark ? host::rgb(206, 207, 209) : host::getSysColor(host::COLOR_GRAYTEXT));
    host::RECT box{client.left + kTextMargin, client.top, client.right - kTextMargin, client.bottom};
    unsigned format = host::DT_SINGLELINE | host::DT_VCENTER | host::DT_NOPREFIX | host::DT_END_ELLIPSIS;
    if (field->getAlignment() == 2) format |= host::DT_CENTER;
    if (field->getAlignment() == 4) format |= host::DT_RIGHT;
    host::drawText(dc, detail::toU16String(field->getPlaceholder()), box, format);
    if (previousFont) host::selectObject(dc, previousFont);
    host::releaseDC(window, dc);
}

void cNativeTextField::updateCompletions() {
    auto field = getField();
    if (!field || !field->isCompletionEnabled() || !field->getCompletionProvider()) {
        hideCompletions();
        return;
    }
    if (!mCompletions) mCompletions = std::make_unique<cCompletionList>(field);
    if (!mCompletions->refresh()) {
        hideCompletions();
        return;
    }
    showCompletions();
}

void cNativeTextField::refreshCompletions() {
    if (!mPopup || !mPopup->isDisplayable()) return;
    updateCompletions();
}

void cNativeTextField::showCompletions() {
    auto field = getField();
    if (!field || !mCompletions) return;
    // Read before anything changes: a bad option leaves the popup as it was.
    const sCompletionPlacement placement = cCompletionList::placement(*field);
    const int minimumRowHeight = cCompletionList::minimumRowHeight(*field);
    const int linesPerRow = cCompletionList::linesPerRow(*field);
    if (!mPopup) {
        // Never activated: the field keeps the focus and the typing.
        mPopup = cPopupWindow::create(nullptr, true, false, false);
        mPopup->setPreferredSide(cPopupWindow::sideBelow);
        mRows = std::make_shared<cCompletionRows>();
        mRows->setChooser([this](std::size_t row) { chooseCompletion(row); });
        mRows->setFont(field->getFont());
        mPopup->insertComponent(mRows, 0);
    }
    mRows->setRows(mCompletions->getRows(), minimumRowHeight, linesPerRow);
    mPopup->setBounds(placement.popupBounds);
    mPopup->setAnchor(field, placement.anchor);
    if (!mPopup->isDisplayable()) {
        // The owner holds the field, which holds this peer: the popup keeps
        // it only while it shows.
        mPopup->setOwner(field->getTopLevelContainer());
        mPopup->setVisible(true);
        mPopup->setDisplayable(true);
    }
    mPopup->repositionRequested.fire();
}

void cNativeTextField::hideCompletions() {
    if (!mPopup) return;
    mPopup->setDisplayable(false);
    mPopup->setOwner(nullptr);
}

void cNativeTextField::chooseCompletion(std::size_t row) {
    if (!mCompletions || !mPopup || !mPopup->isDisplayable()) return;
    auto field = getField();
    const bool setsText = field && (field->getCompletionAcceptMode() & cTextField::kAcceptSetsText) != 0;
    const bool hide = mCompletions->choose(row);
    // The chosen text goes in with the caret at its end.
    if (const host::HWND window = getNativeWindow(); window && setsText) {
        const auto length = static_cast<host::WPARAM>(host::getWindowText(window).size());
        host::sendMessage(window, host::EM_SETSEL, length, static_cast<host::LPARAM>(length));
    }
    if (hide) hideCompletions();
}

}  // namespace zemUI
