#pragma once

#include "app/bookmarks/detail/FavoritesTypes.h"
#include "app/bookmarks/detail/cConfiguredPacks.h"
#include "app/bookmarks/detail/cFavoritesFolders.h"
#include "app/bookmarks/detail/cFavoritesHtmlExport.h"
#include "app/bookmarks/detail/cFavoritesPacks.h"
#include "app/bookmarks/detail/cFavoritesStoreFile.h"

#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "io/cFile.h"
#include "io/cPath.h"
#include "io/cURI.h"
#include "core/cVersion.h"
#include "core/text/cString.h"

#include <any>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace host {
class cClock;
}
namespace zemImaging {
class cImage;
}
namespace zemIO {
class cFile;
class cInputStream;
class cTextOutput;
class cUNCPath;
class cZipEntryCollection;
}
namespace zemUI {
class cComponent;
class cWindow;
}

namespace Lumivor {

class cState;

// The store of the user's bookmarks: the folder tree of states, the flat
// list of every bookmark in the order it was added, the bookmark being made
// or the folder being named, and the thumbnails read so far. Every change
// goes through it; it saves the store after each one and tells the user
// interface through its events. Rows count a folder's sub-folders first,
// then its bookmarks. A bookmark is its cState object (compared by
// pointer).
//
// It composes the collaborators of detail/, which hold the work: the
// folders (the tree and its queries, the name rules), the store file (the
// bookmarks file and the thumbnails), the packs (writing, reading and
// importing them), the export (the save dialog and the HTML page) and the
// configured packs (checked, downloaded and installed at start-up). Their
// operations are the manager's own, as its callers know them.
//
// One instance (KVRProperty::FavoritesManager), made with make_shared through
// the parts seam. Main thread; its events fire on the thread that changes it.
class cFavoritesManager : public zemCore::cErrorProducer, public std::enable_shared_from_this<cFavoritesManager> {
public:
    using Tree = detail::FavoritesTree;
    using Node = detail::FavoritesNode;
    using StatePointer = detail::FavoritePointer;
    using Items = detail::FavoriteItems;
    using StateList = detail::FavoriteList;

    static constexpr std::size_t npos = Tree::npos;

    // The answers of the name rules and the delete question (the folders').
    using NameCheck = detail::cFavoritesFolders::NameCheck;
    using DeleteConfirmation = detail::cFavoritesFolders::DeleteConfirmation;

    // What a bookmarks file holds (the store file's).
    using FavoritesFileContent = detail::cFavoritesStoreFile::FavoritesFileContent;

    // The packs (their collaborator's types).
    using QuestionPresenter = detail::cFavoritesPacks::QuestionPresenter;
    using ConflictCompletion = detail::cFavoritesPacks::ConflictCompletion;
    using ImportCompletion = detail::cFavoritesPacks::ImportCompletion;
    using PackContent = detail::cFavoritesPacks::PackContent;
    using ImportResult = detail::cFavoritesPacks::ImportResult;
    using ItemsJson = detail::cFavoritesPacks::ItemsJson;

    // The configured packs (their collaborator's records and constants).
    using PackRecord = detail::cConfiguredPacks::PackRecord;
    using InstalledPack = detail::cConfiguredPacks::InstalledPack;
    static constexpr const char* kPackIdentifierAttribute = detail::cConfiguredPacks::kPackIdentifierAttribute;
    static constexpr const char* kPackHashAttribute = detail::cConfiguredPacks::kPackHashAttribute;
    static constexpr std::chrono::seconds kPackHandOverLimit = detail::cConfiguredPacks::kPackHandOverLimit;

    zemCore::EventBase<> loaded;
    zemCore::EventBase<> startupCompleted;
    // The bookmark whose application starts; null once it answered.
    zemCore::EventBase<const StatePointer&> favoriteApplied;
    // (bookmark or null for a folder, path, row, committed).
    zemCore::EventBase<const StatePointer&, const zemIO::cPath&, std::size_t, bool> itemAdded;
    // (bookmark or null, path, row).
    zemCore::EventBase<const StatePointer&, const zemIO::cPath&, std::size_t> itemRemoving;
    zemCore::EventBase<const StatePointer&, const zemIO::cPath&> itemRemoved;
    // (bookmark or null, from, old index, to, new index); indexes among the
    // folder's bookmarks or among its sub-folders.
    zemCore::EventBase<const StatePointer&, const zemIO::cPath&, std::size_t, const zemIO::cPath&, std::size_t>
        itemMoved;

    cFavoritesManager();
    cFavoritesManager(const cFavoritesManager&) = delete;
    cFavoritesManager& operator=(const cFavoritesManager&) = delete;
    ~cFavoritesManager() override;

    // --- Adding and creating ---
    // Appends when index is npos or not below the folder's bookmark count; a
    // stored bookmark is ignored. Throws cExceptionBase "Trying to add
    // favorite to invalid directory" for a missing folder.
    void addFavorite(const StatePointer& state, const zemIO::cPath& path, std::size_t index);
    // The new or existing folder's index; npos for a missing parent. No save:
    // its callers are batches.
    std::size_t addDirectory(const zemIO::cPath& parent, const zemCore::cString& name);
    // The view captured into a new, nameless pending bookmark at the end of
    // the folder: {row, bookmark}, or {npos, null} while one is pending.
    std::pair<std::size_t, StatePointer> beginNewFavorite(const zemIO::cPath& path);
    // A pending folder "untitled folder <n>" at the parent's end: its index,
    // or npos for a missing parent or while a folder is pending.
    std::size_t beginNewDirectory(const zemIO::cPath& parent);
    void commitNewItem();
    void cancelNewItem();

    // --- Changing ---
    // The folder's new path; a missing folder answers the path given.
    zemIO::cPath setDirectoryName(const zemIO::cPath& path, const zemCore::cString& name, bool isPending);
    void recaptureFavorite(const StatePointer& state);
    // The tree's move exceptions pass through.
    void moveFavorite(const StatePointer& state, const zemIO::cPath& from, const zemIO::cPath& to,
                      std::size_t index);
    void moveDirectory(const zemIO::cPath& path, const zemIO::cPath& destination, std::size_t index);
    void moveItems(const zemIO::cPath& from, const Items& items, const zemIO::cPath& to);
    // Nothing for a bookmark the folder does not hold.
    void removeFavorite(const StatePointer& state, const zemIO::cPath& path);
    // Bottom-up: every bookmark below it, then the folder with its events
    // once, and one save.
    void removeDirectory(const zemIO::cPath& parent, const zemCore::cString& name);
    void removeDirectory(const zemIO::cPath& path);
    // A folder item's path is relative to the parent unless absolute.
    void removeItems(const Items& items, const zemIO::cPath& parent);

    // --- The bookmarks file ---
    // Nothing while a bookmark is pending or a batch runs; a batch saves once
    // when it ends. Otherwise "bookmarks-v6.json.new" is written and forced
    // to the disk, the old ".bak" goes, the file becomes ".bak" and ".new"
    // takes its place; any failure reports string 712 (not suppressed), the
    // store in memory stays and the next save tries again.
    void save();
    // As save, but nothing is written when the bookmarks file already holds
    // the store and no stopped save's ".new" lies beside it: the start saves
    // once its packs are installed, and each write forces the disk.
    void saveIfChanged();
    // The steps of a save that writes, each told once it is done.
    using SaveStep = detail::cFavoritesStoreFile::SaveStep;
    // Told of each step of every save that writes.
    void setSaveObserver(std::function<void(SaveStep)> observer);
    // Once at start-up (initialize): the file's bookmarks and folders.
    // Without the file a whole ".new" takes its place, else a readable
    // ".bak" (a save stopped between its renames leaves no file). A file
    // that has bytes but does not read is kept as
    // "bookmarks-v6.json.unreadable" (or "...unreadable-2" and so on) with a
    // Warning naming it, and the store comes from ".bak" when that reads. A
    // version 1 file is copied once to "bookmarks-v1.json". An empty store
    // then takes an older store over once: "favorites.json" and
    // "thumbnails/" of the folder the preference "migrated" names (copied,
    // then "migratedBookmarks" is set), else those of the storage folder
    // (renamed and moved, the old "thumbnails-v6/" to the Trash). Nothing is
    // reported.
    void load();
    // The user's preferences file; the bookmarks files lie beside it.
    zemIO::cUNCPath getStorageLocation() const;
    const zemCore::cVersion& getFileVersion() const;

    // The bookmarks JSON, written and read as the store file does.
    static bool writeFavoritesJson(const StateList& states, const Tree* tree, zemIO::cTextOutput& output,
                                   const Tree::DataFilter& filter) {
        return detail::cFavoritesStoreFile::writeFavoritesJson(states, tree, output, filter);
    }
    static FavoritesFileContent readFavoritesJson(zemIO::cInputStream& input) {
        return detail::cFavoritesStoreFile::readFavoritesJson(input);
    }

    // --- Queries (the folders' and the store file's) ---
    StateList getFavorites(const zemIO::cPath& path, bool recursive) const;
    std::vector<zemIO::cPath> getDirectoryPaths(const zemIO::cPath& path, bool recursive) const;
    // Pre-order from "/": every folder that is editable with all above it.
    std::vector<zemIO::cPath> getEditableDirectoryPaths() const;
    // Missing folders on the way count as editable.
    bool isDirectoryEditable(const zemIO::cPath& path) const;
    bool directoryExists(const zemIO::cPath& path, bool includePending) const;
    // By identifier; else, with a key, by the extra data under the key.
    StatePointer findFavorite(const zemCore::cString& identifier, const zemCore::cString& key) const;
    // Ignoring case.
    StatePointer findFavoriteNamed(const zemCore::cString& name, const zemIO::cPath& path, bool includePending) const;
    std::size_t indexOfFavorite(const StatePointer& state) const;
    std::size_t rowOfFavorite(const StatePointer& state, const zemIO::cPath& path) const;
    std::size_t indexOfDirectoryNamed(const zemCore::cString& name, const zemIO::cPath& parent) const;
    // In item order: a bookmark itself, a folder every bookmark below it.
    StateList collectFavorites(const Items& items) const;
    bool isStartupComplete() const { return mStartupComplete; }
    // The pending bookmark's image, else the one read before, else its file
    // read now (kept when it reads, so a failed read is tried again).
    std::shared_ptr<zemImaging::cImage> getThumbnail(const StatePointer& state) const;
    bool hasThumbnailFile(const StatePointer& state) const;
    // The thumbnails' addresses, files and writing, as the store file has them.
    zemIO::cURI getThumbnailUri(const StatePointer& state) const;
    zemIO::cFile getThumbnailFile(const StatePointer& state) const;
    bool writeThumbnail(const StatePointer& state, const zemImaging::cImage& image);
    // The current view through the UI manager while thumbnails are on.
    std::shared_ptr<zemImaging::cImage> makeThumbnailWhenEnabled() const;
    const std::shared_ptr<Tree>& getTree() const { return mFolders->tree(); }
    const StateList& getAllFavorites() const { return mFolders->favorites(); }
    int getBatchDepth() const { return mBatchDepth; }

    // --- Applying ---
    // One undo group ("Undo Bookmark <name>"); a dataset that is not there is
    // reported. A bookmark without content is not applied.
    void applyFavorite(const StatePointer& state);
    void applyFavoriteWithIdentifier(const zemCore::cString& identifier);

    // --- Names and questions (the folders'; the import's are the packs') ---
    // Folders exactly, bookmarks ignoring case; the pending item only when
    // asked.
    bool nameExists(const zemCore::cString& name, const zemIO::cPath& path, bool includePending) const;
    NameCheck validateDirectoryName(const zemIO::cPath& path, const zemCore::cString& name) const;
    NameCheck validateBookmarkName(const StatePointer& state, const zemIO::cPath& path,
                                   const zemCore::cString& name) const;
    // Empty suffix: "untitled folder <n>" free in the folder; else the
    // folder's own name with the suffix, then with 1, 2, ... appended, free
    // beside it.
    zemCore::cString makeUniqueDirectoryName(const zemIO::cPath& path, const zemCore::cString& suffix) const;
    DeleteConfirmation getDeleteConfirmation(const Items& items) const;
    // The packs' conflict questions.
    void askImportConflicts(std::shared_ptr<zemUI::cComponent> owner, QuestionPresenter presenter,
                            StateList conflicts, StateList keep, StateList replace,
                            ConflictCompletion completion);

    // --- Packs (the packs' collaborator) ---
    static bool isPlainFileName(const zemCore::cString& name) { return detail::cFavoritesPacks::isPlainFileName(name); }
    ItemsJson writeItemsJson(const Items& items, zemIO::cTextOutput& output, const Tree::DataFilter& filter) const;
    void exportPack(const zemIO::cFile& file, const Items& items);
    static PackContent readPackStream(std::shared_ptr<zemIO::cInputStream> input) {
        return detail::cFavoritesPacks::readPackStream(std::move(input));
    }
    void importPackWithDialog(const zemIO::cPath& destination, QuestionPresenter presenter,
                              std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion);
    void importPackFile(const zemIO::cPath& destination, const zemIO::cFile& pack, QuestionPresenter presenter,
                        std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion);
    void importPack(const zemIO::cPath& destination, std::shared_ptr<zemIO::cZipEntryCollection> archive,
                    QuestionPresenter presenter, std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion);
    ImportResult importItems(const std::shared_ptr<zemIO::cZipEntryCollection>& archive,
                             const zemIO::cPath& destination, const std::shared_ptr<Node>& destinationNode,
                             const std::shared_ptr<Node>& source, const StateList& keep, const StateList& replace,
                             bool dryRun);
    // The start-up step: load, the default pack "DefaultBookmarks.kbm" into
    // an empty store (conflicts skipped), `loaded`, then the configured packs'
    // check.
    void initialize();

    // --- Exporting (the export collaborator) ---
    using HtmlFragments = detail::cFavoritesHtmlExport::HtmlFragments;
    using HtmlTemplate = detail::cFavoritesHtmlExport::HtmlTemplate;
    static HtmlTemplate splitHtmlTemplate(const zemCore::cString& text) {
        return detail::cFavoritesHtmlExport::splitHtmlTemplate(text);
    }
    void exportItems(int format, const Items& items, std::shared_ptr<zemUI::cWindow> owner);
    bool canShareForPage(const Items& items) const;
    void exportHtml(const zemIO::cFile& file, const Items& items);
    zemCore::cString makeHtmlPage(const HtmlTemplate& page, const Items& items) const;
    zemCore::cString exportHtmlItem(const std::any& item, const HtmlFragments& fragments) const;

    // --- Configured packs (the configured packs' collaborator) ---
    void checkConfiguredPacks();
    void installConfiguredPacks();
    // installConfiguredPacks, then the startup-complete flag and
    // `startupCompleted`.
    void completeStartup();
    std::vector<InstalledPack> getInstalledPacks() const;
    const std::vector<PackRecord>& getPackRecords() const;
    void setClock(std::shared_ptr<const host::cClock> clock);

private:
    // The collaborators change the store through its operations and batches.
    friend class detail::cConfiguredPacks;
    friend class detail::cFavoritesPacks;
    friend class detail::cFavoritesStoreFile;

    void notifyItemAdded(const StatePointer& state, const zemIO::cPath& path, std::size_t row, bool committed);
    void connectStateListeners(const StatePointer& state);
    void disconnectStateListeners(const StatePointer& state);
    // A batch saves once, when its outermost end comes; keepUnchanged as in
    // saveIfChanged.
    void beginBatch() { ++mBatchDepth; }
    void endBatch(bool keepUnchanged = false);
    void saveStore(bool keepUnchanged);
    std::uint64_t listenerIdentity() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<zemImaging::cImage> mPendingThumbnail;
    zemIO::cPath mPendingPath;
    int mBatchDepth = 0;
    std::atomic<bool> mStartupComplete{false};

    const std::unique_ptr<detail::cFavoritesFolders> mFolders;
    const std::unique_ptr<detail::cFavoritesStoreFile> mStoreFile;
    const std::unique_ptr<detail::cFavoritesHtmlExport> mHtmlExport;
    const std::unique_ptr<detail::cFavoritesPacks> mPacks;
    const std::unique_ptr<detail::cConfiguredPacks> mConfiguredPacks;
};

// Every "/" and "\" becomes "-" with useDash, else goes.
zemCore::cString sanitizeDirectoryName(const zemCore::cString& text, bool useDash);

}  // namespace Lumivor
