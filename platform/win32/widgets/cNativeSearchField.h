#pragma once

#include "platform/win32/widgets/cNativeTextField.h"

#include "ui/widgets/cSearchField.h"

#include "core/math/Point2.h"

#include <memory>

namespace zemUI {

// The window system's peer of a search field: the text field's control,
// whose clear icon's area at the right end of the frame, while the field is
// empty and has a search menu with items, opens that menu instead: nothing
// is drawn there then, the area is only a click target. A release there
// presses the field's search icon (which starts editing), tracks the menu
// with its top-left corner at the middle of the area's bottom edge and
// performs the chosen item with no focus owner. With text the area is the
// clear icon. Owned by its field; main thread only.
class cNativeSearchField : public cNativeTextField {
public:
    explicit cNativeSearchField(std::shared_ptr<cSearchField> field);
    ~cNativeSearchField() override;

    // Where the search menu opens, in screen pixels.
    Point2<int> getSearchMenuPoint() const;

protected:
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    std::shared_ptr<cSearchField> getSearchField() const;
    void onSearchMenuChanged(const cMenu& menu);
    void showSearchMenu();
};

}  // namespace zemUI
