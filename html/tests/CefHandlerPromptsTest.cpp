#include "html/CefHandler.h"

#include "html/cAuthenticationDialogRunner.h"
#include "html/sAuthenticationRequest.h"
#include "html/tests/HTMLPaneTestSupport.h"

#include "platform/win32/cWIN32PeerFactory.h"

#include "ui/dialogs/cTextDialog.h"
#include "ui/overlay/OptionPane.h"
#include "ui/widgets/cTextField.h"

#include "core/text/LocalizedString.h"

#include "host/window/monitors.h"
#include "host/window/windowPos.h"

#include <gtest/gtest.h>

#include <optional>

namespace htmlTesting {
namespace {

using zemCore::cString;

// A context menu as the library hands it over.
class cMenuModel final : public CefMenuModel {
public:
    explicit cMenuModel(std::vector<host::sFakeMenuItem> itemsIn) : items(std::move(itemsIn)) {}
    std::size_t GetCount() override { return items.size(); }
    bool AddSeparator() override {
        items.push_back({-1, ""});
        return true;
    }
    bool AddItem(int commandId, const CefString& label) override {
        items.push_back({commandId, label.ToString()});
        return true;
    }
    std::vector<host::sFakeMenuItem> items;

private:
    IMPLEMENT_REFCOUNTING(cMenuModel);
};

class cMenuParams final : public CefContextMenuParams {
public:
    explicit cMenuParams(int flags) : mFlags(flags) {}
    int GetTypeFlags() override { return mFlags; }

private:
    const int mFlags;
    IMPLEMENT_REFCOUNTING(cMenuParams);
};

// Counts the answers a sign-in question gets.
class cCountingAuthCallback final : public CefAuthCallback {
public:
    void Continue(const CefString&, const CefString&) override { ++continued; }
    void Cancel() override { ++cancelled; }
    int continued = 0;
    int cancelled = 0;

private:
    IMPLEMENT_REFCOUNTING(cCountingAuthCallback);
};

// The sign-in dialog as the test plays it: each question kept, the
// scripted answer given.
class cScriptedSignIn final : public zemUI::cAuthenticationDialogRunner {
public:
    zemUI::sAuthenticationAnswer run(const zemUI::sAuthenticationQuestion& question) override {
        questions.push_back(question);
        return answer;
    }
    std::vector<zemUI::sAuthenticationQuestion> questions;
    zemUI::sAuthenticationAnswer answer;
};

std::shared_ptr<zemUI::cNativeHTMLPane> detachedPane() {
    return std::make_shared<zemUI::cNativeHTMLPane>(std::make_shared<zemUI::cHTMLPane>(true));
}

TEST(CefHandlerPromptsTest, PageAndFrameMenusGetRefreshWhichReloadsIgnoringTheCache) {
    const std::string refresh = cString(zemCore::getLocalizedString(746)).toStdString();
    const std::vector<host::sFakeMenuItem> page{{MENU_ID_BACK, "Back"}, {MENU_ID_RELOAD, "Reload"}};
    const struct {
        int flags;
        std::vector<host::sFakeMenuItem> before;
        std::vector<host::sFakeMenuItem> after;
    } rows[] = {
        {CM_TYPEFLAG_PAGE, page, {{MENU_ID_BACK, "Back"}, {MENU_ID_RELOAD, "Reload"}, {-1, ""}, {26500, refresh}}},
        {CM_TYPEFLAG_FRAME, {}, {{26500, refresh}}},
        {CM_TYPEFLAG_PAGE | CM_TYPEFLAG_EDITABLE, {}, {{26500, refresh}}},
        {CM_TYPEFLAG_LINK, page, page},
        {CM_TYPEFLAG_SELECTION | CM_TYPEFLAG_EDITABLE, {}, {}},
    };
    CefRefPtr<zemUI::CefHandler> handler(new zemUI::CefHandler(detachedPane()));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flags);
        CefRefPtr<cMenuModel> model(new cMenuModel(row.before));
        handler->OnBeforeContextMenu(nullptr, nullptr, new cMenuParams(row.flags), model);
        EXPECT_EQ(model->items, row.after);
    }

    cPaneWindow window;
    window.engine->addPage("https://lesson.test/", host::sFakePage{"Lesson", {}, 200, ERR_NONE, ERR_NONE, ""});
    auto pane = window.addPane();
    pane->loadURL(uri("https://lesson.test/"));
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getPeer()->isPageLoaded(); }));
    const auto chosen = window.await(window.engine->showContextMenu(window.onlyBrowser(), CM_TYPEFLAG_PAGE, 26500));
    EXPECT_TRUE(chosen.handledByClient);
    window.settle(4);
    EXPECT_EQ(window.engine->reloads(), (std::vector<host::sFakeReload>{{"https://lesson.test/", true}}));
    // The library's own commands stay the library's.
    const auto back = window.await(window.engine->showContextMenu(window.onlyBrowser(), CM_TYPEFLAG_PAGE,
                                                                  MENU_ID_RELOAD));
    EXPECT_FALSE(back.handledByClient);
    window.settle(4);
    EXPECT_EQ(window.engine->reloads().size(), 2u);
}

// Restores the monitors a test replaced.
class cScopedMonitors {
public:
    explicit cScopedMonitors(const std::vector<host::sMonitorSetup>& monitors) {
        host::enumDisplayMonitors([&](host::HMONITOR monitor, const host::RECT&) {
            host::MONITORINFO info;
            if (host::getMonitorInfo(monitor, info))
                mPrevious.push_back({info.rcMonitor, info.rcWork, host::getDpiForMonitor(monitor)});
            return true;
        });
        EXPECT_TRUE(host::setMonitors(monitors));
    }
    ~cScopedMonitors() { host::setMonitors(mPrevious); }

private:
    std::vector<host::sMonitorSetup> mPrevious;
};

TEST(CefHandlerPromptsTest, OnlyKnownSchemesAskTheUserOverThePanesUpperEdge) {
    cPaneWindow window;
    // After the display's start, which sets its own.
    const cScopedMonitors monitors({{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 144}});
    window.engine->addPage("https://lesson.test/", host::sFakePage{"Lesson", {}, 200, ERR_NONE, ERR_NONE, ""});
    const auto signIn = std::make_shared<cScriptedSignIn>();
    zemUI::installAuthenticationDialogRunner(signIn);
    auto pane = window.addPane({30, 60, 300, 150});
    pane->loadURL(uri("https://lesson.test/"));
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getPeer()->isPageLoaded(); }));
    host::RECT rect;
    ASSERT_TRUE(host::getWindowRect(pane->getPeer()->getNativeWindow(), rect));
    // Its 300 x 150 at 30, 60 in device pixels at 1.5.
    ASSERT_EQ(rect, (host::RECT{45, 90, 495, 315}));

    const struct {
        const char* scheme;
        std::optional<bool> accepted;  // none: no dialog
        bool given;
    } rows[] = {
        {"NTLM", std::nullopt, false}, {"", std::nullopt, false},   {"Basic", std::nullopt, false},
        {"basic", true, true},         {"digest", false, false},    {"negotiate", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scheme);
        signIn->questions.clear();
        signIn->answer = {row.accepted.value_or(false), cString("ada"), cString("lovelace")};
        const auto answer = window.await(
            window.engine->challengeAuthentication(window.onlyBrowser(), {row.scheme, "intranet.test", 443, "Staff"}));
        EXPECT_EQ(answer.given, row.given);
        if (row.given) {
            EXPECT_EQ(answer.username, "ada");
            EXPECT_EQ(answer.password, "lovelace");
        }
        ASSERT_EQ(signIn->questions.size(), row.accepted ? 1u : 0u);
        if (!row.accepted)
            continue;
        const auto& question = signIn->questions.front();
        EXPECT_EQ(question.title, zemCore::getLocalizedString(940));
        EXPECT_EQ(question.message,
                  zemCore::formatLocalizedString(941, cString("<SITE>"), cString("intranet.test")));
        ASSERT_TRUE(question.parent);
        EXPECT_EQ(question.parent->getNativeHandle(), pane->getPeer()->getNativeWindow());
        // In logical pixels: 200 left of the pane's centre, at its top.
        EXPECT_EQ(question.position, (zemMath::Point2<int>(30 + 150 - 200, 60)));
    }
    zemUI::installAuthenticationDialogRunner(nullptr);
}

TEST(CefHandlerPromptsTest, EveryQuestionIsAnsweredOnceEvenWithoutADialog) {
    const auto signIn = std::make_shared<cScriptedSignIn>();
    zemUI::installAuthenticationDialogRunner(signIn);
    CefRefPtr<zemUI::CefHandler> handler(new zemUI::CefHandler(detachedPane()));
    // The pane went before the dialog step.
    CefRefPtr<cCountingAuthCallback> gone(new cCountingAuthCallback());
    handler->showAuthenticationDialog(
        std::make_unique<zemUI::sAuthenticationRequest>(nullptr, false, "intranet.test", 80, "Staff", "basic", gone));
    EXPECT_EQ(gone->cancelled, 1);
    EXPECT_EQ(gone->continued, 0);
    // Without the library no task reaches the browser thread: the question
    // the dropped task carried is cancelled.
    CefRefPtr<cCountingAuthCallback> dropped(new cCountingAuthCallback());
    EXPECT_TRUE(handler->GetAuthCredentials(nullptr, "https://intranet.test/", false, "intranet.test", 80, "Staff",
                                            "digest", dropped));
    EXPECT_EQ(dropped->cancelled, 1);
    EXPECT_EQ(dropped->continued, 0);
    EXPECT_TRUE(signIn->questions.empty());
    // An answered question's end adds nothing.
    CefRefPtr<cCountingAuthCallback> answered(new cCountingAuthCallback());
    {
        zemUI::sAuthenticationRequest request(nullptr, false, "intranet.test", 80, "Staff", "basic", answered);
        request.answer("ada", "lovelace");
        request.cancel();
    }
    EXPECT_EQ(answered->continued, 1);
    EXPECT_EQ(answered->cancelled, 0);
    zemUI::installAuthenticationDialogRunner(nullptr);
}

// The native peers, keeping the last text dialog made.
class cPromptKeepingFactory final : public zemUI::cWIN32PeerFactory {
public:
    std::shared_ptr<zemUI::cNativeContainer> createModalFramePeer(std::shared_ptr<zemUI::cModalFrame> frame) override {
        if (auto prompt = std::dynamic_pointer_cast<zemUI::cTextDialog>(frame))
            last = prompt;
        return zemUI::cWIN32PeerFactory::createModalFramePeer(frame);
    }
    std::weak_ptr<zemUI::cTextDialog> last;
};

TEST(CefHandlerPromptsTest, ScriptDialogsAreTheProgramsTitledWithTheHost) {
    cPaneWindow window;
    window.engine->addPage("https://user@lesson.test:8443/a",
                           host::sFakePage{"Lesson", {"https://ads.test/frame"}, 200, ERR_NONE, ERR_NONE, ""});
    window.engine->addPage("https://ads.test/frame", host::sFakePage{"Ad", {}, 200, ERR_NONE, ERR_NONE, ""});
    auto pane = window.addPane();
    pane->loadURL(uri("https://user@lesson.test:8443/a"));
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getPeer()->isPageLoaded(); }));
    struct sShown {
        std::string message, title;
        int optionSet, messageType;
    };
    std::vector<sShown> shown;
    zemUI::UserOption chosen = zemUI::kUserOptionOK;
    zemUI::installTaskDialog([&](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
        shown.push_back({options->getMessage().toStdString(), options->getTitle().toStdString(),
                         options->getOptionSet(), options->getMessageType()});
        return chosen;
    });

    const struct {
        JSDialogType type;
        zemUI::UserOption chosen;
        const char* frame;  // empty: the main frame asks
        bool success;
        int optionSet, messageType;
        const char* title;
    } rows[] = {
        {JSDIALOGTYPE_ALERT, zemUI::kUserOptionOK, "", true, 4, 3, "lesson.test"},
        {JSDIALOGTYPE_CONFIRM, zemUI::kUserOptionOK, "", true, 5, 0, "lesson.test"},
        {JSDIALOGTYPE_CONFIRM, zemUI::kUserOptionCancel, "", false, 5, 0, "lesson.test"},
        // An embedded page speaks in its own name.
        {JSDIALOGTYPE_CONFIRM, zemUI::kUserOptionOK, "https://ads.test/frame", true, 5, 0, "ads.test"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + std::to_string(row.chosen) + " " + row.frame);
        shown.clear();
        chosen = row.chosen;
        const auto answer =
            window.await(window.engine->showScriptDialog(window.onlyBrowser(), row.type, "Sure?", "", row.frame));
        EXPECT_TRUE(answer.byClient);
        EXPECT_EQ(answer.success, row.success);
        EXPECT_EQ(answer.userInput, "");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front().message, "Sure?");
        EXPECT_EQ(shown.front().title, row.title);
        EXPECT_EQ(shown.front().optionSet, row.optionSet);
        EXPECT_EQ(shown.front().messageType, row.messageType);
    }

    // Another kind of dialog is suppressed.
    shown.clear();
    const auto other = window.await(
        window.engine->showScriptDialog(window.onlyBrowser(), static_cast<JSDialogType>(3), "Leave?", ""));
    EXPECT_FALSE(other.byClient);
    EXPECT_TRUE(other.suppressed);
    EXPECT_TRUE(shown.empty());

    // A prompt answers through its dialog's completion, OK with the edited text.
    const auto peers = std::make_shared<cPromptKeepingFactory>();
    zemUI::installNativePeerFactory(peers);
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        peers->last.reset();
        auto answered = window.engine->showScriptDialog(window.onlyBrowser(), JSDIALOGTYPE_PROMPT, "Name?", "Ada");
        ASSERT_TRUE(window.pumpUntil([&] { return !peers->last.expired(); }));
        const auto dialog = peers->last.lock();
        EXPECT_EQ(dialog->getTitle(), cString("lesson.test"));
        EXPECT_EQ(dialog->getText(), cString("Ada"));
        EXPECT_TRUE(dialog->getTextField()->isSelectAllOnFocus());
        EXPECT_NE(dialog->getPlacementMode(), 0);
        EXPECT_EQ(answered.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        dialog->setText(cString("Grace"));
        if (accept)
            dialog->accept();
        else
            dialog->cancel();
        const auto answer = window.await(std::move(answered));
        EXPECT_TRUE(answer.byClient);
        EXPECT_EQ(answer.success, accept);
        EXPECT_EQ(answer.userInput, "Grace");
    }
}

}  // namespace
}  // namespace htmlTesting
