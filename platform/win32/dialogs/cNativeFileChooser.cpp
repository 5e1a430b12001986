/*
 * Lets the user choose files or a folder in a modal dialog and reports whether a choice was made.
 * Each run method resets the filter index, locks the chooser and then takes one of two ways: a
 * system dialog, whose answer is converted and stored in the chooser here, or runWindow, whose
 * window stores the choice itself. The filter index is set only after a successful open or save,
 * so it belongs to the latest run.
 */
#include "platform/win32/dialogs/cNativeFileChooser.h"

#include "platform/win32/detail/toU16String.h"

#include "ui/windows/cWindow.h"
#include "ui/dialogs/FileChooserRules.h"

#include "io/cExtensionFileFilter.h"

#include "host/window/fileDialogs.h"
#include "host/window/focus.h"
#include "host/files/folders.h"

#include <string>
#include <vector>

namespace zemUI {

namespace {

constexpr zemCore::ExitStatus kChosen = 4;
constexpr zemCore::ExitStatus kCancelled = 3;
// Both sizes count UTF-16 units, terminator included. A multiple choice returns the folder and all
// names in one buffer, hence the larger size.
constexpr std::uint32_t kSingleFileBuffer = 260;
constexpr std::uint32_t kMultipleFileBuffer = 65535;

host::HWND ownerWindow(cWindow* owner) {
    const host::HWND handle = owner ? owner->getNativeHandle() : nullptr;
    return handle ? handle : host::getActiveWindow();
}

// A cancelled or failed dialog: the failure is asked for, as the dialogs
// expect after each unsuccessful call, and nothing is made of it.
zemCore::ExitStatus failedDialog() {
    static_cast<void>(host::commDlgExtendedError());
    return kCancelled;
}

// The text up to the first null unit.
cString fromUnits(const char16_t* text) {
    // The dialog buffers are longer than the path in them, so the length is measured instead of
    // taken from the buffer; the text must contain a null unit.
    return cString(text, 0, static_cast<std::int32_t>(std::char_traits<char16_t>::length(text)));
}

}  // namespace

cNativeFileChooser::cNativeFileChooser(std::weak_ptr<cFileChooser> chooser) : mChooser(std::move(chooser)) {}

zemCore::ExitStatus cNativeFileChooser::runWindow(FileChooserMode mode, const cString& title, cWindow* owner,
                                                  const std::string& start) {
    // The window wants shared ownership of its owner, so a given owner must already be held by a
    // std::shared_ptr.
    auto ownerWindow = owner ? std::static_pointer_cast<cWindow>(owner->shared_from_this()) : nullptr;
    // An empty start means the current directory, or "/" when that cannot be had.
    auto window = std::make_shared<cFileChooserWindow>(mChooser, mode, title, ownerWindow,
                                                       start.empty() ? host::currentDirectory().value_or("/") : start);
    const bool chosen = window->runModal() == 1;
    // A folder choice has no filter, so the index keeps the -1 set by the caller.
    if (chosen && mode != FileChooserMode::Folder) mSelectedFilterIndex = window->getFilterIndex();
    return chosen ? kChosen : kCancelled;
}

zemCore::ExitStatus cNativeFileChooser::runOpenDialog(cWindow* owner) {
    // Reset first, so that a cancelled run does not leave the index of an earlier one.
    mSelectedFilterIndex = -1;
    // The local shared pointer keeps the chooser alive while the modal dialog runs and until the
    // choice is stored.
    const auto chooser = mChooser.lock();
    if (!chooser) return kCancelled;
    if (!host::displayAnswersFileDialogs()) return runWindow(FileChooserMode::Open, u"Open File...", owner, {});
    const bool multiple = chooser->getMultipleSelection() != 0;
    std::vector<char16_t> buffer(multiple ? kMultipleFileBuffer : kSingleFileBuffer, char16_t(0));
    host::OPENFILENAMEW dialog;
    dialog.hwndOwner = ownerWindow(owner);
    dialog.lpstrFilter = makeFilterText(chooser->getFilters());
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<std::uint32_t>(buffer.size());
    dialog.lpstrTitle = u"Open File...";
    dialog.Flags = host::OFN_EXPLORER | host::OFN_CREATEPROMPT | host::OFN_HIDEREADONLY |
                   (multiple ? host::OFN_ALLOWMULTISELECT : 0);
    if (!host::getOpenFileName(dialog)) return failedDialog();
    std::vector<zemIO::cFile> files;
    // The whole buffer is passed, nulls included: a multiple choice in an Explorer-style dialog
    // separates the folder and the names with nulls, and cutting at the first would lose the
    // names.
    for (const auto& path : splitOpenDialogResult(std::u16string(buffer.data(), buffer.size())))
        files.emplace_back(zemIO::cUNCPath(path));
    chooser->replaceSelectedFiles(std::move(files));
    // The dialog counts its filters from 1, the chooser from 0: 1 becomes 0, and 0, meaning no
    // listed filter, becomes -1.
    mSelectedFilterIndex = static_cast<int>(dialog.nFilterIndex) - 1;
    return kChosen;
}

zemCore::ExitStatus cNativeFileChooser::runSaveDialog(cWindow* owner, const zemIO::cUNCPath& initialPath) {
    mSelectedFilterIndex = -1;
    const auto chooser = mChooser.lock();
    if (!chooser) return kCancelled;
    if (!host::displayAnswersFileDialogs())
        return runWindow(FileChooserMode::Save, u"Save File As...", owner, initialPath.toString().utf8());
    // Filled with nulls, so that a copied initial path is already terminated and one that does not
    // fit leaves the name empty: 259 units fit, 260 do not.
    std::vector<char16_t> buffer(kSingleFileBuffer, char16_t(0));
    const std::u16string initial = detail::toU16String(initialPath.toString());
    // The name must leave room for its terminator.
    if (!initial.empty() && initial.size() < buffer.size()) std::copy(initial.begin(), initial.end(), buffer.begin());
    host::OPENFILENAMEW dialog;
    dialog.hwndOwner = ownerWindow(owner);
    dialog.lpstrFilter = makeFilterText(chooser->getFilters());
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<std::uint32_t>(buffer.size());
    dialog.lpstrTitle = u"Save File As...";
    dialog.Flags = host::OFN_OVERWRITEPROMPT | host::OFN_CREATEPROMPT | host::OFN_HIDEREADONLY;
    if (!host::getSaveFileName(dialog)) return failedDialog();
    mSelectedFilterIndex = static_cast<int>(dialog.nFilterIndex) - 1;
    const auto& filters = chooser->getFilters();
    // Null when the index names no filter, such as -1. Otherwise the pointer is borrowed from the
    // chooser's list and used only in the call below.
    const zemUtilities::cExtensionFileFilter* filter =
        mSelectedFilterIndex >= 0 && static_cast<size_t>(mSelectedFilterIndex) < filters.size()
            ? filters[static_cast<size_t>(mSelectedFilterIndex)].get()
            : nullptr;
    chooser->addSelectedFile(zemIO::cFile(zemIO::cUNCPath(withFilterExtension(fromUnits(buffer.data()), filter))));
    return kChosen;
}

zemCore::ExitStatus cNativeFileChooser::runFolderDialog(const cString& title, cWindow* owner) {
    mSelectedFilterIndex = -1;
    const auto chooser = mChooser.lock();
    if (!chooser) return kCancelled;
    if (!host::displayAnswersFileDialogs()) return runWindow(FileChooserMode::Folder, title, owner, {});
    host::BROWSEINFOW browse;
    browse.hwndOwner = ownerWindow(owner);
    browse.lpszTitle = detail::toU16String(title);
    browse.ulFlags = host::BIF_NEWDIALOGSTYLE | host::BIF_EDITBOX;
    const auto item = host::shBrowseForFolder(browse);
    // No error is asked for here, unlike after the other two dialogs: commDlgExtendedError covers
    // the common dialogs, and the shell's folder browser is not one of them.
    if (!item) return kCancelled;
    // A place without a file-system path (the network, say) is still a
    // choice: the answer says so, and there is no file to add.
    if (const auto folder = host::shGetPathFromIDList(*item)) {
        // Kept in a local, because the cString is built from both its data and its length.
        const std::u16string path = folder->u16string();
        chooser->addSelectedFile(
            zemIO::cFile(zemIO::cUNCPath(cString(path.data(), 0, static_cast<std::int32_t>(path.size())))));
    }
    return kChosen;
}

}  // namespace zemUI
