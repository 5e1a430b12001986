/*
 * Checks a dialog that asks for a text: its layout, the two roles of its validator and the ways to
 * close it. Setting the text asks the validator a typing question, whose answer enables or
 * disables OK; pressing an enabled OK or typing Enter asks a final question, whose answer decides
 * whether the dialog closes. validateWith records the questions in calls, so tests can compare
 * their whole sequence as well as the result of runModal. whileUp places the actions inside the
 * modal run.
 */
#include "ui/dialogs/cTextDialog.h"

#include "ui/dialogs/tests/DialogTestSupport.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/input/cKeyEvent.h"
#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace zemUITest {
namespace {

constexpr KeyType kEnter = 25;

// What the validator was asked: "<text> typing" or "<text> final".
using tCalls = std::vector<std::string>;

class cTextDialogTest : public testing::Test {
protected:
    // Tests call whileUp directly on the result, so the dialog has to come back with its peer
    // already made.
    std::shared_ptr<cTextDialog> makeDialog() { return createTextDialog(u"Name the view", owner); }
    // The validator answers by a rule and records each call.
    void validateWith(cTextDialog& dialog, std::function<bool(const std::string&, bool)> rule) {
        dialog.setValidator([this, rule](std::shared_ptr<cTextDialog>, const cString& text, bool final) {
            calls.push_back(std::string(text.utf8()) + (final ? " final" : " typing"));
            return rule(text.utf8(), final);
        });
    }
    static void whileUp(const cModalFrame& frame, std::function<void()> body) {
        dynamic_cast<cRecordingModalFramePeer&>(*frame.getPeer()).loopBody = std::move(body);
    }
    // A typed key in the text field, travelling up as the peer fires it.
    static void type(cTextDialog& dialog, KeyType key) {
        const auto& field = dialog.getTextField();
        field->fireKeyEvent(cKeyEvent(KeyEventKind::Typed, 0, key, 0, true, field), field);
    }

    cRecordingPeerScope peers;
    std::shared_ptr<cWindow> owner;
    tCalls calls;
};

TEST_F(cTextDialogTest, ShowsTitleAndFieldInABorderlessFrameOf400By500) {
    auto dialog = makeDialog();
    EXPECT_EQ(dialog->getDisplayOptions(), 1);
    // The size given here is replaced when the dialog is shown: 100 by 100 becomes 400 by 500,
    // while the position 30, 40 stays.
    dialog->setBounds({30, 40, 100, 100});
    dialog->setDisplayable(true);
    EXPECT_EQ(dialog->getBounds(), Rectangle<int>(30, 40, 400, 500));
    EXPECT_EQ(dialog->getMaximumSize().width, 500);
    EXPECT_EQ(dialog->getInsets(), Inset<int>(6, 6, 6, 6));
    EXPECT_FALSE(dialog->isResizable());
    const auto title =
        std::dynamic_pointer_cast<cLabel>(dialog->getButtonPanelLayout()->getRegionComponent(cBorderLayoutManager::kTop));
    ASSERT_TRUE(title);
    EXPECT_EQ(std::string(title->getText().utf8()), "Name the view");
    EXPECT_EQ(title->getAlignment(), zemGraphics::HCenter | zemGraphics::Top);
    EXPECT_EQ(dialog->getTabOrder().back(), dialog->getTextField());
    // The field fills the content; the hidden message label takes no room.
    EXPECT_EQ(dialog->getTextField()->getBounds().width, dialog->getButtonRow()->getBounds().width);
    // OK has the focus first, then the field.
    std::vector<std::string> focus;
    for (const auto& line : peers.log())
        if (line.ends_with("requestFocus")) focus.push_back(line);
    // Stops the test when fewer than two requests were logged; the unsigned size() - 2 below would
    // otherwise wrap round to a huge index.
    ASSERT_GE(focus.size(), 2u);
    EXPECT_EQ(focus.back(), "textField requestFocus");
    EXPECT_EQ(focus[focus.size() - 2], "button requestFocus");
}

TEST_F(cTextDialogTest, ValidatorEnablesOKWhileTypingAndDecidesOnOK) {
    auto dialog = makeDialog();
    // Accepts any text while typing but only "ok" as the final one.
    validateWith(*dialog, [](const std::string& text, bool final) { return !text.empty() && (!final || text == "ok"); });
    whileUp(*dialog, [&] {
        EXPECT_FALSE(dialog->getOKButton()->isEnabled()) << "empty at the start";
        dialog->setText(u"n");
        EXPECT_TRUE(dialog->getOKButton()->isEnabled());
        dialog->getOKButton()->actionPerformed.fire();
        EXPECT_TRUE(dialog->isDisplayable()) << "the final answer keeps it open";
        dialog->setText(u"ok");
        type(*dialog, kEnter);
    });
    EXPECT_EQ(dialog->runModal(), 1);
    EXPECT_EQ(std::string(dialog->getText().utf8()), "ok");
    // The first entry is the empty text, asked about on showing. "n" passes while typing but fails
    // as the final text, so the dialog stays up; "ok" passes both times and closes it.
    EXPECT_EQ(calls, (tCalls{" typing", "n typing", "n final", "ok typing", "ok final"}));
}

TEST_F(cTextDialogTest, EnterAcceptsAnyTextWithoutValidator) {
    auto dialog = makeDialog();
    whileUp(*dialog, [&] {
        EXPECT_TRUE(dialog->getOKButton()->isEnabled());
        type(*dialog, kEnter);
    });
    EXPECT_EQ(dialog->runModal(), 1);
    EXPECT_EQ(std::string(dialog->getText().utf8()), "");
}

// A final answer that would accept must not be reached past a disabled OK;
// the key is still taken.
TEST_F(cTextDialogTest, EnterDoesNotPressADisabledOK) {
    auto dialog = makeDialog();
    // Refuses "x" while typing, which disables OK, but would accept it as final.
    validateWith(*dialog, [](const std::string&, bool final) { return final; });
    dialog->setDisplayable(true);
    dialog->setText(u"x");
    ASSERT_FALSE(dialog->getOKButton()->isEnabled());
    const auto& field = dialog->getTextField();
    EXPECT_EQ(field->fireKeyEvent(cKeyEvent(KeyEventKind::Typed, 0, kEnter, 0, true, field), field), KeyConsumed);
    EXPECT_TRUE(dialog->isDisplayable());
    EXPECT_EQ(calls, (tCalls{" typing", "x typing"})) << "never asked for a final answer";
    dialog->cancel();
    EXPECT_EQ(dialog->getResult(), 3);
}

TEST_F(cTextDialogTest, EveryCloseButOKGivesThree) {
    const std::pair<const char*, std::function<void(cTextDialog&)>> closes[] = {
        {"escape", [](cTextDialog& d) { type(d, kEscape); }},
        {"closeBox", [](cTextDialog& d) { d.requestClose(); }},
        {"cancelButton", [](cTextDialog& d) { d.getCancelButton()->actionPerformed.fire(); }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        auto dialog = makeDialog();
        validateWith(*dialog, [](const std::string&, bool) { return true; });
        // The fixture's calls vector is shared by the three passes; without this the second pass
        // would compare four entries with two. The question about the empty text still appears
        // afterwards, since it is asked on showing and not by setValidator.
        calls.clear();
        // Structured bindings could not be captured by a lambda before C++20; the init-capture
        // gives the body an ordinary reference to the action instead.
        whileUp(*dialog, [&, &close = close] {
            dialog->setText(u"kept");
            close(*dialog);
        });
        EXPECT_EQ(dialog->runModal(), 3);
        EXPECT_EQ(calls, (tCalls{" typing", "kept typing"})) << "no final question without OK";
    }
}

}  // namespace
}  // namespace zemUITest
