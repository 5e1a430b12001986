#include "platform/win32/widgets/tests/TextFieldTestSupport.h"

#include "platform/win32/widgets/cNativeTextField.h"
#include "platform/win32/SystemTheme.h"

#include "ui/overlay/table/IndexPath.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/widgets/cTextField.h"
#include "ui/windows/cPopupWindow.h"

#include "core/cExceptionBase.h"
#include "core/math/Inset.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace zemUI;
using namespace std::chrono_literals;
using zemUITest::saveSnapshot;
using zemUITest::screenPoint;

// Virtual-key codes the host headers leave out.
constexpr int kVkEscape = 0x1B;
constexpr int kVkPrior = 0x21;
constexpr int kVkNext = 0x22;

class TextFieldCompletionTest : public zemUITest::cTextFieldPeerTest {
protected:
    // The list draws in the current overlay theme, which start-up chooses.
    void SetUp() override {
        mSavedTheme = getCurrentTheme();
        setCurrentTheme(currentOverlayTheme().get());
        cTextFieldPeerTest::SetUp();
    }
    void TearDown() override {
        cTextFieldPeerTest::TearDown();
        setCurrentTheme(mSavedTheme);
    }
    cOverlayControlTheme* mSavedTheme = nullptr;

    // Words that begin with the text typed.
    static std::vector<cString> words(const cString& typed) {
        std::vector<cString> rows;
        for (const char* word : {"apple", "apricot", "banana"})
            if (std::string(word).rfind(typed.toStdString(), 0) == 0) rows.emplace_back(word);
        return rows;
    }

    static std::shared_ptr<cOverlayControlGraphicsView2D> viewOf(cPopupWindow& popup) {
        return popup.getComponents().empty()
                   ? nullptr
                   : std::dynamic_pointer_cast<cOverlayControlGraphicsView2D>(popup.getComponents()[0]);
    }

    static bool shown(const cNativeTextField& peer) {
        const auto popup = peer.getCompletionPopup();
        return popup && popup->isDisplayable() && popup->isVisible();
    }

    // The popup window hides for good only after a while (a click on what
    // opened it must not open it again at once).
    void afterAWhile() { display.advance(1s); }
};

// Completion option 0 and the popup it gives: its size, and where it lies
// against the field's window (2, 20, 60 × 22 in the top-level here): 6
// below the anchor, whose left and lower edges the inset moves.
struct sPlacementCase {
    const char* name;
    std::any inset;
    int x, y, width, height;
    bool throws;
};

TEST_F(TextFieldCompletionTest, PopupSitsBelowTheFieldAsOptionZeroSays) {
    const sPlacementCase cases[] = {
        // Below the field's 21 units of height.
        {"absent", std::any(), 2, 47, 60, 300, false},
        {"inset", std::any(zemMath::Inset<int>(3, 4, 5, 6)), 5, 51, 52, 290, false},
        {"not an inset", std::any(7), 0, 0, 0, 0, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto field = std::make_shared<cTextField>();
        field->setCompletionProvider([](const cString& typed) {
            return std::vector<cString>{typed + cString("1"), typed + cString("2")};
        });
        add(field);
        clickInto(*field);
        type(u"a");
        auto& peer = peerOf(*field);
        auto popup = peer.getCompletionPopup();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->isDisplayable());
        if (row.inset.has_value()) field->setCompletionOption(cTextField::kOptionPopupInset, row.inset);
        if (row.throws) {
            EXPECT_THROW(field->refreshCompletions(), std::bad_any_cast);
        } else {
            field->refreshCompletions();
            const auto& bounds = popup->getBounds();
            EXPECT_EQ(bounds.x, kLeft + row.x);
            EXPECT_EQ(bounds.y, kTop + row.y);
            EXPECT_EQ(bounds.width, row.width);
            EXPECT_EQ(bounds.height, row.height);
        }
        EXPECT_EQ(popup->getPreferredSide(), cPopupWindow::sideBelow);
        if (!row.inset.has_value()) {
            // The field moves and narrows: the shown popup follows.
            root->setInsets({12, 20, 2, 22});
            display.runUntilIdle();
            EXPECT_EQ(popup->getBounds().x, kLeft + 12);
            EXPECT_EQ(popup->getBounds().width, 50);
            root->setInsets({2, 20, 2, 22});
            display.runUntilIdle();
        }
        // A field that is no longer displayable drops its popup.
        field->setDisplayable(false);
        display.runUntilIdle();
        EXPECT_FALSE(popup->isDisplayable());
        EXPECT_EQ(peer.getCompletionPopup(), nullptr);
        root->removeComponent(field);
        display.runUntilIdle();
    }
}

// The focus opens the list for the text so far, each edit filters it (an
// empty answer leaves it open), a click on a row applies it at once, and
// the focus leaving hides it.
TEST_F(TextFieldCompletionTest, ListFollowsTheProviderAndAClickAppliesARow) {
    auto field = std::make_shared<cTextField>();
    std::vector<std::string> log;
    field->completionChosen.addListener(1, [&log](int row, const cString& text) {
        log.push_back("chosen " + std::to_string(row) + " " + text.toStdString());
    });
    std::vector<std::string> asked;
    // Asking again from inside the provider asks nothing more.
    cTextField* const raw = field.get();
    field->setCompletionProvider([&asked, raw](const cString& typed) {
        asked.push_back(typed.toStdString());
        if (typed == u"apx") raw->refreshCompletions();
        return words(typed);
    });
    field->setCompletionOption(cTextField::kOptionMinimumRowHeight, 30);
    field->setCompletionOption(cTextField::kOptionLinesPerRow, 2);
    // 60 high: small enough to look at.
    field->setCompletionOption(cTextField::kOptionPopupInset, zemMath::Inset<int>(0, 0, 0, 240));
    add(field);
    auto& peer = peerOf(*field);
    EXPECT_EQ(peer.getCompletionPopup(), nullptr);
    EXPECT_TRUE(asked.empty());

    clickInto(*field);
    auto popup = peer.getCompletionPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(shown(peer));
    const auto pane = peer.getCompletionPane();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->numberOfRows(), 3);
    EXPECT_EQ(pane->getLinesPerRow(), 2);
    EXPECT_GE(pane->rowRect(0, 0, true).height, 30.0f);
    const auto view = viewOf(*popup);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getContent(), pane);
    EXPECT_EQ(popup->getInsets(), zemMath::Inset<int>(4, 4, 4, 4));
    EXPECT_EQ(host::getFocus(), field->getNativeHandle());

    type(u"ap");
    EXPECT_EQ(pane->numberOfRows(), 2);
    type(u"x");
    EXPECT_EQ(pane->numberOfRows(), 0);
    EXPECT_TRUE(shown(peer));
    type(u"\b");
    EXPECT_EQ(pane->numberOfRows(), 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"", "a", "ap", "apx", "ap"}));
    try {
        pane->getDataSource()->getText(IndexPath(), 0);
        ADD_FAILURE() << "a path without indices names no row";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, cString("IndexPath::operator size_t - indices are null"));
    }
    saveSnapshot(top, "focusedFieldWithCompletions");
    saveSnapshot(popup->getNativeHandle(), "completionPopup");

    // The second row's top: the 60-unit popup shows only part of it.
    const auto row = pane->rowRect(1, 0, true);
    display.click(host::VK_LBUTTON,
                  screenPoint(view->getNativeHandle(), static_cast<int>(row.x) + 10,
                              static_cast<int>(std::lround(row.y)) + 5));
    display.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"chosen 1 apricot"}));
    EXPECT_EQ(field->getText(), u"apricot");
    EXPECT_EQ(controlText(*field), "apricot");
    EXPECT_EQ(field->getSelectionStart(), 0);
    EXPECT_EQ(field->getSelectionEnd(), 7);
    EXPECT_FALSE(shown(peer));
    EXPECT_EQ(host::getFocus(), field->getNativeHandle());

    afterAWhile();
    type(u"\b");
    EXPECT_TRUE(shown(peer));
    host::setFocus(top);
    display.runUntilIdle();
    EXPECT_FALSE(shown(peer));
}

// The list as a user sees it: the rows' words in the popup below the
// field, the row the keys select marked.
TEST_F(TextFieldCompletionTest, TheListShowsItsRowsAndTheSelectedOne) {
    auto field = std::make_shared<cTextField>();
    field->setCompletionProvider(words);
    // 160 wide and 64 high: wider than the field, for the words to fit.
    field->setCompletionOption(cTextField::kOptionPopupInset, zemMath::Inset<int>(0, 0, -100, 236));
    add(field);
    clickInto(*field);
    type(u"ap");
    auto& peer = peerOf(*field);
    ASSERT_TRUE(shown(peer));
    const host::HWND popup = peer.getCompletionPopup()->getNativeHandle();
    const auto before = host::takeSnapshot(popup);
    ASSERT_TRUE(before);
    EXPECT_GT(zemUITest::inkIn(*before, popup, viewOf(*peer.getCompletionPopup())->getNativeHandle()), 20)
        << "the words are drawn";
    key(host::VK_DOWN);
    saveSnapshot(popup, "completionList");
    const auto after = host::takeSnapshot(popup);
    ASSERT_TRUE(after);
    // Inside the first row, right of its word, the selection's colour.
    const auto row = peer.getCompletionPane()->rowRect(0, 0, true);
    const int x = 5 + static_cast<int>(row.x + row.width * 0.75f);
    const int y = 5 + static_cast<int>(row.y + row.height / 2);
    EXPECT_NE(zemUITest::pixelAt(*after, x, y), zemUITest::pixelAt(*before, x, y));
}

// The focus work (the list, the whole text selected) and the hiding after
// the focus leaves come after the message at hand; a field gone meanwhile
// hears nothing of them.
TEST_F(TextFieldCompletionTest, FocusWorkComesAfterTheMessageAtHand) {
    auto field = std::make_shared<cTextField>();
    field->setText(cString("ap"));
    field->setSelectAllOnFocus(true);
    field->setCompletionProvider(words);
    add(field);
    auto& peer = peerOf(*field);
    host::setFocus(field->getNativeHandle());
    EXPECT_EQ(peer.getCompletionPopup(), nullptr);
    EXPECT_EQ(field->getSelectionStart(), -1);
    display.runUntilIdle();
    EXPECT_TRUE(shown(peer));
    EXPECT_EQ(field->getSelectionStart(), 0);
    EXPECT_EQ(field->getSelectionEnd(), 2);

    host::setFocus(top);
    EXPECT_TRUE(shown(peer));
    display.runUntilIdle();
    EXPECT_FALSE(shown(peer));

    afterAWhile();
    host::setFocus(field->getNativeHandle());
    display.runUntilIdle();
    ASSERT_TRUE(shown(peer));
    host::setFocus(top);
    // Gone before its hiding comes due.
    field->setDisplayable(false);
    root->removeComponent(field);
    field.reset();
    display.runUntilIdle();
}

// Each accept bit alone: 1 puts the row in (all selected) and leaves the
// popup, 2 hides it and leaves the text; either way the choice is
// announced once.
TEST_F(TextFieldCompletionTest, AcceptBitsActAlone) {
    struct sCase {
        int mode;
        const char16_t* text;
        bool selectedAll;
        bool stillShown;
    };
    for (const sCase& c : {sCase{0, u"ap", false, true}, sCase{1, u"apricot", true, true},
                           sCase{2, u"ap", false, false}, sCase{3, u"apricot", true, false}}) {
        SCOPED_TRACE(c.mode);
        auto field = std::make_shared<cTextField>();
        field->setCompletionProvider(words);
        field->setCompletionAcceptMode(c.mode);
        int chosen = 0;
        field->completionChosen.addListener(1, [&chosen](int, const cString&) { ++chosen; });
        add(field);
        clickInto(*field);
        type(u"ap");
        auto& peer = peerOf(*field);
        ASSERT_TRUE(shown(peer));
        peer.chooseCompletion(1);
        display.runUntilIdle();
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(field->getText(), c.text);
        EXPECT_EQ(field->getSelectionStart(), c.selectedAll ? 0 : -1);
        EXPECT_EQ(shown(peer), c.stillShown);
        // A row outside the list chooses nothing.
        peer.chooseCompletion(5);
        peer.chooseCompletion(-1);
        EXPECT_EQ(chosen, 1);
        root->removeComponent(field);
        display.runUntilIdle();
    }
}

// The list's keys, step by step on 30 rows of which the popup shows 5:
// what each key does to the popup and whether the field's own listeners
// (and the control) still see it.
TEST_F(TextFieldCompletionTest, KeysSteerTheListAsTheTableSays) {
    auto field = std::make_shared<cTextField>();
    field->setCompletionProvider([](const cString&) {
        std::vector<cString> rows;
        for (int i = 0; i < 30; ++i) rows.emplace_back(("row " + std::to_string(i)).c_str());
        return rows;
    });
    field->setCompletionOption(cTextField::kOptionMinimumRowHeight, 20);
    std::vector<std::string> chosen;
    field->completionChosen.addListener(
        1, [&chosen](int, const cString& text) { chosen.push_back(text.toStdString()); });
    // "p" pressed or "t" typed, and the key type.
    std::string reached;
    field->keyEvent.addListener(1, [&reached](const cKeyEvent& event, KeyEventAction&) {
        if (event.action() == KeyEventKind::Released) return;
        reached += (reached.empty() ? "" : " ") + std::string(event.action() == KeyEventKind::Typed ? "t" : "p") +
                   std::to_string(event.keyType());
    });
    const auto press = [this](int virtualKey, const char16_t* typed) {
        display.keyDown(virtualKey);
        display.runUntilIdle();
        // The loop here translates no keys: the character comes as its own.
        if (*typed != u'\0') display.character(*typed);
        display.runUntilIdle();
        display.keyUp(virtualKey);
        display.runUntilIdle();
    };
    // Completion off: the popup is never built, and every key passes.
    field->setCompletionEnabled(false);
    add(field);
    clickInto(*field);
    auto& peer = peerOf(*field);
    for (const int virtualKey : {host::VK_DOWN, kVkNext, host::VK_UP})
        key(virtualKey);
    press(host::VK_RETURN, u"\r");
    press(kVkEscape, u"\x1b");
    EXPECT_EQ(reached, "p21 p47 p73 p25 t25 p27 t27");
    EXPECT_EQ(peer.getCompletionPopup(), nullptr);

    field->setCompletionEnabled(true);
    afterAWhile();
    clickInto(*field);
    ASSERT_TRUE(shown(peer));
    const auto pane = peer.getCompletionPane();
    // Five rows in view.
    const float pitch = pane->rowRect(1, 0, true).y - pane->rowRect(0, 0, true).y;
    field->setCompletionOption(cTextField::kOptionPopupInset,
                               zemMath::Inset<int>(0, 0, 0, 300 - static_cast<int>(5 * pitch) - 8));
    field->refreshCompletions();
    display.runUntilIdle();
    ASSERT_EQ(pane->getTableItemCapacity(), 5);

    struct sStep {
        const char* name;
        int virtualKey;
        const char16_t* typed;  // the key's character, if any
        int selected;           // afterwards; -1 for none
        bool shownAfter;
        const char* reached;    // what the field's listeners saw
    };
    const sStep steps[] = {
        {"Down with nothing selected", host::VK_DOWN, u"", 0, true, ""},
        {"Down", host::VK_DOWN, u"", 1, true, ""},
        {"Up", host::VK_UP, u"", 0, true, ""},
        {"Up from the first wraps", host::VK_UP, u"", 29, true, ""},
        {"Down on the last row", host::VK_DOWN, u"", 0, true, ""},
        {"Page Down", kVkNext, u"", 5, true, ""},
        {"Page Up", kVkPrior, u"", 0, true, ""},
        {"Up to the last", host::VK_UP, u"", 29, true, ""},
        {"Page Down on the last row", kVkNext, u"", 0, true, ""},
        {"Left passes", host::VK_LEFT, u"", 0, true, "p38"},
        {"Escape hides", kVkEscape, u"\x1b", 0, false, "p27"},
        {"Escape while hidden passes", kVkEscape, u"\x1b", 0, false, "p27 t27"},
        {"Down while hidden shows", host::VK_DOWN, u"", -1, true, ""},
        {"Return with nothing selected hides", host::VK_RETURN, u"\r", -1, false, "p25"},
        {"Page Down while hidden shows", kVkNext, u"", -1, true, ""},
        {"Page Down with nothing selected", kVkNext, u"", 0, true, ""},
        {"Page Down again", kVkNext, u"", 5, true, ""},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.name);
        reached.clear();
        afterAWhile();
        press(step.virtualKey, step.typed);
        EXPECT_EQ(peer.selectedCompletionRow(), step.selected);
        EXPECT_EQ(shown(peer), step.shownAfter);
        EXPECT_EQ(reached, step.reached);
    }
    EXPECT_TRUE(chosen.empty());

    // Return on a selected row chooses it.
    key(host::VK_DOWN);
    press(host::VK_RETURN, u"\r");
    EXPECT_EQ(chosen, (std::vector<std::string>{"row 6"}));
    EXPECT_EQ(field->getText(), u"row 6");
    EXPECT_FALSE(shown(peer));

    // Dropped with the window: Down and Page Down do nothing, and go no
    // further, until a click builds the popup again.
    field->setDisplayable(false);
    field->setDisplayable(true);
    display.runUntilIdle();
    EXPECT_EQ(peer.getCompletionPopup(), nullptr);
    reached.clear();
    for (const host::WPARAM virtualKey : {host::VK_DOWN, kVkNext})
        host::sendMessage(field->getNativeHandle(), host::WM_KEYDOWN, virtualKey, 0);
    display.runUntilIdle();
    EXPECT_EQ(reached, "");
    EXPECT_EQ(peer.getCompletionPopup(), nullptr);
    afterAWhile();
    clickInto(*field);
    EXPECT_TRUE(shown(peer));
}

}  // namespace
