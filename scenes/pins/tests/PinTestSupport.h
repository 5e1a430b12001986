#pragma once

#include "scenes/cScenesObjectFactory.h"
#include "scenes/pins/cPin.h"

#include "volume/cDatasetObjectFactory.h"
#include "volume/cVolumeAppDataset.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"
#include "host/text/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zemVolumeAppTest {

// The language of the translated names in these tests.
inline constexpr std::int32_t pinTestLanguage = 7;

// A structure as the term database reads one, with a translated name.
inline std::shared_ptr<zemMorphidex::cStructure> makePinTestStructure(int id, const std::string& name,
                                                                      const std::string& translated,
                                                                      const std::string& side = "") {
    auto structure = std::make_shared<zemMorphidex::cStructure>();
    json11::Json::object object{{"id", id}, {"name", name}};
    if (!side.empty()) object.emplace("side", side);
    structure->readJson(object);
    if (!translated.empty()) structure->setName(zemCore::cString(translated), pinTestLanguage);
    return structure;
}

inline json11::Json parsePinTestJson(const std::string& text) {
    std::string error;
    json11::Json value = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error << " in " << text;
    return value;
}

// Sets the class-wide label language for one test and puts the first one back.
class cScopedLabelLanguage {
public:
    explicit cScopedLabelLanguage(std::int32_t language) : mSaved(zemVolumeApp::cPin::getLabelLanguage()) {
        zemVolumeApp::cPin::setLabelLanguage(language);
    }
    ~cScopedLabelLanguage() { zemVolumeApp::cPin::setLabelLanguage(mSaved); }
    cScopedLabelLanguage(const cScopedLabelLanguage&) = delete;
    cScopedLabelLanguage& operator=(const cScopedLabelLanguage&) = delete;

private:
    std::int32_t mSaved;
};

// A dataset without files whose term database knows Femur (101), Tibia
// (102) and Patella (104), whose structure map is the given one, and whose
// "DatasetPins" set the scenes' factory made.
inline std::shared_ptr<zemVolumeApp::cVolumeAppDataset> makePinTestDataset(
    const std::map<std::uint16_t, std::uint16_t>& objectOfStructure) {
    auto dataset = std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    dataset->initStateModels(
        zemMorphidex::cMorphidex::create(parsePinTestJson(
            R"([{"id": 101, "name": "Femur"}, {"id": 102, "name": "Tibia"}, {"id": 104, "name": "Patella"}])")),
        objects, true);
    dataset->getStateModel()->setStructureIdMap(objectOfStructure);
    zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeApp::cScenesObjectFactory>());
    dataset->createDatasetPins();
    zemVolumeApp::installDatasetObjectFactory(nullptr);
    return dataset;
}

// The owner the pin manager tests register their pin sets for.
inline constexpr std::uint64_t pinManagerTestOwner = 77;

// A user pin of the 3D kind with the label.
inline std::shared_ptr<zemVolumeApp::cPin> labelledPin(const char* label) {
    auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 0, nullptr);
    pin->setLabel(zemCore::cString(label));
    return pin;
}

}  // namespace zemVolumeAppTest
