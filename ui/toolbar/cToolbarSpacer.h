#pragma once

#include "ui/toolbar/cToolbarItem.h"

namespace zemUI {

// Room between toolbar items: kind 0 a fixed space 30 wide, kind 1 a
// flexible space that takes an equal share of the free width (0 included);
// its native item makes no component for other kinds. Main thread only.
class cToolbarSpacer : public cToolbarItem {
public:
    static constexpr int kindFixed = 0;
    static constexpr int kindFlexible = 1;

    explicit cToolbarSpacer(int kind);
    ~cToolbarSpacer() override;

    std::shared_ptr<cNativeToolbarItem> createNativeItem() override;

    int getKind() const { return mKind; }

private:
    int mKind;
};

}  // namespace zemUI
