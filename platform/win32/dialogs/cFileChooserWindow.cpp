/*
 * Lists a folder, lets the user walk the tree, type a path or step through the file filters, and
 * stores the chosen path in the chooser. mFolder is the folder shown, and the path field holds the
 * text that accept judges; selecting a row or changing folder rewrites that field. accept resolves
 * the text, enters folders, refuses or asks where the mode requires it, and calls the base class
 * only after storeChoice. Folder paths are absolute and carry no trailing separator except for the
 * root. The chooser is held weakly, so it is locked before each use.
 */
#include "platform/win32/dialogs/cFileChooserWindow.h"

#include "ui/dialogs/FileChooserRules.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/dialogs/makePanelWithLayout.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cTextField.h"

#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"

#include "host/files/files.h"
#include "host/files/folders.h"

#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

namespace zemUI {

namespace {

const Dimension2<int> kButtonSize(75, 23);

// Without the trailing "/" but the root's.
std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // By now "/usr/local//" has become "/usr/local"; the size test keeps "/" whole and leaves an
    // empty string empty.
    return path;
}

// Cuts at the last separator: "/home/docs" gives "/home", while "/home", "/" and a name without a
// separator all give "/". The path must have no trailing separator, since "/home/docs/" would give
// "/home/docs".
std::string parentOf(const std::string& path) {
    const auto separator = path.find_last_of('/');
    if (separator == std::string::npos || separator == 0) return "/";
    return path.substr(0, separator);
}

// The root already ends in the separator: "/" and "etc" must give "/etc", not "//etc".
std::string joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

cString filterText(const zemUtilities::cExtensionFileFilter& filter) {
    return filter.getDescription() + u" (" + filter.getPatternText() + u")";
}

// OK or Cancel to a one-line question; anything but OK is a no. Without
// Cancel, a notice that OK closes.
class cQuestionFrame : public cOKCancelModalFrame {
public:
    cQuestionFrame(const cString& title, std::shared_ptr<cWindow> owner, const cString& question,
                   bool showCancel = true)
        : cOKCancelModalFrame(title, std::move(owner), showCancel, true), mQuestion(std::make_shared<cLabel>(question)) {}

    void addButtonPanel() override {
        cOKCancelModalFrame::addButtonPanel();
        setInsets(Inset<int>(6, 6, 6, 6));
        // The text can hold a full path, which may not fit on one line of the 360-wide frame.
        mQuestion->setWordWrap(true);
        getButtonPanelLayout()->addComponent(mQuestion, cBorderLayoutManager::kCentre, kAppend);
        // Sized once the text is in: the button row alone would cut the height.
        const Rectangle<int>& bounds = getBounds();
        setBounds(Rectangle<int>(bounds.x, bounds.y, 360, 120));
        // Preset, so that closing the question without OK is a no: confirmReplace accepts 1 alone.
        setResult(3);
    }

private:
    std::shared_ptr<cLabel> mQuestion;
};

}  // namespace

// Makes and connects the widgets and shows the first folder; the panels around them come in
// addButtonPanel. If the start is no folder, its parent is shown with the path in the field, so
// "/home/a.txt" lists "/home"; if the parent cannot be listed either, the root is tried.
cFileChooserWindow::cFileChooserWindow(std::weak_ptr<cFileChooser> chooser, FileChooserMode mode,
                                       const cString& title, std::shared_ptr<cWindow> owner, const std::string& start)
    : cOKCancelModalFrame(title, std::move(owner)),
      mChooser(std::move(chooser)),
      mMode(mode),
      mPathField(std::make_shared<cTextField>()),
      mList(std::make_shared<cFileListView>()),
      mUpButton(std::make_shared<cButton>(u"Up")) {
    mUpButton->setMinimumSize(kButtonSize);
    mUpButton->setMaximumSize(kButtonSize);
    mUpButton->setPreferredSize(kButtonSize);
    mPathField->setPreferredSize(Dimension2<int>(0, 23));
    const auto locked = mChooser.lock();
    // The filter button and the index are set together, and not at all in folder mode or without
    // filters.
    if (locked && mode != FileChooserMode::Folder && !locked->getFilters().empty()) {
        mFilterIndex = 0;
        mFilterButton = std::make_shared<cButton>(filterText(*locked->getFilters().front()));
        mFilterButton->setPreferredSize(Dimension2<int>(0, 23));
        mOwnEvents.connect(mFilterButton->actionPerformed, this, &cFileChooserWindow::onFilterPressed);
    }
    const auto join = mOwnEvents.joining(this);
    join(mList->selectionChanged, &cFileChooserWindow::onRowSelected);
    join(mList->rowActivated, &cFileChooserWindow::onRowActivated);
    join(mUpButton->actionPerformed, &cFileChooserWindow::onUpPressed);

    // An empty start stands for the current directory, and a path that cannot be resolved for the
    // root.
    const auto full = host::fullPath(start.empty() ? "." : start);
    const std::string path = withoutTrailingSeparator(full.value_or("/"));
    if (host::isDirectory(path)) {
        static_cast<void>(showFolder(path));
    } else if (showFolder(parentOf(path))) {
        // Comes after showFolder, which has just written the folder itself into the field.
        static_cast<void>(mPathField->setText(cString(path)));
    } else {
        static_cast<void>(showFolder("/"));
    }
}

cFileChooserWindow::~cFileChooserWindow() {
    mOwnEvents.disconnectAll();
}

// Nests the panels: the Up button and the path field form a row above the list, the filter button
// goes below it, and the whole fills the centre of the base frame's panel.
void cFileChooserWindow::addButtonPanel() {
    cOKCancelModalFrame::addButtonPanel();
    setInsets(Inset<int>(6, 6, 6, 6));
    const auto layout = getButtonPanelLayout();

    auto [pathRow, pathRowLayout] = makePanelWithLayout(std::make_shared<cBorderLayoutManager>(4));
    pathRow->setPreferredSize(Dimension2<int>(0, 23));
    pathRowLayout->addComponent(mUpButton, cBorderLayoutManager::kLeft, kAppend);
    pathRowLayout->addComponent(mPathField, cBorderLayoutManager::kCentre, kAppend);

    auto [content, contentLayout] = makePanelWithLayout(std::make_shared<cBorderLayoutManager>(4));
    contentLayout->addComponent(pathRow, cBorderLayoutManager::kTop, kAppend);
    contentLayout->addComponent(mList, cBorderLayoutManager::kCentre, kAppend);
    if (mFilterButton) contentLayout->addComponent(mFilterButton, cBorderLayoutManager::kBottom, kAppend);
    layout->addComponent(content, cBorderLayoutManager::kCentre, kAppend);
    // Sized once the list is in: the button row alone would cut the height.
    const Rectangle<int>& bounds = getBounds();
    setBounds(Rectangle<int>(bounds.x, bounds.y, 480, 360));

    // The field first, then the list, ahead of Cancel and OK.
    addToTabOrder(mPathField, 0);
    addToTabOrder(mList, 1);
    addToTabOrder(mUpButton, 2);
    if (mFilterButton) addToTabOrder(mFilterButton, 3);
    setResult(3);
}

// Takes absolute paths only and changes nothing until the folder could be listed. On false the
// folder, the list and the field are as before, which lets the constructor fall back to another
// folder.
bool cFileChooserWindow::showFolder(const std::string& folder) {
    const std::string path = withoutTrailingSeparator(folder);
    if (path.empty() || path.front() != '/' || !host::listDirectory(path)) return false;
    mFolder = path;
    refreshList();
    // With the separator in place a name can be typed straight on: "/home/" becomes "/home/a.txt".
    // Left as it is, the text resolves to "/home" again.
    static_cast<void>(mPathField->setText(cString(mFolder == "/" ? mFolder : mFolder + "/")));
    return true;
}

// At the root parentOf gives "/" again, so the root is just listed anew.
void cFileChooserWindow::showParentFolder() {
    static_cast<void>(showFolder(parentOf(mFolder)));
}

// An index outside the chooser's filters is ignored, and so is the call when there is no filter
// button. The folder and the path field stay as they are.
void cFileChooserWindow::setFilterIndex(int index) {
    const auto chooser = mChooser.lock();
    if (!chooser || !mFilterButton || index < 0 || index >= static_cast<int>(chooser->getFilters().size())) return;
    mFilterIndex = index;
    mFilterButton->setText(filterText(*chooser->getFilters()[static_cast<std::size_t>(index)]));
    refreshList();
}

// Reads the folder again and rebuilds the rows, folders before files, each group in the order of
// the listing. If the listing fails, the list becomes empty.
void cFileChooserWindow::refreshList() {
    const auto listed = host::listDirectory(mFolder);
    const auto chooser = mChooser.lock();
    // Borrowed from the chooser, which the locked pointer above keeps alive through the loop.
    const zemUtilities::cExtensionFileFilter* filter =
        chooser && mFilterIndex >= 0 ? chooser->getFilters()[static_cast<std::size_t>(mFilterIndex)].get() : nullptr;
    std::vector<sFileListEntry> folders;
    std::vector<sFileListEntry> files;
    for (const auto& entry : listed.value_or(std::vector<host::sDirectoryEntry>{})) {
        // Leaves out "." and ".." along with the names hidden by a leading dot.
        if (entry.name.empty() || entry.name.front() == '.') continue;
        if (entry.isDirectory) {
            // Folders skip the filter, so that the user can still walk into them while one is set.
            folders.push_back({cString(entry.name), true});
        } else if (mMode != FileChooserMode::Folder &&
                   (!filter || filter->accept(zemIO::cFile(zemIO::cUNCPath(cString(entry.name)))))) {
            files.push_back({cString(entry.name), false});
        }
    }
    folders.insert(folders.end(), files.begin(), files.end());
    mList->setEntries(std::move(folders));
}

// The row must index the current entries; onRowSelected sorts out a negative one before it calls.
std::string cFileChooserWindow::pathOfRow(int row) const {
    return joined(mFolder, mList->getEntries()[static_cast<std::size_t>(row)].name.utf8());
}

// A negative row leaves the field alone, so a typed name is not lost.
void cFileChooserWindow::onRowSelected(int row) {
    if (row >= 0) static_cast<void>(mPathField->setText(cString(pathOfRow(row))));
}

// A folder is entered in every mode, folder mode included. A file goes through the path field, so
// that accept puts it to the same checks as a typed path.
void cFileChooserWindow::onRowActivated(int row) {
    if (mList->getEntries()[static_cast<std::size_t>(row)].isFolder) {
        static_cast<void>(showFolder(pathOfRow(row)));
        return;
    }
    static_cast<void>(mPathField->setText(cString(pathOfRow(row))));
    accept();
}

void cFileChooserWindow::onUpPressed() {
    showParentFolder();
}

void cFileChooserWindow::onFilterPressed() {
    const auto chooser = mChooser.lock();
    if (!chooser || chooser->getFilters().empty()) return;
    // Steps to the next filter and wraps round: with three filters, index 2 gives (2 + 1) % 3 = 0.
    setFilterIndex((mFilterIndex + 1) % static_cast<int>(chooser->getFilters().size()));
}

// An empty field means the folder shown, text that starts with "/" counts from the root, and other
// text counts from mFolder: with "/home" shown, "docs/a.txt" becomes "/home/docs/a.txt". If the
// text cannot be resolved, the folder shown is the answer.
std::string cFileChooserWindow::resolvedFieldPath() const {
    const std::string text = mPathField->getText().utf8();
    if (text.empty()) return mFolder;
    const auto full = host::fullPath(text.front() == '/' ? text : joined(mFolder, text));
    return withoutTrailingSeparator(full.value_or(mFolder));
}

// Each early return keeps the window open, so the user can correct the field. An existing folder
// is the answer in folder mode but a place to go in the others; a missing file is refused for Open
// and is fine for Save.
void cFileChooserWindow::accept() {
    std::string path = resolvedFieldPath();
    if (host::isDirectory(path)) {
        if (mMode != FileChooserMode::Folder) {
            static_cast<void>(showFolder(path));
            return;
        }
    } else if (mMode == FileChooserMode::Folder) {
        refuse(cString(path) + u" is not a folder. Choose a folder.");
        return;
    } else if (mMode == FileChooserMode::Open && !host::exists(path)) {
        refuse(cString(path) + u" was not found. Check the file name and try again.");
        return;
    }
    if (mMode == FileChooserMode::Save) {
        // The checks go to the name that is stored: the filter's extension
        // can turn a free name into a folder's or an existing file's.
        path = savedPath(path);
        if (host::isDirectory(path)) {
            refuse(cString(path) + u" is a folder. Choose a file name.");
            return;
        }
        // A typed "new/a.txt" can name a folder that does not exist yet; none is created here.
        if (!host::isDirectory(parentOf(path))) {
            refuse(cString(path) + u" cannot be saved: its folder was not found. Check the folder and try again.");
            return;
        }
        // Asked last, so the user confirms only a name that passed the other checks.
        if (host::exists(path) && !confirmReplace(path)) return;
    }
    // Stored before the base class accepts, so the chooser already has the path when the dialog's
    // run ends.
    storeChoice(path);
    cOKCancelModalFrame::accept();
}

// Passes a null filter on when none is in use or the chooser is gone.
std::string cFileChooserWindow::savedPath(const std::string& path) const {
    const auto chooser = mChooser.lock();
    const zemUtilities::cExtensionFileFilter* filter =
        chooser && mFilterIndex >= 0 ? chooser->getFilters()[static_cast<std::size_t>(mFilterIndex)].get() : nullptr;
    return withFilterExtension(cString(path), filter).utf8();
}

bool cFileChooserWindow::confirmReplace(const std::string& path) {
    // "/home/a.txt" gives "a.txt". Without a separator npos + 1 wraps to 0, which keeps the whole
    // string.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const auto question = makeReplaceQuestion(cString(name) + u" already exists. Do you want to replace it?");
    return question->runModal() == 1;
}

void cFileChooserWindow::refuse(const cString& message) {
    static_cast<void>(makeRefusalNotice(message)->runModal());
}

// Uses this window as the owner through shared_from_this, so the window must already be held by a
// shared_ptr. The false leaves out Cancel.
std::shared_ptr<cOKCancelModalFrame> cFileChooserWindow::makeRefusalNotice(const cString& message) {
    return std::make_shared<cQuestionFrame>(getTitle(), std::static_pointer_cast<cWindow>(shared_from_this()),
                                            message, false);
}

std::shared_ptr<cOKCancelModalFrame> cFileChooserWindow::makeReplaceQuestion(const cString& question) {
    return std::make_shared<cQuestionFrame>(getTitle(), std::static_pointer_cast<cWindow>(shared_from_this()),
                                            question);
}

// Open replaces the chooser's selection with this one file, while the other two modes hand it to
// addSelectedFile. If the chooser is gone, the path is dropped and accept still goes on to the
// base class.
void cFileChooserWindow::storeChoice(const std::string& path) {
    const auto chooser = mChooser.lock();
    if (!chooser) return;
    switch (mMode) {
        case FileChooserMode::Open:
            chooser->replaceSelectedFiles({zemIO::cFile(zemIO::cUNCPath(cString(path)))});
            break;
        case FileChooserMode::Save:
        case FileChooserMode::Folder:
            chooser->addSelectedFile(zemIO::cFile(zemIO::cUNCPath(cString(path))));
            break;
    }
}

}  // namespace zemUI
