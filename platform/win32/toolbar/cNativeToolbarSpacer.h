#pragma once

#include "platform/win32/toolbar/cWIN32ToolbarItem.h"

#include <memory>

namespace zemUI {

class cToolbarSpacer;

// The native item of a toolbar spacer: kind 0 an empty panel exactly 30
// wide (the item's size and fixed size 30 x 0), kind 1 an empty panel at
// least 30 wide (only the item's size 30 x 0: the toolbar layout widens the
// space itself), other kinds no component.
//
// Held by its spacer; main thread only.
class cNativeToolbarSpacer : public cWIN32ToolbarItem {
public:
    static constexpr int width = 30;

    explicit cNativeToolbarSpacer(std::shared_ptr<cToolbarSpacer> spacer);
    ~cNativeToolbarSpacer() override;

protected:
    std::shared_ptr<cComponent> createComponent() override;
    void updateItemSize() override;

private:
    int mKind;
};

}  // namespace zemUI
