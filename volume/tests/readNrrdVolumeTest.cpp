/*
 * Loads small NRRD volumes through loadVolumeFile and checks the voxels, the geometry and the
 * exact text of refusals. The fixture writes 24 known voxels and has teem's unu turn them into
 * files; a test reads such a file back as bytes, may alter them, and hands them to the loader
 * through an in-memory stream. Accepted files are compared with the fixture's own voxel list and
 * with the directions found in the file's header. Refused files are compared by the message of the
 * exception caught. The tests outside the fixture assemble their bytes by hand and so need no unu.
 */
#include "volume/cUncompressedVolume.h"
#include "volume/loadVolumeFile.h"

#include "core/math/Vector3.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferInputStream.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace zemImaging;

namespace {

using NrrdBytes = std::vector<std::uint8_t>;

// Copies the bytes, so the stream does not depend on the caller's vector staying alive. The buffer
// counts in int, which limits the input to what an int can hold.
std::shared_ptr<zemIO::cInputStream> nrrdStream(const NrrdBytes& bytes) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    buffer->resize(static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer->data());
    return std::make_shared<zemIO::cBufferInputStream>(buffer);
}

// Only cExceptionBase is turned into text; an exception of another type passes through and fails
// the test. The marker returned when nothing is thrown matches no expected message, so a file that
// loads by mistake shows up as a plain mismatch.
std::string nrrdFailure(const NrrdBytes& bytes) {
    try {
        loadVolumeFile(nrrdStream(bytes), nullptr);
    } catch (const zemCore::cExceptionBase& error) {
        return error.message.utf8();
    }
    return "(nothing thrown)";
}

// Component k (0 x, 1 y, 2 z) of a vector.
template <typename V>
double at(const V& v, int k) {
    // Anything other than 0 or 1 selects z, so callers keep k within 0 to 2.
    return k == 0 ? v.x : k == 1 ? v.y : v.z;
}

// A file that cannot be opened gives an empty vector rather than an error, so callers first assert
// that the command producing the file returned 0.
NrrdBytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return NrrdBytes(std::istreambuf_iterator<char>(in), {});
}

// NRRD files made by teem's unu from 4 x 3 x 2 signed 16-bit voxels, in a
// folder of their own.
class cNrrdFileTest : public testing::Test {
protected:
    // The random part of the folder name keeps tests running at the same time out of each other's
    // files. A fatal failure here makes googletest skip the test body, so no test runs without
    // base.nrrd.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("lumivor-nrrd-" + std::to_string(std::random_device()()) + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder);
        std::ofstream raw(folder / "voxels.raw", std::ios::binary);
        // Gives 24 different values, -12000 to 11000 in steps of 1000. Since no value repeats, a
        // voxel that lands in the wrong place is noticed by its value alone.
        for (std::int16_t v = -12; v < 12; ++v) {
            const std::int16_t value = static_cast<std::int16_t>(v * 1000);
            voxels.push_back(value);
            // Writes the two bytes in the host's order, which has to be little endian to agree
            // with the "-en little" given to unu below.
            raw.write(reinterpret_cast<const char*>(&value), 2);
        }
        // unu is a separate process, so the voxels must be flushed to disk before it starts.
        raw.close();
        ASSERT_EQ(unu("make -i voxels.raw -t short -s 4 3 2 -e raw -en little -spc RAS "
                      "-dirs \"(1,0,0) (0,2,0) (0,0,0.5)\" -o base.nrrd"),
                  0)
            << "teem's unu is missing: apt-get install teem-apps";
    }
    // Runs after a failed test as well, so the folder goes away either way.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs in the fixture's folder, so file names in the arguments are relative to it. The text
    // passes through a shell, which is why direction lists with parentheses need quotes. Returns 0
    // on success; a failing cd or a missing program gives another value. The output is discarded,
    // so that status is all a test learns.
    int unu(const std::string& arguments) const {
        const std::string command = "cd \"" + folder.string() + "\" && teem-unu " + arguments + " >/dev/null 2>&1";
        return std::system(command.c_str());
    }
    NrrdBytes file(const std::string& name) const { return readBytes(folder / name); }

    std::filesystem::path folder;
    // The expected values in file order, with the first axis fastest: voxel (i, j, k) is at i + 4
    // * (j + 3 * k).
    std::vector<std::int16_t> voxels;
};

}  // namespace

TEST_F(cNrrdFileTest, ReadsGzipWithSpaceDirectionsToTheSameVoxels) {
    ASSERT_EQ(unu("save -f nrrd -e gzip -i base.nrrd -o gzip.nrrd"), 0);
    const auto volume = loadVolumeFile(nrrdStream(file("gzip.nrrd")), nullptr);
    // The raw voxel access used below is reached through the concrete type, and the cast also
    // checks that the loader chose it.
    auto* uncompressed = dynamic_cast<cUncompressedVolume*>(volume.get());
    ASSERT_NE(uncompressed, nullptr);
    EXPECT_EQ(uncompressed->getWidth(), 4u);
    EXPECT_EQ(uncompressed->getDepth(), 2u);
    EXPECT_FLOAT_EQ(uncompressed->getVoxelSize().y, 2.0f);
    EXPECT_FLOAT_EQ(uncompressed->getVoxelSize().z, 0.5f);
    // The voxels are handed out as bytes, so they are viewed as 16-bit values here; 24 is 4 * 3 *
    // 2.
    EXPECT_EQ(std::vector<std::int16_t>(reinterpret_cast<const std::int16_t*>(uncompressed->getVoxels()),
                                        reinterpret_cast<const std::int16_t*>(uncompressed->getVoxels()) + 24),
              voxels);
    // Starts at 1 so that the 0 expected below can only come from the call, which fills both bytes
    // of the short.
    std::int16_t outside = 1;
    uncompressed->getOutsideValue(reinterpret_cast<std::uint8_t*>(&outside));
    EXPECT_EQ(outside, 0);
}

// Files unu makes with anisotropic, oblique and flipped space directions:
// the voxel size is each direction's length, a step along voxel axis i moves
// by direction i in the world, and the world box (of the axis-aligned grids)
// starts at 0 with voxel 0 at the corner the directions imply, all computed
// here from the header that unu wrote.
TEST_F(cNrrdFileTest, PlacesEachVoxelAxisAlongItsSpaceDirection) {
    struct sCase {
        const char* name;
        const char* directions;
        bool axisAligned;
    };
    // The directions are pasted between a pair of quotes in the command, so the entry with an
    // origin closes that quote, adds -orig and leaves its own last quote for the command to close.
    // All of these frames are right-handed: where a direction is flipped or two are exchanged, a
    // second change makes up for it.
    const sCase cases[] = {
        {"anisotropic", "(0.9,0,0) (0,1.2,0) (0,0,2.5)", true},
        {"flipped x and y", "(-0.9,0,0) (0,-2,0) (0,0,0.5)", true},
        {"flipped y and z", "(1,0,0) (0,-2,0) (0,0,-0.5)", true},
        {"axes exchanged", "(0,1.5,0) (2,0,0) (0,0,-1)", true},
        {"anisotropic at an origin", "(0.9,0,0) (0,1.2,0) (0,0,2.5)\" -orig \"(1.8,-3.6,5)", true},
        {"oblique about x", "(1,0,0) (0,1.7320508,1) (0,-0.25,0.4330127)", false},
        {"oblique about z", "(0.6,0.8,0) (-1.6,1.2,0) (0,0,0.5)", false},
        {"oblique about two axes", "(0.8660254,0.5,0) (-0.5745333,0.9951209,0.9641814) (0.6427876,-1.1133408,1.5320889)",
         false},
    };
    const std::uint32_t size[3] = {4, 3, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(unu(std::string("make -i voxels.raw -t short -s 4 3 2 -e raw -en little -spc RAS -dirs \"") +
                      c.directions + "\" -o made.nrrd"),
                  0);
        ASSERT_EQ(unu("save -f nrrd -e gzip -i made.nrrd -o placed.nrrd"), 0);
        // An NRRD header is plain text ahead of the data, so the whole file can be searched as a
        // string even though compressed bytes follow.
        const NrrdBytes bytes = file("placed.nrrd");
        const std::string text(bytes.begin(), bytes.end());
        const std::size_t line = text.find("space directions: ");
        ASSERT_NE(line, std::string::npos);
        zemMath::Vector3<double> d[3];
        ASSERT_EQ(std::sscanf(text.c_str() + line, "space directions: (%lf,%lf,%lf) (%lf,%lf,%lf) (%lf,%lf,%lf)",
                              &d[0].x, &d[0].y, &d[0].z, &d[1].x, &d[1].y, &d[1].z, &d[2].x, &d[2].y, &d[2].z),
                  9);
        zemMath::Vector3<double> spaceOrigin;
        const std::size_t originLine = text.find("space origin: ");
        // unu writes this line only for the case that passes -orig, and its presence decides which
        // placement is checked at the end of the loop.
        const bool hasOrigin = originLine != std::string::npos;
        if (hasOrigin)
            ASSERT_EQ(std::sscanf(text.c_str() + originLine, "space origin: (%lf,%lf,%lf)", &spaceOrigin.x,
                                  &spaceOrigin.y, &spaceOrigin.z),
                      3);
        const auto volume = loadVolumeFile(nrrdStream(bytes), nullptr);
        // Of a voxel counted from the first one.
        const auto world = [&](float i, float j, float k) {
            // voxelToWorld takes indexes that include the volume's origin offset, so it is added
            // to let the checks count from voxel 0.
            const auto& first = volume->getOriginOffset();
            const auto p = volume->voxelToWorld({i + static_cast<float>(first.x), j + static_cast<float>(first.y),
                                                 k + static_cast<float>(first.z)});
            return zemMath::Vector3<double>(p.x, p.y, p.z);
        };
        const zemMath::Vector3<double> origin = world(0, 0, 0);
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            // A length has no sign: the direction (-0.9,0,0) must give a voxel size of 0.9. The
            // flip itself is tested by the step below.
            EXPECT_NEAR(at(volume->getVoxelSize(), axis), zemMath::length(d[axis]), 1e-6);
            // The comparisons become 1 or 0, giving one step along a single axis. Subtracting the
            // origin leaves the direction alone, wherever the volume was placed.
            const zemMath::Vector3<double> step =
                world(axis == 0, axis == 1, axis == 2) - origin;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(at(step, k), at(d[axis], k), 1e-5);
        }
        if (hasOrigin) {
            // Voxel 0 lies at the origin, and the box moves with it.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(at(origin, k), at(spaceOrigin, k), 1e-5);
            continue;
        }
        // The corners of an oblique grid do not fill its world box, so the sums below are applied
        // to the axis-aligned cases only.
        if (!c.axisAligned) continue;
        // Without an origin voxel 0 lies where the box of all corners starts
        // at 0.
        const auto bounds = volume->getBounds();
        for (int k = 0; k < 3; ++k) {
            double low = 0.0;
            double extent = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                // Adds up how far the grid reaches below voxel 0 along world axis k. With x
                // flipped, 4 voxels of -0.9 give low = -3.6 and extent = 3.6, so voxel 0 is
                // expected at 3.6 and the box from 0 to 3.6.
                low += std::min(0.0, size[axis] * at(d[axis], k));
                extent += std::abs(size[axis] * at(d[axis], k));
            }
            EXPECT_NEAR(at(origin, k), -low, 1e-5) << "world axis " << k;
            EXPECT_NEAR(at(bounds.minimum, k), 0.0, 1e-5) << "world axis " << k;
            EXPECT_NEAR(at(bounds.maximum, k), extent, 1e-5) << "world axis " << k;
        }
    }
}

// Mirrored frames unu makes: every voxel of the file has the value unu gave
// it at the world position its header gives, origin + i d0 + j d1 + k d2.
TEST_F(cNrrdFileTest, ReadsAMirroredFrameToTheSameVoxelsAtTheSamePlaces) {
    // Each origin lies a whole number of steps along the directions. The
    // grid is held to whole voxels of the world box, so an oblique one lies
    // within half a voxel of its place, and each voxel is the nearest.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"(-1,0,0) (0,2,0) (0,0,0.5)", "(3,-6,1.5)", true},
        {"(1,0,0) (0,-2,0) (0,0,0.5)", "(3,-6,1.5)", true},
        {"(1,0,0) (0,2,0) (0,0,-0.5)", "(3,-6,1.5)", true},
        {"(-1,0,0) (0,-2,0) (0,0,-0.5)", "(3,-6,1.5)", true},
        {"(0,1.5,0) (2,0,0) (0,0,1)", "(4,-3,2)", true},
        {"(0.6,0.8,0) (1.6,-1.2,0) (0,0,0.5)", "(3,-6,1.5)", false},
    };
    // Each of these frames is left-handed, unlike those of the placement test. The oblique origin
    // (3,-6,1.5) is -3 steps of the first direction plus 3 of the second and 3 of the third.
    for (const auto& [directions, placed, axisAligned] : cases) {
        SCOPED_TRACE(directions);
        ASSERT_EQ(unu(std::string("make -i voxels.raw -t short -s 4 3 2 -e raw -en little -spc RAS -dirs \"") +
                      directions + "\" -orig \"" + placed + "\" -o made.nrrd"),
                  0);
        ASSERT_EQ(unu("save -f nrrd -e gzip -i made.nrrd -o mirrored.nrrd"), 0);
        const NrrdBytes bytes = file("mirrored.nrrd");
        const std::string text(bytes.begin(), bytes.end());
        zemMath::Vector3<float> d[3], origin;
        ASSERT_EQ(std::sscanf(text.c_str() + text.find("space directions: "),
                              "space directions: (%f,%f,%f) (%f,%f,%f) (%f,%f,%f)", &d[0].x, &d[0].y, &d[0].z, &d[1].x,
                              &d[1].y, &d[1].z, &d[2].x, &d[2].y, &d[2].z),
                  9);
        ASSERT_EQ(std::sscanf(text.c_str() + text.find("space origin: "), "space origin: (%f,%f,%f)", &origin.x,
                              &origin.y, &origin.z),
                  3);
        const auto volume = loadVolumeFile(nrrdStream(bytes), nullptr);
        const auto* read = dynamic_cast<const cUncompressedVolume*>(volume.get());
        ASSERT_NE(read, nullptr);
        const auto* values = reinterpret_cast<const std::int16_t*>(read->getVoxels());
        // The loaded array may be laid out along other axes than the file, so voxels are matched
        // by world position and not by index. This offset turns the volume's coordinates into
        // array indexes.
        const auto& first = volume->getOriginOffset();
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 4; ++i) {
                    // The world position the header assigns to file voxel (i, j, k).
                    const auto world = origin + d[0] * static_cast<float>(i) + d[1] * static_cast<float>(j) +
                                       d[2] * static_cast<float>(k);
                    const auto at = volume->worldToVoxel(world);
                    const int x = static_cast<int>(std::lround(at.x)) - first.x;
                    const int y = static_cast<int>(std::lround(at.y)) - first.y;
                    const int z = static_cast<int>(std::lround(at.z)) - first.z;
                    // Must stay fatal: x, y and z index the voxel array a few lines down, and a
                    // voxel outside the grid would read past its end.
                    ASSERT_TRUE(x >= 0 && x < 4 && y >= 0 && y < 3 && z >= 0 && z < 2)
                        << i << " " << j << " " << k << " lies at " << x << " " << y << " " << z;
                    // The oblique limit stays under 0.5, so rounding to the nearest voxel is never
                    // a toss-up between two neighbours.
                    const float within = axisAligned ? 1e-4f : 0.45f;
                    EXPECT_NEAR(at.x, static_cast<float>(x + first.x), within);
                    EXPECT_NEAR(at.y, static_cast<float>(y + first.y), within);
                    EXPECT_NEAR(at.z, static_cast<float>(z + first.z), within);
                    // The left index is where the voxel ended up, the right one where the file had
                    // it. File voxel (1, 2, 1) is entry 1 + 4 * (2 + 3 * 1) = 21, whose value is
                    // 9000.
                    EXPECT_EQ(values[x + 4 * (y + 3 * z)], voxels[static_cast<std::size_t>(i + 4 * (j + 3 * k))])
                        << i << " " << j << " " << k;
                }
    }
}

TEST_F(cNrrdFileTest, RefusesDirectionsOfNoRotatedGrid) {
    struct sCase {
        const char* directions;
        const char* message;
    };
    // The first case has directions whose dot product is 1 instead of 0, the second a direction of
    // length 0. In the third, 1e39 lies beyond the largest float, about 3.4e38, and is expected as
    // inf in the message.
    const sCase cases[] = {
        {"(1,0,0) (1,1,0) (0,0,1)", "NRRD space directions are not at right angles to one another."},
        {"(0,0,0) (0,1,0) (0,0,1)",
         "Volume space directions 0 x 1 x 1 is not a length of 1e-06 to 1e+06 mm on every axis."},
        {"(1e39,0,0) (0,1,0) (0,0,1)",
         "Volume space directions inf x 1 x 1 is not a length of 1e-06 to 1e+06 mm on every axis."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directions);
        // unu itself has to accept these directions, so that the refusal being tested is the
        // loader's.
        ASSERT_EQ(unu(std::string("make -i voxels.raw -t short -s 4 3 2 -e raw -en little -spc RAS -dirs \"") +
                      c.directions + "\" -o made.nrrd"),
                  0);
        ASSERT_EQ(unu("save -f nrrd -e gzip -i made.nrrd -o refused.nrrd"), 0);
        EXPECT_EQ(nrrdFailure(file("refused.nrrd")), c.message);
    }
}

// Key/value lines are the writer's own data, also under a field's name.
TEST_F(cNrrdFileTest, SkipsKeyValueLinesEvenUnderAFieldsName) {
    // Taken as fields, these keys would change the outcome: a type of float is refused and sizes
    // of 1 1 do not give a width of 4. The last key has a colon inside its value.
    ASSERT_EQ(unu("make -i voxels.raw -t short -s 4 3 2 -e raw -en little -spc RAS "
                  "-dirs \"(1,0,0) (0,2,0) (0,0,0.5)\" -kv \"type:=float\" \"sizes:=1 1\" \"scanner:=a:b\" "
                  "-o keyed.nrrd"),
              0);
    ASSERT_EQ(unu("save -f nrrd -e gzip -i keyed.nrrd -o keyed-gzip.nrrd"), 0);
    const NrrdBytes bytes = file("keyed-gzip.nrrd");
    // Makes sure unu kept the key in the gzip file; without it the rest of the test would pass
    // while proving nothing.
    ASSERT_NE(std::string(bytes.begin(), bytes.end()).find("type:=float\n"), std::string::npos);
    const auto volume = loadVolumeFile(nrrdStream(bytes), nullptr);
    EXPECT_EQ(volume->getWidth(), 4u);
    EXPECT_EQ(volume->getDepth(), 2u);
    EXPECT_EQ(std::vector<std::int16_t>(reinterpret_cast<const std::int16_t*>(
                                            dynamic_cast<cUncompressedVolume&>(*volume).getVoxels()),
                                        reinterpret_cast<const std::int16_t*>(
                                            dynamic_cast<cUncompressedVolume&>(*volume).getVoxels()) + 24),
              voxels);
}

// unu's gzip data may come in several members, as the halves of the voxels
// gzipped apart and joined: each member's trailer is checked on its own.
TEST_F(cNrrdFileTest, ReadsGzipDataInSeveralMembers) {
    ASSERT_EQ(unu("save -f nrrd -e gzip -i base.nrrd -o gzip.nrrd"), 0);
    const NrrdBytes original = file("gzip.nrrd");
    // Finds where the text header ends by looking for the first two bytes of a gzip member, which
    // do not occur in the header's plain text.
    std::size_t member = 0;
    while (!(original[member] == 0x1F && original[member + 1] == 0x8B)) ++member;
    NrrdBytes joined(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(member));
    const NrrdBytes raw = file("voxels.raw");
    // Byte ranges of the raw voxels: 20 bytes are 10 voxels and the other 28 are 14. The cut falls
    // in the middle of a row of 4, so the data has to run on across the member boundary.
    for (const auto& [name, from, to] : {std::tuple{"first", 0, 20}, std::tuple{"second", 20, 48}}) {
        // The temporary stream is closed at the end of this statement, so gzip finds the complete
        // file.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(raw.data()) + from, to - from);
        // gzip replaces the file with one ending in .gz; -n leaves the name and time out of the
        // member's header.
        ASSERT_EQ(std::system(("gzip -n -f \"" + (folder / name).string() + "\"").c_str()), 0);
        const NrrdBytes part = file(std::string(name) + ".gz");
        joined.insert(joined.end(), part.begin(), part.end());
    }
    const auto volume = loadVolumeFile(nrrdStream(joined), nullptr);
    const auto* first = reinterpret_cast<const std::int16_t*>(dynamic_cast<cUncompressedVolume&>(*volume).getVoxels());
    EXPECT_EQ(std::vector<std::int16_t>(first, first + 24), voxels);

    NrrdBytes damaged = joined;
    // A member ends with 4 bytes of CRC-32 and 4 bytes of length, so the sixth byte from the end
    // belongs to the CRC. Flipping a bit guarantees a different value.
    damaged[damaged.size() - 6] ^= 0x40;  // the second member's CRC-32
    EXPECT_EQ(nrrdFailure(damaged), "NRRD gzip data is damaged: its CRC-32 or length does not match.");
    NrrdBytes longer = joined;
    // Appends a complete third member after the 48 bytes the sizes ask for; the volume must load
    // as before.
    longer.insert(longer.end(), original.begin() + static_cast<std::ptrdiff_t>(member), original.end());
    EXPECT_EQ(loadVolumeFile(nrrdStream(longer), nullptr)->getWidth(), 4u) << "what follows the voxels is not read";
    NrrdBytes third(joined.begin(), joined.begin() + static_cast<std::ptrdiff_t>(member));
    // Drops only the last byte, which is part of the second trailer. All the voxels are present,
    // yet the file is refused because the trailer cannot be read in full.
    third.insert(third.end(), joined.begin() + static_cast<std::ptrdiff_t>(member), joined.end() - 1);
    EXPECT_EQ(nrrdFailure(third), "End of file reached prematurely.");
}

// A damaged file claiming 1 GiB of voxels that holds 1 MiB of deflate data
// (stored blocks, then cut) costs what it inflates, not what it claims.
TEST(readNrrdVolumeTest, ADamagedFileCostsWhatItInflatesNotWhatItClaims) {
    // The sizes claim 1024 * 1024 * 512 voxels of 2 bytes, which is 1 GiB.
    const std::string text = "NRRD0004\ntype: short\ndimension: 3\nsizes: 1024 1024 512\n"
                             "space directions: (1,0,0) (0,1,0) (0,0,1)\nencoding: gzip\n\n";
    NrrdBytes bytes(text.begin(), text.end());
    for (std::uint8_t b : {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3}) bytes.push_back(b);
    // The fixed seed makes the same file on each run.
    std::mt19937 random(98);
    for (int block = 0; block < 16; ++block) {
        const std::uint16_t length = 65535;
        // The head of a stored deflate block: a byte marking it as stored and not the last, then
        // the length and its complement, low byte first. Sixteen blocks of 65535 bytes come to 16
        // bytes less than 1 MiB, and as none is marked last, the inflater still wants more when
        // the file ends.
        for (std::uint8_t b : {std::uint8_t(0), std::uint8_t(length), std::uint8_t(length >> 8),
                               std::uint8_t(~length), std::uint8_t(~length >> 8)})
            bytes.push_back(b);
        for (int i = 0; i < length; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
    }
    // ru_maxrss is the process's peak and never falls, so the difference of the two readings is
    // the growth beyond what was reached before the load. The limit of 64 MiB leaves room for
    // ordinary allocations and is a sixteenth of the size claimed.
    rusage before{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &before), 0);
    EXPECT_EQ(nrrdFailure(bytes), "End of file reached prematurely.");
    rusage after{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &after), 0);
    // Kilobytes: the peak grows by the inflated megabyte and its copies at
    // most, far from the gigabyte claimed.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);
}

TEST_F(cNrrdFileTest, RefusesWhatItCannotReadByName) {
    ASSERT_EQ(unu("save -f nrrd -e ascii -i base.nrrd -o ascii.nrrd"), 0);
    ASSERT_EQ(unu("save -f nrrd -e hex -i base.nrrd -o hex.nrrd"), 0);
    // Compressed with gzip so that the byte order is the only thing left to refuse.
    ASSERT_EQ(unu("save -f nrrd -e gzip -en big -i base.nrrd -o big.nrrd"), 0);
    // The .nhdr ending makes unu write the header alone and put the data in a file beside it.
    ASSERT_EQ(unu("save -f nrrd -e gzip -i base.nrrd -o detached.nhdr"), 0);
    struct sCase {
        const char* file;
        const char* message;
    };
    const sCase cases[] = {
        {"base.nrrd", "NRRD encoding 'raw' is not supported; expected gzip."},
        {"ascii.nrrd", "NRRD encoding 'ASCII' is not supported; expected gzip."},
        {"hex.nrrd", "NRRD encoding 'hex' is not supported; expected gzip."},
        {"big.nrrd", "Data expected in little endian."},
        {"detached.nhdr", "NRRD data file 'detached.raw.gz' is detached; expected the data in the same file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(nrrdFailure(file(c.file)), c.message);
    }
}

TEST_F(cNrrdFileTest, ReadsTheGzipHeaderAsLaidOutAndChecksTheTrailer) {
    ASSERT_EQ(unu("save -f nrrd -e gzip -i base.nrrd -o gzip.nrrd"), 0);
    const NrrdBytes original = file("gzip.nrrd");
    std::size_t member = 0;
    while (!(original[member] == 0x1F && original[member + 1] == 0x8B)) ++member;
    const NrrdBytes header(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(member));
    // Takes the member's fixed header to be 10 bytes with no optional fields after it, so what
    // remains is the deflate data and the trailer.
    const NrrdBytes data(original.begin() + static_cast<std::ptrdiff_t>(member) + 10, original.end());

    // Every optional field of the member's header: extra, name, comment, CRC.
    NrrdBytes full = header;
    const NrrdBytes fixed(original.begin() + static_cast<std::ptrdiff_t>(member),
                          original.begin() + static_cast<std::ptrdiff_t>(member) + 10);
    full.insert(full.end(), fixed.begin(), fixed.end());
    // Byte 3 of the member holds the flags. The fields must follow in the order extra, name,
    // comment, CRC, whatever the order of their bits.
    full[member + 3] = 4 | 8 | 16 | 2;
    // The extra field starts with its length as two bytes, low byte first: 3, then the three bytes
    // themselves. The name and the comment have no length and end at a zero byte instead.
    for (int b : {3, 0, int('a'), int('b'), int('c')}) full.push_back(static_cast<std::uint8_t>(b));
    for (char c : std::string("voxels.raw")) full.push_back(static_cast<std::uint8_t>(c));
    full.push_back(0);
    for (char c : std::string("a comment")) full.push_back(static_cast<std::uint8_t>(c));
    full.push_back(0);
    // These two bytes stand in the place of the header's CRC and are not computed from it; the
    // file is still expected to load.
    full.push_back(0x12);
    full.push_back(0x34);
    full.insert(full.end(), data.begin(), data.end());
    const auto volume = loadVolumeFile(nrrdStream(full), nullptr);
    // Byte 1 is the high byte of the first voxel: -12000 is 0xD120, so 0xD1 is expected. A header
    // field skipped by the wrong amount would leave the inflater starting at the wrong byte.
    EXPECT_EQ(dynamic_cast<cUncompressedVolume&>(*volume).getVoxels()[1], static_cast<std::uint8_t>(-12000 >> 8));

    // Without the blank line the header still ends at the gzip magic; without
    // "encoding" the data is still gzip.
    std::string text(header.begin(), header.end());
    // 15 is the length of the line including its line break.
    text.erase(text.find("encoding: gzip\n"), 15);
    text.pop_back();  // the blank line
    NrrdBytes bare(text.begin(), text.end());
    bare.insert(bare.end(), original.begin() + static_cast<std::ptrdiff_t>(member), original.end());
    EXPECT_EQ(loadVolumeFile(nrrdStream(bare), nullptr)->getWidth(), 4u);

    NrrdBytes damaged = original;
    damaged[damaged.size() - 6] ^= 0x40;
    EXPECT_EQ(nrrdFailure(damaged), "NRRD gzip data is damaged: its CRC-32 or length does not match.");
    NrrdBytes cut = original;
    // Keeps the 10 header bytes and 10 bytes of what follows, so the file ends inside the
    // compressed data.
    cut.resize(member + 20);
    EXPECT_EQ(nrrdFailure(cut), "End of file reached prematurely.");
}

TEST(readNrrdVolumeTest, HeadersWithoutWhatTheyNeedAreRefused) {
    // Each header line brings its own line break, so the one added here forms the blank line. Only
    // a bare gzip member header follows, with no data: a fault in the header has to be reported
    // before inflating starts, or the message would be about the end of the file.
    const auto withHeader = [](const std::string& lines) {
        std::string text = "NRRD0004\n" + lines + "\n";
        NrrdBytes bytes(text.begin(), text.end());
        for (std::uint8_t b : {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3}) bytes.push_back(b);
        return bytes;
    };
    // Everything the reader needs: a field after it is the only fault.
    const std::string complete = "type: short\nsizes: 2 2 2\nspace directions: (1,0,0) (0,1,0) (0,0,1)\n";
    struct sCase {
        std::string lines;
        const char* message;
    };
    // Several cases also lack other required fields, such as "type: float" on its own. They expect
    // the message about the bad value, so a value has to be judged before missing fields are
    // reported. Both spellings of the skip fields give the message with the spaced name.
    const sCase cases[] = {
        {"sizes: 2 2 2\nspace directions: (1,0,0) (0,1,0) (0,0,1)\n", "NRRD header has no 'type' field."},
        {"type: short\nspace directions: (1,0,0) (0,1,0) (0,0,1)\n", "NRRD header has no 'sizes' field."},
        {"type: short\nsizes: 2 2 2\n", "NRRD header has no 'space directions' field."},
        {"type: float\n", "Unsupported data type."},
        {"dimension: 4\n", "Only 3-dimension volume files supported."},
        // Lines count from the first line after the magic line.
        {"dimension: three\n", "Parsing encountered token 'three', expected 'Integer'at line # 1."},
        {"endian: big\n", "Data expected in little endian."},
        {"type: short\nsizes: 0 2 2\n", "NRRD sizes value 0 is not a voxel count."},
        {complete + "byte skip: 4\n", "NRRD field 'byte skip' is not supported."},
        {complete + "byteskip: -1\n", "NRRD field 'byte skip' is not supported."},
        {complete + "line skip: 2\n", "NRRD field 'line skip' is not supported."},
        {complete + "lineskip: 1\n", "NRRD field 'line skip' is not supported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(nrrdFailure(withHeader(c.lines)), c.message);
    }
    // Has neither a blank line nor the gzip magic, so nothing marks the end of the header before
    // the bytes run out.
    const std::string endless = "NRRD0004\ntype: short\n";
    EXPECT_EQ(nrrdFailure(NrrdBytes(endless.begin(), endless.end())), "NRRD header ends before its data.");
}
