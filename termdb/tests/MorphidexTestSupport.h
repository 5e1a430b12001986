#pragma once

#include "termdb/cMorphidex.h"
#include "termdb/loadMorphidex.h"

#include "core/cLocale.h"
#include "host/text/Json.h"
#include "core/text/cString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace zemTest {

// A document of the hand-written database in tests/data, or null when it is
// missing; the terms file of the current interface language lies in the
// folder named by the language code.
inline json11::Json readTestMorphidexDocument(const std::filesystem::path& folder, const zemCore::cString& name) {
    std::filesystem::path path = folder / name.toStdString();
    if (name == u"MorphidexTerms.json")
        path = folder / zemCore::cLocale::current().getCode().toStdString() / name.toStdString();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return json11::Json();
    std::ostringstream text;
    text << file.rdbuf();
    std::string error;
    return json11::Json::parse(text.str(), error);
}

inline zemMorphidex::MorphidexDocumentSource testMorphidexDocuments() {
    return [](const zemCore::cString& name) { return readTestMorphidexDocument(LUMIVOR_TEST_DATA, name); };
}

inline std::shared_ptr<zemMorphidex::cMorphidex> loadTestMorphidex() {
    return zemMorphidex::loadMorphidex(testMorphidexDocuments());
}

inline json11::Json parseTestJson(const std::string& text) {
    std::string error;
    json11::Json value = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error << " in " << text;
    return value;
}

}  // namespace zemTest
