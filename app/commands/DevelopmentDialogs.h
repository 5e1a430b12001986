#pragma once

#include "app/commands/cDevelopment.h"

#include "ui/overlay/cQuestionOptions.h"

#include "io/cFile.h"

#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemUI {
class cFrame;
class cWindow;
}

namespace Lumivor {

// The dialogs of the developer commands.

// A box with only OK, and the error icon.
inline constexpr zemUI::QuestionOptionSet kOkOnly = 4;
inline constexpr zemUI::QuestionMessageType kErrorIcon = 1;

enum class FileDialog { Open, OpenSeveral, Save, Folder };

// The UI manager's main window (KVRProperty::UIManager); empty before there is
// one.
std::shared_ptr<zemUI::cFrame> mainWindow();

// The files chosen in a new chooser with one filter (description, extension);
// empty unless the dialog was accepted. A save dialog has no initial
// location; a folder dialog is titled and has no filter.
std::vector<zemIO::cFile> chooseFiles(FileDialog dialog, const zemCore::cString& description,
                                      const zemCore::cString& extension, const std::shared_ptr<zemUI::cWindow>& owner,
                                      const zemCore::cString& title = {});

// To the handler when there is one, else in the "Save Pin Error" box.
void reportPinError(const zemCore::cString& message, const cDevelopment::ErrorHandler& onError);

// An error box titled with the command's label.
void showCommandError(const zemCore::cString& command, const zemCore::cString& message);

// "Cannot write file '<the file's Windows path>'".
zemCore::cString cannotWriteText(const zemIO::cFile& file);

}  // namespace Lumivor
