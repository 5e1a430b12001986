/*
 * Runs the functions of files.h against real entries in a scratch folder and compares the outcome
 * with what std::filesystem and plain system calls see. Most tests check three things: the result,
 * the error left by a failure, and that a failure changed nothing, often by listing the folder for
 * leftovers. Since each file call clears the thread's error, it is read directly after the call in
 * question. Permission cases go through runUnprivileged, because root may write regardless of
 * permission bits. The Trash tests redirect the data folder into the scratch folder.
 */
#include "host/files/files.h"

#include "host/files/folders.h"
#include "host/files/tests/textBytes.h"
#include "host/testing/fileTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using filesTest::bytesOf;
using host::testing_support::cEnvironmentOverride;
using host::testing_support::runUnprivileged;
using testing::ElementsAre;
using testing::IsEmpty;

// Whether the text has the form: '9' stands for a decimal digit, 'X' for an
// upper-case hexadecimal digit, every other character for itself.
bool hasForm(std::string_view text, std::string_view form) {
    // Equal lengths make form[i] valid for every index of text below.
    if (text.size() != form.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        // Lower-case hexadecimal digits do not match 'X', so "ZEM0a..." would fail the form.
        const bool matches = form[i] == '9'   ? digit
                             : form[i] == 'X' ? digit || (c >= 'A' && c <= 'F')
                                              : c == form[i];
        if (!matches)
            return false;
    }
    return true;
}

class cFilesTest : public host::testing_support::cScratchFolderTest {
protected:
    // Names in a folder, for checking that nothing was left behind.
    static std::vector<std::string> namesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no particular order; sorting lets the tests compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // status() follows links, so for a link these are the permissions of its target.
    static fs::perms permissionsOf(const std::string& path) { return fs::status(path).permissions(); }
    // The other side of a move between file systems; none when this machine
    // has only one.
    std::optional<std::string> folderOnOtherFileSystem() {
        struct stat here {}, there {};
        // Different st_dev values mean different file systems. Without that difference a move
        // would be a plain rename, and the copying path would go untested.
        if (::stat(mRoot.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
            return std::nullopt;
        // The folder object is kept in the fixture because the returned path is of use only while
        // that folder exists.
        mOther.emplace("/dev/shm");
        if (!mOther->isValid())
            return std::nullopt;
        return mOther->path();
    }
    // The second folder is let go before the base fixture tears down its own.
    void TearDown() override {
        mOther.reset();
        cScratchFolderTest::TearDown();
    }

    std::optional<lumivorTesting::cScratchFolder> mOther;
};

TEST_F(cFilesTest, AttributesOfFileFolderAndMissingEntry) {
    writeText(at("data.bin"), "12345");
    // 1,000,000,000 s after the epoch plus 500 ns, set exactly.
    const struct timespec times[2] = {{1'000'000'000, 500}, {1'000'000'000, 500}};
    // The first element is the access time and the second the modification time. Nothing reads the
    // content before the attributes are taken, so the access time still stands.
    ASSERT_EQ(::utimensat(AT_FDCWD, at("data.bin").c_str(), times, 0), 0);
    // The 500 ns show whether the fraction of a second survives the conversion.
    const auto expected = std::chrono::system_clock::time_point(std::chrono::seconds(1'000'000'000) +
                                                               std::chrono::nanoseconds(500));

    const auto file = host::fileAttributes(at("data.bin"));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->isDirectory);
    EXPECT_EQ(file->size, 5);
    EXPECT_EQ(file->lastWriteTime, expected);
    EXPECT_EQ(file->lastAccessTime, expected);
    // A birth time cannot be set from here, so the test asks only that the field was filled in.
    EXPECT_NE(file->creationTime, std::chrono::system_clock::time_point());
    EXPECT_TRUE(host::exists(at("data.bin")));
    EXPECT_FALSE(host::isDirectory(at("data.bin")));

    const auto folder = host::fileAttributes(mRoot);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isDirectory);
    EXPECT_EQ(folder->size, 0);
    EXPECT_TRUE(host::isDirectory(mRoot + "/"));

    EXPECT_FALSE(host::fileAttributes(at("missing")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(host::exists(at("missing")));
    // The length argument keeps the NUL in the string. Handed on as a C string, the path would end
    // after "data.bin", which exists, and the answer would wrongly be true.
    EXPECT_FALSE(host::exists(at("data.bin") + std::string("\0x", 2))) << "a NUL must not shorten the path";
    EXPECT_EQ(host::lastFileError(), std::errc::invalid_argument);
}

TEST_F(cFilesTest, SizesAboveFourGibibytesComeOutWhole) {
    // The size is 5,368,709,123 bytes; cut to 32 bits it would read 1,073,741,827. resize_file
    // only extends the file, so no such amount of data is written.
    constexpr std::int64_t size = (std::int64_t{5} << 30) + 3;
    writeText(at("sparse"), "");
    fs::resize_file(at("sparse"), size);
    const auto attributes = host::fileAttributes(at("sparse"));
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->size, size);
}

TEST_F(cFilesTest, HiddenMeansTheNameBeginsWithADot) {
    const struct {
        std::string_view name;
        bool hidden;
    } cases[] = {{".profile", true}, {".cache/", true}, {"visible", false}, {"a.b", false}, {"dir/", false}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Names ending in '/' become folders and keep the slash in the path under test, so
        // ".cache/" must be judged by its last real component and not by the empty text after the
        // slash.
        const std::string path = at(item.name);
        if (path.back() == '/')
            fs::create_directory(path);
        else
            writeText(path, "");
        const auto attributes = host::fileAttributes(path);
        ASSERT_TRUE(attributes);
        EXPECT_EQ(attributes->isHidden, item.hidden);
    }
    EXPECT_FALSE(host::fileAttributes(mRoot + "/.")->isHidden) << "'.' names the folder, not a hidden entry";
}

TEST_F(cFilesTest, ReadOnlyFollowsTheUsersWritePermission) {
    // Others need the execute bit on the folder to reach the files in it; without it the
    // attributes could not be read at all, and the test would dereference an empty optional.
    fs::permissions(mRoot, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    writeText(at("locked"), "x");
    writeText(at("open"), "x");
    // Write permission is missing for owner and others alike, so the expected answer does not
    // depend on which of them the code runs as.
    fs::permissions(at("locked"), fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(at("open"), fs::perms::all);
    EXPECT_TRUE(runUnprivileged([&] { return host::fileAttributes(at("locked"))->isReadOnly; }));
    EXPECT_TRUE(runUnprivileged([&] { return !host::fileAttributes(at("open"))->isReadOnly; }));
}

TEST_F(cFilesTest, DanglingLinkIsAnEntryThatCanBeRemoved) {
    fs::create_symlink(at("nowhere"), at("link"));
    EXPECT_TRUE(host::exists(at("link")));
    EXPECT_FALSE(host::isDirectory(at("link")));
    EXPECT_TRUE(host::removeFile(at("link")));
    // is_symlink looks at the link itself. fs::exists would follow it to the missing target and
    // answer false even if the link were still there.
    EXPECT_FALSE(fs::is_symlink(at("link")));
}

TEST_F(cFilesTest, CreateFileRefusesExistingEntriesAndLinks) {
    EXPECT_TRUE(host::createFile(at("new")));
    EXPECT_TRUE(fs::is_regular_file(at("new")));
    EXPECT_EQ(fs::file_size(at("new")), 0u);

    writeText(at("old"), "keep");
    EXPECT_FALSE(host::createFile(at("old")));
    EXPECT_EQ(host::lastFileError(), std::errc::file_exists);
    EXPECT_EQ(readText(at("old")), "keep");

    fs::create_symlink(at("target"), at("trap"));
    // An ordinary creating open follows a dangling link and makes its target; only an exclusive
    // creation stops at the link.
    EXPECT_FALSE(host::createFile(at("trap")));
    EXPECT_EQ(host::lastFileError(), std::errc::file_exists);
    EXPECT_FALSE(fs::exists(at("target"))) << "the link's target must not be created";

    EXPECT_FALSE(host::createFile(at("missing/new")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
}

TEST_F(cFilesTest, CreateDirectoryMakesOneLevel) {
    EXPECT_TRUE(host::createDirectory(at("one")));
    EXPECT_TRUE(fs::is_directory(at("one")));
    EXPECT_FALSE(host::createDirectory(at("one")));
    EXPECT_EQ(host::lastFileError(), std::errc::file_exists);
    // The missing parent must be reported, not made on the way, which the check of "two" confirms.
    EXPECT_FALSE(host::createDirectory(at("two/three")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(at("two")));
}

TEST_F(cFilesTest, CreateDirectoriesMakesTheWholeChain) {
    // The second "a/b/c" finds everything in place, "x//y/./z/" holds an empty and a "."
    // component, and "a/b/d/" shares its beginning with an existing chain.
    for (const std::string_view chain : {"a/b/c", "a/b/c", "x//y/./z/", "a/b/d/"}) {
        SCOPED_TRACE(chain);
        EXPECT_TRUE(host::createDirectories(at(chain)));
        EXPECT_TRUE(fs::is_directory(at(chain)));
        // A folder that already exists is no failure here, so no error may be left over from it.
        EXPECT_FALSE(host::lastFileError());
    }
    // The working directory belongs to the whole process; from here on relative paths resolve
    // inside the scratch folder.
    ASSERT_TRUE(host::setCurrentDirectory(mRoot));
    EXPECT_TRUE(host::createDirectories("relative/chain"));
    EXPECT_TRUE(fs::is_directory(at("relative/chain")));
}

TEST_F(cFilesTest, CreateDirectoriesFailsWhenAFolderCannotBeMade) {
    writeText(at("file"), "in the way");
    // The file stands in the middle of the chain here and at its end in the next call. An existing
    // entry counts as success only when it is a folder.
    EXPECT_FALSE(host::createDirectories(at("file/sub/deeper")));
    EXPECT_EQ(host::lastFileError(), std::errc::not_a_directory);
    EXPECT_FALSE(host::createDirectories(at("file")));
    EXPECT_EQ(readText(at("file")), "in the way");

    EXPECT_FALSE(host::createDirectories(""));

    fs::create_directory(at("sealed"));
    fs::permissions(mRoot, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // Others may enter and list the folder but not create in it, so the first missing folder of
    // the chain is refused.
    fs::permissions(at("sealed"), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(runUnprivileged([&] {
        return !host::createDirectories(at("sealed/a/b")) && host::lastFileError() == std::errc::permission_denied;
    }));
    EXPECT_FALSE(fs::exists(at("sealed/a")));
}

TEST_F(cFilesTest, RemoveFileAndRemoveDirectoryTakeOnlyTheirKind) {
    writeText(at("file"), "x");
    fs::create_directories(at("full/inner"));
    fs::create_directory(at("empty"));

    // removeFile has to refuse even an empty folder, which removeDirectory accepts further down.
    EXPECT_FALSE(host::removeFile(at("empty")));
    EXPECT_FALSE(host::removeDirectory(at("file")));
    EXPECT_EQ(host::lastFileError(), std::errc::not_a_directory);
    EXPECT_FALSE(host::removeDirectory(at("full")));
    EXPECT_EQ(host::lastFileError(), std::errc::directory_not_empty);
    EXPECT_TRUE(fs::exists(at("full/inner")));

    EXPECT_TRUE(host::removeFile(at("file")));
    EXPECT_TRUE(host::removeDirectory(at("empty")));
    EXPECT_FALSE(fs::exists(at("file")));
    EXPECT_FALSE(fs::exists(at("empty")));
    // Removing something that is already gone is a failure, not a silent success; callers that do
    // not mind must look at the error.
    EXPECT_FALSE(host::removeFile(at("file")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
}

TEST_F(cFilesTest, RemoveTreeRemovesLinksButNeverWhatTheyPointTo) {
    fs::create_directories(at("outside/keep"));
    writeText(at("outside/keep/precious"), "x");
    fs::create_directories(at("tree/a/b"));
    writeText(at("tree/a/b/file"), "x");
    writeText(at("tree/.hidden"), "x");
    // Both links lead out of the tree. A removal that descended through the folder link would
    // delete "outside/keep/precious", whose content is read again afterwards.
    fs::create_directory_symlink(at("outside"), at("tree/a/to-outside"));
    fs::create_symlink(at("outside/keep/precious"), at("tree/to-file"));

    EXPECT_TRUE(host::removeTree(at("tree")));
    // symlink_status does not follow links, so a link left behind would be noticed too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("tree"))));
    EXPECT_EQ(readText(at("outside/keep/precious")), "x");

    // Now the path itself is a link to a folder: the link goes, and the folder's contents stay.
    fs::create_directory_symlink(at("outside"), at("top-link"));
    EXPECT_TRUE(host::removeTree(at("top-link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("top-link"))));
    EXPECT_EQ(readText(at("outside/keep/precious")), "x");

    // Unlike std::filesystem::remove_all, which reports zero removals without an error, a missing
    // path is a failure here.
    EXPECT_FALSE(host::removeTree(at("tree")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
}

TEST_F(cFilesTest, RemoveTreeReportsAnEntryItCannotRemove) {
    fs::create_directories(at("tree/locked"));
    writeText(at("tree/locked/file"), "x");
    // The scratch folder and "tree" are opened to everyone so that "locked" is the only obstacle.
    for (const auto* folder : {"", "/tree"})
        fs::permissions(mRoot + folder, fs::perms::all);
    // Removing a file takes write permission on its folder, not on the file. The walk can
    // therefore enter "locked" and see the file but not delete it.
    fs::permissions(at("tree/locked"), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(runUnprivileged([&] {
        return !host::removeTree(at("tree")) && host::lastFileError() == std::errc::permission_denied;
    }));
    EXPECT_TRUE(fs::exists(at("tree/locked/file")));
}

TEST_F(cFilesTest, CopyFileCopiesContentPermissionsAndTime) {
    writeText(at("source"), "content");
    // This is 0640, a pattern unlikely to come from default creation permissions by chance.
    fs::permissions(at("source"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Access and modification times differ, so swapping them would be caught, and the 7 ns show
    // that the time is not rounded to seconds.
    const struct timespec times[2] = {{1'200'000'000, 0}, {1'100'000'000, 7}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("source").c_str(), times, 0), 0);

    EXPECT_TRUE(host::copyFile(at("source"), at("copy")));
    EXPECT_EQ(readText(at("copy")), "content");
    EXPECT_EQ(permissionsOf(at("copy")), permissionsOf(at("source")));
    // Only the modification time is compared; reading a file may move its access time.
    EXPECT_EQ(host::fileAttributes(at("copy"))->lastWriteTime, host::fileAttributes(at("source"))->lastWriteTime);
    EXPECT_EQ(readText(at("source")), "content");
}

TEST_F(cFilesTest, CopyFileNeverOverwritesNorCopiesFolders) {
    writeText(at("source"), "new");
    writeText(at("existing"), "old");
    fs::create_symlink(at("link-target"), at("link"));
    fs::create_directory(at("folder"));

    EXPECT_FALSE(host::copyFile(at("source"), at("existing")));
    EXPECT_EQ(host::lastFileError(), std::errc::file_exists);
    EXPECT_EQ(readText(at("existing")), "old");

    // The destination is a dangling link: the copy must neither write through it nor create its
    // target.
    EXPECT_FALSE(host::copyFile(at("source"), at("link")));
    EXPECT_FALSE(fs::exists(at("link-target")));

    EXPECT_FALSE(host::copyFile(at("folder"), at("folder-copy")));
    EXPECT_EQ(host::lastFileError(), std::errc::is_a_directory);
    EXPECT_FALSE(host::copyFile(at("missing"), at("copy")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(host::copyFile(at("source"), at("no-folder/copy")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
    // The full listing proves that none of the refused copies left a "copy" or "folder-copy"
    // behind.
    EXPECT_THAT(namesIn(mRoot), ElementsAre("existing", "folder", "link", "source"));
}

TEST_F(cFilesTest, MoveAndRenameRefuseAnExistingDestination) {
    using tMove = bool (*)(std::string_view, std::string_view);
    // Within one file system both functions must behave alike, so the same steps run for each. The
    // casts give the two functions one pointer type for the list.
    for (const tMove move : {tMove(host::moveFile), tMove(host::renameFile)}) {
        writeText(at("source"), "new");
        writeText(at("existing"), "old");
        fs::create_directories(at("folder/inner"));

        // A plain rename replaces an existing file silently, so the refusal has to be checked with
        // both contents intact.
        EXPECT_FALSE(move(at("source"), at("existing")));
        EXPECT_EQ(host::lastFileError(), std::errc::file_exists);
        EXPECT_EQ(readText(at("existing")), "old");
        EXPECT_EQ(readText(at("source")), "new");

        EXPECT_TRUE(move(at("source"), at("moved")));
        EXPECT_EQ(readText(at("moved")), "new");
        EXPECT_FALSE(fs::exists(at("source")));
        EXPECT_TRUE(move(at("folder"), at("moved-folder")));
        EXPECT_TRUE(fs::is_directory(at("moved-folder/inner")));
        EXPECT_FALSE(move(at("missing"), at("anywhere")));
        EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
        // The second round uses the same names; a "moved" or "moved-folder" left from the first
        // would make its moves fail with file_exists.
        fs::remove_all(at("moved-folder"));
        fs::remove(at("moved"));
    }
}

TEST_F(cFilesTest, ReplaceRenamesOverAFileButNeverAFolder) {
    writeText(at("source"), "new");
    writeText(at("existing"), "old");
    // From here on "existing" holds "new". The failing cases below use it as source or
    // destination, and each must leave that content in place.
    EXPECT_TRUE(host::replaceFile(at("source"), at("existing")));
    EXPECT_EQ(readText(at("existing")), "new");
    EXPECT_FALSE(fs::exists(at("source")));
    EXPECT_THAT(namesIn(mRoot), ElementsAre("existing"));

    struct sCase {
        const char* name;
        const char* source;
        const char* destination;
        std::errc error;
    };
    fs::create_directories(at("folder/inner"));
    fs::create_directories(at("empty"));
    // The system's rename answers ENOTDIR for a folder moved onto a file, but the expected error
    // is is_a_directory for a folder at either end. The empty folder has its own case because a
    // folder, unlike a file, could be renamed over it.
    const sCase cases[] = {
        {"a folder source", "folder", "existing", std::errc::is_a_directory},
        {"a folder destination", "existing", "folder", std::errc::is_a_directory},
        {"an empty folder destination", "existing", "empty", std::errc::is_a_directory},
        {"a missing source", "missing", "existing", std::errc::no_such_file_or_directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(host::replaceFile(at(c.source), at(c.destination)));
        EXPECT_EQ(host::lastFileError(), c.error);
        EXPECT_EQ(readText(at("existing")), "new");
        EXPECT_TRUE(fs::is_directory(at("folder/inner")));
    }
}

TEST_F(cFilesTest, MoveBetweenFileSystemsCopiesFilesAndRefusesFolders) {
    const auto other = folderOnOtherFileSystem();
    if (!other)
        GTEST_SKIP() << "needs /dev/shm on another file system";
    writeText(at("file"), "content");
    fs::permissions(at("file"), fs::perms::owner_read | fs::perms::owner_write);
    // The time is noted before the move, since afterwards the source is gone.
    const auto time = host::fileAttributes(at("file"))->lastWriteTime;
    // The link's text is relative and leads nowhere. Moving it must carry over that text
    // unchanged, without resolving the link or copying a target.
    fs::create_symlink("relative/target", at("link"));
    fs::create_directories(at("folder/inner"));
    writeText(*other + "/taken", "old");

    // renameFile never copies, so it stops at the file system boundary and leaves the file for the
    // moves that follow.
    EXPECT_FALSE(host::renameFile(at("file"), *other + "/file"));
    EXPECT_EQ(host::lastFileError(), std::errc::cross_device_link);

    // The taken name is reported as file_exists, not as a crossing of file systems, and the source
    // stays.
    EXPECT_FALSE(host::moveFile(at("file"), *other + "/taken"));
    EXPECT_EQ(host::lastFileError(), std::errc::file_exists);
    EXPECT_EQ(readText(*other + "/taken"), "old");
    EXPECT_TRUE(fs::exists(at("file")));

    EXPECT_TRUE(host::moveFile(at("file"), *other + "/file"));
    EXPECT_FALSE(fs::exists(at("file")));
    EXPECT_EQ(readText(*other + "/file"), "content");
    // The permissions had to be carried over by the copy; a rename would have kept them by itself.
    EXPECT_EQ(permissionsOf(*other + "/file"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(host::fileAttributes(*other + "/file")->lastWriteTime, time);

    EXPECT_TRUE(host::moveFile(at("link"), *other + "/link"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("link"))));
    EXPECT_EQ(fs::read_symlink(*other + "/link"), "relative/target");

    // A folder is refused as a whole: the source keeps its inner folder and nothing appears on the
    // other side.
    EXPECT_FALSE(host::moveFile(at("folder"), *other + "/folder"));
    EXPECT_EQ(host::lastFileError(), std::errc::cross_device_link);
    EXPECT_TRUE(fs::is_directory(at("folder/inner")));
    EXPECT_FALSE(fs::exists(*other + "/folder"));
}

// Points XDG_DATA_HOME at "data" in the scratch folder, so the tests fill a Trash of their own and
// never the user's. That Trash lies beside the entries being moved, so folders can be renamed into
// it.
class cTrashTest : public cFilesTest {
protected:
    // The base fixture comes first because the override's value is a path in the scratch folder;
    // TearDown undoes the two in reverse.
    void SetUp() override {
        cFilesTest::SetUp();
        mDataHome.emplace("XDG_DATA_HOME", at("data").c_str());
    }
    void TearDown() override {
        mDataHome.reset();
        cFilesTest::TearDown();
    }
    std::string trash(std::string_view name) const { return at("data/Trash/") + std::string(name); }
    // The record's lines, the date checked for its form and left out.
    std::vector<std::string> recordOf(std::string_view name) const {
        std::istringstream text(readText(trash("info/") + std::string(name) + ".trashinfo"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) {
            // The date differs from run to run, so only its form is checked and the line is
            // dropped, leaving lines that can be compared exactly.
            if (line.starts_with("DeletionDate=")) {
                EXPECT_TRUE(hasForm(line, "DeletionDate=9999-99-99T99:99:99"))
                    << line;
                continue;
            }
            lines.push_back(line);
        }
        return lines;
    }

    std::optional<cEnvironmentOverride> mDataHome;
};

TEST_F(cTrashTest, MovesEntriesIntoFilesAndRecordsTheirOrigin) {
    writeText(at("note.txt"), "first");
    fs::create_directories(at("folder/inner"));

    EXPECT_TRUE(host::moveToTrash(at("note.txt")));
    // The trailing slash must not end up in the entry's name or in the recorded path, as the
    // record of "folder" shows below.
    EXPECT_TRUE(host::moveToTrash(at("folder") + "/"));
    EXPECT_FALSE(fs::exists(at("note.txt")));
    EXPECT_FALSE(fs::exists(at("folder")));
    EXPECT_EQ(readText(trash("files/note.txt")), "first");
    EXPECT_TRUE(fs::is_directory(trash("files/folder/inner")));
    EXPECT_THAT(recordOf("note.txt"), ElementsAre("[Trash Info]", "Path=" + at("note.txt")));
    EXPECT_THAT(recordOf("folder"), ElementsAre("[Trash Info]", "Path=" + at("folder")));
    // The Trash folder did not exist before, so its 0700 bits come from moveToTrash: other users
    // may not look inside.
    EXPECT_EQ(fs::status(trash("")).permissions(), fs::perms::owner_all);
}

TEST_F(cTrashTest, NamesAlreadyInTheTrashGetANumber) {
    fs::create_directories(trash("files"));
    fs::create_directories(trash("info"));
    // A stray entry without a record takes its name as well.
    writeText(trash("files/a.txt.3"), "stray");
    // "one" finds its name free and "two" gets ".2". For "three" the plain name, ".2" and the
    // stray ".3" are taken, so it becomes "a.txt.4".
    for (const auto* content : {"one", "two", "three"}) {
        writeText(at("a.txt"), content);
        ASSERT_TRUE(host::moveToTrash(at("a.txt")));
    }
    EXPECT_EQ(readText(trash("files/a.txt")), "one");
    EXPECT_EQ(readText(trash("files/a.txt.2")), "two");
    EXPECT_EQ(readText(trash("files/a.txt.3")), "stray");
    EXPECT_EQ(readText(trash("files/a.txt.4")), "three");
    // The stray file gets no record. Digits sort before letters, which puts "a.txt.trashinfo"
    // last.
    EXPECT_THAT(namesIn(trash("info")),
                ElementsAre("a.txt.2.trashinfo", "a.txt.4.trashinfo", "a.txt.trashinfo"));
}

TEST_F(cTrashTest, EscapesTheOriginAndLeavesNoRecordOnFailure) {
    writeText(at("50% off.txt"), "x");
    EXPECT_TRUE(host::moveToTrash(at("50% off.txt")));
    // In the recorded path the percent sign becomes %25 and the blank %20, while the record's own
    // file name keeps the entry's name unescaped.
    EXPECT_THAT(recordOf("50% off.txt"), ElementsAre("[Trash Info]", "Path=" + mRoot + "/50%25%20off.txt"));

    EXPECT_FALSE(host::moveToTrash(at("missing")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
    // Only the record of the earlier, successful move is there; the failed one must not leave an
    // origin without an entry.
    EXPECT_THAT(namesIn(trash("info")), ElementsAre("50% off.txt.trashinfo"));
}

TEST_F(cFilesTest, ListDirectoryIsSortedAndMarksFoldersAndLinks) {
    for (const auto* name : {"b", "a", ".hidden", "C"})
        writeText(at(name), "");
    fs::create_directory(at("dir"));
    fs::create_directory_symlink(at("dir"), at("link-to-dir"));
    fs::create_symlink(at("missing"), at("dangling"));

    const auto entries = host::listDirectory(mRoot);
    ASSERT_TRUE(entries);
    std::vector<std::string> described;
    // Folders are marked with "/" and links with "@", so a link to a folder shows both and a
    // dangling link only "@".
    for (const auto& entry : *entries)
        described.push_back(entry.name + (entry.isDirectory ? "/" : "") + (entry.isLink ? "@" : ""));
    // Byte order puts '.' (46) before 'C' (67) and 'C' before 'a' (97), whatever the user's
    // locale.
    EXPECT_THAT(described, ElementsAre(".hidden", "C", "a", "b", "dangling@", "dir/", "link-to-dir/@"));

    // An empty folder gives a list without entries, unlike a missing one, which gives no list.
    EXPECT_THAT(*host::listDirectory(at("dir")), IsEmpty());
    EXPECT_FALSE(host::listDirectory(at("missing")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(host::listDirectory(at("a")));
    EXPECT_EQ(host::lastFileError(), std::errc::not_a_directory);
}

TEST_F(cFilesTest, TemporaryFilesAreCreatedAndHandedOver) {
    // The override sends the temporary files into the scratch folder, where their parent folder is
    // known.
    const cEnvironmentOverride temporary("TMPDIR", mRoot.c_str());
    const auto plain = host::createTemporaryFile();
    const auto withExtension = host::createTemporaryFile("ZEM", "png");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(withExtension);
    EXPECT_EQ(fs::path(*plain).parent_path(), mRoot);
    EXPECT_EQ(fs::path(*withExtension).parent_path(), mRoot);
    EXPECT_TRUE(hasForm(fs::path(*plain).filename().string(), "ZEMXXXXXXXX.tmp")) << *plain;
    EXPECT_TRUE(hasForm(fs::path(*withExtension).filename().string(), "ZEMXXXXXXXX.tmp.png")) << *withExtension;
    for (const auto& path : {*plain, *withExtension}) {
        // Without following links, each path must be a regular file that already exists, not just
        // a name that is free.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(fs::file_size(path), 0u);
        // The file is 0600, so other users cannot read what the caller later puts into it.
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    // The first file still stands, so its name cannot be given out a second time.
    EXPECT_NE(*host::createTemporaryFile(), *plain);

    // A '/' in the prefix would move the file out of the temporary folder, so it is refused before
    // anything is created.
    EXPECT_FALSE(host::createTemporaryFile("../ZEM"));
    EXPECT_EQ(host::lastFileError(), std::errc::invalid_argument);
    // temporaryFolder does not check the folder it names, so a missing one shows only when the
    // file is created.
    const cEnvironmentOverride missing("TMPDIR", at("missing").c_str());
    EXPECT_FALSE(host::createTemporaryFile());
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
}

TEST_F(cFilesTest, AtomicWriteReplacesContentAndKeepsPermissions) {
    // No file is there yet: the atomic write also creates one.
    EXPECT_TRUE(host::writeFileAtomically(at("prefs.json"), bytesOf("{}")));
    EXPECT_EQ(readText(at("prefs.json")), "{}");

    fs::permissions(at("prefs.json"), fs::perms::owner_read | fs::perms::owner_write);
    // The replacement is a different file, so the 0600 set just above survives only if it is
    // carried over.
    EXPECT_TRUE(host::writeFileAtomically(at("prefs.json"), bytesOf(R"({"a":1})")));
    EXPECT_EQ(readText(at("prefs.json")), R"({"a":1})");
    EXPECT_EQ(permissionsOf(at("prefs.json")), fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(host::setCurrentDirectory(mRoot));
    // The path has no folder part, so the temporary file has to go into the current directory.
    // Empty content is valid and gives an empty file.
    EXPECT_TRUE(host::writeFileAtomically("relative.json", bytesOf("")));
    EXPECT_EQ(fs::file_size(at("relative.json")), 0u);
    EXPECT_THAT(namesIn(mRoot), ElementsAre("prefs.json", "relative.json"));
}

// The same content again leaves the file itself alone (its inode and time);
// other content, a longer or shorter one, or a link at the path is replaced.
TEST_F(cFilesTest, AtomicWriteOfTheSameContentLeavesTheFile) {
    writeText(at("prefs.json"), "{}");
    // lstat reads the entry itself, so a link at the path would show its own inode and not the
    // target's.
    const auto inodeOf = [&](const std::string& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0);
        return status.st_ino;
    };
    const auto before = inodeOf(at("prefs.json"));
    // A second name keeps the first file alive, so that the file system
    // cannot hand its inode number to a replacement.
    fs::create_hard_link(at("prefs.json"), at("first.json"));
    EXPECT_TRUE(host::writeFileAtomically(at("prefs.json"), bytesOf("{}")));
    EXPECT_EQ(inodeOf(at("prefs.json")), before);
    // The size goes from 2 bytes to 3, then 1, then 2, so old content that is longer than the new
    // must not leave a tail behind.
    for (const char* other : {"{ }", "{", "[]"}) {
        EXPECT_TRUE(host::writeFileAtomically(at("prefs.json"), bytesOf(other)));
        EXPECT_EQ(readText(at("prefs.json")), other);
    }
    EXPECT_NE(inodeOf(at("prefs.json")), before);

    writeText(at("target.json"), "{}");
    fs::create_symlink(at("target.json"), at("link.json"));
    // The target already holds these bytes, yet the write may not be skipped: the link has to give
    // way to a real file.
    EXPECT_TRUE(host::writeFileAtomically(at("link.json"), bytesOf("{}")));
    EXPECT_FALSE(fs::is_symlink(at("link.json")));
    EXPECT_EQ(readText(at("link.json")), "{}");
}

TEST_F(cFilesTest, AtomicWriteThatFailsLeavesTheOldFileAndNoLeftovers) {
    EXPECT_FALSE(host::writeFileAtomically(at("missing/prefs.json"), bytesOf("{}")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);

    // A folder that is not empty stands at the path, so the new file cannot take its place, and
    // the temporary file must be cleaned up again.
    fs::create_directories(at("prefs.json/inner"));
    EXPECT_FALSE(host::writeFileAtomically(at("prefs.json"), bytesOf("{}")));
    EXPECT_TRUE(fs::is_directory(at("prefs.json/inner")));
    EXPECT_THAT(namesIn(mRoot), ElementsAre("prefs.json"));

    // A file size limit makes the write itself fail part way, even for root.
    writeText(at("big.json"), "old");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays, because a process without privileges
    // could not raise it again.
    const struct rlimit small = {4096, old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string large(100'000, 'x');
    // The 100,000 bytes exceed the limit of 4096. Result and error are stored and checked only
    // after limit and handler are restored, so that the test's own output does not run into the
    // limit and the error is not cleared by a later call.
    const bool written = host::writeFileAtomically(at("big.json"), bytesOf(large));
    const auto error = host::lastFileError();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(readText(at("big.json")), "old");
    // The temporary file that was partly written is gone as well.
    EXPECT_THAT(namesIn(mRoot), ElementsAre("big.json", "prefs.json"));
}

TEST_F(cFilesTest, AtomicWriteIntoAReadOnlyFolderFails) {
    writeText(at("prefs.json"), "old");
    fs::permissions(mRoot, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // The file itself is writable by everyone and only the folder is not. Replacing a file needs
    // write permission on its folder, so the call must fail and may not fall back to writing in
    // place.
    fs::permissions(at("prefs.json"), fs::perms::all);
    EXPECT_TRUE(runUnprivileged([&] {
        return !host::writeFileAtomically(at("prefs.json"), bytesOf("new")) &&
               host::lastFileError() == std::errc::permission_denied;
    }));
    EXPECT_EQ(readText(at("prefs.json")), "old");
    EXPECT_THAT(namesIn(mRoot), ElementsAre("prefs.json"));
}

}  // namespace
