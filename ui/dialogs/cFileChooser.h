#pragma once

#include "core/threads/cRunnable.h"
#include "core/text/cString.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"

#include <functional>
#include <memory>
#include <vector>

namespace zemUtilities {
class cExtensionFileFilter;
}

namespace zemUI {

using zemCore::cString;

class cFileChooser;
class cWindow;

// What the chooser asks of the window system's dialogs: each runs one dialog
// for the chooser it was made for (held weakly), keeps its result in the
// chooser and answers 4 for a choice, 3 for a cancel or a failure.
class cFileChooserPeer {
public:
    virtual ~cFileChooserPeer() = default;
    virtual zemCore::ExitStatus runOpenDialog(cWindow* owner) = 0;
    virtual zemCore::ExitStatus runSaveDialog(cWindow* owner, const zemIO::cUNCPath& initialPath) = 0;
    virtual zemCore::ExitStatus runFolderDialog(const cString& title, cWindow* owner) = 0;
    // Counted from 0; -1 from the start of each dialog until a choice.
    virtual int getSelectedFilterIndex() const = 0;
};

// Makes the chooser's peer; the window system installs it, tests their own.
using tFileChooserPeerMaker = std::function<std::shared_ptr<cFileChooserPeer>(std::weak_ptr<cFileChooser>)>;
void installFileChooserPeerMaker(tFileChooserPeerMaker maker);

// Shows the dialogs for opening files, saving one and choosing a folder with
// a list of file filters, and keeps what was chosen: an open dialog's choice
// replaces the list, a saved file or chosen folder is added to it, and a
// cancel leaves it. Made with create; main thread only.
class cFileChooser : public std::enable_shared_from_this<cFileChooser> {
public:
    [[nodiscard]] static std::shared_ptr<cFileChooser> create();
    virtual ~cFileChooser();

    // 4 when files were chosen, 3 when the dialog was cancelled.
    virtual zemCore::ExitStatus showOpenDialog(cWindow* owner);
    virtual zemCore::ExitStatus showSaveDialog(cWindow* owner, const zemIO::cUNCPath& initialPath);
    virtual zemCore::ExitStatus showFolderDialog(const cString& title, cWindow* owner);

    zemCore::ExitStatus showOpenDialog(const std::shared_ptr<cWindow>& owner) { return showOpenDialog(owner.get()); }
    zemCore::ExitStatus showSaveDialog(const std::shared_ptr<cWindow>& owner, const zemIO::cUNCPath& initialPath) {
        return showSaveDialog(owner.get(), initialPath);
    }
    zemCore::ExitStatus showFolderDialog(const cString& title, const std::shared_ptr<cWindow>& owner) {
        return showFolderDialog(title, owner.get());
    }

    int getMultipleSelection() const { return mMultipleSelection; }
    // Non-zero lets the open dialog return several files.
    void setMultipleSelection(int multiple) { mMultipleSelection = multiple; }
    // A null filter is ignored.
    void addFilter(std::shared_ptr<zemUtilities::cExtensionFileFilter> filter);
    const std::vector<std::shared_ptr<zemUtilities::cExtensionFileFilter>>& getFilters() const { return mFilters; }
    const std::vector<zemIO::cFile>& getSelectedFiles() const { return mSelectedFiles; }
    // The filter chosen in the last dialog; -1 when none was.
    int getSelectedFilterIndex() const;

    // For the peer: what a dialog chose.
    void replaceSelectedFiles(std::vector<zemIO::cFile> files) { mSelectedFiles = std::move(files); }
    void addSelectedFile(const zemIO::cFile& file) { mSelectedFiles.push_back(file); }

protected:
    cFileChooser();

private:
    cFileChooserPeer& peer();

    int mMultipleSelection = 0;
    std::vector<std::shared_ptr<zemUtilities::cExtensionFileFilter>> mFilters;
    std::vector<zemIO::cFile> mSelectedFiles;
    std::shared_ptr<cFileChooserPeer> mPeer;
};

}  // namespace zemUI
