/*
 * Exercises cFile both as a location and as a handle for file operations, along with the folder
 * walk, temporary files and the search in special folders. A test typically prepares entries with
 * std::filesystem, acts through cFile and then checks the disk independently; inScratch shortens
 * locations to the part below the scratch folder so they can be compared as plain text. Refused
 * operations are checked for their side effects too, since a false result must leave the disk
 * unchanged. Some tests change the current folder or environment variables, which belong to the
 * whole process, through objects held until the test ends. Permission checks run through
 * runUnprivileged.
 */
#include "io/cFile.h"

#include "io/cExtensionFileFilter.h"
#include "io/cFileIterator.h"
#include "io/nativePath.h"

#include "testing/StringTestSupport.h"
#include "host/files/folders.h"
#include "host/testing/fileTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::testing_support::cEnvironmentOverride;
using host::testing_support::runUnprivileged;
using testing::ElementsAre;
using zemCore::cString;
using zemIO::cFile;
using zemIO::cFileIterator;
using zemIO::cUNCPath;
using zemIO::locationFromNativePath;

// Makes a folder current for one test and returns to the previous one.
class cCurrentFolderOverride {
public:
    // The previous folder is read in the initializer, before the body changes it. Where it cannot
    // be determined, "/" takes its place, so the destructor has a folder to go to.
    explicit cCurrentFolderOverride(const std::string& folder) : mPrevious(host::currentDirectory().value_or("/")) {
        EXPECT_TRUE(host::setCurrentDirectory(folder));
    }
    // A copy would switch the folder back when it died, while the first object still counted on
    // the change.
    cCurrentFolderOverride(const cCurrentFolderOverride&) = delete;
    cCurrentFolderOverride& operator=(const cCurrentFolderOverride&) = delete;
    // Runs as well when an ASSERT leaves the test early. Locals die before the fixture is torn
    // down, so the process has left the scratch folder by then.
    ~cCurrentFolderOverride() { EXPECT_TRUE(host::setCurrentDirectory(mPrevious)); }

private:
    std::string mPrevious;
};

class cFileTest : public host::testing_support::cScratchFolderTest {
protected:
    cFile fileAt(std::string_view name) const { return cFile(locationFromNativePath(at(name))); }

    // A location's text below the scratch folder.
    std::string inScratch(const cUNCPath& location) const {
        // With mRoot "/tmp/s", the location "/tmp/s/dir/" becomes "dir/": the added 1 drops the
        // separator, and a trailing one is kept because tests compare it. A location elsewhere, or
        // an empty one, gets the "outside: " mark and so fails a comparison with readable text.
        const std::string text = location.toString().toStdString();
        return text.starts_with(mRoot + "/") ? text.substr(mRoot.size() + 1) : "outside: " + text;
    }
    // Keeps the order of the files, so the listing tests can check sorting too.
    std::vector<std::string> inScratch(const std::vector<cFile>& files) const {
        std::vector<std::string> names;
        for (const auto& file : files) names.push_back(inScratch(file.getPath()));
        return names;
    }
};

TEST_F(cFileTest, ExistingFolderGetsTrailingSeparatorInBothLocations) {
    fs::create_directory(at("dir"));
    writeText(at("file.txt"), "x");
    // Construction looks at the disk: "dir" gains a separator because a folder of that name
    // exists, while "missing" and "file.txt" stay as given. A separator that was given stays even
    // if nothing is there.
    const struct {
        std::string name;
        const char* location;
    } cases[] = {
        {"dir", "dir/"}, {"dir/", "dir/"}, {"missing/", "missing/"}, {"missing", "missing"},
        {"file.txt", "file.txt"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const cFile file = fileAt(item.name);
        EXPECT_EQ(inScratch(file.getPath()), item.location);
        EXPECT_EQ(inScratch(file.getOriginalPath()), item.location);
    }
}

TEST_F(cFileTest, RelativeLocationIsResolvedAgainstTheCurrentFolder) {
    fs::create_directory(at("dir"));
    cCurrentFolderOverride current(mRoot);
    const cFile folder(cUNCPath(u"dir"));
    // The original path stays relative and getPath holds the absolute form, yet both get the
    // folder's trailing separator.
    EXPECT_EQ(folder.getOriginalPath().toString().toStdString(), "dir/");
    EXPECT_EQ(inScratch(folder.getPath()), "dir/");
    EXPECT_TRUE(folder.getPath().isAbsolute());
    // "dir/.." cancels out, which leaves a.txt directly in the scratch folder.
    const cFile file(cUNCPath(u"dir/../a.txt"));
    EXPECT_EQ(inScratch(file.getPath()), "a.txt");
}

TEST_F(cFileTest, FailedResolutionLeavesNoLocation) {
    fs::create_directory(at("gone"));
    // Starts with a valid location, so that the failing setPath below has something it must clear.
    cFile file = fileAt("dir/");
    ASSERT_FALSE(file.getPath().isEmpty());
    // The order matters: the folder is entered first and removed afterwards. The process then
    // stands in a folder that no longer exists, and a relative path has nothing to be resolved
    // against.
    cCurrentFolderOverride current(at("gone"));
    fs::remove(at("gone"));
    file.setPath(cUNCPath(u"x/"));
    EXPECT_TRUE(file.getPath().isEmpty()) << "neither the previous entry nor the root";
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.create(true));
    EXPECT_TRUE(cFile(cUNCPath(u"y")).getPath().isEmpty());
}

TEST_F(cFileTest, QueriesOfFileFolderAndMissingEntry) {
    writeText(at("data.bin"), "12345");
    writeText(at(".profile"), "");
    fs::create_directory(at("dir"));
    fs::create_symlink(at("nowhere"), at("dangling"));
    // A leading dot hides a file and does not start an extension, so ".profile" is all base name.
    // The folder's location ends in a separator, which leaves its base name empty although getName
    // still gives "dir". The dangling link counts as an existing file: the link itself is the
    // entry, whatever it leads to.
    const struct {
        std::string name;
        bool exists, isDirectory, isFile, isHidden;
        std::uint64_t size;
        const char* baseName;
        const char* extension;
    } cases[] = {
        {"data.bin", true, false, true, false, 5, "data", "bin"},
        {".profile", true, false, true, true, 0, ".profile", ""},
        {"dir", true, true, false, false, 0, "", ""},
        {"missing", false, false, false, false, 0, "missing", ""},
        {"dangling", true, false, true, false, 0, "dangling", ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const cFile file = fileAt(item.name);
        EXPECT_EQ(file.getName().toStdString(), item.name);
        EXPECT_EQ(file.getFilename().getBaseName().toStdString(), item.baseName);
        EXPECT_EQ(file.getFilename().getExtension().toStdString(), item.extension);
        EXPECT_EQ(file.exists(), item.exists);
        EXPECT_EQ(file.isDirectory(), item.isDirectory);
        EXPECT_EQ(file.isFile(), item.isFile);
        EXPECT_EQ(file.isHidden(), item.isHidden);
        // The size of a dangling link is deliberately left open.
        if (item.name != "dangling") {
            EXPECT_EQ(file.getSize(), item.size);
        }
    }
}

TEST_F(cFileTest, SizesAboveFourGibibytesComeOutWhole) {
    // 5 GiB + 3 is 5368709123. Cut to 32 bits it would come out as 1073741827, so a narrow type
    // anywhere on the way shows up.
    constexpr std::uint64_t size = (std::uint64_t{5} << 30) + 3;
    writeText(at("sparse"), "");
    // Extends the file without writing data, so on file systems with sparse files it takes hardly
    // any space.
    fs::resize_file(at("sparse"), size);
    EXPECT_EQ(fileAt("sparse").getSize(), size);
}

TEST_F(cFileTest, WritableMeansAnExistingFileThatMayBeWritten) {
    // Others need to read and enter the scratch folder, or the unprivileged checks could not reach
    // the files in it.
    fs::permissions(mRoot, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    writeText(at("locked"), "x");
    writeText(at("open"), "x");
    fs::create_directory(at("dir"));
    fs::permissions(at("locked"), fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(at("open"), fs::perms::all);
    fs::permissions(at("dir"), fs::perms::all);
    EXPECT_TRUE(runUnprivileged([&] { return fileAt("open").isWritable(); }));
    // Root may write whatever the permission bits say, so the read-only file can be judged only
    // without privileges.
    EXPECT_TRUE(runUnprivileged([&] { return !fileAt("locked").isWritable(); }));
    // The folder grants everything to everyone, so the answer is no because it is not a file.
    EXPECT_FALSE(fileAt("dir").isWritable());
    EXPECT_FALSE(fileAt("missing").isWritable());
}

TEST_F(cFileTest, DriveAndNetworkLocationsNameNothingHere) {
    for (const char16_t* text : {u"C:\\x.txt", u"\\\\server\\share\\x", u"/C:/x/"}) {
        SCOPED_TRACE(cString(text).toStdString());
        // The braces are needed: with parentheses this line would declare a function named file
        // that takes a cUNCPath, instead of making an object.
        cFile file{cUNCPath(text)};
        EXPECT_FALSE(file.exists());
        // Treated as an ordinary name, "C:" could be created as a folder by this call; it must be
        // refused instead.
        EXPECT_FALSE(file.create(true));
        EXPECT_FALSE(file.createDirectories());
        EXPECT_TRUE(file.listFiles(0, true).empty());
    }
}

TEST_F(cFileTest, CreateMakesTheFolderChainAndRefusesExistingEntries) {
    cFile file = fileAt("a/b/c.txt");
    // With false no folders are made, so the missing "a/b" makes the call fail. With true the same
    // location succeeds, and a second call fails because the file is there.
    EXPECT_FALSE(file.create(false)) << "missing parent";
    EXPECT_TRUE(file.create(true));
    EXPECT_TRUE(fs::is_regular_file(at("a/b/c.txt")));
    EXPECT_FALSE(file.create(true)) << "exists";

    // The trailing separator makes this a folder location, so the chain includes "e" itself and no
    // file is created.
    cFile folder = fileAt("d/e/");
    EXPECT_TRUE(folder.create(true));
    EXPECT_TRUE(fs::is_directory(at("d/e"))) << "the folder itself is part of the chain";
    EXPECT_FALSE(folder.create(true));
    // True does not mean that the folder exists afterwards, as the next check shows. A caller that
    // needs the folder has to pass true.
    EXPECT_TRUE(fileAt("f/").create(false)) << "a folder location needs nothing further";
    EXPECT_FALSE(fs::exists(at("f")));
}

TEST_F(cFileTest, CreateRefusesALinkInTheWay) {
    // The link leads to a missing file, so an ordinary creating open would follow it and make
    // "target".
    fs::create_symlink(at("target"), at("link"));
    EXPECT_FALSE(fileAt("link").create(true));
    EXPECT_FALSE(fs::exists(at("target"))) << "nothing is made through the link";
}

TEST_F(cFileTest, CreateDirectoriesReportsAFolderThatCouldNotBeMade) {
    // A regular file stands where a folder would be needed. Both calls must fail and leave it a
    // file.
    writeText(at("blocker"), "x");
    EXPECT_FALSE(fileAt("blocker/sub/x.txt").createDirectories());
    EXPECT_FALSE(fileAt("blocker/sub/x.txt").create(true));
    EXPECT_TRUE(fs::is_regular_file(at("blocker")));

    // The scratch folder is opened to everyone, so the refusal below comes from "closed" alone,
    // which nobody may write to by its permission bits.
    fs::permissions(mRoot, fs::perms::all);
    fs::create_directory(at("closed"));
    fs::permissions(at("closed"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    EXPECT_TRUE(runUnprivileged([&] { return !fileAt("closed/a/b/").createDirectories(); }));
    EXPECT_FALSE(fs::exists(at("closed/a")));
    // For a file location the chain ends at the parent: "x/y" is made and "z.txt" is not.
    EXPECT_TRUE(fileAt("x/y/z.txt").createDirectories());
    EXPECT_TRUE(fs::is_directory(at("x/y")));
    EXPECT_FALSE(fs::exists(at("x/y/z.txt")));
}

TEST_F(cFileTest, RemoveTakesFilesAndRemoveDirectoryEmptyFolders) {
    writeText(at("file"), "x");
    fs::create_directories(at("full/inner"));
    fs::create_directory(at("empty"));
    // The refused calls come first, so the checks at the end also show that they removed nothing.
    // Each method turns down the other's kind of entry, and removeDirectory turns down a folder
    // that still holds something.
    EXPECT_FALSE(fileAt("full").remove());
    EXPECT_FALSE(fileAt("missing").remove());
    EXPECT_FALSE(fileAt("file").removeDirectory());
    EXPECT_FALSE(fileAt("full").removeDirectory());
    EXPECT_TRUE(fileAt("file").remove());
    EXPECT_TRUE(fileAt("empty").removeDirectory());
    EXPECT_FALSE(fs::exists(at("file")));
    EXPECT_FALSE(fs::exists(at("empty")));
    EXPECT_TRUE(fs::exists(at("full/inner")));
}

TEST_F(cFileTest, DeleteFolderTreeRemovesLinksButNotWhatTheyLeadTo) {
    fs::create_directories(at("outside/keep"));
    writeText(at("outside/keep/precious"), "x");
    fs::create_directories(at("tree/a/b"));
    writeText(at("tree/a/b/file"), "x");
    // One link lies inside the tree to be deleted, the other is deleted directly. Both lead to the
    // same folder, whose file must survive both deletions.
    fs::create_directory_symlink(at("outside"), at("tree/a/link"));
    fs::create_directory_symlink(at("outside"), at("alias"));

    EXPECT_FALSE(fileAt("outside/keep/precious").deleteFolderTree()) << "a file is no folder";
    EXPECT_TRUE(fileAt("tree").deleteFolderTree());
    EXPECT_FALSE(fs::exists(at("tree")));
    EXPECT_TRUE(fileAt("alias").deleteFolderTree()) << "a link to a folder goes as a link";
    // Asks about the link itself. fs::exists would follow it and answer false even for a link that
    // was left behind with its target gone.
    EXPECT_FALSE(fs::is_symlink(at("alias")));
    EXPECT_TRUE(fs::exists(at("outside/keep/precious")));
    EXPECT_FALSE(fileAt("missing").deleteFolderTree());
}

TEST_F(cFileTest, DeleteFolderTreeWithUndoMovesTheFolderToTheTrash) {
    // The trash lies below XDG_DATA_HOME, so this keeps the user's own trash untouched and puts
    // the result where the test can read it.
    cEnvironmentOverride dataHome("XDG_DATA_HOME", at("data").c_str());
    fs::create_directories(at("dataset/sub"));
    writeText(at("dataset/sub/file"), "content");
    EXPECT_TRUE(fileAt("dataset").deleteFolderTree(true, true));
    EXPECT_FALSE(fs::exists(at("dataset")));
    // The folder arrives with its contents under "files", and a record named after it lies under
    // "info", the layout desktop trash tools expect.
    EXPECT_EQ(readText(at("data/Trash/files/dataset/sub/file")), "content");
    EXPECT_TRUE(fs::exists(at("data/Trash/info/dataset.trashinfo")));
}

TEST_F(cFileTest, FilesAndFoldersGoToTheRecycleBin) {
    cEnvironmentOverride dataHome("XDG_DATA_HOME", at("data").c_str());
    fs::create_directories(at("folder/sub"));
    writeText(at("file.txt"), "file");
    writeText(at("other.txt"), "other");

    EXPECT_TRUE(fileAt("file.txt").moveToRecycleBin());
    EXPECT_TRUE(fileAt("folder").recycle());
    EXPECT_TRUE(fileAt("other.txt").recycle());
    EXPECT_FALSE(fs::exists(at("file.txt")));
    EXPECT_FALSE(fs::exists(at("folder")));
    EXPECT_EQ(readText(at("data/Trash/files/file.txt")), "file");
    EXPECT_TRUE(fs::is_directory(at("data/Trash/files/folder/sub")));
    EXPECT_EQ(readText(at("data/Trash/files/other.txt")), "other");
    EXPECT_FALSE(fileAt("missing").moveToRecycleBin());
    // A cFile without a location has nothing to recycle and reports false.
    EXPECT_FALSE(cFile().recycle());
}

TEST_F(cFileTest, CopyNeverOverwritesAndTakesTheNameIntoAFolder) {
    writeText(at("source.txt"), "new");
    // Windows does not allow either of these two names as they stand, a trailing dot and a colon.
    // Here they are ordinary characters and must survive the way through a location.
    writeText(at("notes."), "dotted");
    writeText(at("a:b"), "colon");
    writeText(at("existing.txt"), "old");
    fs::create_directory(at("folder"));
    // The target does not exist, so a copy that followed the link would create it.
    fs::create_symlink(at("linked-target"), at("link"));

    EXPECT_TRUE(fileAt("source.txt").copyTo(fileAt("copy.txt")));
    EXPECT_EQ(readText(at("copy.txt")), "new");
    // "folder" exists, so its location ends in a separator and the file goes in under its own
    // name, as folder/source.txt.
    EXPECT_TRUE(fileAt("source.txt").copyTo(fileAt("folder")));
    EXPECT_EQ(readText(at("folder/source.txt")), "new");
    EXPECT_FALSE(fileAt("source.txt").copyTo(fileAt("folder"))) << "its name is taken now";
    // Names this system allows keep their form.
    EXPECT_TRUE(fileAt("notes.").copyTo(fileAt("folder")));
    EXPECT_EQ(readText(at("folder/notes.")), "dotted");
    EXPECT_TRUE(fileAt("a:b").copyTo(fileAt("folder")));
    EXPECT_EQ(readText(at("folder/a:b")), "colon");

    EXPECT_FALSE(fileAt("source.txt").copyTo(fileAt("existing.txt")));
    EXPECT_EQ(readText(at("existing.txt")), "old");
    EXPECT_FALSE(fileAt("source.txt").copyTo(fileAt("link")));
    EXPECT_FALSE(fs::exists(at("linked-target"))) << "nothing is written through a link";
    // copyTo handles files only, so a folder as the source is refused.
    EXPECT_FALSE(fileAt("folder").copyTo(fileAt("folder-copy")));
    EXPECT_FALSE(fileAt("missing").copyTo(fileAt("other")));
    EXPECT_FALSE(fs::exists(at("other")));
}

TEST_F(cFileTest, CopyMakesTheDestinationsFoldersFirst) {
    writeText(at("source.txt"), "new");
    writeText(at("blocker"), "a file where a folder would have to be");

    EXPECT_TRUE(fileAt("source.txt").copyTo(fileAt("made/deeper/copy.txt")));
    EXPECT_EQ(readText(at("made/deeper/copy.txt")), "new");
    // A folder location that does not exist yet is made and receives the
    // file under its own name.
    EXPECT_TRUE(fileAt("source.txt").copyTo(fileAt("new-folder/")));
    EXPECT_EQ(readText(at("new-folder/source.txt")), "new");

    EXPECT_FALSE(fileAt("source.txt").copyTo(fileAt("blocker/copy.txt")));
    EXPECT_FALSE(fileAt("missing").copyTo(fileAt("never/copy.txt")));
    EXPECT_FALSE(fs::exists(at("never"))) << "nothing is made for a source that cannot be copied";
    // A destination without a location is refused.
    EXPECT_FALSE(fileAt("source.txt").copyTo(cFile()));
}

TEST_F(cFileTest, CopyIntoAFolderWithoutPermissionFails) {
    fs::permissions(mRoot, fs::perms::all);
    writeText(at("source.txt"), "x");
    // The source is open to everyone, so only the missing write permission on "closed" can make
    // the copy fail.
    fs::permissions(at("source.txt"), fs::perms::all);
    fs::create_directory(at("closed"));
    fs::permissions(at("closed"), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(runUnprivileged([&] { return !fileAt("source.txt").copyTo(fileAt("closed/")); }));
    EXPECT_FALSE(fs::exists(at("closed/source.txt")));
}

TEST_F(cFileTest, MoveTakesAFolderToAFolderLocationThatDoesNotExist) {
    fs::create_directories(at("old/inner"));
    writeText(at("file"), "x");
    fs::create_directory(at("taken"));

    EXPECT_FALSE(fileAt("file").moveTo(fileAt("file-moved/"))) << "a file is no folder";
    // An existing destination is refused even though it is empty.
    EXPECT_FALSE(fileAt("old").moveTo(fileAt("taken/")));
    // "new" does not exist, so no separator is added to it and it counts as a file location.
    EXPECT_FALSE(fileAt("old").moveTo(fileAt("new"))) << "the destination must be a folder location";
    EXPECT_FALSE(fileAt("missing/").moveTo(fileAt("new/")));
    // Missing parents are not created here, unlike in copyTo.
    EXPECT_FALSE(fileAt("old").moveTo(fileAt("no/parent/")));
    // After all the refusals the source must still be whole, since the move below needs it.
    EXPECT_TRUE(fs::is_directory(at("old/inner")));

    EXPECT_TRUE(fileAt("old").moveTo(fileAt("new/")));
    EXPECT_TRUE(fs::is_directory(at("new/inner")));
    EXPECT_FALSE(fs::exists(at("old")));
}

TEST_F(cFileTest, RenameFollowsTheEntryAndAnnouncesItOnce) {
    writeText(at("before.txt"), "x");
    writeText(at("taken.txt"), "y");
    fs::create_directory(at("sub"));
    cFile file = fileAt("before.txt");
    std::vector<std::string> announced;
    // The listener notes each location as it is announced, so the test can check both the new text
    // and the number of announcements.
    file.pathChanged.addListener(1, [&](const cUNCPath& location) { announced.push_back(inScratch(location)); });

    // A refused rename must leave the other file's contents, this object's location and its
    // listeners alone.
    EXPECT_FALSE(file.rename(u"taken.txt"));
    EXPECT_EQ(readText(at("taken.txt")), "y");
    EXPECT_EQ(inScratch(file.getPath()), "before.txt");
    EXPECT_TRUE(announced.empty());

    // The object follows the file to its new name, and the listener hears of it exactly once.
    EXPECT_TRUE(file.rename(u"after.txt"));
    EXPECT_THAT(announced, ElementsAre("after.txt"));
    EXPECT_EQ(inScratch(file.getPath()), "after.txt");
    EXPECT_TRUE(file.exists());
    EXPECT_FALSE(fs::exists(at("before.txt")));

    EXPECT_TRUE(file.rename(u"sub/inside.txt")) << "separators name a path below the folder";
    EXPECT_TRUE(fs::exists(at("sub/inside.txt")));
    EXPECT_EQ(inScratch(file.getPath()), "sub/inside.txt");

    cFile folder = fileAt("sub");
    // The new name carries no separator, but the location gets one, because what it names is still
    // a folder.
    EXPECT_TRUE(folder.rename(u"renamed"));
    EXPECT_EQ(inScratch(folder.getPath()), "renamed/");
}

TEST_F(cFileTest, WindowsPathTextBelongsToTheCurrentLocation) {
    writeText(at("a"), "x");
    cFile file = fileAt("a");
    // Asking once before the rename matters: a text kept from this call would show up as a stale
    // answer afterwards.
    const std::string before = file.toWindowsPath().toStdString();
    EXPECT_TRUE(file.rename(u"b"));
    // The expected text has no leading separator: "/tmp/s/b" turns into "tmp\s\b".
    std::string expected = (mRoot + "/b").substr(1);
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(file.toWindowsPath().toStdString(), expected);
    EXPECT_NE(before, expected);
}

TEST_F(cFileTest, AssignmentAnnouncesAndCopyingLeavesListenersBehind) {
    cFile file = fileAt("one");
    int announcements = 0;
    file.pathChanged.addListener(1, [&](const cUNCPath&) { ++announcements; });
    const cFile copy(file);
    // A copy takes the location but not the listeners, so changes to the copy never reach those
    // who watch the original.
    EXPECT_FALSE(copy.pathChanged.hasListeners());
    EXPECT_EQ(copy, file);

    file = fileAt("two");
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(inScratch(file.getPath()), "two");
    // A second name for the same object, so the next line assigns the file to itself. The count
    // staying at 1 shows that nothing was announced.
    const auto& same = file;
    file = same;
    EXPECT_EQ(announcements, 1) << "assigning a file to itself does nothing";
}

TEST_F(cFileTest, FileUriEscapesTheName) {
    const cFile file = fileAt("my file%.txt");
    // The space becomes %20 and the percent sign %25. mRoot goes in as it is, so the comparison
    // holds only while the scratch folder's own path needs no escaping.
    EXPECT_EQ(file.toURI().toString().toStdString(), "file://" + mRoot + "/my%20file%25.txt");
}

TEST_F(cFileTest, ListingIsSortedAndNeverFollowsLinks) {
    writeText(at("a.txt"), "");
    writeText(at(".hidden"), "");
    fs::create_directories(at("b/d"));
    writeText(at("b/c.txt"), "");
    writeText(at("b/d/e.txt"), "");
    fs::create_directory_symlink(at("b"), at("link"));
    // A '\' would read as a separator and name b/c.txt instead.
    writeText(at("b\\c.txt"), "");

    // The empty name stands for the scratch folder itself. The file with the backslash in its name
    // must appear in none of the listings below.
    const cFile root = fileAt("");
    EXPECT_THAT(inScratch(root.listFiles(0, false)), ElementsAre(".hidden", "a.txt"));
    // The link is listed like a folder, but even the recursive listings never show anything below
    // "link/".
    EXPECT_THAT(inScratch(root.listFiles(0, true)), ElementsAre(".hidden", "a.txt", "b/", "link/"));
    // The order goes by level: a folder's own entries come first, sorted by name, and the contents
    // of its subfolders follow.
    EXPECT_THAT(inScratch(root.listFiles(cFileIterator::Recursive, true)),
                ElementsAre(".hidden", "a.txt", "b/", "link/", "b/c.txt", "b/d/", "b/d/e.txt"));
    EXPECT_THAT(inScratch(root.listFiles(cFileIterator::Recursive, false)),
                ElementsAre(".hidden", "a.txt", "b/c.txt", "b/d/e.txt"));
    EXPECT_THAT(inScratch(fileAt("a.txt").listFiles(0, false)), ElementsAre(".hidden", "a.txt"))
        << "a file lists its own folder";
    // The filter refuses "b/" and "link/" as entries, yet the files below "b/" still appear, so it
    // decides what is listed and not where the walk goes.
    const auto textsOnly = [](const cFile& file) { return file.getPath().toString().endsWith(u".txt"); };
    EXPECT_THAT(inScratch(root.listFiles(cFileIterator::Recursive, true, textsOnly)),
                ElementsAre("a.txt", "b/c.txt", "b/d/e.txt"));
    EXPECT_THAT(inScratch(fileAt("missing/").listFiles(0, false)), ElementsAre(".hidden", "a.txt"))
        << "a missing entry lists its parent folder";

    // This overload adds to the vector and leaves its earlier contents in front.
    std::vector<cFile> collected = {fileAt("kept")};
    root.listFiles(collected, cFileIterator::Recursive, false, textsOnly);
    EXPECT_THAT(inScratch(collected), ElementsAre("kept", "a.txt", "b/c.txt", "b/d/e.txt")) << "appended";
}

TEST_F(cFileTest, FolderWalkAsksTheFilter) {
    writeText(at("a.png"), "");
    writeText(at("b.txt"), "");
    // The folder's name ends in the wanted extension, so its absence from the result is due to its
    // being a folder. The file inside also shows that upper and lower case match alike.
    fs::create_directory(at("sub.png"));
    writeText(at("sub.png/c.PNG"), "");
    const auto filter = std::make_shared<zemUtilities::cExtensionFileFilter>(u"png", u"Images");
    // The last name of the start location does not exist and is ignored; the walk begins in the
    // folder that would hold it.
    const cFileIterator walk(locationFromNativePath(at("ignored-name")), filter,
                             cFileIterator::Recursive | cFileIterator::IncludeFolders);
    EXPECT_THAT(inScratch(walk.getFiles()), ElementsAre("a.png", "sub.png/c.PNG"))
        << "a folder is refused by a filter with extensions, and still walked";
}

TEST_F(cFileTest, TemporaryFileIsMadeAndHandedOver) {
    // Directs temporary files into the scratch folder, where inScratch can recognize them.
    cEnvironmentOverride temporary("TMPDIR", mRoot.c_str());
    // Two calls with the same extension must give two different files, which the comparison
    // further down checks.
    const cFile first = zemIO::makeTemporaryFile(u"png");
    const cFile second = zemIO::makeTemporaryFile(u"png");
    const cFile plain = cFile::createTemporaryFile();
    for (const cFile* file : {&first, &second, &plain}) {
        SCOPED_TRACE(file->getPath().toString().toStdString());
        EXPECT_TRUE(file->isFile()) << "the file exists: its name cannot be taken by anyone else";
        EXPECT_EQ(file->getSize(), 0u);
        EXPECT_TRUE(inScratch(file->getPath()).starts_with("ZEM"));
    }
    // The extension is added after ".tmp" and does not replace it.
    EXPECT_TRUE(first.getPath().toString().endsWith(u".tmp.png"));
    EXPECT_TRUE(plain.getPath().toString().endsWith(u".tmp"));
    EXPECT_NE(first, second);
    // An extension containing a separator gives a cFile without a location.
    EXPECT_TRUE(zemIO::makeTemporaryFile(u"a/b").getPath().isEmpty()) << "an extension cannot leave the folder";
}

TEST_F(cFileTest, FilesBesideTheProgramAndInTheStartFolder) {
    const auto program = host::executablePath();
    // An ASSERT because the value is dereferenced right below.
    ASSERT_TRUE(program);
    // The running test program is a file sure to exist in the program's folder, so nothing has to
    // be put there.
    const cString programName(fs::path(*program).filename().string());

    cFile found;
    EXPECT_TRUE(zemIO::findFileInSpecialFolder(zemIO::SpecialFolder::Application, programName, found));
    EXPECT_EQ(found.getPath().toString().toStdString(), *program);
    EXPECT_EQ(zemIO::findInstalledFile(programName), found);
    EXPECT_EQ(zemIO::findApplicationFile(programName), found);

    // When nothing is found, the result argument must keep the location it came with.
    cFile untouched = fileAt("keep");
    EXPECT_FALSE(zemIO::findFileInSpecialFolder(zemIO::SpecialFolder::None, programName, untouched));
    EXPECT_EQ(inScratch(untouched.getPath()), "keep");

    // A name found nowhere still gives a location, in the start folder, so a caller has to ask
    // exists() before relying on it.
    const cFile fallback = zemIO::findInstalledFile(u"no-such-lumivor-document.html");
    EXPECT_EQ(fallback.getPath(), zemIO::getStartFolder().concatenate(cUNCPath(u"no-such-lumivor-document.html")));
    EXPECT_FALSE(fallback.exists());
}

}  // namespace
