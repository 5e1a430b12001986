/*
 * Checks that ZIP archives are listed, searched and read back byte for byte, and that damaged or
 * enciphered ones fail in a defined way. Archives come from Python's zipfile, from the zip tool or
 * from records built in memory, and are opened as a cZipEntryCollection. Faults in the directory
 * or in an entry's headers show as missing entries or null streams; content that does not match
 * shows as an exception while the entry is read. The damage fixture inherits the folder and
 * archive helpers of the first one, while the fixture for enciphered entries works in memory
 * alone. Python and the zip command must be installed for the tests that call them.
 */
#include "io/cZipEntryCollection.h"

#include "io/cFileInputStream.h"
#include "io/cURI.h"
#include "io/cZipFile.h"
#include "io/nativePath.h"
#include "io/tests/ArchiveTestSupport.h"
#include "testing/crypto/EncipheredZipTestSupport.h"
#include "testing/StreamTestSupport.h"
#include "io/tests/ZipTestPrograms.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using zemCore::cString;
using zemIO::cURI;
using zemIO::cZipEntryCollection;
using zemIO::sZipEntry;
using zemTest::readToEnd;
using zemTest::runs;
using zemTest::sameBytes;

// The name is the full path inside the archive, in UTF-8 with '/' between folders. The bytes are
// the content expected back and may hold NULs.
struct sFile {
    std::string name;
    std::string bytes;
};

// Built once, so the returned reference stays valid for the whole run. Tests pick files by index,
// for instance files[3] for data/runs.raw, so new files belong at the end. The last name is split
// into two literals because the hex escape would otherwise swallow the 'a' of "ame" as a further
// digit.
const std::vector<sFile>& sampleFiles() {
    static const std::vector<sFile> files = {
        {"readme.txt", "hello zip\n"},
        {"data/noise.bin", zemTest::noise(100000)},
        {"data/empty.txt", ""},
        {"data/runs.raw", runs(300000)},
        {"\xc3\xbcn\xc3\xaf/\xc3\xb1" "ame.json", "{\"a\":1}"},
    };
    return files;
}

// The folder keeps its slash: data/noise.bin gives noise.bin and data/. A name without a slash
// lies in the empty folder.
std::pair<cString, cString> fileNameAndFolder(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {cString(name), cString()};
    return {cString(name.substr(slash + 1)), cString(name.substr(0, slash + 1))};
}

// Keeps the order of getEntries, which several tests compare as a whole list.
std::vector<std::string> listedNames(const cZipEntryCollection& archive) {
    std::vector<std::string> names;
    for (const sZipEntry& entry : archive.getEntries()) names.push_back(entry.name.toStdString());
    return names;
}

// Every file is found by file name and folder and by URI, and reads back
// exactly, its size known before the first byte.
void expectFiles(cZipEntryCollection& archive, const std::vector<sFile>& files) {
    for (const sFile& file : files) {
        SCOPED_TRACE(file.name);
        const auto [fileName, folder] = fileNameAndFolder(file.name);
        const auto entry = archive.findEntry(fileName, folder);
        // A fatal assertion leaves only this helper, not the calling test: the remaining files are
        // skipped and the caller carries on.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->fileName, fileName);
        EXPECT_EQ(entry->folder.toString(), folder);
        EXPECT_EQ(entry->size, file.bytes.size());
        const auto stream = archive.openEntry(entry);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->available(), file.bytes.size());
        // Reading in pieces of 1000 bytes spreads the larger files over many calls, so that state
        // kept between reads is exercised too. Afterwards nothing may be left.
        EXPECT_TRUE(sameBytes(readToEnd(*stream, 1000), file.bytes));
        EXPECT_EQ(stream->available(), 0u);

        // The name is parsed as a URI, so a test file whose name holds '?' or '#' would not be
        // found this way.
        const cURI uri(cString(file.name), true);
        EXPECT_TRUE(archive.exists(uri));
        // The first stream still exists and stands at its end. The second one must begin at the
        // first byte all the same.
        const auto byUri = archive.open(uri);
        ASSERT_TRUE(byUri);
        EXPECT_TRUE(sameBytes(readToEnd(*byUri), file.bytes));
    }
}

class cZipEntryCollectionTest : public zemTest::cArchiveFolderTest {
protected:
    void writeSampleFiles() {
        for (const sFile& file : sampleFiles()) {
            // Folders that already exist are accepted, which matters because several samples share
            // data/.
            std::filesystem::create_directories(std::filesystem::path(at("root/" + file.name)).parent_path());
            writeText(at("root/" + file.name), file.bytes);
        }
    }

    // Each call opens a file stream of its own and hands it to a new collection, so collections
    // from two calls share nothing here.
    std::shared_ptr<cZipEntryCollection> openArchive(const std::string& path) {
        const zemIO::cFile file(zemIO::locationFromNativePath(path));
        return zemIO::makeZipEntryCollection(std::make_shared<zemIO::cFileInputStream>(file));
    }
};

TEST_F(cZipEntryCollectionTest, ArchivesOfPythonsZipfileReadBackExactly) {
    writeSampleFiles();
    const auto& files = sampleFiles();
    // Each argument joins a name to the way it is packed, so that one archive mixes a bare folder
    // entry, stored, deflated and ZIP64 entries. Their order is the order expected from the
    // listing below.
    python(zemTest::makeArchiveProgram,
           {at("python.zip"), at("root"), "data/:dir", files[0].name + ":stored", files[1].name + ":deflated",
            files[2].name + ":deflated", files[3].name + ":zip64", files[4].name + ":stored", "comment"});
    const auto archive = openArchive(at("python.zip"));
    EXPECT_EQ(listedNames(*archive), (std::vector<std::string>{"data/", files[0].name, files[1].name, files[2].name,
                                                               files[3].name, files[4].name}));
    EXPECT_EQ(archive->getFirstEntryName(), "data/");
    const sZipEntry& folder = archive->getEntries().front();
    EXPECT_TRUE(folder.fileName.isEmpty());
    EXPECT_EQ(folder.folder.toString(), "data/");
    // The folder entry takes index 0, so each file stands one place later than in the sample list.
    // Method 0 is stored, 8 is deflated.
    EXPECT_EQ(archive->getEntries()[1].method, 0);
    EXPECT_EQ(archive->getEntries()[2].method, 8);
    expectFiles(*archive, files);
    // A folder entry is no item to open.
    EXPECT_FALSE(archive->exists(cURI("data/", true)));
    EXPECT_FALSE(archive->open(cURI("data/", true)));
    EXPECT_FALSE(archive->openEntry(folder));
}

TEST_F(cZipEntryCollectionTest, ArchivesOfTheZipToolReadBackExactly) {
    writeSampleFiles();
    // Level -6 deflates and -0 only stores, so both ways of reading are covered.
    for (const char* level : {"-6", "-0"}) {
        SCOPED_TRACE(level);
        const std::string path = at(std::string("tool") + level + ".zip");
        // The tool runs inside root so that the entry names are relative to it. With -r it also
        // writes an entry for each folder it enters.
        run("cd " + zemTest::shellQuoted(at("root")) + " && zip -q -r -X " + level + " " + zemTest::shellQuoted(path) +
            " readme.txt data \xc3\xbcn\xc3\xaf");
        const auto archive = openArchive(path);
        const auto names = listedNames(*archive);
        // Five files and the two folders data/ and ünï/ make seven entries. Only their number and
        // presence are checked, since the order depends on how the tool walks the folders.
        EXPECT_EQ(names.size(), sampleFiles().size() + 2);
        EXPECT_NE(std::find(names.begin(), names.end(), "data/"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "\xc3\xbcn\xc3\xaf/"), names.end());
        expectFiles(*archive, sampleFiles());
    }
}

TEST_F(cZipEntryCollectionTest, FindsEntriesByFileNameAndFolderInAnyForm) {
    writeSampleFiles();
    python(zemTest::makeArchiveProgram, {at("a.zip"), at("root"), "readme.txt:stored", "data/noise.bin:deflated"});
    const auto archive = openArchive(at("a.zip"));
    // A null found means that no entry may be returned. The folder may be given with or without a
    // slash at either end, "/" is the root like "", and case counts in the file name.
    const struct {
        const char* fileName;
        const char* folder;
        const char* found;
    } cases[] = {
        {"readme.txt", "", "readme.txt"},        {"readme.txt", "/", "readme.txt"},
        {"noise.bin", "data", "data/noise.bin"}, {"noise.bin", "data/", "data/noise.bin"},
        {"noise.bin", "/data/", "data/noise.bin"}, {"noise.bin", "", nullptr},
        {"readme.txt", "data", nullptr},         {"NOISE.BIN", "data", nullptr},
        {"", "data", nullptr},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.fileName) + " in " + item.folder);
        const auto entry = archive->findEntry(item.fileName, item.folder);
        ASSERT_EQ(entry.has_value(), item.found != nullptr);
        if (entry) {
            EXPECT_EQ(entry->name, item.found);
        }
    }
    // An empty optional gives a null stream, so the result of findEntry can be passed on without a
    // check in between.
    EXPECT_FALSE(archive->openEntry(std::nullopt));
}

TEST_F(cZipEntryCollectionTest, FolderProducersOpenEntriesBelowTheirFolder) {
    writeSampleFiles();
    python(zemTest::makeArchiveProgram, {at("a.zip"), at("root"), "readme.txt:stored", "data/runs.raw:deflated"});
    // The pointer to the collection is a temporary that ends with this statement. The producer
    // must therefore keep alive what it reads from. The folder is named without its slash here and
    // still counts as a folder.
    const auto data = openArchive(at("a.zip"))->getProducer(cURI("data", true));
    const auto runsStream = data->open(cURI("runs.raw", true));
    ASSERT_TRUE(runsStream);
    EXPECT_TRUE(sameBytes(readToEnd(*runsStream), runs(300000)));
    // The reference is resolved against data/, so ".." leads to the archive's root and finds
    // readme.txt there. Without it the same name means data/readme.txt, which does not exist.
    const auto readme = data->open(cURI("../readme.txt", true));
    ASSERT_TRUE(readme);
    EXPECT_EQ(readToEnd(*readme), "hello zip\n");
    EXPECT_FALSE(data->exists(cURI("readme.txt", true)));
}

TEST_F(cZipEntryCollectionTest, ReadsTheZip64EndRecordOfMoreThan65535Entries) {
    // The classic end record counts entries in 16 bits, which cannot hold 65537, so the count has
    // to come from the ZIP64 record.
    python(zemTest::makeManyEntriesProgram, {at("many.zip"), "65537"});
    const auto archive = openArchive(at("many.zip"));
    ASSERT_EQ(archive->getEntries().size(), 65537u);
    // These are the first entry and the two around the 16-bit limit. A number cut to 16 bits would
    // turn 65536 into 0.
    for (const char* name : {"f0", "f65535", "f65536"}) {
        SCOPED_TRACE(name);
        const auto stream = archive->open(cURI(name, true));
        ASSERT_TRUE(stream);
        // Each entry holds its own number as text, so skipping the 'f' of the name gives the
        // content: f65536 holds "65536".
        EXPECT_EQ(readToEnd(*stream), std::string(name + 1));
    }
}

// Bytes put in front with cat, offsets not adjusted, as self-extracting
// archives are made: the entries read as Info-ZIP reads them.
TEST_F(cZipEntryCollectionTest, ArchivesBehindAPrependedStubReadBackExactly) {
    writeSampleFiles();
    const auto& files = sampleFiles();
    python(zemTest::makeArchiveProgram, {at("classic.zip"), at("root"), files[0].name + ":stored",
                                         files[1].name + ":deflated", files[3].name + ":deflated"});
    python(zemTest::makeManyEntriesProgram, {at("zip64.zip"), "65537"});
    // The script takes 17 bytes and the noise 3000, so each offset stored in the archive is 3017
    // too small. The reader has to work out that shift from where the records really lie.
    const std::string stub = "#!/bin/sh\nexit 0\n" + zemTest::noise(3000);
    // The ZIP64 archive is tried as well because its locator stores one more offset, that of the
    // ZIP64 end record, which is shifted too.
    const struct {
        const char* archive;
        std::vector<sFile> files;
        std::size_t count;
    } cases[] = {
        {"classic.zip", {files[0], files[1], files[3]}, 3},
        {"zip64.zip", {{"f0", "0"}, {"f65536", "65536"}}, 65537},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.archive);
        // The same file is written again in each round. The collection of the round before is gone
        // by then, as it lives only inside the loop body.
        writeText(at("stubbed.zip"), stub + readText(at(item.archive)));
        const auto archive = openArchive(at("stubbed.zip"));
        EXPECT_EQ(archive->getEntries().size(), item.count);
        expectFiles(*archive, item.files);
    }
}

TEST_F(cZipEntryCollectionTest, ManyThreadsReadOneArchiveAtOnce) {
    writeSampleFiles();
    const auto& files = sampleFiles();
    python(zemTest::makeArchiveProgram, {at("a.zip"), at("root"), files[1].name + ":stored",
                                         files[3].name + ":deflated", files[0].name + ":deflated"});
    // One collection over one file stream serves all the threads, so moving to an entry's data and
    // reading it must not be torn apart by another thread.
    const auto archive = openArchive(at("a.zip"));
    std::vector<std::thread> threads;
    // Each thread counts in a slot of its own, so no lock is needed. The elements must be separate
    // objects in memory, which vector<bool> would not give.
    std::vector<int> mismatches(8, 0);
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        // The index is captured by value because the loop goes on changing t while the threads
        // run.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                for (const std::size_t index : {1u, 3u, 0u}) {
                    const auto stream = archive->open(cURI(cString(files[index].name), true));
                    // Small reads, so that the threads take turns often.
                    if (!stream || readToEnd(*stream, 997 + t) != files[index].bytes) ++mismatches[t];
                }
            }
        });
    }
    // The counts may be read only after all threads have been joined.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

TEST_F(cZipEntryCollectionTest, StreamsThatCannotMoveAreReadWholeFirst) {
    writeSampleFiles();
    python(zemTest::makeArchiveProgram, {at("a.zip"), at("root"), "data/runs.raw:deflated"});
    auto oneWay = std::make_shared<zemTest::cMemoryInputStream>(zemTest::bytesOf(readText(at("a.zip"))));
    // Makes sure that the case is really tested: with a stream that can seek, the archive would
    // not have to be taken into memory first. The directory stands at the end of a ZIP file, so it
    // cannot be reached otherwise.
    ASSERT_FALSE(oneWay->canSeek());
    cZipEntryCollection archive(oneWay);
    const auto stream = archive.open(cURI("data/runs.raw", true));
    ASSERT_TRUE(stream);
    EXPECT_TRUE(sameBytes(readToEnd(*stream), runs(300000)));
}

TEST(cZipEntryCollectionNoArchiveTest, AnythingButAZipArchiveHasNoEntries) {
    // The inputs are nothing at all, an end record's signature without the record, text without
    // any signature, and a local header's signature with no directory behind it. Explicit lengths
    // are used where the bytes are part of a binary record.
    for (const std::string& bytes : {std::string(), std::string("PK\x05\x06", 4), std::string(5000, 'x'),
                                     std::string("PK\x03\x04 not really an archive")}) {
        cZipEntryCollection archive(zemTest::streamOf(bytes));
        EXPECT_TRUE(archive.getEntries().empty());
        EXPECT_TRUE(archive.getFirstEntryName().isEmpty());
        EXPECT_FALSE(archive.open(cURI("a", true)));
    }
    // A null stream is accepted and behaves like an archive without entries.
    cZipEntryCollection none(nullptr);
    EXPECT_TRUE(none.getEntries().empty());
    EXPECT_FALSE(none.exists(cURI("a", true)));
}

// The damage table: a small archive of Python's, changed in one way each.
class cZipDamageTest : public cZipEntryCollectionTest {
protected:
    // Packs three small files and notes where their records lie, so that a test can change one
    // field by its offset.
    void SetUp() override {
        cZipEntryCollectionTest::SetUp();
        for (const sFile& file : mFiles) {
            std::filesystem::create_directories(std::filesystem::path(at("root/" + file.name)).parent_path());
            writeText(at("root/" + file.name), file.bytes);
        }
        // The order matches mFiles, and the tests rely on it: index 0 is a.txt, 1 is dir/b.bin and
        // 2 is c.txt in mCentral and mLocal too. The archive gets no comment, so its end record is
        // exactly the last 22 bytes.
        python(zemTest::makeArchiveProgram,
               {at("base.zip"), at("root"), "a.txt:stored", "dir/b.bin:deflated", "c.txt:deflated"});
        mBytes = readText(at("base.zip"));
        // Where the records lie, found the way a reader finds them.
        mEnd = mBytes.size() - 22;
        // Offset 16 of the end record holds the start of the directory.
        std::size_t at = read32(mEnd + 16);
        for (int i = 0; i < 3; ++i) {
            mCentral.push_back(at);
            // Offset 42 of a directory record holds the position of the entry's local header.
            mLocal.push_back(read32(at + 42));
            // A directory record has 46 fixed bytes, then the name, the extra field and the
            // comment, whose lengths stand at 28, 30 and 32. A record for a.txt without the last
            // two takes 46 + 5 = 51 bytes.
            at += 46 + read16(at + 28) + read16(at + 30) + read16(at + 32);
        }
    }

    // ZIP numbers are little-endian: the bytes 34 12 read as 0x1234. The casts keep bytes from
    // 0x80 up from being sign-extended where char is signed. There is no range check, so both
    // bytes must lie within mBytes.
    std::uint32_t read16(std::size_t at) const {
        return static_cast<unsigned char>(mBytes[at]) | static_cast<unsigned char>(mBytes[at + 1]) << 8;
    }
    std::uint32_t read32(std::size_t at) const { return read16(at) | read16(at + 2) << 16; }
    // Where the data of entry i begins, after its local header.
    std::size_t dataOf(std::size_t i) const { return mLocal[i] + 30 + read16(mLocal[i] + 26) + read16(mLocal[i] + 28); }
    // Writes the low 16 bits and ignores the rest. The buffer is a parameter because damage is
    // done to a copy, while mBytes stays whole for the next row.
    static void write16(std::string& bytes, std::size_t at, std::uint32_t value) {
        bytes[at] = static_cast<char>(value);
        bytes[at + 1] = static_cast<char>(value >> 8);
    }
    static void write32(std::string& bytes, std::size_t at, std::uint32_t value) {
        write16(bytes, at, value & 0xFFFF);
        write16(bytes, at + 2, value >> 16);
    }

    // The contents matter to the tests: dir/b.bin must inflate to 20000 bytes, and c.txt holds the
    // seven bytes that one changed bit turns into others.
    const std::vector<sFile> mFiles = {{"a.txt", "alpha alpha"}, {"dir/b.bin", runs(20000)}, {"c.txt", "charlie"}};
    std::string mBytes;
    std::size_t mEnd = 0;
    std::vector<std::size_t> mCentral;
    std::vector<std::size_t> mLocal;
};

// Where the fault lies decides what is lost. A broken end record or directory structure empties
// the listing, impossible sizes or offsets in one directory record drop that entry alone, and a
// bad local header is noticed only on opening, so the entry is still listed.
TEST_F(cZipDamageTest, DamageGivesNoEntryOrNoStreamNeverACrash) {
    const std::vector<std::string> all = {"a.txt", "dir/b.bin", "c.txt"};
    // The compressed size depends on the compressor, so it is read from the archive. Deflate
    // cannot expand data by more than about 1032 to 1, which makes compressedB * 1033 an
    // impossible size.
    const std::uint32_t compressedB = read32(mCentral[1] + 20);
    const struct {
        const char* damage;
        std::function<void(std::string&)> change;
        // The names that getEntries must still give, in directory order.
        std::vector<std::string> listed;
        // The names that must open and read back unchanged. The others must give a null stream,
        // not an exception. This holds for the row "enciphered" too, where only the flag is set
        // and the 11 plain bytes of a.txt do not form an enciphered container.
        std::vector<std::string> opened;
    } cases[] = {
        {"none", [](std::string&) {}, all, all},
        {"junk appended", [](std::string& b) { b += std::string(100, 'j'); }, all, all},
        {"directory offset past the end", [&](std::string& b) { write32(b, mEnd + 16, static_cast<std::uint32_t>(b.size())); }, {}, {}},
        {"directory size past the end", [&](std::string& b) { write32(b, mEnd + 12, 0x7FFFFFFF); }, {}, {}},
        {"another disk", [&](std::string& b) { write16(b, mEnd + 4, 1); }, {}, {}},
        {"ZIP64 locator pointing nowhere",
         [&](std::string& b) {
             // A ZIP64 locator has 20 bytes: signature, disk number, an eight-byte offset and the
             // number of disks. It is inserted directly before the end record, where a reader
             // looks for it, with an offset far beyond the file. The explicit lengths keep the NUL
             // bytes in the strings.
             std::string locator("PK\x06\x07", 4);
             locator += std::string(4, '\0') + std::string(8, '\xee') + std::string("\x01\0\0\0", 4);
             b.insert(mEnd, locator);
         },
         {}, {}},
        {"directory record cut by the end record", [&](std::string& b) { write16(b, mCentral[2] + 28, 0xFFFF); }, {}, {}},
        {"extra field longer than its record", [&](std::string& b) { write16(b, mCentral[2] + 30, 0xFFFF); }, {}, {}},
        {"broken directory signature", [&](std::string& b) { b[mCentral[1]] = 'X'; }, {}, {}},
        {"entry header past the end",
         [&](std::string& b) { write32(b, mCentral[1] + 42, static_cast<std::uint32_t>(b.size())); },
         {"a.txt", "c.txt"}, {"a.txt", "c.txt"}},
        {"compressed size past the end", [&](std::string& b) { write32(b, mCentral[1] + 20, 0xFFFFFFF0); },
         {"a.txt", "c.txt"}, {"a.txt", "c.txt"}},
        {"size beyond what deflate can reach",
         [&](std::string& b) { write32(b, mCentral[1] + 24, compressedB * 1033); },
         {"a.txt", "c.txt"}, {"a.txt", "c.txt"}},
        {"stored sizes that disagree", [&](std::string& b) { write32(b, mCentral[0] + 24, 5); },
         {"dir/b.bin", "c.txt"}, {"dir/b.bin", "c.txt"}},
        {"ZIP64 mark without ZIP64 field", [&](std::string& b) { write32(b, mCentral[2] + 24, 0xFFFFFFFF); },
         {"a.txt", "dir/b.bin"}, {"a.txt", "dir/b.bin"}},
        {"broken local signature", [&](std::string& b) { b[mLocal[1]] = 'X'; }, all, {"a.txt", "c.txt"}},
        {"local name past the end", [&](std::string& b) { write16(b, mLocal[2] + 26, 0xFFFF); }, all,
         {"a.txt", "dir/b.bin"}},
        {"unknown method", [&](std::string& b) { write16(b, mCentral[2] + 10, 12); }, all, {"a.txt", "dir/b.bin"}},
        {"enciphered", [&](std::string& b) { b[mCentral[0] + 8] |= 1; }, all, {"dir/b.bin", "c.txt"}},
        {"cut short by one byte", [](std::string& b) { b.pop_back(); }, {}, {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.damage);
        // Each row starts from the undamaged bytes, so the changes do not add up.
        std::string bytes = mBytes;
        item.change(bytes);
        cZipEntryCollection archive(zemTest::streamOf(bytes));
        EXPECT_EQ(listedNames(archive), item.listed);
        for (const sFile& file : mFiles) {
            SCOPED_TRACE(file.name);
            const auto stream = archive.open(cURI(cString(file.name), true));
            const bool expected =
                std::find(item.opened.begin(), item.opened.end(), file.name) != item.opened.end();
            ASSERT_EQ(stream != nullptr, expected);
            if (stream) {
                // An entry that opens beside a damaged one must still give its original bytes.
                EXPECT_TRUE(sameBytes(readToEnd(*stream), file.bytes));
            }
        }
    }
}

// Content that is not what the directory says is an error naming the entry
// and the archive's file once the entry is read to its end, never bytes
// passed off as the entry's whole content. The deflated bit is one that
// changes a literal of the fixed Huffman code: the data still inflates to
// seven bytes, the wrong ones.
TEST_F(cZipDamageTest, DamagedContentIsAnErrorNamingEntryAndArchive) {
    const std::uint32_t compressedB = read32(mCentral[1] + 20);
    // The entry is the one that must fail; the other two must still read well. The cause is the
    // text expected after "its data". In the first row the stored byte 'h' (0x68) of "alpha alpha"
    // becomes 'x' (0x78), so the length is right and only the checksum tells.
    const struct {
        const char* damage;
        std::function<void(std::string&)> change;
        std::string entry;
        std::string cause;
    } cases[] = {
        {"one bit of a stored entry", [&](std::string& b) { b[dataOf(0) + 3] ^= 0x10; }, "a.txt",
         "does not match its CRC-32."},
        {"one bit of a deflated entry", [&](std::string& b) { b[dataOf(2) + 1] ^= 0x01; }, "c.txt",
         "does not match its CRC-32."},
        {"the directory's CRC-32", [&](std::string& b) { b[mCentral[1] + 16] ^= 0x01; }, "dir/b.bin",
         "does not match its CRC-32."},
        {"size beyond what the data inflates to", [&](std::string& b) { write32(b, mCentral[1] + 24, 20001); },
         "dir/b.bin", "ends after 20000 of its 20001 bytes."},
        // Where the inflated bytes stop depends on the compressor's blocks.
        {"deflate data cut short", [&](std::string& b) { write32(b, mCentral[1] + 20, compressedB / 2); },
         "dir/b.bin", "ends after "},
    };
    const std::string path = at("damaged.zip");
    for (const auto& item : cases) {
        SCOPED_TRACE(item.damage);
        std::string bytes = mBytes;
        item.change(bytes);
        writeText(path, bytes);
        // The archive is opened from a real file here because the message has to name its path.
        const zemIO::cZipFile archive(zemIO::cFile(zemIO::locationFromNativePath(path)));
        for (const sFile& file : mFiles) {
            // Skipping over the first bytes must not leave them out of the check.
            for (const std::size_t skipped : {std::size_t{0}, std::min<std::size_t>(3, file.bytes.size())}) {
                SCOPED_TRACE(file.name + " skipping " + std::to_string(skipped));
                const auto stream = archive.getProducer()->open(cURI(cString(file.name), true));
                ASSERT_TRUE(stream);
                // Opening succeeds even for the damaged entry, since its headers look sound. The
                // error is due when the content has been read as far as it goes.
                try {
                    EXPECT_EQ(stream->skip(skipped), skipped);
                    const std::string read = readToEnd(*stream);
                    // Getting here means that the whole entry was accepted, which is right only
                    // for the undamaged ones.
                    EXPECT_NE(file.name, item.entry) << "read " << read.size() << " bytes as good";
                    EXPECT_TRUE(sameBytes(read, file.bytes.substr(skipped)));
                } catch (const zemCore::cExceptionBase& error) {
                    // The reverse check: no entry but the damaged one may throw.
                    EXPECT_EQ(file.name, item.entry);
                    const std::string expected =
                        "Zip entry '" + item.entry + "' in archive '" + path + "' is damaged: its data " + item.cause;
                    // Only the beginning is compared, because the message for data cut short goes
                    // on with a byte count that depends on the compressor.
                    EXPECT_EQ(std::string(error.message.utf8()).substr(0, expected.size()), expected);
                }
            }
        }
    }
}

TEST_F(cZipDamageTest, EveryCutAndEveryChangedByteIsSurvived) {
    // The full length is left out. Each shorter piece lacks at least the last byte of the end
    // record, so no entry may be listed.
    for (std::size_t length = 0; length < mBytes.size(); ++length) {
        cZipEntryCollection archive(zemTest::streamOf(mBytes.substr(0, length)));
        EXPECT_TRUE(archive.getEntries().empty()) << length;
    }
    for (std::size_t at = 0; at < mBytes.size(); ++at) {
        std::string bytes = mBytes;
        // The mask is not zero, so the byte is different each time. It includes bit 0, which is
        // the enciphered mark in an entry's flags.
        bytes[at] = static_cast<char>(bytes[at] ^ 0xA5);
        cZipEntryCollection archive(zemTest::streamOf(bytes));
        for (const sZipEntry& entry : archive.getEntries()) {
            // Declared outside the try block so that the stream outlives it and can be read below.
            std::unique_ptr<zemIO::cInputStream> stream;
            try {
                stream = archive.openEntry(entry);
            } catch (const zemCore::cExceptionBase& error) {
                // A changed flag may make an entry enciphered, which no key
                // opens here.
                EXPECT_TRUE(entry.encrypted) << at << ": " << error.message.utf8();
                continue;
            }
            // No stream is a valid outcome for a damaged entry, as is an error while reading.
            if (!stream) continue;
            // Never more than the entry's size, whatever its data holds, and
            // content that does not match is an error naming the entry.
            std::uint64_t total = 0;
            try {
                std::array<unsigned char, 4096> piece{};
                while (const std::size_t got = stream->read(piece.data(), piece.size())) total += got;
            } catch (const zemCore::cExceptionBase& error) {
                // The name is taken from the entry as listed, since the changed byte may lie in
                // the name itself.
                EXPECT_NE(std::string(error.message.utf8()).find("'" + entry.name.toStdString() + "'"),
                          std::string::npos) << at << ": " << error.message.utf8();
            }
            // Checked after an exception as well: what was handed out before the error also counts
            // against the limit.
            EXPECT_LE(total, entry.size) << at;
            // Deflate's highest ratio bounds the size an entry may announce, so that a changed
            // size field cannot claim far more than the archive could hold.
            EXPECT_LE(entry.size, bytes.size() * 1032) << at;
        }
    }
}

// Enciphered entries beside a plain one, written record by record from the
// scheme, so that each part of an entry can be damaged on its own.
class cZipEncipheredEntryTest : public testing::Test {
protected:
    using sRawEntry = zemTest::zip::sRawEntry;

    // A null pass phrase sets no key at all, whereas an empty one sets a key that does not fit.
    // The two lead to different errors on opening.
    static std::shared_ptr<cZipEntryCollection> collectionOf(const std::vector<sRawEntry>& entries,
                                                             const char* passPhrase) {
        auto archive = zemIO::makeZipEntryCollection(zemTest::streamOf(zemTest::zip::archiveOf(entries)));
        if (passPhrase) archive->setContentKey(std::make_shared<zemTest::cTextContentKey>(passPhrase));
        return archive;
    }

    // The message of the failure to open the entry; "opened" or "null"
    // when there was none.
    static std::string failureOf(const cZipEntryCollection& archive, const std::string& name) {
        try {
            // A name that is not in the archive also ends as "null", because the empty result of
            // findEntry is passed straight on. The stream is dropped at once, as only the opening
            // is of interest.
            const auto [fileName, folder] = fileNameAndFolder(name);
            return archive.openEntry(archive.findEntry(fileName, folder)) ? "opened" : "null";
        } catch (const zemCore::cExceptionBase& error) {
            return error.message.utf8();
        }
    }

    // The text has 31 bytes, one less than two 16-byte blocks. The size rows of the damage table
    // depend on that.
    const std::string mText = "the text of an enciphered entry";
    const std::string mRuns = runs(60000);
    // Must stay declared after mText and mRuns, since members are initialised in the order of
    // declaration and these entries are built from both. Tests address the entries by index, so
    // the order counts as well.
    const std::vector<sRawEntry> mEntries = {
        zemTest::zip::plainEntry("plain.txt", "plain"),
        zemTest::zip::encipheredEntry("secret/stored.txt", mText, 0, "content key"),
        zemTest::zip::encipheredEntry("secret/deflated.raw", mRuns, 8, "content key"),
        zemTest::zip::encipheredEntry("empty.txt", "", 0, "content key"),
        zemTest::zip::encipheredEntry("short-key.txt", "short", 8, "content key", 9, zemCrypto::KeySize::Bits128),
    };
};

TEST_F(cZipEncipheredEntryTest, TheContentKeyOpensEncipheredEntries) {
    // The collection is given only the pass phrase. Whatever else differs from entry to entry,
    // such as the 128-bit key size of short-key.txt, has to be learnt from the entry itself.
    auto archive = collectionOf(mEntries, "content key");
    const std::vector<sFile> files = {{"plain.txt", "plain"},
                                      {"secret/stored.txt", mText},
                                      {"secret/deflated.raw", mRuns},
                                      {"empty.txt", ""},
                                      {"short-key.txt", "short"}};
    expectFiles(*archive, files);
    EXPECT_EQ(archive->getEntries()[0].encrypted, false);
    EXPECT_EQ(archive->getEntries()[2].encrypted, true);
    // The method reported is that of the content inside the encryption, so the entry is deciphered
    // first and inflated afterwards.
    EXPECT_EQ(archive->getEntries()[2].method, 8);

    // The key set on the collection also serves the producers of its folders.
    const auto secret = archive->getProducer(cURI("secret/", true));
    const auto stream = secret->open(cURI("stored.txt", true));
    ASSERT_TRUE(stream);
    EXPECT_EQ(readToEnd(*stream), mText);
}

TEST_F(cZipEncipheredEntryTest, WithoutTheRightKeyOpeningFailsAndPlainEntriesStillOpen) {
    // No key and a wrong key are told apart. An empty pass phrase counts as a wrong key, not as a
    // missing one.
    const struct {
        const char* passPhrase;
        const char* failure;
    } cases[] = {
        {nullptr, "Missing content key for an enciphered entry"},
        {"wrong key", "Encrypted file failed authentication"},
        {"", "Encrypted file failed authentication"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.passPhrase ? item.passPhrase : "no key");
        const auto archive = collectionOf(mEntries, item.passPhrase);
        for (const char* name : {"secret/stored.txt", "secret/deflated.raw", "empty.txt", "short-key.txt"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(failureOf(*archive, name), item.failure);
            // Existence is answered from the directory and needs no key.
            EXPECT_TRUE(archive->exists(cURI(name, true)));
            try {
                // Opening by URI must fail with the same message as opening by entry, and must not
                // turn the error into a null stream.
                archive->open(cURI(name, true));
                ADD_FAILURE() << "opened through the producer";
            } catch (const zemCore::cExceptionBase& error) {
                EXPECT_EQ(std::string(error.message.utf8()), item.failure);
            }
        }
        // The key is asked for only by enciphered entries, so the plain one opens in each of the
        // three cases.
        EXPECT_EQ(failureOf(*archive, "plain.txt"), "opened");
    }
}

TEST_F(cZipEncipheredEntryTest, DamageIsFoundBeforeAnythingIsDeciphered) {
    // The container is a 48-byte header, the ciphertext in 16-byte blocks and a 32-byte tag. For
    // the 31-byte text that makes 48 + 32 + 32 = 112 bytes, and the last ciphertext byte stands at
    // 112 - 32 - 1 = 79.
    constexpr std::size_t header = 48, tag = 32;
    const struct {
        const char* damage;
        std::function<void(sRawEntry&)> change;
        // Three kinds of outcome: a header that cannot be read is a format error, changed bytes
        // under a readable header fail authentication, and a size that does not fit the directory
        // gives a null stream. With the size raised from 31 to 47 the container should have 128
        // bytes instead of 112. Lowered to 30 it still fits 112, so only the real length of the
        // text tells.
        const char* failure;
    } cases[] = {
        // Deciphering first would meet broken padding here and say so.
        {"last ciphertext byte", [](sRawEntry& e) { e.stored[e.stored.size() - tag - 1] ^= 1; },
         "Encrypted file failed authentication"},
        {"first ciphertext byte", [](sRawEntry& e) { e.stored[header] ^= 0x80; },
         "Encrypted file failed authentication"},
        {"initialisation vector", [](sRawEntry& e) { e.stored[24] ^= 1; }, "Encrypted file failed authentication"},
        {"tag", [](sRawEntry& e) { e.stored.back() ^= 1; }, "Encrypted file failed authentication"},
        {"magic", [](sRawEntry& e) { e.stored[0] = 'X'; }, "Invalid encrypted file format"},
        {"ciphertext length", [](sRawEntry& e) { e.stored[40] ^= 0x10; }, "Invalid encrypted file format"},
        {"salt", [](sRawEntry& e) { e.stored[16] ^= 1; }, "Encrypted file failed authentication"},
        {"directory size of a stored entry, same container size",
         [](sRawEntry& e) { --e.size; }, "null"},
        {"directory size of a stored entry, other container size",
         [](sRawEntry& e) { e.size += 16; }, "null"},
        {"container cut by a block", [](sRawEntry& e) { e.stored.erase(header, 16); }, "null"},
        {"container cut by a byte", [](sRawEntry& e) { e.stored.pop_back(); }, "null"},
        {"plain bytes marked enciphered", [&](sRawEntry& e) { e.stored = mText + std::string(100, ' '); }, "null"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.damage);
        std::vector<sRawEntry> entries = mEntries;
        // Index 1 is secret/stored.txt. The fixture's own entries stay unchanged.
        item.change(entries[1]);
        const auto archive = collectionOf(entries, "content key");
        EXPECT_EQ(failureOf(*archive, "secret/stored.txt"), item.failure);
        // The damage must stay confined to its entry: a neighbour under the same key still opens.
        EXPECT_EQ(failureOf(*archive, "secret/deflated.raw"), "opened");
    }
}

// The directory is not authenticated: sizes and CRC-32 changed after the
// entry was enciphered are found when the deciphered content is read to its
// end, as in a plain entry.
TEST_F(cZipEncipheredEntryTest, DeflatedEntriesNeverGiveMoreThanTheirSize) {
    std::vector<sRawEntry> entries = mEntries;
    // The directory now says 59000, while the data still inflates to 60000 bytes. Opening cannot
    // notice this, because the size of a deflated entry says nothing definite about the size of
    // its container.
    entries[2].size -= 1000;
    const auto archive = collectionOf(entries, "content key");
    const auto stream = archive->open(cURI("secret/deflated.raw", true));
    ASSERT_TRUE(stream);
    std::string read(mRuns.size(), '\0');
    // Asks for 58999 bytes, one short of the announced size. They are handed out in a single read
    // without an error, since the end has not been reached.
    EXPECT_EQ(stream->read(reinterpret_cast<unsigned char*>(read.data()), mRuns.size() - 1001),
              mRuns.size() - 1001);
    unsigned char last = 0;
    // This would be byte 59000, the last one announced. Reaching it ends the entry and brings the
    // check that fails, so the caller never sees the shortened content as complete.
    EXPECT_THROW(stream->read(&last, 1), zemCore::cExceptionBase);
}

TEST_F(cZipEncipheredEntryTest, DecipheredContentIsCheckedAgainstTheDirectory) {
    const struct {
        const char* damage;
        // The position in mEntries of the entry to change; the message must name this same entry.
        std::size_t index;
        std::function<void(sRawEntry&)> change;
        const char* failure;
    } cases[] = {
        {"CRC-32 of a stored entry", 1, [](sRawEntry& e) { e.crc32 ^= 1; },
         "Zip entry 'secret/stored.txt' is damaged: its data does not match its CRC-32."},
        {"CRC-32 of a deflated entry", 2, [](sRawEntry& e) { e.crc32 ^= 1; },
         "Zip entry 'secret/deflated.raw' is damaged: its data does not match its CRC-32."},
        {"size beyond the deflated content", 2, [](sRawEntry& e) { e.size += 1; },
         "Zip entry 'secret/deflated.raw' is damaged: its data ends after 60000 of its 60001 bytes."},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.damage);
        std::vector<sRawEntry> entries = mEntries;
        item.change(entries[item.index]);
        const auto archive = collectionOf(entries, "content key");
        const auto stream = archive->open(cURI(cString(entries[item.index].name), true));
        // Opening succeeds because the container itself is untouched and passes authentication.
        // Only the directory's values were changed, and those are compared at the end of the data.
        ASSERT_TRUE(stream);
        try {
            readToEnd(*stream);
            ADD_FAILURE() << "read as good";
        } catch (const zemCore::cExceptionBase& error) {
            // The whole message is compared. It names no archive here, unlike the one for an
            // archive opened from a file, because the bytes come from a stream in memory.
            EXPECT_EQ(std::string(error.message.utf8()), item.failure);
        }
    }
}

}  // namespace
