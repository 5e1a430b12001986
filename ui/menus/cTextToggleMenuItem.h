#pragma once

#include "ui/menus/cMenuItem.h"

namespace zemUI {

// An item whose label follows its checked state: the checked text while
// checked, the unchecked text (the constructor's) otherwise. Choosing it
// flips the state.
class cTextToggleMenuItem : public cMenuItem {
public:
    explicit cTextToggleMenuItem(const cString& text);
    cTextToggleMenuItem(const cString& text, KeyType key);
    ~cTextToggleMenuItem() override;

    const cString& getCheckedText() const { return mCheckedText; }
    // While checked the label changes with it.
    void setCheckedText(const cString& text);
    const cString& getUncheckedText() const { return mUncheckedText; }

private:
    void onCheckedChanged(bool checked);

    cString mCheckedText;
    cString mUncheckedText;
};

}  // namespace zemUI
