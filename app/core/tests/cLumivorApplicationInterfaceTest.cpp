/*
 * One case puts the interface over a real application and checks that a value written on one side
 * can be read on the other: in the property store, the user preferences or the application itself.
 * Calls that leave the application end in recording parts, whose list is searched at the end. The
 * position of initialize() matters, because the same fetch is made once before it and once after.
 * Mismatches are collected as text, and an empty text means success.
 */
#include "app/core/cLumivorApplicationInterface.h"
#include "app/core/tests/DesktopTestSupport.h"

#include "volume/cLumivorDataset.h"
#include "volume/cStateInterface.h"

#include "ui/windows/cFrame.h"

#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"

#include "core/math/Quaternion.h"

#include <algorithm>
#include <sstream>

namespace Lumivor {
namespace {

using namespace LumivorDesktopTest;

// What the datasets ask of the application, answered by the application:
// the properties and their events, the application's own state, the
// preference of a finished load and the share links through the seam.
TEST(cLumivorApplicationInterfaceTest, AnswersThroughTheStoreTheApplicationAndTheSeam) {
    runDesktopCase({"-enableAutoHighlight"}, [](sDesktopWorld& world) -> std::string {
        auto& application = world.application();
        cLumivorApplicationInterface answers(application);
        cPropertyStore& store = cPropertyStore::instance();
        std::ostringstream failures;

        std::vector<float> widths;
        answers.viewWidthChanged.addHandler([&widths](float width) { widths.push_back(width); });
        int poses = 0;
        answers.planeTransformChanged.addHandler([&poses](const cApplicationInterface::Transform&) { ++poses; });
        // One width goes in through the interface and the next straight into the store. Both must
        // raise the event exactly once and in order, giving {120, 80}; a repeated event would add
        // a third entry.
        answers.setViewWidth(120.0f);
        store.setValue(KVRProperty::SliceWidth, 80.0f);
        if (widths != std::vector<float>{120.0f, 80.0f} || answers.getViewWidth() != 80.0f) failures << "view width; ";
        const cApplicationInterface::Transform pose(zemMath::Vector3<float>(1, 2, 3), zemMath::Quaternion());
        answers.setPlaneTransform(pose);
        // Only the translation is compared, along with the single event.
        if (poses != 1 || answers.getPlaneTransform().getTranslation() != pose.getTranslation()) failures << "plane; ";

        // Just one of the two switches is set, so getters that read the same property would be
        // caught.
        store.setValue(KVRProperty::unloadDatasetOnSwitch, true);
        if (!answers.getUnloadDatasetOnSwitch() || answers.getLoadAllDatasetsOnStartup()) failures << "switches; ";
        if (answers.makeState(json11::Json())->getStateType() != 2) failures << "not an empty state; ";

        answers.setDatasetActivity(2);
        if (application.getActivityState() != 2) failures << "activity; ";
        if (!answers.getDatasetsLoaded()) failures << "a load never begun reads as unfinished; ";
        // The preference is read with true as its fallback, so an entry that was never written
        // fails the check as well.
        answers.setDatasetsLoaded(false);
        if (answers.getDatasetsLoaded() ||
            zemUtilities::getUserPreferences()->getBool(cString(u"datasetsLoaded"), true))
            failures << "an unfinished load not kept; ";

        auto main = std::make_shared<zemUI::cFrame>(cString(u"main"));
        application.setMainWindow(main);
        if (answers.getMainWindow() != main) failures << "main window; ";

        // Without a shared-state manager the fetch fails at once; with one
        // it goes through the seam.
        int heard = 0;
        const zemIO::cURI link(cString(u"https://www.korvane.example/share/abc"), true);
        // A null state adds 1 and a real one 10. Both fetches must answer null, so the sum is 2;
        // one real state would make it 11, and a callback that never came would leave it at 1.
        answers.retrieveState(link, 511, [&heard](std::shared_ptr<cStateInterface> state) { heard += state ? 10 : 1; });
        application.initialize();
        // Options are asked for without the leading dash they had on the command line.
        if (!answers.hasCommandLineOption(cString(u"enableAutoHighlight")) || answers.hasCommandLineOption(cString(u"x")))
            failures << "options; ";
        answers.retrieveState(link, 511, [&heard](std::shared_ptr<cStateInterface> state) { heard += state ? 10 : 1; });
        // The result is dropped, since only the recorded call counts.
        answers.isShareLink(link);
        if (heard != 2) failures << "heard " << heard << "; ";
        const auto& calls = world.parts->calls;
        // Looks for presence alone; the order and number of the calls are left open.
        for (const char* call : {"openSharedState", "isShareLink"})
            if (std::find(calls.begin(), calls.end(), call) == calls.end()) failures << "no " << call << "; ";
        return failures.str();
    });
}

}  // namespace
}  // namespace Lumivor
