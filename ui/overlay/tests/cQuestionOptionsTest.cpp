#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/overlay/cQuestionOptions.h"

#include "ui/testing/RecordingPeers.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zemUI;

// Every member away from its default, so that a copy that drops one shows.
cQuestionOptions filledQuestion() {
    cQuestionOptions question(u"Replace the pins?", u"Pins", 15, 3);
    question.setVerificationText(u"Do not ask again");
    question.setVerificationChecked(true);
    question.setElevatedButton(kUserOptionReplace);
    return question;
}

void expectSameQuestion(const cQuestionOptions& copy, const cQuestionOptions& original) {
    EXPECT_EQ(copy.getMessage(), original.getMessage());
    EXPECT_EQ(copy.getTitle(), original.getTitle());
    EXPECT_EQ(copy.getOptionSet(), original.getOptionSet());
    EXPECT_EQ(copy.getMessageType(), original.getMessageType());
    EXPECT_EQ(copy.getVerificationText(), original.getVerificationText());
    EXPECT_EQ(copy.isVerificationChecked(), original.isVerificationChecked());
    EXPECT_EQ(copy.getElevatedButton(), original.getElevatedButton());
}

TEST(cQuestionOptionsTest, DefaultsToOKWithoutIconOrCheckBox) {
    const cQuestionOptions question;
    EXPECT_EQ(question.getOptionSet(), 4);
    EXPECT_EQ(question.getMessageType(), 0);
    EXPECT_TRUE(question.getMessage().isEmpty());
    EXPECT_TRUE(question.getTitle().isEmpty());
    EXPECT_TRUE(question.getVerificationText().isEmpty());
    EXPECT_FALSE(question.isVerificationChecked());
    EXPECT_EQ(question.getElevatedButton(), kUserOptionNone);

    const cQuestionOptions asked(u"Quit?", u"Quillmere", 2, 4);
    EXPECT_EQ(asked.getOptionSet(), 2);
    EXPECT_EQ(asked.getMessageType(), 4);
    EXPECT_FALSE(asked.isVerificationChecked());
    EXPECT_EQ(asked.getElevatedButton(), kUserOptionNone);
}

TEST(cQuestionOptionsTest, CopiesAndClonesCarryEveryMember) {
    const cQuestionOptions original = filledQuestion();
    expectSameQuestion(cQuestionOptions(original), original);
    cQuestionOptions assigned;
    assigned = original;
    expectSameQuestion(assigned, original);

    const auto clone = original.clone();
    ASSERT_TRUE(clone);
    expectSameQuestion(*clone, original);
    clone->setVerificationChecked(false);
    EXPECT_TRUE(original.isVerificationChecked()) << "a clone is a record of its own";
}

TEST(cQuestionOptionsTest, SeverityChoosesTheIcon) {
    struct sCase {
        int severity;
        QuestionMessageType type;
    };
    // Information, warning, error, fatal error; anything else shows none.
    const sCase cases[] = {{0, 2}, {1, 3}, {2, 1}, {3, 1}, {4, 0}, {-1, 0}, {99, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.severity);
        cQuestionOptions question(u"", u"", 4, 4);
        question.setMessageTypeForSeverity(c.severity);
        EXPECT_EQ(question.getMessageType(), c.type);
    }
}

TEST(cOptionPaneOptionsTest, CopiesKeepOwnerAndHandler) {
    auto owner = std::make_shared<zemUITest::cTestComponent>();
    UserOption heard = kUserOptionNone;
    cOptionPaneOptions pane(owner, u"Delete the bookmark?", u"Bookmarks", 12, 3,
                            [&heard](UserOption answer) { heard = answer; });
    pane.setVerificationText(u"Do not ask again");
    pane.setElevatedButton(kUserOptionDelete);

    struct sCase {
        const char* name;
        std::shared_ptr<cQuestionOptions> copy;
    };
    const sCase cases[] = {
        {"copy", std::make_shared<cOptionPaneOptions>(pane)},
        {"fromQuestion", std::make_shared<cOptionPaneOptions>(static_cast<const cQuestionOptions&>(pane))},
        {"clone", pane.clone()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameQuestion(*c.copy, pane);
        const auto* copy = dynamic_cast<const cOptionPaneOptions*>(c.copy.get());
        ASSERT_NE(copy, nullptr) << "still an option pane's record";
        EXPECT_EQ(copy->getOwner(), owner);
        heard = kUserOptionNone;
        ASSERT_TRUE(copy->getCompletionHandler());
        copy->getCompletionHandler()(kUserOptionDelete);
        EXPECT_EQ(heard, kUserOptionDelete);
    }

    // A plain question gives only its question part.
    const cOptionPaneOptions fromPlain(filledQuestion());
    expectSameQuestion(fromPlain, filledQuestion());
    EXPECT_EQ(fromPlain.getOwner(), nullptr);
    EXPECT_FALSE(fromPlain.getCompletionHandler());
}

class cOptionPaneOptionsTextTest : public zemTest::cLocaleFixture {};

TEST_F(cOptionPaneOptionsTextTest, TextIdsAreLookedUpWhenMade) {
    setCurrentCode(u"en");
    const cOptionPaneOptions english(nullptr, 440, 418, 4, 2);
    setCurrentCode(u"es-MX");
    const cOptionPaneOptions spanish(nullptr, 440, 418, 4, 2);
    EXPECT_EQ(english.getMessage(), cString(u"Save"));
    EXPECT_EQ(english.getTitle(), cString(u"Lumivor"));
    EXPECT_EQ(spanish.getMessage(), cString(u"Guardar"));
    EXPECT_EQ(english.getOptionSet(), 4);
    EXPECT_EQ(english.getMessageType(), 2);
    // An id of 0 or less has no text: a question without a title.
    const cOptionPaneOptions untitled(nullptr, 440, -1, 4, 2);
    EXPECT_TRUE(untitled.getTitle().isEmpty());
}

}  // namespace
