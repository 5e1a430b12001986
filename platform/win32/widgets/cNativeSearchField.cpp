/*
 * Turns the clear icon's area into a button for the search menu, working on the text field's
 * non-client mouse messages. The hit test makes the area count as the icon even while the icon is
 * hidden; a release there then arrives as a non-client message, is checked against the same
 * rectangle and opens the menu. The menu is tracked modally, so showSearchMenu goes on only once
 * the user has chosen or dismissed it.
 */
#include "platform/win32/widgets/cNativeSearchField.h"

#include "platform/win32/menus/cNativeMenu.h"

#include "ui/menus/cMenu.h"

#include "host/window/focus.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"

namespace zemUI {

cNativeSearchField::cNativeSearchField(std::shared_ptr<cSearchField> field) : cNativeTextField(field) {
    if (field) field->searchMenuChanged.connect(this, &cNativeSearchField::onSearchMenuChanged);
}

cNativeSearchField::~cNativeSearchField() {
    if (auto field = getSearchField())
        field->searchMenuChanged.disconnect(this, &cNativeSearchField::onSearchMenuChanged);
}

std::shared_ptr<cSearchField> cNativeSearchField::getSearchField() const {
    // Made from a cSearchField: its component is one.
    return std::static_pointer_cast<cSearchField>(getComponent());
}

Point2<int> cNativeSearchField::getSearchMenuPoint() const {
    const host::HWND window = getNativeWindow();
    if (!window) return {0, 0};
    const host::RECT icon = clearIconRect();
    // The icon's rectangle is in the parent's coordinates. One from 180 to 200 with its bottom at
    // 22 gives (190, 22), which is then mapped to the screen.
    host::POINT point{(icon.left + icon.right) / 2, icon.bottom};
    host::mapWindowPoints(host::getParent(window), nullptr, &point, 1);
    return {point.x, point.y};
}

bool cNativeSearchField::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                       host::LRESULT& result) {
    auto field = getSearchField();
    switch (message) {
        case host::WM_NCHITTEST:
            if (field && field->getSearchMenu()) {
                // The icon's area answers as the icon also while empty.
                const bool visible = mClearIconVisible;
                // Raised only for the base's hit test. It must be put back before returning, since
                // the release below takes a false flag to mean that the menu may open.
                mClearIconVisible = true;
                const bool handled = cNativeTextField::handleMessage(message, wParam, lParam, result);
                mClearIconVisible = visible;
                return handled;
            }
            break;
        case host::WM_NCLBUTTONUP: {
            // A visible icon keeps its clearing role, so the base handles the release.
            if (mClearIconVisible) break;
            const host::POINT point = pointInParent(message, lParam);
            const host::RECT icon = clearIconRect();
            const bool inside =
                point.x >= icon.left && point.x < icon.right && point.y >= icon.top && point.y < icon.bottom;
            // A menu without items is not opened, and the icon is not pressed for it either.
            if (inside && field && field->getSearchMenu() && !field->getSearchMenu()->getMenuComponents().empty())
                showSearchMenu();
            break;
        }
        default:
            break;
    }
    return cNativeTextField::handleMessage(message, wParam, lParam, result);
}

void cNativeSearchField::showSearchMenu() {
    auto field = getSearchField();
    const host::HWND window = getNativeWindow();
    if (!field || !window) return;
    auto menu = field->pressSearchIcon();
    if (!menu) return;
    // The peer has to exist before its native menu can be read below.
    menu->ensurePeer();
    menu->setDisplayable(true);
    auto* native = dynamic_cast<cNativeMenu*>(menu->getPeer().get());
    if (!native) return;
    // Windows closes a tracked menu on a click elsewhere only if its owner is the foreground
    // window.
    host::setForegroundWindow(window);
    const Point2<int> at = getSearchMenuPoint();
    // With TPM_RETURNCMD the chosen command comes back as the result, 0 when the menu was
    // dismissed, instead of being posted to the window.
    const int command = host::trackPopupMenu(native->getNativeMenu(), host::TPM_RETURNCMD | host::TPM_NONOTIFY, at.x,
                                             at.y, window);
    // Lets the loop run once more, as Windows asks after a tracked menu.
    host::postMessage(window, host::WM_NULL, 0, 0);
    // The choice is the search's, not the focused field's: no focus owner.
    if (command != 0) native->dispatchCommand(static_cast<host::UINT>(command), nullptr);
}

void cNativeSearchField::onSearchMenuChanged(const cMenu&) {
    if (const host::HWND window = getNativeWindow()) host::invalidateRect(window, nullptr, true);
}

}  // namespace zemUI
