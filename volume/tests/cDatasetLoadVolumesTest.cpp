/*
 * Checks how a dataset described by JSON loads its colour volumes and mask, and which message it
 * gives when it can't. The fixture's tests put files into a scratch folder, build a cDataset on
 * it, call loadVolumes and then look at the class, voxels or window of the result. Tables of rows
 * cover level files beside the first one, masks in plain, zipped or encrypted files, and the
 * window computed from voxel values. The last test loads a sample dataset and compares its voxels
 * with recorded probes.
 */
#include "volume/cColor6BitBrickVolume.h"
#include "volume/cDataset.h"
#include "volume/cMultiResolutionVolume.h"
#include "volume/cStreamedColorVolume.h"
#include "volume/cUncompressedVolume.h"
#include "volume/cVariableBitBrickVolume.h"
#include "volume/computeDisplayWindow.h"
#include "volume/testing/DatasetFixtureSupport.h"

#include "core/cExceptionBase.h"
#include "core/text/LocalizedString.h"
#include "io/cNEEncryptionKey.h"
#include "system/cConcreteProgress.h"
#include "testing/SampleDataTestSupport.h"
#include "host/testing/cScratchFolder.h"
#include "testing/crypto/EncipheredZipTestSupport.h"
#include "testing/crypto/EncryptedContainerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zemImagingTest;
using zemImaging::c3DImage;
using zemImaging::cDataset;

namespace {

namespace fs = std::filesystem;

// The pass phrase is the content key's bytes: identifier, ":", key.
constexpr const char* LoadTestPassPhrase = "sample-id:sample-key";
// Eight of these bytes are the salt, both where loadTestEncrypted derives its key and in the
// salt.bin that loadTestWithColour supplies. If the two differed, the dataset would derive another
// key and the rows that expect decryption would fail.
constexpr unsigned char LoadTestSaltByte = 7;
// The size from which a level file is streamed.
constexpr std::uintmax_t LoadTestStreamedBytes = 268435456;

std::string loadTestText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Derives a 256-bit key from the pass phrase and salt, then seals the bytes in an encrypted
// container. The salt is set before deriveKey because the key depends on it. A failed derivation
// throws, so a row never goes on without its file.
std::string loadTestEncrypted(const Bytes& plain) {
    zemCrypto::cNEEncryptionKey key(LoadTestPassPhrase);
    const std::vector<unsigned char> salt(8, LoadTestSaltByte);
    key.setSalt(zemCore::cBuffer<unsigned char, int>(salt.data(), 8));
    if (!key.deriveKey(zemCrypto::KeySize::Bits256)) throw std::runtime_error("deriveKey");
    const auto sealed = zemTest::container::write(key, plain);
    return std::string(sealed.begin(), sealed.end());
}

void copyLoadTestSample(const std::string& name, const fs::path& target) {
    fs::create_directories(target.parent_path());
    fs::copy_file(zemTest::sampleDataFile(name), target, fs::copy_options::overwrite_existing);
}

// Keeps the file's bytes valid and makes it larger than the streaming
// threshold without writing the tail.
void addLoadTestSparseTail(const fs::path& file) {
    // The new size is absolute, 268435456 + 4096 = 268439552 bytes, whatever the length of the
    // sample. The file must already exist, and the added part reads as zeros.
    fs::resize_file(file, LoadTestStreamedBytes + 4096);
}

// Turns the expected exception into its message so that tests can compare text. A load that
// returns, even with false, gives the fixed text at the end, while an exception of an unrelated
// type passes through and fails the test.
std::string datasetLoadFailure(cDataset& dataset) {
    try {
        dataset.loadVolumes(nullptr);
    } catch (const zemCore::cExceptionBase& error) {
        return error.message.utf8();
    }
    return "(nothing thrown)";
}

// GoogleTest builds a new fixture object for each test and each table row, so none sees the folder
// object of another. Names in the JSON are relative to that folder.
class cDatasetLoadVolumesTest : public ::testing::Test {
protected:
    // Callers pass the members only, without the outer braces. The key salt is loaded here, before
    // any loadVolumes, so a salt file named in the keys has to be written before this call.
    std::unique_ptr<cDataset> makeDataset(const std::string& keys) {
        auto dataset = std::make_unique<cDataset>(parseFixtureJson("{" + keys + "}"), folderProducer(mFolder.path()));
        dataset->loadKeySalt();
        return dataset;
    }
    void write(const std::string& name, const Bytes& bytes) { writeFixtureFile(mFolder / name, bytes); }
    void write(const std::string& name, const std::string& bytes) { writeFixtureFile(mFolder / name, bytes); }
    std::string display(const std::string& name) const { return mFolder / name; }

    lumivorTesting::cScratchFolder mFolder;
};

// How each level of a loaded colour volume came to be.
enum class LoadLevelKind { Streamed, Whole };

// An empty result means that the volume isn't made of levels at all, which is what the rows
// without levels expect. Otherwise the kinds follow the order of the levels, and whatever isn't a
// cStreamedColorVolume counts as Whole.
std::vector<LoadLevelKind> loadLevelKinds(const c3DImage& volume) {
    std::vector<LoadLevelKind> kinds;
    const auto* levels = dynamic_cast<const zemImaging::cMultiResolutionVolume*>(&volume);
    if (!levels) return kinds;
    for (const auto& level : levels->getLevels())
        kinds.push_back(dynamic_cast<const zemImaging::cStreamedColorVolume*>(level.volume.get()) ? LoadLevelKind::Streamed
                                                                                               : LoadLevelKind::Whole);
    return kinds;
}

struct sLoadLevelCase {
    const char* name;
    const char* entryFile;
    const char* streamedLevels;  // the JSON member, or "" for none
    // Files copied from the sample set: target name -> sample name.
    std::map<std::string, std::string> files;
    std::vector<std::string> oversized;
    // Empty: the entry is read whole.
    std::vector<LoadLevelKind> levels;
};

class cDatasetLevelTest : public cDatasetLoadVolumesTest, public ::testing::WithParamInterface<sLoadLevelCase> {};

TEST_P(cDatasetLevelTest, FindsTheLevelFilesBesideTheFirst) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const sLoadLevelCase& row = GetParam();
    for (const auto& [target, sample] : row.files) copyLoadTestSample(sample, mFolder / target);
    // Has to follow the copying: resize_file needs an existing file, and a later copy would undo
    // the new size.
    for (const auto& name : row.oversized) addLoadTestSparseTail(mFolder / name);
    write("labels.vol", oneLabelMaskFile(5));
    std::string entry = std::string(R"({"file": ")") + row.entryFile + "\"";
    // The value goes in without quotes, as a JSON number. With an empty text the member is left
    // out, which tests the default rather than a zero.
    if (*row.streamedLevels) entry += std::string(R"(, "streamedLevels": )") + row.streamedLevels;
    auto dataset = makeDataset(R"("colorVolumes": [)" + entry + R"(}], "maskVolume": "labels.vol")");

    ASSERT_TRUE(dataset->loadVolumes(nullptr));
    const auto volume = dataset->getColorVolume(0);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(loadLevelKinds(*volume), row.levels);
    if (row.levels.empty()) EXPECT_NE(dynamic_cast<zemImaging::cColor6BitBrickVolume*>(volume.get()), nullptr);
    EXPECT_NE(dynamic_cast<zemImaging::cVariableBitBrickVolume*>(dataset->getMaskVolume().get()), nullptr);
}

const std::map<std::string, std::string> LoadTestAllLevels = {
    {"heads/color.vol", "color.vol"}, {"heads/color_2.vol", "color_2.vol"}, {"heads/color_4.vol", "color_4.vol"}};

// With a count of 3 the loader tries the suffixes _2 and _4 and skips files that aren't there, so
// _4 alone gives two levels. The suffix goes before the last dot: a.b.vol leads to a.b_2.vol, and
// a_2.b.vol is a decoy. A name without a dot gets one at the end, so color leads to "color_2.".
// Counts of 0 and 1 or no count read even an enlarged entry whole. With more levels the first is
// streamed without being enlarged, a later one only once enlarged.
INSTANTIATE_TEST_SUITE_P(
    Levels, cDatasetLevelTest,
    ::testing::Values(
        sLoadLevelCase{"levels0_oversized_read_whole", "heads/color.vol", "0", LoadTestAllLevels, {"heads/color.vol"}, {}},
        sLoadLevelCase{"levels1_oversized_read_whole", "heads/color.vol", "1", LoadTestAllLevels, {"heads/color.vol"}, {}},
        sLoadLevelCase{"levels_absent_oversized_read_whole", "heads/color.vol", "", LoadTestAllLevels, {"heads/color.vol"}, {}},
        sLoadLevelCase{"three_levels_found",
                   "heads/color.vol",
                   "3",
                   LoadTestAllLevels,
                   {},
                   {LoadLevelKind::Streamed, LoadLevelKind::Whole, LoadLevelKind::Whole}},
        sLoadLevelCase{"three_levels_none_found",
                   "heads/color.vol",
                   "3",
                   {{"heads/color.vol", "color.vol"}},
                   {},
                   {LoadLevelKind::Streamed}},
        sLoadLevelCase{"three_levels_only_color_4",
                   "heads/color.vol",
                   "3",
                   {{"heads/color.vol", "color.vol"}, {"heads/color_4.vol", "color_4.vol"}},
                   {},
                   {LoadLevelKind::Streamed, LoadLevelKind::Whole}},
        sLoadLevelCase{"extension_after_last_dot",
                   "a.b.vol",
                   "2",
                   {{"a.b.vol", "color.vol"}, {"a.b_2.vol", "color_2.vol"}, {"a_2.b.vol", "color_4.vol"}},
                   {},
                   {LoadLevelKind::Streamed, LoadLevelKind::Whole}},
        sLoadLevelCase{"name_without_dot",
                   "color",
                   "2",
                   {{"color", "color.vol"}, {"color_2.", "color_2.vol"}},
                   {},
                   {LoadLevelKind::Streamed, LoadLevelKind::Whole}},
        sLoadLevelCase{"oversized_level_streamed",
                   "color.vol",
                   "2",
                   {{"color.vol", "color.vol"}, {"color_2.vol", "color_2.vol"}},
                   {"color_2.vol"},
                   {LoadLevelKind::Streamed, LoadLevelKind::Streamed}}),
    [](const ::testing::TestParamInfo<sLoadLevelCase>& info) { return std::string(info.param.name); });

struct sLoadMaskCase {
    const char* name;
    const char* maskKey;
    bool withKey;
    // Files written into the dataset folder.
    std::function<std::map<std::string, std::string>()> files;
    // Empty: the mask loads; else the start of the message.
    std::string failure;
};

const std::string LoadTestColourFile = loadTestText(signed16VolumeFile({1, 2}, 2, 1, 1));
// The label 9 lets the test recognise this mask by reading a voxel back.
const std::string LoadTestMaskFile = loadTestText(oneLabelMaskFile(9));
// The identifier and key joined by ":" have to equal LoadTestPassPhrase, or nothing sealed with it
// would open. The text ends in a comma because more members follow it.
const char* const LoadTestKeyFields =
    R"("partialKeyIdentifier": "sample-id", "partialKey": "sample-key", "encryptionKeySalt": "salt.bin", )";

// Takes the map by value and returns it with the colour volume and salt added. These assignments
// replace entries of the same name, so a row that wants another salt has to change it afterwards.
std::map<std::string, std::string> loadTestWithColour(std::map<std::string, std::string> files) {
    files["color.vol"] = LoadTestColourFile;
    files["salt.bin"] = std::string(8, static_cast<char>(LoadTestSaltByte));
    return files;
}

class cDatasetMaskTest : public cDatasetLoadVolumesTest, public ::testing::WithParamInterface<sLoadMaskCase> {};

// A row without a failure text loads and has its mask read back. The others must throw a message
// that begins with the given text, leaving the colour volume in place and no mask.
TEST_P(cDatasetMaskTest, OpensTheMaskByItsLocation) {
    const sLoadMaskCase& row = GetParam();
    for (const auto& [name, bytes] : row.files()) write(name, bytes);
    auto dataset = makeDataset(std::string(row.withKey ? LoadTestKeyFields : "") + R"("colorVolume": "color.vol", "maskVolume": ")" +
                               row.maskKey + "\"");
    if (row.failure.empty()) {
        ASSERT_TRUE(dataset->loadVolumes(nullptr));
        auto* mask = dynamic_cast<zemImaging::cVariableBitBrickVolume*>(dataset->getMaskVolume().get());
        ASSERT_NE(mask, nullptr);
        // Starts at 0 and receives the voxel's two bytes through the byte pointer, so a getter
        // that wrote nothing couldn't pass for the label 9.
        std::uint16_t label = 0;
        ASSERT_TRUE(mask->getVoxelRel(0, 0, 0, reinterpret_cast<std::uint8_t*>(&label)));
        EXPECT_EQ(label, 9);
        return;
    }
    std::string expected = row.failure;
    for (std::size_t at; (at = expected.find("<folder>")) != std::string::npos;)
        expected.replace(at, 8, mFolder.path());
    // Only the beginning is compared, as long as the expected text, so details that follow it in
    // the message don't matter.
    EXPECT_EQ(datasetLoadFailure(*dataset).substr(0, expected.size()), expected);
    // Every colour volume was read before the mask failed.
    EXPECT_NE(dataset->getColorVolume(0), nullptr);
    EXPECT_EQ(dataset->getMaskVolume(), nullptr);
}

std::string loadTestZipOf(const std::vector<zemTest::zip::sRawEntry>& entries) {
    return zemTest::zip::archiveOf(entries);
}

// The location decides how the mask is opened. A name ending in .zip means the first entry, and a
// name after it a certain entry, split at the last slash: for a.zip/dir/labels.vol the archive is
// taken to be a.zip/dir, which doesn't exist. Endings are matched by case, so mask.ZIP is read as
// a volume file and fails on its format, while mask.ENC holds a plain mask and loads although the
// dataset has a key.
INSTANTIATE_TEST_SUITE_P(
    Masks, cDatasetMaskTest,
    ::testing::Values(
        sLoadMaskCase{"plain", "labels.vol", false, [] { return loadTestWithColour({{"labels.vol", LoadTestMaskFile}}); }, ""},
        sLoadMaskCase{"zip_first_entry",
                  "masks/mask.zip",
                  false,
                  [] {
                      return loadTestWithColour({{"masks/mask.zip", loadTestZipOf({zemTest::zip::plainEntry("labels.vol", LoadTestMaskFile, 8),
                                                                    zemTest::zip::plainEntry("other.vol", LoadTestColourFile)})}});
                  },
                  ""},
        sLoadMaskCase{"zip_named_entry",
                  "masks/mask.zip/labels.vol",
                  false,
                  [] {
                      // The colour volume comes first here: taking the first entry instead of the
                      // named one would give the wrong class and fail.
                      return loadTestWithColour({{"masks/mask.zip", loadTestZipOf({zemTest::zip::plainEntry("other.vol", LoadTestColourFile),
                                                                    zemTest::zip::plainEntry("labels.vol", LoadTestMaskFile)})}});
                  },
                  ""},
        sLoadMaskCase{"zip_enciphered_entry_with_the_content_key",
                  "mask.zip",
                  true,
                  [] {
                      return loadTestWithColour({{"mask.zip", loadTestZipOf({zemTest::zip::encipheredEntry(
                                                            "labels.vol", LoadTestMaskFile, 8, LoadTestPassPhrase)})}});
                  },
                  ""},
        sLoadMaskCase{"zip_missing_entry",
                  "masks/mask.zip/missing.vol",
                  false,
                  [] { return loadTestWithColour({{"masks/mask.zip", loadTestZipOf({zemTest::zip::plainEntry("labels.vol", LoadTestMaskFile)})}}); },
                  "Mask volume file '<folder>/masks/mask.zip/missing.vol' does not exist or is invalid."},
        sLoadMaskCase{"zip_folder_split_at_last_slash",
                  "a.zip/dir/labels.vol",
                  false,
                  [] { return loadTestWithColour({{"a.zip", loadTestZipOf({zemTest::zip::plainEntry("dir/labels.vol", LoadTestMaskFile)})}}); },
                  "Mask volume file '<folder>/a.zip/dir' does not exist or is invalid."},
        sLoadMaskCase{"upper_case_ZIP_read_as_volume_file",
                  "mask.ZIP",
                  false,
                  [] { return loadTestWithColour({{"mask.ZIP", loadTestZipOf({zemTest::zip::plainEntry("labels.vol", LoadTestMaskFile)})}}); },
                  "Unrecognized file format. (volume file '<folder>/mask.ZIP')"},
        sLoadMaskCase{"enc_decrypted", "mask.enc", true,
                  [] { return loadTestWithColour({{"mask.enc", loadTestEncrypted(oneLabelMaskFile(9))}}); }, ""},
        sLoadMaskCase{"upper_case_ENC_read_plain", "mask.ENC", true, [] { return loadTestWithColour({{"mask.ENC", LoadTestMaskFile}}); }, ""},
        sLoadMaskCase{"enc_without_content_key",
                  "mask.enc",
                  false,
                  [] { return loadTestWithColour({{"mask.enc", loadTestEncrypted(oneLabelMaskFile(9))}}); },
                  "Mask volume file '<folder>/mask.enc' is encrypted and the dataset has no content key."},
        sLoadMaskCase{"enc_of_another_key",
                  "mask.enc",
                  true,
                  [] {
                      auto files = loadTestWithColour({{"mask.enc", loadTestEncrypted(oneLabelMaskFile(9))}});
                      // The file was sealed with a key from the usual salt. Replacing salt.bin
                      // gives the dataset the same pass phrase with another salt, hence another
                      // key, and the load must report the mismatch.
                      files["salt.bin"] = std::string(8, 'x');
                      return files;
                  },
                  "Encryption key derivation mismatch (volume file '<folder>/mask.enc')"},
        sLoadMaskCase{"mask_missing_after_the_colour_volumes",
                  "labels.vol",
                  false,
                  [] { return loadTestWithColour({}); },
                  "Mask volume file '<folder>/labels.vol' does not exist or is invalid."},
        sLoadMaskCase{"mask_of_another_class",
                  "labels.vol",
                  false,
                  [] { return loadTestWithColour({{"labels.vol", LoadTestColourFile}}); },
                  "Volume file cannot be converted to class zemImaging::cVariableBitBrickVolume."}),
    [](const ::testing::TestParamInfo<sLoadMaskCase>& info) { return std::string(info.param.name); });

TEST_F(cDatasetLoadVolumesTest, RefusesMissingColourVolumesBeforeReadingAnything) {
    write("labels.vol", oneLabelMaskFile(1));
    auto none = makeDataset(R"("maskVolume": "labels.vol")");
    EXPECT_EQ(datasetLoadFailure(*none),
              "Configuration must specify the value 'colorVolume' with the location of a valid volume file.");

    write("first.vol", signed16VolumeFile({0}, 1, 1, 1));
    auto second = makeDataset(R"("colorVolumes": ["first.vol", "gone/second.vol"], "maskVolume": "labels.vol")");
    EXPECT_EQ(datasetLoadFailure(*second), "Color volume file '" + display("gone/second.vol") + "' does not exist.");
    // The volumes load in the listed order and those before the failure stay, so first.vol is
    // present while the mask was never reached.
    EXPECT_NE(second->getColorVolume(0), nullptr);
    EXPECT_EQ(second->getMaskVolume(), nullptr);
}

TEST_F(cDatasetLoadVolumesTest, KeepsTheWindowOfTheLastSixteenBitVolumeAndReportsEachStep) {
    // First volume: high bytes 0 and 1 only; second: all zero.
    std::vector<std::int16_t> ramp(512);
    // Values 0 to 255 have high byte 0 and 256 to 511 have high byte 1, so each of the two bins
    // gets 256 voxels.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i);
    write("ramp.vol", signed16VolumeFile(ramp, 512, 1, 1));
    write("zero.vol", signed16VolumeFile(std::vector<std::int16_t>(256, 0), 16, 16, 1));
    write("labels.vol", oneLabelMaskFile(1));

    const struct {
        const char* name;
        const char* volumes;
        short center, width;
    } rows[] = {
        // Bins 0 and 1: centre (0 + 1) x 128, width (1 - 0) x 256.
        {"ramp alone", R"(["ramp.vol"])", 128, 256},
        {"zero after ramp: the zero volume's window", R"(["ramp.vol", "zero.vol"])", 0, 0},
        {"ramp after zero", R"(["zero.vol", "ramp.vol"])", 128, 256},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto dataset = makeDataset(std::string(R"("colorVolumes": )") + row.volumes + R"(, "maskVolume": "labels.vol")");
        auto progress = std::make_shared<zemUtilities::cConcreteProgress>(zemCore::cString("Loading"), 1);
        std::vector<std::string> texts;
        progress->textEvent.addListener(1, [&](const zemCore::cString& text) { texts.push_back(text.utf8()); });

        ASSERT_TRUE(dataset->loadVolumes(progress));
        EXPECT_EQ(dataset->getWindowCenter().getValue(), row.center);
        EXPECT_EQ(dataset->getWindowWidth().getValue(), row.width);
        // The progress announces a text only when it changes.
        EXPECT_EQ(texts, (std::vector<std::string>{"Loading color volume...", "Loading mask volume..."}));
        // One step for each colour volume and the mask: the whole share.
        EXPECT_FLOAT_EQ(progress->progress(), 1.0f);
    }
}

TEST_F(cDatasetLoadVolumesTest, ReleasedVolumesLoadAgain) {
    write("color.vol", signed16VolumeFile({1}, 1, 1, 1));
    write("labels.vol", oneLabelMaskFile(1));
    auto dataset = makeDataset(R"("colorVolume": "color.vol", "maskVolume": "labels.vol")");
    ASSERT_TRUE(dataset->loadVolumes(nullptr));
    // Holding the first volume keeps its address in use across the release. Otherwise the second
    // load might get the same address, and the comparison below could fail for a volume that was
    // really loaded anew.
    const auto first = dataset->getColorVolume(0);
    dataset->releaseVolumes();
    EXPECT_EQ(dataset->getColorVolume(0), nullptr);
    EXPECT_EQ(dataset->getMaskVolume(), nullptr);
    ASSERT_TRUE(dataset->loadVolumes(nullptr));
    EXPECT_NE(dataset->getColorVolume(0), nullptr);
    EXPECT_NE(dataset->getColorVolume(0), first);
    EXPECT_TRUE(dataset->getMissingVolumeLocation().isEmpty());
}

// The window rule on both walks: an uncompressed volume's array and the
// voxel getter of any other volume (here levels over the same voxels).
struct sLoadWindowCase {
    const char* name;
    // (high byte, voxel count) pairs, in voxel order.
    std::vector<std::pair<int, int>> runs;
    short center, width;
};

class cDisplayWindowTest : public ::testing::TestWithParam<sLoadWindowCase> {};

// Builds a signed 16-bit volume from the runs and computes its window twice, once for each kind of
// volume. Voxels are counted by high byte, and the window spans from the lowest to the highest bin
// above a threshold.
TEST_P(cDisplayWindowTest, SpansTheHighBytesAboveATenthOfTheirShare) {
    const sLoadWindowCase& row = GetParam();
    std::vector<std::int16_t> values;
    // The low byte runs through 0 to 255 while the high byte stays fixed, also below zero: -4 x
    // 256 + 255 = -769, whose high byte is still -4.
    for (const auto& [highByte, count] : row.runs)
        for (int i = 0; i < count; ++i) values.push_back(static_cast<std::int16_t>(highByte * 256 + (i % 256)));
    // The volume is 256 voxels wide and its height is the count divided by 256, so the voxels have
    // to fill whole rows for the copy below to fit the array.
    ASSERT_EQ(values.size() % 256, 0u);
    auto volume = std::make_shared<zemImaging::cUncompressedVolume>(
        zemImaging::cUncompressedVolume::Signed16,
        zemMath::Vector3<std::uint32_t>(256, static_cast<std::uint32_t>(values.size() / 256), 1),
        zemMath::Vector3<std::int32_t>(), zemMath::Vector3<float>(1, 1, 1));
    std::copy(values.begin(), values.end(), reinterpret_cast<std::int16_t*>(volume->getVoxels()));
    const zemImaging::cMultiResolutionVolume levels(volume);

    // The casts give both elements the same pointer type, which the braced list needs for its type
    // to be deduced.
    for (const c3DImage* walked : {static_cast<const c3DImage*>(volume.get()), static_cast<const c3DImage*>(&levels)}) {
        const auto window = zemImaging::computeDisplayWindow(*walked);
        EXPECT_EQ(window.center, row.center);
        EXPECT_EQ(window.width, row.width);
    }
}

// Both ends are included: -4 to 10 gives 15 runs.
std::vector<std::pair<int, int>> loadTestRunsOfBytes(int first, int last, int count) {
    std::vector<std::pair<int, int>> runs;
    for (int highByte = first; highByte <= last; ++highByte) runs.emplace_back(highByte, count);
    return runs;
}

// The centre is (lowest + highest) x 128 and the width (highest - lowest) x 256. For -4 to 10 that
// gives 6 x 128 = 768 and 14 x 256 = 3584. For -128 and 127 the width is 255 x 256 = 65280, which
// as a signed 16-bit number is -256. When only bin 3 counts, the centre is 6 x 128 = 768 and the
// width 0.
INSTANTIATE_TEST_SUITE_P(
    Windows, cDisplayWindowTest,
    ::testing::Values(
        // 15 x 256 voxels: the threshold is 1.5 x 0.1 truncated to 0.
        sLoadWindowCase{"minus4_to_10", loadTestRunsOfBytes(-4, 10, 256), 768, 3584},
        sLoadWindowCase{"all_zero", {{0, 512}}, 0, 0},
        // Signed order: -128 comes first, 127 last; the width wraps to 16 bits.
        sLoadWindowCase{"both_ends", {{127, 256}, {-128, 256}}, -128, -256},
        // 2560 voxels: threshold 1; a bin of one voxel does not exceed it.
        sLoadWindowCase{"lone_voxel_below_threshold", {{3, 2559}, {100, 1}}, 768, 0}),
    [](const ::testing::TestParamInfo<sLoadWindowCase>& info) { return std::string(info.param.name); });

json11::Json loadTestProbes() {
    std::ifstream in(zemTest::sampleDataFile("probes.json"));
    return parseFixtureJson(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The voxel probes of one sample file, within the colour quantisation the
// tool reports for colour bricks, exactly for the labels.
void expectLoadTestProbes(const c3DImage& volume, const json11::Json& probes, const std::string& file) {
    SCOPED_TRACE(file);
    // A file without this number gives 0 in json11, so its values are compared exactly.
    const int tolerance = probes["volumes"][file]["maxQuantisationError"].int_value();
    // Without this check a misspelt file name would pass: json11 returns an empty array for a
    // missing member and the loop would test nothing. A failure here ends this helper only, and
    // the calling test goes on.
    ASSERT_FALSE(probes["voxelProbes"][file].array_items().empty());
    for (const json11::Json& probe : probes["voxelProbes"][file].array_items()) {
        const auto& voxel = probe["voxel"];
        std::uint8_t bytes[4] = {};
        ASSERT_TRUE(volume.getVoxelRel(voxel[0].int_value(), voxel[1].int_value(), voxel[2].int_value(), bytes));
        if (volume.getBytesPerVoxel() == 3) {
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(bytes[c], probe["value"][c].int_value(), tolerance);
        } else {
            // The low byte comes first: bytes 1 and 2 give 1 + 2 x 256 = 513.
            EXPECT_EQ(bytes[0] | bytes[1] << 8, probe["value"].int_value());
        }
    }
}

// Uses a dataset folder with its own JSON instead of one put together by the fixture, and doesn't
// call loadKeySalt. Each level is compared with the probes recorded for its own file, so the order
// of the levels matters.
TEST(cDatasetSampleLoadTest, LoadsTheSmallSampleDatasetsLevelsAndMask) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const fs::path folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27");
    std::ifstream in(folder / "lumivor-dataset.json");
    cDataset dataset(parseFixtureJson(std::string(std::istreambuf_iterator<char>(in), {})), folderProducer(folder));
    ASSERT_TRUE(dataset.loadVolumes(nullptr));
    const auto* levels = dynamic_cast<const zemImaging::cMultiResolutionVolume*>(dataset.getColorVolume(0).get());
    ASSERT_NE(levels, nullptr);
    // Stops the test on a wrong count, because the loop below indexes three levels.
    ASSERT_EQ(levels->getLevels().size(), 3u);
    const json11::Json probes = loadTestProbes();
    const char* const levelFiles[] = {"color.vol", "color_2.vol", "color_4.vol"};
    for (std::size_t i = 0; i < 3; ++i) expectLoadTestProbes(*levels->getLevels()[i].volume, probes, levelFiles[i]);
    ASSERT_NE(dataset.getMaskVolume(), nullptr);
    expectLoadTestProbes(*dataset.getMaskVolume(), probes, "labels.vol");
}

}  // namespace
