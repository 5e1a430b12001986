#pragma once

#include "platform/win32/widgets/cNativeTextField.h"

#include "ui/widgets/cSearchField.h"

#include "core/math/Point2.h"

#include <memory>

namespace zemUI {

// The window system's peer of a search field: the text field's control with
// a magnifier icon in the non-client area left of the text (a small arrow
// beside it while the field has a search menu with items). A left press on
// the icon presses the field's search icon and, when that answers a menu,
// tracks the menu with its top-left corner at the horizontal centre of the
// icon's bottom edge and dispatches the chosen command to it with the
// window's focus owner. Owned by its field; main thread only.
class cNativeSearchField : public cNativeTextField {
public:
    explicit cNativeSearchField(std::shared_ptr<cSearchField> field);
    ~cNativeSearchField() override;

    // The icon in the window's own coordinates, in pixels; empty without a window.
    Rectangle<int> getSearchIconRect() const;
    // Where the search menu opens, in screen pixels.
    Point2<int> getSearchMenuPoint() const;

protected:
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;
    void controlCreated() override;
    void drawInFrame(zemGraphics::cGDIPlusGraphics2D& canvas, const Rectangle<int>& window, float scale) override;

private:
    std::shared_ptr<cSearchField> getSearchField() const;
    void onSearchMenuChanged(const cMenu& menu);
    void pressSearchIcon();
};

}  // namespace zemUI
