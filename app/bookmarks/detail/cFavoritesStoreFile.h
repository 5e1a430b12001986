#pragma once

#include "app/bookmarks/detail/FavoritesTypes.h"

#include "io/cFile.h"
#include "io/cURI.h"
#include "core/cVersion.h"
#include "core/text/cString.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zemImaging {
class cImage;
}
namespace zemIO {
class cInputStream;
class cTextOutput;
class cUNCPath;
}

namespace Lumivor {

class cFavoritesManager;

namespace detail {

// The bookmarks file "bookmarks-v6.json" beside the user's preferences file
// and the thumbnails in "thumbnails-v6/" beside it: writing and reading the
// store of its manager, which it belongs to, the older stores it takes over
// once, and the pictures read so far. Main thread.
class cFavoritesStoreFile {
public:
    // What a bookmarks file holds: its version, its states in file order and
    // their folders (none when it holds no state).
    struct FavoritesFileContent {
        zemCore::cVersion version;
        FavoriteList states;
        std::shared_ptr<FavoritesTree> tree;
    };
    // The steps of a save that writes, each told once it is done.
    enum class SaveStep {
        Started,
        NewFileWritten,
        BackupRemoved,
        FileKeptAsBackup,
        NewFileInPlace,
    };

    explicit cFavoritesStoreFile(cFavoritesManager& manager) : mManager(manager) {}

    // The bookmarks JSON: "favorites" (each state whole, in the order
    // given), "directory" (the tree's root, when there is one) and "version"
    // "2.0", indented, keys in byte order, UTF-8 without byte-order mark.
    // Throws what the output throws on a short write.
    static bool writeFavoritesJson(const FavoriteList& states, const FavoritesTree* tree, zemIO::cTextOutput& output,
                                   const FavoritesTree::DataFilter& filter);
    // Version "1.0" and nothing else for an empty stream or a text that is
    // not a JSON object; "/" and "\" in folder names become "-". Bookmarks no
    // folder lists go first into the root (a suppressed Warning); without a
    // "directory" all go into the root (a suppressed Information).
    static FavoritesFileContent readFavoritesJson(zemIO::cInputStream& input);

    // The manager's store: "bookmarks-v6.json.new" is written and forced to
    // the disk, the old ".bak" goes, the file becomes ".bak" and ".new" takes
    // its place; false on any failure. With keepUnchanged nothing is written
    // when the file already holds the store and no stopped save's ".new" lies
    // beside it.
    bool write(bool keepUnchanged);
    // The file's bookmarks and folders into the manager's store, as the
    // manager's load tells; the older stores taken over.
    void load();
    // Told of each step of every save that writes.
    void setSaveObserver(std::function<void(SaveStep)> observer) { mSaveObserver = std::move(observer); }
    // The user's preferences file; the bookmarks files lie beside it.
    zemIO::cUNCPath getStorageLocation() const;
    const zemCore::cVersion& getFileVersion() const { return mFileVersion; }

    // The image read before, else the state's file read now (kept when it
    // reads, so a failed read is tried again).
    std::shared_ptr<zemImaging::cImage> readThumbnail(const FavoritePointer& state) const;
    // No thumbnail: "thumbnails-v6/" + identifier + ".png"; a name or a
    // "file" address: "thumbnails-v6/" + its text; any other address as it
    // is.
    zemIO::cURI getThumbnailUri(const FavoritePointer& state) const;
    // The thumbnail's file in "thumbnails-v6/" beside the bookmarks file;
    // the empty file (no local thumbnail) for a web address and for a name
    // that would leave that folder ("..", absolute, a drive, a "file"
    // address elsewhere), so nothing is written or deleted outside it.
    zemIO::cFile getThumbnailFile(const FavoritePointer& state) const;
    // The image as PNG into a file beside the thumbnail's, which then takes
    // its place in one rename, and the state's thumbnail is identifier +
    // ".png"; false on any failure, the state and the old picture unchanged.
    bool writeThumbnail(const FavoritePointer& state, const zemImaging::cImage& image);
    // The picture read of the state is read again when next asked for.
    void forgetThumbnail(const FavoritePointer& state);
    // The picture goes once a save no longer names it.
    void removeWhenUnlisted(zemIO::cFile picture) { mUnlistedThumbnails.push_back(std::move(picture)); }
    // After a save: the pictures of removed bookmarks, but those a bookmark
    // names again.
    void removeUnlistedThumbnails();

private:
    void tell(SaveStep step) const {
        if (mSaveObserver) mSaveObserver(step);
    }
    zemIO::cFile storageFile(const zemCore::cString& name) const;
    void takeContent(FavoritesFileContent content);
    // The pictures of the thumbnail folder that a bookmark names.
    std::vector<zemIO::cFile> namedThumbnails() const;
    // At load: the pictures of the thumbnail folder itself that no bookmark
    // names and that are older than the store's file, which a save after
    // them would have listed.
    void removeOrphanThumbnails(const zemIO::cFile& store);
    void migrateFromLegacyFolder();
    bool migrateWithinStorageFolder();

    cFavoritesManager& mManager;
    // Filled by the reads of readThumbnail.
    mutable std::map<zemCore::cString, std::shared_ptr<zemImaging::cImage>> mThumbnailCache;
    // Pictures that go once a save no longer lists their bookmarks.
    std::vector<zemIO::cFile> mUnlistedThumbnails;
    zemCore::cVersion mFileVersion;
    std::function<void(SaveStep)> mSaveObserver;
};

}  // namespace detail
}  // namespace Lumivor
