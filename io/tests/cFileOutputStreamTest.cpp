/*
 * Runs cFileOutputStream against real files in a scratch folder and reads the results back from
 * disk instead of trusting what the stream reports. Bytes can sit in the stream's buffer until it
 * fills or the stream is flushed, closed or destroyed, so most tests end the stream's scope or
 * call close before they read the file. The error tests use a closed stream, a file without a
 * location, locations that cannot be opened and a device that refuses writes. Together they fix
 * which calls return 0, which throw and which do nothing.
 */
#include "io/cFileOutputStream.h"

#include "io/cOutputStreamException.h"
#include "io/cZipEntryOutput.h"
#include "io/writePackedFile.h"
#include "io/writeZipArchive.h"
#include "io/nativePath.h"
#include "io/tests/ArchiveTestSupport.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zemCore::cExceptionBase;
using zemCore::cString;
using zemIO::cFile;
using zemIO::cFileOutputStream;
using zemIO::cOutputStreamException;
using zemIO::FileWriteMode;
using zemIO::locationFromNativePath;

class cFileOutputStreamTest : public host::testing_support::cScratchFolderTest {
protected:
    // at() gives a native path below the scratch folder, which has to become a location before a
    // cFile can be made from it.
    cFile fileAt(std::string_view name) const { return cFile(locationFromNativePath(at(name))); }

    // Passes on the count the stream reports, so a test can tell taken bytes (the full length)
    // from refused ones (0). No terminating zero is written.
    static std::size_t write(cFileOutputStream& stream, std::string_view text) {
        return stream.write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
};

TEST_F(cFileOutputStreamTest, ModesDecideWhatBecomesOfAnExistingFileAndAllCreateAMissingOne) {
    // Ten old bytes against two new ones tell the modes apart: appending leaves twelve, truncating
    // leaves only the two, and overwriting replaces "01" and keeps "23456789".
    const struct {
        FileWriteMode mode;
        const char* existing;
        const char* missing;
    } cases[] = {
        {FileWriteMode::Append, "0123456789ab", "ab"},
        {FileWriteMode::Truncate, "ab", "ab"},
        {FileWriteMode::Overwrite, "ab23456789", "ab"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(static_cast<int>(item.mode));
        // Both files are reset for each mode, because the round before changed the one and created
        // the other. In the first round there is nothing to remove, which fs::remove reports by
        // returning false, not by throwing.
        writeText(at("existing.txt"), "0123456789");
        fs::remove(at("missing.txt"));
        for (const char* name : {"existing.txt", "missing.txt"}) {
            // The stream dies at the end of each inner round, so its bytes have reached the file
            // before the contents are compared.
            cFileOutputStream stream(fileAt(name), item.mode);
            EXPECT_EQ(write(stream, "ab"), 2u);
        }
        EXPECT_EQ(readText(at("existing.txt")), item.existing);
        EXPECT_EQ(readText(at("missing.txt")), item.missing);
    }
}

TEST_F(cFileOutputStreamTest, LocationTextAndAppendFlagOpenAsTheModesDo) {
    writeText(at("replaced.txt"), "0123456789");
    writeText(at("appended.txt"), "0123");
    {
        // With false the ten old bytes are gone and "ab" remains, as with Truncate; with true the
        // new bytes follow the old ones, as with Append.
        cFileOutputStream replaced(cString(at("replaced.txt")), false);
        EXPECT_EQ(write(replaced, "ab"), 2u);
        cFileOutputStream appended(cString(at("appended.txt")), true);
        EXPECT_EQ(write(appended, "ab"), 2u);
        // Windows separators are separators too.
        cFileOutputStream created(cString(at("new") + "\\deeper\\file.txt"), false);
        EXPECT_EQ(write(created, "cd"), 2u);
    }
    EXPECT_EQ(readText(at("replaced.txt")), "ab");
    EXPECT_EQ(readText(at("appended.txt")), "0123ab");
    // Reading through '/' proves that the backslashes became folder levels and did not end up
    // inside one long file name. Neither folder existed before the stream was constructed.
    EXPECT_EQ(readText(at("new/deeper/file.txt")), "cd");
    fs::create_directory(at("folder"));
    EXPECT_THROW(cFileOutputStream(cString(at("folder/")), false), cOutputStreamException);
}

TEST_F(cFileOutputStreamTest, AppendWritesAtTheEndWhereverThePositionWasSet) {
    writeText(at("log.txt"), "old");
    cFileOutputStream stream(fileAt("log.txt"), FileWriteMode::Append);
    // If the position counted, "new" would replace the three bytes of "old" and the file would
    // read "new". In append mode the write still lands behind them.
    stream.setPosition(0);
    write(stream, "new");
    stream.close();
    EXPECT_EQ(readText(at("log.txt")), "oldnew");
}

TEST_F(cFileOutputStreamTest, UnknownModeRefusesAnExistingFileButCreatesAMissingOne) {
    writeText(at("existing.txt"), "keep");
    EXPECT_THROW(cFileOutputStream(fileAt("existing.txt"), static_cast<FileWriteMode>(7)), cOutputStreamException);
    // The refusal has to come before anything is cut off, so the old contents must still be whole
    // after the exception.
    EXPECT_EQ(readText(at("existing.txt")), "keep");

    // The same unknown value is accepted here, since a file that does not exist yet has no
    // contents to lose.
    cFileOutputStream stream(fileAt("new.txt"), static_cast<FileWriteMode>(7));
    write(stream, "x");
    stream.close();
    EXPECT_EQ(readText(at("new.txt")), "x");
}

TEST_F(cFileOutputStreamTest, NewFileInMissingFoldersCreatesTheFolderChain) {
    {
        cFileOutputStream stream(fileAt("a/b/c/file.txt"), FileWriteMode::Truncate);
        write(stream, "deep");
    }
    EXPECT_EQ(readText(at("a/b/c/file.txt")), "deep");
}

TEST_F(cFileOutputStreamTest, FailureToOpenThrowsWithTheLocationText) {
    writeText(at("plain"), "");
    fs::create_directory(at("folder"));
    // The first name needs a folder where a regular file stands; the second is itself a folder.
    // Both fail in the constructor, so no stream object comes into being.
    for (const char* name : {"plain/inside.txt", "folder"}) {
        SCOPED_TRACE(name);
        // Declared outside the try block because the handler builds the expected message from its
        // path. That path is the resolved one, so for "folder" it also carries the trailing
        // separator.
        const cFile file = fileAt(name);
        try {
            cFileOutputStream stream(file, FileWriteMode::Truncate);
            ADD_FAILURE() << "opened";
        } catch (const cOutputStreamException& failure) {
            EXPECT_EQ(failure.message, "Can not open file for write: " + file.getPath().toString());
        }
    }
}

TEST_F(cFileOutputStreamTest, FileWithoutLocationOpensNothingAndTakesNothing) {
    // A cFile without a location does not make the constructor throw. The stream then behaves like
    // a closed one: writes take 0 bytes, the position is 0, flush and close do nothing, and only
    // setting the position throws.
    cFileOutputStream stream(cFile(), FileWriteMode::Truncate);
    EXPECT_EQ(write(stream, "lost"), 0u);
    EXPECT_EQ(stream.getPosition(), 0);
    stream.flush();
    stream.close();
    try {
        stream.setPosition(0);
        ADD_FAILURE() << "moved";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "Attempt to access closed file.");
    }
}

TEST_F(cFileOutputStreamTest, PositionMovesWithinTheFile) {
    cFileOutputStream stream(fileAt("file.txt"), FileWriteMode::Truncate);
    EXPECT_TRUE(stream.canSeek());
    write(stream, "hello");
    EXPECT_EQ(stream.getPosition(), 5);
    // setPosition returns the position reached. One byte written at 1 replaces the 'e' and moves
    // the position to 2, and the rest of "hello" stays because writing in the middle does not
    // shorten the file.
    EXPECT_EQ(stream.setPosition(1), 1);
    write(stream, "E");
    EXPECT_EQ(stream.getPosition(), 2);
    stream.close();
    EXPECT_EQ(readText(at("file.txt")), "hEllo");
}

TEST_F(cFileOutputStreamTest, ClosedStreamTakesNothingAndRefusesToMove) {
    cFileOutputStream stream(fileAt("file.txt"), FileWriteMode::Truncate);
    write(stream, "abc");
    stream.close();
    // A second close must be accepted without an exception.
    stream.close();
    EXPECT_EQ(write(stream, "more"), 0u);
    // The position falls back to 0 on closing, although three bytes were written.
    EXPECT_EQ(stream.getPosition(), 0);
    EXPECT_THROW(stream.setPosition(0), cExceptionBase);
    EXPECT_EQ(readText(at("file.txt")), "abc");
}

TEST_F(cFileOutputStreamTest, BufferedStreamHandsBytesOnWhenFullOrFlushed) {
    cFileOutputStream stream(fileAt("file.txt"), FileWriteMode::Truncate, 4);
    EXPECT_EQ(stream.getBufferSize(), 4u);
    // Three bytes fit into the buffer of four, so the file is still empty while getPosition
    // already counts them.
    EXPECT_EQ(write(stream, "abc"), 3u);
    EXPECT_EQ(readText(at("file.txt")), "");
    EXPECT_EQ(stream.getPosition(), 3);
    // Three pending bytes and five new ones make eight, twice the buffer size, and all eight are
    // in the file without a flush.
    EXPECT_EQ(write(stream, "defgh"), 5u);
    EXPECT_EQ(readText(at("file.txt")), "abcdefgh");
    // A single byte does not fill the buffer, so the file stays as it was until the flush below.
    write(stream, "i");
    EXPECT_EQ(readText(at("file.txt")), "abcdefgh");
    stream.flush();
    EXPECT_EQ(readText(at("file.txt")), "abcdefghi");
}

TEST_F(cFileOutputStreamTest, DestructionHandsOnPendingBytes) {
    {
        // Seven bytes stay below the buffer size of 64 and nothing flushes or closes the stream,
        // so they can reach the file only through the destructor.
        cFileOutputStream stream(fileAt("file.txt"), FileWriteMode::Truncate, 64);
        write(stream, "pending");
    }
    EXPECT_EQ(readText(at("file.txt")), "pending");
}

// /dev/full takes the open and refuses every write with ENOSPC: a buffered
// stream takes the bytes, and the failure must show when they are handed on.
TEST_F(cFileOutputStreamTest, BytesTheDiskRefusesFailFlushCloseAndTheWriters) {
    const cFile full(locationFromNativePath("/dev/full"));
    const std::string bytes(1000, 'x');
    {
        cFileOutputStream stream(full, FileWriteMode::Overwrite, 4096);
        // The 1000 bytes fit into the buffer of 4096, so the write reports them all as taken
        // although the device will refuse them.
        EXPECT_EQ(write(stream, bytes), bytes.size());
        EXPECT_THROW(stream.flush(), cOutputStreamException);
        // The failed flush did not drop the bytes, so close meets the same refusal and has to
        // report it as well.
        EXPECT_THROW(stream.close(), cOutputStreamException);
        // Closed now; the destructor has nothing left to report.
    }
    {
        // The refused bytes are still pending when the destructor runs: it
        // must swallow the failure.
        cFileOutputStream stream(full, FileWriteMode::Overwrite, 4096);
        write(stream, bytes);
    }
    const std::vector<zemIO::sPackedFileInput> entries{{cString("a.txt"), zemTest::bufferOf(bytes)}};
    // The single entry of 1000 bytes is far smaller than the 64 KiB buffer. For the exception to
    // appear here, the writer itself must hand the buffered bytes on before it returns, and not
    // leave that to the stream's destructor, which stays silent.
    cFileOutputStream packed(full, FileWriteMode::Overwrite, 64 * 1024);
    EXPECT_THROW(zemIO::writePackedFile(entries, packed), cOutputStreamException);
    cFileOutputStream zipped(full, FileWriteMode::Overwrite, 64 * 1024);
    EXPECT_THROW(zemIO::writeZipArchive({std::make_shared<zemIO::cZipEntryBufferOutput>(
                                             "a.txt", zemTest::bufferOf(bytes), zemIO::ZipEntryCompression::Stored)},
                                         zipped),
                 cOutputStreamException);
}

// A pipe has nothing to force to a disk: flushing bytes it took succeeds.
TEST_F(cFileOutputStreamTest, FlushingAStreamWithoutADiskSucceeds) {
    // Three bytes stay below the buffer size of 16, so the flush has bytes to hand on and is not
    // an empty call.
    cFileOutputStream stream(cFile(locationFromNativePath("/dev/null")), FileWriteMode::Overwrite, 16);
    EXPECT_EQ(write(stream, "abc"), 3u);
    EXPECT_NO_THROW(stream.flush());
    EXPECT_NO_THROW(stream.close());
}

}  // namespace
