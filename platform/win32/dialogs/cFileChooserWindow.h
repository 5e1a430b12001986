#pragma once

#include "platform/win32/dialogs/cFileListView.h"

#include "ui/dialogs/cOKCancelModalFrame.h"

#include "core/cConnectionSet.h"

#include <memory>
#include <string>

namespace zemUI {

class cFileChooser;
class cTextField;

enum class FileChooserMode { Open, Save, Folder };

// The program's own chooser window, for displays that show no file dialogs:
// Up and a path field above the list of the shown folder (its sub-folders
// first, then its files that the chosen filter keeps; names starting with
// "." left out; no files when choosing a folder) and a button that steps
// through the chooser's filters. A click on a row puts its path into the
// field; a double click opens a folder or chooses a file. OK takes the
// field's path (relative to the shown folder unless it starts with "/"): a
// folder is opened, except when choosing a folder, where it is the choice;
// an open needs an existing file. A save takes the path with its filter's
// extension, which must not be a folder and must have an existing folder
// to hold it; an existing file is replaced only when the user says so.
// The choice goes into the chooser by its rules: an open replaces the
// chosen files, a save or a folder is added. Paths are only looked at and listed here, never run.
//
// Lives in a std::shared_ptr; main thread only.
class cFileChooserWindow : public cOKCancelModalFrame {
public:
    // The list starts in the start folder; a save's start may name a file,
    // whose folder is shown and whose path fills the field.
    cFileChooserWindow(std::weak_ptr<cFileChooser> chooser, FileChooserMode mode, const cString& title,
                       std::shared_ptr<cWindow> owner, const std::string& start);
    ~cFileChooserWindow() override;

    // Takes the field's path as above; closes with result 1 only for a choice.
    void accept() override;
    void addButtonPanel() override;

    // Lists a folder (absolute); false, changing nothing, for one that cannot
    // be listed.
    bool showFolder(const std::string& folder);
    void showParentFolder();
    const std::string& getFolder() const { return mFolder; }
    // Counted from 0 in the chooser's filters; -1 without filters.
    int getFilterIndex() const { return mFilterIndex; }
    void setFilterIndex(int index);

    const std::shared_ptr<cTextField>& getPathField() const { return mPathField; }
    const std::shared_ptr<cFileListView>& getList() const { return mList; }
    const std::shared_ptr<cButton>& getUpButton() const { return mUpButton; }
    // Empty without filters.
    const std::shared_ptr<cButton>& getFilterButton() const { return mFilterButton; }

protected:
    // The OK/Cancel question over this window before a save replaces an
    // existing file; its OK lets the save go on.
    virtual std::shared_ptr<cOKCancelModalFrame> makeReplaceQuestion(const cString& question);
    // The notice over this window, with its OK alone, that says why OK
    // chose nothing (no such file or folder, a folder for a file name).
    virtual std::shared_ptr<cOKCancelModalFrame> makeRefusalNotice(const cString& message);

private:
    void refreshList();
    void onRowSelected(int row);
    void onRowActivated(int row);
    void onUpPressed();
    void onFilterPressed();
    std::string pathOfRow(int row) const;
    // The field's text as an absolute path, resolved against the folder.
    std::string resolvedFieldPath() const;
    // A save's path with the chosen filter's extension.
    std::string savedPath(const std::string& path) const;
    bool confirmReplace(const std::string& path);
    void refuse(const cString& message);
    void storeChoice(const std::string& path);

    std::weak_ptr<cFileChooser> mChooser;
    FileChooserMode mMode;
    std::string mFolder;
    int mFilterIndex = -1;
    std::shared_ptr<cTextField> mPathField;
    std::shared_ptr<cFileListView> mList;
    std::shared_ptr<cButton> mUpButton;
    std::shared_ptr<cButton> mFilterButton;

    zemCore::cConnectionSet mOwnEvents;
};

}  // namespace zemUI
