#include "platform/win32/dialogs/cTaskDialogWindow.h"

#include "platform/win32/installNativePeers.h"
#include "platform/win32/cWIN32Component.h"
#include "platform/win32/detail/DarkTaskDialogs.h"
#include "platform/win32/detail/DarkThemeHooks.h"
#include "platform/win32/nativeRoutines.h"
#include "platform/win32/dialogs/cTaskDialogButton.h"
#include "platform/win32/dialogs/cTaskDialogIcon.h"
#include "platform/win32/dialogs/showTaskDialog.h"
#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"
#include "platform/win32/tests/HostWindowFixture.h"

#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cLabel.h"
#include "ui/windows/cFrame.h"

#include "core/testing/LocaleTestSupport.h"

#include "host/gdi/controls/standardControls.h"
#include "host/gdi/uxtheme.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/taskDialogs.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;

constexpr int kTaskDialogTestEscapeKey = 0x1B;
constexpr int kTaskDialogTestTabKey = 0x09;

// A dialog of the program's own over a shown frame, driven as a user would:
// clicks at the buttons' places, keys to the focus.
class cTaskDialogWindowTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        installNativePeers();
        owner = cFrame::create(u"Owner");
        owner->setBounds({100, 80, 640, 480});
        owner->setDisplayable(true);
    }
    void TearDown() override {
        if (window && window->isDisplayable()) window->setDisplayable(false);
        owner->setDisplayable(false);
        display.runUntilIdle();
        cLocaleFixture::TearDown();
    }

    // Shows the dialog of a question without waiting for its answer.
    void show(QuestionOptionSet optionSet, QuestionMessageType messageType, const char16_t* verification = u"",
              int shieldButton = 0) {
        cOptionPaneOptions question(owner, u"The bookmark has unsaved changes. Save them before closing?",
                                    u"Bookmarks", optionSet, messageType);
        question.setVerificationText(verification);
        window = std::make_shared<cTaskDialogWindow>(makeTaskDialogConfig(question), owner);
        window->showModal({});
        display.runUntilIdle();
        ASSERT_TRUE(window->isDisplayable());
        if (shieldButton != 0)
            host::sendMessage(window->getNativeHandle(), host::TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE,
                              static_cast<host::WPARAM>(shieldButton), 1);
    }

    void click(const std::shared_ptr<cComponent>& component) {
        ASSERT_TRUE(component);
        const host::HWND handle = component->getNativeHandle();
        ASSERT_NE(handle, nullptr);
        host::RECT client;
        ASSERT_TRUE(host::getClientRect(handle, client));
        display.click(host::VK_LBUTTON, zemUITest::screenPoint(handle, client.right / 2, client.bottom / 2));
        display.runUntilIdle();
    }

    void type(char16_t unit) {
        display.character(unit);
        display.runUntilIdle();
    }

    std::vector<int> buttonIds() const { return buttonIdsOf(*window); }

    static std::vector<int> buttonIdsOf(const cTaskDialogWindow& dialog) {
        std::vector<int> ids;
        for (const auto& button : dialog.getButtons()) ids.push_back(button->getButtonId());
        return ids;
    }

    host::cHeadlessDisplay display;
    std::shared_ptr<cFrame> owner;
    std::shared_ptr<cTaskDialogWindow> window;
};

TEST_F(cTaskDialogWindowTest, ShowsCustomButtonsFirstAndSizesToItsContent) {
    show(10, 3, u"Do not ask again");
    EXPECT_EQ(buttonIds(), (std::vector<int>{1236, 1237, host::IDCANCEL}));
    std::vector<std::string> texts;
    for (const auto& button : window->getButtons()) texts.push_back(button->getText().utf8());
    EXPECT_EQ(texts, (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
    ASSERT_TRUE(window->getIcon());
    EXPECT_EQ(window->getIcon()->getIcon(), TaskDialogIcon::Warning);
    ASSERT_TRUE(window->getVerificationBox());
    EXPECT_FALSE(window->getVerificationBox()->isSelected());

    // Every part lies inside the client area, and the buttons in a row at
    // the bottom right, below the message and the check box.
    host::RECT client;
    ASSERT_TRUE(host::getClientRect(window->getNativeHandle(), client));
    host::POINT origin{0, 0};
    ASSERT_TRUE(host::clientToScreen(window->getNativeHandle(), origin));
    const auto inside = [&](const std::shared_ptr<cComponent>& part) {
        host::RECT rect;
        EXPECT_TRUE(host::getWindowRect(part->getNativeHandle(), rect));
        return host::RECT{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y};
    };
    const host::RECT message = inside(window->getMessageLabel());
    const host::RECT box = inside(window->getVerificationBox());
    const host::RECT last = inside(window->getButtons().back());
    EXPECT_GE(message.left, 12 + 32) << "the message is right of the icon";
    EXPECT_GT(message.bottom - message.top, 14) << "the long message wraps onto a second line";
    EXPECT_GE(box.top, message.bottom);
    EXPECT_GE(inside(window->getButtons().front()).top, box.bottom);
    EXPECT_EQ(last.right, client.right - 12);
    EXPECT_EQ(last.bottom, client.bottom - 12);
    EXPECT_LE(message.right, client.right);

    // Centred over its owner, which it keeps disabled.
    const Rectangle<int>& bounds = window->getBounds();
    EXPECT_EQ(bounds.x, 100 + (640 - bounds.width) / 2);
    EXPECT_EQ(bounds.y, 80 + (480 - bounds.height) / 2);
    EXPECT_FALSE(owner->isEnabled());

    zemUITest::saveSnapshot(window->getNativeHandle(), "task-dialog");
}

// Under a window manager the frame is the manager's, told once the window
// is up: the client area stays what the content asks, with every part in
// it, and a later fit keeps the frame outside it.
TEST_F(cTaskDialogWindowTest, UnderAWindowManagersFrameTheClientAreaHoldsTheContent) {
    host::setNativeFrames(true);
    show(10, 3, u"Do not ask again");
    const host::HWND handle = window->getNativeHandle();
    host::RECT before;
    ASSERT_TRUE(host::getClientRect(handle, before));
    // As the X11 display gives the extents: the window rectangle grows
    // around the client area, and its frame changed.
    const host::RECT extents{1, 20, 1, 1};
    ASSERT_TRUE(host::setNativeFrameInsets(handle, extents));
    host::RECT rect;
    ASSERT_TRUE(host::getWindowRect(handle, rect));
    host::setWindowPos(handle, nullptr, rect.left - extents.left, rect.top - extents.top,
                       rect.right - rect.left + extents.left + extents.right,
                       rect.bottom - rect.top + extents.top + extents.bottom,
                       host::SWP_NOZORDER | host::SWP_NOACTIVATE | host::SWP_FRAMECHANGED);
    display.runUntilIdle();
    // Placed again over its owner with its bounds, frame and all.
    window->setBounds(window->getBounds());
    display.runUntilIdle();

    host::RECT client;
    ASSERT_TRUE(host::getClientRect(handle, client));
    EXPECT_EQ(client, before) << "the client area is the content's size";
    host::POINT origin{0, 0};
    ASSERT_TRUE(host::clientToScreen(handle, origin));
    const auto inside = [&](const std::shared_ptr<cComponent>& part) {
        host::RECT partRect;
        EXPECT_TRUE(host::getWindowRect(part->getNativeHandle(), partRect));
        return partRect.left >= origin.x && partRect.top >= origin.y && partRect.right <= origin.x + client.right &&
               partRect.bottom <= origin.y + client.bottom;
    };
    EXPECT_TRUE(inside(window->getMessageLabel()));
    EXPECT_TRUE(inside(window->getVerificationBox()));
    for (const auto& button : window->getButtons()) EXPECT_TRUE(inside(button)) << button->getText().utf8();
    host::setNativeFrames(false);
}

TEST_F(cTaskDialogWindowTest, WithoutAnOwnerItIsCentredOnTheMonitor) {
    const cOptionPaneOptions question(nullptr, u"The bookmark has unsaved changes. Save them before closing?",
                                      u"Bookmarks", 10, 3);
    window = std::make_shared<cTaskDialogWindow>(makeTaskDialogConfig(question), nullptr);
    window->showModal({});
    display.runUntilIdle();
    ASSERT_TRUE(window->isDisplayable());
    // The headless display's one monitor, 1920 x 1080 at 96 DPI, with the
    // dialog at the size its content gave it.
    const Rectangle<int>& bounds = window->getBounds();
    EXPECT_GT(bounds.width, 0);
    EXPECT_EQ(bounds.x, 960 - bounds.width / 2);
    EXPECT_EQ(bounds.y, 540 - bounds.height / 2);
}

TEST_F(cTaskDialogWindowTest, DefaultButtonLooksTheDefaultHasTheFocusAndAnswersEnter) {
    struct sCase {
        QuestionOptionSet optionSet;
        int defaultButton;
    };
    // Set 14 names no default: the first button is.
    for (const auto& c : {sCase{10, 1236}, sCase{6, host::IDRETRY}, sCase{14, 1240}}) {
        SCOPED_TRACE(c.optionSet);
        show(c.optionSet, 0);
        const auto button = window->findButton(c.defaultButton);
        ASSERT_TRUE(button);
        EXPECT_EQ(window->getDefaultButton(), button);
        const auto* peer = dynamic_cast<const cNativeOwnerDrawnButton*>(button->getPeer().get());
        ASSERT_NE(peer, nullptr);
        EXPECT_TRUE(peer->isDefaultButton());
        EXPECT_EQ(host::getFocus(), button->getNativeHandle());
        display.keyDown(host::VK_RETURN);
        type(u'\r');
        display.keyUp(host::VK_RETURN);
        EXPECT_EQ(window->getPressedButton(), c.defaultButton);
        EXPECT_FALSE(window->isDisplayable());
        EXPECT_TRUE(owner->isEnabled());
    }
}

// A keyboard user's No: Tab moves the focus and the default look to No,
// which Enter then answers, also after the dialog lost the activation to
// another program and got it back.
TEST_F(cTaskDialogWindowTest, TheFocusedButtonAnswersEnterAndKeepsTheFocusAcrossActivation) {
    show(2, 4, u"Do not ask again");
    const auto yes = window->findButton(host::IDYES);
    const auto no = window->findButton(host::IDNO);
    ASSERT_TRUE(yes && no);
    const auto looksDefault = [](const std::shared_ptr<cTaskDialogButton>& button) {
        const auto* peer = dynamic_cast<const cNativeOwnerDrawnButton*>(button->getPeer().get());
        return peer != nullptr && peer->isDefaultButton();
    };
    display.keyDown(kTaskDialogTestTabKey);
    type(u'\t');
    display.keyUp(kTaskDialogTestTabKey);
    EXPECT_EQ(host::getFocus(), no->getNativeHandle());
    EXPECT_EQ(window->getDefaultButton(), no);
    EXPECT_TRUE(looksDefault(no));
    EXPECT_FALSE(looksDefault(yes));

    host::activateFromDisplay(nullptr);
    display.runUntilIdle();
    EXPECT_EQ(host::getFocus(), nullptr);
    host::activateFromDisplay(window->getNativeHandle());
    display.runUntilIdle();
    EXPECT_EQ(host::getFocus(), no->getNativeHandle());

    display.keyDown(host::VK_RETURN);
    type(u'\r');
    display.keyUp(host::VK_RETURN);
    EXPECT_EQ(window->getPressedButton(), host::IDNO);
    EXPECT_FALSE(window->isDisplayable());
}

TEST_F(cTaskDialogWindowTest, ClickOnACustomButtonAnswersItWithTheCheckBoxsState) {
    show(10, 3, u"Do not ask again");
    click(window->getVerificationBox());
    EXPECT_TRUE(window->getVerificationBox()->isSelected());
    EXPECT_TRUE(window->isDisplayable()) << "the check box closes nothing";
    click(window->findButton(1237));
    EXPECT_EQ(window->getPressedButton(), 1237);
    EXPECT_TRUE(window->isVerificationChecked());
    EXPECT_FALSE(window->isDisplayable());
}

TEST_F(cTaskDialogWindowTest, EscapeAndTheCloseBoxCancelOnlyWithACancelButton) {
    struct sCase {
        const char* name;
        QuestionOptionSet optionSet;
        bool closeBox;
        int answered;  // 0: still open
    };
    const sCase cases[] = {{"escape", 5, false, host::IDCANCEL},
                           {"closeBox", 12, true, host::IDCANCEL},
                           {"escapeWithoutCancel", 14, false, 0},
                           {"closeBoxWithoutCancel", 2, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.optionSet, 1);
        if (c.closeBox) {
            host::postMessage(window->getNativeHandle(), host::WM_CLOSE, 0, 0);
            display.runUntilIdle();
        } else {
            display.keyDown(kTaskDialogTestEscapeKey);
            type(u'\x1b');
            display.keyUp(kTaskDialogTestEscapeKey);
        }
        EXPECT_EQ(window->getPressedButton(), c.answered);
        EXPECT_EQ(window->isDisplayable(), c.answered == 0);
        if (c.answered != 0) continue;
        // One of its own buttons still closes it.
        click(window->getButtons().back());
        EXPECT_EQ(window->getPressedButton(), window->getButtons().back()->getButtonId());
        EXPECT_FALSE(window->isDisplayable());
    }
}

TEST_F(cTaskDialogWindowTest, ShieldOnlyOnTheElevatedButtonAndOKWithoutButtons) {
    show(3, 4, u"", host::IDYES);
    for (const auto& button : window->getButtons())
        EXPECT_EQ(button->hasShield(), button->getButtonId() == host::IDYES) << button->getButtonId();
    zemUITest::saveSnapshot(window->getNativeHandle(), "task-dialog-shield");
    host::sendMessage(window->getNativeHandle(), host::TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, host::IDYES, 0);
    EXPECT_FALSE(window->findButton(host::IDYES)->hasShield());
    window->pressButton(host::IDNO);
    display.runUntilIdle();

    // An option set outside the table still gets a way out.
    show(99, 2);
    EXPECT_EQ(buttonIds(), std::vector<int>{host::IDOK});
    EXPECT_EQ(std::string(window->getButtons().front()->getText().utf8()), "OK");
    click(window->getButtons().front());
    EXPECT_EQ(window->getPressedButton(), host::IDOK);
}

// What the dark-dialog test's callback does at each notification.
using OwnDialogReaction = std::function<void(host::HWND window, host::UINT notification)>;
host::HRESULT ownDialogCallback(host::HWND window, host::UINT notification, host::WPARAM, host::LPARAM,
                               host::LONG_PTR data) {
    (*reinterpret_cast<OwnDialogReaction*>(data))(window, notification);
    return 0;
}

// Where no display shows the dialog, the host's entry runs the program's
// own window, through the dark hook: the caller's callback hears the
// dialog's life, and the window, its buttons and its check box are
// subclassed and themed dark while it is open.
TEST_F(cTaskDialogWindowTest, ThroughTheTaskDialogEntryItIsADarkTaskDialog) {
    detail::hookTaskDialogIndirect();
    detail::setLightThemeActive(false);
    std::vector<host::UINT> heard;
    bool checked = false;
    OwnDialogReaction reaction = [&](host::HWND dialog, host::UINT notification) {
        heard.push_back(notification);
        if (notification != host::TDN_CREATED) return;
        checked = true;
        const auto shown = std::dynamic_pointer_cast<cTaskDialogWindow>(cWIN32Component::componentOfWindow(dialog));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getOwnerWindow(), owner) << "the owner's top-level window, from its child's window";
        EXPECT_TRUE(detail::themeHooksAttached());
        EXPECT_EQ(detail::darkTaskDialogs().count(dialog), 1u);
        EXPECT_TRUE(detail::isDarkSubclassed(dialog));
        std::vector<host::HWND> buttons;
        host::enumChildWindows(dialog, [&](host::HWND child) {
            if (getWindowClassName(child) == u"Button") buttons.push_back(child);
            return true;
        });
        EXPECT_EQ(buttons.size(), 4u) << "Save, Don't Save, Cancel and the check box";
        for (const host::HWND button : buttons) {
            EXPECT_TRUE(detail::isDarkSubclassed(button));
            EXPECT_EQ(host::windowThemeOf(button), u"DarkMode_Explorer");
        }
        // The elevation message reaches the dialog past the dark subclass.
        host::sendMessage(dialog, host::TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, 1237, 1);
        EXPECT_TRUE(shown->findButton(1237)->hasShield());
        host::postMessage(dialog, host::WM_CLOSE, 0, 0);
    };
    cOptionPaneOptions question(nullptr, u"Save the bookmark?", u"Bookmarks", 10, 3);
    question.setVerificationText(u"Do not ask again");
    host::TASKDIALOGCONFIG config = makeTaskDialogConfig(question);
    // A window inside the owner: its top-level window owns the dialog.
    auto label = std::make_shared<cLabel>(u"Pins");
    owner->insertComponent(label, cContainer::kAppend);
    ASSERT_NE(label->getNativeHandle(), nullptr);
    config.hwndParent = label->getNativeHandle();
    config.pfCallback = &ownDialogCallback;
    config.lpCallbackData = reinterpret_cast<host::LONG_PTR>(&reaction);
    int button = 0;
    host::BOOL verification = 1;
    EXPECT_EQ(host::taskDialogIndirect(config, &button, nullptr, &verification), 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(heard, (std::vector<host::UINT>{host::TDN_DIALOG_CONSTRUCTED, host::TDN_CREATED, host::TDN_DESTROYED}));
    EXPECT_EQ(button, host::IDCANCEL) << "the close box";
    EXPECT_EQ(verification, 0);
    EXPECT_FALSE(detail::themeHooksAttached());
    EXPECT_TRUE(detail::darkTaskDialogs().empty());
    EXPECT_TRUE(display.shownTaskDialogs().empty()) << "not the display's dialog";
    detail::setLightThemeActive(true);
}

// TDM_NAVIGATE_PAGE, sent from the first page's callback as it shows: the
// second page's title, message and buttons take the place of the first's,
// its callback hears it constructed and navigated, its button answers;
// in the dark mode the new page's windows, the message's link window among
// them, are subclassed and themed as the first page's were.
TEST_F(cTaskDialogWindowTest, NavigatingShowsTheNewPageAndTellsItsCallback) {
    detail::hookTaskDialogIndirect();
    detail::setLightThemeActive(false);
    host::TASKDIALOGCONFIG second;
    second.pszWindowTitle = u"Pins";
    second.pszContent = u"Replace the pins of this dataset?";
    second.pButtons = {{2001, u"Replace"}};
    second.dwCommonButtons = host::TDCBF_CANCEL_BUTTON;
    std::vector<host::UINT> secondHeard;
    std::vector<std::u16string> classes;
    bool linkSubclassed = false;
    std::shared_ptr<cTaskDialogWindow> shown;
    OwnDialogReaction secondReaction = [&](host::HWND dialog, host::UINT notification) {
        secondHeard.push_back(notification);
        if (notification != host::TDN_NAVIGATED) return;
        host::enumChildWindows(dialog, [&](host::HWND child) {
            const std::u16string name = getWindowClassName(child);
            if (name == u"Button" || name == u"SysLink") classes.push_back(name);
            if (name == u"SysLink") linkSubclassed = detail::isDarkSubclassed(child);
            return true;
        });
        shown->pressButton(2001);
    };
    second.pfCallback = &ownDialogCallback;
    second.lpCallbackData = reinterpret_cast<host::LONG_PTR>(&secondReaction);
    std::vector<host::UINT> firstHeard;
    OwnDialogReaction firstReaction = [&](host::HWND dialog, host::UINT notification) {
        firstHeard.push_back(notification);
        if (notification != host::TDN_CREATED) return;
        shown = std::dynamic_pointer_cast<cTaskDialogWindow>(cWIN32Component::componentOfWindow(dialog));
        ASSERT_TRUE(shown);
        host::sendMessage(dialog, host::TDM_NAVIGATE_PAGE, 0, reinterpret_cast<host::LPARAM>(&second));
        EXPECT_EQ(std::string(shown->getTitle().utf8()), "Pins");
        EXPECT_EQ(std::string(shown->getMessageLabel()->getText().utf8()), "Replace the pins of this dataset?");
        EXPECT_EQ(buttonIdsOf(*shown), (std::vector<int>{2001, host::IDCANCEL}));
        EXPECT_FALSE(shown->getVerificationBox()) << "the second page has none";
    };
    cOptionPaneOptions question(owner, u"Save the bookmark?", u"Bookmarks", 10, 3);
    question.setVerificationText(u"Do not ask again");
    host::TASKDIALOGCONFIG first = makeTaskDialogConfig(question);
    first.pfCallback = &ownDialogCallback;
    first.lpCallbackData = reinterpret_cast<host::LONG_PTR>(&firstReaction);
    int button = 0;
    EXPECT_EQ(host::taskDialogIndirect(first, &button, nullptr, nullptr), 0);
    EXPECT_EQ(button, 2001);
    EXPECT_EQ(firstHeard, (std::vector<host::UINT>{host::TDN_DIALOG_CONSTRUCTED, host::TDN_CREATED}));
    EXPECT_EQ(secondHeard,
              (std::vector<host::UINT>{host::TDN_DIALOG_CONSTRUCTED, host::TDN_NAVIGATED, host::TDN_DESTROYED}));
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<std::u16string>{u"Button", u"Button", u"SysLink"}))
        << "the old page's windows are gone";
    EXPECT_TRUE(linkSubclassed);
    detail::setLightThemeActive(true);
}

}  // namespace
