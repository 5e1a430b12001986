/*
 * Loads KeyboardLayouts.json from the resources and checks that its parts agree with each other.
 * SetUp flattens the definitions into a map from id to character, keeps the keys that change the
 * layout apart, and gathers the placed keys of each layout; the tests then compare these tables
 * with fixed names, counts and sizes. A change to the resource that touches one of those numbers
 * needs the same change here.
 */
#include "core/cLocale.h"
#include "host/text/Json.h"
#include "io/cResourceInputStreamProducer.h"
#include "system/JsonFile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// The built-in key layouts of the on-screen keyboard, read as they are
// stored: no code of the program reads them yet.
namespace {

// One key as a layout places it. The key member is the id to look up in the definitions; the four
// numbers follow the order of the stored bounds: x, y, width, height.
struct sLayoutsPlacedKey {
    std::string key;
    int x, y, width, height;
};

struct sLayoutsLayout {
    int width = 0;
    int height = 0;
    std::vector<sLayoutsPlacedKey> keys;
};

class cKeyboardLayoutsResourceTest : public testing::Test {
protected:
    void SetUp() override {
        const auto stream = zemIO::openResourceStream(zemCore::cString("KeyboardLayouts.json"), zemCore::cLocale());
        // A fatal failure in SetUp keeps the test body from running, so the tests never judge
        // tables that were not filled.
        ASSERT_TRUE(stream);
        root = zemUtilities::readJsonStream(stream);
        ASSERT_TRUE(root.is_object());
        // json11 gives a null value for a missing member and an empty list for a value that is no
        // array. A missing section therefore leaves ids undefined for the tests to report instead
        // of stopping the loops here.
        const json11::Json& definitions = root["keyDefinitions"];
        for (const json11::Json& character : definitions["characters"].array_items())
            defined[character.string_value()] = character.string_value();
        // Actions show no character, so they get an empty one; what counts for them is that the id
        // is present.
        for (const json11::Json& action : definitions["actions"].array_items()) defined[action.string_value()] = "";
        for (const json11::Json& key : definitions["keys"].array_items()) {
            defined[key["id"].string_value()] = key["character"].string_value();
            // Sorts the keys into three groups: a layout switch is kept with its whole definition,
            // space is left out of the count, and the rest are counted as symbols. An entry
            // "comma" without the "keyLayout" action thus raises symbolKeys by one.
            if (key["action"].string_value() == "keyLayout") switches[key["id"].string_value()] = key;
            else if (key["id"].string_value() != "space") ++symbolKeys;
            EXPECT_FALSE(key["allowUpper"].bool_value()) << key["id"].string_value();
        }
        for (const json11::Json& layout : root["keyLayouts"].array_items()) {
            // The map orders layouts by id and loses the order of the file, which is why the check
            // on the first layout reads root instead.
            sLayoutsLayout& read = layouts[layout["id"].string_value()];
            read.width = layout["size"][0].int_value();
            read.height = layout["size"][1].int_value();
            for (const json11::Json& placed : layout["keys"].array_items()) {
                const json11::Json& b = placed["bounds"];
                read.keys.push_back({placed["key"].string_value(), b[0].int_value(), b[1].int_value(),
                                     b[2].int_value(), b[3].int_value()});
            }
        }
    }

    json11::Json root;
    std::map<std::string, std::string> defined;  // id to the character shown
    // These ids are in defined as well, so a placed switch key passes the same lookup as a letter.
    std::map<std::string, json11::Json> switches;
    int symbolKeys = 0;
    std::map<std::string, sLayoutsLayout> layouts;
};

TEST_F(cKeyboardLayoutsResourceTest, DefinesTheLettersDigitsActionsSwitchesAndSymbols) {
    EXPECT_EQ(root["name"].string_value(), "QWERTY");
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(defined.count(std::string(1, c)), 1u) << c;
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(defined.count(std::string(1, c)), 1u) << c;
    for (const char* action : {"backspace", "enter", "shift", "hide"}) EXPECT_EQ(defined.count(action), 1u);
    EXPECT_EQ(defined["space"], " ");
    // Neither space nor the three switches are in this number.
    EXPECT_EQ(symbolKeys, 48);
    for (const char* name : {"comma", "period", "at", "left-parenthesis", "em-dash", "vertical-bar"})
        EXPECT_EQ(defined.count(name), 1u) << name;
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"symbolKey", {"!123", "symbol"}},
        {"secondarySymbolKey", {"~[<", "secondarySymbol"}},
        {"alphaKey", {"abc", "alpha"}},
    };
    // The sizes come first because indexing a missing id below would add a null definition; its
    // label reads as empty and fails the comparison.
    ASSERT_EQ(switches.size(), expected.size());
    for (const auto& [id, labelAndLayout] : expected) {
        EXPECT_EQ(switches[id]["character"].string_value(), labelAndLayout.first);
        EXPECT_EQ(switches[id]["layout"].string_value(), labelAndLayout.second);
    }
}

TEST_F(cKeyboardLayoutsResourceTest, EveryPlacedKeyIsDefinedAndInsideItsLayout) {
    ASSERT_EQ(root["keyLayouts"].array_items().size(), 3u);
    EXPECT_EQ(root["keyLayouts"][0]["id"].string_value(), "alpha") << "the layout of an empty id";
    // Positions as "x,y" text by key id, collected over all layouts and compared after the loop.
    std::map<std::string, std::vector<std::string>> sharedPlaces;
    for (const auto& [id, layout] : layouts) {
        SCOPED_TRACE(id);
        EXPECT_EQ(layout.width, 244);
        EXPECT_EQ(layout.height, 90);
        int shifts = 0;
        for (const sLayoutsPlacedKey& key : layout.keys) {
            SCOPED_TRACE(key.key);
            EXPECT_EQ(defined.count(key.key), 1u);
            EXPECT_GE(key.x, 0);
            EXPECT_GE(key.y, 0);
            // A key may touch the edge: one at x 224 with width 20 ends at 244, exactly the
            // layout's width.
            EXPECT_LE(key.x + key.width, layout.width);
            EXPECT_LE(key.y + key.height, layout.height);
            const int width = key.key == "enter" ? 32 : key.key == "space" ? 108 : 20;
            EXPECT_EQ(key.width, width);
            EXPECT_EQ(key.height, 20);
            // Four rows, 22 apart: a key is 20 high and 2 are left between rows. The last row ends
            // at 68 + 20 = 88, inside the height of 90.
            EXPECT_EQ(std::set<int>({2, 24, 46, 68}).count(key.y), 1u);
            shifts += key.key == "shift" ? 1 : 0;
            if (key.key == "backspace" || key.key == "enter" || key.key == "space" || key.key == "hide")
                sharedPlaces[key.key].push_back(std::to_string(key.x) + "," + std::to_string(key.y));
        }
        EXPECT_EQ(shifts, id == "alpha" ? 2 : 0);
    }
    for (const auto& [key, places] : sharedPlaces) {
        ASSERT_EQ(places.size(), 3u) << key;
        // The set folds equal positions into one, so three places with a set of size 1 mean the
        // key stays put when the layout changes.
        EXPECT_EQ(std::set<std::string>(places.begin(), places.end()).size(), 1u) << key << " moves";
    }
}

}  // namespace
