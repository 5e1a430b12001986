/*
 * Checks how toggle buttons change their selection, in which order they announce it, and how a
 * group keeps its members exclusive. A change runs through selectedWillChange, where a listener
 * may rewrite the value, then selectedChanged, and for a click actionPerformed at the end. A group
 * works through the same events, so a member can refuse to be deselected. Many tests compare the
 * exact lines of an event log, which makes the order in which listeners are attached part of what
 * they check.
 */
#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cRadioButton.h"
#include "ui/widgets/cToggleButtonGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;

// Writes every selection event and action of the buttons it watches, as
// "<name> will <value>", "<name> changed <value>" and "<name> action".
struct sEventLog {
    std::vector<std::string> lines;

    // The listeners keep a pointer to this log, so it must outlive any event of the button. They
    // use key 1 and log the will-change value as they find it, after listeners attached earlier
    // have had their say.
    void watch(cToggleButton& button, const std::string& name) {
        button.selectedWillChange.addListener(1, [this, name](bool& v) {
            lines.push_back(name + " will " + (v ? "1" : "0"));
        });
        button.selectedChanged.addListener(1, [this, name](bool v) {
            lines.push_back(name + " changed " + (v ? "1" : "0"));
        });
        button.actionPerformed.addListener(1, [this, name] { lines.push_back(name + " action"); });
    }
};

using tLines = std::vector<std::string>;

// The mode is a pair of bits: 1 allows a click to select, 2 allows it to deselect. In mode 2 an
// unselected box therefore stays as it is, while a selected one is cleared.
TEST(cToggleButtonTest, ClicksToggleAsTheModeAllows) {
    struct sCase {
        int mode;
        bool selected;
        bool selectedAfter;
        tLines events;
    };
    const sCase cases[] = {
        {3, false, true, {"b will 1", "b changed 1", "b action"}},
        {3, true, false, {"b will 0", "b changed 0", "b action"}},
        // Mode 1 selects but never deselects; the click still acts.
        {1, false, true, {"b will 1", "b changed 1", "b action"}},
        {1, true, true, {"b action"}},
        {2, false, false, {"b action"}},
        {2, true, false, {"b will 0", "b changed 0", "b action"}},
        {0, false, false, {"b action"}},
        {0, true, true, {"b action"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " selected " + std::to_string(c.selected));
        auto box = std::make_shared<cCheckBox>(u"Box", c.selected);
        box->setToggleMode(c.mode);
        sEventLog log;
        log.watch(*box, "b");
        box->performClick();
        EXPECT_EQ(box->isSelected(), c.selectedAfter);
        EXPECT_EQ(log.lines, c.events);
    }
}

TEST(cToggleButtonTest, AVetoKeepsTheStateAndSuppressesTheAction) {
    auto box = std::make_shared<cCheckBox>(u"Box", false);
    // Attached before the log, so the log sees the value already forced back and writes "b will 0"
    // for a proposal of true.
    box->selectedWillChange.addListener(7, [](bool& v) { v = false; });
    sEventLog log;
    log.watch(*box, "b");
    box->performClick();
    box->setSelected(true);
    EXPECT_FALSE(box->isSelected());
    // One line comes from the click and one from setSelected. The vetoed click has no action line,
    // unlike a click that the mode keeps from toggling, which still acts.
    EXPECT_EQ(log.lines, (tLines{"b will 0", "b will 0"}));

    // The same value proposes nothing at all.
    box->setSelected(false);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(cToggleButtonTest, ConstructorsSetTheSelectionWithOrWithoutEvents) {
    auto box = std::make_shared<cCheckBox>(u"Box", true);
    auto radio = std::make_shared<cRadioButton>(u"Radio", true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(radio->isSelected());
    EXPECT_EQ(box->getToggleMode(), 3);
    EXPECT_EQ(box->getText(), u"Box");

    auto toggle = std::make_shared<cImageToggleButton>(u"Title", true);
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(toggle->getText(), u"Title");
    EXPECT_EQ(toggle->getTextLocation(), TextLocation::Left);
    // One cButton part: the text seen through either base is the same.
    EXPECT_EQ(&static_cast<cImageButton&>(*toggle).getText(), &static_cast<cToggleButton&>(*toggle).getText());
}

TEST(cToggleButtonTest, ColourSwatchAnnouncesEvenAnUnchangedColour) {
    auto swatch = std::make_shared<cCircularColorButton>(Color3<float>(1, 0, 0));
    int colours = 0;
    int icons = 0;
    swatch->colorChanged.addListener(1, [&](Color3<float>) { ++colours; });
    swatch->iconNameChanged.addListener(1, [&](const cString&) { ++icons; });
    // The swatch already has this colour, yet the listener is called: setColor makes no
    // comparison, unlike setSelected.
    swatch->setColor(Color3<float>(1, 0, 0));
    swatch->setIconName(u"");
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(icons, 1);
    EXPECT_FALSE(swatch->isSelected());
}

// Three radio buttons, a, b and c at indexes 0 to 2, share one group and one log. `buttons` holds
// the pointers that keep them alive.
class cToggleButtonGroupTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            auto radio = std::make_shared<cRadioButton>(cString(name), false);
            // Joining comes before watching, so the group hears selectedChanged first. Swapping
            // the two calls would move "c changed 1" ahead of a's lines in the order checked
            // below.
            radio->setGroup(group);
            log.watch(*radio, name);
            buttons.push_back(radio);
        }
    }

    std::shared_ptr<cToggleButtonGroup> group = std::make_shared<cToggleButtonGroup>();
    std::vector<std::shared_ptr<cRadioButton>> buttons;
    sEventLog log;
};

TEST_F(cToggleButtonGroupTest, SelectingOneDeselectsThePreviousInsideItsAnnouncement) {
    // Mode 1 lets a click select but not deselect, so a click on the selected member cannot leave
    // the group without a selection.
    for (const auto& button : buttons) EXPECT_EQ(button->getToggleMode(), 1);
    buttons[0]->setSelected(true);
    log.lines.clear();

    buttons[2]->performClick();
    // c's will-change first; a's events run while c's selectedChanged is
    // announced (the group listens before the log did), then c's action.
    EXPECT_EQ(log.lines, (tLines{"c will 1", "a will 0", "a changed 0", "c changed 1", "c action"}));
    EXPECT_FALSE(buttons[0]->isSelected());
    EXPECT_FALSE(buttons[1]->isSelected());
    EXPECT_TRUE(buttons[2]->isSelected());

    // A click on the selected member only acts.
    log.lines.clear();
    buttons[2]->performClick();
    EXPECT_EQ(log.lines, (tLines{"c action"}));
}

TEST_F(cToggleButtonGroupTest, AMemberThatRefusesToLeaveStaysSelected) {
    buttons[0]->setSelected(true);
    // Turns the group's attempt to deselect a back into true. The group does not undo b's
    // selection in return, so two members end up selected.
    buttons[0]->selectedWillChange.addListener(9, [](bool& v) { v = true; });
    buttons[1]->setSelected(true);
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_TRUE(buttons[1]->isSelected());

    // Clearing asks each member through the same events: b gives way, a refuses again.
    group->clearSelection();
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_FALSE(buttons[1]->isSelected());
}

TEST_F(cToggleButtonGroupTest, LeavingAGroupEndsItsHoldAndDestroyedMembersDropOut) {
    buttons[0]->setGroup(nullptr);
    buttons[0]->setSelected(true);
    buttons[1]->setSelected(true);
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_EQ(group->getMembers().size(), 2u);

    // Destroys the buttons, since the group does not own its members. clearSelection must then
    // cope with members that no longer exist.
    buttons.clear();
    group->clearSelection();
    EXPECT_TRUE(group->getMembers().empty());
}

TEST_F(cToggleButtonGroupTest, ARepeatedGroupIsIgnoredButADirectSecondAddIsRefused) {
    buttons[0]->setGroup(group);
    EXPECT_EQ(group->getMembers().size(), 3u);
    // What is thrown is a plain string pointer, so a handler for std::exception would not catch
    // it. The member list is unchanged afterwards.
    EXPECT_THROW(group->add(buttons[0]), const char*);
    EXPECT_EQ(group->getMembers().size(), 3u);
    group->add(nullptr);
    EXPECT_EQ(group->getMembers().size(), 3u);
}

TEST(cToggleButtonGroupLifetimeTest, AGroupThatDiesLeavesItsMembersEvents) {
    auto a = std::make_shared<cRadioButton>(u"a", true);
    auto b = std::make_shared<cRadioButton>(u"b", false);
    {
        auto group = std::make_shared<cToggleButtonGroup>();
        group->add(a);
        group->add(b);
    }
    // With the group alive this would have deselected a. The group has to take its listeners off
    // both buttons when it dies, or this call would reach a destroyed object.
    b->setSelected(true);
    EXPECT_TRUE(a->isSelected());
}

TEST(cToggleButtonGroupLifetimeTest, JoiningNeedsASharedOwner) {
    // The box lives on the stack without a shared_ptr, so asking it for a shared pointer to itself
    // throws. The failed join leaves no trace on either side.
    cCheckBox box(u"Box", false);
    auto group = std::make_shared<cToggleButtonGroup>();
    EXPECT_THROW(box.setGroup(group), std::bad_weak_ptr);
    EXPECT_EQ(box.getGroup(), nullptr);
    EXPECT_TRUE(group->getMembers().empty());
}

}  // namespace
