/*
 * Drives the updater through the win_sparkle calls and checks which questions are asked, which
 * pages are opened and when a start checks at all. Each test serves a feed, starts a check and
 * pumps the main loop until the outcome, posted from the fetch thread, has been presented. The
 * updater is one per process, so the fixture hooks its clock, dialog and opener in before each
 * test and takes them out afterwards.
 */
#include "platform/win32/updater/UpdaterSetUp.h"
#include "platform/win32/updater/WinSparkle.h"
#include "platform/win32/updater/cUpdater.h"

#include "ui/cUIApplication.h"
#include "ui/overlay/OptionPane.h"
#include "ui/testing/ScopedDesktopRegistry.h"

#include "system/Registry.h"

#include "core/WindowsVersion.h"

#include "testing/MainLoopTestSupport.h"
#include "host/testing/cScratchFolder.h"
#include "testing/loopback/cLoopbackServer.h"

#include "host/process/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The updater against feeds of the loopback HTTPS server, whose certificate
// it is given to trust. Questions are answered by a recording task dialog,
// the page goes to a recording opener, and the day between checks passes on
// a clock the test moves.
namespace {

using zemCore::cString;
using namespace std::chrono_literals;

// The version is also part of the page's address, so the opened page tells which item was picked.
// The attributes go on the enclosure, and an empty `os` leaves the element out, which makes the
// item count for every system.
std::string appcastItem(const std::string& version, const std::string& attributes = "", const std::string& os = "") {
    return "<item><title>Lumivor " + version + "</title><sparkle:version>" + version + "</sparkle:version>" +
           (os.empty() ? "" : "<sparkle:os>" + os + "</sparkle:os>") +
           "<sparkle:releaseNotesLink>https://lumivor.example/release/" + version +
           "</sparkle:releaseNotesLink><enclosure url=\"https://lumivor.example/setup-" + version + ".exe\" " +
           attributes + "/></item>";
}

std::string appcastFeed(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><title>Lumivor</title>" +
           items + "</channel></rss>";
}

// The hooks set here capture the fixture, so they must be gone before it is destroyed; TearDown
// sees to that.
class cUpdaterTest : public testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(folder.isValid());
        const std::string opener = folder / "opener";
        // The script appends its first argument as one line, so opened() gives each page followed
        // by a line break, in the order they were opened.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder / "opened.txt") << "'\n";
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        mPreviousOpener = host::setDocumentOpener(opener);
        // The dialog reads `answer` when it is asked, so a test can change the answer between two
        // checks.
        zemUI::installTaskDialog([this](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
            questions.push_back(options->getMessage().toStdString());
            return answer;
        });
        updater.setExtraAuthoritiesFile(server.certificateFile());
        // The updater reads the member on each call, so moving `clock` takes effect at once.
        updater.setWallClock([this] { return clock; });
        // Formatted with three parts, as the updater does in its message, so that the expected
        // texts match the running version.
        version = zemCore::cApplication::instance()->version().toString(3).toStdString();
    }
    void TearDown() override {
        // This goes first: it ends a check that is still running before the hooks it would use are
        // removed.
        zemUI::win_sparkle_cleanup();
        updater.setWallClock(nullptr);
        updater.setExtraAuthoritiesFile({});
        zemUI::installTaskDialog(nullptr);
        host::setDocumentOpener(mPreviousOpener);
    }

    std::string serve(const std::string& body) {
        // A fresh name for each feed keeps the feeds of one test apart, each at its own address.
        const std::string name = zemTest::freshTag("appcast") + ".xml";
        server.writeFile(name, std::span(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
        return server.secureUrl("/files/" + name);
    }
    void finishCheck() {
        // present clears the flag and asks its question within one call on the main thread, so
        // when the pump returns the question is recorded and the opener has been waited for.
        EXPECT_TRUE(lumivorTesting::pumpUntil([this] { return !updater.isChecking(); }));
    }
    std::string opened() const {
        // A file that was never written reads as an empty text, which stands for no page opened.
        std::ifstream in(folder / "opened.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    zemTest::cLoopbackServer& server = zemTest::cLoopbackServer::instance();
    zemUI::cUpdater& updater = zemUI::cUpdater::instance();
    lumivorTesting::cScratchFolder folder;
    zemUITest::cScopedDesktopRegistry registry;
    std::vector<std::string> questions;
    zemUI::UserOption answer = zemUI::kUserOptionYes;
    std::chrono::system_clock::time_point clock = std::chrono::system_clock::time_point(1'800'000'000s);
    // The executable's version: "6.0.0" and the like.
    std::string version;

private:
    std::string mPreviousOpener;
};

// The whole path with questions on: each feed must lead to exactly one dialog, and a page is
// opened only for a newer version with an https: page.
TEST_F(cUpdaterTest, ACheckTellsItsOutcomeAndOffersTheNewestPage) {
    struct sCase {
        const char* name;
        std::string feed;
        std::string question;
        std::string opened;
    };
    // Expected for the same version, for an older one, and when the newer item is for another
    // system: there 99.0 is left out for "windows" and the 1.0 that remains is older than the
    // running version.
    const std::string newest = "Lumivor Tests " + version + " is the newest version.";
    const sCase cases[] = {
        {"a newer item among older ones", appcastFeed(appcastItem("1.0") + appcastItem("99.0.1", "sparkle:shortVersionString=\"99 beta\"")),
         "A new version of Lumivor Tests is available (99 beta). Open its download page?",
         "https://lumivor.example/release/99.0.1\n"},
        {"the version on the enclosure", appcastFeed("<item><link>https://lumivor.example/x</link><enclosure "
                                              "sparkle:version=\"77.0\" url=\"https://lumivor.example/s.exe\"/></item>"),
         "A new version of Lumivor Tests is available (77.0). Open its download page?", "https://lumivor.example/x\n"},
        {"the same version", appcastFeed(appcastItem(version)), newest, ""},
        {"an older version", appcastFeed(appcastItem("1.2.3")), newest, ""},
        {"a newer one for another system", appcastFeed(appcastItem("99.0", "", "windows") + appcastItem("1.0", "", "linux")), newest, ""},
        {"a newer one without an https page",
         appcastFeed("<item><link>http://lumivor.example/x</link><sparkle:version>99</sparkle:version></item>"),
         "Could not check for updates: the new version's page is not an https: address", ""},
        {"malformed XML", "<rss><channel><item>", "Could not check for updates: the feed is no well-formed XML", ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        // The opener appends, so the page of the case before would still be in the file.
        std::filesystem::remove(folder / "opened.txt");
        zemUI::win_sparkle_set_appcast_url(serve(c.feed).c_str());
        zemUI::win_sparkle_check_update_with_ui();
        finishCheck();
        // The whole list is compared, so a second question would fail the case as well.
        EXPECT_EQ(questions, std::vector<std::string>{c.question});
        EXPECT_EQ(opened(), c.opened);
    }
}

TEST_F(cUpdaterTest, FeedsThatAreNotHttpsOrTooLargeAreRefused) {
    const std::string newer = appcastFeed(appcastItem("99.0"));
    struct sCase {
        const char* name;
        std::string address;
        std::string reason;
    };
    // The comment alone is 1,048,576 characters long, so the whole feed is over the limit. It
    // stays well-formed, so only its size can be the reason for the refusal.
    const std::string large = appcastFeed(appcastItem("99.0") + "<!--" + std::string(1024 * 1024, 'x') + "-->");
    // The plain http case asks for this same file by its path, so only the scheme differs from an
    // address that would be accepted.
    const std::string secure = serve(newer);
    const sCase cases[] = {
        {"plain http", server.url(secure.substr(secure.find("/files/"))), "the feed address is not an https: address"},
        {"over 1 MB", serve(large), "the feed is larger than 1 MB"},
        {"an untrusted certificate", serve(newer), "ssl error"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        // This drops the server's certificate for the rest of the test, so the case has to stay
        // the last one; SetUp puts it back for the next test.
        if (std::string(c.name) == "an untrusted certificate") updater.setExtraAuthoritiesFile({});
        zemUI::win_sparkle_set_appcast_url(c.address.c_str());
        zemUI::win_sparkle_check_update_with_ui();
        finishCheck();
        EXPECT_EQ(questions, std::vector<std::string>{"Could not check for updates: " + c.reason});
        EXPECT_EQ(opened(), "");
    }
}

// The start's check runs in the background, speaks only of a newer version
// and comes again only a day after the last.
TEST_F(cUpdaterTest, TheStartChecksOnceADayAndSpeaksOnlyOfANewerVersion) {
    // Without a path no time is kept, and every start would count as the first.
    zemUI::win_sparkle_set_registry_path("Software\\Korvane\\Lumivor Tests\\WinSparkle");
    zemUI::win_sparkle_set_appcast_url(serve(appcastFeed(appcastItem(version))).c_str());
    zemUI::win_sparkle_init();
    EXPECT_TRUE(updater.isChecking()) << "never checked before";
    finishCheck();
    EXPECT_TRUE(questions.empty()) << "nothing new, nothing said";
    // The time written is the test's clock, which begins at 1,800,000,000 seconds, and not the
    // system's.
    EXPECT_EQ(zemUtilities::readRegistryString(zemUtilities::HKEY_CURRENT_USER,
                                               cString("Software\\Korvane\\Lumivor Tests\\WinSparkle"),
                                               cString("LastCheckTime")),
              cString("1800000000"));

    // 23 hours after the first check none is due. The hour added next makes it exactly 24, which
    // is enough.
    clock += 23h;
    zemUI::win_sparkle_init();
    EXPECT_FALSE(updater.isChecking()) << "checked less than a day ago";
    clock += 1h;
    // With "no" the question is still asked, but the opener must not run.
    answer = zemUI::kUserOptionNo;
    zemUI::win_sparkle_set_appcast_url(serve(appcastFeed(appcastItem("99.0"))).c_str());
    zemUI::win_sparkle_init();
    EXPECT_TRUE(updater.isChecking());
    finishCheck();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(opened(), "") << "answered no";

    // Two days make a check due, so only the switched-off setting can hold it back.
    clock += 48h;
    zemUI::win_sparkle_set_automatic_check_for_updates(0);
    zemUI::win_sparkle_init();
    EXPECT_FALSE(updater.isChecking()) << "automatic checks off";
}

TEST_F(cUpdaterTest, TheCleanUpEndsARunningCheckUnseen) {
    // The check has to be still running when the clean-up comes, so this address must not answer
    // in the meantime.
    zemUI::win_sparkle_set_appcast_url(server.silentUrl("/appcast.xml").c_str());
    zemUI::win_sparkle_check_update_with_ui();
    EXPECT_TRUE(updater.isChecking());
    const auto start = std::chrono::steady_clock::now();
    zemUI::win_sparkle_cleanup();
    EXPECT_FALSE(updater.isChecking());
    // The transfer would give up by itself after 30 seconds, so less than 20 shows that the abort
    // ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << "not the transfer's own time-out";
    // An outcome posted before the join may still be waiting. Handling it now shows that its old
    // generation keeps it from being presented.
    lumivorTesting::handlePendingMessages();
    EXPECT_TRUE(questions.empty());
}

// The name becomes part of the registry path that setUpUpdater puts together.
class cTestUIApplication : public zemUI::cUIApplication {
public:
    cTestUIApplication() { setName("Lumivor Tests"); }
};

TEST_F(cUpdaterTest, TheSetUpFollowsTheApplicationsSettings) {
    // The records looked at below are suppressed ones. The setting is static and outlives the
    // test, so it is turned off again at the end.
    zemCore::cErrorProducer::setShowSuppressedErrors(true);
    cTestUIApplication application;
    std::vector<std::string> records;
    application.errorEvent.addListener(1, [&records](std::shared_ptr<zemCore::cError> error) {
        records.push_back(error->message().toStdString() + (error->isSuppressed() ? " (suppressed)" : ""));
    });

    application.setUpdaterEnabled(false);
    zemUI::setUpUpdater(application);
    EXPECT_EQ(records, std::vector<std::string>{"Updates Disabled (suppressed)"});
    // Still empty from the clean-up after the test before, as the disabled set-up returns before
    // it sets anything.
    EXPECT_TRUE(updater.getAppcastURL().isEmpty());
    EXPECT_FALSE(updater.isChecking());

    records.clear();
    application.setUpdaterEnabled(true);
    // With automatic checks off, the start begins no check, and the built-in address is set but
    // not fetched.
    application.setAutomaticUpdateChecks(false);
    zemUI::setUpUpdater(application);
    const std::string builtIn = "https://updates.lumivor.example/appcast.xml?os=" + zemCore::osVersionText().toStdString();
    EXPECT_EQ(updater.getAppcastURL(), cString(builtIn.c_str())) << "the built-in feed";
    EXPECT_EQ(records, std::vector<std::string>{"Update URL: " + builtIn + " (suppressed)"});
    EXPECT_FALSE(updater.isChecking());

    const std::string address = serve(appcastFeed(appcastItem(version)));
    // The application's own address now goes before the built-in one.
    application.setUpdateURL(zemIO::cURI(cString(address.c_str()), true));
    application.setForceUpdateCheck(true);
    zemUI::setUpUpdater(application);
    EXPECT_EQ(updater.getAppcastURL(), cString((address + "?os=" + zemCore::osVersionText().toStdString()).c_str()));
    EXPECT_TRUE(updater.isChecking()) << "a forced check, automatic checks or not";
    finishCheck();
    // A forced check runs without questions, and the feed holds just the running version, so
    // nothing is said.
    EXPECT_TRUE(questions.empty());
    zemCore::cErrorProducer::setShowSuppressedErrors(false);
}

}  // namespace
