/*
 * Builds ZIP archives with writeZipArchive in a test folder and has independent readers take them
 * apart: Info-ZIP's unzip and zipinfo, Python's zipfile and the library's own zip reader. The
 * fixture pins the time zone and the wall clock, so expected dates are fixed strings and two runs
 * over the same entries give the same bytes. The tests pass entry objects to the writer, close the
 * output and then run the readers on the finished file; the failure test compares exception
 * messages instead. A sparse output and an entry of zeros near the end make an archive beyond 4
 * GiB affordable.
 */
#include "io/writeZipArchive.h"

#include "io/cBufferOutputStream.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cURI.h"
#include "io/cZipEntryCollection.h"
#include "io/nativePath.h"
#include "io/tests/ArchiveTestSupport.h"
#include "testing/StreamTestSupport.h"
#include "io/tests/ZipTestPrograms.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"
#include "host/time/datetime.h"
#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemIO::cFile;
using zemIO::cURI;
using zemIO::cZipEntryBufferOutput;
using zemIO::cZipEntryFileOutput;
using zemIO::cZipEntryOutput;
using zemIO::ZipEntryCompression;
using zemTest::bufferOf;
using zemTest::readToEnd;
using zemTest::runs;
using zemTest::sameBytes;

// A newline at the end of the text gives no extra empty line, so tool output compares directly
// with a list of expected lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The clock of the time of writing stands still for the test, in UTC.
class cWriteZipArchiveTest : public zemTest::cArchiveFolderTest {
protected:
    // With TZ at UTC the pinned instant and the local time the writer asks for read the same,
    // 2024-02-29 13:45:37. The clock is shared by the process, so the one replaced here is kept
    // for TearDown.
    void SetUp() override {
        cArchiveFolderTest::SetUp();
        mEnvironment.set("TZ", "UTC");
        using namespace std::chrono;
        mPreviousClock = host::setWallClock(std::make_shared<host::cFixedWallClock>(
            sys_days(year(2024) / February / 29) + hours(13) + minutes(45) + seconds(37)));
    }
    // Without putting the clock back, later tests in the same process would still read 2024.
    void TearDown() override {
        host::setWallClock(mPreviousClock);
        cArchiveFolderTest::TearDown();
    }

    cFile fileAt(const std::string& name) const { return cFile(zemIO::locationFromNativePath(at(name))); }

    // Closes the output itself, since writeZipArchive flushes but does not close, and the tools
    // open the file by name right afterwards.
    void writeArchive(const std::string& name, const std::vector<std::shared_ptr<cZipEntryOutput>>& entries) {
        zemIO::cFileOutputStream output(fileAt(name), zemIO::FileWriteMode::Truncate);
        zemIO::writeZipArchive(entries, output);
        output.close();
    }

    // What Python makes of the archive: one line per entry, and the entries'
    // bytes in the folder "extracted".
    std::vector<std::string> readWithPython(const std::string& name) {
        // Extracted files are looked up by the entry's index, as in "extracted/0", so slashes and
        // non-ASCII letters in entry names play no part there.
        std::filesystem::create_directories(at("extracted"));
        return linesOf(python(zemTest::readArchiveProgram, {at(name), at("extracted")}));
    }

    cScopedEnvironment mEnvironment;
    std::shared_ptr<const host::cWallClock> mPreviousClock;
};

TEST_F(cWriteZipArchiveTest, ArchivesPassTheToolsAndReadBackExactly) {
    // Both sizes are above the writer's piece of 65,536 bytes, so its read loop has to go round
    // more than once: 70,000 bytes are one full piece and 4,464 more.
    writeText(at("noise.bin"), zemTest::noise(70000));
    writeText(at("runs.raw"), runs(200000));
    std::filesystem::create_directories(at("thumbnails"));
    writeText(at("thumbnails/A1.png"), "\x89PNG not really");
    using namespace std::chrono;
    // A file entry carries its file's last change, in local time.
    const auto changed = file_clock::from_sys(sys_days(year(2019) / July / 4) + hours(8) + minutes(9) + seconds(10));
    // The times are set after the contents, as a later write would change them again. The seconds
    // are even, so 08:09:10 survives the two-second step.
    for (const char* name : {"noise.bin", "runs.raw", "thumbnails/A1.png"})
        std::filesystem::last_write_time(at(name), changed);

    const std::string json = "{\"favorites\":[],\"version\":\"2.0\"}";
    // Eight objects go in and seven entries come out. A file entry without a name of its own takes
    // the last part of the path, so thumbnails/A1.png is listed as A1.png. The skipped object
    // leaves no gap: the last entry has index 6.
    const std::vector<std::shared_ptr<cZipEntryOutput>> entries = {
        std::make_shared<cZipEntryBufferOutput>("bookmarks-v6.json", bufferOf(json), ZipEntryCompression::Deflated),
        std::make_shared<cZipEntryFileOutput>(fileAt("noise.bin"), ZipEntryCompression::Stored),
        std::make_shared<cZipEntryFileOutput>(fileAt("runs.raw"), ZipEntryCompression::Deflated, "data/runs.raw"),
        std::make_shared<cZipEntryFileOutput>(fileAt("thumbnails/A1.png"), ZipEntryCompression::Stored),
        // A file object without a location gives no entry.
        std::make_shared<cZipEntryFileOutput>(cFile(), ZipEntryCompression::Stored, "nothing"),
        std::make_shared<cZipEntryBufferOutput>("empty-stored", bufferOf(""), ZipEntryCompression::Stored),
        std::make_shared<cZipEntryBufferOutput>("empty-deflated", nullptr, ZipEntryCompression::Deflated),
        std::make_shared<cZipEntryBufferOutput>("\xc3\xbcn\xc3\xaf/\xc3\xb1" "ame.txt", bufferOf("text"),
                                                ZipEntryCompression::Deflated),
    };
    writeArchive("pack.kbm", entries);

    // unzip -t unpacks the entries and compares their CRC-32 values, so it checks the data as well
    // as the headers.
    const std::string test = run("unzip -t " + zemTest::shellQuoted(at("pack.kbm")));
    EXPECT_NE(test.find("No errors detected"), std::string::npos) << test;
    const std::string info = run("zipinfo " + zemTest::shellQuoted(at("pack.kbm")));
    EXPECT_NE(info.find("7 files"), std::string::npos) << info;
    EXPECT_NE(info.find("defN 24-Feb-29 13:45 bookmarks-v6.json"), std::string::npos) << info;
    EXPECT_NE(info.find("stor 24-Feb-29 13:45 empty-stored"), std::string::npos) << info;

    // Dates are local times at a two-second step: 13:45:37 is written as :36.
    EXPECT_EQ(readWithPython("pack.kbm"),
              (std::vector<std::string>{
                  "bookmarks-v6.json|8|" + std::to_string(json.size()) + "|2024-02-29 13:45:36",
                  "noise.bin|0|70000|2019-07-04 08:09:10",
                  "data/runs.raw|8|200000|2019-07-04 08:09:10",
                  "A1.png|0|15|2019-07-04 08:09:10",
                  "empty-stored|0|0|2024-02-29 13:45:36",
                  "empty-deflated|8|0|2024-02-29 13:45:36",
                  "\xc3\xbcn\xc3\xaf/\xc3\xb1" "ame.txt|8|4|2024-02-29 13:45:36",
              }));
    EXPECT_EQ(readText(at("extracted/0")), json);
    EXPECT_TRUE(sameBytes(readText(at("extracted/1")), zemTest::noise(70000)));
    EXPECT_TRUE(sameBytes(readText(at("extracted/2")), runs(200000)));
    EXPECT_EQ(readText(at("extracted/6")), "text");

    // The library's own reader must agree with the tools. The opened entry is asserted, not just
    // expected, because the next step dereferences it.
    const auto archive = zemIO::makeZipEntryCollection(std::make_shared<zemIO::cFileInputStream>(fileAt("pack.kbm")));
    ASSERT_EQ(archive->getEntries().size(), 7u);
    const auto runsEntry = archive->open(cURI("data/runs.raw", true));
    ASSERT_TRUE(runsEntry);
    EXPECT_TRUE(sameBytes(readToEnd(*runsEntry), runs(200000)));
}

// Info-ZIP's unzip reads the names of an archive made on MS-DOS as code
// page 437 whatever the UTF-8 flag says; these must come out as written.
TEST_F(cWriteZipArchiveTest, InfoZipListsAndExtractsUtf8NamesAsWritten) {
    if (std::system("command -v unzip >/dev/null 2>&1") != 0) GTEST_SKIP() << "unzip is not installed";
    // These names have two-byte, three-byte and plain ASCII letters. The first literal is split
    // after \xb1 because the a of "ame" is a hex digit and would be read as part of the escape.
    const std::vector<std::string> names = {"caf\xc3\xa9/\xc3\xb1" "ame.txt", "\xe6\x97\xa5\xe6\x9c\xac.json",
                                            "plain.txt"};
    std::vector<std::shared_ptr<cZipEntryOutput>> entries;
    for (const std::string& name : names)
        entries.push_back(std::make_shared<cZipEntryBufferOutput>(cString(name), bufferOf("of " + name),
                                                                  ZipEntryCompression::Deflated));
    writeArchive("names.zip", entries);

    const std::string archive = zemTest::shellQuoted(at("names.zip"));
    // -Z1 prints bare names, one to a line, so the comparison covers their order as well as their
    // spelling.
    EXPECT_EQ(linesOf(run("LC_ALL=C.UTF-8 unzip -Z1 " + archive)), names);
    run("LC_ALL=C.UTF-8 unzip -q " + archive + " -d " + zemTest::shellQuoted(at("out")));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readText(at("out/" + name)), "of " + name);
        // Made on Unix, the files take the permissions the archive gives.
        using std::filesystem::perms;
        // The expected mode is 0644: read and write for the owner, read for the group and for
        // others. The mask keeps the nine permission bits and drops set-user-ID and the like.
        EXPECT_EQ(std::filesystem::status(at("out/" + name)).permissions() & perms::all,
                  perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    }
}

// The writer measures data before writing it and has no need to go back and patch a header, so a
// memory stream and a file must receive the same bytes. The pinned clock keeps the dates equal.
TEST_F(cWriteZipArchiveTest, WritesTheSameArchiveIntoAStreamThatCannotMove) {
    const std::vector<std::shared_ptr<cZipEntryOutput>> entries = {
        std::make_shared<cZipEntryBufferOutput>("a.txt", bufferOf(runs(50000)), ZipEntryCompression::Deflated),
        std::make_shared<cZipEntryBufferOutput>("b.txt", bufferOf("bee"), ZipEntryCompression::Stored),
    };
    auto buffer = std::make_shared<zemTest::ByteBuffer>();
    zemIO::cBufferOutputStream memory(buffer);
    zemIO::writeZipArchive(entries, memory);
    writeArchive("file.zip", entries);
    // The buffer is cut at the stream's position, so that spare bytes behind the archive do not
    // count as a difference.
    EXPECT_TRUE(sameBytes(zemTest::textOf(*buffer).substr(0, static_cast<std::size_t>(memory.getPosition())),
                          readText(at("file.zip"))));
}

TEST_F(cWriteZipArchiveTest, FailuresThrowAndNameWhatFailed) {
    // Gives other data the second time it is opened. The writer opens an entry once to measure and
    // once to write, so it measures the five bytes of "first" and then meets the six of "second".
    class cChangingOutput : public cZipEntryOutput {
    public:
        cChangingOutput() : cZipEntryOutput("moving.txt", ZipEntryCompression::Deflated) {}
        std::unique_ptr<zemIO::cInputStream> openData() const override {
            return std::make_unique<zemIO::cBufferInputStream>(bufferOf(++mOpened == 1 ? "first" : "second"));
        }
        mutable int mOpened = 0;
    };
    // The limits below follow from this entry. Its local header is 30 bytes plus 9 for the name,
    // and 3 bytes of data make 42. A limit of 40 ends inside the data; 60 lets the entry through
    // and ends inside its directory header of 46 + 9 bytes.
    const auto small = std::make_shared<cZipEntryBufferOutput>("small.txt", bufferOf("abc"), ZipEntryCompression::Stored);
    const cFile missing = fileAt("missing.png");
    const struct {
        const char* name;
        std::vector<std::shared_ptr<cZipEntryOutput>> entries;
        std::size_t outputLimit;
        std::string message;
    } cases[] = {
        {"output full in an entry", {small}, 40, "Could not write zip entry 'small.txt'."},
        {"output full in the directory", {small}, 60, "Could not write the zip directory."},
        {"missing file",
         {std::make_shared<cZipEntryFileOutput>(missing, ZipEntryCompression::Stored)},
         SIZE_MAX,
         "Could not open file '" + missing.getPath().toString().toStdString() + "' for read."},
        {"data that changes", {std::make_shared<cChangingOutput>()}, SIZE_MAX,
         "Zip entry 'moving.txt' changed while it was being written."},
        {"name too long",
         {std::make_shared<cZipEntryBufferOutput>(cString(std::string(70000, 'n')), nullptr, ZipEntryCompression::Stored)},
         SIZE_MAX,
         "Zip entry name too long: " + std::string(70000, 'n')},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // A new output for each case, so that the bytes of one do not use up the limit of the
        // next.
        zemTest::cRecordingOutputStream output(item.outputLimit);
        try {
            zemIO::writeZipArchive(item.entries, output);
            // Reached when nothing was thrown; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "written";
        } catch (const cExceptionBase& failure) {
            EXPECT_EQ(failure.message.toStdString(), item.message);
        }
    }
}

// The classic end record counts entries in 16 bits, where 65,536 would wrap to 0. The last entry
// holds its own number, so reading it shows that the directory is complete to its end.
TEST_F(cWriteZipArchiveTest, MoreThan65534EntriesTakeTheZip64EndRecord) {
    std::vector<std::shared_ptr<cZipEntryOutput>> entries;
    for (int i = 0; i < 65536; ++i)
        entries.push_back(std::make_shared<cZipEntryBufferOutput>(cString("f" + std::to_string(i)),
                                                                  bufferOf(std::to_string(i)),
                                                                  ZipEntryCompression::Stored));
    writeArchive("many.zip", entries);
    const std::string test = run("unzip -tq " + zemTest::shellQuoted(at("many.zip")));
    EXPECT_NE(test.find("No errors detected"), std::string::npos) << test;
    EXPECT_EQ(python("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nprint(len(z.infolist()), z.read('f65535').decode())",
                     {at("many.zip")}),
              "65536 65535\n");
    const auto archive = zemIO::makeZipEntryCollection(std::make_shared<zemIO::cFileInputStream>(fileAt("many.zip")));
    EXPECT_EQ(archive->getEntries().size(), 65536u);
}

// Writes a file in which runs of zeros become holes, so that an archive of
// gigabytes of zeros takes no room on disk.
class cSparseFileOutputStream : public zemIO::cOutputStream {
public:
    explicit cSparseFileOutputStream(std::string path) : mPath(std::move(path)), mFile(mPath, std::ios::binary) {}

    // Nothing is written for a hole at the end, which leaves the file short. Resizing after the
    // close, when buffered bytes are out, brings it to full length.
    void close() override {
        mFile.close();
        std::filesystem::resize_file(mPath, mPosition);
    }
    void flush() override { mFile.flush(); }
    // A block of zeros just moves mPosition on; the next block with data seeks there, and the gap
    // reads back as zeros. A hole still reports its full count, as the writer takes a smaller
    // number for a refusal.
    std::size_t write(const unsigned char* bytes, std::size_t count) override {
        static const std::vector<unsigned char> zeros(65536, 0);
        // The size is tested first, because memcmp would otherwise read beyond the zeros. The
        // writer passes stored data on in pieces of at most 65,536 bytes, so those of the big
        // entry qualify.
        const bool hole = count <= zeros.size() && std::memcmp(bytes, zeros.data(), count) == 0;
        if (!hole) {
            mFile.seekp(static_cast<std::streamoff>(mPosition));
            mFile.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        }
        mPosition += count;
        return mFile ? count : 0;
    }
    std::int64_t getPosition() override { return static_cast<std::int64_t>(mPosition); }
    // Refusing to move makes the test also show that the writer gets along with an output that
    // goes forward only.
    std::int64_t setPosition(std::int64_t) override { return -1; }
    bool canSeek() const override { return false; }

private:
    std::string mPath;
    std::ofstream mFile;
    std::uint64_t mPosition = 0;
};

// An entry of zeros made in memory, of any size.
class cZerosOutput : public cZipEntryOutput {
public:
    cZerosOutput(const cString& name, std::uint64_t size) : cZipEntryOutput(name, ZipEntryCompression::Stored), mSize(size) {}

    // Each call starts a new stream at full size, because the writer reads the data twice and
    // compares what the two passes measured.
    std::unique_ptr<zemIO::cInputStream> openData() const override {
        class cZeros : public zemIO::cInputStream {
        public:
            explicit cZeros(std::uint64_t size) : mLeft(size) {}
            std::uint64_t available() override { return mLeft; }
            void close() override {}
            std::size_t read(unsigned char* bytes, std::size_t count) override {
                // The smaller value is chosen in 64 bits, since mLeft may not fit size_t. Once
                // mLeft is used up the piece is 0, which ends the writer's read loop.
                const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, mLeft));
                std::memset(bytes, 0, piece);
                mLeft -= piece;
                return piece;
            }

        private:
            std::uint64_t mLeft;
        };
        return std::make_unique<cZeros>(mSize);
    }

private:
    std::uint64_t mSize;
};

// A small entry stands on either side of the big one: before.txt fits the classic fields,
// zeros.raw needs ZIP64 sizes and after.txt a ZIP64 offset.
TEST_F(cWriteZipArchiveTest, EntriesOf4GiBAndMoreTakeZip64Sizes) {
    // 4 GiB and 1 MiB of zeros, stored, written as holes. The tools read
    // the directory and the entries around the big one, not its data.
    constexpr std::uint64_t size = (std::uint64_t{4} << 30) + (1 << 20);
    cSparseFileOutputStream output(at("big.zip"));
    zemIO::writeZipArchive({std::make_shared<cZipEntryBufferOutput>("before.txt", bufferOf("before"),
                                                                    ZipEntryCompression::Stored),
                            std::make_shared<cZerosOutput>("zeros.raw", size),
                            std::make_shared<cZipEntryBufferOutput>("after.txt", bufferOf("after"),
                                                                    ZipEntryCompression::Deflated)},
                           output);
    output.close();

    // The last entry lies beyond 4 GiB: its offset takes a ZIP64 field too.
    const std::string info = run("zipinfo -v " + zemTest::shellQuoted(at("big.zip")));
    EXPECT_NE(info.find("uncompressed size:                              " + std::to_string(size) + " bytes"),
              std::string::npos)
        << info;
    // before.txt takes 30 + 10 bytes of header and 6 of data, 46 in total. zeros.raw puts 30 + 9
    // bytes and a ZIP64 extra field of 20, together 59, before its data. So after.txt starts at 46
    // + 59 + 4,296,015,872 = 4,296,015,977.
    EXPECT_NE(info.find("offset of local header from start of archive:   " + std::to_string(46 + 59 + size)),
              std::string::npos)
        << info;
    // Three bytes of zeros.raw are enough to show that its data can be found, and reading
    // after.txt depends on the offset beyond 4 GiB.
    EXPECT_EQ(python("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                     "print(*[(i.filename, i.file_size, i.header_offset) for i in z.infolist()],\n"
                     "      z.open('zeros.raw').read(3), z.read('after.txt').decode())",
                     {at("big.zip")}),
              "('before.txt', 6, 0) ('zeros.raw', " + std::to_string(size) + ", 46) ('after.txt', 5, " +
                  std::to_string(46 + 59 + size) + ") b'\\x00\\x00\\x00' after\n");
    const auto archive = zemIO::makeZipEntryCollection(std::make_shared<zemIO::cFileInputStream>(fileAt("big.zip")));
    ASSERT_EQ(archive->getEntries().size(), 3u);
    EXPECT_EQ(archive->getEntries()[1].size, size);
    EXPECT_EQ(archive->getEntries()[2].headerOffset, 46 + 59 + size);
    const auto after = archive->open(cURI("after.txt", true));
    ASSERT_TRUE(after);
    EXPECT_EQ(readToEnd(*after), "after");
}

}  // namespace
