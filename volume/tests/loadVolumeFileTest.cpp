/*
 * Builds volume files in memory, loads them through loadVolumeFile or the separate header and
 * brick readers, and checks the voxels, geometry, progress or error text that comes back. For mask
 * files a label grid is the reference: one helper lays it out as bricks, another compares a loaded
 * volume with it voxel by voxel. Many damage cases take a file that loads and change or cut it at
 * a fixed byte offset, so a change in the header layout shifts those offsets too. Expected errors
 * are compared as whole strings, so rewording a message in the loader breaks tests here.
 */
#include "volume/cColor6BitBrickVolume.h"
#include "volume/cRawVolume.h"
#include "volume/cUncompressedVolume.h"
#include "volume/cVariableBitBrickVolume.h"
#include "volume/loadVolumeFile.h"
#include "volume/readVolumeBricks.h"
#include "volume/readVolumeHeader.h"
#include "volume/testing/VolumeFileWriter.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "io/cBufferInputStream.h"
#include "io/cFileInputStream.h"
#include "testing/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace zemImaging;
using namespace zemImagingTest;

namespace {

// The bytes are copied, so the caller's array may change or go away while the stream is in use.
// Loading moves a stream on, so each load needs a fresh one from here. The size is cast to int,
// which limits a test file to less than 2 GiB.
std::shared_ptr<zemIO::cInputStream> streamOf(const Bytes& bytes) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    buffer->resize(static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer->data());
    return std::make_shared<zemIO::cBufferInputStream>(buffer);
}

// Turns the outcome of a load into a string: the error text, or a marker that none of the expected
// errors equals. Only cExceptionBase is caught, so something like std::bad_alloc from an oversized
// allocation leaves this function and fails the test instead of passing for an expected error.
std::string loadFailure(const Bytes& bytes) {
    try {
        loadVolumeFile(streamOf(bytes), nullptr);
    } catch (const zemCore::cExceptionBase& error) {
        return error.message.utf8();
    }
    return "(nothing thrown)";
}

// A label grid, x fastest.
struct sLabels {
    std::uint32_t size[3];
    std::vector<std::uint16_t> values;
    // Coordinates beyond the grid give 0 instead of reading past the vector. maskFile relies on
    // this to fill the part of a brick that sticks out over the volume's edge. The index is
    // widened to size_t before it is multiplied, so it does not wrap at 32 bits.
    std::uint16_t at(std::uint32_t x, std::uint32_t y, std::uint32_t z) const {
        if (x >= size[0] || y >= size[1] || z >= size[2]) return 0;
        return values[(std::size_t(z) * size[1] + y) * size[0] + x];
    }
};

// A whole mask file of the labels: the header, the label box table from
// version 3, the bricks in index order (voxels beyond the edge 0).
Bytes maskFile(const sLabels& labels, std::uint32_t edge, int version, bool little,
               const std::function<std::vector<std::uint16_t>(std::set<std::uint16_t>)>& order = {}) {
    sHeaderFields h;
    h.version = version;
    h.little = little;
    h.edge = edge;
    std::copy(std::begin(labels.size), std::end(labels.size), h.size);
    Bytes out = typedHeader(h);
    if (version >= 3) {
        // The table is written with true whatever `little` says, so that flag reaches the header
        // fields and the bricks but not these words. It takes 2 + 2 + 6 * 4 = 28 bytes, a number
        // the wrong-code damage case uses to find the first brick.
        put16(out, 1, true);
        put16(out, 9, true);
        for (std::uint32_t c : {1u, 2u, 3u, 4u, 5u, 6u}) put32(out, c, true);
    }
    // Rounds up, so a partly covered brick still counts: 11 voxels with edge 8 give (11 + 7) / 8 =
    // 2 bricks.
    const std::uint32_t counts[3] = {(labels.size[0] + edge - 1) / edge, (labels.size[1] + edge - 1) / edge,
                                     (labels.size[2] + edge - 1) / edge};
    for (std::uint32_t bz = 0; bz < counts[2]; ++bz)
        for (std::uint32_t by = 0; by < counts[1]; ++by)
            for (std::uint32_t bx = 0; bx < counts[0]; ++bx) {
                std::vector<std::uint16_t> voxels;
                std::set<std::uint16_t> present;
                for (std::uint32_t z = 0; z < edge; ++z)
                    for (std::uint32_t y = 0; y < edge; ++y)
                        for (std::uint32_t x = 0; x < edge; ++x) {
                            // The fill value 0 is entered in the set like a real label. For an
                            // 11-voxel row with label 7 from x = 8 on, the second brick therefore
                            // gets the palette {0, 7}, not {7}.
                            voxels.push_back(labels.at(bx * edge + x, by * edge + y, bz * edge + z));
                            present.insert(voxels.back());
                        }
                // Without `order` the palette is ascending, because a std::set iterates that way.
                // A voxel's index is its label's position in the palette, so another order changes
                // the brick's words but not the voxels read back.
                const auto palette = order ? order(present) : std::vector<std::uint16_t>(present.begin(), present.end());
                appendWords(out, maskBrick(voxels, palette), little);
            }
    return out;
}

// The sizes are asserted first because the loops run over the expected grid. A failed ASSERT
// leaves only this helper, so the calling test goes on after it.
void expectLabels(const c3DImage& volume, const sLabels& labels) {
    ASSERT_EQ(volume.getWidth(), labels.size[0]);
    ASSERT_EQ(volume.getHeight(), labels.size[1]);
    ASSERT_EQ(volume.getDepth(), labels.size[2]);
    for (std::uint32_t z = 0; z < labels.size[2]; ++z)
        for (std::uint32_t y = 0; y < labels.size[1]; ++y)
            for (std::uint32_t x = 0; x < labels.size[0]; ++x) {
                // Starts at a value that the grids here do not use, so a read that returns true
                // without writing the voxel is noticed.
                std::uint16_t value = 0xFFFF;
                ASSERT_TRUE(volume.getVoxelRel(x, y, z, reinterpret_cast<std::uint8_t*>(&value)));
                ASSERT_EQ(value, labels.at(x, y, z)) << "voxel " << x << ", " << y << ", " << z;
            }
}

// Brick 0 (edge 8) holds n different labels, the brick beside it (cut by the
// volume's edge at 3 voxels) one.
sLabels paletteOfSize(std::uint32_t n) {
    sLabels labels{{11, 8, 8}, {}};
    labels.values.resize(11 * 8 * 8);
    for (std::uint32_t z = 0; z < 8; ++z)
        for (std::uint32_t y = 0; y < 8; ++y)
            for (std::uint32_t x = 0; x < 11; ++x) {
                // Within brick 0 this counts 0 to 511 in voxel order, so i % n reaches each of the
                // n labels as long as n is at most 512. With n = 5 the labels are 1000 to 1004 in
                // turn. Above 512 the brick would silently hold fewer labels than asked for.
                const std::uint32_t i = x + 8 * y + 64 * z;
                labels.values[(z * 8 + y) * 11 + x] = x < 8 ? static_cast<std::uint16_t>(1000 + i % n) : 7;
            }
    return labels;
}

// One mask file to build: the number of labels in brick 0, the file version and the byte order.
struct sMaskCase {
    std::uint32_t paletteSize;
    int version;
    bool little;
};

class cMaskFileTest : public testing::TestWithParam<sMaskCase> {};

}  // namespace

// Every index width at the limits of its palette, in both byte orders and
// versions with and without the label box table.
TEST_P(cMaskFileTest, ReadsEveryVoxelBack) {
    const auto& c = GetParam();
    const sLabels labels = paletteOfSize(c.paletteSize);
    const auto volume = loadVolumeFile(streamOf(maskFile(labels, 8, c.version, c.little)), nullptr);
    // The cast checks that the type line led to the mask class. The pointer is borrowed from
    // `volume`, which has to stay alive while it is used.
    auto* mask = dynamic_cast<cVariableBitBrickVolume*>(volume.get());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getFileVersion(), c.version);
    // 11 x 8 x 8 voxels with edge 8 make two bricks, the second one cut at 3 voxels.
    EXPECT_EQ(mask->getBrickCount(), 2u);
    expectLabels(*mask, labels);
    EXPECT_EQ(mask->getLabelBoxes().size(), c.version >= 3 ? 1u : 0u);
    // The copy is compact and reads the same.
    const auto copy = mask->clone();
    expectLabels(*copy, labels);
}

// The sizes lie on both sides of each step in index width: 1 | 2 | 3, 4 | 5, 16 | 17, 256 | 257.
// The last, 512, gives every voxel of an edge-8 brick its own label, the most it can hold.
// GoogleTest accepts only letters, digits and underscores in the generated names and needs them
// unique, so a new case must differ in size, version or byte order; {3, 3, false} becomes n3v3be.
INSTANTIATE_TEST_SUITE_P(Palettes, cMaskFileTest,
                         testing::Values(sMaskCase{1, 3, true}, sMaskCase{2, 3, true}, sMaskCase{3, 3, false},
                                         sMaskCase{4, 2, true}, sMaskCase{5, 3, true}, sMaskCase{16, 4, false},
                                         sMaskCase{17, 3, true}, sMaskCase{256, 3, true},
                                         sMaskCase{257, 3, false}, sMaskCase{512, 2, true}),
                         [](const testing::TestParamInfo<sMaskCase>& info) {
                             return "n" + std::to_string(info.param.paletteSize) + "v" +
                                    std::to_string(info.param.version) + (info.param.little ? "le" : "be");
                         });

TEST(cVariableBitBrickVolumeTest, DecodesTheBrickLayouts) {
    // Header 0: word 1 for every voxel; two labels: voxel (1, 0, 0) is bit 14
    // of the first index word; 16-bit indices: 1 + n + V words.
    cVariableBitBrickVolume volume(8);
    // 512 is the voxel count of an edge-8 brick. One label needs the header and the label itself
    // and no indices. Two labels need one bit per voxel, 512 / 16 = 32 words. 300 labels do not
    // fit 8 bits, so each voxel takes a whole word.
    EXPECT_EQ(cVariableBitBrickVolume::brickWordsFor(1, 512), 2u);
    EXPECT_EQ(cVariableBitBrickVolume::brickWordsFor(2, 512), 1u + 2 + 32);
    EXPECT_EQ(cVariableBitBrickVolume::brickWordsFor(300, 512), 1u + 300 + 512);

    sLabels two{{8, 8, 8}, std::vector<std::uint16_t>(512, 5)};
    two.values[1] = 9;
    // The palette is given in order, so 5 has index 0 and 9 has index 1, and voxel 1 alone sets a
    // bit. Word 0 is the header and words 1 and 2 are the palette, which puts the first index word
    // at 3. Voxels fill that word from the top bit down: voxel 0 is bit 15, voxel 1 bit 14.
    const auto words = maskBrick(two.values, {5, 9});
    EXPECT_EQ(words[3], 0x4000);  // bit 14 of the first index word
    expectLabels(*loadVolumeFile(streamOf(maskFile(two, 8, 3, true)), nullptr), two);

    // Outside: false, output untouched.
    const auto loaded = loadVolumeFile(streamOf(maskFile(two, 8, 3, true)), nullptr);
    // x = 8 is the first position past the edge. The preset value shows that a refused read leaves
    // the caller's buffer alone.
    std::uint16_t untouched = 0x1234;
    EXPECT_FALSE(loaded->getVoxelRel(8, 0, 0, reinterpret_cast<std::uint8_t*>(&untouched)));
    EXPECT_EQ(untouched, 0x1234);
}

TEST(cBrickVolumeTest, CountsBricksAndPlacesVoxelsInThem) {
    cColor6BitBrickVolume volume;
    volume.setThrowsOutside(false);
    sHeaderFields h;
    h.type = "Color6BitBrickVolume";
    // 20 voxels need three bricks of edge 8, the last one covered for 4 voxels only.
    h.size[0] = 20;
    Bytes file = typedHeader(h);
    // Three bricks along x, one colour each; the voxel x = 19 lies in brick 2.
    for (std::uint8_t k = 0; k < 3; ++k) append(file, colourBrick({}, {sColour{std::uint8_t(10 * k + 1), 2, 3}}));
    const auto loaded = loadVolumeFile(streamOf(file), nullptr);
    auto* colour = dynamic_cast<cColor6BitBrickVolume*>(loaded.get());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getBricksX(), 3u);
    std::uint8_t voxel[3];
    ASSERT_TRUE(colour->getVoxelRel(19, 0, 0, voxel));
    // The bricks' first channel is 10 * k + 1, so 1, 11 and 21. Reading 21 at x = 19 proves that
    // the voxel came from brick 19 / 8 = 2.
    EXPECT_EQ(voxel[0], 21);
    // The loaded volume answers false for a brick outside its bounds until setThrowsOutside(true)
    // turns the same check into an exception. Brick 3 is the first one past the three along x.
    EXPECT_FALSE(colour->checkBrick(3, 0, 0));
    colour->setThrowsOutside(true);
    try {
        colour->checkBrick(0, 1, 0);
        FAIL() << "no exception";
    } catch (const zemCore::cExceptionBase& error) {
        EXPECT_EQ(std::string(error.message.utf8()), "Specified brick is outside the bounds of the volume (3 x 1 x 1).");
    }
}

// Once its store is filled a brick volume keeps the geometry its bricks were
// laid out for; an empty store may still be reshaped.
TEST(cBrickVolumeTest, AFilledStoreRefusesNewGeometry) {
    cColor6BitBrickVolume colour;
    cVariableBitBrickVolume mask(8);
    for (cBrickVolume* volume : std::initializer_list<cBrickVolume*>{&colour, &mask}) {
        // The empty store has to come first. Both rounds use the same volume, and the
        // setBrickGeometry call ahead of the try block would throw in the second round if the
        // first had already filled the store.
        for (const std::uint64_t store : {std::uint64_t(0), std::uint64_t(64)}) {
            SCOPED_TRACE(testing::Message() << volume->getBytesPerVoxel() << "-byte voxels, store " << store);
            volume->setBrickGeometry({16, 8, 8}, {}, {1, 1, 1}, 8);
            volume->allocateBrickStore(store);
            try {
                volume->setBrickGeometry({24, 8, 8}, {1, 2, 3}, {2, 2, 2}, 8);
                // Reached only when the new geometry was accepted, while the checks in the catch
                // block run only when it was refused. Between them both wrong outcomes are caught:
                // a filled store reshaped and an empty one refused.
                EXPECT_EQ(store, 0u) << "a filled store was reshaped";
                EXPECT_EQ(volume->getBricksX(), 3u);
            } catch (const zemCore::cExceptionBase& error) {
                EXPECT_NE(store, 0u);
                EXPECT_EQ(std::string(error.message.utf8()), "Volume is readonly.");
                // A refusal must leave the old geometry whole: still 16 voxels and 2 bricks along
                // x, not the 24 and 3 that were asked for.
                EXPECT_EQ(volume->getWidth(), 16u);
                EXPECT_EQ(volume->getBricksX(), 2u);
                EXPECT_TRUE(volume->isStoreFilled());
            }
        }
    }
}

TEST(cColor6BitBrickVolumeTest, ReadsPalettesReversedAtTheirLimits) {
    // The argument is the number of colours less one, as the file stores it: 0 means one colour,
    // 63 the full 64. One colour takes the count byte and three channel bytes and no indices.
    EXPECT_EQ(cColor6BitBrickVolume::brickBytesFor(0), 4u);
    EXPECT_EQ(cColor6BitBrickVolume::brickBytesFor(63), 578u);
    // The fixed seed makes each run draw the same voxels.
    std::mt19937 random(70);
    for (std::size_t colours : {1u, 2u, 63u, 64u}) {
        SCOPED_TRACE(testing::Message() << colours << " colours");
        std::vector<sColour> palette;
        // The three channels start at 10, 20 and 30, so they differ within each colour and a
        // palette read without undoing the reversal cannot pass.
        for (std::size_t i = 0; i < colours; ++i)
            palette.push_back({std::uint8_t(10 + i), std::uint8_t(20 + i), std::uint8_t(30 + i)});
        std::vector<sColour> voxels(512);
        // The first voxels take each palette entry once, so every colour is read back at least
        // once whatever the random draws give.
        for (std::size_t i = 0; i < 512; ++i) voxels[i] = palette[i < colours ? i : random() % colours];
        const Bytes brick = colourBrick(voxels, palette);
        EXPECT_EQ(brick.size(), cColor6BitBrickVolume::brickBytesFor(std::uint8_t(colours - 1)));
        // Byte 0 is the count, so byte 1 is the first palette byte. It holds the last channel of
        // colour 0.
        EXPECT_EQ(brick[1], palette[0].b2);  // stored reversed
        for (int version : {2, 3, 4}) {
            for (bool tables : {false, true}) {
                // The brick-index tables are tried with version 4 only.
                if (tables && version < 4) continue;
                sHeaderFields h;
                h.type = "Color6BitBrickVolume";
                h.version = version;
                h.size[0] = h.size[1] = h.size[2] = 8;
                h.brickIndexFlag = tables;
                Bytes file = typedHeader(h);
                if (tables) {
                    put32(file, 0), put32(file, 0);  // the slab offset (64-bit)
                    // One brick means one slab and one entry: the brick ends at its own size,
                    // counted from the start of the slab.
                    put32(file, std::uint32_t(brick.size()));
                }
                append(file, brick);
                const auto loaded = loadVolumeFile(streamOf(file), nullptr);
                for (std::uint32_t i = 0; i < 512; ++i) {
                    std::uint8_t voxel[3];
                    // Splits the running index back into coordinates, x fastest: 75 = 1 * 64 + 1 *
                    // 8 + 3 is voxel (3, 1, 1).
                    ASSERT_TRUE(loaded->getVoxelRel(i & 7, (i >> 3) & 7, i >> 6, voxel));
                    ASSERT_EQ((sColour{voxel[0], voxel[1], voxel[2]}), voxels[i]) << "voxel " << i;
                }
            }
        }
    }
}

namespace {

// The mask file of the palette cases: 11 x 8 x 8 voxels, edge 8, two
// bricks of 5 and 1 labels, version 3, little-endian.
Bytes goodMask() { return maskFile(paletteOfSize(5), 8, 3, true); }

// Where the label box table starts in goodMask(). The first term goes with the mask type line. The
// colour type name is two characters shorter, so colour files use 21 there and their field offsets
// are two lower: the edge is at 22 instead of 24, the voxel size at 50 instead of 52.
constexpr std::size_t maskHeaderBytes = 23 + 41 + 48 + 2000;

// Overwrites four bytes, lowest first, which matches the little-endian files it is used on. The
// file is taken by value, so the caller's copy stays undamaged and calls can be nested. `at` + 3
// must lie within the file, as nothing checks it.
Bytes withField(Bytes file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return file;
}

Bytes truncated(Bytes file, std::size_t length) {
    file.resize(length);
    return file;
}

Bytes colourWithK(std::uint8_t k) {
    sHeaderFields h;
    h.type = "Color6BitBrickVolume";
    Bytes file = typedHeader(h);
    file.push_back(k);
    // 600 bytes are more than the 578 of the largest valid brick. With k = 64 the load therefore
    // has to fail on the colour count and not on the end of the file.
    file.resize(file.size() + 600, 0);
    return file;
}

Bytes uncompressedFile(std::int32_t kind, std::uint32_t payloadBytes) {
    sHeaderFields h;
    h.type = "UncompressedVolume";
    h.size[0] = 4;
    Bytes file = typedHeader(h);
    put32(file, static_cast<std::uint32_t>(kind));
    file.resize(file.size() + payloadBytes, 1);
    return file;
}

// A version-2 mask of 2 x 2 x 2 voxels, edge 2: one brick of two labels
// whose word of indices is missing.
Bytes edgeTwoBrick() {
    sHeaderFields h;
    h.version = 2;
    h.edge = 2;
    h.size[0] = h.size[1] = h.size[2] = 2;
    Bytes file = typedHeader(h);
    // The header word 1 stands for two labels, since the count is stored less one, and 3 and 4 are
    // the labels. Eight one-bit indices fill only half a word but still need a whole one, and that
    // word is left out.
    for (std::uint16_t word : {1, 3, 4}) put16(file, word);
    return file;
}

// A colour file of 8 x 16 x 16 voxels (two bricks per slab, two slabs) of
// one colour each, with the tables given.
Bytes colourWithTables(std::uint64_t firstSlab, std::uint64_t secondSlab, std::uint32_t secondBrickEnd) {
    sHeaderFields h;
    h.type = "Color6BitBrickVolume";
    h.version = 4;
    h.brickIndexFlag = true;
    h.size[0] = 8;
    h.size[1] = h.size[2] = 16;
    Bytes file = typedHeader(h);
    // Slab offsets are 64-bit and written as two 32-bit halves, the low one first.
    put32(file, static_cast<std::uint32_t>(firstSlab)), put32(file, static_cast<std::uint32_t>(firstSlab >> 32));
    put32(file, static_cast<std::uint32_t>(secondSlab)), put32(file, static_cast<std::uint32_t>(secondSlab >> 32));
    // Brick ends count from the start of their own slab, so the second slab begins again at 4. A
    // one-colour brick takes 4 bytes and a slab holds two, which makes slab offsets 0 and 8 with
    // ends 4 and 8 the consistent values.
    for (std::uint32_t end : {4u, secondBrickEnd, 4u, 8u}) put32(file, end);
    for (int brick = 0; brick < 4; ++brick) append(file, colourBrick({}, {sColour{1, 2, 3}}));
    return file;
}

// One damaged file with the exact text its load must give. The bytes are held by value, so the
// temporaries built in the table can be stored directly.
struct sDamage {
    const char* name;
    Bytes file;
    const char* message;
};

}  // namespace

// Nothing in a file is trusted: each damaged section, each field out of
// range, gives its error, never a crash or a huge allocation.
TEST(loadVolumeFileTest, DamagedFilesGiveTheirErrors) {
    const Bytes mask = goodMask();
    sHeaderFields lower;
    lower.type = "variablebitbrickvolume";
    Bytes lowerCase = typedHeader(lower);
    // The bricks and table of the good mask follow the lower-case header, so the spelling of the
    // type is what the loader has to refuse.
    append(lowerCase, Bytes(mask.begin() + maskHeaderBytes, mask.end()));
    sHeaderFields legacy;
    legacy.version = 1;
    sHeaderFields legacyColour = legacy;
    legacyColour.type = "Color6BitBrickVolume";
    sHeaderFields flagged;
    flagged.version = 4;
    flagged.brickIndexFlag = true;
    sHeaderFields tables = flagged;
    tables.type = "Color6BitBrickVolume";
    // 64 voxels per axis make 8 slabs of 64 bricks. The file ends right after the header, where
    // the tables should begin.
    tables.size[0] = tables.size[1] = tables.size[2] = 64;
    Bytes wrongCode = mask;
    // 28 bytes of label box table come before the first brick. Its header word is little-endian:
    // the low byte 4 means five labels, and the high byte is cleared so that the width code no
    // longer fits them.
    wrongCode[maskHeaderBytes + 28] = 4;  // 5 labels, first brick's header code 0
    wrongCode[maskHeaderBytes + 29] = 0x00;

    // Offsets into the mask: edge at 24, size from 28, origin offset from 40, voxel size from 52,
    // axis x from 64 and axis y from 76, four bytes a value. Float fields are damaged through
    // their bit patterns. The 4096 x 4096 case announces 512 * 512 bricks in a file that holds
    // two, so it has to end as a short file. The slab offset 2^63 would be negative in a signed
    // 64-bit type, so slab starts must be compared unsigned.
    const sDamage cases[] = {
        {"type line cut", truncated(mask, 5), "Unrecognized file format."},
        {"lower-case type line", lowerCase, "Unrecognized file format."},
        {"label box table cut", truncated(mask, maskHeaderBytes + 10), "End of file reached prematurely."},
        {"bricks cut", truncated(mask, mask.size() - 3), "End of file reached prematurely."},
        {"edge not a power of two", withField(mask, 24, 6), "Brick edge 6 is not a power of two."},
        {"edge too large", withField(mask, 24, 64), "Brick edge 64 gives bricks of more than 65,536 voxels."},
        {"edge 0", withField(mask, 24, 0), "Brick edge 0 is not a power of two."},
        // Found by the fuzzer: the cube of the edge wrapped around 64 bits.
        {"edge 2^25", withField(mask, 24, 1u << 25), "Brick edge 33554432 gives bricks of more than 65,536 voxels."},
        {"no voxels", withField(mask, 28, 0), "Volume size 0 x 8 x 8 has no voxels."},
        {"bricks beyond 32 bits",
         withField(withField(withField(mask, 28, 0xFFFFFFFF), 32, 0xFFFFFFFF), 36, 0xFFFFFFFF),
         "Volume size 4294967295 x 4294967295 x 4294967295 needs too many bricks."},
        {"more bricks than the file holds", withField(withField(mask, 28, 4096), 32, 4096),
         "End of file reached prematurely."},
        {"brick header code", wrongCode, "Mask brick 0 has 5 labels but index width code 0."},
        // Found by the fuzzer: two labels in a brick of edge 2 need a word of
        // indices, not 8 / 16 of one.
        {"edge 2, indices cut", edgeTwoBrick(), "End of file reached prematurely."},
        {"legacy mask", typedHeader(legacy), "Legacy mask volume files not supported."},
        {"legacy colour", typedHeader(legacyColour), "Legacy color volume files not supported."},
        {"mask with brick indices", typedHeader(flagged), "Mask volume files with brick-index tables are not supported."},
        {"brick-index tables cut", typedHeader(tables), "End of file reached prematurely."},
        {"second slab before the first", colourWithTables(std::uint64_t(1) << 63, 8, 8),
         "Brick-index table: slab 1 starts at 8, before slab 0 at 9223372036854775808."},
        {"brick ending before its start", colourWithTables(0, 8, 3),
         "Brick-index table: brick 1 ends at 3, before its start at 4."},
        {"colour edge", withField(colourWithK(0), 22, 16), "Colour volume bricks have edge 8, not 16."},
        {"64 colours and more", colourWithK(64), "Colour brick 0 has 65 palette colours; at most 64 are possible."},
        {"colour brick cut", truncated(colourWithK(5), 21 + 41 + 48 + 2000 + 100), "End of file reached prematurely."},
        {"voxel kind", uncompressedFile(5, 8),
         "Unsupported voxel kind 5: expected 0 (unsigned 16-bit), 1 (signed 16-bit) or 2 (colour)."},
        {"uncompressed voxels short", uncompressedFile(1, 7), "End of file reached prematurely."},
        // A geometry no volume can be placed by: world positions would be
        // no numbers, and slices would convert them.
        {"voxel size 0", withField(mask, 52, 0),
         "Volume voxel size 0 x 1 x 1 is not a length of 1e-06 to 1e+06 mm on every axis."},
        {"voxel size not a number", withField(mask, 56, 0x7FC00000),
         "Volume voxel size 1 x nan x 1 is not a length of 1e-06 to 1e+06 mm on every axis."},
        {"voxel size infinite", withField(mask, 60, 0x7F800000),
         "Volume voxel size 1 x 1 x inf is not a length of 1e-06 to 1e+06 mm on every axis."},
        {"voxel size negative", withField(mask, 52, std::bit_cast<std::uint32_t>(-1.0f)),
         "Volume voxel size -1 x 1 x 1 is not a length of 1e-06 to 1e+06 mm on every axis."},
        {"voxel size of ten kilometres", withField(mask, 52, std::bit_cast<std::uint32_t>(1e7f)),
         "Volume voxel size 1e+07 x 1 x 1 is not a length of 1e-06 to 1e+06 mm on every axis."},
        {"origin offset far out", withField(mask, 40, 1u << 25),
         "Volume origin offset 33554432 x 0 x 0 lies beyond 16,777,216 voxels."},
        {"origin offset far out below", withField(mask, 48, 0xFE000000u),
         "Volume origin offset 0 x 0 x -33554432 lies beyond 16,777,216 voxels."},
        {"axis of no length", withField(mask, 64, 0), "Volume axis x (0, 0, 0) is no direction."},
        {"axis not a number", withField(mask, 80, 0x7FC00000), "Volume axis y (0, nan, 0) is no direction."},
        {"colour voxel size 0", withField(colourWithK(5), 50, 0),
         "Volume voxel size 0 x 1 x 1 is not a length of 1e-06 to 1e+06 mm on every axis."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loadFailure(c.file), c.message);
    }
    // The undamaged tables of those cases load.
    EXPECT_EQ(loadFailure(colourWithTables(0, 8, 8)), "(nothing thrown)");
    // The bounds are compared in the file's own precision: the nearest float
    // to each is inside.
    for (const auto& [at, value] : {std::pair{52, 1e-6f}, std::pair{56, 1e6f}, std::pair{64, 1e-6f}}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(loadFailure(withField(mask, at, std::bit_cast<std::uint32_t>(value))), "(nothing thrown)");
    }
}

TEST(loadVolumeFileTest, ReadsASubRangeOfBricksAsTheWholeHasThem) {
    sLabels labels{{24, 16, 16}, {}};
    std::mt19937 random(1605);
    // Labels 0 to 5, drawn with a fixed seed so that a failure can be repeated.
    for (std::size_t i = 0; i < 24u * 16 * 16; ++i) labels.values.push_back(static_cast<std::uint16_t>(random() % 6));
    const Bytes file = maskFile(labels, 8, 3, false);
    const auto whole = loadVolumeFile(streamOf(file), nullptr);

    // A stream that can move is read in two passes into a compact store; one
    // that cannot is read whole and keeps the bricks of the range.
    for (const bool seekable : {true, false}) {
        SCOPED_TRACE(seekable ? "seekable" : "not seekable");
        const std::shared_ptr<zemIO::cInputStream> stream =
            seekable ? streamOf(file)
                     : std::make_shared<zemTest::cMemoryInputStream>(std::vector<unsigned char>(file.begin(), file.end()));
        sVolumeHeader header;
        std::string type;
        bool swap = false;
        // Has to come before the bricks: it fills `header` and `swap`, and the brick reader goes
        // on with the same stream. The file is big-endian, so on a little-endian machine `swap`
        // comes back true.
        ASSERT_TRUE(readVolumeHeader(*stream, type, header, swap));
        EXPECT_TRUE(swap);
        cVariableBitBrickVolume part(8);
        // The target needs the geometry of the range, not of the file: 2 x 1 x 2 bricks of edge 8.
        part.setBrickGeometry({16, 8, 16}, {}, {1, 1, 1}, 8);
        // The file has 3 x 2 x 2 bricks. The first and last brick are both included, so x runs
        // over bricks 1 and 2, y over brick 1 and z over bricks 0 and 1.
        readVariableBitBricks(header, part, *stream, {3, 2, 2}, {1, 1, 0}, {2, 1, 1}, swap, nullptr);
        for (std::uint32_t z = 0; z < 16; ++z)
            for (std::uint32_t y = 0; y < 8; ++y)
                for (std::uint32_t x = 0; x < 16; ++x) {
                    // The two start values differ, so a pair of reads that write nothing does not
                    // compare as equal.
                    std::uint16_t a = 0, b = 1;
                    part.getVoxelRel(x, y, z, reinterpret_cast<std::uint8_t*>(&a));
                    // The range starts at brick (1, 1, 0), which is voxel (8, 8, 0) of the whole
                    // volume.
                    whole->getVoxelRel(x + 8, y + 8, z, reinterpret_cast<std::uint8_t*>(&b));
                    ASSERT_EQ(a, b) << x << ", " << y << ", " << z;
                }
        if (!seekable) continue;
        // The store holds only the four bricks of the range.
        std::uint64_t expectedWords = 0;
        for (std::uint32_t brick = 0; brick < 4; ++brick) {
            const std::uint16_t* words = part.getBrickStart(brick);
            // The low 12 bits of a brick's header word hold its label count less one, which is
            // enough to work out the brick's length. The sum equals the store's size only if no
            // word of another brick was kept.
            expectedWords += cVariableBitBrickVolume::brickWordsFor((words[0] & 0xFFF) + 1, 512);
        }
        EXPECT_EQ(part.getBrickWordCount(), expectedWords);
    }
}

// Progress starts again at 0 and moves once per slab read, to 1.
TEST(loadVolumeFileTest, ReportsProgressPerSlab) {
    sLabels labels{{8, 8, 24}, std::vector<std::uint16_t>(8 * 8 * 24, 3)};
    const Bytes file = maskFile(labels, 8, 3, true);
    const struct {
        const char* name;
        BrickCoordinates first;
        std::vector<float> steps;
    } cases[] = {
        {"whole volume", {0, 0, 0}, {0.0f, 1.0f / 3, 2.0f / 3, 1.0f}},
        {"slabs 1 and 2", {0, 0, 1}, {0.0f, 0.5f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stream = streamOf(file);
        sVolumeHeader header;
        std::string type;
        bool swap = false;
        ASSERT_TRUE(readVolumeHeader(*stream, type, header, swap));
        cVariableBitBrickVolume volume(8);
        // The depth covers the slabs from the first one read to the last: 24 voxels from slab 0,
        // 16 from slab 1.
        volume.setBrickGeometry({8, 8, 8 * (3 - c.first[2])}, {}, {1, 1, 1}, 8);
        auto progress = std::make_shared<zemCore::cProgress>();
        // Set before the listener is added, so this value is not recorded. It makes the reported 0
        // a real restart from another value.
        progress->setProgress(0.5f);
        std::vector<float> steps;
        progress->progressEvent.addListener(1, [&](float value) { steps.push_back(value); });
        readVariableBitBricks(header, volume, *stream, {1, 1, 3}, c.first, {0, 0, 2}, swap, progress);
        // One value more than there are slabs, since the 0 at the start is reported as well. The
        // count is asserted first because the loop indexes both vectors.
        ASSERT_EQ(steps.size(), c.steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_FLOAT_EQ(steps[i], c.steps[i]);
    }
}

TEST(loadVolumeFileTest, ReadsUncompressedAndRawVolumes) {
    // Uncompressed signed 16-bit: voxels as stored, the outside value chosen,
    // the header's geometry and axes.
    sHeaderFields h;
    h.type = "UncompressedVolume";
    h.size[0] = 3;
    h.size[1] = 2;
    h.offset[0] = 7;
    h.voxelSize[2] = 2.5f;
    Bytes file = typedHeader(h);
    put32(file, 1);
    for (std::int16_t v : {-5, 0, 5, 100, -32768, 7}) put16(file, static_cast<std::uint16_t>(v));
    const auto loaded = loadVolumeFile(streamOf(file), nullptr);
    auto* uncompressed = dynamic_cast<cUncompressedVolume*>(loaded.get());
    ASSERT_NE(uncompressed, nullptr);
    std::int16_t value = 0;
    // getVoxel takes the origin offset into account: x = 8 less the offset 7 is column 1. With row
    // 1 of a volume 3 wide that is index 1 * 3 + 1 = 4, the value -32768.
    ASSERT_TRUE(uncompressed->getVoxel(8, 1, 0, reinterpret_cast<std::uint8_t*>(&value)));
    EXPECT_EQ(value, -32768);
    uncompressed->getOutsideValue(reinterpret_cast<std::uint8_t*>(&value));
    EXPECT_EQ(value, 32767);
    EXPECT_EQ(uncompressed->getVoxelSize().z, 2.5f);

    struct sRawCase {
        const char* name;
        bool extended;
        std::uint8_t swapByte;
        std::uint16_t marker;
        bool bigEndianFields;
        float voxelSize;
    };
    const sRawCase rawCases[] = {
        {"extended, little-endian", true, 0, 2, false, 0.5f},
        {"extended, swapped", true, 1, 2, true, 0.5f},
        // The short header holds no voxel size: the default 1 mm.
        {"no extended header: swapped", false, 0, 2, true, 1.0f},
        {"marker 1 inverts the order", false, 0, 1, false, 1.0f},
        {"extended, voxel size not a number", true, 0, 2, false, std::nanf("")},
    };
    for (const auto& c : rawCases) {
        SCOPED_TRACE(c.name);
        Bytes raw(256, 0);
        // Writes a header field in the byte order of the case. `raw` is captured by reference and
        // must not be resized before the last field is written.
        const auto put16At = [&](std::size_t at, std::uint16_t v) {
            raw[at] = static_cast<std::uint8_t>(c.bigEndianFields ? v >> 8 : v);
            raw[at + 1] = static_cast<std::uint8_t>(c.bigEndianFields ? v : v >> 8);
        };
        // The marker is written in the order the reader first assumes, so
        // that marker 1 reads as 1 and flips it.
        const bool markerSwapped = c.extended ? c.swapByte == 1 : true;
        // With marker 1 in a short header the bytes are 00 01. Read big-endian that is 1, which
        // flips the order, so the fields after it are little-endian. Written as 01 00 it would
        // read as 256.
        raw[0] = static_cast<std::uint8_t>(markerSwapped ? c.marker >> 8 : c.marker);
        raw[1] = static_cast<std::uint8_t>(markerSwapped ? c.marker : c.marker >> 8);
        raw[2] = 2;
        // Offset 3 holds the width and offset 9 the x origin offset, which are read back below as
        // 2 and 4.
        put16At(3, 2);
        put16At(5, 1);
        put16At(7, 1);
        put16At(9, 4);
        if (c.extended) {
            // The extended part: the swap byte at 128, three floats from 129 on, and the last
            // header byte, which the short cases leave at 0.
            raw[128] = c.swapByte;
            raw[255] = 0xFF;
            std::uint32_t bits;
            std::memcpy(&bits, &c.voxelSize, 4);
            for (int axis = 0; axis < 3; ++axis)
                for (int i = 0; i < 4; ++i)
                    raw[129 + 4 * axis + i] = static_cast<std::uint8_t>(c.bigEndianFields ? bits >> (8 * (3 - i))
                                                                                           : bits >> (8 * i));
        }
        // Written the same way in every case and read back as 0x0304 wherever the load succeeds,
        // so the header's byte order does not apply to the voxels.
        for (std::uint16_t v : {0x0102, 0x0304}) put16(raw, v);
        // Needs a branch of its own: the load must fail, and a NaN compares unequal even to
        // itself, so the voxel size check below could not pass.
        if (std::isnan(c.voxelSize)) {
            EXPECT_EQ(loadFailure(raw), "Volume voxel size nan x nan x nan is not a length of 1e-06 to 1e+06 mm on every axis.");
            continue;
        }
        const auto volume = loadVolumeFile(streamOf(raw), nullptr);
        auto* rawVolume = dynamic_cast<cRawVolume*>(volume.get());
        ASSERT_NE(rawVolume, nullptr);
        EXPECT_EQ(rawVolume->getWidth(), 2u);
        EXPECT_EQ(rawVolume->getOriginOffset().x, 4);
        EXPECT_EQ(rawVolume->getVoxelSize().x, c.voxelSize);
        std::uint16_t voxel = 0;
        ASSERT_TRUE(rawVolume->getVoxelRel(1, 0, 0, reinterpret_cast<std::uint8_t*>(&voxel)));
        EXPECT_EQ(voxel, 0x0304);
        Bytes shortRaw = raw;
        // One byte less than the two voxels need must already be an error, not a volume with a
        // partly filled voxel.
        shortRaw.pop_back();
        EXPECT_EQ(loadFailure(shortRaw), "RawVolume: Could not read all data");
    }
}
