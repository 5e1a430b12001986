#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/cContainer.h"
#include "ui/cNativeContainer.h"

#include "core/cConnectionSet.h"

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
    void excludeFromClip(host::HDC dc, const cWIN32Component& painter) override;

    void repositionChildren() override;

    // A layout pass of the container's layout manager begins (true) or
    // ends: passed up to the parent's peer, so that the top-level window
    // batches its windows' moves. Nothing without a parent.
    virtual void deferPositioning(bool begin);

protected:
    bool keepsZOrderPlace() const override;
    unsigned getWindowStyle() const override;
    // After isWindowless changed its answer while the container is
    // displayable: a window of its own is made and the children's windows
    // move into it, or they move into the window the container lies in and
    // its own goes (the area painted there again).
    void windowlessChanged();

private:
    // The container's layout pass reaches deferPositioning through the
    // layout manager it has now.
    void layoutManagerChanged(std::shared_ptr<cLayoutManager> manager, std::shared_ptr<cLayoutManager> old);

    zemCore::cConnectionSet mContainerEvents;
    zemCore::cConnectionSet mLayoutEvents;
};

}  // namespace zemUI
