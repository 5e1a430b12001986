#pragma once

#include "volume/cDatasetObjectFactory.h"
#include "host/text/Json.h"

#include <memory>

namespace zemVolumeAppTest {

// The dataset object factory of the scene tests that need no dataset pins:
// the dataset's pin set drops what it is handed, and a prosection-series
// dataset gets no series.
class cPinlessDatasetObjectFactory : public zemVolumeApp::cDatasetObjectFactory {
public:
    class cSet : public zemVolumeApp::cMorphidexPinSetInterface {
    public:
        void loadPins(const json11::Json&) override {}
    };
    std::shared_ptr<zemVolumeApp::cMorphidexPinSetInterface> makeDatasetPinSet(
        const zemCore::cString&, int, std::shared_ptr<zemVolumeApp::cVolumeAppDataset>) override {
        return std::make_shared<cSet>();
    }
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> makeProsectionSeries(
        const zemVolumeApp::sProsectionSeriesSource&) override {
        return nullptr;
    }
};

}  // namespace zemVolumeAppTest
