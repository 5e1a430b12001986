/*
 * Checks locations made of a server prefix and a path, and their conversion to and from Windows
 * texts, file URIs and native paths. Inside a location separators are forward slashes and a drive
 * is the first path component, as in "/C:/dir"; a trailing slash marks a folder. These rules carry
 * the rest: parents, ancestry, joining and equality work on that form, and the conversions add or
 * remove what the other notation needs. The tables therefore give a text and the exact form
 * expected after parsing or converting it.
 */
#include "io/cUNCPath.h"

#include "io/cURI.h"
#include "io/nativePath.h"
#include "io/tests/PathTestSupport.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace {

using zemCore::cString;
using zemIO::cPath;
using zemIO::cUNCPath;
using zemIO::cURI;
using zemIO::locationFromNativePath;
using zemIO::locationFromWindowsPathText;
using zemIO::nativePath;
using zemIO::windowsPathText;
using zemTest::utf8;

}  // namespace

namespace zemIO {
// Has to be in the namespace of cUNCPath, where googletest looks it up; failures then show the
// location's text.
void PrintTo(const cUNCPath& location, std::ostream* out) {
    *out << '"' << location.toString().toStdString() << '"';
}
}  // namespace zemIO

namespace {

struct sLocationCase {
    const char16_t* text;
    // The server's name without its slashes, empty if there is none.
    const char* prefix;
    const char* path;
    bool absolute;
    // Follows from a trailing separator alone; the file system is not asked, so "C:" is no folder
    // here.
    bool directory;
    const char* ownText;
    // Expected from both toWindowsPath and windowsPathText.
    const char* windowsText;
    // locationFromWindowsPathText of the Windows text gives the location.
    bool windowsTextParsesBack = true;
};

// Both kinds of slash are accepted, and ".." is resolved while parsing: "/share/a/../b.txt"
// becomes "/share/b.txt". A text with a server but no path after it, such as "//server", gives a
// wholly empty location, so the server is lost as well. With three slashes the server is empty and
// "/x" remains as the path.
TEST(cUNCPathTest, ParsesDriveNetworkAndRelativeTexts) {
    const sLocationCase cases[] = {
        {u"C:\\dir\\file.txt", "", "/C:/dir/file.txt", true, false, "/C:/dir/file.txt", "C:\\dir\\file.txt"},
        {u"c:/Dir/", "", "/c:/Dir/", true, true, "/c:/Dir/", "c:\\Dir\\"},
        {u"\\\\server\\share\\dir\\", "server", "/share/dir/", true, true, "//server/share/dir/",
         "\\\\server\\share\\dir\\"},
        {u"//server/share/a/../b.txt", "server", "/share/b.txt", true, false, "//server/share/b.txt",
         "\\\\server\\share\\b.txt"},
        {u"docs\\a.txt", "", "docs/a.txt", false, false, "docs/a.txt", "docs\\a.txt"},
        // A long-path text is a network location whose server is '?'.
        {u"\\\\?\\C:\\x", "?", "/C:/x", true, false, "//?/C:/x", "\\\\?\\C:\\x"},
        {u"C:", "", "/C:", true, false, "/C:", "C:"},
        // Only an ASCII letter makes a drive.
        {u"1:/x", "", "1:/x", false, false, "1:/x", "1:\\x", false},
        {u"//server", "", "", false, false, "", ""},
        {u"//", "", "", false, false, "", ""},
        {u"///x", "", "/x", true, false, "/x", "x", false},
        // The leading separator goes whether or not a drive letter follows.
        {u"/foo", "", "/foo", true, false, "/foo", "foo", false},
        {u"/home/user/", "", "/home/user/", true, true, "/home/user/", "home\\user\\", false},
        {u"", "", "", false, false, "", ""},
    };
    for (const auto& item : cases) {
        const cUNCPath location{cString(item.text)};
        SCOPED_TRACE(utf8(item.text));
        EXPECT_EQ(utf8(location.getPrefix()), item.prefix);
        EXPECT_EQ(utf8(location.getPath().toString()), item.path);
        EXPECT_EQ(location.isAbsolute(), item.absolute);
        EXPECT_EQ(location.getPath().isDirectory(), item.directory);
        // Emptiness depends on the path only; a location may be empty and still have a server, as
        // the parents of a share show.
        EXPECT_EQ(location.isEmpty(), std::string(item.path).empty());
        EXPECT_EQ(utf8(location.toString()), item.ownText);
        EXPECT_EQ(utf8(location.toWindowsPath()), item.windowsText);
        EXPECT_EQ(utf8(windowsPathText(location)), item.windowsText);

        // The own text must lead back in every case, even where the Windows text does not. That
        // makes toString the form to use when a location has to be restored.
        EXPECT_EQ(cUNCPath(location.toString()), location) << "its own text parses back";
        // Compared with the flag instead of simply expected, so that a case marked false has to
        // differ: "1:/x" is relative, but its Windows text comes back as "/1:/x".
        EXPECT_EQ(locationFromWindowsPathText(location.toWindowsPath()) == location, item.windowsTextParsesBack);
    }
    EXPECT_EQ(cUNCPath("C:\\dir"), cUNCPath(u"C:/dir")) << "UTF-8 text parses alike";
}

// "/foo" gives the Windows text "foo", which reads back as a relative location. A rooted path
// without a drive therefore does not survive the way through Windows text.
TEST(cUNCPathTest, WindowsTextOfALocationRootedWithoutDriveLosesItsRoot) {
    EXPECT_EQ(utf8(locationFromWindowsPathText(cUNCPath(u"/foo").toWindowsPath()).toString()), "foo");
}

// Looser than the constructor, which wants an ASCII letter before the colon: "1:\\x" becomes the
// absolute "/1:/x" here but stays relative there.
TEST(cUNCPathTest, LocationFromWindowsTextTakesAnySecondColonAsDrive) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"C:\\x\\", "/C:/x/"},
        {u"1:\\x", "/1:/x"},
        {u"\\\\srv\\share", "//srv/share"},
        {u"rel\\a", "rel/a"},
        {u"", ""},
    };
    for (const auto& [text, location] : cases) {
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(utf8(locationFromWindowsPathText(text).toString()), location);
    }
}

// parse replaces the path and touches the server only if the text names one, so a reused object
// can carry its old server into a new location: "C:/y" read into "//server/share/x" gives
// "//server/C:/y".
TEST(cUNCPathTest, ParseKeepsThePrefixUnlessTheTextIsANetworkOne) {
    cUNCPath location(u"//server/share/x");
    location.parse(u"C:/y");
    EXPECT_EQ(utf8(location.toString()), "//server/C:/y");
    location.parse(u"//other/z");
    EXPECT_EQ(utf8(location.toString()), "//other/z");
    // Assigns the object to itself through a second name; its value must survive.
    const auto& same = location;
    location = same;
    EXPECT_EQ(utf8(location.toString()), "//other/z");
}

// Share names and even drive letters are part of the path and compare exactly. The trailing slash
// counts too, so a folder and a file of the same name differ.
TEST(cUNCPathTest, EqualityIgnoresTheCaseOfTheServerOnly) {
    EXPECT_NE(cUNCPath(u"/C:/x"), cUNCPath(u"/c:/x"));
    EXPECT_NE(cUNCPath(u"/C:/x"), cUNCPath(u"/C:/x/"));
    EXPECT_EQ(cUNCPath(u"//SERVER/share"), cUNCPath(u"//server/share"));
    EXPECT_NE(cUNCPath(u"//server/Share"), cUNCPath(u"//server/share"));
}

// The ancestor must end in a slash: "/C:/data" is not above "/C:/data/x", though the text is a
// prefix of it. A folder is not its own ancestor, and the servers are compared without regard to
// case.
TEST(cUNCPathTest, AncestryNeedsAFolderOnTheSameServer) {
    const std::tuple<const char16_t*, const char16_t*, bool> cases[] = {
        {u"/C:/data/", u"/C:/data/x/y.txt", true},
        {u"/C:/data", u"/C:/data/x", false},
        {u"/C:/data/", u"/C:/data/", false},
        {u"//a/share/", u"//b/share/x", false},
        {u"//A/share/", u"//a/share/x", true},
        {u"/", u"/x", true},
        {u"/C:/data/x/", u"/C:/data/", false},
    };
    for (const auto& [ancestor, other, result] : cases) {
        SCOPED_TRACE(utf8(ancestor) + " of " + utf8(other));
        EXPECT_EQ(cUNCPath(ancestor).isAncestorOf(cUNCPath(other)), result);
    }
}

TEST(cUNCPathTest, ParentsEndAtTheRootAndKeepTheServer) {
    // The drive is an ordinary component, so going up from it reaches "/", for which there is no
    // Windows text.
    const cUNCPath driveRoot = cUNCPath(u"/C:/").getParent();
    EXPECT_EQ(utf8(driveRoot.toString()), "/");
    EXPECT_EQ(utf8(driveRoot.toWindowsPath()), "");

    const cUNCPath shareRoot = cUNCPath(u"//server/share/").getParent();
    EXPECT_EQ(utf8(shareRoot.getPrefix()), "server");
    EXPECT_EQ(utf8(shareRoot.getPath().toString()), "/");
    EXPECT_EQ(utf8(shareRoot.toWindowsPath()), "\\\\server\\");

    // The parent of the root has an empty path but keeps the server. Code that climbs upwards can
    // stop at isEmpty, but not at equality with a default location.
    const cUNCPath aboveRoot = shareRoot.getParent();
    EXPECT_EQ(utf8(aboveRoot.getPrefix()), "server");
    EXPECT_TRUE(aboveRoot.isEmpty());
    EXPECT_EQ(utf8(cUNCPath(u"/C:/dir/file.txt").getParent().toString()), "/C:/dir/");
}

// The relative path replaces what follows the base's last slash, so "/C:/dir/x.txt" with "y.txt"
// gives "/C:/dir/y.txt". An absolute path replaces the whole path but stays on the base's server,
// share included: "/other" against "//srv/share/" gives "//srv/other". A location with both a
// server and an absolute path ignores the base.
TEST(cUNCPathTest, ResolvesRelativeLocationsAgainstABase) {
    const std::tuple<const char16_t*, const char16_t*, const char*> cases[] = {
        {u"//srv/share/dir/", u"a.txt", "//srv/share/dir/a.txt"},
        {u"/C:/dir/x.txt", u"y.txt", "/C:/dir/y.txt"},
        {u"/C:/dir/", u"../z/", "/C:/z/"},
        {u"//srv/share/", u"/other", "//srv/other"},
        {u"/C:/dir/", u"//srv/share/x", "//srv/share/x"},
    };
    for (const auto& [base, relative, result] : cases) {
        SCOPED_TRACE(utf8(base) + " + " + utf8(relative));
        EXPECT_EQ(utf8(cUNCPath(cUNCPath(base), cUNCPath(relative)).toString()), result);
    }
    // A relative location with a server of its own keeps that server but
    // takes the base's path.
    const cUNCPath ownServer(cURI(u"file://other", true));
    EXPECT_EQ(utf8(cUNCPath(cUNCPath(u"/C:/dir/"), ownServer).toString()), "//other/C:/dir/");
}

// Unlike resolving against a base, joining keeps this location's server even if the other names
// one: "//srv/share/" with "//other/x" gives "//srv/x". The other's absolute path still replaces
// the whole path, and a file name at the end gives way to the new one.
TEST(cUNCPathTest, ConcatenationIgnoresTheOtherServer) {
    EXPECT_EQ(utf8(cUNCPath(u"/C:/dir/").concatenate(cUNCPath(u"a/b")).toString()), "/C:/dir/a/b");
    EXPECT_EQ(utf8(cUNCPath(u"//srv/share/").concatenate(cUNCPath(u"//other/x")).toString()), "//srv/x");
    EXPECT_EQ(utf8(cUNCPath(u"/C:/dir/f.txt").concatenate(cUNCPath(u"g.txt")).toString()), "/C:/dir/g.txt");
}

// The server becomes the URI's host and the drive stays in the path. Characters beyond ASCII are
// escaped byte by byte from their UTF-8 form, so e with acute accent becomes "%C3%A9".
TEST(cUNCPathTest, ConvertsToAndFromFileUris) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"/C:/dir/a.txt", "file:///C:/dir/a.txt"},
        {u"//server/share/x", "file://server/share/x"},
        {u"/home/u/my file.txt", "file:///home/u/my%20file.txt"},
        {u"/home/u/caf\u00E9/", "file:///home/u/caf%C3%A9/"},
        // A '%' in a name is a character of the name, not an escape.
        {u"/tmp/50%20off.txt", "file:///tmp/50%2520off.txt"},
    };
    for (const auto& [text, uri] : cases) {
        SCOPED_TRACE(utf8(text));
        const cUNCPath location(text);
        EXPECT_EQ(utf8(location.toURI().toString()), uri);
        EXPECT_EQ(cUNCPath(location.toURI()), location) << "the URI leads back to the location";
        // The way back is also taken from the text, so the escapes must be decoded exactly once:
        // "%2520" has to end as "%20" and not as a blank.
        EXPECT_EQ(cUNCPath(cURI(cString(uri), true)), location);
    }
    const cUNCPath fromUri(cURI(u"file://server/share/x", true));
    EXPECT_EQ(utf8(fromUri.getPrefix()), "server");
    EXPECT_EQ(utf8(fromUri.getPath().toString()), "/share/x");
}

// Drives, servers and empty locations have no native path and give nullopt. A drive is a letter
// and a colon that fill the whole first component, so "/c:" is refused while "/C:x" is a plain
// file name. "C:/" is refused as well because parsing has already made it "/C:/".
TEST(cUNCPathTest, NativePathIsTheTextOfLocationsWithoutDriveOrServer) {
    const std::pair<const char16_t*, std::optional<std::string>> cases[] = {
        {u"/home/u/x", "/home/u/x"},
        {u"/home/u/", "/home/u/"},
        {u"docs/a.txt", "docs/a.txt"},
        {u"/", "/"},
        {u"/caf\u00E9", "/caf\xC3\xA9"},
        {u"/C:x", "/C:x"},
        {u"/C:/x", std::nullopt},
        {u"/c:", std::nullopt},
        {u"C:/", std::nullopt},
        {u"//server/share/x", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& [text, native] : cases) {
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(nativePath(cUNCPath(text)), native);
    }
}

TEST(cUNCPathTest, DisplayPathTextIsTheWholePath) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"/home/u/a.json", "/home/u/a.json"},
        {u"docs/a.txt", "docs/a.txt"},
        {u"/C:/data/a.json", "C:\\data\\a.json"},
        {u"//server/share/a.json", "\\\\server\\share\\a.json"},
        {u"", ""},
    };
    for (const auto& [text, display] : cases) {
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(utf8(zemIO::displayPathText(cUNCPath(text))), display);
    }
}

// The second argument adds the trailing slash that marks a folder, but does not double the one "/"
// already has. Leading slashes are reduced to one before parsing could take "a" in "//a/b" for a
// server.
TEST(cUNCPathTest, LocationFromNativePathMayMarkAFolder) {
    EXPECT_EQ(utf8(locationFromNativePath("/home/u").toString()), "/home/u");
    EXPECT_EQ(utf8(locationFromNativePath("/home/u", true).toString()), "/home/u/");
    EXPECT_EQ(utf8(locationFromNativePath("/", true).toString()), "/");
    EXPECT_EQ(utf8(locationFromNativePath("//a/b").toString()), "/a/b") << "no server in a native text";
    EXPECT_EQ(utf8(locationFromNativePath("/x/caf\xC3\xA9").toString()), "/x/caf\xC3\xA9");
}

}  // namespace
