#pragma once

#include "scenes/pins/cPin.h"

#include "termdb/cStructure.h"
#include "host/text/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace zemVolumeAppTest
