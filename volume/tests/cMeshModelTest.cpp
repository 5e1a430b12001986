/*
 * Checks that a mesh model reports real changes and nothing else, that its bounds follow its mesh,
 * and that the sample datasets deliver the models a probe list describes. The first tests build a
 * model around a small triangle mesh read from memory. The last one reads sample folders from disk
 * and takes the dataset through its loading steps one at a time.
 */
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "volume/tests/ModelFixtureSupport.h"
#include "volume/tests/RecordingDatasetObjectFactory.h"

#include "core/cExceptionBase.h"
#include "geometry/cIvMeshIO.h"
#include "geometry/cTriangleMesh.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "termdb/cMorphidex.h"
#include "testing/SampleDataTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace zemImagingTest;
using zemVolumeApp::cMeshModel;

namespace {

// Reads the mesh from text that the producer holds in memory, so no file on disk is involved. The
// name stored in the producer and the name passed to read must be the same. The argument 2
// reappears in the tests as the lower x bound.
std::shared_ptr<ulkGeometry::cTriangleMesh> meshModelTestMesh() {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    auto producer = std::make_shared<cRecordingModelProducer>();
    producer->files["m.iv"] = triangleModelText(2.0f);
    ulkGeometry::cIvMeshIO::read(*mesh, *producer, zemCore::cString("m.iv"));
    return mesh;
}

TEST(cMeshModelTest, FiresOnlyForChanges) {
    auto model = std::make_shared<cMeshModel>(zemCore::cString("m0003.iv"), 3, meshModelTestMesh());
    std::vector<std::string> events;
    // The listener gets the new value first and the old one second. to_string prints six decimals,
    // hence "0.501000" in the table.
    model->opacityChanged.addListener(1, [&](zemVolumeApp::cModel&, float now, float old) {
        events.push_back("opacity " + std::to_string(now) + " " + std::to_string(old));
    });
    model->visibilityChanged.addListener(
        1, [&](zemVolumeApp::cModel&, bool visible) { events.push_back(visible ? "shown" : "hidden"); });
    model->highlightChanged.addListener(
        1, [&](zemVolumeApp::cModel&, bool on) { events.push_back(on ? "highlighted" : "plain"); });

    // The rows run in order on one model, and each starts from what the previous ones left, so
    // they cannot be reordered freely. An opacity that causes no event is not stored either: after
    // 0.5 is ignored, the next event still gives 0.501 as the old value. In the same way 1e10 and
    // 0 leave "nan" in place. On a scale of 255, 0.5 and 0.501 give 127.5 and 127.755, both step
    // 127, while 0.51 gives 130.05 and so a new step.
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> events;
    } rows[] = {
        {"0.501 from 1", [&] { model->setOpacity(0.501f); }, {"opacity 0.501000 1.000000"}},
        // Both truncate to step 127.
        {"0.5 from 0.501", [&] { model->setOpacity(0.5f); }, {}},
        {"0.51 from 0.501", [&] { model->setOpacity(0.51f); }, {"opacity 0.510000 0.501000"}},
        // Beyond every integer, and not a number, the step is 0.
        {"not a number from 0.51", [&] { model->setOpacity(std::numeric_limits<float>::quiet_NaN()); },
         {"opacity nan 0.510000"}},
        {"1e10 from not a number", [&] { model->setOpacity(1e10f); }, {}},
        {"0 from not a number", [&] { model->setOpacity(0.0f); }, {}},
        {"0.5 from not a number", [&] { model->setOpacity(0.5f); }, {"opacity 0.500000 nan"}},
        {"show a shown model", [&] { model->setVisible(true); }, {}},
        {"show a shown model whose node is off",
         [&] {
             // Turns the node off behind the model's back. The model compares with its own flag,
             // finds itself already visible and leaves the node alone.
             model->getTriangleMeshNode()->setEnabled(false);
             model->setVisible(true);
             EXPECT_FALSE(model->getTriangleMeshNode()->isEnabled());
             // Puts the node back on, so that the disabled node found at the end is the work of
             // setVisible(false).
             model->getTriangleMeshNode()->setEnabled(true);
         },
         {}},
        {"hide", [&] { model->setVisible(false); }, {"hidden"}},
        {"clear a clear highlight", [&] { model->setHighlighted(false); }, {}},
        {"highlight", [&] { model->setHighlighted(true); }, {"highlighted"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared before the change, so a row sees its own events and an empty expectation really
        // means that nothing fired.
        events.clear();
        row.change();
        EXPECT_EQ(events, row.events);
    }
    // The "hide" row was the last to touch visibility. Hiding must reach both the scene node and
    // the mesh below it, and the later highlight must not bring them back.
    EXPECT_FALSE(model->getTriangleMeshNode()->isEnabled());
    EXPECT_FALSE(model->getTriangleMeshNode()->mesh()->isVisible());
    EXPECT_EQ(model->childCount(), 1u);
    EXPECT_EQ(model->child(0), model->getMeshNode());
    EXPECT_EQ(model->getBounds().minimum.x, 2.0f);
    EXPECT_EQ(model->getBounds().maximum.y, 1.0f);
}

// The geometry library gives an empty mesh a point box at the origin; the
// model keeps its box empty instead, and asks again once there are vertices.
TEST(cMeshModelTest, EmptyMeshLeavesTheBoundsEmpty) {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    auto model = std::make_shared<cMeshModel>(zemCore::cString("m"), 1, mesh);
    // Asked twice, because an empty answer must not be kept in a way that lets the library's box
    // at the origin through on the second call.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        const zemMath::cBoundingBox<float> box = model->getBounds();
        // The minimum is the largest finite float and the maximum its negative. With the minimum
        // above the maximum the box contains nothing, and the first point added to it would set
        // both corners.
        EXPECT_EQ(box.minimum, (zemMath::Vector3<float>{3.4028235e38f, 3.4028235e38f, 3.4028235e38f}));
        EXPECT_EQ(box.maximum, (zemMath::Vector3<float>{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f}));
    }
    auto producer = std::make_shared<cRecordingModelProducer>();
    producer->files["m.iv"] = triangleModelText(2.0f);
    // Fills the same mesh object the model already holds. The model is not told about it, yet its
    // next answer has the new bounds.
    ulkGeometry::cIvMeshIO::read(*mesh, *producer, zemCore::cString("m.iv"));
    EXPECT_EQ(model->getBounds().minimum.x, 2.0f);
    EXPECT_EQ(model->getBounds().maximum.y, 1.0f);
}

// The refusal comes from the constructor, so no model without a mesh can come into being. The
// message is compared in full.
TEST(cMeshModelTest, RefusesANullMesh) {
    try {
        cMeshModel model(zemCore::cString("m"), 1, nullptr);
        ADD_FAILURE() << "nothing thrown";
    } catch (const zemCore::cExceptionBase& error) {
        EXPECT_EQ(std::string(error.message.utf8()), "Mesh model must contain valid mesh object.");
    }
}

// Reads the whole file into one string; the empty braces stand for the end-of-stream iterator.
json11::Json sampleModelProbes() {
    std::ifstream in(zemTest::sampleDataFile("probes.json"));
    return parseFixtureJson(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The three sample datasets' models (loose, packed, enciphered) arrive as
// the probe list counts them.
TEST(cSampleDatasetModelsTest, LoadAsTheProbesCountThem) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const json11::Json probes = sampleModelProbes();
    // Declared outside the loop, so the recording factory is in place before the first dataset is
    // built and stays until the last one is gone.
    cScopedRecordingFactory pinSets;
    // The three samples are held against one probe list, so packing or enciphering must not change
    // a model.
    for (const char* name : {"org.lumivor.sample.colin27", "org.lumivor.sample.colin27.packed",
                             "org.lumivor.sample.colin27.enciphered"}) {
        SCOPED_TRACE(name);
        const auto folder = zemTest::sampleDataFile(std::string("datasets/") + name);
        std::ifstream in(folder / "lumivor-dataset.json");
        auto dataset = std::make_shared<zemVolumeApp::cVolumeAppDataset>(
            parseFixtureJson(std::string(std::istreambuf_iterator<char>(in), {})), folderProducer(folder));
        // The test takes the steps itself instead of calling load: key salt and state models come
        // before the models, and the partitions are built last, from models already there.
        dataset->loadKeySalt();
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        dataset->initStateModels(zemMorphidex::cMorphidex::create(parseFixtureJson("[]")), objects, false);
        dataset->loadModels(nullptr);
        dataset->buildModelPartitions();

        // getModels leaves out the skin model while the probe list includes it, hence the one
        // added. With ten probes the dataset would hold nine models and the skin.
        ASSERT_EQ(dataset->getModels().size() + 1, probes["models"].object_items().size());
        ASSERT_NE(dataset->getSkinModel(), nullptr);
        EXPECT_EQ(dataset->getSkinModel()->getIdentifier(), probes["skinModelId"].int_value());
        for (const auto& [id, model] : probes["models"].object_items()) {
            // The skin model has its own getter, and the other models are found by object
            // identifier. The identifiers are keys of a JSON object and therefore text, so they
            // are converted to numbers first.
            const auto loaded = std::stoi(id) == probes["skinModelId"].int_value()
                                    ? dataset->getSkinModel()
                                    : dataset->getModelForObject(static_cast<std::uint16_t>(std::stoi(id)));
            ASSERT_NE(loaded, nullptr) << id;
            EXPECT_EQ(loaded->getTriangleMeshNode()->mesh()->triangleCount(),
                      static_cast<std::uint32_t>(model["triangles"].int_value()))
                << id;
            // The lower x bound stands for the whole box. The probe's double is narrowed to float,
            // and the comparison allows for rounding.
            EXPECT_FLOAT_EQ(loaded->getBounds().minimum.x, static_cast<float>(model["bounds"][0][0].number_value()))
                << id;
        }
        EXPECT_NE(dataset->getModelPartitions(), nullptr);
    }
}

}  // namespace
