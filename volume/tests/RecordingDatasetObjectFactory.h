#pragma once

#include "volume/cDatasetObjectFactory.h"

#include "host/text/Json.h"

#include <memory>
#include <string>
#include <vector>

// A dataset object factory that makes pin sets recording what they are
// given, and no prosection series; installed for one test's duration.
namespace zemImagingTest {

class cRecordingPinSet : public zemVolumeApp::cMorphidexPinSetInterface {
public:
    void loadPins(const json11::Json& pins) override { loaded.push_back(pins); }

    std::string name;
    int kind = 0;
    std::weak_ptr<zemVolumeApp::cVolumeAppDataset> dataset;
    // Each array handed to loadPins, in order.
    std::vector<json11::Json> loaded;
};

class cRecordingDatasetObjectFactory : public zemVolumeApp::cDatasetObjectFactory {
public:
    std::shared_ptr<zemVolumeApp::cMorphidexPinSetInterface> makeDatasetPinSet(
        const zemCore::cString& name, int kind, std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset) override {
        auto set = std::make_shared<cRecordingPinSet>();
        set->name = name.utf8();
        set->kind = kind;
        set->dataset = dataset;
        pinSets.push_back(set);
        return set;
    }
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> makeProsectionSeries(
        const zemVolumeApp::sProsectionSeriesSource& source) override {
        seriesIdentifiers.push_back(source.identifier.utf8());
        return nullptr;
    }

    std::vector<std::shared_ptr<cRecordingPinSet>> pinSets;
    std::vector<std::string> seriesIdentifiers;
};

// Installs a recording factory and removes it again.
class cScopedRecordingFactory {
public:
    cScopedRecordingFactory() : factory(std::make_shared<cRecordingDatasetObjectFactory>()) {
        zemVolumeApp::installDatasetObjectFactory(factory);
    }
    ~cScopedRecordingFactory() { zemVolumeApp::installDatasetObjectFactory(nullptr); }
    cScopedRecordingFactory(const cScopedRecordingFactory&) = delete;
    cScopedRecordingFactory& operator=(const cScopedRecordingFactory&) = delete;

    std::shared_ptr<cRecordingDatasetObjectFactory> factory;
};

}  // namespace zemImagingTest
