/*
 * Covers the single menu item and what groups of items do together: construction, flag events,
 * radio groups, the toggling text, performing and image sets. A change of the enabled flag first
 * passes a listener that may rewrite the value, and the changed event fires only if the value
 * really differs. perform() asks the updateRequested listeners in turn and, if the item is still
 * enabled, takes their label, adjusts the checked state by kind and fires triggered. Radio items
 * in one group uncheck each other, whether they are checked directly or performed.
 */
#include "ui/menus/cMenuItem.h"

#include "ui/menus/cMenuItemGroup.h"
#include "ui/menus/cTextToggleMenuItem.h"
#include "ui/menus/tests/MenuTestSupport.h"

#include "canvas/imageset/cImageSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::item;

// Collects the flags in the order of the given items, so that the state of a whole group is
// compared in one expectation.
std::vector<bool> checkedStates(const std::vector<std::shared_ptr<cMenuItem>>& items) {
    std::vector<bool> states;
    for (const auto& each : items) states.push_back(each->isChecked());
    return states;
}

TEST(cMenuItemTest, ConstructorsSetKindAcceleratorAndSeparator) {
    // An item made from a kind alone is a separator; giving it a text makes it an ordinary item,
    // whatever its kind.
    const cMenuItem separator(MenuItemKind::Plain);
    EXPECT_TRUE(separator.isSeparator());
    EXPECT_TRUE(separator.getText().isEmpty());

    const cMenuItem check(cString("Grid"), MenuItemKind::Check);
    EXPECT_FALSE(check.isSeparator());
    EXPECT_EQ(check.getKind(), MenuItemKind::Check);
    EXPECT_EQ(check.getKey(), 0);

    const cMenuItem copy(cString("&Copy"), 122, MenuItemKind::Plain);
    EXPECT_EQ(copy.getKey(), 122);
    EXPECT_FALSE(copy.isShift());
    // The bool between key and kind is the shift flag; the constructor without it leaves shift
    // off.
    const cMenuItem redo(cString("&Redo"), 168, true, MenuItemKind::Plain);
    EXPECT_TRUE(redo.isShift());
    EXPECT_TRUE(redo.isEnabled());
    EXPECT_FALSE(redo.isChecked());
    EXPECT_FALSE(redo.isShield());
}

TEST(cMenuItemTest, FlagsChangeThroughTheirVetoEvents) {
    auto grid = item("Grid", MenuItemKind::Check);
    std::vector<std::string> log;
    grid->checkedChanged.addListener(1, [&log](bool value) { log.push_back(value ? "checked" : "unchecked"); });
    grid->enabledChanged.addListener(1, [&log](bool value) { log.push_back(value ? "enabled" : "disabled"); });

    grid->setChecked(true);
    grid->setChecked(true);  // unchanged: nothing fires
    // Turns the proposed false back into true, the value the item already has, so nothing changes.
    // That is why two calls of setEnabled(false) leave a single "disabled" in the log.
    grid->enabledChanging.addListener(1, [](bool& proposed) { proposed = true; });
    grid->setEnabled(false);  // vetoed
    grid->enabledChanging.removeListener(1);
    grid->setEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"checked", "disabled"}));
    EXPECT_FALSE(grid->isEnabled());
}

TEST(cMenuItemTest, RadioGroupKeepsAtMostOneChecked) {
    auto group = std::make_shared<cMenuItemGroup>();
    std::vector<std::shared_ptr<cMenuItem>> items = {item("A", MenuItemKind::Radio), item("B", MenuItemKind::Radio),
                                                     item("C", MenuItemKind::Radio)};
    // Setting the group on the item is also what lists the item in the group, in the order of
    // joining.
    for (const auto& each : items) each->setGroup(group);
    EXPECT_EQ(group->getItems(), items);

    struct sStep {
        const char* what;
        std::size_t index;
        bool checked;
        std::vector<bool> states;
    };
    // The steps run on the same three items, so each begins with the states of the one before.
    // Unchecking B leaves nobody checked: a group limits the checked items to one but does not
    // demand one.
    const sStep steps[] = {
        {"check A", 0, true, {true, false, false}},
        {"check B unchecks A", 1, true, {false, true, false}},
        {"check B again", 1, true, {false, true, false}},
        {"uncheck B checks nobody", 1, false, {false, false, false}},
        {"check C", 2, true, {false, false, true}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        items[step.index]->setChecked(step.checked);
        EXPECT_EQ(checkedStates(items), step.states);
    }

    // Leaving the group: C stays checked when A is checked, and the group no
    // longer lists it.
    items[2]->setGroup(nullptr);
    items[0]->setChecked(true);
    EXPECT_EQ(checkedStates(items), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(group->getItems().size(), 2u);

    // Moving to another group leaves the first.
    auto other = std::make_shared<cMenuItemGroup>();
    // No setGroup(nullptr) is needed in between, as joining the second group takes B out of the
    // first. A therefore stays checked when B is checked.
    items[1]->setGroup(other);
    items[1]->setChecked(true);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(group->getItems(), (std::vector<std::shared_ptr<cMenuItem>>{items[0]}));
}

TEST(cMenuItemTest, GroupOutlivesADestroyedMember) {
    auto group = std::make_shared<cMenuItemGroup>();
    auto a = item("A", MenuItemKind::Radio);
    auto b = item("B", MenuItemKind::Radio);
    auto c = item("C", MenuItemKind::Radio);
    // The braces hold copies of the three pointers only while the loop runs, so they do not keep B
    // alive past it.
    for (const auto& each : {a, b, c}) each->setGroup(group);
    b->setChecked(true);
    // B goes while it is the checked member. The group must not keep it alive, must stop listing
    // it and must still uncheck the living members correctly afterwards.
    b.reset();

    EXPECT_EQ(group->getItems(), (std::vector<std::shared_ptr<cMenuItem>>{a, c}));
    a->setChecked(true);
    c->setChecked(true);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(c->isChecked());
}

TEST(cMenuItemTest, TextToggleItemShowsTheTextOfItsState) {
    cTextToggleMenuItem toggle(cString("Show Pins"));
    EXPECT_EQ(toggle.getKind(), MenuItemKind::TextToggle);
    std::vector<std::string> labels;
    toggle.textChanged.addListener(1, [&labels](const cString& text) { labels.push_back(text.toStdString()); });

    toggle.setCheckedText(cString("Hide Pins"));  // unchecked: the label stays
    toggle.setChecked(true);
    toggle.setCheckedText(cString("Hide All Pins"));  // checked: the label follows
    toggle.setChecked(false);
    // Four calls give three label changes: the first setCheckedText only stores its text because
    // the item is unchecked, while each of the others alters the visible text at once.
    EXPECT_EQ(labels, (std::vector<std::string>{"Hide Pins", "Hide All Pins", "Show Pins"}));

    // With an empty checked text the checked label is empty.
    cTextToggleMenuItem bare(cString("Lock"), 140);
    // The unchecked text is not used as a substitute, so "Lock" disappears from the label while
    // the item is checked.
    bare.setChecked(true);
    EXPECT_TRUE(bare.getText().isEmpty());
    EXPECT_EQ(bare.getKey(), 140);
}

TEST(cMenuItemTest, PerformAsksUpdatesWhileEnabledThenActsByKind) {
    // One perform() on a fresh item. The field performed is the expected return value, and log
    // gives the listeners in the order they must be heard.
    struct sCase {
        const char* what;
        MenuItemKind kind;
        bool checkedBefore;
        bool firstListenerDisables;
        bool performed;
        bool checkedAfter;
        std::vector<std::string> log;
    };
    // Plain items keep their state, check and toggle items flip it, and radio items only ever turn
    // on, so performing a checked one leaves it checked.
    const sCase cases[] = {
        {"plain", MenuItemKind::Plain, false, false, true, false, {"first", "second", "triggered"}},
        {"check on", MenuItemKind::Check, false, false, true, true, {"first", "second", "triggered"}},
        {"check off", MenuItemKind::Check, true, false, true, false, {"first", "second", "triggered"}},
        {"toggle", MenuItemKind::TextToggle, false, false, true, true, {"first", "second", "triggered"}},
        {"radio on", MenuItemKind::Radio, false, false, true, true, {"first", "second", "triggered"}},
        {"radio stays on", MenuItemKind::Radio, true, false, true, true, {"first", "second", "triggered"}},
        // A listener that disables stops the asking and the command.
        {"disabled by update", MenuItemKind::Check, false, true, false, false, {"first"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto chosen = item("Grid", c.kind);
        chosen->setChecked(c.checkedBefore);
        std::vector<std::string> log;
        const bool disables = c.firstListenerDisables;
        // Both arguments are references, so what a listener writes is what perform() goes on with.
        // In the last case enabled becomes false here, the second listener is not asked, and the
        // label "Grid Lines" is dropped with the command.
        chosen->updateRequested.addListener(1, [&log, disables](bool& enabled, cString& label) {
            log.push_back("first");
            enabled = !disables;
            label = cString("Grid Lines");
        });
        chosen->updateRequested.addListener(2, [&log](bool&, cString&) { log.push_back("second"); });
        chosen->triggered.addListener(1, [&log](const cMenuItem&) { log.push_back("triggered"); });

        EXPECT_EQ(chosen->perform(), c.performed);
        EXPECT_EQ(chosen->isChecked(), c.checkedAfter);
        EXPECT_EQ(log, c.log);
        // The label the listeners left becomes the text only when performed;
        // the enabled flag they left is never stored.
        EXPECT_EQ(chosen->getText(), cString(c.performed ? "Grid Lines" : "Grid"));
        EXPECT_TRUE(chosen->isEnabled());
    }

    // A disabled item asks nobody and does nothing.
    auto off = item("Off");
    off->setEnabled(false);
    int asked = 0;
    // This listener would allow the command if it were asked, so the false result shows that the
    // item's own flag is tested before any asking.
    off->updateRequested.addListener(1, [&asked](bool& enabled, cString&) { ++asked, enabled = true; });
    EXPECT_FALSE(off->perform());
    EXPECT_EQ(asked, 0);
}

TEST(cMenuItemTest, PerformingARadioItemUnchecksTheOthers) {
    auto group = std::make_shared<cMenuItemGroup>();
    auto a = item("A", MenuItemKind::Radio);
    auto b = item("B", MenuItemKind::Radio);
    a->setGroup(group);
    b->setGroup(group);
    a->setChecked(true);
    EXPECT_TRUE(b->perform());
    EXPECT_FALSE(a->isChecked());
    // Performed a second time while checked: a radio item must not flip back as a check item
    // would.
    EXPECT_TRUE(b->perform());
    EXPECT_TRUE(b->isChecked());
}

TEST(cMenuItemTest, ImageSetChangesOnlyWhenAnotherSetIsGiven) {
    auto picture = item("Picture");
    int changes = 0;
    picture->imageSetChanged.addListener(1, [&changes](std::shared_ptr<cMenuImageSet>) { ++changes; });
    auto set = std::make_shared<cMenuImageSet>();
    picture->setImageSet(set);
    // The same set again fires nothing, while clearing it with null counts as a change, so three
    // calls give two events.
    picture->setImageSet(set);
    picture->setImageSet(nullptr);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(picture->getImageSet(), nullptr);
}

}  // namespace
