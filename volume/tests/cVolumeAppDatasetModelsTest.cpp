/*
 * Runs the model side of cVolumeAppDataset against small folders written to a scratch directory:
 * the models description, mesh and skin loading, the partition cache, pin files and the transforms
 * of single models. cModelsDatasetFolder writes the input files, builds a dataset whose producer
 * reads that folder and initialises its state models; a test then adds its listeners and calls
 * loadModels, since events are seen only by listeners added before they fire. buildModelPartitions
 * follows loadModels, because it works on the loaded models. Failures are compared as message
 * texts, and the pin tests look at the sets that a recording factory collected during the load.
 */
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "volume/tests/ModelFixtureSupport.h"
#include "volume/tests/RecordingDatasetObjectFactory.h"

#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "geometry/cIvMeshIO.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "io/cBufferOutputStream.h"
#include "io/cZipEntryCollection.h"
#include "io/writePackedFile.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "termdb/cMorphidex.h"
#include "host/testing/cScratchFolder.h"
#include "testing/crypto/EncipheredZipTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace zemImagingTest;
using zemVolumeApp::cMeshModel;
using zemVolumeApp::cVolumeAppDataset;

namespace {

namespace fs = std::filesystem;
using ModelsTransform = cVolumeAppDataset::Transform;

// Pads the id to four digits, so 7 gives "m0007.iv". The folder tests depend on this form, because
// the dataset has to find the file of an id by its name. snprintf cuts the name to 23 characters
// instead of overrunning the buffer.
std::string modelsTestName(int id, const char* extension = "iv") {
    char name[24];
    std::snprintf(name, sizeof name, "m%04d.%s", id, extension);
    return name;
}

// Keeps the order of getModels, so a comparison with a list of ids checks the loading order as
// well as the set of models. The skin does not show up here, as the dataset holds it apart from
// these models.
std::vector<std::uint16_t> modelIdsOf(const cVolumeAppDataset& dataset) {
    std::vector<std::uint16_t> ids;
    for (const auto& model : dataset.getModels()) ids.push_back(model->getIdentifier());
    return ids;
}

// Builds a packed file in memory and returns its bytes as a string, ready for
// cModelsDatasetFolder::write. The entries keep the order in which they are given.
std::string packedBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<zemIO::sPackedFileInput> inputs;
    for (const auto& [name, bytes] : entries) {
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        // The buffer needs its full size first, because std::copy writes through data() and does
        // not grow it.
        buffer->resize(static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buffer->data());
        inputs.push_back({zemCore::cString(name), buffer});
    }
    auto out = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    zemIO::cBufferOutputStream stream(out);
    zemIO::writePackedFile(inputs, stream);
    // The length is the stream's position, not the buffer's size, so the string holds what was
    // written and nothing of any spare room in the buffer.
    return std::string(reinterpret_cast<const char*>(out->data()), static_cast<std::size_t>(stream.getPosition()));
}

// A dataset folder: structures 12, 40, 41 and 50 of a small term database,
// the models description in models/, the recording pin-set factory.
class cModelsDatasetFolder {
public:
    // The name is relative to the scratch folder and may contain a subfolder, as in
    // "models/models.json".
    void write(const std::string& name, const std::string& bytes) { writeFixtureFile(mFolder / name, bytes); }
    // Models m<id>.iv in models/ for each id.
    void writeModels(std::initializer_list<int> ids) {
        // The id is also the argument of the mesh text. The cache test passes the same numbers as
        // offsets when it builds its own meshes, and that is how they come to match the models on
        // disk.
        for (const int id : ids) write("models/" + modelsTestName(id), triangleModelText(static_cast<float>(id)));
    }
    // Writes the map and the models description, then builds the dataset over the folder. The keys
    // text is pasted in before the closing brace, so it must be empty or start with a comma, as in
    // , "pins": "pins/". An empty modelsDescription writes no models.json while the dataset's
    // description still names it, which is how a test gets a missing models description.
    std::shared_ptr<cVolumeAppDataset> dataset(const std::string& structureMap, const std::string& modelsDescription,
                                               const std::string& keys = "") {
        // The map has to be on disk before initStateModels below, which reads it and is told by
        // its last argument not to fall back to an identity map.
        write("map.json", structureMap);
        if (!modelsDescription.empty()) write("models/models.json", modelsDescription);
        // Held by a shared_ptr because loadModels makes a pin set that refers back to the dataset;
        // createDatasetPins throws std::bad_weak_ptr for a dataset without such an owner.
        auto dataset = std::make_shared<cVolumeAppDataset>(
            parseFixtureJson(R"({"models": "models/models.json", "structureIdentifiableObjectIdMap": "map.json")" +
                             keys + "}"),
            folderProducer(mFolder.path()));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        dataset->initStateModels(zemMorphidex::cMorphidex::create(parseFixtureJson(
                                     R"([{"id": 12}, {"id": 40}, {"id": 41}, {"id": 50}])")),
                                 objects, false);
        return dataset;
    }
    std::string path(const std::string& name) const { return mFolder / name; }

    // Declared first and so destroyed last of the two members.
    lumivorTesting::cScratchFolder mFolder;
    // Has to be in place before loadModels makes the pin set, and stays for the lifetime of this
    // object. Its factory lists the sets made, which the pin tests read back.
    cScopedRecordingFactory pinSets;
};

// Turns a thrown message into a plain value, so that failing and succeeding runs go through the
// same EXPECT_EQ. An exception of another type is not caught here and fails the test by itself.
std::string modelsFailure(const std::function<void()>& run) {
    try {
        run();
    } catch (const zemCore::cExceptionBase& error) {
        return error.message.utf8();
    }
    return "(nothing thrown)";
}

// Three structures map to two objects, so the model list holds 1 and 2, while model 5 arrives
// through its own event and getSkinModel. The skin is visible with opacity 0, whereas the others
// are switched off both in the model and in its scene node.
TEST(cVolumeAppDatasetModelsTest, MakesTheSkinOfItsIdAndHidesTheOthers) {
    cModelsDatasetFolder folder;
    folder.writeModels({1, 2, 5});
    // Structures 12 and 41 share object 1: it is read once.
    auto dataset = folder.dataset(R"({"12": 1, "40": 2, "41": 1})", R"({"skinModelId": 5})");
    std::vector<std::uint16_t> arrived;
    std::shared_ptr<cMeshModel> skin;
    // Listeners go in before loadModels, because the events fire during that call.
    dataset->modelLoaded.addListener(1, [&](std::shared_ptr<cMeshModel> model) {
        arrived.push_back(model->getIdentifier());
    });
    dataset->skinModelLoaded.addListener(1, [&](std::shared_ptr<cMeshModel> model) { skin = model; });
    dataset->loadModels(nullptr);

    EXPECT_EQ(modelIdsOf(*dataset), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(arrived, (std::vector<std::uint16_t>{1, 2}));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin, dataset->getSkinModel());
    EXPECT_EQ(skin->getIdentifier(), 5);
    EXPECT_EQ(std::string(skin->name().utf8()), "Skin");
    EXPECT_TRUE(skin->isVisible());
    EXPECT_EQ(skin->getOpacity(), 0.0f);
    EXPECT_EQ(skin->exportFlags, 1u);
    for (const auto& model : dataset->getModels()) {
        SCOPED_TRACE(model->getIdentifier());
        EXPECT_FALSE(model->isVisible());
        EXPECT_FALSE(model->getTriangleMeshNode()->isEnabled());
        // A mask of 0 means that the node's own material overrides no property after loading.
        EXPECT_EQ(model->getTriangleMeshNode()->ownMaterial()->propertyMask(), 0);
        EXPECT_EQ(model->getTriangleMeshNode()->texture()->wrapS, zemGraphics::TextureWrap::Border);
    }
    // The index is the position in getModels: ids 1 and 2 stand at 0 and 1, so id 2 gives 1.
    EXPECT_EQ(dataset->getModelIndex(2), 1u);
    EXPECT_EQ(dataset->getModelForObject(2), dataset->getModels()[1]);
    // An id without a model gives the largest unsigned value, not 0, which is a valid index. A
    // caller must compare with that value before it indexes getModels.
    EXPECT_EQ(dataset->getModelIndex(99), std::numeric_limits<unsigned>::max());
    EXPECT_EQ(dataset->getModelForObject(99), nullptr);
    // Model 5 is loaded, yet as the skin it is not found by its object id.
    EXPECT_EQ(dataset->getModelForObject(5), nullptr);
}

// One models description with the files it needs and the expected outcome. A row with a failure
// text is checked for that text alone; ids and loaded then play no part.
struct sModelsDescriptionCase {
    const char* name;
    // Runs before the dataset is built, so the package or the model files are on disk when the
    // description is read.
    std::function<void(cModelsDatasetFolder&)> files;
    const char* description;
    // The ids readModels gives, or the start of its failure.
    std::vector<std::uint16_t> ids;
    // Empty when the description reads. Otherwise it is compared with the whole message, after
    // "<folder>" has been replaced by the scratch path, which is not known when the table is
    // built.
    std::string failure;
    // The models that load; checked when the description reads.
    std::vector<std::uint16_t> loaded;
};

class cModelsDescriptionTest : public ::testing::TestWithParam<sModelsDescriptionCase> {};

// Checks readModels on its own and then loadModels on the same dataset. The map names objects 1
// and 2, so a row that yields other ids shows that they came from the package or its list and not
// from the map.
TEST_P(cModelsDescriptionTest, ReadsThePackageAndIds) {
    const sModelsDescriptionCase& row = GetParam();
    cModelsDatasetFolder folder;
    row.files(folder);
    auto dataset = folder.dataset(R"({"12": 1, "40": 2})", row.description);
    if (!row.failure.empty()) {
        std::string expected = row.failure;
        // The 8 is the length of "<folder>". Only the first occurrence is replaced, which is
        // enough because no message in the table has two.
        if (const auto at = expected.find("<folder>"); at != std::string::npos) expected.replace(at, 8, folder.mFolder.path());
        EXPECT_EQ(modelsFailure([&] { dataset->readModels(); }), expected);
        // loadModels must report the same message as readModels, so a bad description is not
        // swallowed on the way through loading.
        EXPECT_EQ(modelsFailure([&] { dataset->loadModels(nullptr); }), expected);
        return;
    }
    EXPECT_EQ(dataset->readModels().ids, row.ids);
    dataset->loadModels(nullptr);
    // The loaded models may be fewer than the ids just read, and in another order, so each row
    // lists them separately.
    EXPECT_EQ(modelIdsOf(*dataset), row.loaded);
}

// Makes a ZIP whose entries hold a mesh text made from the number in their name. Skipping the
// first character turns "m0003.iv" into 3; "readme.txt" has no number there, so atoi gives 0 and
// the entry still gets some content.
std::string modelsArchive(std::initializer_list<const char*> names) {
    std::vector<zemTest::zip::sRawEntry> entries;
    for (const char* name : names) {
        const std::string text = name;
        const int id = std::atoi(text.c_str() + 1);
        entries.push_back(zemTest::zip::plainEntry(text, triangleModelText(static_cast<float>(id)), 8));
    }
    return zemTest::zip::archiveOf(entries);
}

// Without a package the ids are those of the map followed by the skin: 1, 2, then 5, of which 1
// and 2 end up in getModels. The extension check is case sensitive, so "models.ZIP" is refused
// although the file exists. The row names become part of the test names, so GoogleTest requires
// them to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, cModelsDescriptionTest,
    ::testing::Values(
        sModelsDescriptionCase{"map_ids_then_the_skin",
                               [](cModelsDatasetFolder& f) { f.writeModels({1, 2, 5}); },
                               R"({"skinModelId": 5})",
                               {1, 2, 5},
                               "",
                               {1, 2}},
        sModelsDescriptionCase{"upper_case_ZIP_refused",
                               [](cModelsDatasetFolder& f) { f.write("models.ZIP", modelsArchive({"m0001.iv"})); },
                               R"({"file": "models.ZIP"})",
                               {},
                               "If specified, models file name must be zip.",
                               {}},
        sModelsDescriptionCase{"zip_with_listed_ids",
                               [](cModelsDatasetFolder& f) {
                                   // The archive has three models but modelIds lists 3 and 1.
                                   // readModels keeps that order, getModels gives 1 before 3, and
                                   // model 2 is not loaded because it is not listed.
                                   f.write("models.zip", modelsArchive({"m0001.iv", "m0002.iv", "m0003.iv"}));
                               },
                               R"({"file": "models.zip", "modelIds": [3, 1]})",
                               {3, 1},
                               "",
                               {1, 3}},
        sModelsDescriptionCase{"entry_names_give_ids",
                               [](cModelsDatasetFolder& f) {
                                   // Without modelIds the entry names supply the ids. The names
                                   // with .IV and .enc count for 7 and 8, but of the three ids
                                   // only 9, whose entry ends in lower-case .iv, becomes a model.
                                   // "readme.txt" gives no id.
                                   f.write("models.zip", modelsArchive({"m0007.IV", "m0008.enc", "readme.txt", "m0009.iv"}));
                               },
                               R"({"file": "models.zip"})",
                               {7, 8, 9},
                               "",
                               {9}},
        sModelsDescriptionCase{"packed_file",
                               [](cModelsDatasetFolder& f) {
                                   // A packed file gives its ids by entry name too: 2 and 4, while
                                   // "notes" gives none. Object 1 of the structure map is not
                                   // asked for, as the package decides the ids.
                                   f.write("models.pak", packedBytes({{"m0002.iv", triangleModelText(2)},
                                                                      {"notes", "x"},
                                                                      {"m0004.iv", triangleModelText(4)}}));
                               },
                               R"({"file": "models.pak"})",
                               {2, 4},
                               "",
                               {2, 4}},
        sModelsDescriptionCase{"package_missing",
                               [](cModelsDatasetFolder&) {},
                               R"({"file": "gone.zip"})",
                               {},
                               "Models file '<folder>/gone.zip' does not exist.",
                               {}}),
    [](const ::testing::TestParamInfo<sModelsDescriptionCase>& info) { return std::string(info.param.name); });

// Model 5 is the last id read from the description, yet its event must come first. The other
// models keep the order 1, 2, 7 of the map's objects.
TEST(cVolumeAppDatasetModelsTest, ReadsTheSkinFirstAndKeepsTheOthersInTheirOrder) {
    cModelsDatasetFolder folder;
    folder.writeModels({1, 2, 5, 7});
    auto dataset = folder.dataset(R"({"12": 1, "40": 2, "41": 7})", R"({"skinModelId": 5})");
    // Both listeners write to one list, with a prefix for the skin, so that the order between the
    // two events can be compared and not only the order within each.
    std::vector<std::string> arrived;
    dataset->modelLoaded.addListener(1, [&](std::shared_ptr<cMeshModel> model) {
        arrived.push_back(std::to_string(model->getIdentifier()));
    });
    dataset->skinModelLoaded.addListener(
        1, [&](std::shared_ptr<cMeshModel> model) { arrived.push_back("skin " + std::to_string(model->getIdentifier())); });
    dataset->loadModels(nullptr);
    // Fewer than five models are read on the calling thread, in list order.
    EXPECT_EQ(arrived, (std::vector<std::string>{"skin 5", "1", "2", "7"}));
    EXPECT_EQ(modelIdsOf(*dataset), (std::vector<std::uint16_t>{1, 2, 7}));
}

// A cache counts as fitting when it was written for the same meshes as the loaded models. In the
// third row it was written for offsets 1 and 3 while models 1 and 2 are loaded, so the partitions
// are rebuilt. In the last row a fitting cache lies under the default name, but the description
// names another file, and the default one is not used in its place.
TEST(cVolumeAppDatasetModelsTest, ReadsAFittingPartitionCacheAndRebuildsAStaleOne) {
    cModelsDatasetFolder folder;
    folder.writeModels({1, 2});
    const struct {
        const char* name;
        const char* description;
        const char* cacheName;
        // The cache is written for these models' meshes.
        std::vector<int> cachedOffsets;
        // Tells reading from rebuilding; in both cases the partitions must exist and loaded must
        // fire once.
        bool readFromCache;
    } rows[] = {
        {"models.pms by default", "{}", "models/models.pms", {1, 2}, true},
        {"named cache", R"({"modelIndexFilename": "index.bin"})", "models/index.bin", {1, 2}, true},
        {"stale cache", "{}", "models/models.pms", {1, 3}, false},
        {"no cache", R"({"modelIndexFilename": "none.pms"})", "models/models.pms", {1, 2}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ulkGeometry::cPartitionedMeshSet::Meshes meshes;
        // Each mesh is read from the same text that writeModels puts into the file of that id, and
        // its vertex indices are then unified, so offsets 1 and 2 stand for models 1 and 2.
        for (const int offset : row.cachedOffsets) {
            auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
            auto producer = std::make_shared<cRecordingModelProducer>();
            producer->files["m.iv"] = triangleModelText(static_cast<float>(offset));
            ulkGeometry::cIvMeshIO::read(*mesh, *producer, zemCore::cString("m.iv"));
            mesh->unifyVertexIndices();
            meshes.append(mesh);
        }
        auto bytes = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        zemIO::cBufferOutputStream out(bytes);
        // An ASSERT, because without a written cache the rows that expect a hit would fail for the
        // wrong reason.
        ASSERT_TRUE(ulkGeometry::cPartitionedMeshSet(meshes, 100, nullptr, false).write(out));
        // Clears the default name, so a file left there by the previous row cannot be taken for
        // this row's cache. Removing a file that is not there only returns false.
        fs::remove(folder.mFolder / "models/models.pms");
        folder.write(row.cacheName,
                     std::string(reinterpret_cast<const char*>(bytes->data()), static_cast<std::size_t>(out.getPosition())));

        // Also rewrites models/models.json with this row's description, which may name the cache
        // file.
        auto dataset = folder.dataset(R"({"12": 1, "40": 2})", row.description);
        int loadedEvents = 0;
        dataset->loaded.addListener(1, [&](const cVolumeAppDataset&) { ++loadedEvents; });
        dataset->loadModels(nullptr);
        // Comes after loadModels, because the partitions are made from the loaded models' meshes.
        dataset->buildModelPartitions();
        ASSERT_NE(dataset->getModelPartitions(), nullptr);
        EXPECT_EQ(dataset->getModelPartitions()->wasReadFromCache(), row.readFromCache);
        // One event for the two calls together, whether the cache was read or rebuilt.
        EXPECT_EQ(loadedEvents, 1);
        // The folder is shared by all rows, so each row takes its cache away again.
        fs::remove(folder.mFolder / row.cacheName);
    }
}

// Unloading drops the models and partitions but keeps the table from object id to index. Id 2
// therefore still gives index 1 while getModelForObject gives null, so a valid index does not
// prove that a model is there.
TEST(cVolumeAppDatasetModelsTest, UnloadsModelsButKeepsTheirIndex) {
    cModelsDatasetFolder folder;
    folder.writeModels({1, 2});
    auto dataset = folder.dataset(R"({"12": 1, "40": 2})", "{}");
    dataset->loadModels(nullptr);
    dataset->buildModelPartitions();
    dataset->unloadModels();
    EXPECT_TRUE(dataset->getModels().empty());
    EXPECT_EQ(dataset->getModelPartitions(), nullptr);
    EXPECT_EQ(dataset->getModelIndex(2), 1u);
    EXPECT_EQ(dataset->getModelForObject(2), nullptr);
    int loadedEvents = 0;
    // Added after the first build, so the count covers only the call below. With no models loaded,
    // that call must not announce a finished load.
    dataset->loaded.addListener(1, [&](const cVolumeAppDataset&) { ++loadedEvents; });
    dataset->buildModelPartitions();
    EXPECT_EQ(loadedEvents, 0);
}

// Pins: the recording pin set shows what reached it.
struct sPinsCase {
    const char* name;
    const char* pinsKey;  // "" for none
    // File names relative to the dataset folder, each with its text. They are written in the order
    // listed, which need not be the order in which the dataset reads them.
    std::vector<std::pair<std::string, std::string>> files;
    // The first element of each array handed to loadPins, in order.
    std::vector<std::string> loaded;
    // Empty when loadModels must not throw; otherwise the whole message, with "<folder>" standing
    // for the scratch path.
    std::string failure;
};

class cDatasetPinsTest : public ::testing::TestWithParam<sPinsCase> {};

// Loads a dataset with an empty structure map, so no models get in the way and only the pins
// matter. The checks on the pin set run for the failing rows too.
TEST_P(cDatasetPinsTest, ReadsThePinsFiles) {
    const sPinsCase& row = GetParam();
    cModelsDatasetFolder folder;
    for (const auto& [name, text] : row.files) folder.write(name, text);
    // Looks at the first character of the key: for an empty text no "pins" entry is written at
    // all.
    auto dataset = folder.dataset(R"({})", "{}", *row.pinsKey ? std::string(R"(, "pins": ")") + row.pinsKey + "\"" : "");
    std::string expected = row.failure;
    if (const auto at = expected.find("<folder>"); at != std::string::npos) expected.replace(at, 8, folder.mFolder.path());
    EXPECT_EQ(modelsFailure([&] { dataset->loadModels(nullptr); }), expected.empty() ? "(nothing thrown)" : expected);

    // The set is there even when a pin file was refused, so it is made before the files are read
    // and a failure leaves it in place.
    ASSERT_EQ(folder.pinSets.factory->pinSets.size(), 1u);
    const auto& set = *folder.pinSets.factory->pinSets[0];
    EXPECT_EQ(set.name, "DatasetPins");
    EXPECT_EQ(set.kind, 1);
    // The set refers to the dataset by a weak pointer, so the two do not keep each other alive.
    EXPECT_EQ(set.dataset.lock(), dataset);
    EXPECT_EQ(dataset->getDatasetPins(), folder.pinSets.factory->pinSets[0]);
    std::vector<std::string> loaded;
    // In json11 an index or key that does not exist gives a null value, whose string is empty. A
    // wrong array would therefore show up as "" in the comparison.
    for (const json11::Json& pins : set.loaded) loaded.push_back(pins[0]["pinId"].string_value());
    EXPECT_EQ(loaded, row.loaded);
}

// The version is pasted in as raw JSON, so callers pass it with its quotes; "1.0" and "a" give
// {"version": "1.0", "pins": [{"pinId": "a"}]}. A null version leaves that key out.
std::string pinsFile(const char* version, const char* first) {
    std::string text = "{";
    if (version) text += std::string(R"("version": )") + version + ", ";
    return text + R"("pins": [{"pinId": ")" + first + R"("}]})";
}

// In a folder the .json files are read by name, so a.json comes before b.json although it is
// written later, and notes.txt is left out. Versions 1 and 1.0.0 count as 1.0, and a file without
// a version is reported as 0.1. A refused file ends the reading: after a.json with version 1.1,
// the valid b.json is not loaded. A missing file, by contrast, is skipped without an error.
INSTANTIATE_TEST_SUITE_P(
    Pins, cDatasetPinsTest,
    ::testing::Values(
        sPinsCase{"no_pins_key_empty_set", "", {}, {}, ""},
        sPinsCase{"folder_json_files_by_name",
                  "pins/",
                  {{"pins/b.json", pinsFile(R"("1.0")", "b")},
                   {"pins/a.json", pinsFile(R"("1.0")", "a")},
                   {"pins/notes.txt", pinsFile(R"("1.0")", "notes")}},
                  {"a", "b"},
                  ""},
        sPinsCase{"one_file", "extra/p.json", {{"extra/p.json", pinsFile(R"("1.0")", "p")}}, {"p"}, ""},
        sPinsCase{"versions_1_and_1_0_0",
                  "pins/",
                  {{"pins/a.json", pinsFile(R"("1")", "a")}, {"pins/b.json", pinsFile(R"("1.0.0")", "b")}},
                  {"a", "b"},
                  ""},
        sPinsCase{"missing_file_skipped", "pins/none.json", {}, {}, ""},
        sPinsCase{"no_version",
                  "pins/a.json",
                  {{"pins/a.json", R"({"pins": []})"}},
                  {},
                  "Invalid pin file version: expecting 1.0 - 1.0, found 0.1. <folder>/pins/a.json"},
        sPinsCase{"newer_version_stops_the_rest",
                  "pins/",
                  {{"pins/a.json", pinsFile(R"("1.1")", "a")}, {"pins/b.json", pinsFile(R"("1.0")", "b")}},
                  {},
                  "Invalid pin file version: expecting 1.0 - 1.0, found 1.1. <folder>/pins/a.json"},
        sPinsCase{"top_level_not_an_object",
                  "pins/a.json",
                  {{"pins/a.json", R"(["1.0"])"}},
                  {},
                  "A pin file must hold an object. <folder>/pins/a.json"},
        sPinsCase{"pins_missing",
                  "pins/a.json",
                  {{"pins/a.json", R"({"version": "1.0"})"}},
                  {},
                  "A pin file must hold a \"pins\" array. <folder>/pins/a.json"},
        sPinsCase{"pins_not_an_array",
                  "pins/a.json",
                  {{"pins/a.json", R"({"version": "1.0", "pins": {"pinId": "a"}})"}},
                  {},
                  "A pin file must hold a \"pins\" array. <folder>/pins/a.json"},
        sPinsCase{"unparsable",
                  "pins/a.json",
                  {{"pins/a.json", "{\"pins\": ["}},
                  {},
                  "Failed to parse file '<folder>/pins/a.json' (unexpected end of input)"}),
    [](const ::testing::TestParamInfo<sPinsCase>& info) { return std::string(info.param.name); });

TEST(cDatasetPinsZipTest, ReadsTheArchiveEntriesOfThePinsFolder) {
    cScopedRecordingFactory pinSets;
    // The models/models.json entry is needed although it describes nothing, since without a models
    // description no pin set is made.
    const std::string archive = zemTest::zip::archiveOf(
        {zemTest::zip::plainEntry("models/models.json", "{}"),
         zemTest::zip::plainEntry("pins/c.txt", pinsFile(R"("1.0")", "c")),
         zemTest::zip::plainEntry("pins/empty.json", ""),
         zemTest::zip::plainEntry("other/d.json", pinsFile(R"("1.0")", "d")),
         zemTest::zip::plainEntry("pins/e.json", pinsFile(R"("1.0")", "e"))});
    // The lambda is called on the spot, so capturing the archive by reference is enough; the
    // stream gets its own copy of the bytes.
    auto producer = zemIO::makeZipEntryCollection(std::make_shared<zemIO::cBufferInputStream>([&] {
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        buffer->resize(static_cast<int>(archive.size()));
        std::copy(archive.begin(), archive.end(), buffer->data());
        return buffer;
    }()));
    auto dataset = std::make_shared<cVolumeAppDataset>(
        parseFixtureJson(R"({"models": "models/models.json", "pins": "pins/"})"), producer);
    // initStateModels has not been called here, so this also covers loading without a structure
    // map.
    dataset->loadModels(nullptr);
    ASSERT_EQ(pinSets.factory->pinSets.size(), 1u);
    std::vector<std::string> loaded;
    for (const json11::Json& pins : pinSets.factory->pinSets[0]->loaded)
        loaded.push_back(pins[0]["pinId"].string_value());
    EXPECT_EQ(loaded, (std::vector<std::string>{"c", "e"}));
}

// Elements are checked one by one: 7 and null are dropped with a warning each, and the remaining
// pins are still handed on. The number in a warning is the zero-based position in the file, hence
// 1 and 2.
TEST(cDatasetPinElementsTest, LeavesOutElementsThatAreNotObjectsWithAWarning) {
    cModelsDatasetFolder folder;
    folder.write("pins/a.json", R"({"version": "1.0", "pins": [{"pinId": "a"}, 7, null, {"pinId": "b"}]})");
    auto dataset = folder.dataset(R"({})", "{}", R"(, "pins": "pins/a.json")");
    std::vector<std::pair<int, std::string>> reports;
    // This event is shared by the whole process, so the listener must go before the local list it
    // writes to does. The address of that list serves as the key, which no other live object can
    // have.
    auto& reported = zemCore::cErrorProducer::globalErrorEvent();
    reported.addListener(reinterpret_cast<std::uintptr_t>(&reports), [&](std::shared_ptr<zemCore::cError> error) {
        reports.emplace_back(error->severity(), error->message().toStdString());
    });
    dataset->loadModels(nullptr);
    reported.removeListener(reinterpret_cast<std::uintptr_t>(&reports));

    const std::string file = folder.mFolder.path() + "/pins/a.json";
    EXPECT_EQ(reports, (std::vector<std::pair<int, std::string>>{
                           {1, "Pin 1 of " + file + " is not an object and is left out."},
                           {1, "Pin 2 of " + file + " is not an object and is left out."}}));
    ASSERT_EQ(folder.pinSets.factory->pinSets.size(), 1u);
    ASSERT_EQ(folder.pinSets.factory->pinSets[0]->loaded.size(), 1u);
    const json11::Json& pins = folder.pinSets.factory->pinSets[0]->loaded[0];
    // The kept pins close up, so "b" moves from position 3 in the file to position 1 in the array.
    ASSERT_EQ(pins.array_items().size(), 2u);
    EXPECT_EQ(pins[0]["pinId"].string_value(), "a");
    EXPECT_EQ(pins[1]["pinId"].string_value(), "b");
}

// The pins key alone is not enough: with no models.json on disk, loadModels returns quietly and
// makes no set.
TEST(cDatasetPinsZipTest, MakesNoPinSetWithoutAModelsDescriptionOrAnOwner) {
    cModelsDatasetFolder folder;
    auto dataset = folder.dataset(R"({})", "", R"(, "pins": "pins/")");
    dataset->loadModels(nullptr);
    EXPECT_EQ(dataset->getDatasetPins(), nullptr);
    EXPECT_TRUE(folder.pinSets.factory->pinSets.empty());

    // This dataset lives on the stack and no shared_ptr owns it, so the pointer the pin set needs
    // cannot be made and the standard library throws std::bad_weak_ptr.
    cVolumeAppDataset unshared(parseFixtureJson("{}"), nullptr);
    EXPECT_THROW(unshared.createDatasetPins(), std::bad_weak_ptr);
}

// Model transforms on four loaded models.
class cModelTransformTest : public ::testing::Test {
protected:
    // Loads first and adds the listeners afterwards, so each test starts with an empty event list.
    // The map gives ids 1 to 4, which are indices 0 to 3; the tests address models by index.
    void SetUp() override {
        mFolder.writeModels({1, 2, 3, 4});
        mDataset = mFolder.dataset(R"({"12": 1, "40": 2, "41": 3, "50": 4})", "{}");
        mDataset->loadModels(nullptr);
        // A fatal failure in SetUp keeps the test body from running, so node() is not called with
        // an index that does not exist.
        ASSERT_EQ(mDataset->getModels().size(), 4u);
        mDataset->modelTransformChanged.addListener(1, [this](unsigned index, const ModelsTransform& now,
                                                              const ModelsTransform& old) {
            mEvents.push_back("changed " + describe(index, now, old));
        });
        mDataset->modelTransformStateChanged.addListener(1, [this](unsigned index, const ModelsTransform& now,
                                                                   const ModelsTransform& old) {
            mEvents.push_back("state " + describe(index, now, old));
        });
        mDataset->movedModelsChanged.addListener(
            1, [this](bool moved) { mEvents.push_back(moved ? "moved true" : "moved false"); });
    }
    // Gives index, new x and old x, cut to whole numbers: moving model 3 from 0 to 5 reads "3 5
    // 0". A fraction such as 0.05 would show as 0.
    static std::string describe(unsigned index, const ModelsTransform& now, const ModelsTransform& old) {
        return std::to_string(index) + " " + std::to_string(static_cast<int>(now.getTranslation().x)) + " " +
               std::to_string(static_cast<int>(old.getTranslation().x));
    }
    static ModelsTransform shiftedBy(float x) {
        ModelsTransform transform;
        transform.setTranslation(zemMath::Vector3<float>(x, 0.0f, 0.0f));
        return transform;
    }
    // Lists the indices in the order in which the dataset holds them; the first test adds 3 before
    // 1 and gets 1, 3.
    std::vector<unsigned> moved() const {
        std::vector<unsigned> indices;
        for (std::uint64_t i = 0; i < mDataset->getMovedModels().count(); ++i)
            indices.push_back(mDataset->getMovedModels().at(i));
        return indices;
    }
    // The reference belongs to a loaded model, so it must be fetched again after unloadModels and
    // a new load.
    const zemGraphics::cTransform& node(unsigned index) const {
        return *mDataset->getModels()[index]->getTriangleMeshNode()->ownTransform();
    }

    cModelsDatasetFolder mFolder;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    // One list for all three events, so that the tests also check their order: changed, then
    // state, then moved.
    std::vector<std::string> mEvents;
};

// Takes the transforms through their limits: an index out of range, a shift large enough to
// report, one too small, and resets down to no moved model.
TEST_F(cModelTransformTest, SetsMovesAndSavesByTheRules) {
    // Four models have indices 0 to 3, so 4 is ignored without an event, and reading it gives the
    // identity.
    mDataset->setModelTransform(4, shiftedBy(9.0f));
    EXPECT_TRUE(mEvents.empty());
    EXPECT_TRUE(moved().empty());
    EXPECT_EQ(mDataset->getModelTransform(4).getTranslation().x, 0.0f);

    mDataset->setModelTransform(3, shiftedBy(5.0f));
    // A shift of 0.05 is too small to fire an event or enable the node, yet it marks model 1 as
    // moved. "moved true" appears once for the two calls, from the first model that moved.
    mDataset->setModelTransform(1, shiftedBy(0.05f));
    EXPECT_EQ(mEvents, (std::vector<std::string>{"changed 3 5 0", "state 3 5 0", "moved true"}));
    EXPECT_EQ(moved(), (std::vector<unsigned>{1, 3}));
    EXPECT_TRUE(node(3).isEnabled());
    EXPECT_FALSE(node(1).isEnabled());
    EXPECT_EQ(mDataset->getModelTransform(3).getTranslation().x, 5.0f);

    mEvents.clear();
    // Model 2 was not moved, but a single reset still reports whether moved models remain, and 1
    // and 3 do.
    mDataset->resetModelTransform(2);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"moved true"}));
    mEvents.clear();
    mDataset->resetModelTransform(3);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"changed 3 0 5", "state 3 0 5", "moved true"}));
    EXPECT_FALSE(node(3).isEnabled());
    mEvents.clear();
    // Going from 0.05 back to 0 is again too small for a change event. It was the last moved
    // model, so only "moved false" is fired.
    mDataset->resetModelTransform(1);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"moved false"}));
    EXPECT_TRUE(moved().empty());
}

// Setting a zero shift also marks a model as moved, so model 2 is reset along with model 0 and
// reports a change from 0 to 0. The moved event comes once, after both.
TEST_F(cModelTransformTest, ResetsEveryMovedModel) {
    mDataset->setModelTransform(0, shiftedBy(2.0f));
    mDataset->setModelTransform(2, shiftedBy(0.0f));
    mEvents.clear();
    mDataset->resetModelTransforms();
    EXPECT_EQ(mEvents, (std::vector<std::string>{"changed 0 0 2", "state 0 0 2", "changed 2 0 0", "state 2 0 0",
                                                 "moved false"}));
    EXPECT_TRUE(moved().empty());
    EXPECT_FALSE(node(0).isEnabled());
    EXPECT_EQ(mDataset->getModelTransform(0).getTranslation().x, 0.0f);
}

// Transforms are kept by index in the dataset and not in the models, so index 3 can be read while
// nothing is loaded. After the reload the value is applied to the new node and announced as a
// change from 0 to 7, because that node starts without a shift.
TEST_F(cModelTransformTest, PutsMovedModelsBackAfterAReload) {
    mDataset->setModelTransform(3, shiftedBy(7.0f));
    mDataset->unloadModels();
    EXPECT_EQ(mDataset->getModelTransform(3).getTranslation().x, 7.0f);
    EXPECT_EQ(mDataset->getModelTransform(9).getTranslation().x, 0.0f);
    mEvents.clear();
    mDataset->loadModels(nullptr);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"changed 3 7 0", "state 3 7 0", "moved true"}));
    EXPECT_EQ(node(3).getTranslation().x, 7.0f);
    EXPECT_TRUE(node(3).isEnabled());
}

}  // namespace
