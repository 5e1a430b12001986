/*
 * Checks the two text files that the developer object writes: a tab-separated table of term names
 * by language, and a list of the visible objects' numbers. Each command asks for its target
 * through a save dialog whose answer the tests queue in choices, and the tests then read the file
 * back from disk. The term tests feed translations through a replaceable reader, while the alpha
 * state tests need a dataset manager with an active dataset. A write failure is provoked by
 * placing a directory at the target path.
 */
#include "app/commands/cDevelopment.h"
#include "app/commands/tests/DevelopmentTestSupport.h"
#include "app/core/testing/cViewsTestDataset.h"

#include "volume/cStateInterface.h"
#include "core/cLocale.h"
#include "core/threads/MainThread.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using LumivorTest::sShownDialog;

// Femur has a short name, Tibia an empty one, Patella none.
constexpr const char* kTermTableDatabase = R"([{"id": 12, "name": "Femur", "shortName": "F"},
    {"id": 40, "name": "Tibia", "shortName": ""}, {"id": 41, "name": "Patella"}])";

// Runs the term table over three terms. The reader answers from documents, which a test fills
// before writing, and notes in asked every language requested.
class cDevelopmentTermTableTest : public LumivorTest::cDevelopmentFixture {
protected:
    void SetUp() override {
        cDevelopmentFixture::SetUp();
        installDatabase(kTermTableDatabase);
        development->setTermsReader([this](const zemCore::cLocale& locale) {
            const std::string code = locale.getCode().toStdString();
            // Noted before the lookup, so languages without a document are recorded too.
            asked.push_back(code);
            const auto found = documents.find(code);
            // A language without a document gets a null Json, and the table then has no columns
            // for it.
            return found == documents.end() ? json11::Json() : parse(found->second);
        });
    }

    std::string writeTable(const std::string& name) {
        // The answer has to be queued before the command runs, because the dialog takes it during
        // the call.
        choices.push_back({path(name)});
        development->outputMorphidexTranslations();
        // The placeholder keeps a file that was never written apart from one that is empty.
        return read(name).value_or("<none>");
    }

    std::map<std::string, std::string> documents;
    std::vector<std::string> asked;
};

TEST_F(cDevelopmentTermTableTest, WithoutTranslationsTheTableHasTheEnglishColumnsOnly) {
    // Tibia's empty short name and Patella's absent one give the same empty cell. Every row, the
    // last included, ends with CR LF.
    EXPECT_EQ(writeTable("terms.tsv"),
              "structure id\ten\tShort en\r\n12\tFemur\tF\r\n40\tTibia\t\r\n41\tPatella\t\r\n");
    EXPECT_EQ(dialogs, (std::vector<sShownDialog>{{"save", "tsv Tab Separated Files"}}));
    EXPECT_EQ(asked, (std::vector<std::string>{"es-MX", "es", "ru", "pt-BR", "pt", "ja", "zh-Hans", "zh"}))
        << "every language but English, from the last column to the first";
    EXPECT_TRUE(questions.empty());
}

// A translation equal to the English text leaves its cell empty, a missing
// one counts as different; the columns keep the candidates' order whatever
// order the languages were loaded in, and a second run (the terms loaded
// again) gives the same file.
TEST_F(cDevelopmentTermTableTest, TranslationsRepeatingTheEnglishTextLeaveTheirCellsEmpty) {
    documents["ja"] = R"({"language": "ja", "terms": [{"id": 12, "name": "大腿骨", "shortName": "F"},
                                                      {"id": 40, "name": "Tibia", "shortName": "T"}]})";
    documents["es"] = R"({"language": "es", "terms": [{"id": 41, "name": "Rótula", "shortName": "R"}]})";
    // Each row has seven cells. Femur's Japanese short name F equals the English one, so its cell
    // is empty, while Tibia's T differs from the empty English text and is written. Patella has
    // only a Spanish entry, so its Japanese cells are empty. Japanese stands before Spanish
    // although the reader is asked for Spanish first.
    const std::string expected =
        "structure id\ten\tShort en\tja\tShort ja\tes\tShort es\r\n"
        "12\tFemur\tF\t大腿骨\t\t\t\r\n"
        "40\tTibia\t\t\tT\t\t\r\n"
        "41\tPatella\t\t\t\tRótula\tR\r\n";
    EXPECT_EQ(writeTable("first.tsv"), expected);
    EXPECT_EQ(writeTable("second.tsv"), expected);
}

TEST_F(cDevelopmentTermTableTest, TheBuiltInTranslationsGiveEveryCandidateColumn) {
    // An empty function takes the test's reader away, and the object uses its built-in
    // translations instead.
    development->setTermsReader({});
    const std::string table = writeTable("built-in.tsv");
    // Only the header line is compared. It has 19 columns: the number, two for English and two for
    // each of the eight other languages.
    EXPECT_EQ(table.substr(0, table.find("\r\n")),
              "structure id\ten\tShort en\tzh\tShort zh\tzh-Hans\tShort zh-Hans\tja\tShort ja\tpt\tShort pt"
              "\tpt-BR\tShort pt-BR\tru\tShort ru\tes\tShort es\tes-MX\tShort es-MX");
    // A UTF-8 byte-order mark would take up exactly these three bytes.
    EXPECT_EQ(table.substr(0, 3), "str") << "no byte-order mark";
}

TEST_F(cDevelopmentTermTableTest, AnUnwritableTargetIsReportedAndACancelWritesNothing) {
    // A directory of that name makes writing the file fail whatever rights the test runs with.
    std::filesystem::create_directories(path("taken.tsv"));
    choices.push_back({path("taken.tsv")});
    development->outputMorphidexTranslations();
    // Ends the test when nothing was reported, since questions[0] would then not exist.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Output Morphidex Translations");
    EXPECT_EQ(questions[0].message, "Cannot write file '" + file("taken.tsv").toWindowsPath().toStdString() + "'");
    EXPECT_EQ(questions[0].optionSet, 4);
    EXPECT_EQ(questions[0].messageType, 1);

    // An empty answer stands for a cancelled dialog. The counts below stay as the failed run left
    // them: one report, and eight languages that were loaded before the write failed.
    choices.push_back({});
    development->outputMorphidexTranslations();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(asked.size(), 8u) << "a cancelled dialog loads no translations";
}

// The state a dataset shows first, applied at once.
class cAlphaStateInitialState : public Lumivor::cStateInterface {
public:
    std::int32_t getStateType() const override { return 0; }
    void setDatasetReference(const zemImaging::cDatasetReference&) override {}
    void captureFromApplication() override {}
    void apply(bool, std::function<void()> completion) override {
        // Completion runs before apply() returns, so nothing is left pending. The check matters
        // because calling an empty std::function throws.
        if (completion) completion();
    }
    void setStructureState(const std::shared_ptr<zemMorphidex::cMorphidexStateModel>&) override {}
};

// Gives every dataset a new initial state that changes nothing, so the object states come from the
// test alone.
class cAlphaStateApplication : public LumivorTest::cQuietApplicationInterface {
public:
    std::shared_ptr<Lumivor::cStateInterface> initialStateOf(Lumivor::cLumivorDataset&) override {
        return std::make_shared<cAlphaStateInitialState>();
    }
};

// The visible objects of the active dataset's state model, each followed by
// one space; with none the file is empty; without a dataset nothing is
// written.
class cDevelopmentAlphaStateTest : public LumivorTest::cDevelopmentFixture {
protected:
    void SetUp() override {
        cDevelopmentFixture::SetUp();
        zemCore::recordMainThread();
        // Installed before a test activates a dataset, so that its initial state can be asked for
        // here.
        Lumivor::installApplicationInterface(std::make_shared<cAlphaStateApplication>());
    }
    void TearDown() override {
        // The dataset is deactivated and the manager released while the application interface is
        // still installed. The pointer is null if the test ended before it made a manager.
        if (datasets) datasets->setActiveDataset(nullptr);
        datasets.reset();
        Lumivor::installApplicationInterface(nullptr);
        cDevelopmentFixture::TearDown();
    }

    // An empty optional means that no file was written, an empty string that the file exists
    // without content; the test relies on the difference.
    std::optional<std::string> writeState(const std::string& name) {
        choices.push_back({path(name)});
        development->outputAlphaState();
        return read(name);
    }

    std::shared_ptr<Lumivor::cDatasetManager> datasets;
};

TEST_F(cDevelopmentAlphaStateTest, WritesTheVisibleObjectsEachFollowedByASpace) {
    EXPECT_FALSE(writeState("none.txt").has_value()) << "no dataset manager";
    datasets = std::make_shared<Lumivor::cDatasetManager>();
    store().setValue(Lumivor::KVRProperty::DatasetManager, datasets);
    EXPECT_FALSE(writeState("none.txt").has_value()) << "no active dataset";

    LumivorTest::cViewsTestDataset data;
    datasets->setActiveDataset(data.dataset);
    const auto objects = data.dataset->getObjectStateModel();
    // Clears whatever states the dataset brings, so only the numbers set below can reach the file.
    objects->clearAllStates();
    // The numbers are added as 37, 12, 15, 20 but written as "12 15 37 ", in ascending order.
    // Object 20 is added yet hidden, so it is left out, and the last number has its space too.
    for (const std::uint16_t id : {37, 12, 15, 20}) objects->setAdded(id, true);
    for (const std::uint16_t id : {37, 12, 15}) objects->setVisible(id, true);
    objects->setVisible(20, false);
    EXPECT_EQ(writeState("alpha.txt"), std::optional<std::string>("12 15 37 "));
    EXPECT_EQ(dialogs.back(), (sShownDialog{"save", "txt Text Files"}));

    // With nothing visible the file is still created, unlike the cases without a dataset above.
    objects->clearAllStates();
    EXPECT_EQ(writeState("empty.txt"), std::optional<std::string>(""));

    std::filesystem::create_directories(path("taken.txt"));
    // Confirms that the obstacle is in place before the command meets it.
    EXPECT_TRUE(std::filesystem::is_directory(path("taken.txt")));
    choices.push_back({path("taken.txt")});
    development->outputAlphaState();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Output Current Alpha State");
    EXPECT_EQ(questions[0].message, "Cannot write file '" + file("taken.txt").toWindowsPath().toStdString() + "'");
}

}  // namespace
