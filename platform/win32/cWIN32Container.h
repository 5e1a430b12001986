#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/cContainer.h"
#include "ui/cNativeContainer.h"

#include <memory>

namespace zemUI {

// The window system's peer of a container: a child window that clips its
// children's windows, with no native insets of its own. Owned by its
// container; main thread only.
class cWIN32Container : public cWIN32Component, public cNativeContainer {
public:
    explicit cWIN32Container(std::shared_ptr<cContainer> container);
    ~cWIN32Container() override;

    // Children first when showing, so that the container appears whole;
    // the container first when hiding, so that nothing of it shows
    // half-emptied.
    void updateVisible() override;
    void parentWindowChanged() override;
    void updateFonts() override;

    void repositionChildren() override;

protected:
    bool keepsZOrderPlace() const override;
    unsigned getWindowStyle() const override;
};

}  // namespace zemUI
