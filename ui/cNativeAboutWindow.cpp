/*
 * Holds the out-of-line defaulted destructor of cNativeAboutWindow and nothing else.
 */
#include "ui/cNativeAboutWindow.h"

namespace zemUI {

cNativeAboutWindow::~cNativeAboutWindow() = default;

}  // namespace zemUI
