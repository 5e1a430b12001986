#include "platform/win32/widgets/cNativeSearchField.h"

#include "ui/cContainer.h"
#include "ui/menus/cMenu.h"

#include "canvas/cGDIPlusGraphics2D.h"

#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <algorithm>

namespace zemUI {

namespace {
// The icon's width in logical units, between the frame's edge and the text.
constexpr int kIconWidth = 20;
// The frame's edge in logical units (the client edge of the control).
constexpr int kEdge = 2;
}  // namespace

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

void cNativeSearchField::controlCreated() {
    // The control was sized before this peer saw its messages: its client
    // area is measured again, now without the icon.
    host::setWindowPos(getNativeWindow(), nullptr, 0, 0, 0, 0,
                       host::SWP_FRAMECHANGED | host::SWP_NOMOVE | host::SWP_NOSIZE | host::SWP_NOZORDER |
                           host::SWP_NOACTIVATE);
}

Rectangle<int> cNativeSearchField::getSearchIconRect() const {
    const host::HWND window = getNativeWindow();
    host::RECT rect;
    if (!window || !host::getWindowRect(window, rect)) return {0, 0, 0, 0};
    const auto dpi = static_cast<std::int32_t>(getWindowDpi());
    const int edge = host::mulDiv(kEdge, dpi, 96);
    const int width = host::mulDiv(kIconWidth, dpi, 96);
    const int height = rect.bottom - rect.top;
    return {edge, edge, std::max(0, std::min(width, rect.right - rect.left - 2 * edge)),
            std::max(0, height - 2 * edge)};
}

Point2<int> cNativeSearchField::getSearchMenuPoint() const {
    const host::HWND window = getNativeWindow();
    host::RECT rect;
    if (!window || !host::getWindowRect(window, rect)) return {0, 0};
    const Rectangle<int> icon = getSearchIconRect();
    return {rect.left + icon.x + icon.width / 2, rect.top + icon.y + icon.height};
}

bool cNativeSearchField::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                       host::LRESULT& result) {
    switch (message) {
        case host::WM_NCCALCSIZE: {
            result = callDefaultProcedure(message, wParam, lParam);
            auto& client = *reinterpret_cast<host::RECT*>(lParam);
            const int icon = host::mulDiv(kIconWidth, static_cast<std::int32_t>(getWindowDpi()), 96);
            client.left = std::min(client.left + icon, client.right);
            return true;
        }
        case host::WM_NCLBUTTONDOWN: {
            host::RECT rect;
            if (!host::getWindowRect(getNativeWindow(), rect)) break;
            const auto x = host::xOfLParam(lParam) - rect.left;
            const auto y = host::yOfLParam(lParam) - rect.top;
            const Rectangle<int> icon = getSearchIconRect();
            if (x < icon.x || y < icon.y || x >= icon.x + icon.width || y >= icon.y + icon.height) break;
            pressSearchIcon();
            result = 0;
            return true;
        }
        default:
            break;
    }
    return cNativeTextField::handleMessage(message, wParam, lParam, result);
}

void cNativeSearchField::pressSearchIcon() {
    auto field = getSearchField();
    if (!field) return;
    auto menu = field->pressSearchIcon();
    if (!menu) return;
    trackPopupMenu(*menu, getSearchMenuPoint(), MenuKind::Plain);
}

void cNativeSearchField::onSearchMenuChanged(const cMenu&) {
    if (const host::HWND window = getNativeWindow()) host::invalidateRect(window, nullptr, true);
}

void cNativeSearchField::drawInFrame(zemGraphics::cGDIPlusGraphics2D& canvas, const Rectangle<int>& window,
                                     float scale) {
    Rectangle<int> icon = getSearchIconRect();
    icon.x += window.x;
    icon.y += window.y;
    if (icon.width <= 0 || icon.height <= 0) return;
    auto field = getSearchField();
    const bool hasMenu = field && field->getSearchMenu() && !field->getSearchMenu()->getMenuComponents().empty();
    // A lens of 9 units across, its handle pointing down to the right.
    const float diameter = 9.0f * scale;
    const float centreX =
        static_cast<float>(icon.x) + static_cast<float>(icon.width) / 2.0f - (hasMenu ? 2.0f * scale : 0.0f);
    const float centreY = static_cast<float>(icon.y) + static_cast<float>(icon.height) / 2.0f;
    const float lensX = centreX - diameter * 0.65f;
    const float lensY = centreY - diameter * 0.65f;
    canvas.setColor({0.35f, 0.35f, 0.35f, 1.0f});
    canvas.drawEllipse(lensX, lensY, diameter, diameter, 1.5f * scale);
    const float handle = diameter * 0.5f + 0.7071f * diameter * 0.5f;
    canvas.drawLine(1.5f * scale, lensX + handle, lensY + handle, lensX + handle + 3.5f * scale,
                    lensY + handle + 3.5f * scale);
    if (hasMenu) {
        // A small arrow right of the lens: the icon opens a menu.
        const float arrowX = lensX + diameter + 3.0f * scale;
        const float arrowY = centreY + 1.0f * scale;
        canvas.drawLine(1.0f * scale, arrowX, arrowY - 1.5f * scale, arrowX + 2.0f * scale, arrowY + 0.5f * scale);
        canvas.drawLine(1.0f * scale, arrowX + 2.0f * scale, arrowY + 0.5f * scale, arrowX + 4.0f * scale,
                        arrowY - 1.5f * scale);
    }
}

}  // namespace zemUI
