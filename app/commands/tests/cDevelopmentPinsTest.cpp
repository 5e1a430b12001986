#include "app/commands/cDevelopment.h"
#include "app/commands/tests/DevelopmentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using LumivorTest::sShownDialog;

// Heart (512) and Liver (7) are known; 999 is not.
constexpr const char* kPinsDatabase =
    R"([{"id": 512, "name": "Heart", "shortName": "H"}, {"id": 7, "name": "Liver"}])";

const std::regex kUuidPattern("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(LUMIVOR_COMMANDS_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The identifiers of a pins file's text, in order, and the text with each
// replaced by "<uuid>".
std::pair<std::vector<std::string>, std::string> maskIdentifiers(const std::string& text) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kUuidPattern); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return {found, std::regex_replace(text, kUuidPattern, "<uuid>")};
}

class cDevelopmentPinsTest : public LumivorTest::cDevelopmentFixture {
protected:
    void SetUp() override {
        cDevelopmentFixture::SetUp();
        installDatabase(kPinsDatabase);
    }

    // The pins a glTF file of one marker node per name gives, by name.
    json11::Json::array convertNames(const std::vector<std::string>& names) {
        json11::Json::array nodes;
        for (const std::string& name : names)
            nodes.push_back(json11::Json::object{{"name", name}, {"rotation", json11::Json::array{0, 0, 0, 1}},
                                                 {"scale", json11::Json::array{1, 1, 1}}});
        write("names.gltf", json11::Json(json11::Json::object{{"nodes", nodes}}).dump());
        EXPECT_TRUE(development->writePinsFromGltf(file("names.gltf"), file("names.json"), keepErrors()));
        return parse(read("names.json").value_or(""))["pins"].array_items();
    }
};

// Only the marker nodes become pins, in their order, with red, the rotation
// as direction, a new identifier, the translation (or null) as position and
// the known structure's name as label; the text is the pretty JSON of the
// expected file. A second run gives other identifiers.
TEST_F(cDevelopmentPinsTest, MarkerNodesBecomeThePinsOfTheExpectedFile) {
    const auto gltf = zemIO::cFile(zemIO::cUNCPath(zemCore::cString(std::string(LUMIVOR_COMMANDS_TEST_DATA) +
                                                                    "/markers.gltf")));
    ASSERT_TRUE(development->writePinsFromGltf(gltf, file("first.json"), keepErrors()));
    ASSERT_TRUE(development->writePinsFromGltf(gltf, file("second.json"), keepErrors()));
    EXPECT_TRUE(errors.empty());

    const auto [firstIds, firstText] = maskIdentifiers(read("first.json").value_or(""));
    const auto [secondIds, secondText] = maskIdentifiers(read("second.json").value_or(""));
    EXPECT_EQ(firstText, fixture("markers-pins.json"));
    EXPECT_EQ(secondText, firstText);
    ASSERT_EQ(firstIds.size(), 4u);
    ASSERT_EQ(secondIds.size(), 4u);
    std::set<std::string> all(firstIds.begin(), firstIds.end());
    all.insert(secondIds.begin(), secondIds.end());
    EXPECT_EQ(all.size(), 8u) << "every pin of every run has an identifier of its own";
    EXPECT_TRUE(questions.empty());
}

TEST_F(cDevelopmentPinsTest, MarkerNamesGiveStructuresOnlyForAnMFollowedByASixteenBitNumber) {
    struct sCase {
        const char* name;
        int structureId;  // 0: none
        const char* label;
    };
    const std::vector<sCase> cases{
        {"m0512", 512, "Heart"}, {"M7", 7, "Liver"},    {"m007x", 7, "Liver"}, {"m999", 999, "m999"},
        {"m65535", 65535, "m65535"}, {"m", 0, "m"},     {"m0", 0, "m0"},       {"mx12", 0, "mx12"},
        {"m70000", 0, "m70000"},     {"Liver", 0, "Liver"}, {"", 0, ""},
    };
    std::vector<std::string> names;
    for (const sCase& c : cases) names.push_back(c.name);
    const auto pins = convertNames(names);
    ASSERT_EQ(pins.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(pins[i]["structureId"].is_null(), cases[i].structureId == 0);
        if (cases[i].structureId != 0) EXPECT_EQ(pins[i]["structureId"].int_value(), cases[i].structureId);
        EXPECT_EQ(pins[i]["label"]["name"].string_value(), cases[i].label);
    }
}

// Both writers report a target they cannot write, and an input that cannot
// be read or parsed, through the handler or in the "Save Pin Error" box, and
// answer false; nothing is thrown.
TEST_F(cDevelopmentPinsTest, FailuresAreToldThroughTheHandlerOrTheBoxAndNeverThrown) {
    write("good.gltf", R"({"nodes": []})");
    write("good.json", R"({"pins": [], "version": "1.0"})");
    write("broken.json", R"({"pins": [)");
    std::filesystem::create_directories(path("taken"));
    const std::string blocked = "Cannot write file '" + file("taken").toWindowsPath().toStdString() + "'";

    struct sCase {
        bool rewrite;
        const char* input;
        const char* output;
        std::string expected;  // the start of the error text
    };
    const std::vector<sCase> cases{
        {false, "good.gltf", "taken", blocked},
        {true, "good.json", "taken", blocked},
        {false, "broken.json", "out.json", "Failed to parse file '"},
        {true, "broken.json", "out.json", "Failed to parse file '"},
        {false, "missing.gltf", "out.json", ""},
    };
    for (const sCase& c : cases) {
        for (const bool withHandler : {true, false}) {
            SCOPED_TRACE(std::string(c.input) + (c.rewrite ? " rewritten" : " converted") +
                         (withHandler ? " with a handler" : " in the box"));
            errors.clear();
            questions.clear();
            const auto handler = withHandler ? keepErrors() : Lumivor::cDevelopment::ErrorHandler();
            bool written = true;
            const zemIO::cFile input = file(c.input);
            const zemIO::cFile output = file(c.output);
            EXPECT_NO_THROW(written = c.rewrite ? development->rewritePinsFile(input, output, handler)
                                                : development->writePinsFromGltf(input, output, handler));
            EXPECT_FALSE(written);
            EXPECT_FALSE(read("out.json").has_value());
            std::string told;
            if (withHandler) {
                ASSERT_EQ(errors.size(), 1u);
                EXPECT_TRUE(questions.empty());
                told = errors[0];
            } else {
                ASSERT_EQ(questions.size(), 1u);
                EXPECT_EQ(questions[0].title, "Save Pin Error");
                EXPECT_EQ(questions[0].optionSet, 4);
                EXPECT_EQ(questions[0].messageType, 1);
                told = questions[0].message;
            }
            EXPECT_FALSE(told.empty());
            EXPECT_EQ(told.substr(0, c.expected.size()), c.expected) << told;
            if (c.expected == blocked) EXPECT_EQ(told, blocked);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(path("taken")));
}

// Every ".gltf" below the folder, in any case, goes into "<name>-pins.json"
// beside it; other files are left alone.
TEST_F(cDevelopmentPinsTest, TheFolderConversionWritesBesideEveryGltfFileBelowTheFolder) {
    const std::string marker = R"({"nodes": [{"name": "m7", "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]}]})";
    write("tree/heart.gltf", marker);
    write("tree/deeper/LUNG.GLTF", marker);
    write("tree/notes.txt", marker);
    choices.push_back({path("tree")});
    development->convertGltfFolderToPins();
    EXPECT_EQ(dialogs, (std::vector<sShownDialog>{{"folder", "Select GLTF Root Directory"}}));
    EXPECT_TRUE(questions.empty());
    for (const char* written : {"tree/heart-pins.json", "tree/deeper/LUNG-pins.json"}) {
        SCOPED_TRACE(written);
        const auto pins = parse(read(written).value_or(""))["pins"].array_items();
        ASSERT_EQ(pins.size(), 1u);
        EXPECT_EQ(pins[0]["label"]["name"].string_value(), "Liver");
    }
    EXPECT_FALSE(read("tree/notes-pins.json").has_value());

    choices.push_back({});
    development->convertGltfFolderToPins();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(questions.empty()) << "a cancelled folder dialog converts nothing";
}

// A failure asks whether to go on: Yes goes on with the next file (a file
// that does not parse included), No stops before the next one; files
// written stay.
TEST_F(cDevelopmentPinsTest, ABatchGoesOnAfterYesAndStopsAfterNo) {
    const std::string marker = R"({"nodes": [{"name": "m7", "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]}]})";
    write("batch/a.gltf", "{ not json");
    write("batch/b.gltf", marker);
    write("batch/c.gltf", marker);
    std::filesystem::create_directories(path("batch/c-pins.json"));
    write("batch/d.gltf", marker);
    choices.push_back({path("batch")});
    answers = {zemUI::kUserOptionYes, zemUI::kUserOptionNo};
    EXPECT_NO_THROW(development->convertGltfFolderToPins());

    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].message.substr(0, 21), "Failed to parse file ");
    const std::string blocked = file("batch/c-pins.json").toWindowsPath().toStdString();
    EXPECT_EQ(questions[1].message, "Cannot write file '" + blocked + "'");
    for (const auto& question : questions) {
        EXPECT_EQ(question.title, "Save Pin Error - Continue?");
        EXPECT_EQ(question.optionSet, 2);
        EXPECT_EQ(question.messageType, 1);
    }
    EXPECT_FALSE(read("batch/a-pins.json").has_value());
    EXPECT_TRUE(read("batch/b-pins.json").has_value());
    EXPECT_FALSE(read("batch/d-pins.json").has_value()) << "No stops the batch";
}

// "Add Identifier to Pins": identifiers that are texts stay, others are made;
// a label that repeats its known structure's name goes, any other label
// stays, and every member the rewrite does not repair is kept. A second run
// changes nothing, byte for byte.
TEST_F(cDevelopmentPinsTest, AddingIdentifiersKeepsWhatItDoesNotRepairAndASecondRunChangesNothing) {
    const std::string input = R"({"version": "1.0", "pins": [
        {"identifier": "KEPT", "structureId": 512, "label": {"name": "Heart"}, "color": [1, 2, 3],
         "direction": [0, 0, 0, 1], "position": [1.5, 2, 3], "pinId": "p-1", "visible": false},
        {"identifier": 42, "structureId": 512, "label": {"name": "My heart"}, "isStructureText": true},
        {"structureId": 999, "label": {"name": "Heart"}},
        {"identifier": "S", "structureId": "512", "label": {"name": "Heart"}},
        {"identifier": "N", "structureId": 7}
    ]})";
    write("one.json", input);
    write("two.json", input);
    choices.push_back({path("one.json"), path("two.json")});
    development->addIdentifiersToPins();
    EXPECT_EQ(dialogs, (std::vector<sShownDialog>{{"open several", "json JSON Files"}}));
    EXPECT_TRUE(questions.empty());

    const std::string first = read("one.json").value_or("");
    const json11::Json document = parse(first);
    EXPECT_EQ(document["version"].string_value(), "1.0");
    const auto& pins = document["pins"].array_items();
    ASSERT_EQ(pins.size(), 5u);

    EXPECT_EQ(pins[0]["identifier"].string_value(), "KEPT");
    EXPECT_TRUE(pins[0]["label"].is_null()) << "the structure's own name";
    EXPECT_EQ(pins[0]["pinId"].string_value(), "p-1");
    EXPECT_EQ(pins[0]["visible"], json11::Json(false));
    EXPECT_EQ(pins[0]["position"], parse("[1.5, 2, 3]"));
    EXPECT_EQ(pins[0]["color"], parse("[1, 2, 3]"));

    EXPECT_TRUE(std::regex_match(pins[1]["identifier"].string_value(), kUuidPattern)) << "a number is replaced";
    EXPECT_EQ(pins[1]["label"]["name"].string_value(), "My heart");
    EXPECT_EQ(pins[1]["isStructureText"], json11::Json(true));
    EXPECT_TRUE(std::regex_match(pins[2]["identifier"].string_value(), kUuidPattern)) << "a missing one is made";
    EXPECT_EQ(pins[2]["label"]["name"].string_value(), "Heart") << "an unknown structure keeps its label";
    EXPECT_EQ(pins[3]["label"]["name"].string_value(), "Heart") << "a structure that is no number is none";
    EXPECT_TRUE(pins[4]["label"].is_null()) << "no label is added";
    EXPECT_NE(pins[1]["identifier"], pins[2]["identifier"]);
    EXPECT_NE(read("two.json").value_or(""), first) << "each file gets identifiers of its own";

    choices.push_back({path("one.json")});
    development->addIdentifiersToPins();
    EXPECT_EQ(read("one.json").value_or(""), first);
}

// The input stays whole when its rewrite cannot be put in place (here the
// name leaves no room for the new file beside it).
TEST_F(cDevelopmentPinsTest, AFailedRewriteLeavesTheInputAsItWas) {
    const std::string name = std::string(250, 'p') + ".json";
    const std::string input = R"({"pins": [{"structureId": 512, "label": {"name": "Heart"}}], "version": "1.0"})";
    write(name, input);
    ASSERT_EQ(read(name).value_or(""), input);
    choices.push_back({path(name)});
    development->addIdentifiersToPins();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Save Pin File Error - Continue?");
    EXPECT_EQ(questions[0].message, "Cannot write file '" + file(name).toWindowsPath().toStdString() + "'");
    EXPECT_EQ(read(name).value_or(""), input);
}

// "Open Pins" records the chosen file without reading it; "Save Pins" then
// writes the user's 3D pins there, and before that is offered disabled.
TEST_F(cDevelopmentPinsTest, OpenPinsRecordsTheFileThatSavePinsWrites) {
    choices.push_back({});
    development->openPins();
    EXPECT_TRUE(development->getPinFileLocation().isEmpty());
    development->savePins();
    EXPECT_FALSE(read("user.json").has_value());

    choices.push_back({path("user.json")});
    development->openPins();
    EXPECT_EQ(dialogs, (std::vector<sShownDialog>{{"open", "json Pin File"}, {"open", "json Pin File"}}));
    EXPECT_EQ(development->getPinFileLocation(), file("user.json").getPath());
    EXPECT_FALSE(read("user.json").has_value());
    development->savePins();
    EXPECT_EQ(parse(read("user.json").value_or(""))["version"].string_value(), "1.0");
}

}  // namespace
