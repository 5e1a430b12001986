// The name rules of folders and bookmarks, the delete question's texts and
// the import conflict questions of cFavoritesManager.

#include "app/bookmarks/cFavoritesManager.h"

#include "state/cState.h"
#include "system/cFutureAction.h"
#include "ui/UserOption.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "core/text/LocalizedString.h"

#include <algorithm>

namespace Lumivor {

using zemCore::cString;
using zemIO::cPath;

namespace {

constexpr std::int32_t kApplyToRemainingOneString = 709;
constexpr std::int32_t kApplyToRemainingString = 710;
constexpr std::int32_t kImportingTitleString = 711;
constexpr std::int32_t kDeleteBookmarkString = 833;
constexpr std::int32_t kDeleteBookmarkExplanationString = 834;
constexpr std::int32_t kDeleteBookmarksString = 835;
constexpr std::int32_t kDeleteFolderString = 836;
constexpr std::int32_t kDeleteFolderExplanationString = 837;
constexpr std::int32_t kDeleteFoldersString = 838;
constexpr std::int32_t kDeleteMixedString = 839;
constexpr std::int32_t kImportConflictString = 848;
constexpr std::int32_t kInvalidBookmarkNameString = 856;
constexpr std::int32_t kNameTakenString = 857;
constexpr std::int32_t kInvalidDirectoryNameString = 858;
constexpr std::int32_t kFolderWord = 859;
constexpr std::int32_t kFoldersWord = 860;
constexpr std::int32_t kBookmarkWord = 861;
constexpr std::int32_t kBookmarksWord = 862;

// "Keep Both", "Replace" and Cancel; a warning.
constexpr zemUI::QuestionOptionSet kKeepBothReplaceCancel = 15;
constexpr zemUI::QuestionMessageType kWarning = 3;

const cString& text(std::int32_t id) {
    return zemCore::getLocalizedString(id);
}

bool isBlank(const cString& name) {
    return name.removeWhitespace().isEmpty();
}

cString count(std::size_t value) {
    return cString(static_cast<std::uint64_t>(value));
}

void addOnce(cFavoritesManager::StateList& list, const cFavoritesManager::StatePointer& state) {
    if (std::find(list.begin(), list.end(), state) == list.end()) list.push_back(state);
}

}  // namespace

cString sanitizeDirectoryName(const cString& name, bool useDash) {
    const cString replacement = useDash ? cString("-") : cString();
    return name.replaceAll("/", replacement).replaceAll("\\", replacement);
}

bool cFavoritesManager::nameExists(const cString& name, const cPath& path, bool includePending) const {
    const auto folder = mTree->getDirectory(path);
    if (!folder) return false;
    for (const auto& child : folder->directories)
        if (child->name == name && (includePending || child != mPendingDirectory)) return true;
    return findFavoriteNamed(name, path, includePending) != nullptr;
}

cFavoritesManager::NameCheck cFavoritesManager::validateDirectoryName(const cPath& path, const cString& name) const {
    if (!mTree->getDirectory(path)) return {cString(), false};
    if (isBlank(name)) return {text(kInvalidDirectoryNameString), false};
    if (nameExists(name, path.getParent(), false)) return {text(kNameTakenString).replaceAll("<NAME>", name), false};
    return {cString(), true};
}

cFavoritesManager::NameCheck cFavoritesManager::validateBookmarkName(const StatePointer& state, const cPath& path,
                                                                     const cString& name) const {
    if (!state) return {cString(), false};
    if (isBlank(name)) return {text(kInvalidBookmarkNameString), false};
    if (nameExists(name, path, false) && findFavoriteNamed(name, path, false) != state)
        return {text(kNameTakenString).replaceAll("<NAME>", name), false};
    return {cString(), true};
}

cString cFavoritesManager::makeUniqueDirectoryName(const cPath& path, const cString& suffix) const {
    if (suffix.isEmpty()) {
        const auto folder = mTree->getDirectory(path);
        for (std::uint64_t number = 1;; ++number) {
            const cString name = cString("untitled folder ") + cString(number);
            if (!Tree::findChildDirectory(folder, name)) return name;
        }
    }
    const auto folder = mTree->getDirectory(path);
    const cString base = (folder ? folder->name : cString()) + suffix;
    const auto parent = mTree->getDirectory(path.getParent());
    if (!Tree::findChildDirectory(parent, base)) return base;
    for (std::uint64_t number = 1;; ++number) {
        const cString name = base + cString(number);
        if (!Tree::findChildDirectory(parent, name)) return name;
    }
}

cFavoritesManager::DeleteConfirmation cFavoritesManager::getDeleteConfirmation(const Items& items) const {
    std::size_t bookmarks = 0;
    std::size_t folders = 0;
    cString bookmarkName;
    cString folderName;
    for (const std::any& item : items) {
        if (const auto* state = std::any_cast<StatePointer>(&item)) {
            ++bookmarks;
            if (*state) bookmarkName = (*state)->getName();
        } else if (const auto* path = std::any_cast<cPath>(&item)) {
            ++folders;
            folderName = path->getName();
        }
    }
    if (bookmarks == 1 && folders == 0)
        return {text(kDeleteBookmarkExplanationString), text(kDeleteBookmarkString).replaceAll("<NAME>", bookmarkName)};
    if (bookmarks >= 2 && folders == 0)
        return {text(kDeleteBookmarkExplanationString), text(kDeleteBookmarksString).replaceAll("<COUNT>", count(bookmarks))};
    if (bookmarks == 0 && folders == 1)
        return {text(kDeleteFolderExplanationString), text(kDeleteFolderString).replaceAll("<NAME>", folderName)};
    if (bookmarks == 0)
        return {text(kDeleteFolderExplanationString), text(kDeleteFoldersString).replaceAll("<COUNT>", count(folders))};
    return {text(kDeleteFolderExplanationString),
            text(kDeleteMixedString)
                .replaceAll("<DIR_COUNT>", count(folders))
                .replaceAll("<FOLDER>", text(folders == 1 ? kFolderWord : kFoldersWord))
                .replaceAll("<BOOKMARK_COUNT>", count(bookmarks))
                .replaceAll("<BOOKMARK>", text(bookmarks == 1 ? kBookmarkWord : kBookmarksWord))};
}

void cFavoritesManager::askImportConflicts(std::shared_ptr<zemUI::cComponent> owner, QuestionPresenter presenter,
                                           StateList conflicts, StateList keep, StateList replace,
                                           ConflictCompletion completion) {
    if (conflicts.empty()) {
        if (completion) completion(true, std::move(keep), std::move(replace));
        return;
    }
    auto options = std::make_shared<zemUI::cOptionPaneOptions>(
        owner, text(kImportConflictString).replaceAll("<NAME>", conflicts.front()->getName()),
        text(kImportingTitleString), kKeepBothReplaceCancel, kWarning);
    const std::size_t remaining = conflicts.size() - 1;
    if (remaining == 1) options->setVerificationText(text(kApplyToRemainingOneString));
    if (remaining > 1) options->setVerificationText(text(kApplyToRemainingString).replaceAll("<AMOUNT>", count(remaining)));

    auto answered = [weak = weak_from_this(), owner, presenter, conflicts, keep, replace, completion,
                     record = std::weak_ptr<zemUI::cOptionPaneOptions>(options)](zemUI::UserOption answer) {
        const auto self = weak.lock();
        const auto shown = record.lock();
        if (!self) return;
        self->answerImportConflict(owner, presenter, conflicts, keep, replace, completion, answer,
                                   shown && shown->isVerificationChecked());
    };
    if (presenter) {
        options->setCompletionHandler(std::move(answered));
        presenter(options);
        return;
    }
    const zemUI::UserOption answer = zemUI::showOptionPane(options);
    answered(answer);
}

void cFavoritesManager::answerImportConflict(std::shared_ptr<zemUI::cComponent> owner, QuestionPresenter presenter,
                                             StateList conflicts, StateList keep, StateList replace,
                                             ConflictCompletion completion, int answer, bool applyToRemaining) {
    if (answer == zemUI::kUserOptionCancel) {
        if (completion) completion(false, {}, {});
        return;
    }
    StateList* decided = answer == zemUI::kUserOptionKeepBoth  ? &keep
                         : answer == zemUI::kUserOptionReplace ? &replace
                                                               : nullptr;
    if (decided) addOnce(*decided, conflicts.front());
    if (applyToRemaining || conflicts.size() == 1) {
        if (applyToRemaining && decided)
            for (std::size_t index = 1; index < conflicts.size(); ++index) addOnce(*decided, conflicts[index]);
        if (completion) completion(true, std::move(keep), std::move(replace));
        return;
    }
    conflicts.erase(conflicts.begin());
    // The next question waits until this answer's call has returned.
    zemUtilities::performLater([weak = weak_from_this(), owner = std::move(owner), presenter = std::move(presenter),
                                conflicts = std::move(conflicts), keep = std::move(keep),
                                replace = std::move(replace), completion = std::move(completion)]() mutable {
        if (const auto self = weak.lock())
            self->askImportConflicts(std::move(owner), std::move(presenter), std::move(conflicts), std::move(keep),
                                     std::move(replace), std::move(completion));
    });
}

}  // namespace Lumivor
