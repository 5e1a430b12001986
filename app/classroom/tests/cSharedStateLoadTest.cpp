/*
 * Opens shared state links against a scripted web service and checks what the completion hears,
 * what the dialog shows and what lands in the undo history. A load runs beside the test:
 * waitForMessage or waitForRequests waits for its progress, and poll() then moves the clock so
 * that the manager looks at it. When a poll brings up the modal dialog, control stays inside that
 * call, so the code that presses buttons is handed to whileModal beforehand. The prompt tests
 * start one step earlier, at the dialog where a link is typed.
 */
#include "app/classroom/tests/SharedStateTestSupport.h"

#include "state/cState.h"
#include "state/cUndoManager.h"
#include "ui/dialogs/cTextDialog.h"
#include "core/cError.h"
#include "core/cUndoable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LumivorTest {
namespace {

using Lumivor::cState;
using Lumivor::SharedStateDialogMode;
using zemCore::cString;

// What an open's completion heard.
struct sOpened {
    // The two fields tell three outcomes apart: true with a state for a normal load, false with
    // null for a failed load that was cancelled, and false with a state for a newer version that
    // the user chose to apply anyway.
    bool loaded = false;
    std::shared_ptr<cState> state;
};

class cSharedStateLoadTest : public cSharedStateFixture {
protected:
    static zemIO::cURI shareLink(const std::string& identifier) {
        return zemIO::cURI(cString(kTestSharePrefix + identifier), true);
    }
    // The service answers GET of the identifier so, held until the gate
    // opens when one is named.
    static void serve(const std::string& identifier, int status, const std::string& type, const std::string& body,
                      const std::string& gate = {}) {
        // A failed ASSERT leaves just this helper and not the calling test, which then runs on
        // with the failure already recorded.
        ASSERT_TRUE(zemTest::scriptWebService("GET", "/bookmarks/" + identifier,
                                              {.status = status, .contentType = type, .body = body, .gate = gate}));
    }
    // Every call of the completion is appended, so checking for a size of one also catches a
    // completion that is called twice.
    void open(const zemIO::cURI& address) {
        sharing->openSharedState(address, 1023, [this](bool loaded, std::shared_ptr<cState> state) {
            opened.push_back({loaded, std::move(state)});
        });
    }
    // Polls as the manager's timer does: each step moves the clock 100 ms.
    void poll(int steps) {
        for (int step = 0; step < steps; ++step) advance(100ms);
    }

    // Tests that loop over rows clear this before each open, otherwise the size checks would count
    // earlier rows.
    std::vector<sOpened> opened;
};

TEST_F(cSharedStateLoadTest, AQuickLoadIsAppliedWithoutDialogAsOneUndoStep) {
    serve("Ab12Cd", 200, std::string(kStateType) + "; version=2.0", stateDocument("2.0", "Loaded"));
    open(shareLink("Ab12Cd"));
    // Waiting for the answer before the first poll is what makes this load quick: the poll finds
    // it ready and no dialog is needed.
    ASSERT_TRUE(waitForMessage());
    poll(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].loaded);
    ASSERT_NE(opened[0].state, nullptr);
    EXPECT_EQ(opened[0].state->getName(), "Loaded");
    EXPECT_EQ(opened[0].state->getStatus(), Lumivor::StateStatus::Content);
    EXPECT_EQ(modalLoops(), 0);
    EXPECT_FALSE(dialog->isDisplayable());
    // The whole load counts as a single step, and a group depth of 0 shows that the undo group was
    // closed again.
    EXPECT_EQ(undo->getHistory().size(), 1u);
    EXPECT_EQ(undo->getGroupDepth(), 0);
    EXPECT_EQ(undo->getUndoLabel(), "Undo Lesson Hyperlink");
    EXPECT_EQ(undo->getHistory()[0]->getRedoLabel(), "Redo Lesson Hyperlink");

    const auto requests = zemTest::webServiceLog();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/bookmarks/Ab12Cd");
    // Version 3.0 has no q value and so counts as 1, ahead of 2.0 at 0.9: the service may send
    // either but is asked to prefer the newer.
    EXPECT_EQ(requests[0].header("Accept"), "application/vnd.korvane.lumivor-state+json; version=3.0, "
                                            "application/vnd.korvane.lumivor-state+json; version=2.0; q=0.9");
}

// The first two rows show the reduction: a trailing slash is dropped, and a link wrapped in a
// search address is taken from its q parameter, unescaped and cut before "&sa=U", which leaves
// Ef34Gh.
TEST_F(cSharedStateLoadTest, LinksNameTheirIdentifierAsOnePathSegment) {
    const struct {
        const char* link;
        const char* path;  // what the service receives; null: no request
    } rows[] = {
        {"https://www.lumivor.test/share/Ab12Cd/", "/bookmarks/Ab12Cd"},
        {"https://www.search.test/url?q=https%3A%2F%2Fwww.lumivor.test%2Fshare%2FEf34Gh&sa=U", "/bookmarks/Ef34Gh"},
        // Escapes a link carries stay inside the one segment: the service
        // is never asked for another of its paths.
        {"https://www.lumivor.test/share/x%252F..%252F..%252Fadmin", "/bookmarks/x%252F..%252F..%252Fadmin"},
        // The web client would send a '?' as it stands: the link is refused.
        {"https://www.lumivor.test/share/a%3Fb", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.link);
        // Resetting also empties the request log, so the count below belongs to this row alone.
        ASSERT_TRUE(zemTest::resetWebService(kTestSharePrefix));
        opened.clear();
        open(zemIO::cURI(cString(row.link), true));
        // A refused link posts its message as well, although no request is sent, so both kinds of
        // row can wait in the same way.
        ASSERT_TRUE(waitForMessage());
        // No answer is scripted for these paths, so the well-formed links fail too. The rows are
        // told apart by the logged request, not by the message.
        whileModal([&] {
            ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::LoadFailed; }));
            dialog->getCancelButton()->actionPerformed.fire();
        });
        poll(1);
        const auto requests = zemTest::webServiceLog();
        ASSERT_EQ(requests.size(), row.path ? 1u : 0u);
        if (row.path) EXPECT_EQ(requests[0].path, row.path);
        EXPECT_EQ(message(), "Your Lumivor link is invalid. Please verify your link and try again.");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].state, nullptr);
    }
}

TEST_F(cSharedStateLoadTest, FailedLoadsShowTheirErrorAndCancelLeavesOnlyTheLink) {
    // Smaller than the program's, so that the service can serve a longer
    // state: the others here are far shorter.
    constexpr int kBodyLimit = 4096;
    // The oversized row uses a name of 4096 letters, which fills the limit by itself; the JSON
    // around it takes the body over.
    sharing->setStateBodyLimit(kBodyLimit);
    const struct {
        // Two rows fail for different reasons under the same mode: "plain JSON" has a readable
        // body but the wrong content type, while "not an object" has the right type but an array
        // for a body.
        const char* what;
        int status;
        std::string type;
        std::string body;
        SharedStateDialogMode mode;
        const char* text;  // how the message starts
    } rows[] = {
        {"404", 404, "text/plain", "gone", SharedStateDialogMode::LoadFailed, "Your Lumivor link is invalid."},
        {"500", 500, "text/plain", "down", SharedStateDialogMode::LoadFailed, "Your Lumivor view could not be loaded"},
        {"plain JSON", 200, "application/json", stateDocument("3.0", "Plain"), SharedStateDialogMode::LoadFailedFinal,
         "This bookmark is incompatible"},
        {"not an object", 200, kStateType, "[1, 2]", SharedStateDialogMode::LoadFailedFinal,
         "This bookmark is incompatible"},
        // A readable state, but past the body limit: refused before it is read.
        {"larger than the limit", 200, kStateType, stateDocument("3.0", std::string(kBodyLimit, 'a').c_str()),
         SharedStateDialogMode::LoadFailedFinal, "This bookmark is incompatible"},
        {"newer version", 200, std::string(kStateType) + "; version=3.1", stateDocument("3.1", "Newer"),
         SharedStateDialogMode::NewerVersion, "This bookmark was created with a newer version"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        opened.clear();
        serve("Ab12Cd", row.status, row.type, row.body);
        open(shareLink("Ab12Cd"));
        ASSERT_TRUE(waitForMessage());
        std::shared_ptr<cState> shown;
        whileModal([&] {
            // The dialog may still be in Loading when the loop starts, so the callback pumps until
            // the failure mode of the row is reached before it reads the message.
            ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == row.mode; }));
            // Picked up while the dialog is open, because the completion will get null. It lets
            // the test look at the state afterwards.
            shown = dialog->getState();
            EXPECT_TRUE(message().starts_with(row.text)) << message();
            dialog->getCancelButton()->actionPerformed.fire();  // Cancel, OK of LoadFailedFinal, No
        });
        poll(1);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_FALSE(opened[0].loaded);
        EXPECT_EQ(opened[0].state, nullptr);
        ASSERT_NE(shown, nullptr);
        // After the cancel the state still has its link but no content.
        EXPECT_EQ(shown->getStatus(), Lumivor::StateStatus::LinkOnly);
        // The manager must be idle again here, as the next row opens the same link with the same
        // manager.
        EXPECT_EQ(sharing->getOperation(), Lumivor::SharedStateOperation::None);
    }
    // Checked once after all rows: none of the failures left an undo step behind.
    EXPECT_TRUE(undo->getHistory().empty());
}

// Yes applies what could be read, here the name, but does not turn the load into a normal one. The
// completion hears false together with a state, and one undo step exists.
TEST_F(cSharedStateLoadTest, ANewerVersionAppliedOnYesStaysANewerVersion) {
    serve("Ab12Cd", 200, std::string(kStateType) + "; version=3.1", stateDocument("3.1", "Newer"));
    open(shareLink("Ab12Cd"));
    ASSERT_TRUE(waitForMessage());
    whileModal([&] {
        ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::NewerVersion; }));
        EXPECT_EQ(dialog->getOKButton()->getText(), "Yes");
        EXPECT_EQ(dialog->getCancelButton()->getText(), "No");
        EXPECT_TRUE(dialog->getExtraButton()->isVisible());
        EXPECT_EQ(dialog->getExtraButton()->getText(), "Check for Updates...");
        dialog->getOKButton()->actionPerformed.fire();
    });
    poll(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].loaded);
    ASSERT_NE(opened[0].state, nullptr);
    EXPECT_EQ(opened[0].state->getStatus(), Lumivor::StateStatus::NotTakenOver);
    EXPECT_EQ(opened[0].state->getName(), "Newer");
    EXPECT_EQ(undo->getHistory().size(), 1u);
}

// Twenty polls without an answer show the dialog; the answer then ends it
// and the state is applied.
TEST_F(cSharedStateLoadTest, ASlowLoadShowsLoadingUntilTheAnswerComes) {
    const std::string gate = zemTest::freshTag("slow");
    serve("Ab12Cd", 200, kStateType, stateDocument("3.0", "Slow"), gate);
    open(shareLink("Ab12Cd"));
    // The answer is held, so there is no message to wait for yet; the test waits until the request
    // has arrived at the service.
    ASSERT_TRUE(waitForRequests(1));
    std::vector<std::string> seen;
    // The labels are read inside the modal loop and compared after it. The gate is opened here
    // too, since poll() does not return until the dialog has closed.
    whileModal([&] {
        seen = {text(dialog->getTitleLabel()), text(dialog->getMessageLabel())};
        EXPECT_EQ(dialog->getMode(), SharedStateDialogMode::Loading);
        ASSERT_TRUE(zemTest::openGate(gate));
        ASSERT_TRUE(pumpUntil([&] { return !dialog->isDisplayable(); }));
    });
    // Nineteen steps of 100 ms make 1.9 s without a dialog. The next one completes 2 s and enters
    // the modal loop.
    poll(19);
    EXPECT_EQ(modalLoops(), 0) << "not before the twentieth poll";
    poll(1);
    EXPECT_EQ(modalLoops(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading Bookmark", "Contacting Server..."}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].loaded);
    EXPECT_EQ(opened[0].state->getName(), "Slow");
}

// A service that holds its answer past the request's deadline fails the
// load as one that cannot be reached.
TEST_F(cSharedStateLoadTest, AnAnswerHeldPastTheDeadlineFailsTheLoad) {
    // Set before the link is opened, so that this request already runs under the short deadline.
    sharing->setRequestDeadline(300);
    const std::string gate = zemTest::freshTag("held");
    serve("Ab12Cd", 200, kStateType, stateDocument("3.0", "Held"), gate);
    open(shareLink("Ab12Cd"));
    // The gate is still closed, so the message that arrives here can only be the failure and not
    // the answer.
    ASSERT_TRUE(waitForMessage());
    whileModal([&] {
        ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::LoadFailed; }));
        EXPECT_TRUE(message().starts_with("Your Lumivor view could not be loaded")) << message();
        dialog->getCancelButton()->actionPerformed.fire();
    });
    poll(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].loaded);
    // Opened after the load has been reported as failed, so the service does not go on holding the
    // answer.
    EXPECT_TRUE(zemTest::openGate(gate));
}

TEST_F(cSharedStateLoadTest, RetryFetchesTheSameStateAgain) {
    ASSERT_TRUE(zemTest::scriptWebService("GET", "/bookmarks/Ab12Cd", {.status = 500, .body = "down"}));
    open(shareLink("Ab12Cd"));
    ASSERT_TRUE(waitForMessage());
    whileModal([&] {
        ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::LoadFailed; }));
        // The good answer has to be scripted before Retry is pressed, because the press starts the
        // second request.
        serve("Ab12Cd", 200, kStateType, stateDocument("3.0", "Again"));
        dialog->getOKButton()->actionPerformed.fire();
        // The mode has already changed when fire() returns, before the new answer is in.
        EXPECT_EQ(dialog->getMode(), SharedStateDialogMode::Loading);
        EXPECT_EQ(text(dialog->getMessageLabel()), "Contacting Server...");
        ASSERT_TRUE(pumpUntil([&] { return !dialog->isDisplayable(); }));
    });
    poll(1);
    const auto requests = zemTest::webServiceLog();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/bookmarks/Ab12Cd");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].loaded);
    EXPECT_EQ(opened[0].state->getName(), "Again");
}

TEST_F(cSharedStateLoadTest, AnEmptyLinkDoesNothing) {
    open(zemIO::cURI());
    // More than the twenty polls after which a pending load would show its dialog, so a load
    // started by mistake would not go unnoticed.
    poll(25);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(zemTest::webServiceLog().empty());
    EXPECT_EQ(sharing->getOperation(), Lumivor::SharedStateOperation::None);
}

TEST_F(cSharedStateLoadTest, AStateOfAMissingDatasetIsReportedWithoutCompletion) {
    serve("Ab12Cd", 200, kStateType,
          "{\"identifier\":\"A1B2\",\"version\":\"3.0\",\"state\":{\"dataset\":{\"identifier\":\"Thorax\"}}}");
    open(shareLink("Ab12Cd"));
    ASSERT_TRUE(waitForMessage());
    poll(1);
    // The failure goes to the error listeners instead of the completion. A caller that waits for
    // its completion hears nothing in this case.
    EXPECT_TRUE(opened.empty());
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back()->severity(), 2);
    EXPECT_TRUE(std::string(errors.back()->message().utf8()).starts_with(
        "The dataset for this bookmark is not currently loaded (Thorax)."));
}

// The prompt's dialog, caught as the peer factory makes it.
class cPromptPeerFactory : public zemUITest::cRecordingPeerFactory {
public:
    std::shared_ptr<zemUI::cNativeContainer> createModalFramePeer(std::shared_ptr<zemUI::cModalFrame> frame) override {
        // Remembers the frame if it is a text dialog and passes every frame on to the recording
        // factory, so other modal dialogs behave as in the base fixture.
        if (auto prompt = std::dynamic_pointer_cast<zemUI::cTextDialog>(frame)) last = prompt;
        return zemUITest::cRecordingPeerFactory::createModalFramePeer(frame);
    }
    // Weak, so that watching the prompt does not keep it alive; prompt() returns null once it is
    // gone.
    std::weak_ptr<zemUI::cTextDialog> last;
};

class cSharedStatePromptTest : public cSharedStateLoadTest {
protected:
    void SetUp() override {
        cSharedStateLoadTest::SetUp();
        // Installed after the base SetUp, so that this factory replaces the one in use there.
        // TearDown puts the recording factory back before the base fixture is taken down.
        zemUI::installNativePeerFactory(mPromptPeers);
    }
    void TearDown() override {
        zemUI::installNativePeerFactory(mPeers.factory);
        cSharedStateLoadTest::TearDown();
    }
    std::shared_ptr<zemUI::cTextDialog> prompt() const { return mPromptPeers->last.lock(); }

    std::shared_ptr<cPromptPeerFactory> mPromptPeers = std::make_shared<cPromptPeerFactory>();
    std::vector<std::string> links;
};

TEST_F(cSharedStatePromptTest, TakesAnIdentifierOrALinkAndCancelGivesAnEmptyLink) {
    serve("Ab12Cd", 200, kStateType, stateDocument("3.0", "Typed"));
    const struct {
        const char* typed;  // null: cancelled
        const char* link;
        bool apply = true;  // without: the link is heard at once, nothing loads
    } rows[] = {
        {"Ab12Cd", "https://www.lumivor.test/share/Ab12Cd"},
        {"https://www.lumivor.test/share/Ab12Cd", "https://www.lumivor.test/share/Ab12Cd"},
        {nullptr, ""},
        {"Ab12Cd", "https://www.lumivor.test/share/Ab12Cd", false},
        {nullptr, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.typed ? row.typed : "cancelled") + (row.apply ? " apply" : ""));
        links.clear();
        opened.clear();
        // The call returns while the prompt is open, which is why the test can go on to press its
        // buttons without whileModal.
        sharing->promptForSharedState([this](const zemIO::cURI& link) { links.push_back(link.toString().utf8()); },
                                      row.apply);
        // This local is the prompt and hides the fixture's dialog of the same name, which shows
        // the progress of a load.
        const auto dialog = prompt();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTitle(), "Apply Bookmark URL");
        EXPECT_EQ(dialog->getText(), kTestSharePrefix);
        EXPECT_FALSE(dialog->getOKButton()->isEnabled()) << "the prefix alone names nothing";
        if (!row.typed) {
            dialog->getCancelButton()->actionPerformed.fire();
            // Cancel answers at once with a single empty link, with or without apply, so a caller
            // always hears back from the prompt in the cases tested here.
            EXPECT_EQ(links, std::vector<std::string>{""});
            continue;
        }
        dialog->setText(cString(row.typed));
        ASSERT_TRUE(dialog->getOKButton()->isEnabled());
        dialog->getOKButton()->actionPerformed.fire();
        if (!row.apply) {
            EXPECT_EQ(links, std::vector<std::string>{row.link});
            // Without apply the link is handed over and no load begins, so the manager stays idle.
            EXPECT_EQ(sharing->getOperation(), Lumivor::SharedStateOperation::None);
            continue;
        }
        EXPECT_TRUE(links.empty()) << "only once the load has answered";
        ASSERT_TRUE(waitForMessage());
        poll(1);
        EXPECT_EQ(links, std::vector<std::string>{row.link});
    }
}

}  // namespace
}  // namespace LumivorTest
