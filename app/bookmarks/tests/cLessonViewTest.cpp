#include "app/bookmarks/testing/LessonViewTestSupport.h"

#include "html/cHyperlinkEvent.h"

#include "ui/cUIApplication.h"
#include "ui/input/cKeyEvent.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cTextField.h"
#include "ui/windows/cFrame.h"

#include "system/cUtilityApplication.h"

#include "io/cPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace LumivorTest {
namespace {

using zemCore::cString;
using zemUI::cHyperlinkEvent;

class cLessonViewTest : public cLessonViewFixture {};

// A bookmark that counts its applications and answers that it applied.
class cScriptedLessonState : public Lumivor::cState {
public:
    void apply(Completion completion, std::uint32_t, bool) override {
        ++applications;
        completion(Lumivor::StateApplyResult::Applied);
    }
    int applications = 0;
};

// Links by scheme: "x-kvr" links become web addresses that only a share
// link may come from, share links go to the shared-state manager while
// sharing is on (the page stays, its address goes back into the field),
// bookmark packs are never loaded, and anything else is loaded. The log
// tells of every "x-kvr" link the view received and what became of it.
TEST_F(cLessonViewTest, OpenURLFollowsTheLinkRules) {
    makeView();
    std::vector<std::string> logged;
    view->errorEvent.addListener(1, [&](const std::shared_ptr<zemCore::cError>& entry) {
        EXPECT_EQ(entry->severity(), 0);
        logged.push_back(entry->message().utf8());
    });
    const struct {
        const char* link;
        bool sharing;
        bool answer;
        const char* opened;  // what the shared-state manager was asked; empty: nothing
        const char* loaded;  // what the pane shows afterwards; empty: the page before
    } rows[] = {
        {"x-kvr://https/www.korvane.example/share/Ab12Cd", true, false, "https://www.korvane.example/share/Ab12Cd 1023",
         ""},
        {"x-kvr:www.korvane.example/share/Ab12Cd", true, false, "https://www.korvane.example/share/Ab12Cd 1023", ""},
        {"x-kvr:///https/www.korvane.example/share/Ab12Cd#view", true, false,
         "https://www.korvane.example/share/Ab12Cd#view 1023", ""},
        {"x-kvr://https/other.example/page.html", true, false, "", ""},
        {"x-kvr://https/www.korvane.example/share/Ab12Cd", false, false, "", ""},
        {kShareLink, true, false, "https://www.korvane.example/share/Ab12Cd 1023", ""},
        {"https://other.example/Pack.KBM", true, false, "", ""},
        {"https://other.example/page.html", true, true, "", "https://other.example/page.html"},
        // Last: a share link shown as a page.
        {kShareLink, false, true, "", kShareLink},
    };
    addPage("https://other.example/page.html");
    addPage(kShareLink);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.link) + (row.sharing ? " sharing" : " not sharing"));
        store().setValue(Lumivor::KVRProperty::StateSharing, row.sharing);
        const std::string before = shown();
        sharing->opened.clear();
        logged.clear();
        static_cast<void>(bar().getAddressField()->setText(cString("typed over")));
        EXPECT_EQ(view->openURL(uri(row.link)), row.answer);
        settle();
        EXPECT_EQ(sharing->opened, std::string(row.opened).empty() ? std::vector<std::string>{}
                                                                     : std::vector<std::string>{row.opened});
        EXPECT_EQ(shown(), std::string(row.loaded).empty() ? before : std::string(row.loaded));
        const std::string opened(row.opened);
        if (std::string(row.link).starts_with("x-kvr:"))
            EXPECT_EQ(logged, std::vector<std::string>{"The lesson view received the link " + std::string(row.link) +
                                                       (opened.empty() ? ", which opens nothing: it names no shared "
                                                                         "state, or state sharing is off"
                                                                       : " and opens the shared state " +
                                                                             opened.substr(0, opened.size() - 5))});
        else
            EXPECT_TRUE(logged.empty());
        // A share link handed over leaves the field as the page it stays on.
        if (row.opened == std::string(kShareLink) + " 1023")
            EXPECT_EQ(std::string(bar().getAddressField()->getText().utf8()), before);
    }
}

// Links come from outside: any number of leading slashes of an "x-kvr" link
// is taken at once, and a link longer than the limit opens nothing and is
// logged, whatever it names.
TEST_F(cLessonViewTest, LinksLongerThanTheLimitAreRefusedWithALogLine) {
    makeView();
    std::vector<std::string> logged;
    view->errorEvent.addListener(1, [&](const std::shared_ptr<zemCore::cError>& entry) {
        logged.push_back(entry->message().utf8());
    });
    store().setValue(Lumivor::KVRProperty::StateSharing, true);
    constexpr std::size_t kLimit = Lumivor::cLessonView::kMaxLinkLength;
    const std::string share = "https/www.korvane.example/share/Ab12Cd";
    const struct {
        std::string link;
        bool opens;
    } rows[] = {
        // Within the limit with its scheme: "x-kvr:" and the slashes.
        {"x-kvr:" + std::string(kLimit - 6 - share.size(), '/') + share, true},
        {"x-kvr:" + std::string(kLimit - 5 - share.size(), '/') + share, false},
        {std::string(kShareLink) + "?" + std::string(kLimit, 'a'), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.link.size()) + " " + row.link.substr(0, 20));
        sharing->opened.clear();
        logged.clear();
        EXPECT_FALSE(view->openURL(uri(row.link.c_str())));
        settle();
        EXPECT_EQ(sharing->opened, row.opens ? std::vector<std::string>{std::string(kShareLink) + " 1023"}
                                             : std::vector<std::string>{});
        ASSERT_EQ(logged.size(), 1U);
        EXPECT_EQ(logged.front().find("The lesson view refused a link of ") == 0, !row.opens) << logged.front();
    }
}

// Typed text without one of the five schemes (as written) is an https
// address; Return in the field opens it, and an address that does not open
// puts the shown one back. The view's answer to each navigation comes
// before the test's, which keeps what was asked.
TEST_F(cLessonViewTest, TypedAddressesOpenOnReturn) {
    makeView();
    std::vector<std::string> targets;
    pane()->linkActionEvent.addListener(1, [&](const cHyperlinkEvent& event, int&) {
        if (event.getType() == 0 && event.getAnchor()) targets.push_back(event.getAnchor()->getURI().toString().utf8());
    });
    addPage("https://www.example.test/page");
    const struct {
        const char* text;
        bool answer;
        const char* asked;  // the page asked for; empty: none
    } rows[] = {
        {"www.example.test/page", true, "https://www.example.test/page"},
        {"https://www.example.test/page", true, "https://www.example.test/page"},
        {"file:///no/such/lesson.html", true, "file:///no/such/lesson.html"},
        // The scheme test is case-sensitive.
        {"HTTP://x.example/", true, "https://http:/x.example/"},
        {"x-kvr://https/www.korvane.example/share/Ab12Cd", false, ""},
        {"https://other.example/lesson.kbm", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        targets.clear();
        EXPECT_EQ(view->openURLText(cString(row.text)), row.answer);
        settle();
        EXPECT_EQ(targets, std::string(row.asked).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{row.asked});
    }

    view->goHome();
    settle();
    const auto field = bar().getAddressField();
    ASSERT_EQ(std::string(field->getText().utf8()), kHome);
    const auto type = [&](zemUI::KeyEventKind kind) {
        zemUI::KeyEventAction action = zemUI::KeyNotConsumed;
        field->keyEvent.fire(zemUI::cKeyEvent(kind, '\r', zemUI::kEnterKey, 0, true, field), action);
        return action;
    };
    static_cast<void>(field->setText(cString("https://other.example/lesson.kbm")));
    // Nothing happens before Return is typed, and no key is consumed.
    EXPECT_EQ(type(zemUI::KeyEventKind::Pressed), zemUI::KeyNotConsumed);
    EXPECT_EQ(std::string(field->getText().utf8()), "https://other.example/lesson.kbm");
    EXPECT_EQ(type(zemUI::KeyEventKind::Typed), zemUI::KeyNotConsumed);
    EXPECT_EQ(std::string(field->getText().utf8()), kHome);
    static_cast<void>(field->setText(cString("www.example.test/page")));
    type(zemUI::KeyEventKind::Typed);
    settle();
    EXPECT_EQ(shown(), "https://www.example.test/page");
    EXPECT_EQ(std::string(field->getText().utf8()), "https://www.example.test/page");
}

// The pane asks before each main-frame navigation: a followed link (type 0)
// and the page about to be left (type 2). The view takes empty links,
// legacy lesson links (with the simple beep), share links while sharing is
// on and bookmark packs; a page that is itself a share link is left only
// through the link rule while sharing is on.
TEST_F(cLessonViewTest, LinkEventsAreAnsweredByTheirTarget) {
    makeView();
    const struct {
        int type;
        const char* target;  // the anchor's for type 0, the page's for type 2; null: no anchor
        bool sharing;
        int answer;
        bool beep;
        bool opened;
    } rows[] = {
        {0, nullptr, true, 0, false, false},
        {0, "https://other.example/page#", true, 1, false, false},
        {0, "https://other.example/page?", true, 1, false, false},
        {0, "http://lessons.korvane.example/script?state=A1", true, 1, true, false},
        {0, "HTTP://WWW.KORVANE.EXAMPLE/Script?State=A1", false, 1, true, false},
        {0, "https://lessons.korvane.example/script?state=A1", true, 0, false, false},
        {0, kShareLink, true, 1, false, true},
        {0, kShareLink, false, 0, false, false},
        {0, "https://other.example/lesson.kbm", true, 1, false, false},
        {0, "https://other.example/page.html", true, 0, false, false},
        {2, kShareLink, true, 1, false, true},
        {2, kShareLink, false, 0, false, false},
        {2, "https://other.example/page.html", true, 0, false, false},
        {2, "", true, 0, false, false},
        {1, kShareLink, true, 0, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + (row.target ? row.target : "no anchor") +
                     (row.sharing ? " sharing" : " not sharing"));
        store().setValue(Lumivor::KVRProperty::StateSharing, row.sharing);
        sharing->opened.clear();
        const std::size_t beepsBefore = beeps();
        const std::string before = shown();
        std::shared_ptr<zemUI::cHTMLAnchor> anchor;
        if (row.type == 0 && row.target) anchor = std::make_shared<zemUI::cHTMLAnchor>(uri(row.target));
        const cHyperlinkEvent event(row.type, row.type == 0 ? pane()->getURL() : uri(row.target ? row.target : ""),
                                    anchor);
        int action = 0;
        pane()->linkActionEvent.fire(event, action);
        settle();
        EXPECT_EQ(action, row.answer);
        EXPECT_EQ(beeps() - beepsBefore, row.beep ? 1u : 0u);
        if (row.beep) EXPECT_EQ(sounds->played().back(), host::SystemSound::SimpleBeep);
        EXPECT_EQ(sharing->opened.size(), row.opened ? 1u : 0u);
        EXPECT_EQ(shown(), before);
    }
}

// With sharing off a followed share link loads as a page. Leaving that page
// by a link then takes one load: the page is not opened again at each
// navigation.
TEST_F(cLessonViewTest, ASharePageShownWhileSharingIsOffIsLeftByOneLoad) {
    store().setValue(Lumivor::KVRProperty::StateSharing, false);
    makeView();
    addPage(kShareLink);
    addPage("https://other.example/page.html");
    int starts = 0;
    pane()->linkEvent.addListener(1, [&](const cHyperlinkEvent& event) { starts += event.getType() == 3 ? 1 : 0; });
    ASSERT_TRUE(await(engine->followLink(browser(), kHome, kShareLink)));
    settle();
    ASSERT_EQ(shown(), kShareLink);
    starts = 0;
    ASSERT_TRUE(await(engine->followLink(browser(), kShareLink, "https://other.example/page.html")));
    settle(48);
    EXPECT_EQ(shown(), "https://other.example/page.html");
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(sharing->opened.empty());
}

// Back and Forward follow the history, Home is enabled away from home from
// the start of a load, Reload ignores the cache, and the at-home event
// fires on changes only.
TEST_F(cLessonViewTest, TheBarFollowsTheHistoryAndTheHome) {
    makeView();
    std::vector<bool> atHome;
    view->atHomeChanged.addListener(1, [&](bool value) { atHome.push_back(value); });
    const auto enabled = [&] {
        return std::string(bar().getBackButton()->isEnabled() ? "B" : "-") +
               (bar().getForwardButton()->isEnabled() ? "F" : "-") + (bar().getReloadButton()->isEnabled() ? "R" : "-") +
               (bar().getHomeButton()->isEnabled() ? "H" : "-");
    };
    EXPECT_TRUE(view->isAtHome());
    EXPECT_EQ(enabled(), "--R-");
    EXPECT_EQ(std::string(bar().getAddressField()->getText().utf8()), kHome);
    EXPECT_EQ(std::string(bar().getBackButton()->getText().utf8()), "Back");
    EXPECT_EQ(std::string(bar().getForwardButton()->getText().utf8()), "Forward");
    EXPECT_EQ(std::string(bar().getReloadButton()->getText().utf8()), "Reload");
    EXPECT_EQ(bar().getAddressField()->getAlignment(), 2);

    addPage("https://other.example/page.html");
    ASSERT_TRUE(await(engine->followLink(browser(), kHome, "https://other.example/page.html")));
    settle();
    EXPECT_FALSE(view->isAtHome());
    EXPECT_EQ(enabled(), "B-RH");
    EXPECT_EQ(std::string(bar().getAddressField()->getText().utf8()), "https://other.example/page.html");

    bar().getReloadButton()->actionPerformed.fire();
    settle();
    ASSERT_FALSE(engine->reloads().empty());
    EXPECT_EQ(engine->reloads().back(), (host::sFakeReload{"https://other.example/page.html", true}));

    bar().getHomeButton()->actionPerformed.fire();
    settle();
    EXPECT_TRUE(view->isAtHome());
    EXPECT_EQ(enabled(), "B-R-");
    bar().getBackButton()->actionPerformed.fire();
    settle();
    EXPECT_EQ(shown(), "https://other.example/page.html");
    EXPECT_EQ(enabled(), "BFRH");
    EXPECT_EQ(atHome, (std::vector<bool>{false, true, false}));
}

// A refused certificate is told in a modal message over the view; a home
// page that does not load (also as http for https) gives way to the local
// index, another page does not.
TEST_F(cLessonViewTest, LoadErrorsShowTheMessageOrTheLocalIndex) {
    engine->addPage(kHome, host::sFakePage{"Home", {}, 200, ERR_CONNECTION_REFUSED, ERR_NONE, ""});
    makeView();
    EXPECT_EQ(shown(), fallback.toString().utf8());

    std::vector<std::string> asked;
    zemUI::installTaskDialog([&](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
        asked.push_back(std::string(options->getTitle().utf8()) + "|" + options->getMessage().utf8() + "|" +
                        std::to_string(options->getOptionSet()) + "|" + std::to_string(options->getMessageType()) +
                        (options->getOwner() == view ? "|over the view" : "|another owner"));
        return zemUI::kUserOptionOK;
    });
    engine->addPage("https://expired.example/lesson?a=1#b",
                    host::sFakePage{"Expired", {}, 200, ERR_NONE, ERR_CERT_DATE_INVALID, ""});
    view->openURL(uri("https://expired.example/lesson?a=1#b"));
    settle();
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "Security Error|The website https://expired.example/lesson?a=1#b has an invalid or "
                         "misconfigured security certificate. Please contact Korvane Technical Support (" LUMIVOR_TEST_SUPPORT_EMAIL
                         ") for assistance.|4|1|over the view"}));
    EXPECT_EQ(shown(), fallback.toString().utf8());

    const struct {
        const char* failed;
        int type;
        bool replaced;
    } rows[] = {
        {kHome, 0, true},
        {"http://index.korvane.example/lessons/", 0, true},
        {"https://INDEX.korvane.example/lessons/", 0, true},
        {"https://index.korvane.example/other/", 0, false},
        {kHome, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.failed) + " " + std::to_string(row.type));
        asked.clear();
        const zemIO::cURI replacement = pane()->fireLoadError(uri(row.failed), row.type);
        EXPECT_EQ(std::string(replacement.toString().utf8()), row.replaced ? std::string(fallback.toString().utf8()) : "");
        settle();
        EXPECT_EQ(asked.size(), row.type == 1 ? 1u : 0u);
    }
}

// Pages that ask for another window or for the desktop's browser: while
// sharing is on a share link, or an address whose "target" holds one, is
// opened by the view instead.
TEST_F(cLessonViewTest, NewWindowsAndOutsideLinksOpenShareLinksHere) {
    makeView();
    const std::string wrapped = "https://go.example/out?target=https%3A%2F%2Fwww.korvane.example%2Fshare%2FAb12Cd";
    const struct {
        std::string link;
        bool sharing;
        bool external;  // the flag afterwards
        int newWindow;  // the new-window answer
    } rows[] = {
        {kShareLink, true, false, 1},
        {wrapped, true, false, 1},
        {"https://go.example/out?other=https%3A%2F%2Fwww.korvane.example%2Fshare%2FAb12Cd", true, true, 0},
        {"https://other.example/page.html", true, true, 0},
        {kShareLink, false, true, 0},
        {wrapped, false, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.link + (row.sharing ? " sharing" : " not sharing"));
        store().setValue(Lumivor::KVRProperty::StateSharing, row.sharing);
        sharing->opened.clear();
        bool external = true;
        pane()->newWindowRequested.fire(uri(row.link), external);
        int action = 0;
        pane()->newWindowEvent.fire(uri(row.link), action);
        settle();
        EXPECT_EQ(external, row.external);
        EXPECT_EQ(action, row.newWindow);
        EXPECT_EQ(sharing->opened, row.external ? std::vector<std::string>{}
                                                : std::vector<std::string>{std::string(kShareLink) + " 1023"});
    }
}

// "getFavorites" and "applyFavorite" answer the program's own pages only,
// each frame judged by its own address: the local pages of the lessons
// folder (which alone learn the thumbnails' files) and the https pages of
// the lesson index's host and of the web site.
TEST_F(cLessonViewTest, OwnLessonPagesListAndApplyBookmarks) {
    const std::filesystem::path outsideFile = std::filesystem::path(mScratch / "program") / "outside.html";
    writeFile(lessons / "chapter.html", "<html></html>\n");
    writeFile(outsideFile, "<html></html>\n");
    const std::string chapter = zemIO::cUNCPath(cString((lessons / "chapter.html").c_str())).toURI().toString().utf8();
    const std::string outside = zemIO::cUNCPath(cString(outsideFile.c_str())).toURI().toString().utf8();
    const std::string site = "https://www.korvane.example/lessons/brain.html";
    const std::string index = "https://index.korvane.example/lessons/extra.html";
    const std::string plain = "http://www.korvane.example/lessons/brain.html";
    const std::string other = "https://other.example/page.html";
    addPage(chapter, {site, index, plain, other, outside});
    for (const auto& frame : {site, index, plain, other, outside}) addPage(frame);
    store().setValue(Lumivor::KVRProperty::FavoritesManager, manager);
    makeView();
    ASSERT_TRUE(view->openURL(uri(chapter)));
    settle();
    ASSERT_EQ(shown(), chapter);

    const auto ask = [&](const std::string& frame, const std::string& request) {
        const auto query = engine->query(browser(), frame, request);
        EXPECT_TRUE(pumpUntil([&] { return query->state() != host::cFakePageQuery::State::Pending; }));
        return query->state() == host::cFakePageQuery::State::Succeeded ? query->text() : "refused";
    };
    EXPECT_EQ(ask(chapter, R"({"name":"getFavorites"})"), "[]");

    const auto heart = std::make_shared<cScriptedLessonState>();
    heart->setName("Heart");
    heart->setStatus(Lumivor::StateStatus::Content);
    manager->addFavorite(heart, zemIO::cPath("/"), 0);
    ASSERT_TRUE(manager->writeThumbnail(heart, *services->thumbnail));
    const auto lungs = named("Lungs");
    manager->addFavorite(lungs, zemIO::cPath("/"), 1);
    const std::string heartId = heart->getIdentifier().utf8();
    const std::string lungsId = lungs->getIdentifier().utf8();
    const std::string thumbnail = manager->getThumbnailFile(heart).toURI().toString().utf8();
    const std::string withThumbnail = R"([{"id": ")" + heartId + R"(", "name": "Heart", "thumbnail": ")" + thumbnail +
                                      R"("}, {"id": ")" + lungsId + R"(", "name": "Lungs"}])";
    const std::string withoutThumbnail =
        R"([{"id": ")" + heartId + R"(", "name": "Heart"}, {"id": ")" + lungsId + R"(", "name": "Lungs"}])";
    const struct {
        std::string frame;
        std::string answer;
    } rows[] = {
        {chapter, withThumbnail}, {site, withoutThumbnail}, {index, withoutThumbnail},
        {plain, "refused"},       {other, "refused"},       {outside, "refused"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame);
        EXPECT_EQ(ask(row.frame, R"({"name":"getFavorites"})"), row.answer);
        EXPECT_EQ(ask(row.frame, R"({"name":"applyFavorite","args":")" + heartId + R"("})"),
                  row.answer == "refused" ? "refused" : "null");
    }
    EXPECT_EQ(heart->applications, 3);

    heart->applications = 0;
    const std::size_t history = undo->getHistory().size();
    EXPECT_EQ(ask(chapter, R"({"name":"applyFavorite","args":5})"), "null");
    EXPECT_EQ(ask(chapter, R"({"name":"applyFavorite","args":"NO-SUCH-BOOKMARK"})"), "null");
    EXPECT_EQ(ask(chapter, R"({"name":"applyFavorite"})"), "null");
    EXPECT_EQ(heart->applications, 0);
    EXPECT_EQ(undo->getHistory().size(), history);
    EXPECT_EQ(ask(site, R"({"name":"applyFavorite","args":")" + heartId + R"("})"), "null");
    EXPECT_EQ(heart->applications, 1);
    EXPECT_EQ(undo->getHistory().size(), history + 1);
    EXPECT_EQ(undo->getUndoLabel(), "Undo Bookmark Heart");
}

// The view publishes its pane as KVRProperty::LessonPane and takes it back when
// it goes; the pane outlives it without calling into it.
TEST_F(cLessonViewTest, ThePaneIsPublishedWhileTheViewLives) {
    std::vector<bool> published;
    store().getEvent(Lumivor::KVRProperty::LessonPane).addListener(1, [&](Lumivor::KVRProperty, const std::any& value) {
        const auto* held = std::any_cast<std::shared_ptr<zemUI::cHTMLPane>>(&value);
        published.push_back(held && *held);
    });
    makeView();
    const auto kept = pane();
    ASSERT_EQ(published, (std::vector<bool>{true}));
    layout->removeConstraint(view);
    root->removeComponent(view);
    settle();
    view.reset();
    EXPECT_EQ(published, (std::vector<bool>{true, false}));
    EXPECT_FALSE(kept->canCall(cString("getFavorites"), uri(kHome)));
    int action = 0;
    kept->linkActionEvent.fire(cHyperlinkEvent(2, uri(kShareLink), nullptr), action);
    EXPECT_EQ(action, 0);
}

}  // namespace
}  // namespace LumivorTest
