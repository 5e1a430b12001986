/*
 * Exercises the completion list of the text field: a provider callback turns the text into
 * candidates, a popup shows them in a list pane, and a key, a tap or a direct call accepts a row.
 * The fixture logs the texts its provider was asked about and the rows accepted, so a test can
 * check what a step caused as well as what is on show. The popup is made when the field gains the
 * focus or showCompletionPopup is called, and tests do this before they use its pane or data
 * source. Closing with Escape takes 500 ms, passed through advance.
 */
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "ui/overlay/text/tests/TextFieldTestSupport.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/table/IndexPath.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "core/math/Inset.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using zemCore::cString;
using zemMath::Rectangle;
using zemUITest::pressedKey;
using zemUITest::typedKey;
using namespace std::chrono_literals;

using Field = zemUI::cOverlayControlTextField;

// The field of the shared fixture with a provider of the structures that
// start with the text, drawn through a recording canvas (text 20 high), so
// that a list row is the minimum row height, 24, high.
class cOverlayTextFieldCompletionTest : public zemUITest::cOverlayTextFieldTest {
protected:
    // The base set-up has to run first, since the lines after it use the controller and the field.
    void SetUp() override {
        cOverlayTextFieldTest::SetUp();
        controller->setRenderer(std::make_shared<zemUI::cOverlayControlRenderer>(canvas));
        field->setCompletionProvider([this](const cString& text) { return provide(text); });
        field->completionAcceptedEvent.addListener(1, [this](int row, const cString& text) {
            accepted.push_back(std::to_string(row) + " " + text.toStdString());
        });
    }

    // Logs the question before it filters, so a text without candidates is logged too. The match
    // is by prefix: "" and "h" give four names, "he" gives heart and hepar, "hu" gives humerus,
    // "x" gives none. The names keep their order, so for "h" row 1 is hepar and row 2 is humerus.
    std::vector<cString> provide(const cString& text) {
        asked.push_back(text.toStdString());
        std::vector<cString> found;
        for (const char* name : {"heart", "hepar", "humerus", "hyoid"})
            if (text.isEmpty() || cString(name).startsWith(text)) found.emplace_back(name);
        return found;
    }

    // Tests run a frame before they rely on where things are in the list, such as the length of a
    // page or the row under a point.
    void render() { controller->render({0, 0, 0, 1}); }

    const Rectangle<int>& popupBounds() const { return field->getPopupContainer()->getBounds(); }

    // Needs a data source, so the popup must have been made once. It still answers after the popup
    // has closed.
    std::size_t rows() const { return field->getPopupDataSource()->numberOfRows(); }

    // Made by the initializer rather than in SetUp, so it exists by the time SetUp hands it to the
    // renderer.
    std::shared_ptr<zemUITest::cRecordingGraphics2D> canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    // Holds the texts in the order of asking, with "" for an empty field, so comparing the whole
    // vector also checks how often the provider ran.
    std::vector<std::string> asked;
    // One entry per acceptance, the row and the text joined by a space, such as "1 hepar".
    std::vector<std::string> accepted;
};

// Typing before the focus must neither make the popup nor ask the provider. The focus then asks
// once, with the text typed so far.
TEST_F(cOverlayTextFieldCompletionTest, TheFirstShowingComesFromTheFocus) {
    type(u"h");
    EXPECT_FALSE(field->getPopupListPane()) << "typing alone never makes the popup";
    EXPECT_TRUE(asked.empty());

    field->setFocused(true);
    ASSERT_TRUE(field->isCompletionPopupShowing());
    EXPECT_EQ(asked, (std::vector<std::string>{"h"}));
    EXPECT_EQ(rows(), 4u);
    ASSERT_EQ(controller->getPopupStack().size(), 1u);
    EXPECT_EQ(controller->getPopupStack()[0].owner, layer);
    // Compares the whole flag value, so an additional flag would fail here just as a lost one
    // would.
    EXPECT_EQ(controller->getPopupStack()[0].behavior, zemUI::PopupDismissesOnOutsideTap | zemUI::PopupPassesInputOn);
    EXPECT_EQ(field->getPopupListPane()->getParent(), field->getPopupContainer());

    // The text is now "he", which leaves heart and hepar, so hepar moves up to row 1 of the same
    // open list.
    type(u"e");
    EXPECT_EQ(rows(), 2u);
    EXPECT_EQ(field->getPopupDataSource()->getText(zemUI::IndexPath(1), 0), cString("hepar"));

    field->setFocused(false);
    EXPECT_FALSE(field->isCompletionPopupShowing());
    EXPECT_TRUE(controller->getPopupStack().empty());
}

// The popup starts 2 below the field and is as wide as it: a field at y 20 and 24 high gives y 46.
// Its height is the rows plus 1.1 rounded up, limited by the room below, but at least four minimum
// rows. With "h" and rows of 24 that is 96 + 1.1, so 98. With rows of 20 it is 82, cut to 54 at y
// 220, where the floor of 4 x 10 is too low to matter.
TEST_F(cOverlayTextFieldCompletionTest, ThePopupIsPlacedBelowTheFieldWithinItsBounds) {
    struct sPlacementCase {
        const char16_t* text;  // 0 or 4 candidates
        int fieldY;
        std::map<int, std::any> options;
        Rectangle<int> popup;
    };
    // Margins are taken from inside that rectangle. A top margin of 2 moves y from 46 to 48 and
    // lowers the height from 96 to 94, and a bottom margin of 6 leaves 90.
    const sPlacementCase cases[] = {
        // No candidates still make four minimum rows.
        {u"x", 20, {}, {10, 46, 200, 96}},
        {u"x", 20, {{Field::kPopupMinimumRowHeight, 30}}, {10, 46, 200, 120}},
        // The rows plus 1.1, rounded up, when more than four minimum rows
        // (rows of 10 are as high as their text, 20).
        {u"h", 20, {}, {10, 46, 200, 98}},
        {u"h", 20, {{Field::kPopupMinimumRowHeight, 10}}, {10, 46, 200, 82}},
        // Never taller than the room below the field (300 - 244 - 2)...
        {u"h", 220, {{Field::kPopupMinimumRowHeight, 10}}, {10, 246, 200, 54}},
        // ... unless four minimum rows need more.
        {u"h", 220, {}, {10, 246, 200, 96}},
        // Margins make it 8 narrower and start it 4 below the field.
        {u"x", 20, {{Field::kPopupMargins, zemMath::Inset<int>(4, 2, 4, 0)}}, {14, 48, 192, 94}},
        {u"x", 20, {{Field::kPopupMargins, zemMath::Inset<int>(0, 0, 0, 6)}}, {10, 46, 200, 90}},
    };
    for (const sPlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << cString(c.text).toStdString() << " at " << c.fieldY);
        // A new field for each case, because the minimum row height is fixed once a field's list
        // has been made.
        auto placed = std::make_shared<Field>(false);
        placed->setBounds({10, c.fieldY, 200, 24});
        placed->setPopupOptions(c.options);
        placed->setCompletionProvider([this](const cString& text) { return provide(text); });
        layer->insertControl(placed, zemUI::cOverlayControlContainer::kAppend);
        placed->setFocused(true);
        render();
        // The popup was made by the focus while the text was still empty, with four candidates.
        // The bounds checked below therefore come from the update that setText causes in an open
        // popup.
        placed->setText(cString(c.text));
        EXPECT_EQ(placed->getPopupContainer()->getBounds(), c.popup);
        EXPECT_EQ(placed->getPopupListPane()->getBounds(),
                  Rectangle<int>(0, 0, c.popup.width, c.popup.height)) << "the border is 0 wide";
        layer->removeControl(placed);
    }
}

// Forty rows of at least 24 need 960 or more, far above the cap.
TEST_F(cOverlayTextFieldCompletionTest, TheListIsCappedAt300UnlessFourRowsNeedMore) {
    auto tall = std::make_shared<Field>(false);
    tall->setBounds({0, 0, 100, 20});
    std::vector<cString> many(40, cString("row"));
    tall->setCompletionProvider([&many](const cString&) { return many; });
    // The root is made 1000 high so that the room below the field, 1000 - 20 - 2 = 978, is no
    // limit and the cap of 300 alone decides the height.
    controller->getRoot()->setBounds({0, 0, 300, 1000});
    layer->insertControl(tall, zemUI::cOverlayControlContainer::kAppend);
    tall->setFocused(true);
    render();
    tall->setText(cString("r"));
    EXPECT_EQ(tall->getPopupContainer()->getBounds().height, 300);

    // Four rows of 100 would raise the floor to 400, above the cap. The height stays at 300,
    // because an option set after the list was made does not change its floor.
    tall->setPopupOptions({{Field::kPopupMinimumRowHeight, 100}});
    tall->setText(cString("ro"));
    EXPECT_EQ(tall->getPopupContainer()->getBounds().height, 300) << "the floor is the one the list was made with";
}

// Escape starts a closing period of 500 ms. Typing inside it refreshes the candidates but leaves
// the popup closed, so a dismissed list does not spring back on the next letter.
TEST_F(cOverlayTextFieldCompletionTest, TypingWithin500MsOfEscapeUpdatesWithoutReopening) {
    field->setFocused(true);
    ASSERT_TRUE(field->isCompletionPopupShowing());
    field->handleKeyEvent(typedKey(u'\x1B'));
    EXPECT_FALSE(field->isCompletionPopupShowing());
    EXPECT_TRUE(field->isPopupClosing());

    advance(499ms);
    type(u"h");
    EXPECT_FALSE(field->isCompletionPopupShowing());
    EXPECT_EQ(rows(), 4u) << "the candidates follow the text all the same";

    // This completes the 500 ms exactly: 499 is still inside the period and 500 is outside it.
    advance(1ms);
    EXPECT_FALSE(field->isPopupClosing());
    type(u"y");
    EXPECT_TRUE(field->isCompletionPopupShowing());
    EXPECT_EQ(rows(), 1u);
    // One question for the focus and one for each typed letter. Neither Escape nor the end of the
    // closing period asks the provider again.
    EXPECT_EQ(asked, (std::vector<std::string>{"", "h", "hy"}));
}

// The first Down goes from no row to row 0 because the list is already open, and the second
// reaches row 1, hepar. Enter then takes the selected row.
TEST_F(cOverlayTextFieldCompletionTest, AcceptingWithTheDefaultFlagsSelectsAllAndReopensOnTheNextKey) {
    type(u"h");
    field->setFocused(true);
    field->handleKeyEvent(pressedKey(zemUI::kDownKey));
    field->handleKeyEvent(pressedKey(zemUI::kDownKey));
    ASSERT_EQ(field->selectedCompletionRow(), 1);
    field->handleKeyEvent(typedKey(u'\r'));

    EXPECT_EQ(field->getText(), cString("hepar"));
    EXPECT_EQ(field->getSelectionAnchor(), 0);
    EXPECT_EQ(field->getSelectionEnd(), 5);
    EXPECT_FALSE(field->isCompletionPopupShowing());
    // An acceptance skips the closing period that Escape starts, which is why the typing below can
    // reopen the list with no advance in between.
    EXPECT_FALSE(field->isPopupClosing());
    EXPECT_EQ(accepted, (std::vector<std::string>{"1 hepar"}));
    EXPECT_EQ(rows(), 1u) << "the accepted text's candidates";

    // The accepted text is selected from 0 to 5, so the first letter replaces it and the field
    // ends with "hu" rather than "heparhu".
    type(u"hu");
    EXPECT_EQ(field->getText(), cString("hu"));
    EXPECT_TRUE(field->isCompletionPopupShowing());
    EXPECT_EQ(rows(), 1u);
}

// The two flags work independently: one decides whether the text becomes that of the row, the
// other whether the popup goes away. The event reports row 2 in each case, even with no flag set.
TEST_F(cOverlayTextFieldCompletionTest, TheAcceptFlagsChooseWhatAnAcceptanceDoes) {
    struct sAcceptCase {
        int flags;
        const char16_t* text;
        bool showing;
    };
    const sAcceptCase cases[] = {
        {0, u"h", true},
        {Field::kAcceptReplacesText, u"humerus", true},
        {Field::kAcceptClosesPopup, u"h", false},
        {Field::kAcceptReplacesText | Field::kAcceptClosesPopup, u"humerus", false},
    };
    for (const sAcceptCase& c : cases) {
        SCOPED_TRACE(c.flags);
        auto accepting = std::make_shared<Field>(false);
        accepting->setCompletionProvider([this](const cString& text) { return provide(text); });
        accepting->setAcceptFlags(c.flags);
        std::vector<std::string> events;
        accepting->completionAcceptedEvent.addListener(
            1, [&events](int row, const cString& text) { events.push_back(std::to_string(row) + " " + text.toStdString()); });
        layer->insertControl(accepting, zemUI::cOverlayControlContainer::kAppend);
        accepting->setText(cString("h"));
        accepting->setFocused(true);
        accepting->acceptCompletion(2);
        EXPECT_EQ(accepting->getText(), cString(c.text));
        EXPECT_EQ(accepting->isCompletionPopupShowing(), c.showing);
        EXPECT_EQ(events, (std::vector<std::string>{"2 humerus"}));
        // Row 4 is one past the four candidates for "h", and -1 is what selectedCompletionRow
        // gives when no row is selected. Both must be ignored without an event.
        accepting->acceptCompletion(4);
        accepting->acceptCompletion(-1);
        EXPECT_EQ(events.size(), 1u) << "rows outside the candidates are not accepted";
        layer->removeControl(accepting);
    }
}

// Runs one continuous sequence, in which each step starts from the state the step before it left.
TEST_F(cOverlayTextFieldCompletionTest, KeysMoveTheSelectionAndNeverAccept) {
    std::vector<unsigned> reasons;
    type(u"h");
    field->setFocused(true);
    // Laid out, the list holds its four rows on one page.
    render();
    field->getPopupListPane()->selectionChanged.addListener(1, [&](unsigned reason) { reasons.push_back(reason); });
    // Closes the popup that the focus opened and lets the period run out, so the first step meets
    // a closed list.
    field->handleKeyEvent(typedKey(u'\x1B'));
    advance(500ms);

    struct sMoveStep {
        zemUI::cKeyEvent key;
        bool showing;
        int selected;
    };
    // A page is the four visible rows, so Page Down goes from none to row 0 and then to row 3.
    // Escape leaves row 3 selected in the closed list, and reopening resets it to -1. That Up
    // reopens right after Escape, with no wait: the 500 ms hold back typing, not the arrow keys.
    const sMoveStep steps[] = {
        {pressedKey(zemUI::kDownKey), true, -1},  // opens without moving
        {pressedKey(zemUITest::kTextPageDown), true, 0},
        {pressedKey(zemUITest::kTextPageDown), true, 3},
        {pressedKey(zemUITest::kTextPageUp), true, 0},
        {pressedKey(zemUI::kDownKey), true, 1},
        {pressedKey(zemUI::kUpKey), true, 0},
        {pressedKey(zemUI::kUpKey), true, 3},  // wraps
        {typedKey(u'\x1B'), false, 3},
        {pressedKey(zemUI::kUpKey), true, -1},
        {pressedKey(zemUI::kUpKey), true, 3},  // the last row from none
    };
    for (const sMoveStep& step : steps) {
        field->handleKeyEvent(step.key);
        EXPECT_EQ(field->isCompletionPopupShowing(), step.showing);
        EXPECT_EQ(field->selectedCompletionRow(), step.selected);
    }
    EXPECT_TRUE(accepted.empty());
    EXPECT_EQ(field->getText(), cString("h"));
    for (unsigned reason : reasons) EXPECT_EQ(reason, 2u);
}

// The provider gives one candidate for "hy", none for "x", two for "he" and four for "", so the
// cases lie on both sides of the limit of two.
TEST_F(cOverlayTextFieldCompletionTest, AContactReopensTheListOnlyWithTwoCandidatesOrMore) {
    zemUI::TouchEventArg contact;
    contact.action = zemUI::TouchAction::Contact;
    contact.location = {5, 5};
    field->setFocused(true);
    struct sContactCase {
        const char16_t* text;
        bool reopens;
    };
    const sContactCase cases[] = {{u"hy", false}, {u"x", false}, {u"he", true}, {u"", true}};
    for (const sContactCase& c : cases) {
        SCOPED_TRACE(cString(c.text).toStdString());
        field->setText(cString(c.text));
        // Whatever setText did to the popup, Escape and the full 500 ms leave it closed, so the
        // contact alone decides the result.
        field->handleKeyEvent(typedKey(u'\x1B'));
        advance(500ms);
        ASSERT_FALSE(field->isCompletionPopupShowing());
        field->handleTouch(contact);
        EXPECT_EQ(field->isCompletionPopupShowing(), c.reopens);
        field->handleKeyEvent(typedKey(u'\x1B'));
        advance(500ms);
    }
}

TEST_F(cOverlayTextFieldCompletionTest, ATapOnARowAcceptsIt) {
    type(u"h");
    field->setFocused(true);
    // Lays out the list, so that y 30 falls between 24 and 48, which is row 1.
    render();
    const auto& pane = field->getPopupListPane();
    zemUI::HitTestEventArg over;
    over.location = {20, 30};  // the second row of 24
    over.inside = true;
    pane->handleHitTest(over);
    zemUI::TouchEventArg tap;
    tap.location = over.location;
    tap.button = zemUI::MouseButton::Left;
    tap.action = zemUI::TouchAction::Tapped;
    pane->handleTouch(tap);
    EXPECT_EQ(accepted, (std::vector<std::string>{"1 hepar"}));
    EXPECT_EQ(field->getText(), cString("hepar"));
    EXPECT_FALSE(field->isCompletionPopupShowing());
}

// An open popup takes the first Enter for itself, so the return handler is not called. With the
// popup closed the second Enter reaches the handler.
TEST_F(cOverlayTextFieldCompletionTest, EnterWithoutASelectedRowOnlyClosesThePopup) {
    int returns = 0;
    field->setReturnHandler([&returns] { ++returns; });
    field->setFocused(true);
    field->handleKeyEvent(typedKey(u'\r'));
    EXPECT_FALSE(field->isCompletionPopupShowing());
    EXPECT_EQ(returns, 0);
    EXPECT_TRUE(accepted.empty());
    field->handleKeyEvent(typedKey(u'\r'));
    EXPECT_EQ(returns, 1);
}

// Clearing the provider empties an open list at the next change of the text but does not close it.
// Once it has been closed, a missing provider keeps it from opening.
TEST_F(cOverlayTextFieldCompletionTest, AClearedProviderGivesNoCandidates) {
    field->setFocused(true);
    ASSERT_EQ(rows(), 4u);
    field->setCompletionProvider(nullptr);
    type(u"he");
    EXPECT_EQ(rows(), 0u);
    EXPECT_TRUE(field->isCompletionPopupShowing()) << "the popup made before stays up";
    field->handleKeyEvent(typedKey(u'\x1B'));
    advance(500ms);
    field->showCompletionPopup();
    EXPECT_FALSE(field->isCompletionPopupShowing()) << "without a provider nothing is shown";
}

// The call for "x" sets the text to "xy" from inside the provider. That nested change must not ask
// again, or calls would be 2. The list keeps what the outer call returned, so row 0 is "x"
// although the field holds "xy".
TEST_F(cOverlayTextFieldCompletionTest, AProviderThatChangesTheTextIsNotAskedAgainMeanwhile) {
    field->setFocused(true);
    int calls = 0;
    // Replaced after the focus, so the fixture's provider served the first showing and calls
    // counts from the typing on.
    field->setCompletionProvider([&](const cString& text) {
        ++calls;
        if (text == cString("x")) field->setText(cString("xy"));
        return std::vector<cString>{text};
    });
    type(u"x");
    EXPECT_EQ(field->getText(), cString("xy"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(field->getPopupDataSource()->getText(zemUI::IndexPath(0), 0), cString("x"));
}

// Options are held as std::any, and std::any_cast needs the exact stored type, so a wrong one
// shows up where the option is read and not in setPopupOptions.
TEST_F(cOverlayTextFieldCompletionTest, OptionsOfAnotherTypeThrowBadAnyCast) {
    field->setPopupOptions({{Field::kPopupLinesPerRow, std::string("2")}});
    EXPECT_THROW(field->showCompletionPopup(), std::bad_any_cast);

    auto other = std::make_shared<Field>(false);
    other->setCompletionProvider([this](const cString& text) { return provide(text); });
    layer->insertControl(other, zemUI::cOverlayControlContainer::kAppend);
    // Shown first with valid options, since margins are read by the layout. The int set afterwards
    // is then met by layoutCompletionPopup, which expects an Inset.
    other->showCompletionPopup();
    other->setPopupOptions({{Field::kPopupMargins, 4}});
    EXPECT_THROW(other->layoutCompletionPopup(), std::bad_any_cast);
}

// When the popup is made, the field fills entries that its popup theme lacks from its own: colour
// 10 comes from the field's 11 and metric 13 from its 17. An entry already present, such as colour
// 5, is kept.
TEST_F(cOverlayTextFieldCompletionTest, ThePopupThemeIsCompletedFromTheFieldsColours) {
    theme.setColor(54, {0.54f, 0, 0, 1});
    theme.setColor(11, {0.11f, 0, 0, 1});
    theme.setMetric(17, 7);
    auto shared = std::make_shared<zemUI::cOverlayControlTheme>();
    shared->setColor(5, {0, 0, 1, 1});
    field->setPopupTheme(shared);
    field->setFocused(true);

    // The container uses the very object that was passed in. The missing entries are written into
    // it, so other holders of the same theme see them too.
    EXPECT_EQ(field->getPopupContainer()->getCustomTheme(), shared);
    EXPECT_EQ(shared->getColor(5), zemMath::Color4<float>(0, 0, 1, 1)) << "its own entries stay";
    EXPECT_EQ(shared->getColor(10), zemMath::Color4<float>(0.11f, 0, 0, 1));
    EXPECT_EQ(shared->getMetric(13), 7);
    EXPECT_EQ(field->getPopupListPane()->getThemeColor(5), zemMath::Color4<float>(0, 0, 0, 0));

    auto plain = std::make_shared<Field>(false);
    plain->setCompletionProvider([this](const cString& text) { return provide(text); });
    layer->insertControl(plain, zemUI::cOverlayControlContainer::kAppend);
    plain->showCompletionPopup();
    // Without a popup theme of its own, the field supplies colour 5 from its colour 54.
    EXPECT_EQ(plain->getPopupContainer()->getThemeColor(5), zemMath::Color4<float>(0.54f, 0, 0, 1));
}

// The controller keeps the popup after the field is gone, so the popup and its source must cope
// without their owner.
TEST_F(cOverlayTextFieldCompletionTest, AFieldGoneWhileItsPopupShowsOrClosesIsNotTouched) {
    field->showCompletionPopup();
    const auto container = field->getPopupContainer();
    const auto source = field->getPopupDataSource();
    layer->removeControl(field);
    field.reset();
    ASSERT_EQ(controller->getPopupStack().size(), 1u) << "the controller still shows it";
    render();
    // With the field gone there is no provider to ask, so the reload gives an empty list instead
    // of four rows.
    source->reloadCandidates(cString("h"));
    EXPECT_EQ(source->numberOfRows(), 0u);

    // Here the field goes away inside the closing period. The advance at the end runs the clock
    // past it, and the test passes if that does not reach into the destroyed field.
    auto closing = std::make_shared<Field>(false);
    closing->setCompletionProvider([this](const cString& text) { return provide(text); });
    layer->insertControl(closing, zemUI::cOverlayControlContainer::kAppend);
    closing->setFocused(true);
    closing->handleKeyEvent(typedKey(u'\x1B'));
    layer->removeControl(closing);
    closing.reset();
    advance(500ms);
}

}  // namespace
