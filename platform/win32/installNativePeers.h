#pragma once

namespace zemUI {

// Installs cWIN32PeerFactory as the factory of every component's peer,
// cNativeMenuPeerFactory as that of every menu node's, cNativeFileChooser
// as the file choosers' peer, cWIN32ToolbarFactory as the toolbars'
// factory, showTaskDialog as the option panes' task dialog and
// registerCustomCursor as the cursor definitions' cursor maker; the program
// calls it once before it makes its first component or menu.
void installNativePeers();

}  // namespace zemUI
