/*
 * Reads dataset descriptions from JSON and checks what cDataset makes of them: file locations by
 * kind, plane orientations, thumbnail, content key and colour table. The constructor interprets
 * the description, while files are opened later through the producer passed with it, which may be
 * a folder, the built-in resources or a zip archive. Tests of the description alone pass a null
 * producer. The others write small files to a scratch folder, build an archive in memory or use
 * the sample data, which must be present.
 */
#include "volume/cDataset.h"
#include "volume/cDatasetContentKey.h"

#include "core/cExceptionBase.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cInputStream.h"
#include "io/cResourceInputStreamProducer.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cZipEntryCollection.h"
#include "io/writeZipArchive.h"
#include "termdb/cColorTable.h"
#include "testing/SampleDataTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using zemImaging::cDataset;
using zemIO::cUNCPath;

json11::Json parseDatasetText(const std::string& text) {
    std::string error;
    json11::Json value = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error << " in " << text;
    return value;
}

// The slash is added here, so callers pass the folder without one.
std::shared_ptr<zemIO::cFileInputStreamProducer> datasetFolderProducer(const std::string& folder) {
    return std::make_shared<zemIO::cFileInputStreamProducer>(cUNCPath(zemCore::cString(folder + "/")));
}

// The buffer counts in int, so the text has to be shorter than 2 GB.
std::shared_ptr<const zemCore::cBuffer<unsigned char, int>> datasetBytes(const std::string& text) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    buffer->resize(static_cast<int>(text.size()));
    std::copy(text.begin(), text.end(), buffer->data());
    return buffer;
}

// An ofstream makes no folders, so the parents are created first. Binary mode keeps line ends as
// given, and the stream closes at the end of its statement, so the file can be read right after
// the call.
void writeDatasetFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> locationTexts(const std::vector<cUNCPath>& locations) {
    std::vector<std::string> texts;
    for (const cUNCPath& location : locations)
        texts.push_back(location.toString().toStdString());
    return texts;
}

// One description with what must be read from it; name also becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct sDescriptionCase {
    const char* name;
    const char* json;
    std::size_t prosections;
    std::vector<std::string> colorVolumePaths;
    bool hasDescriptionKinds;  // kinds 1, 2, 3 and 5 stored
};

class cDatasetDescriptionTest : public ::testing::TestWithParam<sDescriptionCase> {};

TEST_P(cDatasetDescriptionTest, ReadsTheKeysInTheirOrder) {
    const auto& row = GetParam();
    // With no producer nothing can be opened, so the results come from the text alone.
    cDataset dataset(parseDatasetText(row.json), nullptr);

    EXPECT_EQ(dataset.getProsectionPaths().size(), row.prosections);
    EXPECT_EQ(dataset.hasProsections(), row.prosections > 0);
    ASSERT_EQ(dataset.getColorVolumeCount(), row.colorVolumePaths.size());
    std::vector<std::string> kindOne;
    // Kind 1 holds the colour volumes. An index past the last gives an empty location, which ends
    // the loop.
    for (std::size_t i = 0; !dataset.getFilePath(1, i).isEmpty(); ++i)
        kindOne.push_back(dataset.getFilePath(1, i).toString().toStdString());
    EXPECT_EQ(kindOne, row.colorVolumePaths);
    // Kinds 2, 3 and 5 hold one (maybe empty) location each when read.
    const std::size_t expectedFiles = row.colorVolumePaths.size() + (row.hasDescriptionKinds ? 3 : 0);
    EXPECT_EQ(dataset.getAllFiles().size(), expectedFiles);
    // A prosection dataset counts as complete without a producer to look for files.
    if (row.prosections > 0) {
        EXPECT_TRUE(dataset.filesPresent());
    }
}

// A list of prosections ends the reading, so the volumes after it are ignored, but a text under
// that key is not taken for a list. "colorVolume" shuts out "colorVolumes" even when its value is
// a number and gives no entry. Inside the list, an entry that is neither text nor object, such as
// 5, is dropped.
INSTANTIATE_TEST_SUITE_P(
    Rows, cDatasetDescriptionTest,
    ::testing::Values(
        sDescriptionCase{"ProsectionsEndTheReading",
                         R"({"prosections": ["series/a"], "colorVolume": "c.vol", "maskVolume": "m.vol"})", 1, {},
                         false},
        sDescriptionCase{"ProsectionsAsTextAreIgnored", R"({"prosections": "series/a", "colorVolume": "c.vol"})", 0,
                         {"c.vol"}, true},
        sDescriptionCase{"ColorVolumeWinsOverColorVolumes",
                         R"({"colorVolume": "one.vol", "colorVolumes": ["two.vol", "three.vol"]})", 0, {"one.vol"},
                         true},
        sDescriptionCase{"ColorVolumeNumberGivesNoEntry", R"({"colorVolume": 7, "colorVolumes": ["two.vol"]})", 0, {},
                         true},
        sDescriptionCase{"TextAndStreamedObject",
                         R"({"colorVolumes": ["plain.vol", {"file": "levels/l0.vol", "streamedLevels": 3}, 5]})", 0,
                         {"plain.vol", "levels/l0.vol"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(cDatasetTest, ColourVolumeEntryKeepsNameAndTransform) {
    cDataset dataset(parseDatasetText(R"({"colorVolumes": [{"name": "T1", "file": "t1.vol",
        "transform": {"translation": [1, 2, 3]}}]})"),
                     nullptr);
    EXPECT_EQ(dataset.getColorVolumeName(0).toStdString(), "T1");
    const zemMath::Vector3<float> translation = dataset.getColorVolumeTransform(0).getTranslation();
    EXPECT_EQ(translation.x, 1.0f);
    EXPECT_EQ(translation.z, 3.0f);
    // One past the end answers with the neutral values.
    EXPECT_EQ(dataset.getColorVolume(1), nullptr);
    EXPECT_TRUE(dataset.getColorVolumeName(1).isEmpty());
    EXPECT_EQ(dataset.getColorVolumeTransform(1).getTranslation().x, 0.0f);
    EXPECT_TRUE(zemMath::Quaternion::isEquivalent(dataset.getColorVolumeTransform(1).getRotation(),
                                                  zemMath::IdentityRotation));
    EXPECT_FALSE(dataset.isTallDataset());
    // Neither kind holds anything for this description, and asking gives an empty location instead
    // of a failure.
    EXPECT_TRUE(dataset.getFilePath(2, 0).isEmpty());
    EXPECT_TRUE(dataset.getFilePath(9, 0).isEmpty());
}

// A letter pair with the directions into which the image's x axis, y axis and normal must be
// turned.
struct sOrientationCase {
    const char* name;
    const char* orientation;
    zemMath::Vector3<float> imageX;
    zemMath::Vector3<float> imageY;
    zemMath::Vector3<float> normal;
};

class cDatasetOrientationTest : public ::testing::TestWithParam<sOrientationCase> {};

TEST_P(cDatasetOrientationTest, TurnsTheImageAxesToTheLetters) {
    const auto& row = GetParam();
    // The orientation is itself a JSON object and is placed into the text without quotation marks.
    cDataset dataset(parseDatasetText(std::string(R"({"transverseOrientation": )") + row.orientation + "}"), nullptr);
    const zemMath::Quaternion q = dataset.getTransverseOrientation();
    // Turning a vector by a quaternion rounds, so the components are compared with a small
    // tolerance.
    const auto expectNear = [](const zemMath::Vector3<float>& got, const zemMath::Vector3<float>& want) {
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    };
    expectNear(q.rotate({1, 0, 0}), row.imageX);
    expectNear(q.rotate({0, 1, 0}), row.imageY);
    expectNear(q.rotate({0, 0, 1}), row.normal);
}

// The rows show L as +x, A as +y and S as -z. The normal is the cross product of the other two:
// for L and S, (1,0,0) x (0,0,-1) = (0,1,0). Letters along one line, such as L and R, span no
// plane and give the identity.
INSTANTIATE_TEST_SUITE_P(
    Rows, cDatasetOrientationTest,
    ::testing::Values(sOrientationCase{"RightUp", R"({"right": "R", "up": "A"})", {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                      sOrientationCase{"LowerCaseIsIdentity", R"({"right": "l", "up": "A"})", {1, 0, 0}, {0, 1, 0},
                                       {0, 0, 1}},
                      sOrientationCase{"ParallelIsIdentity", R"({"right": "L", "up": "R"})", {1, 0, 0}, {0, 1, 0},
                                       {0, 0, 1}},
                      sOrientationCase{"LeftSuperior", R"({"right": "L", "up": "S"})", {1, 0, 0}, {0, 0, -1},
                                       {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A description without orientations must behave as if it named L and A for the transverse, L and
// S for the coronal and P and S for the sagittal plane.
TEST(cDatasetTest, DefaultOrientationsAreTheLettersOfTheThreePlanes) {
    const cDataset defaults(json11::Json(json11::Json::object{}), nullptr);
    const cDataset lettered(parseDatasetText(R"({"transverseOrientation": {"right": "L", "up": "A"},
        "coronalOrientation": {"right": "L", "up": "S"}, "sagittalOrientation": {"right": "P", "up": "S"}})"),
                            nullptr);
    EXPECT_TRUE(zemMath::Quaternion::isEquivalent(defaults.getTransverseOrientation(),
                                                  lettered.getTransverseOrientation()));
    EXPECT_TRUE(
        zemMath::Quaternion::isEquivalent(defaults.getCoronalOrientation(), lettered.getCoronalOrientation()));
    EXPECT_TRUE(
        zemMath::Quaternion::isEquivalent(defaults.getSagittalOrientation(), lettered.getSagittalOrientation()));
}

// A missing letter, an empty one and a number fail alike, from the constructor. The message
// carries the key, so the user can find the place in the description.
TEST(cDatasetTest, OrientationWithoutLetterFailsNamingTheKey) {
    for (const char* orientation : {R"({"right": "L"})", R"({"right": "", "up": "A"})", R"({"right": 3, "up": "A"})"}) {
        SCOPED_TRACE(orientation);
        try {
            cDataset dataset(parseDatasetText(std::string(R"({"coronalOrientation": )") + orientation + "}"),
                             nullptr);
            // Unlike FAIL, this does not return, so the remaining orientations are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& error) {
            const std::string message = error.message.toStdString();
            EXPECT_NE(message.find("invalid string position"), std::string::npos) << message;
            EXPECT_NE(message.find("coronalOrientation"), std::string::npos) << message;
        }
    }
}

TEST(cDatasetTest, ThumbnailResolvesAgainstTheDatasetFolder) {
    const auto producer = std::make_shared<zemIO::cFileInputStreamProducer>(cUNCPath("C:/data/ds/"));
    const cDataset beside(parseDatasetText(R"({"thumbnail": "thumb.png"})"), producer);
    // The dots are resolved in the text: "shots/.." cancels out and "." is dropped, which leaves
    // "shared/thumb.png".
    const cDataset inside(parseDatasetText(R"({"thumbnail": "shots/../shared/./thumb.png"})"), producer);
    const cDataset none(parseDatasetText(R"({"thumbnail": 4})"), producer);
    EXPECT_EQ(beside.getThumbnail().toString().toStdString(), "file:///C:/data/ds/thumb.png");
    EXPECT_EQ(inside.getThumbnail().toString().toStdString(), "file:///C:/data/ds/shared/thumb.png");
    // A name that leaves the dataset's folder is refused, naming it.
    for (const char* name : {"../shared/thumb.png", "shots/../../thumb.png", "/etc/thumb.png", "//server/thumb.png",
                             "D:/thumb.png"}) {
        SCOPED_TRACE(name);
        try {
            // The constructor refuses the name, before anything is opened. In
            // "shots/../../thumb.png" the first ".." returns to the dataset's folder and the
            // second leaves it.
            const cDataset above(parseDatasetText(std::string(R"({"thumbnail": ")") + name + "\"}"), producer);
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& error) {
            EXPECT_NE(error.message.toStdString().find("names a file outside its folder"), std::string::npos)
                << error.message.toStdString();
        }
    }
    // A thumbnail that is not text counts as none and is no error.
    EXPECT_TRUE(none.getThumbnail().toString().isEmpty());
    // The producer's folder comes first among the files, as a plain path where the thumbnail is a
    // file address.
    EXPECT_EQ(locationTexts(beside.getAllFiles()).front(), "/C:/data/ds/");

    const cDataset resources(parseDatasetText(R"({"thumbnail": "thumb.png"})"),
                             std::make_shared<zemIO::cResourceInputStreamProducer>(zemCore::cString("lessons")));
    // Kind 0 is the root location, and a resource producer has one too, with the slash added.
    EXPECT_EQ(resources.getFilePath(0, 0).toString().toStdString(), "lessons/");
}

// A relative location is looked up below the producer's folder, an absolute one at its own place,
// here outside "ds".
TEST(cDatasetTest, OpensRelativeThroughTheProducerAndAbsoluteDirectly) {
    lumivorTesting::cScratchFolder folder;
    ASSERT_TRUE(folder.isValid());
    writeDatasetFile(folder / "ds/my volume.vol", "abc");
    writeDatasetFile(folder / "elsewhere/salt.bin", "12345678");
    // The / binds before the +, so the scratch folder's path is complete before it is joined to
    // the text.
    const std::string description =
        R"({"colorVolume": "my%20volume.vol", "maskVolume": "missing.vol", "encryptionKeySalt": ")" +
        folder / "elsewhere/salt.bin" + "\"}";
    cDataset dataset(parseDatasetText(description), datasetFolderProducer(folder / "ds"));

    // The location is written with %20 but the file's name has a blank, so the name must be
    // decoded before it is opened.
    std::unique_ptr<zemIO::cInputStream> stream = dataset.openFile(dataset.getFilePath(1, 0));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->available(), 3u);
    // A file that does not exist gives a null stream, not an exception, so callers must test the
    // pointer.
    EXPECT_EQ(dataset.openFileOfKind(2), nullptr);
    EXPECT_EQ(dataset.openFileOfKind(3), nullptr);  // no "models": an empty location
    // The colour volume is there, but one missing file is enough for false.
    EXPECT_FALSE(dataset.filesPresent());

    // The salt is read from its file by this call and must be loaded before getKeySalt is asked
    // for it.
    dataset.loadKeySalt();
    const auto salt = dataset.getKeySalt();
    ASSERT_EQ(salt.length(), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(salt.constData()), 8), "12345678");
}

// A dataset built into the executable opens its files through the resource
// producer by their %-decoded names, relative ones below the producer's
// folder and absolute ones that name no file from the items' root.
TEST(cDatasetTest, OpensBuiltInDatasetFilesThroughTheResourceProducer) {
    // Locations as written in the description, with the bytes expected from each or null where no
    // file exists. "%2D" is a hyphen, so the second lies in "sub-dir".
    const std::vector<std::pair<std::string, const char*>> expected{{"color.vol", "voxels"},
                                                                    {"sub%2Ddir/mask.vol", "mask"},
                                                                    {"missing.vol", nullptr},
                                                                    {"/datasets/atlas/color.vol", "voxels"}};
    // Makes the inside of a JSON list, with a comma before each location but the first.
    std::string volumes;
    for (const auto& [location, bytes] : expected) volumes += (volumes.empty() ? "\"" : ", \"") + location + "\"";
    cDataset dataset(parseDatasetText(R"({"colorTable": "colors.json", "colorVolumes": [)" + volumes + "]}"),
                     std::make_shared<zemIO::cResourceInputStreamProducer>(zemCore::cString("datasets/atlas")));
    // The loop uses one index for both lists, so they must be of equal length.
    ASSERT_EQ(dataset.getColorVolumeCount(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const auto& [location, bytes] = expected[index];
        SCOPED_TRACE(location);
        std::unique_ptr<zemIO::cInputStream> stream = dataset.openFile(dataset.getFilePath(1, index));
        if (!bytes) {
            EXPECT_EQ(stream, nullptr);
            continue;
        }
        ASSERT_NE(stream, nullptr);
        // Room is made for the bytes the stream reports, then the text is cut to the number
        // actually read.
        std::string read(stream->available(), '\0');
        read.resize(stream->read(reinterpret_cast<unsigned char*>(read.data()), read.size()));
        EXPECT_EQ(read, bytes);
    }

    // The colour table's relative name goes through the same resource producer as the volumes.
    dataset.loadColorTable(nullptr, {});
    ASSERT_NE(dataset.getColorTable(), nullptr);
    EXPECT_EQ(dataset.getColorTable()->getColor(5, true).green, 2);
}

// The key is the identifier, a colon and the partial key in UTF-8: "a" and "b" give a:b, and the
// accented letter takes the two bytes C3 A9.
TEST(cDatasetTest, ContentKeyBytesJoinIdentifierAndPartialKey) {
    const zemImaging::cDatasetContentKey key(zemCore::cString("sample-id"), zemCore::cString(u"k\u00e9y"));
    const std::vector<std::uint8_t> expected{'s', 'a', 'm', 'p', 'l', 'e', '-', 'i', 'd', ':', 'k', 0xC3, 0xA9, 'y'};
    EXPECT_EQ(key.getKeyBytes(), expected);

    const cDataset keyed(parseDatasetText(R"({"partialKeyIdentifier": "a", "partialKey": "b"})"), nullptr);
    // Both parts are needed; a partial key without its identifier makes no content key.
    const cDataset half(parseDatasetText(R"({"partialKey": "b"})"), nullptr);
    ASSERT_NE(keyed.getContentKey(), nullptr);
    EXPECT_EQ(keyed.getContentKey()->getKeyBytes(), (std::vector<std::uint8_t>{'a', ':', 'b'}));
    EXPECT_EQ(half.getContentKey(), nullptr);
}

// The sample tool's datasets and one written here over the small set's own
// files are complete, and their descriptions read whole.
TEST(cDatasetTest, SampleDatasetsHaveTheirFiles) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const std::string small = zemTest::sampleDataFolder().string();
    lumivorTesting::cScratchFolder folder;
    ASSERT_TRUE(folder.isValid());
    // The volumes are given by absolute paths, once as text and once as an object, so this dataset
    // is complete though its own folder holds only the description.
    writeDatasetFile(folder / "written/lumivor-dataset.json",
                     R"({"name": "Written", "identifier": "org.lumivor.test.written", "version": "1.2",
                         "colorVolumes": [")" + small + R"(/color.vol", {"name": "T1", "file": ")" + small +
                         R"(/color_2.vol"}], "maskVolume": ")" + small + R"(/labels.vol"})");

    // Each description is read from its own folder, which also serves as the producer's root for
    // relative locations.
    for (const std::string& descriptionFolder :
         {folder / "written", small + "/datasets/org.lumivor.sample.colin27",
          small + "/datasets/org.lumivor.sample.colin27.enciphered",
          small + "/datasets/org.lumivor.sample.colin27.packed"}) {
        SCOPED_TRACE(descriptionFolder);
        std::ifstream file(descriptionFolder + "/lumivor-dataset.json");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        cDataset dataset(parseDatasetText(text), datasetFolderProducer(descriptionFolder));
        EXPECT_TRUE(dataset.filesPresent());
        EXPECT_GE(dataset.getColorVolumeCount(), 1u);
        EXPECT_FALSE(dataset.getReference().isEmpty());
    }
}

// A location may lead into an archive, and then the archive's existence is not enough:
// "masks.zip/other.vol" names an entry that masks.zip lacks and counts as missing, as does a path
// into an archive that isn't there.
TEST(cDatasetTest, MaskInsideAnArchiveNeedsItsEntry) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const std::string packed = zemTest::sampleDataFolder().string() + "/datasets/org.lumivor.sample.colin27.packed";
    for (const auto& [mask, present] : std::vector<std::pair<std::string, bool>>{
             {"masks.zip/labels.vol", true}, {"masks.zip/other.vol", false}, {"none.zip/labels.vol", false}}) {
        SCOPED_TRACE(mask);
        cDataset dataset(parseDatasetText(R"({"colorVolume": "color.vol", "maskVolume": ")" + mask + "\"}"),
                         datasetFolderProducer(packed));
        EXPECT_EQ(dataset.filesPresent(), present);
    }
}

TEST(cDatasetTest, ColourTableLoadsFromItsFileOnly) {
    lumivorTesting::cScratchFolder folder;
    ASSERT_TRUE(folder.isValid());
    writeDatasetFile(folder / "colors.json", R"({"colors": [{"7": [10, 20, 30, 255]}]})");
    cDataset missing(parseDatasetText(R"({"colorTable": "absent.json"})"), datasetFolderProducer(folder.path()));
    // A table file that is absent is no error; the dataset just stays without a table.
    missing.loadColorTable(nullptr, {});
    EXPECT_EQ(missing.getColorTable(), nullptr);

    cDataset dataset(parseDatasetText(R"({"colorTable": "colors.json"})"), datasetFolderProducer(folder.path()));
    dataset.loadColorTable(nullptr, {{3, 7}});
    ASSERT_NE(dataset.getColorTable(), nullptr);
    // Colour 7 must come back with the numbers stored under "7" in the file, in the order red,
    // green, blue.
    const auto color = dataset.getColorTable()->getColor(7, true);
    EXPECT_EQ(color.red, 10);
    EXPECT_EQ(color.blue, 30);
}

// One bad entry spoils the whole table: "7" is readable, yet after the failure on "x7" no table is
// kept.
TEST(cDatasetTest, ColourTableFailureNamesTheFile) {
    lumivorTesting::cScratchFolder folder;
    ASSERT_TRUE(folder.isValid());
    writeDatasetFile(folder / "tables/colors.json", R"({"colors": [{"7": [1, 2, 3]}, {"x7": [4, 5, 6]}]})");
    cDataset dataset(parseDatasetText(R"({"colorTable": "tables/colors.json"})"),
                     datasetFolderProducer(folder.path()));
    try {
        dataset.loadColorTable(nullptr, {});
        FAIL() << "a colour id that is not a number was read";
    } catch (const zemCore::cExceptionBase& failure) {
        // The file appears as the description writes it, ahead of the conversion's own message
        // with the text it could not read.
        EXPECT_EQ(failure.message.toStdString(), "tables/colors.json: invalid stoi argument (\"x7\")");
    }
    EXPECT_EQ(dataset.getColorTable(), nullptr);
}

// The producer may be an archive held in memory, and locations are then names of its entries.
TEST(cDatasetTest, OpensEntriesOfAZipProducerWithDecodedNames) {
    auto archive = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    zemIO::cBufferOutputStream output(archive);
    // One entry is stored and one deflated, so both ways of packing are covered, and the first
    // name has a blank that the description writes as %20.
    zemIO::writeZipArchive({std::make_shared<zemIO::cZipEntryBufferOutput>("vols/t 1.vol", datasetBytes("colour"),
                                                                           zemIO::ZipEntryCompression::Stored),
                            std::make_shared<zemIO::cZipEntryBufferOutput>("mask.vol", datasetBytes("mask"),
                                                                           zemIO::ZipEntryCompression::Deflated)},
                           output);
    auto producer = zemIO::makeZipEntryCollection(std::make_shared<zemIO::cBufferInputStream>(output.getBuffer()));
    // The same producer serves both datasets. The second differs only in a mask that has no entry,
    // which makes its files incomplete although the colour volume still opens.
    for (const auto& [mask, present] :
         std::vector<std::pair<std::string, bool>>{{"mask.vol", true}, {"other.vol", false}}) {
        SCOPED_TRACE(mask);
        cDataset dataset(
            parseDatasetText(R"({"colorVolumes": ["vols/t%201.vol"], "maskVolume": ")" + mask + "\"}"), producer);
        EXPECT_EQ(dataset.filesPresent(), present);
        std::unique_ptr<zemIO::cInputStream> stream = dataset.openFileOfKind(1);
        ASSERT_NE(stream, nullptr);
        // The size of the entry's contents, the six letters of "colour".
        EXPECT_EQ(stream->available(), 6u);
        // No root location for a producer that is not a folder.
        EXPECT_TRUE(dataset.getFilePath(0, 0).isEmpty());
    }
}

// A packaged dataset's archive reads enciphered entries with the key made
// from the description.
TEST(cDatasetTest, ArchiveProducerReceivesTheContentKey) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const std::string archive = zemTest::sampleDataFolder().string() + "/datasets/org.lumivor.sample.colin27.packed/masks.zip";
    auto producer = zemIO::makeZipEntryCollection(
        std::make_shared<zemIO::cFileInputStream>(zemIO::cFile(cUNCPath(zemCore::cString(archive)))), zemCore::cString("masks.zip"));
    ASSERT_NE(producer, nullptr);
    // The constructor hands the key to the producer; no file has to be opened first.
    cDataset dataset(parseDatasetText(R"({"partialKeyIdentifier": "a", "partialKey": "b"})"), producer);
    EXPECT_EQ(producer->getContentKey(), dataset.getContentKey());
    // Two null pointers would also pass the comparison above, so the key is checked to exist.
    EXPECT_NE(producer->getContentKey(), nullptr);
}

}  // namespace
