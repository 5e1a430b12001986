/*
 * Writes chosen bookmarks and folders to a zip pack of JSON and thumbnails, and merges such packs
 * into the folder tree. A pack the user picks goes through importPack, which walks it twice with
 * importItems: a dry run that gathers name conflicts and, once these are answered, a run that
 * changes the store. Both walks must use the same source tree, because the answers are lists of
 * pointers to its bookmarks. The changes lie between one beginBatch and one endBatch, and a path
 * that leaves the import early has to close the batch as well. The default pack is merged without
 * questions.
 */
#include "app/bookmarks/detail/cFavoritesPacks.h"

#include "app/bookmarks/cFavoritesManager.h"
#include "app/core/CoreManagers.h"
#include "app/core/cUIManager.h"

#include "state/cState.h"
#include "system/cFutureAction.h"
#include "ui/UserOption.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cWindow.h"
#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"
#include "io/cEncodedOutputStreamPassthrough.h"
#include "io/cExtensionFileFilter.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cResourceInputStreamProducer.h"
#include "io/cTextOutput.h"
#include "io/cURI.h"
#include "io/cZipEntryCollection.h"
#include "io/cZipEntryOutput.h"
#include "io/writeZipArchive.h"
#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "core/text/LocalizedString.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>

namespace Lumivor::detail {

using zemCore::cString;
using zemIO::cPath;

namespace {

const cString kDefaultPackName("DefaultBookmarks.kbm");
// Extra data under this key keeps the identifier a bookmark had in its pack when the import gives
// it a new one. findFavorite searches it too, so importing the same pack again still recognises
// the bookmark.
const cString kImportIdentifierKey("importIdentifier");

// Ids of localized texts. The conflict text has a NAME placeholder and the text for several
// remaining conflicts an AMOUNT placeholder, both filled in askImportConflicts.
constexpr std::int32_t kApplyToRemainingOneString = 709;
constexpr std::int32_t kApplyToRemainingString = 710;
constexpr std::int32_t kImportingTitleString = 711;
constexpr std::int32_t kImportConflictString = 848;
// "Keep Both", "Replace" and Cancel; a warning.
constexpr zemUI::QuestionOptionSet kKeepBothReplaceCancel = 15;
constexpr zemUI::QuestionMessageType kWarning = 3;

// What a hostile pack cannot make us hold in memory.
constexpr std::uint64_t kMaximumJsonEntry = 64ull << 20;
// The shift by 20 counts in MiB: 32 here is 33,554,432 bytes. An entry of exactly the limit still
// passes readBounded.
constexpr std::uint64_t kMaximumThumbnailEntry = 32ull << 20;

const cString& text(std::int32_t id) {
    return zemCore::getLocalizedString(id);
}

cString count(std::size_t value) {
    return cString(static_cast<std::uint64_t>(value));
}

// Compares pointers, not names: two bookmarks of the same name in different folders of a pack are
// separate decisions.
void addOnce(FavoriteList& list, const FavoritePointer& state) {
    if (std::find(list.begin(), list.end(), state) == list.end()) list.push_back(state);
}

bool isAccepting(zemCore::ExitStatus answer) {
    return zemUI::isAffirmativeUserOption(static_cast<zemUI::UserOption>(answer));
}

// The entry of exactly that name in the archive's root. A name that is not
// plain never matches, and neither does an entry stored under a folder, an
// absolute name, a drive or "..".
std::optional<zemIO::sZipEntry> findRootEntry(const zemIO::cZipEntryCollection& archive, const cString& name) {
    if (!cFavoritesPacks::isPlainFileName(name)) return std::nullopt;
    // The whole stored name must be equal, case included, and of several entries with one name the
    // first wins.
    for (const zemIO::sZipEntry& entry : archive.getEntries())
        if (entry.name == name) return entry;
    return std::nullopt;
}

// The entry's bytes; none when it declares or holds more than the limit,
// does not open or does not read whole.
std::optional<std::string> readBounded(const zemIO::cZipEntryCollection& archive, const zemIO::sZipEntry& entry,
                                       std::uint64_t limit) {
    // Turns down an entry by its declared size before anything is opened or unpacked.
    if (entry.size > limit) return std::nullopt;
    try {
        const std::unique_ptr<zemIO::cInputStream> input = archive.openEntry(entry);
        if (!input) return std::nullopt;
        std::string bytes;
        unsigned char chunk[65536];
        while (const std::size_t count = input->read(chunk, sizeof chunk)) {
            // The declared size is only what the archive says, so the bytes that really come out
            // are counted as well. The check stands before the append, so the text never grows
            // past the limit.
            if (bytes.size() + count > limit) return std::nullopt;
            bytes.append(reinterpret_cast<const char*>(chunk), count);
        }
        return bytes;
    } catch (const zemCore::cExceptionBase&) {
        return std::nullopt;
    }
}

// The pack's JSON entry: "bookmarks-v6.json", else "favorites.json".
std::optional<zemIO::sZipEntry> findJsonEntry(const zemIO::cZipEntryCollection& archive) {
    // The choice goes by name alone: when the newer entry exists but cannot be read, the older one
    // is not tried in its place.
    if (auto entry = findRootEntry(archive, kFavoritesFileName)) return entry;
    return findRootEntry(archive, kOlderFavoritesFileName);
}

std::optional<cFavoritesManager::FavoritesFileContent> readJsonEntry(const zemIO::cZipEntryCollection& archive,
                                                                   const zemIO::sZipEntry& entry) {
    const std::optional<std::string> bytes = readBounded(archive, entry, kMaximumJsonEntry);
    if (!bytes) return std::nullopt;
    // The stream reads straight from the bytes above, which therefore have to stay alive until the
    // JSON is parsed.
    zemIO::cByteSpanInputStream input(std::as_bytes(std::span(bytes->data(), bytes->size())));
    return cFavoritesManager::readFavoritesJson(input);
}

// The file name the pack gives a bookmark's thumbnail: the last component of
// its thumbnail name, or the identifier and ".png" without one.
cString packedThumbnailName(const cState& state) {
    // On import this has to be asked before the bookmark gets a new identifier or thumbnail name,
    // since both decide the result.
    const zemIO::cURI thumbnail = state.getThumbnail();
    if (thumbnail.toString().isEmpty()) return state.getIdentifier() + ".png";
    return thumbnail.getPath().getName();
}

}  // namespace

// Decides whether a name from a pack may be used as a file name in one folder. Separators, colons
// and control characters are refused, so "a/b.png" and "C:x" fail while "view 1.png" passes. The
// test runs on UTF-8 bytes, and the bytes of letters beyond ASCII are all 0x80 or higher, so they
// pass.
bool cFavoritesPacks::isPlainFileName(const cString& name) {
    const std::string text = name.utf8();
    if (text.empty() || text == "." || text == "..") return false;
    return std::none_of(text.begin(), text.end(), [](char character) {
        const auto unit = static_cast<unsigned char>(character);
        return character == '/' || character == '\\' || character == ':' || unit < 0x20 || unit == 0x7f;
    });
}

// --- Writing ---

cFavoritesPacks::ItemsJson cFavoritesPacks::writeItemsJson(const FavoriteItems& items, zemIO::cTextOutput& output,
                                                           const FavoritesTree::DataFilter& filter) const {
    // Builds a temporary tree whose root holds the chosen bookmarks and folders directly, whatever
    // their place in the store, while the flat list also takes in everything below the folders.
    // With bookmark A and folder F holding B chosen, the root has A and F and the list has A and
    // B. A folder that no longer exists is skipped.
    ItemsJson result;
    FavoriteList chosenStates;
    for (const std::any& item : items) {
        if (const auto* state = std::any_cast<FavoritePointer>(&item)) {
            chosenStates.push_back(*state);
            result.states.push_back(*state);
        } else if (const auto* path = std::any_cast<cPath>(&item)) {
            const auto folder = mManager.getTree()->getDirectory(*path);
            if (!folder) continue;
            result.folders.push_back(folder);
            const FavoriteList below = mManager.getTree()->getObjects(*path, true);
            result.states.insert(result.states.end(), below.begin(), below.end());
        }
    }
    // The store's own folder nodes, shared: the writer only reads them.
    FavoritesTree packed;
    // Nothing may be changed through this tree: its folders are the store's nodes and not copies,
    // so an edit here would show up in the user's bookmarks.
    packed.root->objects = std::move(chosenStates);
    packed.root->directories = result.folders;
    result.written = cFavoritesManager::writeFavoritesJson(result.states, &packed, output, filter);
    return result;
}

void cFavoritesPacks::exportPack(const zemIO::cFile& file, const FavoriteItems& items) {
    if (items.empty()) return;
    auto json = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    {
        zemIO::cTextOutput output(std::make_shared<zemIO::cEncodedOutputStreamPassthrough>(
            std::make_shared<zemIO::cBufferOutputStream>(json)));
        // Exported folders carry no attributes.
        const ItemsJson written = writeItemsJson(items, output, [](const cString&, const cString&) { return false; });
        std::vector<std::shared_ptr<zemIO::cZipEntryOutput>> entries;
        entries.push_back(std::make_shared<zemIO::cZipEntryBufferOutput>(kFavoritesFileName, json,
                                                                         zemIO::ZipEntryCompression::Deflated));
        // Goes over the flat list, so bookmarks deep inside chosen folders bring their thumbnails
        // too. One without a thumbnail file is still in the JSON and just has no picture entry.
        for (const FavoritePointer& state : written.states) {
            const zemIO::cFile thumbnail = mManager.getThumbnailFile(state);
            if (thumbnail.isFile())
                entries.push_back(
                    std::make_shared<zemIO::cZipEntryFileOutput>(thumbnail, zemIO::ZipEntryCompression::Stored));
        }
        // Opening with Truncate empties an existing file, so it waits until the JSON has been
        // written and the entries are gathered. A failure before this point leaves the old pack
        // intact.
        zemIO::cFileOutputStream archive(file, zemIO::FileWriteMode::Truncate);
        zemIO::writeZipArchive(entries, archive);
        archive.close();
    }
}

// --- Reading ---

cFavoritesPacks::PackContent cFavoritesPacks::readPackStream(std::shared_ptr<zemIO::cInputStream> input) {
    // Each failure gives an empty PackContent, whose null tree is what the caller tests.
    if (!input) return {};
    auto archive = zemIO::makeZipEntryCollection(std::move(input));
    const auto entry = findJsonEntry(*archive);
    if (!entry) return {};
    std::optional<cFavoritesManager::FavoritesFileContent> content = readJsonEntry(*archive, *entry);
    if (!content) return {};
    // The archive is handed back with the tree because thumbnails are not read here: importItems
    // fetches them from it one by one.
    return {std::move(archive), content->version, std::move(content->states), std::move(content->tree)};
}

// --- Importing ---

void cFavoritesPacks::importPackWithDialog(const cPath& destination, QuestionPresenter presenter,
                                           std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion) {
    if (!owner) {
        // Without an owner the dialog belongs to the main window.
        if (const auto manager = uiManager())
            owner = manager->getMainWindow();
    }
    const auto chooser = zemUI::cFileChooser::create();
    chooser->addFilter(std::make_shared<zemUtilities::cExtensionFileFilter>(cString("kbm"), cString("Lumivor Bookmarks")));
    const zemCore::ExitStatus answer = chooser->showOpenDialog(owner);
    // An accepted dialog with no file selected is treated like a cancelled one and reports 0
    // imported bookmarks.
    if (isAccepting(answer) && !chooser->getSelectedFiles().empty()) {
        importPackFile(destination, chooser->getSelectedFiles().front(), std::move(presenter), std::move(owner),
                       std::move(completion));
        return;
    }
    if (completion) completion(0);
}

void cFavoritesPacks::importPackFile(const cPath& destination, const zemIO::cFile& pack, QuestionPresenter presenter,
                                     std::shared_ptr<zemUI::cWindow> owner, ImportCompletion completion) {
    std::shared_ptr<zemIO::cInputStream> input;
    try {
        input = std::make_shared<zemIO::cFileInputStream>(pack);
    } catch (const zemCore::cExceptionBase&) {
        // A file that does not open imports nothing, like one that is no zip.
        return;
    }
    importPack(destination, zemIO::makeZipEntryCollection(std::move(input), pack.getPath().toString()),
               std::move(presenter), std::move(owner), std::move(completion));
}

void cFavoritesPacks::importPack(const cPath& destination, std::shared_ptr<zemIO::cZipEntryCollection> archive,
                                 QuestionPresenter presenter, std::shared_ptr<zemUI::cWindow> owner,
                                 ImportCompletion completion) {
    if (!archive || archive->getEntries().empty()) return;
    const auto entry = findJsonEntry(*archive);
    if (!entry) return;
    const std::optional<cFavoritesManager::FavoritesFileContent> content = readJsonEntry(*archive, *entry);
    const auto destinationNode = mManager.getTree()->getDirectory(destination);
    if (!content || !content->tree || !destinationNode) {
        if (completion) completion(0);
        return;
    }
    // With both answer lists empty and dryRun set, this changes nothing in the store and returns
    // every bookmark whose name is already taken in its destination folder.
    const ImportResult dryRun =
        importItems(archive, destination, destinationNode, content->tree->root, {}, {}, true);
    mManager.beginBatch();
    // The questions may be answered long after this call has returned, so the context holds shared
    // pointers to the manager, the archive and both nodes. It takes the very tree the dry run
    // walked. Reading the JSON again would make new bookmark objects, none of them would be found
    // in the answer lists, and each conflicting bookmark would be skipped.
    auto context = std::make_shared<ImportContext>(ImportContext{mManager.shared_from_this(), this, archive,
                                                                 destination, destinationNode,
                                                                 content->tree->root, std::move(completion)});
    if (dryRun.conflicts.empty()) {
        context->run({}, {});
        return;
    }
    askImportConflicts(owner, std::move(presenter), dryRun.conflicts, {}, {},
                       [context](bool accepted, FavoriteList keep, FavoriteList replace) {
                           if (accepted) {
                               context->run(keep, replace);
                               return;
                           }
                           // A cancelled import has changed nothing, but its batch is open since
                           // before the first question and must be closed here, as run is not
                           // reached.
                           context->manager->endBatch();
                           if (context->completion) context->completion(0);
                       });
}

// Closes the batch that importPack opened, on success and on an exception alike, so it may run
// only once per context. The completion comes after endBatch, so the caller is told once the batch
// is over, and it is not called when the import throws.
void cFavoritesPacks::ImportContext::run(const FavoriteList& keep, const FavoriteList& replace) {
    int imported = 0;
    try {
        imported = packs->importItems(archive, destination, destinationNode, source, keep, replace, false).imported;
    } catch (...) {
        manager->endBatch();
        throw;
    }
    manager->endBatch();
    if (completion) completion(imported);
}

// Merges one folder level and calls itself for the sub-folders. A conflicting bookmark is imported
// only if it is in keep or replace, otherwise it is just listed in the result. The dry run counts
// nothing as imported.
cFavoritesPacks::ImportResult cFavoritesPacks::importItems(
    const std::shared_ptr<zemIO::cZipEntryCollection>& archive, const cPath& destination,
    const std::shared_ptr<FavoritesNode>& destinationNode, const std::shared_ptr<FavoritesNode>& source,
    const FavoriteList& keep, const FavoriteList& replace, bool dryRun) {
    ImportResult result;
    if (!source || !destinationNode) return result;
    const auto holds = [](const FavoriteList& list, const FavoritePointer& state) {
        return std::find(list.begin(), list.end(), state) != list.end();
    };
    // Held by value, because the pointer may be swapped for a copy below while the source list has
    // to keep its own objects.
    for (FavoritePointer state : source->objects) {
        const bool conflicts = mManager.nameExists(state->getName(), destination, false);
        if (conflicts) {
            result.conflicts.push_back(state);
            if (!holds(keep, state) && !holds(replace, state)) continue;
        }
        if (dryRun) continue;
        // Taken now, because the new identifier and thumbnail name set further down would hide
        // under which name the pack stores the picture.
        const cString sourceEntry = packedThumbnailName(*state);
        if (conflicts && holds(replace, state)) {
            // The old bookmark goes before the identifier check below. A bookmark that replaces
            // its own earlier import then no longer meets its identifier in the store and can keep
            // it.
            if (const auto old = mManager.findFavoriteNamed(state->getName(), destination, false))
                mManager.removeFavorite(old, destination);
        } else if (conflicts) {
            cString name;
            // Counts up from 1 to the first free name: with "Map" and "Map 1" taken, the imported
            // bookmark becomes "Map 2".
            for (std::int32_t number = 1;; ++number) {
                name = state->getName() + " " + cString(number);
                if (!mManager.nameExists(name, destination, false)) break;
            }
            state->setName(name);
            state->setLink(zemIO::cURI());
        }
        // A pack that names one bookmark twice gives one object twice; the
        // second import is a copy of its own, not the stored bookmark again.
        if (mManager.indexOfFavorite(state) != FavoritesTree::npos) state = std::make_shared<cState>(*state);
        const cString identifier = state->getIdentifier();
        // The identifier becomes the thumbnail's file name, so one that is not plain is replaced.
        // So is one the store already knows, either as a bookmark's identifier or as the pack
        // identifier of an earlier import, because two bookmarks with one identifier would share a
        // thumbnail name.
        if (!isPlainFileName(identifier) || mManager.findFavorite(identifier, kImportIdentifierKey)) {
            state->setExtraData(kImportIdentifierKey, identifier);
            state->regenerateIdentifier();
            state->setLink(zemIO::cURI());
        }
        state->setThumbnail(zemIO::cURI(state->getIdentifier() + ".png", true));
        // Runs after the identifier is final, as the new thumbnail name is built from it, and
        // before addFavorite, so the picture is in place when the bookmark enters the store.
        copyThumbnail(*archive, sourceEntry, state);
        mManager.addFavorite(state, destination, FavoritesTree::npos);
        ++result.imported;
    }
    for (const std::shared_ptr<FavoritesNode>& folder : source->directories) {
        const cPath childPath = FavoritesTree::childPath(destination, folder->name);
        std::shared_ptr<FavoritesNode> child = mManager.getTree()->getDirectory(childPath);
        if (!child && dryRun) {
            child = std::make_shared<FavoritesNode>();
            child->name = folder->name;
        } else if (!child) {
            // A folder the destination already has is reused and merged, without a question: only
            // bookmarks can be conflicts. If the new folder cannot be found after adding, the null
            // node makes the recursive call return an empty result.
            mManager.addDirectory(destination, folder->name);
            child = mManager.getTree()->getDirectory(childPath);
        }
        ImportResult below = importItems(archive, childPath, child, folder, keep, replace, dryRun);
        result.conflicts.insert(result.conflicts.end(), below.conflicts.begin(), below.conflicts.end());
        result.imported += below.imported;
    }
    return result;
}

// The store's file is opened only once the entry is known to be there and
// small enough, and a copy that fails midway is removed: a missing or bad
// entry leaves no file, and the bookmark shows the default thumbnail.
void cFavoritesPacks::copyThumbnail(const zemIO::cZipEntryCollection& archive, const cString& entryName,
                                    const FavoritePointer& state) {
    mManager.mStoreFile->forgetThumbnail(state);
    const auto entry = findRootEntry(archive, entryName);
    if (!entry) return;
    const std::optional<std::string> bytes = readBounded(archive, *entry, kMaximumThumbnailEntry);
    zemIO::cFile file = mManager.getThumbnailFile(state);
    // The bytes are complete in memory before the target is opened, so an entry that is too large
    // or does not read never touches the file.
    if (!bytes || file.getPath().isEmpty()) return;
    try {
        zemIO::cFileOutputStream output(file, zemIO::FileWriteMode::Truncate);
        const bool whole =
            output.write(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()) == bytes->size();
        // Closed before the removal, since Windows does not normally delete a file that is still
        // open. In the handler below, the stream has already been destroyed by leaving the try
        // block.
        output.close();
        if (!whole) file.remove();
    } catch (const zemCore::cExceptionBase&) {
        file.remove();
    }
}

// --- The default pack ---

void cFavoritesPacks::importDefaultPack() {
    // The pack must live until importItems is done, because its archive supplies the thumbnails.
    const PackContent pack = readPackStream(zemIO::openResourceStream(kDefaultPackName, zemCore::cLocale::current()));
    if (!pack.tree) return;
    mManager.beginBatch();
    try {
        // Both answer lists are empty, so a bookmark whose name is already taken in its folder is
        // skipped and the user's own stays as it is.
        importItems(pack.archive, cPath("/"), mManager.getTree()->root, pack.tree->root, {}, {}, false);
    } catch (...) {
        mManager.endBatch();
        throw;
    }
    mManager.endBatch();
}

// --- The conflict questions ---

void cFavoritesPacks::askImportConflicts(std::shared_ptr<zemUI::cComponent> owner, QuestionPresenter presenter,
                                         FavoriteList conflicts, FavoriteList keep, FavoriteList replace,
                                         ConflictCompletion completion) {
    // Asks about the first conflict only; answerImportConflict removes it from the list and calls
    // back here for the rest. The completion gets true with the two finished lists, or false after
    // a cancel.
    if (conflicts.empty()) {
        if (completion) completion(true, std::move(keep), std::move(replace));
        return;
    }
    auto options = std::make_shared<zemUI::cOptionPaneOptions>(
        owner, text(kImportConflictString).replaceAll("<NAME>", conflicts.front()->getName()),
        text(kImportingTitleString), kKeepBothReplaceCancel, kWarning);
    // Three conflicts leave 2 remaining and the text with the amount, two leave 1 and the text for
    // one, and a single conflict shows no check box.
    const std::size_t remaining = conflicts.size() - 1;
    if (remaining == 1) options->setVerificationText(text(kApplyToRemainingOneString));
    if (remaining > 1) options->setVerificationText(text(kApplyToRemainingString).replaceAll("<AMOUNT>", count(remaining)));

    // The handler is stored in the options, so it holds them weakly: a shared pointer would make
    // the two keep each other alive. The manager is held weakly too, and an answer that arrives
    // after it is gone is dropped.
    auto answered = [weak = mManager.weak_from_this(), this, owner, presenter, conflicts, keep, replace, completion,
                     record = std::weak_ptr<zemUI::cOptionPaneOptions>(options)](zemUI::UserOption answer) {
        const auto alive = weak.lock();
        const auto shown = record.lock();
        if (!alive) return;
        answerImportConflict(owner, presenter, conflicts, keep, replace, completion, answer,
                             shown && shown->isVerificationChecked());
    };
    if (presenter) {
        options->setCompletionHandler(std::move(answered));
        presenter(options);
        return;
    }
    // Without a presenter the question is shown here, and its answer goes through the same handler
    // as one from a presenter.
    const zemUI::UserOption answer = zemUI::showOptionPane(options);
    answered(answer);
}

void cFavoritesPacks::answerImportConflict(std::shared_ptr<zemUI::cComponent> owner, QuestionPresenter presenter,
                                           FavoriteList conflicts, FavoriteList keep, FavoriteList replace,
                                           ConflictCompletion completion, int answer, bool applyToRemaining) {
    // Cancel gives up the whole import, so the decisions made for earlier conflicts are dropped
    // with it.
    if (answer == zemUI::kUserOptionCancel) {
        if (completion) completion(false, {}, {});
        return;
    }
    // An answer other than these two leaves the bookmark in neither list, which makes importItems
    // skip it.
    FavoriteList* decided = answer == zemUI::kUserOptionKeepBoth  ? &keep
                         : answer == zemUI::kUserOptionReplace ? &replace
                                                               : nullptr;
    if (decided) addOnce(*decided, conflicts.front());
    // For conflicts A, B and C, Replace for A and then Keep Both for B with the box checked ends
    // with A in replace and B and C in keep. The loop starts at 1 because the first conflict was
    // added above.
    if (applyToRemaining || conflicts.size() == 1) {
        if (applyToRemaining && decided)
            for (std::size_t index = 1; index < conflicts.size(); ++index) addOnce(*decided, conflicts[index]);
        if (completion) completion(true, std::move(keep), std::move(replace));
        return;
    }
    conflicts.erase(conflicts.begin());
    // The next question waits until this answer's call has returned.
    zemUtilities::performLater([weak = mManager.weak_from_this(), this, owner = std::move(owner),
                                presenter = std::move(presenter), conflicts = std::move(conflicts),
                                keep = std::move(keep), replace = std::move(replace),
                                completion = std::move(completion)]() mutable {
        if (weak.lock())
            askImportConflicts(std::move(owner), std::move(presenter), std::move(conflicts), std::move(keep),
                               std::move(replace), std::move(completion));
    });
}

}  // namespace Lumivor::detail
