#pragma once

#include "app/core/testing/cViewsTestDataset.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "scenes/cScenesObjectFactory.h"
#include "scenes/pins/cPinManager.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cLumivorDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "termdb/cColorTable.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexView.h"
#include "termdb/cStructure.h"
#include "termdb/loadMorphidex.h"
#include "host/testing/cScratchFolder.h"
#include "core/cLocale.h"
#include "core/testing/LocaleTestSupport.h"
#include "core/text/cString.h"
#include "host/text/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace LumivorTest {

// The term database's hand-written test documents (the terms of the
// current interface language from the folder of its code), with one
// structure added: 237 "Kidney" without a side, beside the sided pair 238
// and 239.
inline std::shared_ptr<zemMorphidex::cMorphidex> loadStructureListDatabase() {
    const auto documents = [](const zemCore::cString& name) {
        std::filesystem::path path = std::filesystem::path(LUMIVOR_TERMDB_TEST_DATA) / name.toStdString();
        if (name == u"MorphidexTerms.json")
            path = std::filesystem::path(LUMIVOR_TERMDB_TEST_DATA) /
                   zemCore::cLocale::current().getCode().toStdString() / name.toStdString();
        std::ifstream file(path, std::ios::binary);
        if (!file) return json11::Json();
        std::ostringstream text;
        text << file.rdbuf();
        std::string error;
        return json11::Json::parse(text.str(), error);
    };
    auto database = zemMorphidex::loadMorphidex(documents);
    database->loadStructures(zemImagingTest::parseFixtureJson(R"([{"id": 237, "name": "Kidney"}])"));
    return database;
}

// The product's dataset without the initial view a switch applies once it
// is loaded: these tests have no application state to apply it to.
class cStructureListTestDataset : public Lumivor::cLumivorDataset {
public:
    using cLumivorDataset::cLumivorDataset;
    bool isLoaded() const override { return false; }
};

// A dataset over that database: objects for Lower Limb (2), Foot (3),
// Metatarsus (4), Metatarsal [IV] (5) and [III] (9), the nerves [T2] (22)
// and [T10] (23), the Gray substance pair (31 right, 32 left) and the three
// kidneys (237 to 239), each object numbered as its structure but the
// kidneys (37 to 39); the Cartilage of the Metatarsal [IV] (6) is a part
// without an object. The map adds every mapped object. Object 5 has the
// default colour kPartColor, object 4 kWholeColor; dataset pins on
// Metatarsal [IV] and [T2].
class cStructureListDataset {
public:
    static inline const zemMath::Color4<unsigned char> kWholeColor{10, 20, 30, 255};
    static inline const zemMath::Color4<unsigned char> kPartColor{200, 100, 50, 255};

    cStructureListDataset() {
        using namespace zemImagingTest;
        writeFixtureFile(mFolder / "map.json", std::string(R"({"2": 2, "3": 3, "4": 4, "5": 5, "9": 9, "22": 22,
            "23": 23, "31": 31, "32": 32, "237": 37, "238": 38, "239": 39})"));
        writeFixtureFile(mFolder / "colors.json",
                         std::string(R"({"colors": [{"4": [10, 20, 30, 255]}, {"5": [200, 100, 50, 255]}]})"));
        writeFixtureFile(mFolder / "pins.json",
                         std::string(R"({"version": "1.0", "pins": [{"structureId": 5}, {"structureId": 22}]})"));
        writeFixtureFile(mFolder / "models/models.json", std::string("{}"));
        dataset = std::make_shared<cStructureListTestDataset>(
            parseFixtureJson(R"({"identifier": "structure-list", "models": "models/models.json",
                                 "structureIdentifiableObjectIdMap": "map.json", "colorTable": "colors.json",
                                 "pins": "pins.json"})"),
            folderProducer(mFolder.path()));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        dataset->initStateModels(loadStructureListDatabase(), objects, false);
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeApp::cScenesObjectFactory>());
        dataset->loadModels(nullptr);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
    }

    const std::shared_ptr<zemMorphidex::cMorphidexStateModel>& stateModel() const { return dataset->getStateModel(); }
    zemMorphidex::cIdentifiableObjectStateModel& objects() const { return *stateModel()->getObjectStateModel(); }
    zemMorphidex::cColorTable& colors() const { return *dataset->getColorTable(); }
    std::shared_ptr<zemMorphidex::cStructure> structure(std::uint16_t id) const {
        return stateModel()->getMorphidex()->getStructure(id);
    }

    lumivorTesting::cScratchFolder mFolder;
    std::shared_ptr<Lumivor::cLumivorDataset> dataset;
};

// The views' test application with a pin manager (KVRProperty::PinManager) and
// the choice of KVRProperty::PinsEnabled; the dataset is made in the interface
// language the test sets first.
class cStructureListTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
    }
    // Views a test keeps go first, while the store they leave still exists.
    void TearDown() override {
        pins.reset();
        data.reset();
        application.reset();
        cLocaleFixture::TearDown();
    }

    // The application once per test; the dataset again for each language,
    // whose terms the database reads when it loads.
    void start(const char16_t* code, bool pinsEnabled) {
        setCurrentCode(code);
        if (!application) {
            application = std::make_unique<cViewsTestApplication>();
            pins = std::make_shared<zemVolumeApp::cPinManager>();
            store().setValue(Lumivor::KVRProperty::PinManager, pins);
        }
        store().setValue(Lumivor::KVRProperty::PinsEnabled, pinsEnabled);
        data = std::make_unique<cStructureListDataset>();
    }

    // The dataset becomes current: the pin manager's dataset and
    // KVRProperty::ActiveDataset, then the dataset manager's own switch the
    // first time, so that it answers getActiveDataset; later switches only fire
    // its event, since remembering the state of the dataset switched away from
    // needs the whole application.
    void activate() {
        pins->setDataset(data->dataset);
        if (!application->datasetManager->getActiveDataset()) {
            store().setValue(Lumivor::KVRProperty::ActiveDataset, data->dataset);
            application->datasetManager->setActiveDataset(data->dataset);
        } else {
            application->activate(data->dataset);
        }
    }
    void deactivate() { application->activate(nullptr); }

    Lumivor::cPropertyStore& store() { return application->store(); }

    std::unique_ptr<cViewsTestApplication> application;
    std::shared_ptr<zemVolumeApp::cPinManager> pins;
    std::unique_ptr<cStructureListDataset> data;
};

}  // namespace LumivorTest
