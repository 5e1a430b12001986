/*
 * Shows a task dialog built from the program's own components in answer to a TASKDIALOGCONFIG and
 * reports the pressed button as the system's dialog would. The configuration is loaded into
 * components first; they enter the window when it is about to be shown, and are measured and
 * placed once it is displayable. From then on a window subclass takes the task dialog messages,
 * which can raise a shield or replace the whole page, and the configured callback hears of the
 * dialog's stages. Buttons, keys and the close box all end in one recorded button id, where 0
 * stands for no answer yet.
 */
#include "platform/win32/dialogs/cTaskDialogWindow.h"

#include "platform/win32/cWIN32Component.h"
#include "platform/win32/dialogs/cNativeTaskDialogButton.h"
#include "platform/win32/dialogs/cTaskDialogButton.h"
#include "platform/win32/dialogs/cTaskDialogIcon.h"
#include "platform/win32/dialogs/cTaskDialogMessage.h"
#include "platform/win32/detail/messageFont.h"
#include "platform/win32/detail/toU16String.h"

#include "ui/dialogs/makePanelWithLayout.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cLabel.h"

#include "canvas/cFont.h"

#include "core/text/LocalizedString.h"

#include "host/gdi/gdi.h"
#include "host/window/windows.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zemUI {

namespace {

// Layout in logical units.
constexpr int kTaskDialogMargin = 12;
constexpr int kTaskDialogIconSize = 32;
// The width at which the message wraps; a shorter message makes a narrower dialog.
constexpr int kTaskDialogMessageWidth = 360;
// Counts both margins, so the inner width is at least 240 - 24 = 216.
constexpr int kTaskDialogMinimumWidth = 240;
constexpr int kTaskDialogButtonHeight = 23;
constexpr int kTaskDialogButtonWidth = 75;
constexpr int kTaskDialogButtonPadding = 16;
constexpr int kTaskDialogButtonGap = 6;
constexpr int kTaskDialogCheckBoxHeight = 20;
// The check box's indicator and the gap before its label.
constexpr int kTaskDialogCheckBoxIndicator = 24;

// The common buttons in the order the dialog shows them, with the ids of
// their texts in the string tables.
struct sTaskDialogCommonButton {
    host::DWORD flag;
    int id;
    std::int32_t textId;
};
// A button's place in this table decides its place in the dialog, whatever the order of the flags
// in the configuration.
constexpr sTaskDialogCommonButton kTaskDialogCommonButtons[] = {
    {host::TDCBF_YES_BUTTON, host::IDYES, 487},    {host::TDCBF_NO_BUTTON, host::IDNO, 488},
    {host::TDCBF_OK_BUTTON, host::IDOK, 301},      {host::TDCBF_RETRY_BUTTON, host::IDRETRY, 486},
    {host::TDCBF_CANCEL_BUTTON, host::IDCANCEL, 302},
};
constexpr std::int32_t kTaskDialogOKText = 301;

// E_FAIL, as the system's dialog reports one it could not show.
constexpr host::HRESULT kTaskDialogFailed = static_cast<host::HRESULT>(0x80004005u);

// Other values give no icon, and the layout then leaves no room for one.
TaskDialogIcon iconFor(std::uint16_t mainIcon) {
    switch (mainIcon) {
        case host::TD_ERROR_ICON: return TaskDialogIcon::Error;
        case host::TD_INFORMATION_ICON: return TaskDialogIcon::Information;
        case host::TD_WARNING_ICON: return TaskDialogIcon::Warning;
        case host::IDI_QUESTION: return TaskDialogIcon::Question;
        default: return TaskDialogIcon::None;
    }
}

// The extent of a text in the desktop's message font at 96 DPI, as the
// labels draw it: wrapped at `width` when asked, else on its own lines.
Dimension2<int> measureTaskDialogText(const std::u16string& text, int width, bool wrap) {
    // An empty text takes no room at all, not the height of an empty line.
    if (text.empty()) return {0, 0};
    const host::HDC dc = host::createCompatibleDC(nullptr);
    if (!dc) return {0, 0};
    const auto& font = detail::messageFont()->nativeFont();
    const host::HGDIOBJ previous = font ? host::selectObject(dc, font->fontHandle(1.0f)) : nullptr;
    host::RECT rect{0, 0, width, 0};
    // Only measures: DT_CALCRECT fits the rectangle to the text and draws nothing. Without word
    // breaks the width passed in does not matter, so callers give 0. DT_NOPREFIX makes an
    // ampersand count as a character of its own.
    host::drawText(dc, text, rect, host::DT_CALCRECT | host::DT_NOPREFIX | (wrap ? host::DT_WORDBREAK : 0u));
    // The font must be out of the context again before the context is deleted.
    if (previous) host::selectObject(dc, previous);
    host::deleteDC(dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

cString taskDialogText(const std::u16string& units) {
    return cString(units.data(), 0, static_cast<std::int32_t>(units.size()));
}

}  // namespace

cTaskDialogWindow::cTaskDialogWindow(const host::TASKDIALOGCONFIG& config, std::shared_ptr<cWindow> owner)
    : cModalFrame(taskDialogText(config.pszWindowTitle), std::move(owner)) {
    // Before the events are joined, so that the components exist when the first handler runs.
    // Nothing is in the window yet; onDisplayableWillChange adds it.
    loadPage(config);
    const auto join = mOwnEvents.joining(this);
    join(displayableWillChange, &cTaskDialogWindow::onDisplayableWillChange);
    join(closeRequestedWillChange, &cTaskDialogWindow::onCloseRequestedWillChange);
    join(closeRequestedChanged, &cTaskDialogWindow::onCloseRequestedChanged);
    join(contentBoundsChanged, &cTaskDialogWindow::onContentBoundsChanged);
    join(activeChanged, &cTaskDialogWindow::onActiveChanged);
    join(focusOwnerChanged, &cTaskDialogWindow::onFocusOwnerChanged);
}

// Fills the members from one page and creates its components without adding them anywhere. Used
// for the first page and again by navigate, which has to disconnect the old page's events and take
// its components out before, because the members are overwritten here.
void cTaskDialogWindow::loadPage(const host::TASKDIALOGCONFIG& config) {
    mMessageText = config.pszContent;
    mVerificationText = config.pszVerificationText;
    mInitiallyChecked = (config.dwFlags & host::TDF_VERIFICATION_FLAG_CHECKED) != 0;
    mDefaultButtonId = config.nDefaultButton;
    mCallback = config.pfCallback;
    mCallbackData = config.lpCallbackData;
    mButtons.clear();
    const auto addButton = [&](const cString& text, int id) {
        // Buttons start without a shield; it comes later by message, see dialogMessages.
        mButtons.push_back(std::make_shared<cTaskDialogButton>(text, id, false));
    };
    // The configuration's own buttons come first, the common ones after them.
    for (const auto& button : config.pButtons)
        addButton(taskDialogText(button.pszButtonText), button.nButtonID);
    for (const auto& common : kTaskDialogCommonButtons)
        if ((config.dwCommonButtons & common.flag) != 0) addButton(zemCore::getLocalizedString(common.textId), common.id);
    // There is at least one button from here on, so the dialog can be answered and front() below
    // is valid.
    if (mButtons.empty()) addButton(zemCore::getLocalizedString(kTaskDialogOKText), host::IDOK);
    // A default id that no button has falls back to the first button: with Yes and No asked for
    // and an unknown id, Yes becomes the default.
    if (!findButton(mDefaultButtonId)) mDefaultButtonId = mButtons.front()->getButtonId();
    const auto join = mPageEvents.joining(this);
    for (const auto& button : mButtons) join(button->pressed, &cTaskDialogWindow::pressButton);

    const TaskDialogIcon icon = iconFor(config.pszMainIcon);
    mIcon = icon != TaskDialogIcon::None ? std::make_shared<cTaskDialogIcon>(icon) : nullptr;
    mMessage = std::make_shared<cTaskDialogMessage>(taskDialogText(mMessageText));
    mVerificationBox = mVerificationText.empty()
                           ? nullptr
                           : std::make_shared<cCheckBox>(taskDialogText(mVerificationText), mInitiallyChecked);
}

cTaskDialogWindow::~cTaskDialogWindow() {
    // Disconnected before the members go, so that no event reaches a window half destroyed.
    mPageEvents.disconnectAll();
    mOwnEvents.disconnectAll();
}

// Blocks in the modal loop until the dialog has closed, then reads the answer from the window,
// which the local pointer keeps alive until then. Each of the three result pointers may be null.
// There are no radio buttons, so that result is 0.
host::HRESULT cTaskDialogWindow::showIndirect(const host::TASKDIALOGCONFIG& config, int* button, int* radioButton,
                                              host::BOOL* verificationChecked) {
    // The parent given may be a control inside a window; the dialog is owned by the top-level
    // window around it.
    const host::HWND root =
        config.hwndParent != nullptr ? host::getAncestor(config.hwndParent, host::GA_ROOT) : nullptr;
    // A component that is not a cWindow gives no owner; placeOverOwner then places the dialog
    // without one.
    auto owner = std::dynamic_pointer_cast<cWindow>(cWIN32Component::componentOfWindow(root));
    const auto window = std::make_shared<cTaskDialogWindow>(config, std::move(owner));
    static_cast<void>(window->runModal());
    // A dialog that never showed, or ended without an answer, failed.
    if (window->getPressedButton() == 0) return kTaskDialogFailed;
    if (button != nullptr) *button = window->getPressedButton();
    if (radioButton != nullptr) *radioButton = 0;
    if (verificationChecked != nullptr) *verificationChecked = window->isVerificationChecked() ? 1 : 0;
    return 0;
}

void cTaskDialogWindow::notify(host::UINT notification) {
    // What the callback returns is not looked at, so it cannot keep the dialog open.
    if (mCallback != nullptr) mCallback(mNotifiedWindow, notification, 0, 0, mCallbackData);
}

// Subclass procedure of the dialog's window. The data is the plain pointer given to
// setWindowSubclass, valid because the subclass is removed again when the dialog is hidden. Two
// task dialog messages are answered here, and the rest go on down the subclass chain.
host::LRESULT cTaskDialogWindow::dialogMessages(host::HWND window, host::UINT message, host::WPARAM wParam,
                                                host::LPARAM lParam, host::UINT_PTR, host::DWORD_PTR data) {
    auto* dialog = reinterpret_cast<cTaskDialogWindow*>(data);
    if (message == host::TDM_NAVIGATE_PAGE && lParam != 0) {
        dialog->navigate(*reinterpret_cast<const host::TASKDIALOGCONFIG*>(lParam));
        return 0;
    }
    if (message != host::TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE)
        return host::defSubclassProc(window, message, wParam, lParam);
    // An id without a button is ignored, and the message still counts as handled.
    if (const auto button = dialog->findButton(static_cast<int>(wParam))) {
        button->setShield(lParam != 0);
        // The shield widens its button.
        dialog->layoutContent();
    }
    return 0;
}

std::shared_ptr<cTaskDialogButton> cTaskDialogWindow::findButton(int buttonId) const {
    for (const auto& button : mButtons)
        if (button->getButtonId() == buttonId) return button;
    return nullptr;
}

bool cTaskDialogWindow::isVerificationChecked() const {
    // A page without a check box reports the state its flags asked for.
    return mVerificationBox ? mVerificationBox->isSelected() : mInitiallyChecked;
}

void cTaskDialogWindow::onDisplayableWillChange(bool& displayable) {
    // Once only: a dialog shown a second time keeps its content.
    if (displayable && !mContentAdded) addContent();
    if (displayable || mNotifiedWindow == nullptr) return;
    // While the dialog's windows still exist.
    notify(host::TDN_DESTROYED);
    // Must name the same procedure and id as the setWindowSubclass call. The handle is cleared
    // last, since the callback and this call still need it; cleared, it lets the next showing set
    // up its window afresh.
    host::removeWindowSubclass(mNotifiedWindow, &cTaskDialogWindow::dialogMessages,
                               reinterpret_cast<host::UINT_PTR>(this));
    mNotifiedWindow = nullptr;
}

void cTaskDialogWindow::addContent() {
    mContentAdded = true;
    auto [content, layout] = makePanelWithLayout(std::make_shared<cCustomLayoutManager>());
    mContent = content;
    mContentLayout = layout;
    // The window's own layout gives the panel the whole client area.
    insertComponent(mContent, kAppend);
    addPageContent();
}

void cTaskDialogWindow::addPageContent() {
    // The bounds stay empty until layoutContent sets them. Null parts are skipped, here as in the
    // layout.
    if (mIcon) mContentLayout->addComponent(mIcon, {0, 0, 0, 0}, kAppend);
    mContentLayout->addComponent(mMessage, {0, 0, 0, 0}, kAppend);
    if (mVerificationBox) mContentLayout->addComponent(mVerificationBox, {0, 0, 0, 0}, kAppend);
    for (const auto& button : mButtons) {
        mContentLayout->addComponent(button, {0, 0, 0, 0}, kAppend);
        addToTabOrder(button, kAppend);
    }
    // Tab reaches the check box after the buttons, although it stands above them.
    if (mVerificationBox) addToTabOrder(mVerificationBox, kAppend);
    setDefaultButton(findButton(mDefaultButtonId));
}

void cTaskDialogWindow::navigate(const host::TASKDIALOGCONFIG& page) {
    // The old page's components may be on the stack below this (a button's
    // click whose callback navigates): kept until the next page comes.
    mRetiredPage.clear();
    // From here the old buttons can no longer press anything in the dialog, even though they are
    // kept alive for a while.
    mPageEvents.disconnectAll();
    if (mContentAdded) {
        std::vector<std::shared_ptr<cComponent>> old(mButtons.begin(), mButtons.end());
        for (const std::shared_ptr<cComponent>& part : {std::shared_ptr<cComponent>(mIcon),
                                                       std::shared_ptr<cComponent>(mMessage),
                                                       std::shared_ptr<cComponent>(mVerificationBox)})
            if (part) old.push_back(part);
        for (const auto& part : old) {
            // Each part leaves the tab order as well as the panel, or Tab would still lead to
            // components that are not shown.
            removeFromTabOrder(part);
            mContent->removeComponent(part);
        }
        mRetiredPage = std::move(old);
    }
    setTitle(taskDialogText(page.pszWindowTitle));
    loadPage(page);
    // Before the first showing it is enough to have loaded the page; addContent puts it in later.
    if (!mContentAdded) return;
    addPageContent();
    layoutContent();
    if (const auto button = findButton(mDefaultButtonId)) button->requestFocus();
    // The new page is laid out and focused before the callback hears of it, so the callback can
    // already address the new buttons by id.
    notify(host::TDN_DIALOG_CONSTRUCTED);
    notify(host::TDN_NAVIGATED);
}

// Measures the parts, takes the widest as the inner width and places them from top to bottom. With
// an icon, a message of 200 by 15 and two buttons of 75, the inner width is max(216, 44 + 200,
// 156) = 244. The message stands at 56, 20, the buttons at y 56 and x 100 and 181, and the content
// becomes 268 by 91.
void cTaskDialogWindow::layoutContent() {
    const int iconRoom = mIcon ? kTaskDialogIconSize + kTaskDialogMargin : 0;
    const Dimension2<int> message = measureTaskDialogText(mMessageText, kTaskDialogMessageWidth, true);
    const int top = kTaskDialogMargin;
    const int contentHeight = std::max(mIcon ? kTaskDialogIconSize : 0, message.height);

    std::vector<int> buttonWidths;
    int buttonsWidth = 0;
    for (const auto& button : mButtons) {
        // Room on both sides keeps the label centred: a label 50 wide needs 50 + 16 + 36 = 102,
        // above the minimum of 75.
        const int shield = button->hasShield() ? 2 * cNativeTaskDialogButton::kShieldRoom : 0;
        const int width = std::max(kTaskDialogButtonWidth,
                                   measureTaskDialogText(detail::toU16String(button->getText()), 0, false).width +
                                       kTaskDialogButtonPadding + shield);
        buttonWidths.push_back(width);
        // The gap counts from the second button on, so two buttons of 75 take 156.
        buttonsWidth += width + (buttonWidths.size() > 1 ? kTaskDialogButtonGap : 0);
    }
    const int checkBoxWidth =
        mVerificationBox ? measureTaskDialogText(mVerificationText, 0, false).width + kTaskDialogCheckBoxIndicator : 0;
    const int innerWidth = std::max({kTaskDialogMinimumWidth - 2 * kTaskDialogMargin, iconRoom + message.width,
                                     buttonsWidth, checkBoxWidth});

    if (mIcon) mContentLayout->setComponentBounds(mIcon, {kTaskDialogMargin, top, kTaskDialogIconSize, kTaskDialogIconSize});
    // A message shorter than the icon sits level with its middle.
    const int messageTop = top + (contentHeight - message.height) / 2;
    // The message gets the rest of the inner width, and a height of at least 1 even when it is
    // empty.
    mContentLayout->setComponentBounds(
        mMessage, {kTaskDialogMargin + iconRoom, messageTop, innerWidth - iconRoom, std::max(message.height, 1)});
    int y = top + contentHeight + kTaskDialogMargin;
    if (mVerificationBox) {
        mContentLayout->setComponentBounds(mVerificationBox,
                                           {kTaskDialogMargin, y, innerWidth, kTaskDialogCheckBoxHeight});
        y += kTaskDialogCheckBoxHeight + kTaskDialogMargin;
    }
    // The row of buttons ends at the right margin; spare width stays on its left.
    int x = kTaskDialogMargin + innerWidth - buttonsWidth;
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
        mContentLayout->setComponentBounds(mButtons[i], {x, y, buttonWidths[i], kTaskDialogButtonHeight});
        x += buttonWidths[i] + kTaskDialogButtonGap;
    }
    mContentSize = {innerWidth + 2 * kTaskDialogMargin, y + kTaskDialogButtonHeight + kTaskDialogMargin};
    fitToContent();
}

void cTaskDialogWindow::fitToContent() {
    const Inset<int>& insets = getEffectiveInsets();
    const Rectangle<int>& bounds = getBounds();
    const int width = mContentSize.width + insets.left + insets.right;
    const int height = mContentSize.height + insets.top + insets.bottom;
    // Nothing to do when the size fits already. This also ends the round when setBounds leads back
    // here through onContentBoundsChanged.
    if (bounds.width == width && bounds.height == height) return;
    setBounds({bounds.x, bounds.y, width, height});
    // The size has changed, so the position is worked out again to keep the dialog centred.
    placeOverOwner();
}

void cTaskDialogWindow::onContentBoundsChanged(const Rectangle<int>& content, const Rectangle<int>&) {
    // The frame's insets arrive once its window is up; the content keeps
    // its size.
    if (isDisplayable() && mContentSize.width > 0 &&
        (content.width != mContentSize.width || content.height != mContentSize.height))
        fitToContent();
}

void cTaskDialogWindow::onActiveChanged(bool active) {
    if (!active) return;
    // The first activation after showing gives the default button the focus; later ones give it
    // back to the part that had it.
    if (mFocusPending) {
        mFocusPending = false;
        if (const auto button = findButton(mDefaultButtonId)) button->requestFocus();
        return;
    }
    // Active again after another window was (the main window shown behind
    // it, another program): the part that had the focus takes it back, as
    // in a dialog, so that Tab goes on from there.
    if (const auto part = getFocusOwner()) part->requestFocus();
}

void cTaskDialogWindow::onFocusOwnerChanged(std::shared_ptr<cComponent> part) {
    // As among a dialog's push buttons: the focused button is the default
    // one, with its look and Enter, and elsewhere the configured one is.
    for (const auto& button : mButtons)
        if (button == part) {
            setDefaultButton(button);
            return;
        }
    // Also reached when the check box or nothing has the focus.
    setDefaultButton(findButton(mDefaultButtonId));
}

void cTaskDialogWindow::placeOverOwner() {
    const auto owner = getOwnerWindow();
    if (!owner) {
        place(1);
        return;
    }
    const Rectangle<int>& area = owner->getBounds();
    const Rectangle<int>& bounds = getBounds();
    // Centred on the owner: an owner at x 100 and 800 wide puts a dialog of 268 at 100 + 266 =
    // 366. A dialog larger than its owner sticks out evenly on both sides.
    setBounds({area.x + (area.width - bounds.width) / 2, area.y + (area.height - bounds.height) / 2, bounds.width,
               bounds.height});
}

void cTaskDialogWindow::onDisplayableChanged(bool displayable) {
    if (displayable) {
        layoutContent();
        placeOverOwner();
        // Its window takes the focus once it is active.
        mFocusPending = true;
    }
    cModalFrame::onDisplayableChanged(displayable);
    const host::HWND handle = getNativeHandle();
    // Goes on only for a window that exists and was not announced yet, so the callback hears of
    // each showing once.
    if (!displayable || handle == nullptr || mNotifiedWindow != nullptr) return;
    mNotifiedWindow = handle;
    // Before the first notification, because the callback may answer it at once with a message to
    // the window, such as one that asks for a shield.
    host::setWindowSubclass(handle, &cTaskDialogWindow::dialogMessages, reinterpret_cast<host::UINT_PTR>(this),
                            reinterpret_cast<host::DWORD_PTR>(this));
    notify(host::TDN_DIALOG_CONSTRUCTED);
    notify(host::TDN_CREATED);
}

void cTaskDialogWindow::keyPressed(const cKeyEvent& event, KeyEventAction& action) {
    if (event.action() == KeyEventKind::Typed && event.keyType() == kEnterKey) {
        // Consumed even when no default button is set, so Enter goes no further.
        action = KeyConsumed;
        if (const auto button = std::dynamic_pointer_cast<cTaskDialogButton>(getDefaultButton()))
            pressButton(button->getButtonId());
        return;
    }
    if (event.action() == KeyEventKind::Typed && event.keyType() == kEscapeKey) {
        // Without a Cancel button the dialog waits for one of its buttons.
        action = KeyConsumed;
        if (findButton(host::IDCANCEL)) pressButton(host::IDCANCEL);
        return;
    }
    cModalFrame::keyPressed(event, action);
}

void cTaskDialogWindow::pressButton(int buttonId) {
    // The first answer counts: a second press while the dialog is closing is dropped, as is one
    // before it is shown.
    if (mPressedButton != 0 || !isDisplayable()) return;
    mPressedButton = buttonId;
    // Set before the close begins, because both close handlers check it: one would refuse a dialog
    // without Cancel, the other would record Cancel as the answer.
    mClosingByButton = true;
    // The frame's result only tells Cancel (3) from the other buttons (1); showIndirect reports
    // the id itself from mPressedButton.
    closeWithResult(buttonId == host::IDCANCEL ? 3 : 1);
}

void cTaskDialogWindow::onCloseRequestedWillChange(bool& closing) {
    // Without a Cancel button, a close that no button started is refused and the dialog stays up.
    if (closing && !mClosingByButton && !findButton(host::IDCANCEL)) closing = false;
}

void cTaskDialogWindow::onCloseRequestedChanged(bool closing) {
    // The close box, or any close no button started, is a Cancel.
    if (!closing || mClosingByButton) return;
    mClosingByButton = true;
    mPressedButton = host::IDCANCEL;
    // Only the result is set, as the close is already under way.
    setResult(3);
}

}  // namespace zemUI
