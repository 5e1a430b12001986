/*
 * Runs the open, save and folder dialogs against a headless display that answers from a script.
 * Each row of the table scripts at most one answer, calls the dialog with a buffer of a given
 * size, and checks the return value, the extended error and, if a file was chosen, the buffer and
 * its offsets. The folder browser takes its scripted answers one after another.
 */
#include "host/window/fileDialogs.h"

#include "host/window/headless/cHeadlessDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace host;

namespace {

// One dialog call with what it must give back. The last three fields are compared only when a
// choice is expected.
struct sDialogCase {
    const char* name;
    bool save;
    std::uint32_t flags;
    std::u16string defaultExtension;
    std::optional<sFileDialogAnswer> answer;
    // Counted in char16_t units and including the closing null: "/data/scan.vol" has 14 units, so
    // a buffer of 14 is too small and one of 15 just fits.
    std::size_t bufferSize;
    bool chosen;
    std::uint32_t error;
    std::u16string result;  // the buffer up to its last null unit
    // Both are indexes into the buffer: in "/data/scan.vol" the name starts at 6 and the
    // extension, after its dot, at 11. An extension of 0 means that there is none.
    std::uint16_t offset;
    std::uint16_t extension;
};

class cFileDialogTest : public testing::TestWithParam<sDialogCase> {
protected:
    cHeadlessDisplay mDisplay;
};

TEST_P(cFileDialogTest, AnswersAsWindowsFillsTheBuffer) {
    const auto& row = GetParam();
    if (row.answer)
        mDisplay.answerFileDialog(*row.answer);
    // The filler shows up wherever the dialog fails to write a null of its own; only the first
    // unit is cleared, as an empty initial name.
    std::vector<char16_t> buffer(row.bufferSize, u'x');
    buffer[0] = u'\0';
    OPENFILENAMEW dialog;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<std::uint32_t>(buffer.size());
    dialog.Flags = row.flags | OFN_EXPLORER;
    dialog.lpstrDefExt = row.defaultExtension;
    dialog.nFilterIndex = 1;
    EXPECT_EQ(row.save ? getSaveFileName(dialog) : getOpenFileName(dialog), row.chosen);
    EXPECT_EQ(commDlgExtendedError(), row.error);
    // Also guards the last check below, which reads the answer: rows without an answer expect no
    // choice and end here.
    if (!row.chosen)
        return;
    // Compared by length, because the result for several files contains nulls: the folder, then
    // each name, each closed by a null.
    EXPECT_EQ(std::u16string(buffer.data(), row.result.size()), row.result);
    // For several files this is the second null in a row, the one that ends the list.
    EXPECT_EQ(buffer[row.result.size()], u'\0');
    EXPECT_EQ(dialog.nFileOffset, row.offset);
    EXPECT_EQ(dialog.nFileExtension, row.extension);
    EXPECT_EQ(dialog.nFilterIndex, row.answer->filterIndex);
}

using namespace std::string_literals;

// Several files fit the buffer only as one folder followed by names, so files from two folders are
// refused even when several are permitted. Saving "/data/notes" with the default extension appends
// ".zav", which puts the extension at 12, while a name that has an extension keeps it.
INSTANTIATE_TEST_SUITE_P(
    Cases, cFileDialogTest,
    testing::Values(
        sDialogCase{"OneFile", false, OFN_FILEMUSTEXIST, u"", sFileDialogAnswer{{u"/data/scan.vol"}, 2}, 260, true, 0,
                    u"/data/scan.vol", 6, 11},
        sDialogCase{"Several", false, OFN_ALLOWMULTISELECT, u"",
                    sFileDialogAnswer{{u"/data/a.png", u"/data/b"}, 1}, 260, true, 0, u"/data\0a.png\0b\0"s, 6, 0},
        sDialogCase{"SeveralNotAsked", false, 0, u"", sFileDialogAnswer{{u"/data/a", u"/data/b"}, 1}, 260, false,
                    FNERR_INVALIDFILENAME, u"", 0, 0},
        sDialogCase{"SeveralFolders", false, OFN_ALLOWMULTISELECT, u"",
                    sFileDialogAnswer{{u"/data/a", u"/other/b"}, 1}, 260, false, FNERR_INVALIDFILENAME, u"", 0, 0},
        sDialogCase{"Cancelled", false, 0, u"", sFileDialogAnswer{}, 260, false, 0, u"", 0, 0},
        sDialogCase{"NoAnswer", true, 0, u"", std::nullopt, 260, false, 0, u"", 0, 0},
        sDialogCase{"BufferTooSmall", false, 0, u"", sFileDialogAnswer{{u"/data/scan.vol"}, 1}, 14, false,
                    FNERR_BUFFERTOOSMALL, u"", 0, 0},
        sDialogCase{"BufferJustLargeEnough", false, 0, u"", sFileDialogAnswer{{u"/data/scan.vol"}, 1}, 15, true, 0,
                    u"/data/scan.vol", 6, 11},
        sDialogCase{"SaveAddsTheDefaultExtension", true, OFN_OVERWRITEPROMPT, u"zav",
                    sFileDialogAnswer{{u"/data/notes"}, 1}, 260, true, 0, u"/data/notes.zav", 6, 12},
        sDialogCase{"SaveKeepsAnExtension", true, 0, u"zav", sFileDialogAnswer{{u"/data/notes.txt"}, 1}, 260, true,
                    0, u"/data/notes.txt", 6, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(cFolderBrowserTest, AnswersTheScriptedFolderOrNone) {
    cHeadlessDisplay display;
    // The answers wait in a queue and serve the calls below in this order; the fourth call finds
    // the queue empty.
    display.answerFileDialog(sFileDialogAnswer{{u"/data/scans"}, 1});
    display.answerFileDialog(sFileDialogAnswer{{u""}, 1});
    display.answerFileDialog(sFileDialogAnswer{});
    BROWSEINFOW browse;
    browse.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    const auto folder = shBrowseForFolder(browse);
    ASSERT_TRUE(folder);
    EXPECT_EQ(shGetPathFromIDList(*folder), std::filesystem::path("/data/scans"));
    const auto place = shBrowseForFolder(browse);
    ASSERT_TRUE(place) << "an item without a path is still an item";
    EXPECT_EQ(shGetPathFromIDList(*place), std::nullopt);
    EXPECT_FALSE(shBrowseForFolder(browse)) << "cancelled";
    EXPECT_FALSE(shBrowseForFolder(browse)) << "no answer waiting";
}

}  // namespace
