/*
 * Keeps the user's bookmarks: a tree of folders and, beside it, a flat list of the states in it. A
 * change goes through the tree, is announced by an event and ends in saveStore, which writes
 * nothing while a new bookmark is pending or a batch is open. New items are begun first and later
 * committed or cancelled; until then they are already in the tree. Storage, HTML export, packs and
 * configured packs are handled by helper objects that work on this manager. Start-up has two
 * steps: initialize loads and checks, completeStartup installs the configured packs.
 */
#include "app/bookmarks/cFavoritesManager.h"

#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "state/cState.h"
#include "state/cStateServices.h"
#include "state/cUndoManager.h"
#include "canvas/image/cImage.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/text/LocalizedString.h"

#include <algorithm>

namespace Lumivor {

using zemCore::cString;
using zemIO::cPath;

namespace {

// Keys for getLocalizedString. In the undo and redo texts applyFavorite replaces "<>" with the
// bookmark's name; in the two error texts other placeholders are filled in the same way.
constexpr std::int32_t kUndoBookmarkString = 158;
constexpr std::int32_t kRedoBookmarkString = 197;
constexpr std::int32_t kDatasetNotLoadedString = 707;
constexpr std::int32_t kSaveErrorString = 712;

// Read from the property store at each call, so the setting can change between the start of a new
// bookmark and its commit.
bool thumbnailsEnabled() {
    return cPropertyStore::instance().getBool(KVRProperty::ThumbnailsEnabled);
}

}  // namespace

// The helpers receive a manager that is still under construction, so their constructors must not
// rely on members built after them.
cFavoritesManager::cFavoritesManager()
    : mFolders(std::make_unique<detail::cFavoritesFolders>()),
      mStoreFile(std::make_unique<detail::cFavoritesStoreFile>(*this)),
      mHtmlExport(std::make_unique<detail::cFavoritesHtmlExport>(*this)),
      mPacks(std::make_unique<detail::cFavoritesPacks>(*this)),
      mConfiguredPacks(std::make_unique<detail::cConfiguredPacks>(*this)) {}

cFavoritesManager::~cFavoritesManager() {
    // The listeners hold a raw pointer to this manager, and the states are shared and may outlive
    // it.
    for (const StatePointer& state : mFolders->favorites()) disconnectStateListeners(state);
}

// --- Adding and creating ---

void cFavoritesManager::addFavorite(const StatePointer& state, const cPath& path, std::size_t index) {
    // A null state or one already in the list is ignored, which keeps a bookmark from being listed
    // twice.
    if (!state || indexOfFavorite(state) != npos) return;
    const auto folder = mFolders->tree()->getDirectory(path);
    // Thrown before anything is changed. After this point the flat list and the folder must both
    // take the state, since removal and lookup use both.
    if (!folder) throw zemCore::cExceptionBase("Trying to add favorite to invalid directory");
    mFolders->favorites().push_back(state);
    auto& objects = folder->objects;
    // Rows count a folder's subfolders first and its bookmarks after them, while the index counts
    // bookmarks alone. With 3 subfolders and 2 bookmarks, npos is clamped to 2 and the state is
    // reported at row 3 + 2 = 5.
    const std::size_t at = index < objects.size() ? index : objects.size();
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), state);
    notifyItemAdded(state, path, folder->directories.size() + at, false);
}

void cFavoritesManager::notifyItemAdded(const StatePointer& state, const cPath& path, std::size_t row,
                                        bool committed) {
    // With neither a state nor a path there is nothing to announce, and nothing is saved.
    if (!state && path.isEmpty()) return;
    save();
    itemAdded.fire(state, path, row, committed);
    // A pending bookmark gets no listeners yet; commitNewItem comes back here after clearing the
    // pending slot, and they are connected then.
    if (state && state != mFolders->pendingFavorite()) connectStateListeners(state);
}

void cFavoritesManager::connectStateListeners(const StatePointer& state) {
    // A changed bookmark no longer shows what was shared under its link.
    state->changed.addListener(
        listenerIdentity(),
        [this, weak = std::weak_ptr<cState>(state)](StateType kind) {
            // Without this exception, giving a bookmark a link would count as a change and clear
            // the link at once.
            if (kind == StateType::Link) return;
            if (const auto changed = weak.lock()) changed->setLink(zemIO::cURI());
            save();
        },
        true);
    state->linkChanged.addListener(listenerIdentity(), [this](const zemIO::cURI&) { save(); }, true);
}

void cFavoritesManager::disconnectStateListeners(const StatePointer& state) {
    state->changed.removeListener(listenerIdentity());
    state->linkChanged.removeListener(listenerIdentity());
}

std::size_t cFavoritesManager::addDirectory(const cPath& parent, const cString& name) {
    const auto added = mFolders->tree()->addDirectory(parent, name);
    // Listeners hear only of a folder that was really added; otherwise the tree's index is just
    // returned. This method does not save.
    if (added.node) itemAdded.fire(nullptr, Tree::childPath(parent, name), added.index, false);
    return added.index;
}

std::pair<std::size_t, cFavoritesManager::StatePointer> cFavoritesManager::beginNewFavorite(const cPath& path) {
    // One new bookmark at a time: a second request gets npos and no state.
    if (mFolders->pendingFavorite()) return {npos, nullptr};
    auto state = std::make_shared<cState>();
    // Set before addFavorite, so that the save inside it is held back and no listeners are
    // connected to the unfinished bookmark.
    mFolders->pendingFavorite() = state;
    mPendingPath = path;
    state->setName(cString());
    state->captureFromApplication();
    // The picture stays in memory until the commit, so a cancelled bookmark leaves no file behind.
    if (thumbnailsEnabled()) mPendingThumbnail = getStateServices()->makeThumbnail();
    addFavorite(state, path, npos);
    return {rowOfFavorite(state, path), state};
}

std::size_t cFavoritesManager::beginNewDirectory(const cPath& parent) {
    const auto folder = mFolders->tree()->getDirectory(parent);
    if (!folder || mFolders->pendingDirectory()) return npos;
    mPendingPath = parent;
    auto node = std::make_shared<Node>();
    node->name = makeUniqueDirectoryName(parent, cString());
    // The folder enters the tree at once under a unique name, and the pending slot remembers the
    // node. Its index is also its row, because subfolders come before bookmarks.
    folder->directories.push_back(node);
    mFolders->pendingDirectory() = node;
    const std::size_t index = folder->directories.size() - 1;
    itemAdded.fire(nullptr, parent, index, false);
    return index;
}

void cFavoritesManager::commitNewItem() {
    if (mFolders->pendingFavorite()) {
        // The slot has to be emptied before notifyItemAdded runs; while it is filled, the save
        // would be skipped and the listeners would not be connected.
        const StatePointer state = std::exchange(mFolders->pendingFavorite(), nullptr);
        const cPath path = std::exchange(mPendingPath, cPath());
            // Both are tested because the setting may have been switched since beginNewFavorite.
            // The file is written before the save and before the event, so both find the picture
            // in place.
            if (thumbnailsEnabled() && mPendingThumbnail) writeThumbnail(state, *mPendingThumbnail);
        mPendingThumbnail.reset();
        // The item is announced a second time, now as committed; beginNewFavorite announced it
        // with false. The row is looked up again because the folder may have changed since.
        notifyItemAdded(state, path, rowOfFavorite(state, path), true);
    } else if (mFolders->pendingDirectory()) {
        const auto node = std::exchange(mFolders->pendingDirectory(), nullptr);
        const cPath parent = std::exchange(mPendingPath, cPath());
        const auto folder = mFolders->tree()->getDirectory(parent);
        // If the parent folder has gone in the meantime, the index is npos instead of a position.
        const std::size_t index = folder ? Tree::indexOfDirectory(node, folder) : npos;
        notifyItemAdded(nullptr, Tree::childPath(parent, node->name), index, true);
    }
}

void cFavoritesManager::cancelNewItem() {
    if (mFolders->pendingFavorite()) {
        // Still pending while it goes, so that its removal saves nothing.
        const StatePointer state = mFolders->pendingFavorite();
        removeFavorite(state, mPendingPath);
        mFolders->pendingFavorite().reset();
        mPendingThumbnail.reset();
    } else if (mFolders->pendingDirectory()) {
        // Uses the node's present name, which setDirectoryName may have changed since the folder
        // was begun.
        removeDirectory(mPendingPath, mFolders->pendingDirectory()->name);
        mFolders->pendingDirectory().reset();
    }
    mPendingPath = cPath();
}

// --- Changing ---

cPath cFavoritesManager::setDirectoryName(const cPath& path, const cString& name, bool isPending) {
    // A pending folder is renamed in its node without a save, and the path argument is not used;
    // the result is built from the pending parent.
    if (isPending) {
        if (mFolders->pendingDirectory()) mFolders->pendingDirectory()->name = name;
        return Tree::childPath(mPendingPath, name);
    }
    const auto folder = mFolders->tree()->getDirectory(path);
    // An unknown folder and the root cannot be renamed and give back the path unchanged. Otherwise
    // renaming "/A/B" to "C" returns "/A/C", which callers must use from then on.
    if (!folder || folder == mFolders->tree()->root) return path;
    folder->name = name;
    save();
    return Tree::childPath(path.getParent(), name);
}

void cFavoritesManager::recaptureFavorite(const StatePointer& state) {
    if (!state) return;
    // Read once, so that dropping the old picture and making the new one follow the same setting.
    // When it is off, the old picture is left as it is.
    const bool thumbnails = thumbnailsEnabled();
    // The old picture stays until the new one takes its place, or until a
    // save no longer names it: a crash in between keeps a picture.
    if (thumbnails && hasThumbnailFile(state)) {
        mStoreFile->removeWhenUnlisted(getThumbnailFile(state));
        mStoreFile->forgetThumbnail(state);
        state->setThumbnail(zemIO::cURI());
    }
    state->captureFromApplication();
    if (thumbnails)
        if (const auto image = getStateServices()->makeThumbnail()) writeThumbnail(state, *image);
    save();
}

void cFavoritesManager::moveFavorite(const StatePointer& state, const cPath& from, const cPath& to,
                                     std::size_t index) {
    // The tree reports the old and new positions, which the event passes on; it fires after the
    // move, when the tree already shows the new place.
    const auto moved = mFolders->tree()->moveObject(state, from, to, index);
    itemMoved.fire(state, from, moved.oldIndex, to, moved.newIndex);
    save();
}

void cFavoritesManager::moveDirectory(const cPath& path, const cPath& destination, std::size_t index) {
    const auto moved = mFolders->tree()->moveDirectory(path, destination, index);
    itemMoved.fire(nullptr, path, moved.oldIndex, destination, moved.newIndex);
    save();
}

void cFavoritesManager::moveItems(const cPath& from, const Items& items, const cPath& to) {
    // Holds back the save that moveDirectory makes for each folder, so the whole list is written
    // once at the end.
    ++mBatchDepth;
    try {
        for (const std::any& item : items) {
            // An item is either a bookmark or a folder path; a value of another type is passed
            // over.
            if (const auto* state = std::any_cast<StatePointer>(&item)) {
                const auto moved = mFolders->tree()->moveObject(*state, from, to, npos);
                itemMoved.fire(*state, from, moved.oldIndex, to, moved.newIndex);
            } else if (const auto* path = std::any_cast<cPath>(&item)) {
                moveDirectory(*path, to, npos);
            }
        }
    } catch (...) {
        // The depth must come down on this path too, or no later change would ever be saved. What
        // was moved before the exception is saved as well.
        endBatch();
        throw;
    }
    endBatch();
}

void cFavoritesManager::removeFavorite(const StatePointer& state, const cPath& path) {
    // A state not in this folder is ignored, so a repeated removal does no harm.
    if (rowOfFavorite(state, path) == npos) return;
    // Deleted after the save: a crash before it keeps the old store, which
    // still names the picture.
    if (zemIO::cFile file = getThumbnailFile(state); file.isFile()) mStoreFile->removeWhenUnlisted(file);
    mStoreFile->forgetThumbnail(state);
    // Detached before the removal, so a change made to the state by an event listener no longer
    // clears its link or triggers a save.
    disconnectStateListeners(state);
    const auto folder = mFolders->tree()->getDirectory(path);
    if (!folder) throw zemCore::cExceptionBase("Trying to remove state from invalid directory");
    const std::size_t row = rowOfFavorite(state, path);
    // Fired while the state is still in its folder, so the row is still valid for listeners;
    // itemRemoved follows once it is gone from both the folder and the flat list.
    itemRemoving.fire(state, path, row);
    // Turns the row back into a bookmark index: row 5 in a folder with 3 subfolders is bookmark 5
    // - 3 = 2.
    folder->objects.erase(folder->objects.begin() + static_cast<std::ptrdiff_t>(row - folder->directories.size()));
    std::erase(mFolders->favorites(), state);
    itemRemoved.fire(state, path);
    save();
}

void cFavoritesManager::removeDirectory(const cPath& parent, const cString& name) {
    const auto folder = mFolders->tree()->getDirectory(parent);
    const auto node = Tree::findChildDirectory(folder, name);
    // A missing folder ends the call before a batch is opened, so nothing is saved.
    if (!node) return;
    const cPath path = Tree::childPath(parent, name);
    ++mBatchDepth;
    try {
        // Bookmarks in the folder go through removeFavorite one by one, so that their pictures,
        // listeners and list entries go too and their events fire. Each removal erases from the
        // lists being walked, which is why the walk runs backwards.
        Tree::forEachObjectReversed(path, node, [this](const StatePointer& state, const cPath& at) {
            removeFavorite(state, at);
        });
    } catch (...) {
        endBatch();
        throw;
    }
    itemRemoving.fire(nullptr, path, 0);
    std::erase(folder->directories, node);
    itemRemoved.fire(nullptr, path);
    endBatch();
}

void cFavoritesManager::removeDirectory(const cPath& path) {
    removeDirectory(path.getParent(), path.getName());
}

void cFavoritesManager::removeItems(const Items& items, const cPath& parent) {
    // Without this an empty list would still open and close a batch, and so write the store.
    if (items.empty()) return;
    ++mBatchDepth;
    try {
        for (const std::any& item : items) {
            if (const auto* state = std::any_cast<StatePointer>(&item)) {
                removeFavorite(*state, parent);
            } else if (const auto* path = std::any_cast<cPath>(&item)) {
                // A relative path is taken as lying under the parent: "B" with parent "/A" removes
                // "/A/B".
                removeDirectory(path->isAbsolute() ? *path : cPath(parent, *path));
            }
        }
    } catch (...) {
        endBatch();
        throw;
    }
    endBatch();
}

void cFavoritesManager::endBatch(bool keepUnchanged) {
    // Batches nest, and only the outermost one saves. Removing two folders through removeItems
    // goes to depth 1, to 2 and back for each folder, and writes once when it reaches 0.
    if (--mBatchDepth == 0) saveStore(keepUnchanged);
}

// --- Saving ---

void cFavoritesManager::save() { saveStore(false); }

void cFavoritesManager::saveIfChanged() { saveStore(true); }

void cFavoritesManager::saveStore(bool keepUnchanged) {
    // A pending bookmark already sits in the tree and the list, so writing now would store an
    // unfinished one. Other changes made meanwhile are not lost: they go out with the next save,
    // such as the one in commitNewItem.
    if (mFolders->pendingFavorite() || mBatchDepth > 0) return;
    // After a failed write the pictures waiting for deletion stay, because the store on disk may
    // still name them.
    if (!mStoreFile->write(keepUnchanged)) {
        report(std::make_shared<zemCore::cError>(
                   2, zemCore::getLocalizedString(kSaveErrorString).replaceAll("<SUPPORT_EMAIL>", LUMIVOR_SUPPORT_EMAIL),
                   cString()),
               false);
        return;
    }
    mStoreFile->removeUnlistedThumbnails();
}

void cFavoritesManager::setSaveObserver(std::function<void(SaveStep)> observer) {
    mStoreFile->setSaveObserver(std::move(observer));
}

void cFavoritesManager::load() {
    mStoreFile->load();
    // Connected after loading, so that filling the states triggers no saves and clears no links.
    for (const StatePointer& state : mFolders->favorites()) connectStateListeners(state);
}

zemIO::cUNCPath cFavoritesManager::getStorageLocation() const { return mStoreFile->getStorageLocation(); }

const zemCore::cVersion& cFavoritesManager::getFileVersion() const { return mStoreFile->getFileVersion(); }

// --- Queries ---

cFavoritesManager::StateList cFavoritesManager::getFavorites(const cPath& path, bool recursive) const {
    // Like the queries and name checks below, this is answered by the folder object, which holds
    // the tree, the flat list and the pending items.
    return mFolders->getFavorites(path, recursive);
}

std::vector<cPath> cFavoritesManager::getDirectoryPaths(const cPath& path, bool recursive) const {
    return mFolders->getDirectoryPaths(path, recursive);
}

std::vector<cPath> cFavoritesManager::getEditableDirectoryPaths() const { return mFolders->getEditableDirectoryPaths(); }

bool cFavoritesManager::isDirectoryEditable(const cPath& path) const { return mFolders->isDirectoryEditable(path); }

bool cFavoritesManager::directoryExists(const cPath& path, bool includePending) const {
    return mFolders->directoryExists(path, includePending);
}

cFavoritesManager::StatePointer cFavoritesManager::findFavorite(const cString& identifier, const cString& key) const {
    return mFolders->findFavorite(identifier, key);
}

cFavoritesManager::StatePointer cFavoritesManager::findFavoriteNamed(const cString& name, const cPath& path,
                                                                     bool includePending) const {
    return mFolders->findFavoriteNamed(name, path, includePending);
}

std::size_t cFavoritesManager::indexOfFavorite(const StatePointer& state) const {
    return mFolders->indexOfFavorite(state);
}

std::size_t cFavoritesManager::rowOfFavorite(const StatePointer& state, const cPath& path) const {
    return mFolders->rowOfFavorite(state, path);
}

std::size_t cFavoritesManager::indexOfDirectoryNamed(const cString& name, const cPath& parent) const {
    return mFolders->indexOfDirectoryNamed(name, parent);
}

cFavoritesManager::StateList cFavoritesManager::collectFavorites(const Items& items) const {
    return mFolders->collectFavorites(items);
}

// --- Names ---

bool cFavoritesManager::nameExists(const cString& name, const cPath& path, bool includePending) const {
    return mFolders->nameExists(name, path, includePending);
}

cFavoritesManager::NameCheck cFavoritesManager::validateDirectoryName(const cPath& path, const cString& name) const {
    return mFolders->validateDirectoryName(path, name);
}

cFavoritesManager::NameCheck cFavoritesManager::validateBookmarkName(const StatePointer& state, const cPath& path,
                                                                     const cString& name) const {
    return mFolders->validateBookmarkName(state, path, name);
}

cString cFavoritesManager::makeUniqueDirectoryName(const cPath& path, const cString& suffix) const {
    return mFolders->makeUniqueDirectoryName(path, suffix);
}

cFavoritesManager::DeleteConfirmation cFavoritesManager::getDeleteConfirmation(const Items& items) const {
    return mFolders->getDeleteConfirmation(items);
}

cString sanitizeDirectoryName(const cString& name, bool useDash) {
    // Removes both path separators, so a name cannot split into several path components: with
    // useDash, "a/b\c" becomes "a-b-c"; without it the separators are dropped.
    const cString replacement = useDash ? cString("-") : cString();
    return name.replaceAll("/", replacement).replaceAll("\\", replacement);
}

// --- Thumbnails ---

std::shared_ptr<zemImaging::cImage> cFavoritesManager::getThumbnail(const StatePointer& state) const {
    if (!state) return nullptr;
    // A pending bookmark has no picture file yet, so the one held in memory is returned; it is
    // null when thumbnails were off at the start.
    if (state == mFolders->pendingFavorite()) return mPendingThumbnail;
    return mStoreFile->readThumbnail(state);
}

zemIO::cURI cFavoritesManager::getThumbnailUri(const StatePointer& state) const {
    return mStoreFile->getThumbnailUri(state);
}

zemIO::cFile cFavoritesManager::getThumbnailFile(const StatePointer& state) const {
    return mStoreFile->getThumbnailFile(state);
}

bool cFavoritesManager::writeThumbnail(const StatePointer& state, const zemImaging::cImage& image) {
    return mStoreFile->writeThumbnail(state, image);
}

bool cFavoritesManager::hasThumbnailFile(const StatePointer& state) const {
    // The null check has to come first, so that no file is asked for without a state.
    return state && getThumbnailFile(state).isFile();
}

std::shared_ptr<zemImaging::cImage> cFavoritesManager::makeThumbnailWhenEnabled() const {
    // Null when the setting is off, so callers must expect no picture.
    return thumbnailsEnabled() ? getStateServices()->makeThumbnail() : nullptr;
}

// --- Applying ---

void cFavoritesManager::applyFavorite(const StatePointer& state) {
    // A state without content answers "not applied" once and never again,
    // so a group opened for it would never close and would take in every
    // later edit.
    if (!state || state->getStatus() != StateStatus::Content) return;
    const auto undo = undoManager();
    const cString name = state->getName();
    // The group is opened before the event and before apply, so that edits made by either can be
    // undone in one step. Without an undo manager the bookmark is applied all the same.
    if (undo)
        undo->beginGroup(zemCore::getLocalizedString(kUndoBookmarkString).replaceAll("<>", name),
                         zemCore::getLocalizedString(kRedoBookmarkString).replaceAll("<>", name));
    // Tells listeners which bookmark is being applied; the same event with null, fired from the
    // callback below, tells them it is over.
    favoriteApplied.fire(state);
    // The callback may run after the manager is gone, so it holds the manager and the undo manager
    // weakly, but the state strongly because the error text needs its dataset reference.
    const std::weak_ptr<cFavoritesManager> weak = weak_from_this();
    const std::weak_ptr<zemUtilities::cUndoManager> weakUndo = undo;
    state->apply(
        [weak, weakUndo, state](StateApplyResult result) {
            const auto self = weak.lock();
            // NotApplied is not taken as the end: the group stays open and a later call with
            // another result closes it.
            if (!self || result == StateApplyResult::NotApplied) return;
            self->favoriteApplied.fire(nullptr);
            if (const auto openUndo = weakUndo.lock()) openUndo->endGroup();
            // An unavailable dataset still ends the apply: the closing event has fired and the
            // group is closed before the error is reported.
            if (result == StateApplyResult::DatasetUnavailable)
                self->report(std::make_shared<zemCore::cError>(
                                 2,
                                 zemCore::getLocalizedString(kDatasetNotLoadedString)
                                     .replaceAll("<BOOKMARK_IDENTIFIER>", state->getDatasetReference().getIdentifier())
                                     .replaceAll("<SUPPORT_EMAIL>", LUMIVOR_SUPPORT_EMAIL),
                                 cString()),
                             false);
        },
        true, true);
}

void cFavoritesManager::applyFavoriteWithIdentifier(const cString& identifier) {
    // An identifier that matches no bookmark does nothing and reports nothing.
    if (const auto state = findFavorite(identifier, cString())) applyFavorite(state);
}

// --- Packs ---

cFavoritesManager::ItemsJson cFavoritesManager::writeItemsJson(const Items& items, zemIO::cTextOutput& output,
                                                               const Tree::DataFilter& filter) const {
    return mPacks->writeItemsJson(items, output, filter);
}

void cFavoritesManager::exportPack(const zemIO::cFile& file, const Items& items) { mPacks->exportPack(file, items); }

void cFavoritesManager::importPackWithDialog(const cPath& destination, QuestionPresenter presenter,
                                             std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion) {
    mPacks->importPackWithDialog(destination, std::move(presenter), std::move(owner), std::move(completion));
}

void cFavoritesManager::importPackFile(const cPath& destination, const zemIO::cFile& pack, QuestionPresenter presenter,
                                       std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion) {
    // The presenter, the owner and the completion are moved on, since an import may have to ask
    // the user before it can finish.
    mPacks->importPackFile(destination, pack, std::move(presenter), std::move(owner), std::move(completion));
}

void cFavoritesManager::importPack(const cPath& destination, std::shared_ptr<zemIO::cZipEntryCollection> archive,
                                   QuestionPresenter presenter, std::shared_ptr<zemUI::cWindow> owner,
                                   ImportCompletion completion) {
    mPacks->importPack(destination, std::move(archive), std::move(presenter), std::move(owner), std::move(completion));
}

cFavoritesManager::ImportResult cFavoritesManager::importItems(
    const std::shared_ptr<zemIO::cZipEntryCollection>& archive, const cPath& destination,
    const std::shared_ptr<Node>& destinationNode, const std::shared_ptr<Node>& source, const StateList& keep,
    const StateList& replace, bool dryRun) {
    return mPacks->importItems(archive, destination, destinationNode, source, keep, replace, dryRun);
}

void cFavoritesManager::askImportConflicts(std::shared_ptr<zemUI::cComponent> owner, QuestionPresenter presenter,
                                           StateList conflicts, StateList keep, StateList replace,
                                           ConflictCompletion completion) {
    mPacks->askImportConflicts(std::move(owner), std::move(presenter), std::move(conflicts), std::move(keep),
                               std::move(replace), std::move(completion));
}

// --- Start-up ---

void cFavoritesManager::initialize() {
    load();
    // The test is for an empty list, not for a first run: a user who deleted every bookmark gets
    // the default pack again at the next start.
    if (mFolders->favorites().empty()) mPacks->importDefaultPack();
    // Fired after the default pack was requested, so listeners hear of the loaded bookmarks before
    // the configured packs are checked.
    loaded.fire();
    checkConfiguredPacks();
}

// --- Exporting ---

void cFavoritesManager::exportItems(int format, const Items& items, std::shared_ptr<zemUI::cWindow> owner) {
    mHtmlExport->exportItems(format, items, std::move(owner));
}

bool cFavoritesManager::canShareForPage(const Items& items) const {
    return mHtmlExport->canShareForPage(items);
}

void cFavoritesManager::exportHtml(const zemIO::cFile& file, const Items& items) {
    mHtmlExport->exportHtml(file, items);
}

cString cFavoritesManager::makeHtmlPage(const HtmlTemplate& page, const Items& items) const {
    return mHtmlExport->makeHtmlPage(page, items);
}

cString cFavoritesManager::exportHtmlItem(const std::any& item, const HtmlFragments& fragments) const {
    return mHtmlExport->exportHtmlItem(item, fragments);
}

// --- Configured packs ---

void cFavoritesManager::checkConfiguredPacks() { mConfiguredPacks->check(); }

void cFavoritesManager::installConfiguredPacks() { mConfiguredPacks->install(); }

void cFavoritesManager::completeStartup() {
    installConfiguredPacks();
    // Set before the event, so a listener that looks at the flag already finds start-up complete.
    mStartupComplete = true;
    startupCompleted.fire();
}

std::vector<cFavoritesManager::InstalledPack> cFavoritesManager::getInstalledPacks() const {
    return mConfiguredPacks->getInstalledPacks();
}

const std::vector<cFavoritesManager::PackRecord>& cFavoritesManager::getPackRecords() const {
    // Gives out a reference, unlike getInstalledPacks, whose vector belongs to the caller; do not
    // keep it beyond the manager's life.
    return mConfiguredPacks->getPackRecords();
}

void cFavoritesManager::setClock(std::shared_ptr<const host::cClock> clock) {
    mConfiguredPacks->setClock(std::move(clock));
}

}  // namespace Lumivor
