#include "ui/windows/cNativeAboutWindow.h"

namespace zemUI {

cNativeAboutWindow::~cNativeAboutWindow() = default;

}  // namespace zemUI
