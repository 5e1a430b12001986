/*
 * Checks the volume readers against a set of sample files: each file is loaded from memory through
 * loadVolumeFile and compared with the geometry and values listed in probes.json. The
 * parameterised test reads single voxels by grid index, file by file. The two tests after it start
 * from world positions, so they also cover the conversion to voxel coordinates and nearest
 * sampling. Each test first asserts that the sample data is present, because the helpers open
 * files without checking.
 */
#include "volume/cColor6BitBrickVolume.h"
#include "volume/cRawVolume.h"
#include "volume/cUncompressedVolume.h"
#include "volume/cVariableBitBrickVolume.h"
#include "volume/loadVolumeFile.h"

#include "core/cBuffer.h"
#include "host/text/Json.h"
#include "io/cBufferInputStream.h"
#include "testing/SampleDataTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace zemImaging;

namespace {

std::vector<std::uint8_t> sampleBytes(const std::string& name) {
    // Binary mode keeps platforms that translate line ends from altering the bytes. A file that
    // cannot be opened yields an empty vector and no error here.
    std::ifstream in(zemTest::sampleDataFile(name), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<c3DImage> loadSample(const std::string& name) {
    const auto bytes = sampleBytes(name);
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    // The buffer counts in int, so a sample file must stay below 2 GiB.
    buffer->resize(static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer->data());
    return loadVolumeFile(std::make_shared<zemIO::cBufferInputStream>(buffer), nullptr);
}

json11::Json probeList() {
    std::ifstream in(zemTest::sampleDataFile("probes.json"));
    std::string error;
    json11::Json probes = json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
    // An ASSERT cannot be used in a function that returns a value, so a parse failure is recorded
    // and the test runs on with a null document. Lookups in it give empty arrays and zeros, which
    // the tests' own checks for missing probes then catch.
    EXPECT_TRUE(error.empty()) << error;
    return probes;
}

// The value a probe expects, as the volume's bytes: three colour bytes, or
// one 16-bit value.
std::vector<int> valueOf(const c3DImage& volume, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Four bytes hold either kind of voxel, three colour bytes or one 16-bit value. A failed read
    // leaves zeros next to the failed expectation.
    std::uint8_t bytes[4] = {};
    EXPECT_TRUE(volume.getVoxelRel(x, y, z, bytes));
    if (volume.getBytesPerVoxel() == 3) return {bytes[0], bytes[1], bytes[2]};
    std::int16_t value;
    // Copied because a byte array need not be aligned for a 16-bit read. Labels are read as signed
    // too, so the bytes FF FF give -1, and a probe must state its value that way.
    std::memcpy(&value, bytes, 2);
    return {value};
}

// The strings are kept as bare pointers, so they must be literals or otherwise outlive the test
// run. Probes and geometry are named separately from the file so that copies of one volume can
// share them.
struct sSampleFile {
    const char* file;
    const char* probes;      // the probe list this file answers
    const char* geometryOf;  // the file whose geometry it has
};

class cSampleVolumeTest : public testing::TestWithParam<sSampleFile> {};

}  // namespace

// The sample set's files read back as their probes, taken from the source
// arrays, say: within the quantisation the tool reports for colour bricks,
// exactly for the rest.
TEST_P(cSampleVolumeTest, ReadsAsTheProbesSay) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto probes = probeList();
    const auto& c = GetParam();
    const auto volume = loadSample(c.file);
    const auto& geometry = probes["volumes"][c.geometryOf];
    EXPECT_EQ(volume->getWidth(), std::uint32_t(geometry["size"][0].int_value()));
    EXPECT_EQ(volume->getHeight(), std::uint32_t(geometry["size"][1].int_value()));
    EXPECT_EQ(volume->getDepth(), std::uint32_t(geometry["size"][2].int_value()));
    // The JSON number is a double narrowed to float, hence a comparison that allows for rounding
    // in the last places.
    EXPECT_FLOAT_EQ(volume->getVoxelSize().x, float(geometry["voxelSize"][0].number_value()));
    // NRRD keeps no origin offset.
    if (std::string(c.file) != "t1.nrrd") EXPECT_EQ(volume->getOriginOffset().y, geometry["originOffset"][1].int_value());
    // An entry without this field reads as 0, which turns the check below into exact equality.
    // With a tolerance of 3, an expected 100 would accept 97 to 103.
    const int tolerance = geometry["maxQuantisationError"].int_value();
    const auto& voxelProbes = probes["voxelProbes"][c.probes].array_items();
    // A misspelt probe name gives an empty array, and the loop below would then pass without
    // having compared anything.
    ASSERT_FALSE(voxelProbes.empty()) << "no probes named " << c.probes;
    for (const auto& probe : voxelProbes) {
        const auto& at = probe["voxel"];
        const auto actual = valueOf(*volume, std::uint32_t(at[0].int_value()), std::uint32_t(at[1].int_value()),
                                    std::uint32_t(at[2].int_value()));
        // A colour probe lists its components in an array, any other probe is a single number;
        // both become a vector to match valueOf.
        std::vector<int> expected;
        if (probe["value"].is_array())
            for (const auto& component : probe["value"].array_items()) expected.push_back(component.int_value());
        else
            expected.push_back(probe["value"].int_value());
        // Must come before the loop, which indexes expected by the length of actual.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            ASSERT_LE(std::abs(actual[i] - expected[i]), tolerance)
                << c.file << " voxel " << at[0].int_value() << ", " << at[1].int_value() << ", " << at[2].int_value();
    }
}

// Files that share a probe name must read alike: t1.raw, t1.nrrd and t1-uncompressed.vol give the
// same values, as do labels.vol and labels-be.vol.
INSTANTIATE_TEST_SUITE_P(
    SmallSet, cSampleVolumeTest,
    testing::Values(sSampleFile{"color.vol", "color.vol", "color.vol"},
                    sSampleFile{"color_2.vol", "color_2.vol", "color_2.vol"},
                    sSampleFile{"color_4.vol", "color_4.vol", "color_4.vol"},
                    sSampleFile{"t1-uncompressed.vol", "t1-uncompressed.vol", "t1-uncompressed.vol"},
                    sSampleFile{"t1.raw", "t1-uncompressed.vol", "t1-uncompressed.vol"},
                    sSampleFile{"t1.nrrd", "t1-uncompressed.vol", "t1-uncompressed.vol"},
                    sSampleFile{"labels.vol", "labels.vol", "labels.vol"},
                    sSampleFile{"labels-be.vol", "labels.vol", "labels.vol"}),
    [](const testing::TestParamInfo<sSampleFile>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "t1-uncompressed.vol"
        // becomes "t1_uncompressed_vol". Names must stay unique, so two files may not differ in
        // punctuation alone.
        std::string name = info.param.file;
        // The cast below is needed because isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The NRRD copy of the T1 volume lies where the uncompressed one lies: the
// same box, and nearest sampling at every world probe gives the same value.
TEST(SampleVolumesTest, TheNrrdCopyAnswersTheWorldProbesAsTheUncompressedFile) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto probes = probeList();
    const auto nrrd = loadSample("t1.nrrd");
    const auto uncompressed = loadSample("t1-uncompressed.vol");
    const auto nrrdBox = nrrd->getBounds();
    const auto box = uncompressed->getBounds();
    for (int k = 0; k < 3; ++k) {
        const auto at = [k](const zemMath::Vector3<float>& v) { return k == 0 ? v.x : k == 1 ? v.y : v.z; };
        EXPECT_FLOAT_EQ(at(nrrdBox.minimum), at(box.minimum)) << "world axis " << k;
        EXPECT_FLOAT_EQ(at(nrrdBox.maximum), at(box.maximum)) << "world axis " << k;
    }
    // A probe whose nearest voxel lies just beyond the grid finds each
    // file's own outside value (0 for NRRD, a value the data does not use for
    // the other): both must find it outside.
    int compared = 0;
    int outside = 0;
    for (const auto& probe : probes["worldProbes"].array_items()) {
        const zemMath::Vector3<float> point(float(probe["point"][0].number_value()),
                                            float(probe["point"][1].number_value()),
                                            float(probe["point"][2].number_value()));
        std::int16_t values[2] = {};
        bool inside[2] = {};
        const c3DImage* volumes[2] = {nrrd.get(), uncompressed.get()};
        for (int v = 0; v < 2; ++v) {
            const auto voxel = volumes[v]->worldToVoxel(point);
            // The target is one 16-bit value, so the slice must stay a single pixel; a larger one
            // would write past values[v].
            volumes[v]->sampleSlice(reinterpret_cast<std::uint8_t*>(&values[v]), 2, voxel, {1, 0, 0}, {0, 1, 0}, 1, 0, 1,
                                    c3DImage::Nearest, nullptr);
            // Adding 0.5 and taking the floor picks the nearest voxel, and the offset then turns
            // the position into an index from the grid's corner. For example, 12.6 with offset 10
            // rounds to 13 and gives index 3.
            const auto& offset = volumes[v]->getOriginOffset();
            inside[v] = volumes[v]->containsVoxel(static_cast<std::uint32_t>(std::floor(voxel.x + 0.5f) - offset.x),
                                                  static_cast<std::uint32_t>(std::floor(voxel.y + 0.5f) - offset.y),
                                                  static_cast<std::uint32_t>(std::floor(voxel.z + 0.5f) - offset.z));
        }
        ASSERT_EQ(inside[0], inside[1]) << point.x << ", " << point.y << ", " << point.z;
        // Looking at one file is enough, since the assertion above has shown that both agree.
        if (!inside[0]) {
            ++outside;
            continue;
        }
        ASSERT_EQ(values[0], values[1]) << point.x << ", " << point.y << ", " << point.z;
        ++compared;
    }
    // Fails when the probe list is missing or short, which the loop alone would let pass.
    EXPECT_EQ(compared + outside, 300);
    // Together with the total of 300 this ensures that at least 290 points had their values
    // compared.
    EXPECT_LE(outside, 10);
}

// World points through the colour and the mask volume: nearest sampling
// finds the grey and the label that the source arrays hold there.
TEST(SampleVolumesTest, WorldPointsFindTheirColourAndLabel) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto probes = probeList();
    const auto colour = loadSample("color.vol");
    const auto labels = loadSample("labels.vol");
    // loadSample hands over bytes without a file name, so the loader must have picked the class
    // from the content.
    EXPECT_TRUE(dynamic_cast<cColor6BitBrickVolume*>(colour.get()) != nullptr);
    EXPECT_TRUE(dynamic_cast<cVariableBitBrickVolume*>(labels.get()) != nullptr);
    const int tolerance = probes["volumes"]["color.vol"]["maxQuantisationError"].int_value();
    int labelled = 0;
    for (const auto& probe : probes["worldProbes"].array_items()) {
        const zemMath::Vector3<float> point(float(probe["point"][0].number_value()),
                                            float(probe["point"][1].number_value()),
                                            float(probe["point"][2].number_value()));
        std::uint8_t grey[3] = {};
        std::uint16_t label = 0;
        std::uint8_t pixel[4] = {};
        colour->sampleSlice(pixel, 4, colour->worldToVoxel(point), {1, 0, 0}, {0, 1, 0}, 1, 0, 1, c3DImage::Nearest,
                            nullptr);
        // The slice is given four bytes per pixel, of which the first three are taken as the
        // colour.
        std::memcpy(grey, pixel, 3);
        labels->sampleSlice(reinterpret_cast<std::uint8_t*>(&label), 2, labels->worldToVoxel(point), {1, 0, 0},
                            {0, 1, 0}, 1, 0, 1, c3DImage::Nearest, nullptr);
        ASSERT_LE(std::abs(grey[0] - probe["color"][0].int_value()), tolerance);
        // No tolerance here, because a label is an identifier: 6 is not nearly 7. Nearest sampling
        // matters for the same reason, as blending labels 4 and 8 could give an unrelated 6.
        ASSERT_EQ(label, probe["label"].int_value());
        labelled += label != 0;
    }
    // Guards against a run that agrees only on zeros: more than 100 points must carry a label, so
    // an empty probe list fails as well.
    EXPECT_GT(labelled, 100);
}
