/*
 * Pins down the text rules of the file chooser without opening a dialog: the filter text made from
 * extension filters, the extension added to a chosen name, and the splitting of an open dialog's
 * result buffer. The filter text and the result buffer are lists of strings separated by null
 * units, so the tests compare whole strings with their embedded nulls. Names and paths are
 * compared as UTF-8.
 */
#include "ui/dialogs/FileChooserRules.h"

#include "io/cExtensionFileFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zemUI;
using zemUtilities::cExtensionFileFilter;

std::string utf8(const cString& text) { return text.utf8(); }

// Each filter gives two strings, each ended by a null, and one more null ends the list. The
// patterns shown in the description are lower-cased, while those in the second string keep their
// case: PNG appears as *.png and then as *.PNG.
TEST(FileChooserRulesTest, FilterTextPairsDescriptionsWithPatterns) {
    std::vector<std::shared_ptr<cExtensionFileFilter>> filters{
        std::make_shared<cExtensionFileFilter>(u"PNG,jpg", u"Images"),
        std::make_shared<cExtensionFileFilter>(u"kbm", u"Packs")};
    // The nulls are added as single characters because a literal converted to a string would end
    // at its first null.
    const std::u16string expected = std::u16string(u"Images( *.png; *.jpg)") + u'\0' + u"*.PNG; *.jpg" + u'\0' +
                                    u"Packs( *.kbm)" + u'\0' + u"*.kbm" + u'\0' + u'\0';
    EXPECT_EQ(makeFilterText(filters), expected);
    // An empty list gives no text at all, not even the ending null.
    EXPECT_TRUE(makeFilterText({}).empty()) << "no filters pass no filter text";
}

struct sExtensionCase {
    const char16_t* name;
    const char16_t* extensions;  // nullptr: no filter selected
    const char* expected;
};

class cFilterExtensionTest : public testing::TestWithParam<sExtensionCase> {};

TEST_P(cFilterExtensionTest, AddsTheFirstExtensionOnlyWhenNoneMatches) {
    const auto& c = GetParam();
    // The filter is built even when the case has none, from an empty text; the next line then
    // passes nullptr in its place. An empty extension list and a missing filter are thus separate
    // cases, and both leave the name alone.
    const cExtensionFileFilter filter(c.extensions ? c.extensions : u"", u"Images");
    EXPECT_EQ(utf8(withFilterExtension(c.name, c.extensions ? &filter : nullptr)), c.expected);
}

// A trailing dot is reused, so "view." becomes "view.png" without a second dot. Matching covers
// each listed extension and ignores case, so "view.JPG" stays. A foreign extension is kept and
// added to: "view.tif" becomes "view.tif.png".
INSTANTIATE_TEST_SUITE_P(Cases, cFilterExtensionTest,
                         testing::Values(sExtensionCase{u"view", u"png,jpg", "view.png"},
                                         sExtensionCase{u"view.", u"png,jpg", "view.png"},
                                         sExtensionCase{u"view.jpg", u"png,jpg", "view.jpg"},
                                         sExtensionCase{u"view.JPG", u"png,jpg", "view.JPG"},
                                         // The extension must follow a dot to count.
                                         sExtensionCase{u"viewpng", u"png,jpg", "viewpng.png"},
                                         sExtensionCase{u"view.tif", u"png,jpg", "view.tif.png"},
                                         sExtensionCase{u"view", u"", "view"},
                                         sExtensionCase{u"view", nullptr, "view"}));

TEST(FileChooserRulesTest, OpenResultIsOnePathOrFolderAndNames) {
    struct sCase {
        std::u16string buffer;
        std::vector<std::string> files;
    };
    // A string standing alone is a full path. When more strings follow, the first is the folder
    // and each later one is joined to it with a backslash, so "C:\data", "a.png", "b.jpg" gives
    // two paths. A buffer of nulls gives no files.
    const sCase cases[] = {
        {std::u16string(u"C:\\data\\a.png") + u'\0' + u'\0', {"C:\\data\\a.png"}},
        {std::u16string(u"C:\\data") + u'\0' + u"a.png" + u'\0' + u"b.jpg" + u'\0' + u'\0',
         {"C:\\data\\a.png", "C:\\data\\b.jpg"}},
        // Whatever follows the ending null units is not read.
        {std::u16string(u"/data/a.png") + u'\0' + u'\0' + u"stale", {"/data/a.png"}},
        {std::u16string(3, u'\0'), {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> files;
        for (const auto& file : splitOpenDialogResult(c.buffer)) files.push_back(utf8(file));
        EXPECT_EQ(files, c.files);
    }
}

}  // namespace
