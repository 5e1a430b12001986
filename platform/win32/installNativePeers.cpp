#include "platform/win32/installNativePeers.h"

#include "platform/win32/WindowCursors.h"
#include "platform/win32/cWIN32PeerFactory.h"
#include "platform/win32/dialogs/cNativeFileChooser.h"
#include "platform/win32/dialogs/cTaskDialogWindow.h"
#include "platform/win32/dialogs/showTaskDialog.h"
#include "platform/win32/menus/cNativeMenuPeerFactory.h"
#include "platform/win32/toolbar/cWIN32ToolbarFactory.h"
#include "ui/cNativePeerFactory.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/input/cMouseCursor.h"
#include "ui/menus/cMenuPeer.h"
#include "ui/overlay/OptionPane.h"
#include "ui/toolbar/cNativeToolbar.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/taskDialogs.h"

#include <memory>

namespace zemUI {

void installNativePeers() {
    installNativePeerFactory(std::make_shared<cWIN32PeerFactory>());
    setMenuPeerFactory(std::make_shared<cNativeMenuPeerFactory>());
    installFileChooserPeerMaker(
        [](std::weak_ptr<cFileChooser> chooser) { return std::make_shared<cNativeFileChooser>(std::move(chooser)); });
    installNativeToolbarFactory(std::make_shared<cWIN32ToolbarFactory>());
    installTaskDialog(&showTaskDialog);
    host::setProgramTaskDialog(&cTaskDialogWindow::showIndirect);
    setCustomCursorMaker(&registerCustomCursor);
    // The standard controls' classes before any task dialog: one shown on
    // a display that draws nothing registers stand-ins of its own under the
    // same names ("Button"), which would keep every standard control of the
    // process without a window.
    static_cast<void>(host::registerStandardControls());
}

}  // namespace zemUI
