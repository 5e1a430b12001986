#include "ui/overlay/cQuestion.h"

#include "ui/overlay/OptionPane.h"

#include "ui/testing/RecordingPeers.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace zemUI;

// The application's kind of question: each one goes to the option pane by
// reference, so that the check box's state comes back into the record.
class cPaneQuestion : public cQuestion {
public:
    UserOption ask(cQuestionOptions& options) override {
        cOptionPaneOptions pane(options);
        const UserOption answer = showOptionPane(pane);
        options.setVerificationChecked(pane.isVerificationChecked());
        return answer;
    }
};

// Installs a task dialog that answers the one scripted answer and keeps a
// copy of each record it was shown.
class cQuestionTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        installTaskDialog([this](std::shared_ptr<cOptionPaneOptions> options) {
            asked.push_back(*options);
            options->setVerificationChecked(checkedAfter);
            return answer;
        });
    }
    void TearDown() override {
        installTaskDialog(nullptr);
        cLocaleFixture::TearDown();
    }

    UserOption answer = kUserOptionNone;
    bool checkedAfter = true;
    std::vector<cOptionPaneOptions> asked;
    cPaneQuestion question;
};

TEST_F(cQuestionTest, YesNoIsTrueOnlyForYes) {
    struct sCase {
        const char* name;
        UserOption answer;
        bool yes;
    };
    // 0: the dialog could not be shown.
    const sCase cases[] = {{"yes", kUserOptionYes, true}, {"no", kUserOptionNo, false},
                           {"failed", kUserOptionNone, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        answer = c.answer;
        EXPECT_EQ(question.askYesNo(u"Open the downloaded dataset?", false), c.yes);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].getMessage(), cString(u"Open the downloaded dataset?"));
        EXPECT_EQ(asked[0].getTitle(), cString(u"Lumivor")) << "the application's name";
        EXPECT_EQ(asked[0].getOptionSet(), 2);
        EXPECT_EQ(asked[0].getMessageType(), 4);
        EXPECT_EQ(asked[0].getElevatedButton(), kUserOptionNone);
    }
}

TEST_F(cQuestionTest, ElevatedYesNoMarksTheYesButton) {
    answer = kUserOptionYes;
    EXPECT_TRUE(question.askYesNo(u"Register the link scheme for all users?", true));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].getElevatedButton(), kUserOptionYes);
}

TEST_F(cQuestionTest, AskingWithOptionsLeavesTheCallersRecordAlone) {
    answer = kUserOptionOK;
    auto owner = std::make_shared<zemUITest::cTestComponent>();
    cOptionPaneOptions record(owner, u"The dataset was updated.", u"Datasets", 4, 2);
    record.setVerificationText(u"Do not show again");
    EXPECT_EQ(question.askWithOptions(record), kUserOptionOK);
    EXPECT_FALSE(record.isVerificationChecked()) << "the user's tick stays with the copy";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].getOwner(), owner) << "the copy is still an option pane's record";

    // ask itself reports the tick back.
    cQuestionOptions plain(u"The dataset was updated.", u"Datasets", 4, 2);
    EXPECT_EQ(question.ask(plain), kUserOptionOK);
    EXPECT_TRUE(plain.isVerificationChecked());
}

}  // namespace
