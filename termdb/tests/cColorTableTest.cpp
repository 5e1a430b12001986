/*
 * Checks how a colour table is parsed, how default colours are worked out and how custom colours
 * lie over them. Parsing alone settles the defaults when the table holds nothing but object
 * colours; structure and type colours wait for computeDefaultColors, which needs the term database
 * and the map from structures to objects. Custom colours are a separate layer whose changes are
 * reported to listeners with the values they replaced.
 */
#include "termdb/cColorTable.h"

#include "termdb/cMorphidex.h"
#include "termdb/tests/MorphidexTestSupport.h"

#include "core/cExceptionBase.h"
#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using zemMorphidex::ColorMap;
using zemMorphidex::cColorTable;
using ColorBytes = zemMath::Color4<unsigned char>;

constexpr ColorBytes tableRed{255, 0, 0, 255};
constexpr ColorBytes tableGreen{0, 255, 0, 255};
constexpr ColorBytes tableBlue{0, 0, 255, 255};
constexpr ColorBytes tableGray{9, 9, 9, 0};

// Comparing as text makes a failure readable; to_string prints the channels as numbers, not as
// characters.
std::string colorText(const ColorBytes& color) {
    return std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) + "," +
           std::to_string(color.alpha);
}

class cColorTableTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        database = zemTest::loadTestMorphidex();
    }
    std::shared_ptr<zemMorphidex::cMorphidex> database;
};

// Objects are numbered after their structure plus 1000 unless a row shares
// one: 1040 Cardiovascular System, 1041 Heart, 1050 Aorta, 1051 Ascending
// Aorta, 1052 Aortic Arch, 1070 Cycle A, 1099 a structure the database
// lacks.
TEST_F(cColorTableTest, DefaultColorsFollowTheTableForm) {
    const std::map<std::uint16_t, std::uint16_t> structureToObject{
        {40, 1040}, {41, 1041}, {50, 1050}, {51, 1051}, {52, 1052}, {70, 1070}, {99, 1099}};
    struct sDefaultsCase {
        const char* what;
        const char* table;
        // Expected defaults before and after computeDefaultColors.
        std::map<std::uint16_t, ColorBytes> before;
        std::map<std::uint16_t, ColorBytes> after;
    };
    // A list element gives one colour, that of its first key in text order: "12" sorts before "9",
    // so 9 stays without one. Among elements with the same id the first wins. Ids are cut to 16
    // bits, so 65548 is 12; 9.9 is cut to 9, and a missing alpha becomes 0.
    const sDefaultsCase cases[] = {
        {"a list is the defaults", R"([{"12": [255, 0, 0, 255]}])", {{12, tableRed}}, {{12, tableRed}}},
        {"key order picks the member, the first element wins",
         R"([{"9": [0, 0, 255, 255], "12": [255, 0, 0, 255]}, {"12": [0, 255, 0, 255]}, {}, 7])",
         {{12, tableRed}},
         {{12, tableRed}}},
        {"the object form, ids cut to 16 bits",
         R"([{"65548": {"red": 9.9, "green": 9, "blue": 9}}, {" +7": [0, 255, 0]}])",
         {{12, tableGray}, {7, {0, 255, 0, 0}}},
         {{12, tableGray}, {7, {0, 255, 0, 0}}}},
        {"object colours alone are the defaults", R"({"colors": [{"1041": [255, 0, 0, 255]}]})",
         {{1041, tableRed}},
         {{1041, tableRed}}},
        {"structure colours wait, and beat object colours",
         R"({"colors": [{"1041": [255, 0, 0, 255]}, {"1050": [0, 255, 0, 255]}],
             "structureColors": [{"41": [0, 0, 255, 255]}]})",
         {},
         {{1041, tableBlue}, {1050, tableGreen}, {1099, zemMorphidex::cColorTable::noColor}}},
        {"type colours are inherited, the structure itself first; object colours beat them",
         R"({"colors": [{"1052": [0, 0, 255, 255]}],
             "typeColors": {"type": "systemic", "colors": [{"40": [255, 0, 0, 255]}, {"41": [0, 255, 0, 255]}]}})",
         {},
         {{1040, tableRed},
          {1041, tableGreen},
          {1050, tableRed},
          {1051, cColorTable::noColor},
          {1052, tableBlue},
          {1070, cColorTable::noColor},
          {1099, cColorTable::noColor}}},
        {"inheritance along part-of reaches grandchildren and ends on a cycle",
         R"({"typeColors": {"type": "part-of", "colors": [{"40": [255, 0, 0, 255]}, {"99": [0, 255, 0, 255]}]}})",
         {},
         {{1040, tableRed},
          {1041, tableRed},
          {1050, tableRed},
          {1051, tableRed},
          {1052, tableRed},
          {1070, cColorTable::noColor},
          {1099, cColorTable::noColor}}},
        {"an unknown type and no structure colours leave no defaults",
         R"({"colors": [{"1041": [255, 0, 0, 255]}], "typeColors": {"type": "Systemic", "colors": [{"40": [1, 1, 1, 1]}]}})",
         {},
         {}},
        {"neither array nor object", R"("colors")", {}, {}},
    };
    for (const sDefaultsCase& c : cases) {
        SCOPED_TRACE(c.what);
        cColorTable table(zemTest::parseTestJson(c.table));
        // An id absent from the expected map must read as noColor, so a colour that turns up
        // unasked is caught too.
        const auto expectColors = [&](const std::map<std::uint16_t, ColorBytes>& expected) {
            for (std::uint16_t id : {7, 9, 12, 1040, 1041, 1050, 1051, 1052, 1070, 1099}) {
                const auto found = expected.find(id);
                const ColorBytes want = found == expected.end() ? cColorTable::noColor : found->second;
                EXPECT_EQ(colorText(table.getColor(id, false)), colorText(want)) << "object " << id;
            }
        };
        expectColors(c.before);
        // For 1041 the structure colour blue beats the object colour red, and in the systemic case
        // its own green stands although 40 is red. Along part-of the red of 40 reaches 51 through
        // 50, while along systemic 51 gets none. The type "Systemic" matches no id, and then even
        // the object colours are not taken as defaults.
        table.computeDefaultColors(database, structureToObject);
        expectColors(c.after);
    }
}

// Structure 41 comes before 50 in key order although the literal names 50 first, so its red is
// taken for object 7. Asked without a structure, resolveColor gives noColor for the same object.
TEST_F(cColorTableTest, SharedObjectsTakeTheLowestStructuresColour) {
    cColorTable table(zemTest::parseTestJson(R"({"structureColors": [{"41": [255, 0, 0, 255]}, {"50": [0, 255, 0, 255]}]})"));
    table.computeDefaultColors(database, {{50, 7}, {41, 7}});
    EXPECT_EQ(colorText(table.getColor(7, false)), colorText(tableRed));
    EXPECT_EQ(colorText(table.resolveColor(nullptr, 7)), colorText(cColorTable::noColor));
}

// The constructor reads all four kinds of colour list shown here, so a bad id fails there, before
// a database is involved. 2147483648 is one more than a 32-bit int holds.
TEST_F(cColorTableTest, IdsThatAreNoNumbersFailWithTheirName) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"abc": [1, 2, 3, 4]}])", "invalid stoi argument (\"abc\")"},
        {R"({"colors": [{"": [1, 2, 3, 4]}]})", "invalid stoi argument (\"\")"},
        {R"({"structureColors": [{"2147483648": [1, 2, 3, 4]}]})", "stoi argument out of range (\"2147483648\")"},
        {R"({"typeColors": {"type": "part-of", "colors": [{"-": [1, 2, 3, 4]}]}})", "invalid stoi argument (\"-\")"},
    };
    for (const auto& [table, message] : cases) {
        SCOPED_TRACE(table);
        try {
            cColorTable failing(zemTest::parseTestJson(table));
            ADD_FAILURE() << "read";
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_EQ(failure.message.toStdString(), message);
        }
    }
    // The lowest int is still a number; its low 16 bits are zero, so the colour lands on object 0.
    EXPECT_EQ(colorText(cColorTable(zemTest::parseTestJson(R"([{"-2147483648": [1, 2, 3, 4]}])")).getColor(0, false)),
              "1,2,3,4");
}

TEST_F(cColorTableTest, CustomColoursReportWhatTheyReplaced) {
    cColorTable table(zemTest::parseTestJson(R"([{"5": [0, 0, 255, 255]}])"));
    std::vector<ColorMap> reports;
    table.colorsChanged.addListener(1, [&](const ColorMap& previous) { reports.push_back(previous); });
    const auto reported = [&](std::size_t at) {
        std::map<std::uint16_t, std::string> texts;
        for (const auto& [id, color] : reports.at(at)) texts[id] = colorText(color);
        return texts;
    };

    // The first report gives 0,0,0,0 for object 5, not its blue default, because it speaks of
    // custom colours alone. Setting the same red again still reports, and setting noColor removes
    // the entry so that the default shows again.
    table.setCustomColor(5, tableRed);
    table.setCustomColor(5, tableRed);
    EXPECT_EQ(colorText(table.getColor(5, false)), colorText(tableRed));
    EXPECT_EQ(colorText(table.getColor(5, true)), colorText(tableBlue));
    table.setCustomColor(5, cColorTable::noColor);
    EXPECT_EQ(colorText(table.getColor(5, false)), colorText(tableBlue));
    EXPECT_TRUE(table.getCustomColors().empty());
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reported(0), (std::map<std::uint16_t, std::string>{{5, "0,0,0,0"}}));
    EXPECT_EQ(reported(1), (std::map<std::uint16_t, std::string>{{5, "255,0,0,255"}}));
    EXPECT_EQ(reported(2), (std::map<std::uint16_t, std::string>{{5, "255,0,0,255"}}));

    table.setCustomColor(6, tableGreen);
    // Replaces the whole set: 6 is dropped and reported with its old green, 5 and 7 with 0,0,0,0
    // as they had none. Unlike the single setter, this one keeps noColor as an entry, hence the
    // size of 2.
    table.setCustomColors({{5, tableRed}, {7, cColorTable::noColor}});
    EXPECT_EQ(reported(4), (std::map<std::uint16_t, std::string>{{5, "0,0,0,0"}, {6, "0,255,0,255"}, {7, "0,0,0,0"}}));
    EXPECT_EQ(table.getCustomColors().size(), 2u);
    EXPECT_EQ(colorText(table.getColor(6, false)), colorText(cColorTable::noColor));

    // The second call finds nothing to clear but still reports, with an empty map, which makes
    // seven reports in all.
    table.clearCustomColors();
    table.clearCustomColors();
    ASSERT_EQ(reports.size(), 7u);
    EXPECT_EQ(reported(5), (std::map<std::uint16_t, std::string>{{5, "255,0,0,255"}, {7, "0,0,0,0"}}));
    EXPECT_TRUE(reports[6].empty());
    EXPECT_TRUE(table.getCustomColors().empty());
}

TEST(cColorTableJsonTest, WritesBothForms) {
    // The values 128 and 255 show that channels are written unsigned. The list runs red, green,
    // blue, alpha; the object's keys come out sorted because json11 keeps them in a std::map.
    const ColorBytes color{1, 128, 255, 0};
    EXPECT_EQ(cColorTable::colorToJSON(color, true).dump(), "[1, 128, 255, 0]");
    EXPECT_EQ(cColorTable::colorToJSON(color, false).dump(), R"({"alpha": 0, "blue": 255, "green": 128, "red": 1})");
}

}  // namespace
