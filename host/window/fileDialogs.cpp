/*
 * Answers the file dialogs and the folder browser from one shared queue of prepared answers. An
 * open or save call takes the oldest answer, checks it against the dialog's flags, lays out the
 * result as the caller's buffer expects and copies it only if it fits. The queue has a lock, while
 * the error code is kept per thread.
 */
#include "host/window/fileDialogs.h"

#include "host/window/detail/fileDialogAnswers.h"
#include "host/text/utf.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

namespace host {

namespace {

std::mutex answerLock;
std::deque<sFileDialogAnswer> answers;
std::atomic<bool> answeredByDisplay{false};
thread_local std::uint32_t lastError = 0;

std::size_t nameStart(std::u16string_view path) {
    // Both separators count: "/d/a.txt" gives 3, and a bare name gives 0.
    const auto separator = path.find_last_of(u"/\\");
    return separator == std::u16string_view::npos ? 0 : separator + 1;
}

// Where the extension starts (after the dot) in the name at `start`; 0 without one.
std::size_t extensionStart(std::u16string_view path, std::size_t start) {
    const auto dot = path.find_last_of(u'.');
    // "a.txt" gives 2; "name." and "/a.b/c" give 0, since a closing dot starts no extension and a
    // dot before the name belongs to a folder.
    return dot == std::u16string_view::npos || dot < start || dot + 1 == path.size() ? 0 : dot + 1;
}

bool fail(std::uint32_t error) {
    lastError = error;
    return false;
}

bool runFileDialog(OPENFILENAMEW& dialog, bool save) {
    // Cleared first, so that a cancelled dialog reads as 0 and not as an earlier failure.
    lastError = 0;
    // The answer is used up even if the call fails further on; another call takes the next one.
    auto answer = detail::takeFileDialogAnswer();
    if (!answer || answer->files.empty())
        return false;
    std::vector<std::u16string> files = std::move(answer->files);
    const bool several = files.size() > 1;
    if (several && (save || (dialog.Flags & OFN_ALLOWMULTISELECT) == 0))
        return fail(FNERR_INVALIDFILENAME);
    if (save && !dialog.lpstrDefExt.empty() && extensionStart(files[0], nameStart(files[0])) == 0)
        files[0] += u"." + dialog.lpstrDefExt;

    // The result as the buffer is to hold it, its last null unit included.
    std::u16string result;
    std::size_t offset = 0;
    std::size_t extension = 0;
    if (several) {
        const std::size_t start = nameStart(files[0]);
        // The separator is left out of the folder, hence start - 1.
        const std::u16string_view folder = std::u16string_view(files[0]).substr(0, start > 0 ? start - 1 : 0);
        // An equal name start and an equal prefix together show that the files share one folder.
        for (const auto& file : files)
            if (nameStart(file) != start || std::u16string_view(file).substr(0, folder.size()) != folder)
                return fail(FNERR_INVALIDFILENAME);
        // "/d/a.txt" and "/d/b.txt" become "/d", "a.txt" and "b.txt", each ended by a null unit,
        // with the offset at 3; the extension stays 0.
        result = std::u16string(folder) + u'\0';
        offset = result.size();
        for (const auto& file : files)
            result += file.substr(start) + u'\0';
    } else {
        result = files[0];
        offset = nameStart(result);
        extension = extensionStart(result, offset);
    }
    result += u'\0';
    if (dialog.lpstrFile == nullptr || result.size() > dialog.nMaxFile) {
        // Windows puts the size needed in the buffer's first two units.
        if (dialog.lpstrFile != nullptr && dialog.nMaxFile >= 2) {
            // Low half first: 70000 units are stored as 0x1170 and 1.
            dialog.lpstrFile[0] = static_cast<char16_t>(result.size() & 0xFFFFu);
            dialog.lpstrFile[1] = static_cast<char16_t>(result.size() >> 16);
        }
        return fail(FNERR_BUFFERTOOSMALL);
    }
    std::copy(result.begin(), result.end(), dialog.lpstrFile);
    dialog.nFileOffset = static_cast<std::uint16_t>(offset);
    dialog.nFileExtension = static_cast<std::uint16_t>(extension);
    dialog.nFilterIndex = answer->filterIndex;
    return true;
}

}  // namespace

namespace detail {

void queueFileDialogAnswer(sFileDialogAnswer answer) {
    std::lock_guard held(answerLock);
    answers.push_back(std::move(answer));
}

void clearFileDialogAnswers() {
    std::lock_guard held(answerLock);
    answers.clear();
}

std::optional<sFileDialogAnswer> takeFileDialogAnswer() {
    std::lock_guard held(answerLock);
    if (answers.empty())
        return std::nullopt;
    auto answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

void setDisplayAnswersFileDialogs(bool answers) {
    // Only recorded for displayAnswersFileDialogs; the dialogs themselves do not consult it.
    answeredByDisplay = answers;
}

}  // namespace detail

bool displayAnswersFileDialogs() {
    return answeredByDisplay;
}

bool getOpenFileName(OPENFILENAMEW& dialog) {
    return runFileDialog(dialog, false);
}

bool getSaveFileName(OPENFILENAMEW& dialog) {
    return runFileDialog(dialog, true);
}

std::uint32_t commDlgExtendedError() {
    return lastError;
}

std::optional<sBrowsedItem> shBrowseForFolder(const BROWSEINFOW&) {
    // Takes from the same queue as the file dialogs, uses only the first path and leaves the
    // thread's error code alone.
    const auto answer = detail::takeFileDialogAnswer();
    if (!answer || answer->files.empty())
        return std::nullopt;
    return sBrowsedItem{std::filesystem::path(utf16ToUtf8(answer->files.front()))};
}

std::optional<std::filesystem::path> shGetPathFromIDList(const sBrowsedItem& item) {
    if (item.path.empty())
        return std::nullopt;
    return item.path;
}

}  // namespace host
