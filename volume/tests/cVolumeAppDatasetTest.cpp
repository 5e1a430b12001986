/*
 * Checks the parts of cVolumeAppDataset around its volumes: the structure map, the colour lookup
 * texture, the plane transform, the view width, the loaded callbacks and the test for present
 * files. cAppDatasetFolder writes the volume, mask, map and colour files into a scratch folder and
 * builds datasets that read from it. Tests of the map or of colours go through initialisedDataset,
 * which also calls initStateModels; tests that depend on voxel size or bounds must call
 * loadVolumes first. Small edge cases run as rows of one parameterised test, each with a folder of
 * its own.
 */
#include "volume/c3DImage.h"
#include "volume/cVolumeAppDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"

#include "canvas/image/cImage.h"
#include "core/text/languageFromCode.h"
#include "core/cExceptionBase.h"
#include "scene/nodes/cTexture.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zemImagingTest;
using zemVolumeApp::cVolumeAppDataset;

namespace {

using AppTransform = cVolumeAppDataset::Transform;
using AppVector = zemMath::Vector3<float>;
using Texel = std::array<int, 3>;

// Structures 12, 40 and 41 of a small term database.
std::shared_ptr<zemMorphidex::cMorphidex> appTestMorphidex() {
    // The ids are what an identity map is built from, and the names are what getStructureName
    // looks up.
    return zemMorphidex::cMorphidex::create(parseFixtureJson(
        R"([{"id": 12, "name": "Heart"}, {"id": 40, "name": "Brain"}, {"id": 41, "name": "Lung"}])"));
}

// Reads one texel of the 256 by 256 lookup texture. An object's colour lies at the column of its
// id's low byte and the row of its high byte. The arguments are not checked, so both must be below
// 256.
Texel appTexel(const cVolumeAppDataset& dataset, unsigned column, unsigned row) {
    const zemImaging::cImage& image = *dataset.getColorLookupTexture()->image();
    // Rows are rowBytes apart and a texel takes three bytes: column 0x34, row 0x12 is at 18 * 768
    // + 52 * 3 = 13980.
    const std::uint8_t* texel = image.data() + row * image.rowBytes() + column * 3;
    return {texel[0], texel[1], texel[2]};
}

// A dataset folder of its own, with the files the tests write into it.
class cAppDatasetFolder {
public:
    // A 4^3 colour volume of 2 mm voxels and a mask; the keys join the
    // description.
    std::shared_ptr<cVolumeAppDataset> makeDataset(const std::string& keys = "",
                                                   const std::string& colorVolume = R"("color.vol")") {
        // The 64 zeros are the 4 * 4 * 4 voxels, and the voxel size of 2 is what the plane
        // transform's tolerance is worked out from. Both files are written anew on each call.
        writeFixtureFile(mFolder / "color.vol", signed16VolumeFile(std::vector<std::int16_t>(64, 0), 4, 4, 4, 2.0f));
        writeFixtureFile(mFolder / "labels.vol", oneLabelMaskFile(1));
        // Both arguments are pasted in as raw JSON. The keys must be empty or start with a comma;
        // the colour volume is either a quoted file name or an object with "file" and "transform".
        return std::make_shared<cVolumeAppDataset>(
            parseFixtureJson(R"({"colorVolumes": [)" + colorVolume + R"(], "maskVolume": "labels.vol")" + keys + "}"),
            folderProducer(mFolder.path()));
    }
    // A dataset with the structure map and colour table given as JSON text
    // (none for an empty text), its state models initialised.
    std::shared_ptr<cVolumeAppDataset> initialisedDataset(const std::string& structureMap,
                                                          const std::string& colorTable) {
        std::string keys;
        // An empty text leaves the key out entirely, which differs from naming a file that is
        // missing. For the map it would make initStateModels fail, as the identity map is not
        // allowed below.
        if (!structureMap.empty()) {
            writeFixtureFile(mFolder / "map.json", structureMap);
            keys += R"(, "structureIdentifiableObjectIdMap": "map.json")";
        }
        if (!colorTable.empty()) {
            writeFixtureFile(mFolder / "colors.json", colorTable);
            keys += R"(, "colorTable": "colors.json")";
        }
        auto dataset = makeDataset(keys);
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        // The last argument refuses the identity map. The local pointer goes away on return; tests
        // reach the object states through getStateModel instead.
        dataset->initStateModels(appTestMorphidex(), objects, false);
        return dataset;
    }
    // Gives the message as text, for the rows whose map holds a key that is not a usable number.
    std::string initFailure(const std::string& structureMap) {
        try {
            initialisedDataset(structureMap, "");
        } catch (const zemCore::cExceptionBase& error) {
            return error.message.utf8();
        }
        return "(nothing thrown)";
    }
    // The messages about a bad key end with this path, so the expected text has to be put together
    // at run time.
    std::string mapPath() const { return mFolder / "map.json"; }

    lumivorTesting::cScratchFolder mFolder;
};

// Inheriting the folder lets the test bodies use makeDataset and mFolder directly. The edge case
// rows are plain lambdas outside this class and get a folder as an argument.
class cVolumeAppDatasetTest : public ::testing::Test, protected cAppDatasetFolder {};

// A dataset whose load has finished.
class cLoadedAppDataset : public cVolumeAppDataset {
public:
    using cVolumeAppDataset::cVolumeAppDataset;
    // whenLoaded now takes its immediate path without any files to load.
    bool isLoaded() const override { return true; }
};

// A row carries its whole test as a function. A failing ASSERT leaves only that function, which is
// enough because the test body does nothing after it.
struct sAppDatasetCase {
    const char* name;
    std::function<void(cAppDatasetFolder&)> run;
};

class cVolumeAppDatasetEdgeTest : public ::testing::TestWithParam<sAppDatasetCase> {};

// The folder is made here, so no row sees files written by another.
TEST_P(cVolumeAppDatasetEdgeTest, BehavesAsTheRowSays) {
    cAppDatasetFolder folder;
    GetParam().run(folder);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, cVolumeAppDatasetEdgeTest,
    ::testing::Values(
        sAppDatasetCase{"object_0x1234_at_column_0x34_row_0x12",
                        [](cAppDatasetFolder& t) {
                            // 4660 is 0x1234, so the low byte 0x34 picks column 52 and the high
                            // byte 0x12 row 18. The second check reads the swapped place, which
                            // must still have the colour for no entry; it would catch a mix-up of
                            // the two bytes.
                            auto dataset = t.initialisedDataset(R"({"12": 4660})",
                                                                R"({"colors": [{"4660": [10, 20, 30, 255]}]})");
                            EXPECT_EQ(appTexel(*dataset, 0x34, 0x12), (Texel{10, 20, 30}));
                            EXPECT_EQ(appTexel(*dataset, 0x12, 0x34), (Texel{0, 1, 0}));
                        }},
        sAppDatasetCase{"fresh_texture_is_the_no_entry_colour",
                        [](cAppDatasetFolder& t) {
                            // No state models are initialised here: the texture is there,
                            // completely filled, from the moment the dataset is made.
                            auto dataset = t.makeDataset();
                            const auto& texture = *dataset->getColorLookupTexture();
                            EXPECT_EQ(texture.minifyFilter, zemGraphics::TextureFilter::Nearest);
                            EXPECT_EQ(texture.magnifyFilter, zemGraphics::TextureFilter::Nearest);
                            EXPECT_EQ(texture.wrapS, zemGraphics::TextureWrap::Border);
                            EXPECT_EQ(texture.wrapT, zemGraphics::TextureWrap::Border);
                            // 768 is 256 texels of three bytes without padding. It is checked
                            // first because appTexel relies on this layout.
                            ASSERT_EQ(texture.image()->rowBytes(), 768u);
                            // ASSERT stops at the first wrong texel, where EXPECT could print up
                            // to 65536 failures.
                            for (unsigned row = 0; row < 256; ++row)
                                for (unsigned column = 0; column < 256; ++column)
                                    ASSERT_EQ(appTexel(*dataset, column, row), (Texel{0, 1, 0}))
                                        << column << ", " << row;
                        }},
        sAppDatasetCase{"012_before_12_wins",
                        [](cAppDatasetFolder& t) {
                            // Both keys read as 12, since the leading zero does not make the
                            // number octal. As strings "012" sorts before "12", and the first
                            // entry is kept, so the object is 9 although 7 comes first in the
                            // text. Object 7 is not marked as added either.
                            auto dataset = t.initialisedDataset(R"({"12": 7, "012": 9})", "");
                            const auto& map = dataset->getStateModel()->getStructureIdMap();
                            EXPECT_EQ(map, (std::map<std::uint16_t, std::uint16_t>{{12, 9}}));
                            const auto& objects = *dataset->getStateModel()->getObjectStateModel();
                            EXPECT_EQ(objects.objectsWithState(zemMorphidex::ObjectStateBit::Added),
                                      (std::vector<std::uint16_t>{9}));
                        }},
        sAppDatasetCase{"70000_is_structure_4464",
                        [](cAppDatasetFolder& t) {
                            // Structure ids have 16 bits and the key is cut to them without an
                            // error: 70000 - 65536 = 4464.
                            auto dataset = t.initialisedDataset(R"({"70000": 3})", "");
                            EXPECT_EQ(dataset->getStateModel()->getStructureIdMap(),
                                      (std::map<std::uint16_t, std::uint16_t>{{4464, 3}}));
                        }},
        sAppDatasetCase{"abc_is_no_number",
                        [](cAppDatasetFolder& t) {
                            // The message quotes the key and names the file, so a bad map can be
                            // traced to its entry.
                            EXPECT_EQ(t.initFailure(R"({"abc": 3})"),
                                      "invalid stoi argument (\"abc\") in '" + t.mapPath() + "'");
                        }},
        sAppDatasetCase{"99999999999_out_of_range",
                        [](cAppDatasetFolder& t) {
                            // This is a number, but larger than an int can hold, and it gets a
                            // message different from that for text.
                            EXPECT_EQ(t.initFailure(R"({"99999999999": 3})"),
                                      "stoi argument out of range (\"99999999999\") in '" + t.mapPath() + "'");
                        }},
        sAppDatasetCase{"plane_transform_within_a_hundredth_of_the_voxel",
                        [](cAppDatasetFolder& t) {
                            auto dataset = t.makeDataset();
                            // The tolerance depends on the smallest voxel, which is known only
                            // after the volumes are loaded: 2 mm / 100 = 0.02 mm.
                            ASSERT_TRUE(dataset->loadVolumes(nullptr));
                            EXPECT_FLOAT_EQ(dataset->getMinVoxelSize(), 2.0f);
                            std::vector<std::string> calls;
                            // This listener writes to the dataset while the event is being fired.
                            // The value equals the stored one, so the inner call fires nothing;
                            // otherwise the two would call each other without end.
                            dataset->planeTransformChanged.addListener(
                                1, [&](const AppTransform& now, const AppTransform& old) {
                                    calls.push_back("first " + std::to_string(now.getTranslation().x) + " " +
                                                    std::to_string(old.getTranslation().x));
                                    // Writing the value back returns at once.
                                    dataset->setPlaneTransform(now);
                                });
                            dataset->planeTransformChanged.addListener(
                                2, [&](const AppTransform&, const AppTransform&) { calls.push_back("second"); });
                            AppTransform near;
                            // Each component is compared on its own: 0.019 is below 0.02 in x and
                            // y and nothing fires, although the length of this shift is about
                            // 0.027.
                            near.setTranslation(AppVector(0.019f, -0.019f, 0.0f));
                            dataset->setPlaneTransform(near);
                            EXPECT_TRUE(calls.empty());
                            AppTransform beyond;
                            beyond.setTranslation(AppVector(0.021f, 0.0f, 0.0f));
                            dataset->setPlaneTransform(beyond);
                            // The old value is 0 and not 0.019, so a change within the tolerance
                            // is not stored either. Both listeners were called once, in the order
                            // of their keys.
                            EXPECT_EQ(calls, (std::vector<std::string>{"first 0.021000 0.000000", "second"}));
                            EXPECT_FLOAT_EQ(dataset->getPlaneTransform().getTranslation().x, 0.021f);
                        }},
        sAppDatasetCase{"view_width_compared_exactly",
                        [](cAppDatasetFolder& t) {
                            auto dataset = t.makeDataset();
                            std::vector<std::pair<float, float>> calls;
                            dataset->viewWidthChanged.addListener(
                                1, [&](float now, float old) { calls.emplace_back(now, old); });
                            // 300 is the width a new dataset starts with, so setting it changes
                            // nothing.
                            dataset->setViewWidthMM(300.0f);
                            EXPECT_TRUE(calls.empty());
                            dataset->setViewWidthMM(250.0f);
                            // Unlike the plane transform, the width has no tolerance. Floats near
                            // 250 are about 0.000015 apart, so 250.0001 is a different value and
                            // fires.
                            dataset->setViewWidthMM(250.0001f);
                            EXPECT_EQ(calls, (std::vector<std::pair<float, float>>{{250.0f, 300.0f},
                                                                                   {250.0001f, 250.0f}}));
                        }},
        sAppDatasetCase{"when_loaded_on_a_loaded_dataset_at_once",
                        [](cAppDatasetFolder&) {
                            auto dataset = std::make_shared<cLoadedAppDataset>(parseFixtureJson("{}"), nullptr);
                            std::vector<bool> calls;
                            // The argument tells whether the callback had to wait; here it runs
                            // inside the call and gets false.
                            dataset->whenLoaded([&](bool deferred) { calls.push_back(deferred); });
                            EXPECT_EQ(calls, std::vector<bool>{false});
                            // A callback that has already run is not kept, so a later event does
                            // not call it again.
                            dataset->loaded.fire(*dataset);
                            EXPECT_EQ(calls, std::vector<bool>{false});
                        }},
        sAppDatasetCase{"when_loaded_deferred_once",
                        [](cAppDatasetFolder& t) {
                            auto dataset = t.makeDataset();
                            std::vector<bool> calls;
                            dataset->whenLoaded([&](bool deferred) { calls.push_back(deferred); });
                            // Stores the opposite of its argument, so that the two callbacks can
                            // be told apart: true then false means that both waited and ran in the
                            // order added.
                            dataset->whenLoaded([&](bool deferred) { calls.push_back(!deferred); });
                            EXPECT_TRUE(calls.empty());
                            dataset->loaded.fire(*dataset);
                            // The second event must add nothing, as each callback is dropped after
                            // its first call.
                            dataset->loaded.fire(*dataset);
                            EXPECT_EQ(calls, (std::vector<bool>{true, false}));
                        }}),
    [](const ::testing::TestParamInfo<sAppDatasetCase>& info) { return std::string(info.param.name); });

// The placement of the first colour volume turns it a quarter about z about
// its centre and shifts it; the planes' origin mapped by that placement (G)
// must stay in the volume's box.
TEST_F(cVolumeAppDatasetTest, MovesThePlanesWithinThePlacedVolume) {
    auto dataset = makeDataset(
        "", R"({"file": "color.vol", "transform": {"translation": [1, 2, 3], "rotation": [0, 0, 0.70710678, 0.70710678]}})");
    // Before the volumes load nothing is pulled back.
    EXPECT_FALSE(dataset->moveTransformBy(AppVector(100.0f, 0.0f, 0.0f), 1));
    EXPECT_FLOAT_EQ(dataset->getPlaneTransform().getTranslation().x, 100.0f);
    ASSERT_TRUE(dataset->loadVolumes(nullptr));
    const auto volume = dataset->getColorVolume(0);
    const auto box = volume->getBounds();
    const AppVector centre = volume->getCenter();
    const AppTransform placement = dataset->getColorVolumeTransform(0);
    // Repeats the placement independently of the dataset: turn about the volume's centre, then
    // shift by (1, 2, 3). The limit holds for the mapped point and not for the planes' own origin.
    const auto placed = [&](const AppVector& origin) {
        return centre + placement.getRotation().rotate(origin - centre) + placement.getTranslation();
    };

    // Mode 1 adds the offset along the world axes, while mode 0 first turns it by the planes'
    // rotation. The small move maps to (-0.25, 0.5, 0) + (1, 2, 3) = (0.75, 2.5, 3) from the
    // centre, which is still inside the box, so it must go through unchanged.
    const struct {
        const char* name;
        AppVector start;
        AppVector offset;
        int mode;
        bool pulledBack;
    } rows[] = {
        {"world move beyond the box", centre, {1000.0f, 0.0f, 0.0f}, 1, true},
        {"plane move beyond the box", centre, {0.0f, 0.0f, -1000.0f}, 0, true},
        {"small world move", centre, {0.5f, 0.25f, 0.0f}, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AppTransform start;
        start.setTranslation(row.start);
        // A quarter turn about x, so an offset along the planes' z axis becomes a move along the
        // world's y axis; a mix-up of the two modes would show.
        start.setRotation(zemMath::Quaternion::fromAxisAngle(1.5707963f, AppVector(1.0f, 0.0f, 0.0f)));
        // Sets the start again for each row, so no row builds on the move before it.
        dataset->setPlaneTransform(start);
        EXPECT_EQ(dataset->moveTransformBy(row.offset, row.mode), row.pulledBack);
        const AppVector origin = dataset->getPlaneTransform().getTranslation();
        const AppVector mapped = placed(origin);
        // Leaves room for float rounding in the rotation to and from the volume's box.
        constexpr float slack = 1e-3f;
        EXPECT_GE(mapped.x, box.minimum.x - slack);
        EXPECT_LE(mapped.x, box.maximum.x + slack);
        EXPECT_GE(mapped.y, box.minimum.y - slack);
        EXPECT_LE(mapped.y, box.maximum.y + slack);
        EXPECT_GE(mapped.z, box.minimum.z - slack);
        EXPECT_LE(mapped.z, box.maximum.z + slack);
        if (row.pulledBack) {
            // A move that was pulled back has to end on the surface of the box. Being inside is
            // not enough, since a jump back to the start would pass that test too.
            const bool onFace = std::fabs(mapped.x - box.minimum.x) < slack ||
                                std::fabs(mapped.x - box.maximum.x) < slack ||
                                std::fabs(mapped.y - box.minimum.y) < slack ||
                                std::fabs(mapped.y - box.maximum.y) < slack ||
                                std::fabs(mapped.z - box.minimum.z) < slack || std::fabs(mapped.z - box.maximum.z) < slack;
            EXPECT_TRUE(onFace);
        } else {
            // Compared in the planes' own coordinates, without the placement, because the
            // placement decides only whether the move is limited.
            const AppVector expected = row.start + (row.mode == 1 ? row.offset : start.getRotation().rotate(row.offset));
            EXPECT_NEAR(origin.x, expected.x, 1e-4f);
            EXPECT_NEAR(origin.y, expected.y, 1e-4f);
            EXPECT_NEAR(origin.z, expected.z, 1e-4f);
        }
    }
}

TEST_F(cVolumeAppDatasetTest, CustomColoursReachTheirTexels) {
    // Object 3 has a default colour, object 4 none.
    auto dataset = initialisedDataset(R"({"12": 3, "40": 4})", R"({"colors": [{"3": [200, 100, 50, 255]}]})");
    // The test keeps its own shared pointer to the table, so the table is still there after the
    // dataset is released at the end.
    auto table = dataset->getColorTable();
    ASSERT_NE(table, nullptr);
    // Ids below 256 lie in row 0 at the column of their own number. Object 4 is mapped but has no
    // colour, so its texel keeps the value for no entry.
    EXPECT_EQ(appTexel(*dataset, 4, 0), (Texel{0, 1, 0}));

    table->setCustomColor(3, {1, 2, 3, 255});
    table->setCustomColor(4, {4, 5, 6, 255});
    EXPECT_EQ(appTexel(*dataset, 3, 0), (Texel{1, 2, 3}));
    EXPECT_EQ(appTexel(*dataset, 4, 0), (Texel{4, 5, 6}));

    // Taking a custom colour away brings back the default of object 3. Object 4 has no default and
    // turns black, (0, 0, 0), which is not the (0, 1, 0) it started with.
    table->setCustomColor(3, zemMorphidex::cColorTable::noColor);
    table->setCustomColor(4, zemMorphidex::cColorTable::noColor);
    EXPECT_EQ(appTexel(*dataset, 3, 0), (Texel{200, 100, 50}));
    EXPECT_EQ(appTexel(*dataset, 4, 0), (Texel{0, 0, 0}));

    // A dataset that is gone no longer hears the table.
    dataset.reset();
    // Nothing is compared here: the point is that the call must not reach the texture of the
    // destroyed dataset.
    table->setCustomColor(4, {7, 7, 7, 255});
}

// An identity map is built only when the description names no map and the caller allows it. A
// named map that is missing is an error even when identity is allowed, so a wrong file name does
// not go unnoticed.
TEST_F(cVolumeAppDatasetTest, BuildsTheIdentityMapOnlyWhenAllowedAndMarksNothing) {
    const struct {
        const char* name;
        bool namedMap;
        bool allowIdentity;
        bool identity;
    } rows[] = {
        {"no map named, identity allowed", false, true, true},
        {"no map named, identity refused", false, false, false},
        {"named map missing", true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto dataset = makeDataset(row.namedMap ? R"(, "structureIdentifiableObjectIdMap": "gone.json")" : "");
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        if (!row.identity) {
            try {
                dataset->initStateModels(appTestMorphidex(), objects, row.allowIdentity);
                ADD_FAILURE() << "nothing thrown";
            } catch (const zemCore::cExceptionBase& error) {
                // Both refused rows give the same message, whether the map was not named or not
                // found.
                EXPECT_EQ(std::string(error.message.utf8()), "No Structure to Identifiable Object map");
            }
            continue;
        }
        ASSERT_TRUE(dataset->initStateModels(appTestMorphidex(), objects, row.allowIdentity));
        // The pointer went in as null, and the call filled it with the model that the dataset
        // itself uses.
        ASSERT_NE(objects, nullptr);
        EXPECT_EQ(dataset->getObjectStateModel(), objects);
        EXPECT_EQ(dataset->getStateModel()->getStructureIdMap(),
                  (std::map<std::uint16_t, std::uint16_t>{{12, 12}, {40, 40}, {41, 41}}));
        // Unlike a map read from a file, the identity map marks no object as added.
        EXPECT_EQ(objects->countWithState(zemMorphidex::ObjectStateBit::Added), 0u);
        EXPECT_EQ(std::string(dataset->getStructureName(40, zemCore::languageEnglish).utf8()), "Brain");
        // A structure that is not in the term database gives an empty name and no exception.
        EXPECT_TRUE(dataset->getStructureName(99, zemCore::languageEnglish).isEmpty());
    }
}

// Object 8 is named by two structures but added once, and all objects are added in a single
// change. Listeners are thus called once for a whole map and not once per entry.
TEST_F(cVolumeAppDatasetTest, AddsEveryMappedObjectInOneRecord) {
    writeFixtureFile(mFolder / "map.json", std::string(R"({"40": 8, "12": 7, "41": 8})"));
    auto dataset = makeDataset(R"(, "structureIdentifiableObjectIdMap": "map.json")");
    // initStateModels takes this pointer by reference, so it has to have the base class as its
    // element type; a pointer to the derived class could not be bound.
    auto objects = std::static_pointer_cast<zemMorphidex::cIdentifiableObjectStateModel>(
        std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>());
    int records = 0;
    // Added before initStateModels, since the change being counted happens inside that call.
    objects->stateChanged.addListener(1, [&](const zemMorphidex::cIdentifiableObjectStateModelEvent&) { ++records; });
    ASSERT_TRUE(dataset->initStateModels(appTestMorphidex(), objects, false));
    EXPECT_EQ(records, 1);
    EXPECT_EQ(objects->objectsWithState(zemMorphidex::ObjectStateBit::Added), (std::vector<std::uint16_t>{7, 8}));
    // A model supplied by the caller is used as it is and not replaced by a new one.
    EXPECT_EQ(dataset->getStateModel()->getObjectStateModel(), objects);
}

// The colour volume and the mask exist in every row, so the models description alone decides the
// result. Naming no models at all counts as not present, just like naming a file that is missing.
TEST_F(cVolumeAppDatasetTest, NeedsTheModelsDescriptionUnlessProsections) {
    const struct {
        const char* name;
        const char* keys;
        bool writeModels;
        bool present;
    } rows[] = {
        {"models description present", R"(, "models": "models/models.json")", true, true},
        {"models description missing", R"(, "models": "models/models.json")", false, false},
        {"no models key", "", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one folder, so the description written by the first row has to go before
        // the second. remove_all does not complain when there is nothing to delete.
        std::filesystem::remove_all(mFolder / "models");
        if (row.writeModels) writeFixtureFile(mFolder / "models/models.json", std::string("{}"));
        EXPECT_EQ(makeDataset(row.keys)->filesPresent(), row.present);
    }
    // With prosections in the description no models are needed. The folder "a/" is not created
    // here, and the answer is still true.
    cVolumeAppDataset prosections(parseFixtureJson(R"({"prosections": ["a/"]})"), folderProducer(mFolder.path()));
    EXPECT_TRUE(prosections.filesPresent());
}

}  // namespace
