/*
 * Wraps the UI library's file chooser and option pane for the developer commands, so that callers
 * get a plain list of files or a finished message box. Nothing is kept between calls: the main
 * window is looked up and a chooser created anew each time.
 */
#include "app/commands/DevelopmentDialogs.h"

#include "app/core/CoreManagers.h"
#include "app/core/cUIManager.h"

#include "ui/UserOption.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/overlay/OptionPane.h"
#include "ui/windows/cFrame.h"
#include "io/cExtensionFileFilter.h"

namespace Lumivor {

using zemCore::cString;

std::shared_ptr<zemUI::cFrame> mainWindow() {
    const auto ui = uiManager();
    return ui ? ui->getMainWindow() : nullptr;
}

std::vector<zemIO::cFile> chooseFiles(FileDialog dialog, const cString& description, const cString& extension,
                                      const std::shared_ptr<zemUI::cWindow>& owner, const cString& title) {
    const auto chooser = zemUI::cFileChooser::create();
    zemCore::ExitStatus result = 0;
    if (dialog == FileDialog::Folder) {
        result = chooser->showFolderDialog(title, owner);
    } else {
        // The filter takes the extension first, the reverse of this function's parameters.
        chooser->addFilter(std::make_shared<zemUtilities::cExtensionFileFilter>(extension, description));
        if (dialog == FileDialog::Save) {
            result = chooser->showSaveDialog(owner, zemIO::cUNCPath());
        } else {
            chooser->setMultipleSelection(dialog == FileDialog::OpenSeveral ? 1 : 0);
            result = chooser->showOpenDialog(owner);
        }
    }
    // Tested before the selection is read, so a file picked in a dialog that was then cancelled is
    // not returned.
    if (!zemUI::isAffirmativeUserOption(result)) return {};
    return chooser->getSelectedFiles();
}

void reportPinError(const cString& message, const cDevelopment::ErrorHandler& onError) {
    // A handler replaces the box, so a caller that supplies one sees no dialog.
    if (onError) {
        onError(message);
        return;
    }
    zemUI::showOptionPane(nullptr, message, cString(u"Save Pin Error"), kOkOnly, kErrorIcon);
}

void showCommandError(const cString& command, const cString& message) {
    zemUI::showOptionPane(nullptr, message, command, kOkOnly, kErrorIcon);
}

cString cannotWriteText(const zemIO::cFile& file) {
    return cString(u"Cannot write file '") + file.toWindowsPath() + u"'";
}

}  // namespace Lumivor
