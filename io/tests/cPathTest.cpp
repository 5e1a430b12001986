/*
 * Checks how cPath normalises, joins, splits and compares paths, and how cFilename divides a name.
 * Parsing settles separators and dots once, and the queries work on that normalised form. A
 * trailing separator decides much of the behaviour: it marks a directory, so appending goes inside
 * it, whereas a path without one names a file and appending replaces its last component. Most
 * tests are tables of inputs and expected texts, compared as UTF-8 through text and texts.
 */
#include "io/cPath.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zemCore::cString;
using zemIO::cFilename;
using zemIO::cPath;

std::string text(const cPath& path) {
    return path.toString().toStdString();
}

std::vector<std::string> texts(const std::vector<cString>& strings) {
    std::vector<std::string> result;
    for (const auto& item : strings) result.push_back(item.toStdString());
    return result;
}

// Expected results for one input. The flags are listed beside the text because they do not always
// follow from it: "" and "." both give an empty text, but only the second is a directory.
struct sParseCase {
    const char16_t* input;
    const char* text;
    bool absolute;
    bool directory;
    const char* baseName;
    const char* extension;
};

TEST(cPathTest, ParsingNormalisesSeparatorsDotsAndFlags) {
    // In the first row "." disappears and ".." takes "b" with it, leaving /a/c.txt. A ".." with
    // nothing before it to remove is kept, even after the root, so "/.." does not collapse to "/".
    // A path ending in a separator has an empty file name.
    const sParseCase cases[] = {
        {u"/a/./b/../c.txt", "/a/c.txt", true, false, "c", "txt"},
        {u"a\\b\\c.txt", "a/b/c.txt", false, false, "c", "txt"},
        {u"a/b/", "a/b/", false, true, "", ""},
        {u"../a", "../a", false, false, "a", ""},
        {u"/..", "/../", true, true, "", ""},
        {u"/", "/", true, true, "", ""},
        {u"", "", false, false, "", ""},
        // Dots alone resolve to the relative directory without components.
        {u".", "", false, true, "", ""},
        {u"./", "", false, true, "", ""},
        {u"a/..", "", false, true, "", ""},
        // A drive letter is an ordinary first component of a path.
        {u"C:\\dir\\file.txt", "C:/dir/file.txt", false, false, "file", "txt"},
        // ".." stays at the front, after the root, after another "..", and
        // after a component that itself begins with "..".
        {u"../../a", "../../a", false, false, "a", ""},
        {u"/../a", "/../a", true, false, "a", ""},
        {u"a/../../b", "../b", false, false, "b", ""},
        {u"a/..x/..", "a/..x/../", false, true, "", ""},
        {u"a/b/.", "a/b/", false, true, "", ""},
        {u"a/b/..", "a/", false, true, "", ""},
        {u"a//b", "a/b", false, false, "b", ""},
        {u"//a", "/a", true, false, "a", ""},
        {u"/x/archive.tar.gz", "/x/archive.tar.gz", true, false, "archive.tar", "gz"},
        {u"..g/h", "..g/h", false, false, "h", ""},
    };
    for (const auto& item : cases) {
        const cPath path{cString(item.input)};
        SCOPED_TRACE(cString(item.input).toStdString());
        EXPECT_EQ(text(path), item.text);
        EXPECT_EQ(path.isAbsolute(), item.absolute);
        EXPECT_EQ(path.isDirectory(), item.directory);
        EXPECT_EQ(path.getFilename().getBaseName().toStdString(), item.baseName);
        EXPECT_EQ(path.getFilename().getExtension().toStdString(), item.extension);
        EXPECT_EQ(path.isEmpty(), std::string(item.text).empty());
        // This also holds for ".", whose text "" parses to a path that is no directory. Equality
        // therefore does not take the directory flag into account on its own.
        EXPECT_EQ(cPath(path.toString()), path) << "a normalised text parses to itself";
    }
}

TEST(cPathTest, AppendingGivesSiblingOfFileAndChildOfDirectory) {
    const struct {
        const char16_t* base;
        const char16_t* relative;
        const char* result;
    } cases[] = {
        {u"a", u"b", "b"},
        {u"a/", u"b", "a/b"},
        {u"x/y", u"/x", "/x"},
        {u"/a/b/c", u"../d", "/a/d"},
        {u"/a/b/", u"../d/", "/a/d/"},
        {u"/a/b/", u"", "/a/b/"},
        {u"/a/b.html", u"", "/a/"},
        {u"", u"a/b", "a/b"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(cString(item.base).toStdString() + " + " + cString(item.relative).toStdString());
        const cPath base{cString(item.base)}, relative{cString(item.relative)};
        cPath appended(base);
        appended.append(relative);
        EXPECT_EQ(text(appended), item.result);
        // The operator and the constructor must agree with append, which changes its object in
        // place.
        EXPECT_EQ(text(base + relative), item.result);
        EXPECT_EQ(text(cPath(base, relative)), item.result);
    }
}

TEST(cPathTest, NamedEntryLiesInsideDirectoryOrBesideFile) {
    // With a string as second argument, the constructor follows the same rule as joining two
    // paths: inside a directory, beside a file.
    EXPECT_EQ(text(cPath(cPath(u"/a/b/"), cString(u"c.txt"))), "/a/b/c.txt");
    EXPECT_EQ(text(cPath(cPath(u"/a/b"), cString(u"c.txt"))), "/a/c.txt");
    EXPECT_EQ(text(cPath(cPath(u"b"), cString(u"c.txt"))), "c.txt");
}

TEST(cPathTest, NameParentAndFirstDirectory) {
    // Unlike getFilename, getName also answers for directories: "/a/b/c/" gives c. A first
    // directory needs a separator behind it, so "/a" has none but "/a/" has a. The root has
    // neither name nor parent, and callers walking upwards can stop at the empty path.
    const struct {
        const char16_t* path;
        const char* name;
        const char* parent;
        const char* firstDirectory;
    } cases[] = {
        {u"/a/b/c", "c", "/a/b/", "a"},   {u"/a/b/c/", "c", "/a/b/", "a"}, {u"/a/", "a", "/", "a"},
        {u"/a", "a", "/", ""},            {u"/", "", "", ""},              {u"a", "a", "", ""},
        {u"a/", "a", "", "a"},            {u"a/b", "b", "a/", "a"},        {u"", "", "", ""},
        {u"../a", "a", "../", ".."},
    };
    for (const auto& item : cases) {
        const cPath path{cString(item.path)};
        SCOPED_TRACE(text(path));
        EXPECT_EQ(path.getName().toStdString(), item.name);
        EXPECT_EQ(text(path.getParent()), item.parent);
        EXPECT_TRUE(path.getParent().isEmpty() || path.getParent().isDirectory());
        EXPECT_EQ(path.getFirstDirectoryName().toStdString(), item.firstDirectory);
    }
    EXPECT_TRUE(cPath(u"/").isRoot());
    EXPECT_FALSE(cPath().isRoot());
    EXPECT_FALSE(cPath(u"/a/").isRoot());
}

TEST(cPathTest, LeadingComponentsAndSubpaths) {
    const cPath path(u"/a/b/c");
    EXPECT_EQ(text(path.removeLeadingComponents(0)), "/a/b/c");
    // The root counts as a component, so removing one from "/a/b/c" takes only the leading slash
    // and makes the path relative.
    EXPECT_EQ(text(path.removeLeadingComponents(1)), "a/b/c");
    EXPECT_FALSE(path.removeLeadingComponents(1).isAbsolute());
    EXPECT_EQ(text(path.removeLeadingComponents(2)), "b/c");
    // The last component always stays, however large the number.
    EXPECT_EQ(text(cPath(u"a/b").removeLeadingComponents(5)), "b");

    // getSubpath counts separators instead and returns what follows the nth. "/a/b/c" has three,
    // so 3 gives c and 4 gives nothing; zero and negative numbers give an empty path too.
    const struct {
        int n;
        const char* subpath;
    } cases[] = {{-1, ""}, {0, ""}, {1, "a/b/c"}, {2, "b/c"}, {3, "c"}, {4, ""}, {9, ""}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.n);
        EXPECT_EQ(text(path.getSubpath(item.n)), item.subpath);
    }
    EXPECT_TRUE(cPath(u"/a/b/").getSubpath(3).isEmpty()) << "nothing follows the third separator";
}

// The names that the callers of other layers use for the same queries.
TEST(cPathTest, ComponentQueriesUnderTheirOtherNames) {
    // The first component is the first directory, so a lone "name" has none, although it is the
    // last component. In the last two columns, removing two components and skipping two separators
    // agree, also where nothing is left.
    const struct {
        const char16_t* path;
        const char* last;
        const char* first;
        const char* withoutTwo;
        const char* afterTwo;
    } cases[] = {
        {u"/a/b/c", "c", "a", "b/c", "b/c"}, {u"a/b/", "b", "a", "", ""},
        {u"name", "name", "", "", ""},       {u"/", "", "", "", ""},
        {u"/a", "a", "", "", ""},
    };
    for (const auto& item : cases) {
        const cPath path{cString(item.path)};
        SCOPED_TRACE(text(path));
        EXPECT_EQ(path.getLastComponent().toStdString(), item.last);
        EXPECT_EQ(path.getFirstComponent().toStdString(), item.first);
        EXPECT_EQ(text(path.withoutFirstComponents(2)), item.withoutTwo);
        EXPECT_EQ(text(path.dropFirstComponents(2)), item.withoutTwo);
        EXPECT_EQ(text(path.subPathAfter(2)), item.afterTwo);
    }
    EXPECT_EQ(text(cPath(u"/a/b/c").withoutFirstComponents(3)), "c");
    EXPECT_EQ(text(cPath(u"/a/b/c").withoutFirstComponents(0)), "/a/b/c");
    // Running out of components empties the path here, so the two removal methods are not
    // interchangeable.
    EXPECT_TRUE(cPath(u"a/b").withoutFirstComponents(5).isEmpty())
        << "unlike removeLeadingComponents, which keeps b";
}

TEST(cPathTest, RelativePathBetweenAbsolutePaths) {
    // The start counts from its directory: from "/a/b/x.txt" the shared part is "/a/", one ".."
    // leaves b, and "c/y.txt" follows. Ending in a separator, "/a/b/c/" is itself the start and
    // needs two steps up to "/a/". If one path is relative there is no common root, and the result
    // is empty.
    const struct {
        const char16_t* from;
        const char16_t* to;
        const char* relative;
    } cases[] = {
        {u"/a/b/x.txt", u"/a/c/y.txt", "../c/y.txt"},
        {u"/a/b/", u"/a/b/c/d.txt", "c/d.txt"},
        {u"/a/b/c/", u"/a/", "../../"},
        {u"/A/B/x", u"/a/b/y", "y"},  // directories match ignoring case
        {u"/x/y", u"/z", "../z"},
        {u"a/b", u"/a/b", ""},
        {u"/a/b", u"a/b", ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(cString(item.from).toStdString() + " -> " + cString(item.to).toStdString());
        EXPECT_EQ(text(cPath(cString(item.from)).relativePathTo(cPath(cString(item.to)))), item.relative);
    }
}

TEST(cPathTest, ComponentsBeginWithTheRootsEmptyName) {
    // The empty first name is what tells an absolute path from a relative one in the list. A
    // trailing separator adds no component, and the empty path has none at all.
    EXPECT_THAT(texts(cPath(u"/a/b.txt").getComponents()), ElementsAre("", "a", "b.txt"));
    EXPECT_THAT(texts(cPath(u"/").getComponents()), ElementsAre(""));
    EXPECT_THAT(texts(cPath(u"a/b/").getComponents()), ElementsAre("a", "b"));
    EXPECT_THAT(texts(cPath().getComponents()), IsEmpty());

    const cPath path(u"/a/b.txt");
    EXPECT_EQ(path.getComponent(0).toStdString(), "");
    EXPECT_EQ(path.getComponent(2).toStdString(), "b.txt");
    // Valid indices for the three components are 0 to 2; the values next to both ends must throw
    // instead of returning an empty name, which would look like the root.
    for (const int index : {-1, 3}) {
        SCOPED_TRACE(index);
        try {
            (void)path.getComponent(index);
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& error) {
            EXPECT_EQ(error.message.toStdString(), "Component index out of bounds");
        }
    }
}

TEST(cPathTest, ComparisonAndAncestryAreCaseSensitive) {
    EXPECT_EQ(cPath(u"/a/b"), cPath(u"/a/./b"));
    EXPECT_NE(cPath(u"/a/b"), cPath(u"/A/b"));
    // The trailing separator counts in comparisons, so a file and a directory of the same name
    // differ.
    EXPECT_NE(cPath(u"/a/b"), cPath(u"/a/b/"));

    const struct {
        const char16_t* ancestor;
        const char16_t* other;
        bool result;
    } cases[] = {
        {u"/a/", u"/a/b/c", true}, {u"/", u"/a", true},      {u"/a", u"/a/b", false},
        {u"/a/", u"/a/", false},   {u"/A/", u"/a/b", false}, {u"", u"/a/b", false},
        {u"a/", u"a/b/c/", true},  {u"/a/b/", u"/a/", false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(cString(item.ancestor).toStdString() + " of " + cString(item.other).toStdString());
        EXPECT_EQ(cPath(cString(item.ancestor)).isAncestorOf(cPath(cString(item.other))), item.result);
    }
}

TEST(cPathTest, CopiesAreIndependent) {
    cPath path(u"/a/b.txt");
    const cPath copy(path);
    path = cPath(u"c/");
    const auto& same = path;
    // Assigning a path to itself must keep its text and flags; an assignment that cleared the
    // target before copying would lose both.
    path = same;
    EXPECT_EQ(text(copy), "/a/b.txt");
    EXPECT_EQ(copy.getFilename().getExtension().toStdString(), "txt");
    EXPECT_EQ(text(path), "c/");
    EXPECT_TRUE(path.isDirectory());
}

TEST(cFilenameTest, SplitsAtTheLastDotButNotALeadingOne) {
    // A dot splits only when something precedes it, so ".profile" is all base name. In ".." the
    // second dot splits, leaving "." and an empty extension. A dot is written back only before a
    // non-empty extension, so "notes." comes back as "notes" and the joined text can be shorter
    // than the input.
    const struct {
        const char16_t* name;
        const char* baseName;
        const char* extension;
        const char* joined;
    } cases[] = {
        {u"archive.tar.gz", "archive.tar", "gz", "archive.tar.gz"},
        {u".profile", ".profile", "", ".profile"},
        {u"notes.", "notes", "", "notes"},
        {u"readme", "readme", "", "readme"},
        {u"", "", "", ""},
        {u"..", ".", "", "."},
    };
    for (const auto& item : cases) {
        const cFilename name{cString(item.name)};
        SCOPED_TRACE(cString(item.name).toStdString());
        EXPECT_EQ(name.getBaseName().toStdString(), item.baseName);
        EXPECT_EQ(name.getExtension().toStdString(), item.extension);
        EXPECT_EQ(name.toString().toStdString(), item.joined);
        EXPECT_EQ(name.isEmpty(), std::string(item.baseName).empty());
    }
}

}  // namespace
