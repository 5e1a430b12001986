/*
 * Reads a dataset description from a JSON file, builds a dataset over the same folder, fills it
 * with volumes and models, and can gather the model vertices into one mesh. The loader works in a
 * fixed order: state models, volumes, models, then the load state and visibility. The vertex
 * helper reads the meshes of the models, so it expects a dataset that the loader has already been
 * through.
 */
#pragma once

#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cLumivorDataset.h"
#include "volume/cMeshModel.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cUNCPath.h"
#include "host/text/Json.h"
#include "termdb/cMorphidex.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cTriangleMesh.h"
#include "testing/SampleDataPaths.h"
#include "core/text/cString.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace LumivorTest {

// The full sample's Colin27 dataset as the application's dataset, every
// model and the skin shown, without the default state (the benchmarks that
// paint it have no application state to apply it to).
inline std::shared_ptr<Lumivor::cLumivorDataset> loadFullSampleDataset() {
    const auto folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27", zemTest::SampleSet::Full);
    std::ifstream in(folder / "lumivor-dataset.json");
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    json11::Json::object description = json11::Json::parse(text.str(), error).object_items();
    description.erase("defaultState");
    auto dataset = std::make_shared<Lumivor::cLumivorDataset>(
        json11::Json(description),
        std::make_shared<zemIO::cFileInputStreamProducer>(zemIO::cUNCPath(zemCore::cString(folder.string() + "/"))));
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    dataset->initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
    dataset->loadVolumes(nullptr);
    // The factory is installed just around loadModels and taken out right after, so datasets
    // loaded later do not pick it up.
    zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
    dataset->loadModels(nullptr);
    zemVolumeApp::installDatasetObjectFactory(nullptr);
    dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
    for (const auto& model : dataset->getModels()) model->setVisible(true);
    if (const auto& skin = dataset->getSkinModel()) skin->setVisible(true);
    return dataset;
}

// Every model's vertices (the skin's too): the bounds that a framing
// camera frames.
inline ulkGeometry::cTriangleMesh allModelVertices(const Lumivor::cLumivorDataset& dataset) {
    ulkGeometry::cTriangleMesh merged;
    // The list is a copy, so appending the skin leaves the dataset's own list unchanged.
    auto models = dataset.getModels();
    if (dataset.getSkinModel()) models.push_back(dataset.getSkinModel());
    for (const auto& model : models) {
        const auto& vertices = model->getTriangleMeshNode()->mesh()->vertices();
        // Positions alone are appended, without triangles, and duplicates stay: meshes of 8 and 4
        // vertices give 12.
        for (std::uint64_t i = 0; i < vertices.count(); ++i) merged.vertices().append(vertices.at(i));
    }
    return merged;
}

}  // namespace LumivorTest
