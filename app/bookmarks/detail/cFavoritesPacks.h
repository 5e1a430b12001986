#pragma once

#include "app/bookmarks/detail/FavoritesTypes.h"

#include "io/cPath.h"
#include "core/cVersion.h"
#include "core/text/cString.h"

#include <functional>
#include <memory>
#include <vector>

namespace zemIO {
class cFile;
class cInputStream;
class cTextOutput;
class cZipEntryCollection;
}
namespace zemUI {
class cComponent;
class cOptionPaneOptions;
class cWindow;
}

namespace Lumivor {

class cFavoritesManager;

namespace detail {

// Bookmark packs (".kbm" zip archives): writing chosen bookmarks and folders
// as packed JSON and as an archive, reading a pack, and the import with its
// conflict questions and rules, which changes the store through its
// manager. It belongs to the manager; main thread.
//
// A pack is outside input: its entries are only ever looked up by a plain
// file name in the archive's root and copied into the store's own
// thumbnail file, whose name the importer makes; nothing is extracted by an
// entry's name.
class cFavoritesPacks {
public:
    // Shows a conflict question inside the caller's own interface; the
    // answer goes to the options' completion handler.
    using QuestionPresenter = std::function<void(std::shared_ptr<zemUI::cOptionPaneOptions>)>;
    // (accepted, bookmarks kept beside the existing ones, bookmarks that
    // replace existing ones).
    using ConflictCompletion = std::function<void(bool, FavoriteList, FavoriteList)>;
    // Receives the number of bookmarks imported; 0 when the user cancelled.
    using ImportCompletion = std::function<void(int)>;

    // A bookmark pack read from a stream: the archive, and its JSON entry's
    // version, states and tree (none for a pack without bookmarks). All empty
    // for a stream that is no pack.
    struct PackContent {
        std::shared_ptr<zemIO::cZipEntryCollection> archive;
        zemCore::cVersion version;
        FavoriteList states;
        std::shared_ptr<FavoritesTree> tree;
    };
    struct ImportResult {
        int imported = 0;
        // The pack's bookmarks whose names are taken, in pack order.
        FavoriteList conflicts;
    };
    // What writeItemsJson packed: the chosen folders (the store's nodes), the
    // packed bookmarks and the writer's answer.
    struct ItemsJson {
        std::vector<std::shared_ptr<FavoritesNode>> folders;
        FavoriteList states;
        bool written = false;
    };

    explicit cFavoritesPacks(cFavoritesManager& manager) : mManager(manager) {}

    // A name that stays one file in one folder: not empty, "." or "..", and
    // without "/", "\\", ":" or a control character.
    static bool isPlainFileName(const zemCore::cString& name);
    // The packed JSON of the chosen items (bookmarks and folder paths): the
    // packed bookmarks (a chosen bookmark, a folder's bookmarks depth first)
    // and a nameless root holding the chosen bookmarks and folders.
    ItemsJson writeItemsJson(const FavoriteItems& items, zemIO::cTextOutput& output,
                             const FavoritesTree::DataFilter& filter) const;
    // A pack of the items into the file, truncating it: "bookmarks-v6.json"
    // deflated, then each packed bookmark's thumbnail file stored under its
    // own name. Nothing for no items; throws cExceptionBase when the file
    // cannot be written.
    void exportPack(const zemIO::cFile& file, const FavoriteItems& items);
    // The archive of a stream holding a pack with "bookmarks-v6.json" (else
    // "favorites.json") of at most 64 MiB, with its content; empty otherwise.
    static PackContent readPackStream(std::shared_ptr<zemIO::cInputStream> input);
    // The open dialog for a ".kbm" file over the owner, then importPackFile;
    // anything but a choice completes with 0.
    void importPackWithDialog(const zemIO::cPath& destination, QuestionPresenter presenter,
                              std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion);
    void importPackFile(const zemIO::cPath& destination, const zemIO::cFile& pack, QuestionPresenter presenter,
                        std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion);
    // Nothing at all for an archive without entries or without a JSON entry;
    // completes with 0 for JSON that does not read or holds no bookmark and
    // for a missing destination. Conflicts are asked about (the presenter, or
    // a modal question over the owner); the import is saved once.
    void importPack(const zemIO::cPath& destination, std::shared_ptr<zemIO::cZipEntryCollection> archive,
                    QuestionPresenter presenter, std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion);
    // The source folder's bookmarks and sub-folders into the destination:
    // a bookmark whose name is taken conflicts and is skipped unless it is
    // in a list (replace wins over keep-both); folders merge by name. A
    // bookmark whose identifier the store knows (or knew, under
    // "importIdentifier"), or that is no plain file name, takes a new one.
    // Each thumbnail is copied from the archive's root entry of its file
    // name into "thumbnails-v6/" under the identifier. A dry run only
    // collects the conflicts.
    ImportResult importItems(const std::shared_ptr<zemIO::cZipEntryCollection>& archive,
                             const zemIO::cPath& destination, const std::shared_ptr<FavoritesNode>& destinationNode,
                             const std::shared_ptr<FavoritesNode>& source, const FavoriteList& keep,
                             const FavoriteList& replace, bool dryRun);
    // The default pack "DefaultBookmarks.kbm" (the data resources) into the
    // root, conflicts skipped; one save.
    void importDefaultPack();
    // One question per conflicting bookmark, each after the previous call
    // has returned; Cancel answers (false, {}, {}).
    void askImportConflicts(std::shared_ptr<zemUI::cComponent> owner, QuestionPresenter presenter,
                            FavoriteList conflicts, FavoriteList keep, FavoriteList replace,
                            ConflictCompletion completion);

private:
    // One import from the conflict question to the real import; the save
    // batch it was made in stays open until run or the cancel closes it. The
    // manager it holds keeps its packs alive.
    struct ImportContext {
        std::shared_ptr<cFavoritesManager> manager;
        cFavoritesPacks* packs = nullptr;
        std::shared_ptr<zemIO::cZipEntryCollection> archive;
        zemIO::cPath destination;
        std::shared_ptr<FavoritesNode> destinationNode;
        std::shared_ptr<FavoritesNode> source;
        ImportCompletion completion;

        void run(const FavoriteList& keep, const FavoriteList& replace);
    };

    void answerImportConflict(std::shared_ptr<zemUI::cComponent> owner, QuestionPresenter presenter,
                              FavoriteList conflicts, FavoriteList keep, FavoriteList replace,
                              ConflictCompletion completion, int answer, bool applyToRemaining);
    void copyThumbnail(const zemIO::cZipEntryCollection& archive, const zemCore::cString& entryName,
                       const FavoritePointer& state);

    cFavoritesManager& mManager;
};

}  // namespace detail
}  // namespace Lumivor
