#include "platform/win32/installNativePeers.h"

#include "platform/win32/WindowCursors.h"
#include "platform/win32/cWIN32PeerFactory.h"
#include "platform/win32/dialogs/cNativeFileChooser.h"
#include "platform/win32/dialogs/showTaskDialog.h"
#include "platform/win32/menus/cNativeMenuPeerFactory.h"
#include "platform/win32/toolbar/cWIN32ToolbarFactory.h"
#include "ui/cNativePeerFactory.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/input/cMouseCursor.h"
#include "ui/menus/cMenuPeer.h"
#include "ui/overlay/OptionPane.h"
#include "ui/toolbar/cNativeToolbar.h"

#include <memory>

namespace zemUI {

void installNativePeers() {
    installNativePeerFactory(std::make_shared<cWIN32PeerFactory>());
    setMenuPeerFactory(std::make_shared<cNativeMenuPeerFactory>());
    installFileChooserPeerMaker(
        [](std::weak_ptr<cFileChooser> chooser) { return std::make_shared<cNativeFileChooser>(std::move(chooser)); });
    installNativeToolbarFactory(std::make_shared<cWIN32ToolbarFactory>());
    installTaskDialog(&showTaskDialog);
    setCustomCursorMaker(&registerCustomCursor);
}

}  // namespace zemUI
