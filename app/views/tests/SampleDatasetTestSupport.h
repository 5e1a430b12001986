#pragma once

#include "volume/cLumivorDataset.h"
#include "volume/c3DImage.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cMeshModel.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/loadMorphidex.h"
#include "testing/SampleDataPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>

namespace LumivorTest {

// The small sample dataset as the application's dataset, its structures
// named by the built-in database, without its default state (which the
// tests' application does not apply), the planes through the volume's
// centre. With models, every mapped object is added and shown, as for a
// loaded dataset.
inline std::shared_ptr<Lumivor::cLumivorDataset> loadSmallSampleDataset(bool withModels) {
    const auto folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27", zemTest::SampleSet::Small);
    std::ifstream in(folder / "lumivor-dataset.json");
    std::ostringstream text;
    text << in.rdbuf();
    json11::Json::object description = zemImagingTest::parseFixtureJson(text.str()).object_items();
    description.erase("defaultState");
    auto dataset =
        std::make_shared<Lumivor::cLumivorDataset>(json11::Json(description), zemImagingTest::folderProducer(folder));
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    dataset->initStateModels(zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument), objects, false);
    EXPECT_TRUE(dataset->loadVolumes(nullptr));
    dataset->setPlaneTransform({dataset->getColorVolume(0)->getCenter(), zemMath::IdentityRotation});
    if (!withModels) return dataset;
    zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
    dataset->loadModels(nullptr);
    zemVolumeApp::installDatasetObjectFactory(nullptr);
    dataset->buildModelPartitions();
    dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
    const auto& state = dataset->getObjectStateModel();
    state->beginBatch();
    for (const auto& model : dataset->getModels()) state->setState(static_cast<std::uint16_t>(model->getIdentifier()), 3);
    state->endBatch();
    return dataset;
}

}  // namespace LumivorTest
