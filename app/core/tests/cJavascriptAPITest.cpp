/*
 * One death test calls the script functions through the table a page would use and compares the
 * JSON text of each answer. The checks run in a child process because the application factory, the
 * native instance and the installed parts are process-wide. Recording doubles stand behind the
 * application, so a call is judged by its answer and by what reached the double. The factory and
 * native instance are set before the application is first asked for, and the parts before the UI
 * manager is made. Mismatches gather in one string, which becomes the child's exit status.
 */
#include "app/core/cJavascriptAPI.h"
#include "app/core/cLumivor.h"

#include "app/core/tests/UIManagerTestSupport.h"

#include "ui/cJavascriptInterface.h"
#include "ui/cUIApplication.h"

#include "core/cNativeApplication.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace LumivorTest {
namespace {

using zemCore::cString;

// The product's application as the UI classes make it.
class cPageApplication : public Lumivor::cLumivor, public zemUI::cUIApplication {
public:
    bool confirmAgreement() override { return true; }
    void setWindowsDisplayable(bool) override {}
    void setWindowsShown(bool) override {}
    std::int32_t exitStatus() const override { return 0; }
};

// Counts the updater's checks with its own questions.
class cUpdaterNative : public zemCore::cNativeApplication {
public:
    using zemCore::cNativeApplication::cNativeApplication;
    // The base class is not called, so a check leaves nothing but a higher count.
    void checkForUpdatesWithUI() override { ++checks; }
    int checks = 0;
};

// Keeps the addresses the lesson view was asked to open.
class cOpeningParts : public cRecordingApplicationParts {
public:
    void openURL(Lumivor::cLessonView& lesson, const zemIO::cURI& address) override {
        // The address is noted first and the call then passed on, so the base class still handles
        // it as usual.
        opened.push_back(address.toString().toStdString());
        cRecordingApplicationParts::openURL(lesson, address);
    }
    std::vector<std::string> opened;
};

// The UI manager over the recording parts, made inside the test's child.
class cLessonSetup : public cUIManagerFixture {
public:
    // googletest leaves the test body pure virtual; an empty one lets the fixture be created as a
    // plain local object.
    void TestBody() override {}
    using cUIManagerFixture::make;
    using cUIManagerFixture::parts;
};

// Lesson pages learn who the product is and trigger its few actions; the
// two actions that need nothing of the object outlive it. The application
// is made once per process: the checks run in a child of their own.
TEST(cJavascriptAPITest, PagesGetTheProductAndItsActions) {
    // Returns the mismatches, empty when all checks pass. Ordinary EXPECT failures inside the
    // child would not reach the parent.
    const auto run = []() -> std::string {
        zemCore::cApplication::setFactory([] { return std::make_unique<cPageApplication>(); });
        auto native = std::make_unique<cUpdaterNative>(std::vector<cString>{cString("lumivor")});
        // Taken before the pointer is moved away, so the counter can still be read afterwards.
        cUpdaterNative& updater = *native;
        zemCore::cNativeApplicationBase::setInstance(std::move(native));
        auto& application = dynamic_cast<cPageApplication&>(*zemCore::cApplication::instance());
        cLessonSetup setup;
        // The fixture and the global installation share this one object, so calls by either way
        // land in the same lists.
        const auto opening = std::make_shared<cOpeningParts>();
        setup.parts = opening;
        Lumivor::installApplicationParts(opening);
        setup.make();

        std::string failures;
        const auto expect = [&](const std::string& what, const std::string& got, const std::string& wanted) {
            if (got != wanted) failures += what + ": " + got + " instead of " + wanted + "\n";
        };
        const auto table = std::make_shared<zemUI::cJavascriptInterface>();
        // Any page may call them, and what it passes plays no part.
        const zemIO::cURI page(cString("http://any.example/lesson.html"), true);
        // A missing name and a reported error become texts of their own, so neither can pass for
        // an answer. A function that returns nothing reads as "null".
        const auto call = [&](const char* name) {
            cString error;
            if (!table->canCall(cString(name), page)) return std::string("not callable");
            const std::string result = table->callFunction(cString(name), json11::Json("ignored"), page, error).dump();
            return error.isEmpty() ? result : "error " + error.toStdString();
        };
        // Held in an optional so that the object can be destroyed midway while the table lives on.
        std::optional<Lumivor::cJavascriptAPI> api(std::in_place, table);

        // json11 writes object keys in sorted order, which keeps this text comparison stable.
        expect("getProduct", call("getProduct"),
               R"({"identifier": "net.korvane.Quillmere", "name": "Lumivor", "version": "6.0"})");
        expect("getProductIdentifier", call("getProductIdentifier"), R"("net.korvane.Quillmere")");
        expect("getProductName", call("getProductName"), R"("Lumivor")");
        expect("getProductVersion", call("getProductVersion"), R"("6.0")");
        expect("showCEFCredits", call("showCEFCredits"), "null");
        expect("opened", opening->opened.empty() ? "" : opening->opened.back(), "about:credits");
        expect("indexLoaded", call("indexLoaded"), "null");
        expect("lesson view told", opening->calls.back(), "indexLoaded");
        // The answer is "null" either way; only the counter shows the difference, staying at 0
        // here and reaching 1 once the updater is enabled.
        application.setUpdaterEnabled(false);
        expect("checkForUpdates without an updater", call("checkForUpdates"), "null");
        expect("checks without an updater", std::to_string(updater.checks), "0");
        application.setUpdaterEnabled(true);
        expect("checkForUpdates", call("checkForUpdates"), "null");
        expect("checks", std::to_string(updater.checks), "1");

        api.reset();
        std::string remaining;
        // Each name is followed by a space, hence the trailing one in the expected text. A
        // function left over by mistake would show up here too.
        for (const auto& [name, entry] : table->getFunctions()) remaining += name.toStdString() + " ";
        expect("after the object", remaining, "indexLoaded showCEFCredits ");
        // Emptied so that the size below counts only the call made after the object is gone.
        opening->opened.clear();
        expect("showCEFCredits after the object", call("showCEFCredits"), "null");
        expect("opened after the object", std::to_string(opening->opened.size()), "1");
        return failures;
    };
    // This style runs the test binary anew for the child instead of continuing in a forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failures = run();
            std::fputs(failures.c_str(), stderr);
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace LumivorTest
