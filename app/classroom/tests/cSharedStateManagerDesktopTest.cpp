/*
 * Shares states by uploading them to a scripted web service, then checks the request log, the
 * links the states received and the list kept in the user preferences. Sharing calls block in the
 * dialog's modal loop until it ends, so each test that expects a dialog hands its button presses
 * to whileModal before it calls them. Where a test has to see the middle of a batch, gates hold
 * the service's answers, and the answer for the next upload is scripted before the current one is
 * released.
 */
#include "app/classroom/tests/SharedStateTestSupport.h"

#include "system/cPreferencesJSON.h"
#include "core/text/JsonText.h"
#include "host/text/Json.h"
#include "ui/menus/ClipboardText.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace LumivorTest {
namespace {

using Lumivor::cState;
using Lumivor::SharedStateDialogMode;
using zemCore::cString;

class cSharedStateShareTest : public cSharedStateFixture {
protected:
    std::vector<std::string> storedLinks() const {
        // The list is read straight from the preferences rather than from the manager. The cast
        // result is used unchecked, so the tests need the JSON kind of preferences; a missing
        // entry reads as an empty list.
        const auto preferences =
            std::dynamic_pointer_cast<zemUtilities::cPreferencesJSON>(zemUtilities::getUserPreferences());
        std::vector<std::string> links;
        for (const auto& value : preferences->getJSON(cString(u"sharedStates")).array_items())
            links.push_back(value.string_value());
        return links;
    }
    // A link of the test site with a new six-character identifier.
    static bool isNewLink(const std::string& text) {
        // The whole text has to match, so an empty link or one with anything after the six
        // characters fails.
        return std::regex_match(text, std::regex(std::string(kTestSharePrefix) + "[A-Za-z0-9]{6}"));
    }
};

TEST_F(cSharedStateShareTest, OneStateIsUploadedWithItsThumbnailAndItsLinkShownAndKept) {
    // The second pass runs without thumbnails on the same manager, so the stored list grows across
    // both passes while the request log is reset for each.
    for (const bool thumbnails : {true, false}) {
        SCOPED_TRACE(thumbnails ? "thumbnails" : "no thumbnails");
        ASSERT_TRUE(zemTest::resetWebService(kTestSharePrefix));
        store().setValue(Lumivor::KVRProperty::ThumbnailsEnabled, thumbnails);
        const auto state = named(thumbnails ? "Heart" : "Lung");
        // Dumped before sharing, because the call gives the state a link; the uploaded body is
        // compared with the state as it was handed over.
        const std::string sent = zemCore::dumpJSONPretty(state->toJson(Lumivor::StateType::All));
        std::string shown;
        std::string clipboard;
        whileModal([&] {
            ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::LinkShown; }));
            shown = text(dialog->getMessageLabel());
            // Copying leaves the dialog open, so OK is still needed to end it and let shareState
            // return.
            dialog->getCancelButton()->actionPerformed.fire();  // Copy URL
            EXPECT_EQ(dialog->getCancelButton()->getText(), "Copied");
            dialog->getOKButton()->actionPerformed.fire();
        });
        EXPECT_TRUE(sharing->shareState(state));

        EXPECT_TRUE(isNewLink(link(state))) << link(state);
        EXPECT_EQ(shown, "Use the following URL to share your current Lumivor view:\r\n" + link(state));
        cString copied;
        ASSERT_TRUE(zemUI::getClipboardText(copied));
        EXPECT_EQ(std::string(copied.utf8()), link(state));

        const auto requests = zemTest::webServiceLog();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].path, "/bookmarks");
        // With thumbnails off the second part is left out altogether rather than sent empty.
        ASSERT_EQ(requests[0].parts.size(), thumbnails ? 2u : 1u);
        EXPECT_EQ(requests[0].parts[0].name, "bookmark");
        EXPECT_EQ(requests[0].parts[0].contentType, std::string(kStateType) + "; version=3.0");
        EXPECT_EQ(requests[0].parts[0].body, sent);
        if (thumbnails) {
            EXPECT_EQ(requests[0].parts[1].name, "thumbnail");
            EXPECT_EQ(requests[0].parts[1].contentType, "image/png");
            // These eight bytes are the signature that opens every PNG file, so the part is
            // checked by its content and not just by its declared type.
            EXPECT_EQ(requests[0].parts[1].body.substr(0, 8), "\x89PNG\r\n\x1a\n");
        }
    }
    // Both links, in upload order, read back by the next start.
    const std::vector<std::string> links = storedLinks();
    ASSERT_EQ(links.size(), 2u);
    // A second manager on the same preferences stands for the next start of the program and has to
    // find both links without any upload of its own.
    const auto again = Lumivor::makeSharedStateManagerDesktop();
    ASSERT_EQ(again->getSharedStates().size(), 2u);
    EXPECT_EQ(std::string(again->getSharedStates()[1].toString().utf8()), links[1]);
}

TEST_F(cSharedStateShareTest, TheCurrentViewIsCapturedAndSharedWithAPictureOfIt) {
    whileModal([&] {
        ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::LinkShown; }));
        dialog->getOKButton()->actionPerformed.fire();
    });
    EXPECT_TRUE(sharing->shareCurrentView());
    EXPECT_EQ(services->thumbnails, 1);
    const auto requests = zemTest::webServiceLog();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].parts.size(), 2u);
    EXPECT_EQ(requests[0].parts[1].contentType, "image/png");
    // The state was captured inside the call and is not returned, so the test gets it from the
    // dialog, which still holds it after closing.
    ASSERT_NE(dialog->getState(), nullptr);
    EXPECT_TRUE(isNewLink(link(dialog->getState())));
    EXPECT_EQ(storedLinks(), std::vector<std::string>{link(dialog->getState())});
}

TEST_F(cSharedStateShareTest, AStateOfANewerVersionIsSentAsItWasReadWithItsVersion) {
    store().setValue(Lumivor::KVRProperty::ThumbnailsEnabled, false);
    std::string error;
    // The "future" field is one that a reader of version 3.0 has no place for. It has to come back
    // in the upload, which shows that the document itself is sent and not a new dump of the state.
    const json11::Json document =
        json11::Json::parse("{\"identifier\":\"N1\",\"version\":\"3.1\",\"future\":[1,2],\"state\":{}}", error);
    auto state = std::make_shared<cState>();
    state->readJson(document);
    ASSERT_EQ(state->getStatus(), Lumivor::StateStatus::NotTakenOver);
    whileModal([&] {
        ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::LinkShown; }));
        dialog->getOKButton()->actionPerformed.fire();
    });
    EXPECT_TRUE(sharing->shareState(state));
    const auto requests = zemTest::webServiceLog();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].parts[0].contentType, std::string(kStateType) + "; version=3.1");
    // Both sides are compared as parsed JSON, so spacing and the order of keys do not matter.
    EXPECT_EQ(json11::Json::parse(requests[0].parts[0].body, error), document);
}

// A reply that carries no link shares nothing: the state keeps no link and
// the installation's list stays as it was.
TEST_F(cSharedStateShareTest, AReplyWithoutALinkOrAFailureIsAFailedShareThatRetryRepeats) {
    store().setValue(Lumivor::KVRProperty::ThumbnailsEnabled, false);
    const struct {
        const char* what;
        zemTest::sWebServiceReply reply;
    } rows[] = {
        {"no url", {.status = 201, .contentType = kStateType, .body = "{\"identifier\":\"X\"}"}},
        {"empty url", {.status = 201, .contentType = kStateType, .body = "{\"url\":\"\"}"}},
        {"not JSON", {.status = 201, .contentType = "text/html", .body = "<html>stored</html>"}},
        {"server error", {.status = 500, .contentType = "text/plain", .body = "down"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(zemTest::resetWebService(kTestSharePrefix));
        auto reply = row.reply;
        // The bad reply is good for one request. The retry then gets the service's default reply,
        // which carries a link, and so succeeds without further scripting.
        reply.times = 1;
        ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", reply));
        const auto state = named("Heart");
        std::string failed;
        whileModal([&] {
            ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::ShareFailed; }));
            failed = text(dialog->getMessageLabel());
            // Even a 201 leaves the state without a link when the reply has none that can be used.
            EXPECT_TRUE(link(state).empty());
            dialog->getOKButton()->actionPerformed.fire();  // Retry: the service answers now
            ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::LinkShown; }));
            dialog->getOKButton()->actionPerformed.fire();
        });
        // Cleared so that the single report expected for the 500 row is not mixed with those of
        // earlier rows.
        errors.clear();
        // Suppressed reports reach the listeners only while they are shown.
        zemCore::cErrorProducer::setShowSuppressedErrors(true);
        EXPECT_TRUE(sharing->shareState(state));
        zemCore::cErrorProducer::setShowSuppressedErrors(false);
        EXPECT_TRUE(failed.starts_with("Your Lumivor view could not be shared")) << failed;
        if (row.reply.status == 500) {
            // The service's failure is reported as a suppressed warning.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0]->severity(), 1);
            EXPECT_TRUE(errors[0]->isSuppressed());
            EXPECT_FALSE(errors[0]->message().isEmpty());
        }
        EXPECT_TRUE(isNewLink(link(state)));
        // One failed request and one retry; nothing is sent beyond those.
        EXPECT_EQ(zemTest::webServiceLog().size(), 2u);

        // The same failure once more for a second state, this time answered with Cancel: the call
        // returns false and the state stays without a link.
        ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", reply));
        const auto other = named("Lung");
        whileModal([&] {
            ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::ShareFailed; }));
            dialog->getCancelButton()->actionPerformed.fire();
        });
        EXPECT_FALSE(sharing->shareState(other));
        EXPECT_TRUE(link(other).empty());
    }
    // Four rows with one successful retry each; the four cancelled shares add nothing.
    EXPECT_EQ(storedLinks().size(), 4u) << "one per successful share";
}

TEST_F(cSharedStateShareTest, SharedStatesShowTheirLinkAndNothingIsUploadedForThem) {
    const auto shared = named("Heart");
    shared->setLink(zemIO::cURI(cString(std::string(kTestSharePrefix) + "Ab12Cd"), true));
    // The mode is checked at once, without pumping, because a state that already has a link needs
    // no upload and starts in LinkShown.
    whileModal([&] {
        EXPECT_EQ(dialog->getMode(), SharedStateDialogMode::LinkShown);
        EXPECT_EQ(message(), "Use the following URL to share your current Lumivor view:\r\n" + link(shared));
        dialog->getOKButton()->actionPerformed.fire();
    });
    EXPECT_TRUE(sharing->shareState(shared));
    EXPECT_EQ(modalLoops(), 1);
    // An empty batch and one whose states all have links count as success and return without a
    // dialog, while a null state is refused.
    EXPECT_TRUE(sharing->shareStates({shared, shared}));
    EXPECT_TRUE(sharing->shareStates({}));
    EXPECT_FALSE(sharing->shareState(nullptr));
    EXPECT_EQ(modalLoops(), 1) << "several shared states, none and a null state show nothing";
    EXPECT_TRUE(zemTest::webServiceLog().empty());
    EXPECT_TRUE(storedLinks().empty()) << "nothing uploaded, nothing written";
}

// Each upload is held by a gate of its own, so that the test sees the
// progress between two uploads.
TEST_F(cSharedStateShareTest, ABatchCountsItsUploadsAndClosesByItself) {
    store().setValue(Lumivor::KVRProperty::ThumbnailsEnabled, false);
    const std::vector<std::shared_ptr<cState>> states{named("A"), named("B"), named("C")};
    std::vector<std::string> texts;
    dialog->display();  // its labels exist from now on
    // The listener refers to a local vector, so it is removed under the same number 1 once the
    // batch is done.
    dialog->getMessageLabel()->textChanged.addListener(1, [&](const cString& shown) { texts.push_back(shown.utf8()); });
    // Gates stay open for good: each run takes names of its own.
    const std::vector<std::string> gates{zemTest::freshTag("batch"), zemTest::freshTag("batch"),
                                         zemTest::freshTag("batch")};
    ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", {.gate = gates[0], .times = 1}));
    whileModal([&] {
        // In pass 1 the first upload is held, the second answer is scripted with its own gate, and
        // then the first gate opens and "Sharing 2 of 3" appears. Opening the gate before
        // scripting would let the next upload run through on the default reply, and its progress
        // could be missed.
        for (int upload = 1; upload <= 3; ++upload) {
            ASSERT_TRUE(waitForRequests(upload));
            if (upload < 3)
                ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", {.gate = gates[upload], .times = 1}));
            ASSERT_TRUE(zemTest::openGate(gates[upload - 1]));
            if (upload < 3)
                ASSERT_TRUE(pumpUntil([&] { return message() == "Sharing " + std::to_string(upload + 1) + " of 3"; }));
        }
        // No button is pressed: a batch that succeeds closes the dialog itself.
        ASSERT_TRUE(pumpUntil([&] { return !dialog->isDisplayable(); }));
    });
    EXPECT_TRUE(sharing->shareStates(states));
    dialog->getMessageLabel()->textChanged.removeListener(1);
    // The exact list also rules out repeated texts and steps out of order.
    EXPECT_EQ(texts, (std::vector<std::string>{"Contacting Server...", "Sharing 1 of 3", "Sharing 2 of 3",
                                               "Sharing 3 of 3"}));
    EXPECT_EQ(storedLinks(), (std::vector<std::string>{link(states[0]), link(states[1]), link(states[2])}));
}

TEST_F(cSharedStateShareTest, AFailedBatchStopsAndRetrySendsEveryState) {
    store().setValue(Lumivor::KVRProperty::ThumbnailsEnabled, false);
    std::vector<std::shared_ptr<cState>> states;
    for (const char* name : {"A", "B", "C", "D", "E"}) states.push_back(named(name));
    const std::string first = zemTest::freshTag("first");
    // The first upload is held just long enough to script the failure that the second one is to
    // meet.
    ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", {.gate = first, .times = 1}));
    whileModal([&] {
        ASSERT_TRUE(waitForRequests(1));
        ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", {.status = 500, .body = "down", .times = 1}));
        ASSERT_TRUE(zemTest::openGate(first));
        ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::ShareFailed; }));
        EXPECT_EQ(zemTest::webServiceLog().size(), 2u) << "the three after the failure are not tried";
        dialog->getOKButton()->actionPerformed.fire();
        ASSERT_TRUE(pumpUntil([&] { return !dialog->isDisplayable(); }));
    });
    EXPECT_TRUE(sharing->shareStates(states));
    // Two requests from the first pass, one stored and one failed, plus five from the retry. The
    // first state is uploaded again although it had already succeeded.
    EXPECT_EQ(zemTest::webServiceLog().size(), 7u) << "all five again";
    std::vector<std::string> links;
    for (const auto& state : states) links.push_back(link(state));
    // Five entries, one for each state as it stands now; the success of the first pass left none
    // of its own.
    EXPECT_EQ(storedLinks(), links);
}

// Every cancel closes the request of the worker it cancels, on the
// server's side too, and leaves the next worker's request alone.
TEST_F(cSharedStateShareTest, CancelAbortsItsOwnRequestAndKeepsWhatWasShared) {
    store().setValue(Lumivor::KVRProperty::ThumbnailsEnabled, false);
    const std::vector<std::shared_ptr<cState>> states{named("A"), named("B"), named("C")};
    const std::string gates[] = {zemTest::freshTag("cancel"), zemTest::freshTag("cancel"), zemTest::freshTag("never")};
    ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", {.gate = gates[0], .times = 1}));
    whileModal([&] {
        ASSERT_TRUE(waitForRequests(1));
        ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", {.gate = gates[1], .times = 1}));
        ASSERT_TRUE(zemTest::openGate(gates[0]));
        ASSERT_TRUE(waitForRequests(2));
        // No count is given, so this held reply stays in force for any later request until another
        // one is scripted.
        ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", {.gate = gates[2]}));
        ASSERT_TRUE(zemTest::openGate(gates[1]));
        ASSERT_TRUE(pumpUntil([&] { return message() == "Sharing 3 of 3"; }));
        // The progress text alone does not prove that the request has arrived; the cancel is meant
        // to hit one that is under way.
        ASSERT_TRUE(waitForRequests(3));
        dialog->getCancelButton()->actionPerformed.fire();
    });
    EXPECT_FALSE(sharing->shareStates(states));
    // The argument is an index from zero, so 2 is the third request, the one held when Cancel was
    // pressed.
    EXPECT_TRUE(waitForClosed(2));
    EXPECT_TRUE(isNewLink(link(states[0])));
    EXPECT_TRUE(isNewLink(link(states[1])));
    EXPECT_TRUE(link(states[2]).empty());
    // The first two states keep the links they received, but a cancelled batch writes none of them
    // to the preferences.
    EXPECT_TRUE(storedLinks().empty());

    // Once more after that cancel: the next request reaches the server and
    // is cancelled in its turn; the one after it is answered.
    for (const std::string& gate : {zemTest::freshTag("never"), std::string()}) {
        SCOPED_TRACE(gate);
        ASSERT_TRUE(zemTest::scriptWebService("POST", "/bookmarks", {.gate = gate}));
        // The log is not reset in this test. With three requests logged, the first pass waits for
        // a fourth and then for the closing of index 3.
        const std::size_t before = zemTest::webServiceLog().size();
        const auto state = named("D");
        whileModal([&] {
            ASSERT_TRUE(waitForRequests(before + 1));
            if (!gate.empty()) {
                EXPECT_EQ(dialog->getMode(), SharedStateDialogMode::SharingOne);
                // SharingOne hides its cancel button, so the close box is the way to cancel here,
                // and it has to abort the request as well.
                dialog->requestClose();
            } else {
                ASSERT_TRUE(pumpUntil([&] { return dialog->getMode() == SharedStateDialogMode::LinkShown; }));
                dialog->getOKButton()->actionPerformed.fire();
            }
        });
        EXPECT_EQ(sharing->shareState(state), gate.empty());
        if (!gate.empty()) EXPECT_TRUE(waitForClosed(before));
        else EXPECT_TRUE(isNewLink(link(state)));
    }
}

}  // namespace
}  // namespace LumivorTest
