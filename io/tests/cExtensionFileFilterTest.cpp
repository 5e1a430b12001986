#include "io/cExtensionFileFilter.h"

#include "io/cFile.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zemCore::cString;
using zemIO::cFile;
using zemIO::cUNCPath;
using zemUtilities::cExtensionFileFilter;

// Locations under a folder that does not exist: the filter looks only at
// the location as given.
cFile fileNamed(const char16_t* name) {
    return cFile(cUNCPath(cString(u"/nonexistent-lumivor-folder/") + name));
}

TEST(cExtensionFileFilterTest, AcceptsListedExtensionsIgnoringCase) {
    const cExtensionFileFilter photos(u"jpg,jpeg", u"Photos");
    const struct {
        const char16_t* name;
        bool accepted;
    } cases[] = {
        {u"photo.JPG", true}, {u"photo.jpeg", true},   {u"photo.png", false},
        {u"folder/", false},  {u"photo.jpg/", false},  {u"jpg", false},
        {u".jpg", false},     {u"a.tar.jpg", true},    {u"photo.jpg.png", false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(cString(item.name).toStdString());
        EXPECT_EQ(photos.accept(fileNamed(item.name)), item.accepted);
    }
    EXPECT_EQ(photos.getPatternText().toStdString(), "*.jpg; *.jpeg");
    EXPECT_EQ(photos.getDescription().toStdString(), "Photos");
}

TEST(cExtensionFileFilterTest, WithoutExtensionsEverythingPasses) {
    for (const cExtensionFileFilter& filter : {cExtensionFileFilter(), cExtensionFileFilter(u"", u"All")}) {
        EXPECT_TRUE(filter.accept(fileNamed(u"a.txt")));
        EXPECT_TRUE(filter.accept(fileNamed(u"folder/")));
        EXPECT_TRUE(filter.accept(cFile()));
        EXPECT_EQ(filter.getPatternText().toStdString(), "");
    }
}

TEST(cExtensionFileFilterTest, ListPiecesAreTakenAsTheyStand) {
    const struct {
        const char16_t* list;
        const char* pattern;
    } cases[] = {
        {u"png, jpg", "*.png; *. jpg"},
        {u",,png,", "*.png"},
        {u".txt", "*..txt"},
        {u"png", "*.png"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(cString(item.list).toStdString());
        EXPECT_EQ(cExtensionFileFilter(item.list, u"").getPatternText().toStdString(), item.pattern);
    }
    // The blank belongs to the extension, so no file matches it.
    EXPECT_FALSE(cExtensionFileFilter(u"png, jpg", u"").accept(fileNamed(u"a.jpg")));
    EXPECT_TRUE(cExtensionFileFilter(u"png, jpg", u"").accept(fileNamed(u"a. jpg")));
}

TEST(cExtensionFileFilterTest, NameWithoutDotNeedsAnEmptyExtension) {
    cExtensionFileFilter filter(u"txt", u"Text");
    EXPECT_FALSE(filter.accept(fileNamed(u"README")));
    EXPECT_FALSE(filter.accept(fileNamed(u".profile"))) << "a leading dot starts no extension";
    filter.addExtension(u"");
    EXPECT_TRUE(filter.accept(fileNamed(u"README")));
    EXPECT_TRUE(filter.accept(fileNamed(u".profile")));
    EXPECT_EQ(filter.getPatternText().toStdString(), "*.txt; *.");
    filter.setDescription(u"Text and more");
    EXPECT_EQ(filter.getDescription().toStdString(), "Text and more");
}

TEST(cExtensionFileFilterTest, OnlyTheLastExtensionCounts) {
    EXPECT_TRUE(cExtensionFileFilter(u"gz", u"").accept(fileNamed(u"archive.tar.gz")));
    EXPECT_FALSE(cExtensionFileFilter(u"tar.gz", u"").accept(fileNamed(u"archive.tar.gz")));
}

}  // namespace
