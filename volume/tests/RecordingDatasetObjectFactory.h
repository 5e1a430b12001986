/*
 * Supplies a dataset object factory whose products do no work of their own and just keep their
 * arguments for the test to compare. The factory holds a shared reference to each product, so they
 * can be examined after the dataset has let go of them. Order is kept within each list but not
 * between pin sets and series.
 */
#pragma once

#include "volume/cDatasetObjectFactory.h"

#include "host/text/Json.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A dataset object factory that makes pin sets and prosection series
// recording what they are given; installed for one test's duration.
namespace zemImagingTest {

class cRecordingPinSet : public zemVolumeApp::cMorphidexPinSetInterface {
public:
    void loadPins(const json11::Json& pins) override { loaded.push_back(pins); }

    std::string name;
    int kind = 0;
    // Weak because the factory keeps the pin set: a shared pointer here would hold the dataset
    // alive until the factory goes, and hide whether it was released.
    std::weak_ptr<zemVolumeApp::cVolumeAppDataset> dataset;
    // Each array handed to loadPins, in order.
    std::vector<json11::Json> loaded;
};

class cRecordingProsectionSeries : public zemVolumeApp::cProsectionSeriesInterface {
public:
    explicit cRecordingProsectionSeries(zemVolumeApp::sProsectionSeriesSource made) : source(std::move(made)) {}

    void bindPinStructures(const std::shared_ptr<zemMorphidex::cMorphidex>& database) override {
        termDatabase = database;
    }
    void setEncryptionKey(const zemCore::cString& text, const zemCore::cBuffer<unsigned char, int>& keySalt) override {
        keyText = text.utf8();
        // Copies the bytes, so the caller's buffer may change or go afterwards. A second key
        // replaces the first instead of adding to it.
        salt.assign(keySalt.constData(), keySalt.constData() + keySalt.size());
    }
    zemCore::cString getIdentifier() const override { return source.identifier; }
    bool holdsProsection(const zemVolumeApp::cProsectionInterface& prosection) const override {
        // Compares addresses, not contents: an equal prosection held elsewhere gives false.
        // Nothing in this class fills the list, so it gives false until the test adds entries.
        return std::any_of(prosections.begin(), prosections.end(),
                           [&](const auto& held) { return held.get() == &prosection; });
    }

    zemVolumeApp::sProsectionSeriesSource source;
    std::shared_ptr<zemMorphidex::cMorphidex> termDatabase;
    std::string keyText;
    std::vector<unsigned char> salt;
    std::vector<std::shared_ptr<zemVolumeApp::cProsectionInterface>> prosections;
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
        // Pushed together with the series below, so entry i of seriesIdentifiers belongs to entry
        // i of series.
        seriesIdentifiers.push_back(source.identifier.utf8());
        auto made = std::make_shared<cRecordingProsectionSeries>(source);
        series.push_back(made);
        return made;
    }

    std::vector<std::shared_ptr<cRecordingPinSet>> pinSets;
    std::vector<std::string> seriesIdentifiers;
    std::vector<std::shared_ptr<cRecordingProsectionSeries>> series;
};

// Installs a recording factory and removes it again.
class cScopedRecordingFactory {
public:
    cScopedRecordingFactory() : factory(std::make_shared<cRecordingDatasetObjectFactory>()) {
        zemVolumeApp::installDatasetObjectFactory(factory);
    }
    // Leaves no factory installed, even if there was one before, so scopes must not overlap.
    ~cScopedRecordingFactory() { zemVolumeApp::installDatasetObjectFactory(nullptr); }
    cScopedRecordingFactory(const cScopedRecordingFactory&) = delete;
    cScopedRecordingFactory& operator=(const cScopedRecordingFactory&) = delete;

    std::shared_ptr<cRecordingDatasetObjectFactory> factory;
};

}  // namespace zemImagingTest
