#pragma once

#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cQuietApplicationInterface.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "scenes/cScenesObjectFactory.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"
#include "volume/cApplicationInterface.h"
#include "volume/cDatasetManager.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cLumivorDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidex.h"
#include "core/Number.h"
#include "core/math/Color4.h"

#include <memory>
#include <string>

namespace LumivorTest {

// The scenes' test dataset (objects 1 and 2 are two cubes of edge 4 about
// (4, 4, 4) and (12, 12, 12), structures 12 "Femur" and 40 "Tibia"; eight
// labelled octants) read from the same files into the application's dataset
// class, with a colour table (object 1 kColorOne, object 2 kColorTwo) and a
// dataset pin on each of the two structures.
class cViewsTestDataset {
public:
    static inline const zemMath::Color4<unsigned char> kColorOne{200, 60, 40, 255};
    static inline const zemMath::Color4<unsigned char> kColorTwo{40, 90, 200, 255};

    // The models read at once, as a dataset the manager makes current, or
    // only when the test calls loadModels.
    explicit cViewsTestDataset(bool withModels = true, const std::string& identifier = "views-test")
        : files(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
                zemVolumeApp::cVolumeAppDataset::Transform(zemMath::Vector3<float>(8, 8, 8), zemMath::IdentityRotation),
                identifier) {
        using namespace zemImagingTest;
        writeFixtureFile(files.mFolder / "colors.json",
                         R"({"colors": [{"1": [200, 60, 40, 255]}, {"2": [40, 90, 200, 255]}]})");
        writeFixtureFile(files.mFolder / "pins.json",
                         R"({"version": "1.0", "pins": [{"structureId": 12}, {"structureId": 40}]})");
        dataset = std::make_shared<Lumivor::cLumivorDataset>(
            parseFixtureJson(R"({"identifier": ")" + identifier + R"(", "colorVolumes": ["color.vol"],
                                 "maskVolume": "labels.vol", "models": "models/models.json",
                                 "structureIdentifiableObjectIdMap": "map.json", "colorTable": "colors.json",
                                 "pins": "pins.json"})"),
            folderProducer(files.mFolder.path()));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        dataset->initStateModels(zemMorphidex::cMorphidex::create(parseFixtureJson(
                                     R"([{"id": 12, "name": "Femur"}, {"id": 40, "name": "Tibia"}])")),
                                 objects, false);
        EXPECT_TRUE(dataset->loadVolumes(nullptr));
        if (withModels) loadModels();
    }

    // Reads the models and the dataset pins and completes the load as the
    // dataset manager's loading does: partitions (the loaded event), then
    // the load state.
    void loadModels() {
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeApp::cScenesObjectFactory>());
        dataset->loadModels(nullptr);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        dataset->buildModelPartitions();
        dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
    }

    zemVolumeAppTest::cSceneTestDataset files;
    std::shared_ptr<Lumivor::cLumivorDataset> dataset;
};

// What the views' managers find around them: a property store of their own with
// the hovered-object number (KVRProperty::HoveredStructure) at 0 and the
// highlight colour (KVRProperty::HighlightColor) at the no-colour value, the
// quiet application interface, and a real dataset manager published as
// KVRProperty::DatasetManager.
class cViewsTestApplication {
public:
    cViewsTestApplication() {
        store().setValue(Lumivor::KVRProperty::HoveredStructure, hovered);
        store().setValue(Lumivor::KVRProperty::HighlightColor, zemMorphidex::cColorTable::noColor);
        Lumivor::installApplicationInterface(std::make_shared<cQuietApplicationInterface>());
        datasetManager = std::make_shared<Lumivor::cDatasetManager>();
        store().setValue(Lumivor::KVRProperty::DatasetManager, datasetManager);
    }
    ~cViewsTestApplication() { Lumivor::installApplicationInterface(nullptr); }
    cViewsTestApplication(const cViewsTestApplication&) = delete;
    cViewsTestApplication& operator=(const cViewsTestApplication&) = delete;

    Lumivor::cPropertyStore& store() { return mStore.store(); }

    // As the dataset manager makes a dataset current:
    // KVRProperty::ActiveDataset, then the manager's event with the previous
    // dataset.
    void activate(const std::shared_ptr<Lumivor::cLumivorDataset>& dataset) {
        const auto previous = activeDataset(store());
        store().setValue(Lumivor::KVRProperty::ActiveDataset, dataset);
        datasetManager->datasetChanged.fire(dataset, previous);
    }

    std::shared_ptr<zemCore::Number<int>> hovered = std::make_shared<zemCore::Number<int>>(0);
    std::shared_ptr<Lumivor::cDatasetManager> datasetManager;

private:
    cScopedPropertyStore mStore;
};

}  // namespace LumivorTest
