#pragma once

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/core/testing/cTestAreas.h"
#include "app/core/testing/cViewsTestDataset.h"

#include "volume/cDatasetObjectFactory.h"
#include "volume/cApplicationInterface.h"
#include "volume/cLumivorDataset.h"
#include "volume/cStateInterface.h"
#include "volume/testing/DatasetFixtureSupport.h"

#include "ui/testing/RecordingPeers.h"
#include "ui/windows/cFrame.h"

#include "core/math/Point2.h"
#include "core/text/cString.h"
#include "core/threads/MainThread.h"

#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest {

// A main window whose mouse stands where the test puts it.
class cPointerFrame : public zemUI::cFrame {
public:
    explicit cPointerFrame(const char* title) : zemUI::cFrame(zemCore::cString(title)) {}
    zemMath::Point2<int> getMousePosition() const override { return mouse; }
    zemMath::Point2<int> mouse{0, 0};
};

// A prosection that loads at once.
class cReadyProsection : public zemVolumeApp::cProsectionInterface {
public:
    zemCore::cString getName() const override { return zemCore::cString(u"heart"); }
    zemIO::cURI getDatasetSharedState() const override { return zemIO::cURI("https://share.example/heart", false); }
    bool load(std::shared_ptr<zemCore::cProgress>, bool) override { return true; }
    void setActive(bool) override {}
};

// A shared state whose content has not arrived yet, and an application
// that answers every link with one.
class cStateOnItsWay : public Lumivor::cStateInterface {
public:
    std::int32_t getStateType() const override { return 1; }
    void setDatasetReference(const zemImaging::cDatasetReference&) override {}
    void captureFromApplication() override {}
    void apply(bool, std::function<void()>) override {}
    void setStructureState(const std::shared_ptr<zemMorphidex::cMorphidexStateModel>&) override {}
};

class cStateOnItsWayApplication : public cQuietApplicationInterface {
public:
    bool isShareLink(const zemIO::cURI&) override { return true; }
    void retrieveState(const zemIO::cURI&, std::int32_t,
                       std::function<void(std::shared_ptr<Lumivor::cStateInterface>)> done) override {
        done(state);
    }
    std::shared_ptr<cStateOnItsWay> state = std::make_shared<cStateOnItsWay>();
};

// The one series of a prosection dataset, holding one ready prosection.
class cOneProsectionSeries : public zemVolumeApp::cProsectionSeriesInterface {
public:
    explicit cOneProsectionSeries(zemCore::cString identifier) : mIdentifier(std::move(identifier)) {}
    void bindPinStructures(const std::shared_ptr<zemMorphidex::cMorphidex>&) override {}
    void setEncryptionKey(const zemCore::cString&, const zemCore::cBuffer<unsigned char, int>&) override {}
    zemCore::cString getIdentifier() const override { return mIdentifier; }
    bool holdsProsection(const zemVolumeApp::cProsectionInterface& held) const override {
        return &held == prosection.get();
    }
    std::shared_ptr<cReadyProsection> prosection = std::make_shared<cReadyProsection>();

private:
    zemCore::cString mIdentifier;
};

class cOneProsectionFactory : public zemVolumeApp::cDatasetObjectFactory {
public:
    std::shared_ptr<zemVolumeApp::cMorphidexPinSetInterface> makeDatasetPinSet(
        const zemCore::cString&, int, std::shared_ptr<zemVolumeApp::cVolumeAppDataset>) override {
        return nullptr;
    }
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> makeProsectionSeries(
        const zemVolumeApp::sProsectionSeriesSource& source) override {
        series = std::make_shared<cOneProsectionSeries>(source.identifier);
        return series;
    }
    std::shared_ptr<cOneProsectionSeries> series;
};

// A UI manager over the recording parts, in a property store of its own with a
// real dataset manager (KVRProperty::DatasetManager) and the table layout on,
// made by make() and published as KVRProperty::UIManager. Its deferred calls
// wait in later until the test runs them.
class cUIManagerFixture : public testing::Test {
protected:
    cUIManagerFixture() {
        zemCore::recordMainThread();
        Lumivor::installApplicationParts(parts);
        store().setValue(Lumivor::KVRProperty::LessonIndex, zemCore::cString(u"https://lessons.example/start.html"));
        store().setValue(Lumivor::KVRProperty::TableLayout, true);
    }
    ~cUIManagerFixture() override {
        if (const auto touch = touchTemplate()) touch->collapseView(nullptr);
        if (manager) store().remove(Lumivor::KVRProperty::UIManager);
        manager.reset();
        Lumivor::installApplicationParts(nullptr);
    }

    Lumivor::cPropertyStore& store() { return application.store(); }

    std::shared_ptr<Lumivor::cUIManager> make(std::shared_ptr<zemUI::cFrame> second = nullptr) {
        manager = std::make_shared<Lumivor::cUIManager>(
            window, std::move(second), [this](std::function<void()> action) { later.push_back(std::move(action)); });
        store().setValue(Lumivor::KVRProperty::UIManager, manager);
        return manager;
    }

    std::shared_ptr<Lumivor::cTouchViewTemplate> touchTemplate() const {
        return manager ? std::dynamic_pointer_cast<Lumivor::cTouchViewTemplate>(manager->getCurrentViewTemplate())
                       : nullptr;
    }

    // The area under a key, as the recording parts made it.
    std::shared_ptr<cTestArea> area(std::int32_t key) const {
        return std::dynamic_pointer_cast<cTestArea>(manager->getAreas().at(key));
    }
    // The test dataset, with that many copies of its colour volume, made the
    // active dataset (KVRProperty::ActiveDataset).
    std::shared_ptr<Lumivor::cLumivorDataset> activateDataset(int colourVolumes) {
        std::string volumes;
        for (int i = 0; i < colourVolumes; ++i) volumes += std::string(i ? ", " : "") + "\"color.vol\"";
        auto dataset = std::make_shared<Lumivor::cLumivorDataset>(
            zemImagingTest::parseFixtureJson(R"({"identifier": "ui", "colorVolumes": [)" + volumes +
                                             R"(], "maskVolume": "labels.vol"})"),
            zemImagingTest::folderProducer(files.files.mFolder.path()));
        EXPECT_TRUE(dataset->loadVolumes(nullptr));
        store().setValue(Lumivor::KVRProperty::ActiveDataset, dataset);
        return dataset;
    }

    // Makes the dataset manager's one prosection active: it waits for the
    // shared state it links to, which is still on its way, so that it stays
    // the active prosection without a load on another thread.
    void showProsection() {
        const auto factory = std::make_shared<cOneProsectionFactory>();
        zemVolumeApp::installDatasetObjectFactory(factory);
        const auto& datasets = application.datasetManager;
        datasets->insertDataset(std::make_shared<Lumivor::cLumivorDataset>(
                                    zemImagingTest::parseFixtureJson(
                                        R"({"name": "S", "identifier": "org.series", "prosections": ["a.json"]})"),
                                    zemImagingTest::folderProducer(scratch.path())),
                                0);
        EXPECT_EQ(datasets->loadDatasets(nullptr), 0);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        ASSERT_TRUE(factory->series);
        Lumivor::installApplicationInterface(std::make_shared<cStateOnItsWayApplication>());
        datasets->activateProsection(factory->series, factory->series->prosection, true, 0);
        Lumivor::installApplicationInterface(std::make_shared<cQuietApplicationInterface>());
        ASSERT_EQ(datasets->getActiveProsection(), factory->series->prosection);
    }


    std::shared_ptr<zemVolumeApp::cCrossSectionScene> scene(std::int32_t key) const {
        return std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(area(key)->view)->getScene();
    }

    zemUITest::cRecordingPeerScope peers;
    cViewsTestApplication application;
    lumivorTesting::cScratchFolder scratch;
    cViewsTestDataset files{false};
    std::shared_ptr<cRecordingApplicationParts> parts = std::make_shared<cRecordingApplicationParts>();
    std::shared_ptr<cPointerFrame> window = std::make_shared<cPointerFrame>("main");
    std::vector<std::function<void()>> later;
    std::shared_ptr<Lumivor::cUIManager> manager;
};

}  // namespace LumivorTest
