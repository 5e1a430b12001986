/*
 * Keeps the manager's bookmarks as one indented JSON file and their pictures as separate files in
 * a folder beside it, all located from the path of the user's preferences file. A save serialises
 * the whole store in memory, writes it under a second name and swaps it in by renames. Loading
 * reads the file back, recovers from a swap that stopped half-way, and takes over older stores
 * while the list is still empty. The two picture clean-ups compare files with the names the store
 * holds at that moment, so they must run after the load or save that settles those names.
 */
#include "app/bookmarks/detail/cFavoritesStoreFile.h"

#include "app/bookmarks/cFavoritesManager.h"

#include "state/cState.h"
#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"
#include "io/TextEncoding.h"
#include "io/cBufferOutputStream.h"
#include "io/cEncodedOutputStreamPassthrough.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cInputStream.h"
#include "io/cTextOutput.h"
#include "io/cURI.h"
#include "io/cUNCPath.h"
#include "io/nativePath.h"
#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "host/files/files.h"
#include "core/text/JsonText.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <utility>

namespace Lumivor::detail {

using zemCore::cString;
using zemIO::cFile;

namespace {

// Shared by the store's save and by writeThumbnail, which both write beside the target first.
const cString kNewSuffix(".new");
const cString kBackupSuffix(".bak");
const cString kVersion1FileName("bookmarks-v1.json");
const cString kUnreadableSuffix(".unreadable");
// Held without a slash because getThumbnailFile compares it with a path's first component; code
// that needs the folder itself adds the "/".
const cString kThumbnailFolder("thumbnails-v6");
const cString kOlderThumbnailFolder("thumbnails/");
const cString kMigratedKey("migrated");
const cString kMigratedBookmarksKey("migratedBookmarks");

// What a bookmarks document holds; version 1.0 and nothing else for a value
// that is no object.
cFavoritesStoreFile::FavoritesFileContent contentOf(const json11::Json& document) {
        // A missing or non-array "favorites" yields no states, since json11 hands back an empty
        // array for it. A missing version counts as 1.0, which makes load keep a copy of the file
        // under the version 1 name.
        cFavoritesStoreFile::FavoritesFileContent content;
    content.version = zemCore::cVersion(cString("1.0"));
    if (!document.is_object()) return content;
    if (document["version"].is_string()) content.version = zemCore::cVersion(cString(document["version"].string_value()));
    // The first state of each identifier, found in one look-up per entry.
    std::map<cString, FavoritePointer> byIdentifier;
    for (const json11::Json& element : document["favorites"].array_items()) {
        content.states.push_back(cState::constructFromJson(element));
        // Duplicates stay in the list but not in the look-up: with two entries of identifier "a",
        // states holds both while a folder that lists "a" gets the first.
        byIdentifier.try_emplace(content.states.back()->getIdentifier(), content.states.back());
    }
    content.tree = zemUtilities::buildProsectionDirectoryTree<cState>(
        document["directory"], "favorites", content.states,
        FavoritesTree::ObjectFinder([&](const cString& identifier) -> FavoritePointer {
            // An identifier that a folder lists but no state carries is answered with null.
            const auto found = byIdentifier.find(identifier);
            return found == byIdentifier.end() ? nullptr : found->second;
        }),
        [](const cString& name) { return sanitizeDirectoryName(name, true); });
    return content;
}

// Whether the file holds exactly the bytes.
bool holdsBytes(const cFile& file, const unsigned char* bytes, std::size_t length) {
    // Reads in chunks, so the file is never held whole. The length test stands before the
    // comparison to keep it inside the buffer: with 70000 bytes to match and 65536 already
    // compared, a further chunk of 4465 makes 70001 and ends in false unread.
    if (!file.isFile()) return false;
    try {
        zemIO::cFileInputStream input(file);
        std::size_t compared = 0;
        unsigned char chunk[65536];
        while (const std::size_t count = input.read(chunk, sizeof chunk)) {
            if (compared + count > length || !std::equal(chunk, chunk + count, bytes + compared)) return false;
            compared += count;
        }
        // A file that is only the beginning of the bytes passes every chunk and is caught here.
        return compared == length;
    } catch (const zemCore::cExceptionBase&) {
        return false;
    }
}

// The content of a file that reads whole; none for a file that is missing,
// empty, no JSON object or holds a state the reader refuses.
std::optional<cFavoritesStoreFile::FavoritesFileContent> readWholeFile(const cFile& file) {
    // Missing, unreadable and malformed all give the same empty answer; load tells them apart with
    // isFile and hasBytes.
    if (!file.isFile()) return std::nullopt;
    try {
        zemIO::cFileInputStream input(file);
        std::string text;
        unsigned char chunk[65536];
        while (const std::size_t count = input.read(chunk, sizeof chunk))
            text.append(reinterpret_cast<const char*>(chunk), count);
        const json11::Json document = zemCore::parseJsonUtf8(text);
        if (!document.is_object()) return std::nullopt;
        return contentOf(document);
    } catch (const zemCore::cExceptionBase&) {
        return std::nullopt;
    }
}

// Tells a damaged file from an empty one. A file that cannot be opened also answers false, so load
// does not rename it aside.
bool hasBytes(const cFile& file) {
    try {
        zemIO::cFileInputStream input(file);
        unsigned char byte;
        return input.read(&byte, 1) == 1;
    } catch (const zemCore::cExceptionBase&) {
        return false;
    }
}

}  // namespace

bool cFavoritesStoreFile::writeFavoritesJson(const FavoriteList& states, const FavoritesTree* tree,
                                             zemIO::cTextOutput& output, const FavoritesTree::DataFilter& filter) {
    json11::Json::array favorites;
    favorites.reserve(states.size());
    for (const FavoritePointer& state : states) favorites.push_back(state->toJson(StateType::All));
    json11::Json::object document{{"favorites", std::move(favorites)}, {"version", "2.0"}};
    // Folders store identifiers only; the states themselves stand once in "favorites", and
    // contentOf joins the two again on reading.
    if (tree && tree->root)
        document["directory"] =
            tree->toJson("favorites", [](const cState& state) { return state.getIdentifier(); }, filter);
    output.setEncoding(zemIO::TextEncoding::Utf8);
    // Must be set before printing: a failed write then arrives as an exception, which write turns
    // into false. The return value itself is always true.
    output.setThrowOnError(true);
    output.print(cString(zemCore::dumpJSONPretty(document)));
    return true;
}

cFavoritesStoreFile::FavoritesFileContent cFavoritesStoreFile::readFavoritesJson(zemIO::cInputStream& input) {
    std::string text;
    unsigned char chunk[65536];
    while (const std::size_t count = input.read(chunk, sizeof chunk))
        text.append(reinterpret_cast<const char*>(chunk), count);
    json11::Json document;
    // Only a parse failure is swallowed here. The states are built outside this try, so an
    // exception from a state that cannot be constructed reaches the caller, unlike in
    // readWholeFile.
    try {
        if (!text.empty()) document = zemCore::parseJsonUtf8(text);
    } catch (const zemCore::cExceptionBase&) {
        document = json11::Json();
    }
    return contentOf(document);
}

zemIO::cUNCPath cFavoritesStoreFile::getStorageLocation() const {
    const auto preferences = zemUtilities::getUserPreferences();
    return preferences ? preferences->file().getPath() : zemIO::cUNCPath();
}

// Without user preferences the result is the empty file; write and load test its path before they
// go on.
cFile cFavoritesStoreFile::storageFile(const cString& name) const {
    const zemIO::cUNCPath location = getStorageLocation();
    return location.isEmpty() ? cFile() : cFile(zemIO::cUNCPath(location, zemIO::cUNCPath(name)));
}

// The new file is forced to the disk before either rename, so that a crash
// at any point leaves the old store or the new one: between the renames
// there is no bookmarks file, and load then takes the whole ".new".
bool cFavoritesStoreFile::write(bool keepUnchanged) {
    tell(SaveStep::Started);
    cFile newFile = storageFile(kFavoritesFileName + kNewSuffix);
    if (newFile.getPath().isEmpty()) return false;
    // The store is serialised in memory first, so an exception while doing so leaves the disk
    // untouched, and the bytes can be compared with the present file before anything is written.
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    try {
        auto memory = std::make_shared<zemIO::cBufferOutputStream>(buffer);
        zemIO::cTextOutput output(std::make_shared<zemIO::cEncodedOutputStreamPassthrough>(memory));
        if (!writeFavoritesJson(mManager.getAllFavorites(), mManager.getTree().get(), output, {})) return false;
        const auto length = static_cast<std::size_t>(memory->getPosition());
        // A ".new" left by a stopped save forces a full write even when the content is equal, and
        // that write then renames the leftover away.
        if (keepUnchanged && !newFile.exists() && holdsBytes(storageFile(kFavoritesFileName), buffer->data(), length))
            return true;
        auto stream = std::make_shared<zemIO::cFileOutputStream>(newFile, zemIO::FileWriteMode::Truncate);
        // A short write leaves a partial ".new" behind. The bookmarks file is still in place then,
        // and load looks at ".new" only when that file is missing and accepts it only if it reads
        // whole.
        if (length > 0 && stream->write(buffer->data(), length) != length) return false;
        stream->close();
    } catch (const zemCore::cExceptionBase&) {
        return false;
    }
    tell(SaveStep::NewFileWritten);
    // The old backup goes first to free its name for the present file. With A in the file, Z in
    // ".bak" and B in ".new", Z is deleted, A becomes ".bak" and B becomes the file.
    cFile backup = storageFile(kFavoritesFileName + kBackupSuffix);
    if (backup.exists() && !backup.remove()) return false;
    tell(SaveStep::BackupRemoved);
    cFile current = storageFile(kFavoritesFileName);
    // On a first save there is no file to keep, and the step is told all the same.
    if (current.exists() && !current.rename(kFavoritesFileName + kBackupSuffix)) return false;
    tell(SaveStep::FileKeptAsBackup);
    if (!newFile.rename(kFavoritesFileName)) return false;
    tell(SaveStep::NewFileInPlace);
    return true;
}

void cFavoritesStoreFile::load() {
    cFile current = storageFile(kFavoritesFileName);
    // A missing file can mean a save stopped between its two renames. The ".new" is tried first
    // because it is the later store; each candidate must read whole before it is renamed, so a
    // truncated ".new" falls through to ".bak".
    if (!current.getPath().isEmpty() && !current.exists()) {
        for (const cString& suffix : {kNewSuffix, kBackupSuffix}) {
            cFile kept = storageFile(kFavoritesFileName + suffix);
            if (readWholeFile(kept) && kept.rename(kFavoritesFileName)) break;
        }
        current = storageFile(kFavoritesFileName);
    }
    std::optional<FavoritesFileContent> content;
    if (current.isFile()) {
        content = readWholeFile(current);
        if (!content && hasBytes(current)) {
            // Kept aside, never overwritten by a save; the store comes from
            // the previous copy when that reads.
            cString name = kFavoritesFileName + kUnreadableSuffix;
            // Finds a free name so that earlier unreadable files survive: ".unreadable", then
            // ".unreadable-2", ".unreadable-3" and so on.
            for (std::uint64_t number = 2; storageFile(name).exists(); ++number)
                name = kFavoritesFileName + kUnreadableSuffix + "-" + cString(number);
            if (current.rename(name)) mManager.reportWarning("Unreadable bookmarks file kept as " + current.getPath().toString());
            content = readWholeFile(storageFile(kFavoritesFileName + kBackupSuffix));
        } else if (content && content->version.major() == 1) {
            // Copied only while no such copy exists, so the first version 1 file is the one that
            // stays.
            const cFile copy = storageFile(kVersion1FileName);
            if (!copy.exists()) current.copyTo(copy);
        }
    }
    // Only a store read from its own file tells which pictures are orphans.
    const bool readTheFile = content && current.isFile() && current.getName() == kFavoritesFileName;
    // The content must be in the store before the orphans are looked for; otherwise no picture
    // would be named by a bookmark and the older ones would all be deleted. After an unreadable
    // file was renamed aside, readTheFile is false and content from the backup deletes no
    // pictures.
    if (content) takeContent(std::move(*content));
    if (readTheFile) removeOrphanThumbnails(current);
    // From here on the manager has a tree, even when nothing could be read.
    if (!mManager.mFolders->tree()) mManager.mFolders->tree() = std::make_shared<FavoritesTree>();
    // Runs before the move within the storage folder, which gives way once this one has supplied
    // bookmarks or a bookmarks file. The second load cannot recurse further, because the older
    // file it depended on has been renamed.
    migrateFromLegacyFolder();
    // The renamed older file is read by a new run.
    if (migrateWithinStorageFolder()) load();
}

void cFavoritesStoreFile::migrateFromLegacyFolder() {
    if (!mManager.getAllFavorites().empty()) return;
    const auto preferences = zemUtilities::getUserPreferences();
    // Needs the "migrated" preference, whose value is a path in the older folder, and runs until
    // "migratedBookmarks" is set. That mark comes last, so an interrupted take-over is tried
    // again; if no older file is found it is not set, and the next load with an empty store looks
    // again.
    if (!preferences || !preferences->hasPreference(kMigratedKey) || preferences->hasPreference(kMigratedBookmarksKey))
        return;
    const zemIO::cUNCPath legacy = zemIO::cUNCPath(preferences->getString(kMigratedKey, cString())).getParent();
    const cFile older(zemIO::cUNCPath(legacy, zemIO::cUNCPath(kOlderFavoritesFileName)));
    if (legacy.isEmpty() || !older.isFile()) return;
    older.copyTo(storageFile(kFavoritesFileName));
    cFile thumbnails = storageFile(kThumbnailFolder + "/");
    const cFile olderThumbnails(zemIO::cUNCPath(legacy, zemIO::cUNCPath(kOlderThumbnailFolder)));
    const std::vector<cFile> images = olderThumbnails.listFiles(0, false);
    thumbnails.createDirectories();
    for (const cFile& image : images) image.copyTo(storageFile(kThumbnailFolder + "/" + image.getName()));
    if (auto content = readWholeFile(storageFile(kFavoritesFileName))) takeContent(std::move(*content));
    mManager.save();
    preferences->setPreference(kMigratedBookmarksKey, true);
    preferences->save();
}

bool cFavoritesStoreFile::migrateWithinStorageFolder() {
    cFile older = storageFile(kOlderFavoritesFileName);
    // An existing bookmarks file wins even if it holds no bookmark, so the older file never
    // replaces it.
    if (!mManager.getAllFavorites().empty() || storageFile(kFavoritesFileName).exists() || !older.isFile())
        return false;
    if (!older.rename(kFavoritesFileName)) return false;
    if (cFile backup = storageFile(kOlderFavoritesFileName + kBackupSuffix); backup.isFile()) backup.remove();
    // The present folder is moved out of the way so that the older one can take its name.
    storageFile(kThumbnailFolder + "/").moveToRecycleBin();
    const cFile olderThumbnails = storageFile(kOlderThumbnailFolder);
    if (olderThumbnails.isDirectory()) olderThumbnails.moveTo(storageFile(kThumbnailFolder + "/"));
    return true;
}

std::vector<cFile> cFavoritesStoreFile::namedThumbnails() const {
    std::vector<cFile> named;
    for (const FavoritePointer& state : mManager.getAllFavorites())
        if (cFile file = getThumbnailFile(state); !file.getPath().isEmpty()) named.push_back(std::move(file));
    // The pending bookmark is not relied on to be in the list, so its picture is added here to
    // keep both clean-ups from deleting it.
    if (const FavoritePointer& pending = mManager.mFolders->pendingFavorite())
        if (cFile file = getThumbnailFile(pending); !file.getPath().isEmpty()) named.push_back(std::move(file));
    return named;
}

void cFavoritesStoreFile::removeUnlistedThumbnails() {
    if (mUnlistedThumbnails.empty()) return;
    const std::vector<cFile> named = namedThumbnails();
    // The queue is emptied as it is worked through: a picture that is still named is dropped from
    // it and must be queued again to be removed later.
    for (cFile& file : std::exchange(mUnlistedThumbnails, {}))
        if (std::find(named.begin(), named.end(), file) == named.end()) file.remove();
}

void cFavoritesStoreFile::removeOrphanThumbnails(const cFile& store) {
    const auto storePath = zemIO::nativePath(store.getPath());
    const auto storeAttributes = storePath ? host::fileAttributes(*storePath) : std::nullopt;
    if (!storeAttributes) return;
    const std::vector<cFile> named = namedThumbnails();
    // A missing folder would list the files of the store's own.
    const cFile folder = storageFile(kThumbnailFolder + "/");
    if (!folder.isDirectory()) return;
    // With the store written at 12:00, an unnamed picture from 11:59 goes, while one from 12:00 or
    // 12:01 stays, since its bookmark may not have been saved yet. A file whose attributes cannot
    // be read stays too.
    for (cFile& file : folder.listFiles(0, false)) {
        if (std::find(named.begin(), named.end(), file) != named.end()) continue;
        const auto path = zemIO::nativePath(file.getPath());
        const auto attributes = path ? host::fileAttributes(*path) : std::nullopt;
        if (attributes && !attributes->isDirectory && attributes->lastWriteTime < storeAttributes->lastWriteTime)
            file.remove();
    }
}

void cFavoritesStoreFile::takeContent(FavoritesFileContent content) {
    mFileVersion = content.version;
    // States are appended but the tree is replaced, so this belongs on an empty list; both
    // migrations check for that before they lead here.
    mManager.mFolders->favorites().insert(mManager.mFolders->favorites().end(), content.states.begin(), content.states.end());
    mManager.mFolders->tree() = content.tree ? std::move(content.tree) : std::make_shared<FavoritesTree>();
}

std::shared_ptr<zemImaging::cImage> cFavoritesStoreFile::readThumbnail(const FavoritePointer& state) const {
    // The cache is keyed by identifier, not by file name, so whoever changes a state's picture by
    // other means than writeThumbnail has to call forgetThumbnail.
    const auto cached = mThumbnailCache.find(state->getIdentifier());
    if (cached != mThumbnailCache.end()) return cached->second;
    const cFile file = getThumbnailFile(state);
    if (!file.isFile()) return nullptr;
    try {
        std::shared_ptr<zemImaging::cImage> image = zemImaging::readImageFromFile(file, 0);
        if (image) mThumbnailCache[state->getIdentifier()] = image;
        return image;
    } catch (const zemCore::cExceptionBase&) {
        return nullptr;
    }
}

void cFavoritesStoreFile::forgetThumbnail(const FavoritePointer& state) {
    mThumbnailCache.erase(state->getIdentifier());
}

zemIO::cURI cFavoritesStoreFile::getThumbnailUri(const FavoritePointer& state) const {
    const zemIO::cURI thumbnail = state->getThumbnail();
    const cString text = thumbnail.toString();
    // For identifier "a1", no thumbnail gives "thumbnails-v6/a1.png" and a thumbnail "b.png" gives
    // "thumbnails-v6/b.png". A "file" address keeps its scheme in the text, and getThumbnailFile
    // then refuses it for the colon.
    if (text.isEmpty()) return zemIO::cURI(kThumbnailFolder + "/" + state->getIdentifier() + ".png", true);
    const cString scheme = thumbnail.getScheme().toLower();
    if (scheme.isEmpty() || scheme == "file") return zemIO::cURI(kThumbnailFolder + "/" + text, true);
    return thumbnail;
}

cFile cFavoritesStoreFile::getThumbnailFile(const FavoritePointer& state) const {
    const zemIO::cURI uri = getThumbnailUri(state);
    if (!uri.getScheme().isEmpty()) return cFile();
    // Normalised: ".." has taken its component away, so a name that leaves
    // the folder no longer starts with it.
    const zemIO::cPath path(uri.getPath());
    // "thumbnails-v6/../x.png" normalises to "x.png", which has one component and is refused;
    // "thumbnails-v6/sub/a.png" passes. Asking for two components also refuses the folder itself.
    const std::vector<cString> components = path.getComponents();
    if (path.isAbsolute() || path.isDirectory() || components.size() < 2 || components.front() != kThumbnailFolder)
        return cFile();
    for (const cString& component : components)
        if (component == ".." || component.contains(":")) return cFile();
    return storageFile(path.toString());
}

bool cFavoritesStoreFile::writeThumbnail(const FavoritePointer& state, const zemImaging::cImage& image) {
    const cFile file = getThumbnailFile(state);
    if (file.getPath().isEmpty()) return false;
    // Beside it first: a crash while writing leaves the old picture.
    cFile written(zemIO::cUNCPath(file.getPath().getParent(), zemIO::cUNCPath(file.getName() + kNewSuffix)));
    try {
        // The stream lives inside the try, so it is destroyed before the handler removes the
        // partial file. Closing it here lets a failure on close count as a failed write.
        zemIO::cFileOutputStream out(written, zemIO::FileWriteMode::Truncate);
        zemImaging::cPngStreamIO().writeImage(image, out, 0);
        out.close();
    } catch (const zemCore::cExceptionBase&) {
        written.remove();
        return false;
    }
    const auto from = zemIO::nativePath(written.getPath());
    const auto to = zemIO::nativePath(file.getPath());
    if (!from || !to || !host::replaceFile(*from, *to)) {
        written.remove();
        return false;
    }
    // Cache and state change only after the replacement succeeded; without the erase,
    // readThumbnail would go on returning the old picture.
    mThumbnailCache.erase(state->getIdentifier());
    state->setThumbnail(zemIO::cURI(state->getIdentifier() + ".png", true));
    return true;
}

}  // namespace Lumivor::detail
