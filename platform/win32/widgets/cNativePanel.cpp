#include "platform/win32/widgets/cNativePanel.h"

#include <utility>

namespace zemUI {

cNativePanel::cNativePanel(std::shared_ptr<cPanel> panel) : cWIN32Container(std::move(panel)) {}

cNativePanel::~cNativePanel() = default;

}  // namespace zemUI
