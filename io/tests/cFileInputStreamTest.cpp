#include "io/cFileInputStream.h"

#include "io/nativePath.h"
#include "io/tests/ArchiveTestSupport.h"
#include "testing/StreamTestSupport.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zemCore::cExceptionBase;
using zemCore::cString;
using zemIO::cFile;
using zemIO::cFileInputStream;
using zemIO::cInputStream;
using zemTest::bytesOf;
using zemTest::cMemoryInputStream;
using zemTest::cRecordingOutputStream;
using zemTest::readSome;

class cFileInputStreamTest : public host::testing_support::cScratchFolderTest {
protected:
    cFile fileAt(std::string_view name) const { return cFile(zemIO::locationFromNativePath(at(name))); }

    cFile fileWith(std::string_view text) {
        writeText(at("data.bin"), text);
        return fileAt("data.bin");
    }
};

TEST_F(cFileInputStreamTest, FailuresToOpenThrowTheirMessages) {
    fs::create_directory(at("folder"));
    try {
        cFileInputStream stream{cFile()};
        ADD_FAILURE() << "opened";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "A file stream cannot be opened on empty path.");
    }
    for (const char* name : {"missing.txt", "folder"}) {
        SCOPED_TRACE(name);
        const cFile file = fileAt(name);
        try {
            cFileInputStream stream(file);
            ADD_FAILURE() << "opened";
        } catch (const cExceptionBase& failure) {
            EXPECT_EQ(failure.message, "Could not open file '" + file.getPath().toString() + "' for read.");
        }
    }
}

TEST_F(cFileInputStreamTest, ReadsAndTellsWhatIsLeft) {
    cFileInputStream stream(fileWith("0123456789"));
    EXPECT_TRUE(stream.canSeek());
    EXPECT_EQ(stream.available(), 10u);
    EXPECT_EQ(readSome(stream, 4), "0123");
    EXPECT_EQ(stream.getPosition(), 4);
    EXPECT_EQ(stream.available(), 6u);
    EXPECT_EQ(readSome(stream, 100), "456789");
    EXPECT_EQ(readSome(stream, 1), "");
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(stream.getPath(), fileAt("data.bin").getPath().getPath());
    EXPECT_EQ(stream.toWindowsPath(), fileAt("data.bin").toWindowsPath());
}

TEST_F(cFileInputStreamTest, MovesAndSkipsWithinTheFileButNotPastItsEnd) {
    cFileInputStream stream(fileWith("0123456789"));
    EXPECT_EQ(stream.setPosition(7), 7);
    EXPECT_EQ(readSome(stream, 1), "7");
    EXPECT_EQ(stream.setPosition(2), 2);
    EXPECT_EQ(stream.skip(3), 3u);
    EXPECT_EQ(readSome(stream, 1), "5");
    EXPECT_EQ(stream.skip(100), 4u);
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(stream.setPosition(20), 20);
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(readSome(stream, 1), "");
}

TEST_F(cFileInputStreamTest, ClosedStreamHasNothingAndClosesOnce) {
    cFileInputStream stream(fileWith("abc"), 2);
    EXPECT_EQ(readSome(stream, 1), "a");
    stream.close();
    stream.close();
    EXPECT_EQ(stream.available(), 0u);
    EXPECT_EQ(readSome(stream, 3), "");
    EXPECT_EQ(stream.getPosition(), -1);
    EXPECT_EQ(stream.setPosition(0), -1);
}

TEST_F(cFileInputStreamTest, ReadBufferKeepsPositionsAndCountsTrue) {
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    cFileInputStream stream(fileWith(text), 4);
    EXPECT_EQ(stream.getBufferSize(), 4u);
    EXPECT_EQ(readSome(stream, 1), "a");
    EXPECT_EQ(stream.getPosition(), 1);
    EXPECT_EQ(stream.available(), 25u);
    EXPECT_EQ(readSome(stream, 2), "bc");
    EXPECT_EQ(stream.skip(2), 2u);
    EXPECT_EQ(stream.getPosition(), 5);
    EXPECT_EQ(readSome(stream, 10), "fghijklmno");
    EXPECT_EQ(readSome(stream, 1), "p");
    EXPECT_EQ(stream.setPosition(1), 1);
    EXPECT_EQ(readSome(stream, 2), "bc");
    // Bytes already read ahead are still served once the buffer is gone.
    stream.setBufferSize(0);
    EXPECT_EQ(readSome(stream, 3), "def");
    EXPECT_EQ(stream.getPosition(), 6);
}

TEST_F(cFileInputStreamTest, ByteByByteThroughTheBufferReadsTheWholeFile) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += static_cast<char>('a' + i % 26);
    for (std::size_t bufferSize : {0u, 1u, 7u, 4096u}) {
        SCOPED_TRACE(bufferSize);
        cFileInputStream stream(fileWith(text), bufferSize);
        std::string read;
        for (std::string piece = readSome(stream, 3); !piece.empty(); piece = readSome(stream, 3)) read += piece;
        EXPECT_EQ(read, text);
    }
}

TEST(cInputStreamTest, CopyToHandsOnPiecesOfAtMost16384Bytes) {
    const std::vector<unsigned char> bytes(40000, 'x');
    const struct {
        std::uint64_t count;
        std::vector<std::size_t> pieces;
        std::uint64_t copied;
    } cases[] = {
        {0, {}, 0},
        {5, {5}, 5},
        {16384, {16384}, 16384},
        {40000, {16384, 16384, 7232}, 40000},
        // The stream ends first.
        {50000, {16384, 16384, 7232}, 40000},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.count);
        cMemoryInputStream stream(bytes);
        cRecordingOutputStream output;
        EXPECT_EQ(stream.copyTo(output, item.count), item.copied);
        EXPECT_EQ(output.sizes(), item.pieces);
    }
}

TEST(cInputStreamTest, CopyToStopsWhenTheOutputRefuses) {
    cMemoryInputStream stream(std::vector<unsigned char>(40000, 'x'));
    cRecordingOutputStream output(20000);
    EXPECT_EQ(stream.copyTo(output, 40000), 20000u);
    EXPECT_EQ(output.sizes(), (std::vector<std::size_t>{16384, 3616}));
}

TEST(cInputStreamTest, StreamThatCannotMoveSkipsByReading) {
    cMemoryInputStream stream(std::vector<unsigned char>(40000, 'x'));
    EXPECT_EQ(stream.getPosition(), -1);
    EXPECT_EQ(stream.setPosition(0), -1);
    EXPECT_EQ(stream.skip(0), 0u);
    EXPECT_EQ(stream.skip(30000), 30000u);
    EXPECT_EQ(stream.available(), 10000u);
    EXPECT_EQ(stream.skip(30000), 10000u);
    EXPECT_EQ(stream.available(), 0u);
}

}  // namespace
