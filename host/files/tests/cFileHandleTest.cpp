/*
 * Exercises cFileHandle on real files in a scratch folder: what each access and disposition does
 * to an existing or missing file, which error a refused open leaves, offsets beyond 32 bits, and
 * handles that are closed or moved from. Content is checked through readText after the handle is
 * closed, apart from the handle's own reads. Errors are compared right after the failing call,
 * because the next file call on the thread clears them.
 */
#include "host/files/cFileHandle.h"

#include "host/files/files.h"
#include "host/files/tests/textBytes.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using filesTest::bytesOf;
using host::cFileHandle;
using host::FileAccess;
using host::FileDisposition;

class cFileHandleTest : public host::testing_support::cScratchFolderTest {
protected:
    // Opens, writes the text and closes; the file's content afterwards.
    std::string writeThrough(FileAccess access, FileDisposition disposition, std::string_view text,
                             std::int64_t position = 0) {
        // The seek comes before the write so that one helper serves all modes; an Append handle
        // accepts the seek and still writes at the end.
        auto file = cFileHandle::open(at("file"), access, disposition);
        EXPECT_TRUE(file) << host::lastFileError().message();
        // gtest's ASSERT macros return void and cannot be used in a function with a result. The
        // marker text makes the caller's comparison fail as well.
        if (!file)
            return "(not opened)";
        EXPECT_EQ(file->seek(position), position);
        EXPECT_TRUE(file->write(bytesOf(text)));
        EXPECT_TRUE(file->flush());
        EXPECT_TRUE(file->close());
        return readText(at("file"));
    }
};

TEST_F(cFileHandleTest, WritesAndReadsBack) {
    auto file = cFileHandle::open(at("file"), FileAccess::Write, FileDisposition::CreateNew);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write(bytesOf("hello world")));
    EXPECT_EQ(file->tell(), 11);
    EXPECT_EQ(file->size(), 11);
    ASSERT_TRUE(file->close());

    auto reader = cFileHandle::open(at("file"), FileAccess::Read, FileDisposition::OpenExisting);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->seek(6), 6);
    std::string buffer(8, '\0');
    // Eight bytes are asked for but only five follow offset 6 of the eleven, so the read is short
    // and still succeeds. The next read stands at the end and answers 0, which is a value and not
    // a failure.
    EXPECT_EQ(reader->read({reinterpret_cast<unsigned char*>(buffer.data()), buffer.size()}), 5u);
    EXPECT_EQ(buffer.substr(0, 5), "world");
    EXPECT_EQ(reader->read({reinterpret_cast<unsigned char*>(buffer.data()), buffer.size()}), 0u);
    // The handle was opened for reading only, and the system refuses the write with EBADF, the
    // same code a closed handle gives.
    EXPECT_FALSE(reader->write(bytesOf("x")));
    EXPECT_EQ(host::lastFileError(), std::errc::bad_file_descriptor);
}

TEST_F(cFileHandleTest, DispositionsTreatAnExistingFileAsTheyName) {
    const struct {
        const char* what;
        FileAccess access;
        FileDisposition disposition;
        std::int64_t position;
        std::string_view expected;
    } cases[] = {
        {"append writes at the end wherever the position is", FileAccess::Append, FileDisposition::OpenAlways, 0,
         "0123456789ab"},
        {"truncate empties first", FileAccess::Write, FileDisposition::TruncateExisting, 0, "ab"},
        {"overwrite keeps the longer tail", FileAccess::Write, FileDisposition::OpenAlways, 0, "ab23456789"},
        {"overwrite at a position", FileAccess::Write, FileDisposition::OpenExisting, 8, "01234567ab"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Each case changes the file, so the ten digits are written afresh. Writing "ab" at
        // position 8 replaces the last two digits and leaves the length at 10.
        writeText(at("file"), "0123456789");
        EXPECT_EQ(writeThrough(item.access, item.disposition, "ab", item.position), item.expected);
    }
    // With the file gone, OpenAlways has to create it, also for Append.
    fs::remove(at("file"));
    EXPECT_EQ(writeThrough(FileAccess::Append, FileDisposition::OpenAlways, "new"), "new");
}

TEST_F(cFileHandleTest, OpeningFailsWhereTheDispositionForbids) {
    writeText(at("existing"), "keep");
    fs::create_directory(at("folder"));
    // The link's target does not exist. CreateNew must trip over the link itself and not create a
    // file through it, which the last check of this test confirms.
    fs::create_symlink(at("target"), at("link"));
    const struct {
        const char* name;
        FileAccess access;
        FileDisposition disposition;
        std::errc error;
    } cases[] = {
        {"existing", FileAccess::Write, FileDisposition::CreateNew, std::errc::file_exists},
        {"link", FileAccess::Write, FileDisposition::CreateNew, std::errc::file_exists},
        {"missing", FileAccess::Read, FileDisposition::OpenExisting, std::errc::no_such_file_or_directory},
        {"missing", FileAccess::Write, FileDisposition::TruncateExisting, std::errc::no_such_file_or_directory},
        {"existing", FileAccess::Read, FileDisposition::TruncateExisting, std::errc::invalid_argument},
        {"folder", FileAccess::Read, FileDisposition::OpenExisting, std::errc::is_a_directory},
        {"no-folder/file", FileAccess::Write, FileDisposition::OpenAlways, std::errc::no_such_file_or_directory},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_FALSE(cFileHandle::open(at(item.name), item.access, item.disposition));
        EXPECT_EQ(host::lastFileError(), item.error);
    }
    // Neither the refused CreateNew nor the TruncateExisting without write access may have emptied
    // the file before failing.
    EXPECT_EQ(readText(at("existing")), "keep");
    EXPECT_FALSE(fs::exists(at("target")));
}

TEST_F(cFileHandleTest, PositionsBeyondFourGibibytes) {
    auto file = cFileHandle::open(at("file"), FileAccess::Write, FileDisposition::CreateNew);
    ASSERT_TRUE(file);
    // 5 GiB is 5,368,709,120, more than 32 bits hold; a cut offset would come out as 1 GiB. The
    // skipped range takes no disk space on file systems that support holes.
    constexpr std::int64_t far = std::int64_t{5} << 30;
    EXPECT_EQ(file->seek(far), far);
    EXPECT_TRUE(file->write(bytesOf("x")));
    EXPECT_EQ(file->tell(), far + 1);
    EXPECT_EQ(file->size(), far + 1);
    // A negative position is refused with an error instead of being clamped to 0.
    EXPECT_FALSE(file->seek(-1));
    EXPECT_EQ(host::lastFileError(), std::errc::invalid_argument);
}

TEST_F(cFileHandleTest, ClosedAndMovedFromHandlesRefuseWork) {
    auto opened = cFileHandle::open(at("file"), FileAccess::Write, FileDisposition::CreateNew);
    ASSERT_TRUE(opened);
    cFileHandle file = std::move(*opened);
    // Using opened after the move is intended: the optional still holds a handle object, but that
    // handle no longer owns the file.
    EXPECT_FALSE(opened->isOpen());
    EXPECT_FALSE(opened->write(bytesOf("x")));
    EXPECT_TRUE(file.isOpen());

    EXPECT_TRUE(file.close());
    // Closing a handle that is already closed counts as success, so callers may close twice.
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.write(bytesOf("x")));
    EXPECT_EQ(host::lastFileError(), std::errc::bad_file_descriptor);
    EXPECT_FALSE(file.tell());
    EXPECT_FALSE(file.size());
    EXPECT_FALSE(file.flush());
    // The file was created by the open, and none of the refused writes reached it.
    EXPECT_EQ(fs::file_size(at("file")), 0u);
}

}  // namespace
