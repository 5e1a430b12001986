#pragma once

#include "platform/win32/cWIN32Container.h"

#include "ui/widgets/cPanel.h"

#include "core/cConnectionSet.h"

#include <memory>

namespace zemUI {

// The peer of a plain panel, and the base of the panel peers with a look of
// their own. A plain panel with nothing of its own to paint (background mode
// 0, the parent's colour, or 3, none) makes no window: its children's windows
// live in the window it lies in, at their bounds plus its position. One with
// a colour of its own (the theme's, 1, or its own, 2) keeps a container
// window that paints it; a change of the mode while it is displayable moves
// the children's windows between the two. A repaint reaches every child, in
// child order, after the panel's own window, also the children a repaint of
// the panel's window alone would leave (those that paint what lies beneath
// them). Owned by its panel; main thread only.
class cNativePanel : public cWIN32Container {
public:
    explicit cNativePanel(std::shared_ptr<cPanel> panel);
    ~cNativePanel() override;

    void repaint() override;
    void repaintNow() override;
    bool isWindowless() const override;

protected:
    // Whether the panel paints something of its own and needs a window for
    // it: by the background mode here; always for the panels with a look.
    virtual bool paintsItself() const;

private:
    void onBackgroundModeChanged(int);

    zemCore::cConnectionSet mPanelEvents;
};

}  // namespace zemUI
