#pragma once

#include "app/views/cKVRPinManager.h"
#include "app/views/tests/StructureListTestSupport.h"
#include "app/core/testing/cViewsTestDataset.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/cPropertyStore.h"

#include "state/cStateServices.h"
#include "state/cUndoManager.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "canvas/cTextRegion.h"
#include "termdb/cMorphidex.h"
#include "termdb/cStructure.h"
#include "core/math/Color4.h"
#include "core/testing/LocaleTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace LumivorTest {

// The term database's test documents under a dataset that adds three
// structures, Arm (11), Metatarsus (4) and Metatarsal [III] (9), each its
// own object, with one dataset pin on the Arm.
class cPinManagerTestDataset {
public:
    explicit cPinManagerTestDataset(std::shared_ptr<zemMorphidex::cMorphidex> database) {
        using namespace zemImagingTest;
        writeFixtureFile(mFolder / "map.json", std::string(R"({"11": 11, "4": 4, "9": 9})"));
        writeFixtureFile(mFolder / "pins.json", std::string(R"({"version": "1.0", "pins": [{"structureId": 11}]})"));
        writeFixtureFile(mFolder / "models/models.json", std::string("{}"));
        dataset = std::make_shared<cStructureListTestDataset>(
            parseFixtureJson(R"({"identifier": "pin-manager", "models": "models/models.json",
                                 "structureIdentifiableObjectIdMap": "map.json", "pins": "pins.json"})"),
            folderProducer(mFolder.path()));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        dataset->initStateModels(std::move(database), objects, false);
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeApp::cScenesObjectFactory>());
        dataset->loadModels(nullptr);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
    }

    lumivorTesting::cScratchFolder mFolder;
    std::shared_ptr<Lumivor::cLumivorDataset> dataset;
};

// The product pin manager in the views' test application (a store of its own
// with a real dataset manager), English, with the term database
// (KVRProperty::TermDatabase), the dataset above as the current one
// (KVRProperty::ActiveDataset), the state services over the store and a
// recording undo manager (KVRProperty::UndoManager). The pins' label language
// and the shared label style are put back afterwards.
class cPinManagerFixture : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        mSavedBackground = zemGraphics::defaultTextRegion().backgroundColor();
        mSavedBorder = zemGraphics::defaultTextRegion().borderColor();
        application = std::make_unique<cViewsTestApplication>();
        Lumivor::installStateServices(std::make_shared<Lumivor::cApplicationStateServices>(store()));
        database = loadStructureListDatabase();
        database->buildRelationshipIndex(zemMorphidex::RelationshipType::PartOf);
        store().setValue(Lumivor::KVRProperty::TermDatabase, database);
        data = std::make_unique<cPinManagerTestDataset>(database);
        undo = std::make_shared<Lumivor::cUndoManager>();
        undo->resumeRecording();
        store().setValue(Lumivor::KVRProperty::UndoManager, undo);
        pins = std::make_shared<Lumivor::cKVRPinManager>();
        store().setValue(Lumivor::KVRProperty::PinManager, std::shared_ptr<zemVolumeApp::cPinManager>(pins));
        application->activate(data->dataset);
        // The undo manager records again once the switch's view is applied.
        application->datasetManager->datasetReady.fire(data->dataset, nullptr);
        pins->setDataset(data->dataset);
    }

    void TearDown() override {
        pins.reset();
        store().remove(Lumivor::KVRProperty::PinManager);
        store().remove(Lumivor::KVRProperty::UndoManager);
        undo.reset();
        data.reset();
        Lumivor::installStateServices(nullptr);
        application.reset();
        zemVolumeApp::cPin::setLabelLanguage(2);
        zemGraphics::defaultTextRegion().setBackgroundColor(mSavedBackground);
        zemGraphics::defaultTextRegion().setBorderColor(mSavedBorder);
        cLocaleFixture::TearDown();
    }

    Lumivor::cPropertyStore& store() { return application->store(); }
    std::shared_ptr<zemMorphidex::cStructure> structure(std::uint16_t id) const { return database->getStructure(id); }

    // A user pin on the structure, in the User3D set.
    std::shared_ptr<zemVolumeApp::cPin> addUserPin(std::uint16_t structureId, const char* label) {
        auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, structureId,
                                                        structureId != 0 ? structure(structureId) : nullptr);
        pin->setVisible(true);
        pin->setTextVisible(true);
        pin->setLabel(zemCore::cString(label));
        pins->getPinSet(zemVolumeApp::PinSetType::User3D)->addPin(pin);
        return pin;
    }

    std::unique_ptr<cViewsTestApplication> application;
    std::shared_ptr<zemMorphidex::cMorphidex> database;
    std::unique_ptr<cPinManagerTestDataset> data;
    std::shared_ptr<Lumivor::cUndoManager> undo;
    std::shared_ptr<Lumivor::cKVRPinManager> pins;

private:
    zemMath::Color4<float> mSavedBackground;
    zemMath::Color4<float> mSavedBorder;
};

}  // namespace LumivorTest
