/*
 * Drives the controller and records what its two events deliver. Panel visibility is remembered
 * state, so a call that changes nothing must stay silent, while lesson addresses are passed on
 * even when empty. The handlers copy what they hear into plain vectors, which the tests then
 * compare.
 */
#include "scenes/cXRStateController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lumivor::cXRStateController;
using Lumivor::PanelType;

struct sXRPanelChange {
    int kind;
    bool visible;
    // Lets EXPECT_EQ compare whole vectors, so a missing, extra or wrong announcement fails the
    // same check.
    bool operator==(const sXRPanelChange&) const = default;
};

// Each step runs on the controller the steps before it left.
TEST(cXRStateControllerTest, AnnouncesOnlyRealPanelChanges) {
    cXRStateController controller;
    std::vector<sXRPanelChange> heard;
    controller.panelVisibilityChanged.addHandler(
        [&heard](PanelType kind, bool visible) { heard.push_back({static_cast<int>(kind), visible}); });

    struct sStep {
        const char* name;
        int kind;
        bool visible;
        bool fires;
        bool visibleAfter;
    };
    // Kinds 0, 1 and 2 start shown, and kind 7 counts as hidden. The order matters: hiding kind 1
    // fires once, and the repeat is silent because the first hide is already stored.
    const sStep steps[] = {
        {"showing a kind shown from the start", 1, true, false, true},
        {"hiding it", 1, false, true, false},
        {"hiding it again", 1, false, false, false},
        {"hiding a kind never set", 7, false, false, false},
        {"showing a kind never set", 7, true, true, true},
        {"the other start kinds stay shown", 2, true, false, true},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.name);
        heard.clear();
        controller.setPanelVisible(PanelType{step.kind}, step.visible);
        const std::vector<sXRPanelChange> expected =
            step.fires ? std::vector<sXRPanelChange>{{step.kind, step.visible}} : std::vector<sXRPanelChange>{};
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(controller.isPanelVisible(PanelType{step.kind}), step.visibleAfter);
    }
    EXPECT_TRUE(controller.isPanelVisible(PanelType{0}));
}

TEST(cXRStateControllerTest, PassesLessonAddressesOnAsTheyCome) {
    cXRStateController controller;
    std::vector<std::string> heard;
    controller.lessonURLChanged.addHandler(
        [&heard](const zemIO::cURI& address) { heard.push_back(address.toString().toStdString()); });
    controller.notifyLessonURLChanged(zemIO::cURI(zemCore::cString("https://example.org/lesson"), true));
    // An empty address is an announcement too; it must arrive as an empty string instead of being
    // dropped.
    controller.notifyLessonURLChanged(zemIO::cURI());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "https://example.org/lesson");
    EXPECT_EQ(heard[1], "");
}

}  // namespace
