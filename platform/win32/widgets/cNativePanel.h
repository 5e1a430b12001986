#pragma once

#include "platform/win32/cWIN32Container.h"

#include "ui/widgets/cPanel.h"

#include <memory>

namespace zemUI {

// The peer of a plain panel: a container window that holds its children's
// windows; the base of the panel peers with a look of their own. Owned by
// its panel; main thread only.
class cNativePanel : public cWIN32Container {
public:
    explicit cNativePanel(std::shared_ptr<cPanel> panel);
    ~cNativePanel() override;
};

}  // namespace zemUI
