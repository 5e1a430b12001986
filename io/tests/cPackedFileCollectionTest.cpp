/*
 * Writes packed containers in memory, opens them again and checks names, contents and the handling
 * of damaged bytes. A container is a magic text, an entry count and a directory of names, offsets
 * and sizes, followed by the entries' data. The helper packed produces the bytes that most tests
 * start from, and cPackedFileCollection reads them through a stream. Damage to the directory's
 * structure loses the whole listing, whereas a bad range loses just the entry it belongs to.
 */
#include "io/cPackedFileCollection.h"

#include "io/cBufferOutputStream.h"
#include "io/cURI.h"
#include "io/tests/ArchiveTestSupport.h"
#include "testing/StreamTestSupport.h"
#include "io/writePackedFile.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using zemCore::cString;
using zemIO::cPackedFileCollection;
using zemIO::cURI;
using zemIO::sPackedFileInput;
using zemTest::bufferOf;
using zemTest::readToEnd;

std::string packed(const std::vector<sPackedFileInput>& entries) {
    auto buffer = std::make_shared<zemTest::ByteBuffer>();
    zemIO::cBufferOutputStream output(buffer);
    zemIO::writePackedFile(entries, output);
    // Cuts the text at the output position, so that spare room in the buffer behind the written
    // bytes does not count as part of the container.
    return zemTest::textOf(*buffer).substr(0, static_cast<std::size_t>(output.getPosition()));
}

std::vector<std::string> listedNames(const cPackedFileCollection& container) {
    std::vector<std::string> names;
    for (const auto& entry : container.getEntries()) names.push_back(entry.name.toStdString());
    return names;
}

TEST(cPackedFileCollectionTest, WrittenContainersHaveTheDocumentedLayout) {
    const std::string bytes = packed({{"m1.iv", bufferOf("ab")}, {"\xc3\xa9", bufferOf("c")}});
    // Numbers are little-endian and offsets count from the start of the container. The directory
    // begins at 14 + 4 = 18; its records take 2 + 5 + 16 = 23 and 2 + 2 + 16 = 20 bytes, so the
    // data begins at 61 (0x3d) and the second entry at 63 (0x3f). Name lengths count UTF-8 bytes,
    // hence 2 for one accented letter. The explicit lengths keep the zero bytes, at which a plain
    // literal would end.
    const std::string expected = std::string("ZEM_PackedFile") + std::string("\x02\0\0\0", 4) +
                                 std::string("\x05\0m1.iv", 7) + std::string("\x3d\0\0\0\0\0\0\0", 8) +
                                 std::string("\x02\0\0\0\0\0\0\0", 8) + std::string("\x02\0\xc3\xa9", 4) +
                                 std::string("\x3f\0\0\0\0\0\0\0", 8) + std::string("\x01\0\0\0\0\0\0\0", 8) + "abc";
    EXPECT_EQ(bytes, expected);
}

TEST(cPackedFileCollectionTest, OpensEntriesByNameInDirectoryOrder) {
    const std::string noise = zemTest::noise(100000);
    const auto container = std::make_shared<cPackedFileCollection>(
        zemTest::streamOf(packed({{"m0042.iv", bufferOf("mesh 42")},
                                  {"textures/skin.png", bufferOf(noise)},
                                  {"empty", nullptr},
                                  {"m0042.iv", bufferOf("second of that name")}})));
    EXPECT_EQ(listedNames(*container),
              (std::vector<std::string>{"m0042.iv", "textures/skin.png", "empty", "m0042.iv"}));
    // Of two entries with one name, the listing shows both but open finds the first. A leading
    // slash is ignored, case matters, and an entry written from a null buffer exists with no
    // bytes, unlike a missing one, which opens as null.
    const struct {
        const char* uri;
        const char* contents;
    } cases[] = {{"m0042.iv", "mesh 42"}, {"/m0042.iv", "mesh 42"}, {"empty", ""}, {"M0042.iv", nullptr},
                 {"missing", nullptr}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.uri);
        const cURI uri(item.uri, true);
        EXPECT_EQ(container->exists(uri), item.contents != nullptr);
        const auto stream = container->open(uri);
        ASSERT_EQ(stream != nullptr, item.contents != nullptr);
        if (stream) {
            EXPECT_EQ(stream->available(), std::string(item.contents).size());
            EXPECT_EQ(readToEnd(*stream), item.contents);
        }
    }
    // The producer resolves names below its base, so "skin.png" reaches the entry
    // "textures/skin.png".
    const auto textures = container->getProducer(cURI("textures/", true));
    const auto skin = textures->open(cURI("skin.png", true));
    ASSERT_TRUE(skin);
    EXPECT_TRUE(zemTest::sameBytes(readToEnd(*skin), noise));
}

TEST(cPackedFileCollectionTest, ManyThreadsReadOneContainerAtOnce) {
    const std::vector<std::string> contents = {zemTest::noise(50000, 1), zemTest::noise(70000, 2), "small"};
    const auto container = std::make_shared<cPackedFileCollection>(zemTest::streamOf(
        packed({{"a", bufferOf(contents[0])}, {"b", bufferOf(contents[1])}, {"c", bufferOf(contents[2])}})));
    // Each thread counts in its own element, which needs no lock. With vector<bool> neighbouring
    // elements could share a byte, and the threads would race.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        // The index t is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                for (std::size_t i = 0; i < contents.size(); ++i) {
                    const auto stream = container->open(cURI(cString(std::string(1, static_cast<char>('a' + i))), true));
                    if (!stream || readToEnd(*stream, 501 + t) != contents[i]) ++mismatches[t];
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

TEST(cPackedFileCollectionTest, DamageGivesNoEntryNeverACrash) {
    const std::string good = packed({{"a", bufferOf("alpha")}, {"bb", bufferOf("beta")}});
    // Offsets in the good container: the count at 14, entry a's record at
    // 18 (its offset at 21, its size at 29), entry bb's at 37.
    const auto put64 = [](std::string& bytes, std::size_t at, std::uint64_t value) {
        for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    // The good container has 66 bytes, with alpha at 57 and beta at 62. A size of 10 for entry a
    // ends at 67, one byte too far. In the wrapping case 10 + (2^64 - 6) overflows to 4, so a
    // plain check of the sum would let it pass. With a count of 3, the third record would start in
    // the data, where "al" reads as a name length of 27745.
    const struct {
        const char* damage;
        std::function<void(std::string&)> change;
        std::vector<std::string> listed;
    } cases[] = {
        {"none", [](std::string&) {}, {"a", "bb"}},
        {"wrong magic", [](std::string& b) { b[3] = 'm'; }, {}},
        {"count beyond the stream", [](std::string& b) { b[14] = b[15] = b[16] = b[17] = '\xff'; }, {}},
        {"count one too many", [](std::string& b) { b[14] = 3; }, {}},
        {"directory cut", [](std::string& b) { b.resize(40); }, {}},
        {"offset past the end", [&](std::string& b) { put64(b, 21, 1000); }, {"bb"}},
        {"size past the end", [&](std::string& b) { put64(b, 29, 10); }, {"bb"}},
        {"offset and size wrapping around", [&](std::string& b) {
             put64(b, 21, 10);
             put64(b, 29, ~std::uint64_t{0} - 5);
         }, {"bb"}},
        {"name longer than the directory", [](std::string& b) { b[18] = '\xff'; b[19] = '\xff'; }, {}},
        {"empty", [](std::string& b) { b.clear(); }, {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.damage);
        std::string bytes = good;
        item.change(bytes);
        cPackedFileCollection container(zemTest::streamOf(bytes));
        EXPECT_EQ(listedNames(container), item.listed);
        for (const auto& name : item.listed) {
            const auto stream = container.open(cURI(cString(name), true));
            ASSERT_TRUE(stream);
            EXPECT_EQ(readToEnd(*stream), name == "a" ? "alpha" : "beta");
        }
    }
    // Cuts the container at each possible length. Whatever is still listed must lie within the
    // remaining bytes: at 62, entry a just fits (57 + 5), while bb would need 66.
    for (std::size_t length = 0; length < good.size(); ++length) {
        cPackedFileCollection container(zemTest::streamOf(good.substr(0, length)));
        for (const auto& entry : container.getEntries()) EXPECT_LE(entry.offset + entry.size, length);
    }
    // A null stream behaves like a container without entries.
    cPackedFileCollection none(nullptr);
    EXPECT_TRUE(none.getEntries().empty());
}

TEST(cPackedFileCollectionTest, WritingFailuresThrow) {
    zemTest::cRecordingOutputStream full(10);
    try {
        zemIO::writePackedFile({{"a", bufferOf("alpha")}}, full);
        ADD_FAILURE() << "written";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "Could not write the packed file.");
    }
    zemTest::cRecordingOutputStream output;
    try {
        // The name length is stored in two bytes, so 65535 is the longest that fits. One more has
        // to be refused, since it would be stored as 0 and make the directory unreadable.
        zemIO::writePackedFile({{cString(std::string(65536, 'n')), nullptr}}, output);
        ADD_FAILURE() << "written";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message.toStdString(), "Packed file entry name too long: " + std::string(65536, 'n'));
    }
}

}  // namespace
