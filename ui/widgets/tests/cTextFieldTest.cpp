/*
 * Checks the text field, the completion list that works on it, and the search field built along
 * the same lines. A field passes a proposed text or caret position through a will-change listener,
 * which may rewrite it, and announces a change only if the result differs from what is stored. The
 * completion list takes its rows from the field's provider when refreshed, and choosing a row
 * reports back through the field. Peer behaviour is read from the log of a recording scope, which
 * has to exist before the components get their peers.
 */
#include "ui/widgets/cCompletionList.h"
#include "ui/widgets/cSearchField.h"
#include "ui/widgets/cTextField.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/testing/RecordingPeers.h"

#include "core/math/Inset.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cRecordingPeerScope;
using zemUITest::cTestContainer;

// The answer of setText tells whether the stored text changed, not whether the proposal was taken:
// "new" replaced by "third" still answers true, while "new" turned back into "old" answers false
// and announces nothing.
TEST(cTextFieldTest, SetTextLetsListenersKeepOrReplaceTheProposal) {
    struct sCase {
        const char16_t* proposed;
        const char16_t* listenerMakes;  // nullptr: the listener leaves it
        bool answer;
        const char16_t* stored;
        int changes;
    };
    const sCase cases[] = {
        {u"old", nullptr, false, u"old", 0},  // the current text: not even proposed
        {u"new", nullptr, true, u"new", 1},
        {u"new", u"old", false, u"old", 0},  // vetoed
        {u"new", u"third", true, u"third", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(cString(c.proposed).toStdString()));
        auto field = std::make_shared<cTextField>();
        // Set before the listeners are attached, so this first change is not counted among the
        // proposals and changes below.
        field->setText(u"old");
        int proposals = 0;
        std::vector<cString> changed;
        field->textWillChange.addListener(1, [&](cString& proposed, const cString& current) {
            ++proposals;
            EXPECT_EQ(current, u"old");
            if (c.listenerMakes) proposed = c.listenerMakes;
        });
        field->textChanged.addListener(1, [&](const cString& text) { changed.push_back(text); });
        EXPECT_EQ(field->setText(c.proposed), c.answer);
        EXPECT_EQ(field->getText(), c.stored);
        EXPECT_EQ(static_cast<int>(changed.size()), c.changes);
        if (c.changes) {
            EXPECT_EQ(changed.back(), c.stored);
        }
        EXPECT_EQ(proposals, cString(c.proposed) == u"old" ? 0 : 1);
    }
}

TEST(cTextFieldTest, StartsLeftAlignedWithCompletionOnButNoProvider) {
    auto field = std::make_shared<cTextField>();
    EXPECT_EQ(field->getAlignment(), 1);
    EXPECT_FALSE(field->isPassword());
    EXPECT_TRUE(field->isCompletionEnabled());
    EXPECT_FALSE(field->getCompletionProvider());
    EXPECT_EQ(field->getCompletionAcceptMode(), 3);
    // -1 at both ends stands for no selection reported so far; position 0 would be a real one.
    EXPECT_EQ(field->getSelectionStart(), -1);
    EXPECT_EQ(field->getSelectionEnd(), -1);

    std::vector<int> alignments;
    std::vector<bool> passwords;
    field->alignmentChanged.addListener(1, [&](int a) { alignments.push_back(a); });
    field->passwordChanged.addListener(1, [&](bool p) { passwords.push_back(p); });
    // 1 and false are the current values, so just the second call of each pair reaches its
    // listener.
    field->setAlignment(1);
    field->setAlignment(4);
    field->setPassword(false);
    field->setPassword(true);
    EXPECT_EQ(alignments, std::vector<int>{4});
    EXPECT_EQ(passwords, std::vector<bool>{true});
}

TEST(cTextFieldTest, PeerReportsOfCaretSelectionAndEditingFireOnChangesOnly) {
    auto field = std::make_shared<cTextField>();
    std::vector<std::string> events;
    // The listener gets the proposal by reference and the current position by value. For 12 it
    // writes back 3, the current position, so the caret stays and no "caret" line follows
    // "caretWill 12 3".
    field->caretPositionWillChange.addListener(1, [&](int& proposed, int current) {
        events.push_back("caretWill " + std::to_string(proposed) + " " + std::to_string(current));
        if (proposed > 10) proposed = current;  // a listener that keeps the caret in the first ten
    });
    field->caretPositionChanged.addListener(1, [&](int p) { events.push_back("caret " + std::to_string(p)); });
    field->selectionStartChanged.addListener(1, [&](int p) { events.push_back("start " + std::to_string(p)); });
    field->selectionEndChanged.addListener(1, [&](int p) { events.push_back("end " + std::to_string(p)); });
    field->editingStarted.addListener(1, [&] { events.push_back("started"); });
    field->editingEnded.addListener(1, [&] { events.push_back("ended"); });

    field->setEditing(true);
    field->setEditing(true);
    field->setCaretPosition(3);
    field->setCaretPosition(3);
    field->setCaretPosition(12);
    // Each end is compared on its own: going from (-1, -1) to (1, 3) fires both events, going on
    // to (1, 4) fires the end event alone.
    field->setSelection(1, 3);
    field->setSelection(1, 4);
    field->setEditing(false);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "caretWill 3 0", "caret 3", "caretWill 12 3", "start 1",
                                                "end 3", "end 4", "ended"}));
    EXPECT_EQ(field->getCaretPosition(), 3);
}

TEST(cTextFieldTest, RefreshAsksOnlyAPeerThatShowsCompletions) {
    cRecordingPeerScope scope;
    auto field = std::make_shared<cTextField>();
    field->refreshCompletions();  // no peer yet: nothing to ask
    auto parent = std::make_shared<cTestContainer>("parent");
    parent->insertComponent(field, 0);
    field->refreshCompletions();
    // Peers are made from the parent down when the field is inserted. The single refresh line
    // comes from the second call, as the first found no peer.
    EXPECT_EQ(scope.log(), (zemUITest::tPeerLog{"parent peer", "textField peer", "textField refreshCompletions"}));
}

// Gives each test a field whose provider offers the words that start with the typed text and
// records each query in `asked`, so a test can tell an empty answer from a provider that was not
// called.
class cCompletionListTest : public testing::Test {
protected:
    void SetUp() override {
        field->setCompletionProvider([this](const cString& typed) {
            asked.push_back(typed);
            std::vector<cString> rows;
            for (const char16_t* word : {u"femur", u"fibula", u"frontal"})
                if (cString(word).startsWith(typed)) rows.emplace_back(word);
            return rows;
        });
    }

    std::shared_ptr<cTextField> field = std::make_shared<cTextField>();
    std::vector<cString> asked;
};

TEST_F(cCompletionListTest, RowsComeFromTheProviderForTheCurrentText) {
    cCompletionList list(field);
    struct sCase {
        const char16_t* typed;
        bool enabled;
        std::vector<cString> rows;
    };
    const sCase cases[] = {
        {u"f", true, {u"femur", u"fibula", u"frontal"}},
        {u"fi", true, {u"fibula"}},
        {u"x", true, {}},
        {u"f", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cString(c.typed).toStdString());
        field->setText(c.typed);
        field->setCompletionEnabled(c.enabled);
        // refresh answers whether there are rows to show. It is also the one call here that
        // queries the provider: setText and setCompletionEnabled add nothing to `asked`, which is
        // why four cases leave three entries.
        EXPECT_EQ(list.refresh(), !c.rows.empty());
        EXPECT_EQ(list.getRows(), c.rows);
    }
    // Off: the provider is not even asked.
    EXPECT_EQ(asked.size(), 3u);

    field->setCompletionEnabled(true);
    // The text is still "f", which would match all three words, so the false answer comes from the
    // missing provider.
    field->setCompletionProvider(nullptr);
    EXPECT_FALSE(list.refresh());
}

TEST_F(cCompletionListTest, ChoosingFollowsTheAcceptMode) {
    struct sCase {
        int mode;
        const char16_t* textAfter;
        bool hides;
    };
    // The mode is a pair of bits: 1 puts the chosen text into the field, 2 hides the list. Mode 3
    // does both, and mode 0 merely reports the choice.
    const sCase cases[] = {{3, u"fibula", true}, {1, u"fibula", false}, {2, u"fi", true}, {0, u"fi", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        field->setText(u"f");
        cCompletionList list(field);
        list.refresh();
        // The text changes after the refresh, yet the list keeps the three rows found for "f", so
        // row 1 is "fibula". Rows for "fi" would have had no row 1. It also gives modes 2 and 0 a
        // text that shows whether choose left the field alone.
        field->setText(u"fi");
        field->setCompletionAcceptMode(c.mode);
        std::vector<std::string> events;
        field->completionChosen.addListener(1, [&](int row, const cString& text) {
            events.push_back("chosen " + std::to_string(row) + " " + text.toStdString());
        });
        field->textChanged.addListener(1, [&](const cString& text) { events.push_back("text " + text.toStdString()); });
        EXPECT_EQ(list.choose(1), c.hides);
        EXPECT_EQ(field->getText(), c.textAfter);
        // completionChosen is announced before the text is put into the field, so a listener to it
        // runs ahead of textChanged.
        std::vector<std::string> expected{"chosen 1 fibula"};
        if (c.mode & 1) expected.push_back("text fibula");
        EXPECT_EQ(events, expected);
        // Both listeners refer to this pass's `events`, while the field lives on into the next
        // pass, so they have to go before the vector does.
        field->completionChosen.removeListener(1);
        field->textChanged.removeListener(1);

        EXPECT_FALSE(list.choose(3));  // past the rows: nothing chosen
    }
}

TEST_F(cCompletionListTest, PlacementAndRowsFollowTheOptions) {
    field->setBounds(Rectangle<int>(0, 0, 200, 24));
    auto placed = cCompletionList::placement(*field);
    EXPECT_EQ(placed.popupBounds, Rectangle<int>(100, 100, 200, 300));
    EXPECT_EQ(placed.anchor, Rectangle<int>(0, 0, 200, 24));
    EXPECT_EQ(cCompletionList::minimumRowHeight(*field), 24);
    EXPECT_EQ(cCompletionList::linesPerRow(*field), 1);

    // The first value moves the anchor's left edge from 0 to 10, and the first and third together
    // narrow anchor and popup to 170. The popup's position stays at 100, 100.
    field->setCompletionOption(cTextField::kOptionPopupInset, zemMath::Inset<int>(10, 4, 20, 6));
    field->setCompletionOption(cTextField::kOptionMinimumRowHeight, 40);
    field->setCompletionOption(cTextField::kOptionLinesPerRow, 2);
    // A key the list does not use is accepted with a value of another type and leaves the results
    // below untouched.
    field->setCompletionOption(7, std::string("ignored"));
    placed = cCompletionList::placement(*field);
    // Width 200 - 10 - 20; height 300 - 4 - 6; the anchor reaches 4 below the field.
    EXPECT_EQ(placed.popupBounds, Rectangle<int>(100, 100, 170, 290));
    EXPECT_EQ(placed.anchor, Rectangle<int>(10, 0, 170, 28));
    EXPECT_EQ(cCompletionList::minimumRowHeight(*field), 40);
    EXPECT_EQ(cCompletionList::linesPerRow(*field), 2);

    // Option values are not checked when they are set. The wrong type shows up when placement
    // reads the option, since std::any_cast converts nothing and throws on an int where an inset
    // is expected.
    field->setCompletionOption(cTextField::kOptionPopupInset, 5);
    EXPECT_THROW(cCompletionList::placement(*field), std::bad_any_cast);
}

TEST_F(cCompletionListTest, AFieldThatIsGoneOffersNothing) {
    cCompletionList list(field);
    field->setText(u"f");
    ASSERT_TRUE(list.refresh());
    // The fixture holds the last owning pointer, so the field dies here: the list does not keep it
    // alive. choose(0) then fails although row 0 was there a moment ago.
    field.reset();
    EXPECT_FALSE(list.choose(0));
    EXPECT_FALSE(list.refresh());
}

// Takes the locale fixture as its base because the placeholder depends on the current language
// code, which a test sets before it makes the field.
class cSearchFieldTest : public zemTest::cLocaleFixture {};

TEST_F(cSearchFieldTest, StartsEmptyWithTheLocalisedPlaceholder) {
    setCurrentCode(u"en");
    auto field = std::make_shared<cSearchField>();
    EXPECT_EQ(field->getPlaceholder(), u"Search");
    EXPECT_TRUE(field->getText().isEmpty());
}

TEST_F(cSearchFieldTest, TheIconOpensOnlyAMenuWithItems) {
    auto field = std::make_shared<cSearchField>();
    int started = 0;
    int menus = 0;
    field->editingStarted.addListener(1, [&] { ++started; });
    field->searchMenuChanged.addListener(1, [&](const cMenu&) { ++menus; });

    // Without a menu the press returns null but still starts editing; the later presses find
    // editing under way and add no event.
    EXPECT_EQ(field->pressSearchIcon(), nullptr);
    auto menu = std::make_shared<cMenu>(u"Scope");
    field->setSearchMenu(menu);
    // Setting the same menu again is no change, so `menus` stays at 1.
    field->setSearchMenu(menu);
    // A menu without items counts as none. The items are looked at on each press, so the same menu
    // is returned once one has been inserted.
    EXPECT_EQ(field->pressSearchIcon(), nullptr);
    menu->insertMenuComponent(std::make_shared<cMenuItem>(u"Names", MenuItemKind::Plain), 0);
    EXPECT_EQ(field->pressSearchIcon(), menu);
    EXPECT_EQ(started, 1);  // editing started at the first press and has not ended
    EXPECT_EQ(menus, 1);
}

TEST(cSearchFieldPeerTest, ItsOwnPeerReadsLikeATextField) {
    cRecordingPeerScope scope;
    auto parent = std::make_shared<cTestContainer>("parent");
    auto field = std::make_shared<cSearchField>();
    parent->insertComponent(field, 0);
    field->refreshCompletions();
    EXPECT_EQ(scope.log(), (zemUITest::tPeerLog{"parent peer", "searchField peer", "searchField refreshCompletions"}));
}

}  // namespace
