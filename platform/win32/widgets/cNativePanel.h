#pragma once

#include "platform/win32/cWIN32Container.h"

#include "ui/widgets/cPanel.h"

#include <memory>

namespace zemUI {

// The peer of a plain panel: a container window that holds its children's
// windows; the base of the panel peers with a look of their own. A repaint
// reaches every child, in child order, after the panel's own window, also
// the children a repaint of the panel's window alone would leave (those
// that paint what lies beneath them). Owned by its panel; main thread only.
class cNativePanel : public cWIN32Container {
public:
    explicit cNativePanel(std::shared_ptr<cPanel> panel);
    ~cNativePanel() override;

    void repaint() override;
    void repaintNow() override;
};

}  // namespace zemUI
