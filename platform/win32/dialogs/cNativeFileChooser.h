#pragma once

#include "platform/win32/dialogs/cFileChooserWindow.h"

#include "ui/dialogs/cFileChooser.h"

#include <memory>
#include <string>

namespace zemUI {

// Runs the common open and save dialogs and the folder browser of the window
// system for one chooser (held weakly) and writes the choice into it. Owner
// of each dialog: the given window's native window, else the thread's active
// window. Where the display shows no such dialogs, the program's own chooser
// window (cFileChooserWindow) runs instead, modal to the given window.
// Main thread only.
class cNativeFileChooser : public cFileChooserPeer {
public:
    explicit cNativeFileChooser(std::weak_ptr<cFileChooser> chooser);

    zemCore::ExitStatus runOpenDialog(cWindow* owner) override;
    zemCore::ExitStatus runSaveDialog(cWindow* owner, const zemIO::cUNCPath& initialPath) override;
    zemCore::ExitStatus runFolderDialog(const cString& title, cWindow* owner) override;
    int getSelectedFilterIndex() const override { return mSelectedFilterIndex; }

private:
    zemCore::ExitStatus runWindow(FileChooserMode mode, const cString& title, cWindow* owner,
                                  const std::string& start);

    std::weak_ptr<cFileChooser> mChooser;
    int mSelectedFilterIndex = -1;
};

}  // namespace zemUI
