/*
 * Checks an enabled flag that starts out true and tells its listeners about changes, not about
 * calls.
 */
#include "system/cController.h"

#include <gtest/gtest.h>

#include <vector>

using zemUtilities::cController;

namespace {

TEST(cControllerTest, FiresOnlyWhenTheFlagChanges) {
    cController controller;
    EXPECT_TRUE(controller.isEnabled());
    std::vector<bool> fired;
    controller.enabledEvent.addListener(1, [&](bool enabled) { fired.push_back(enabled); });

    // Starting from true, only the second and fourth values differ from the state before them, so
    // the listener gets false, then true.
    const bool values[] = {true, false, false, true, true};
    for (bool value : values)
        controller.setEnabled(value);
    EXPECT_EQ(fired, (std::vector<bool>{false, true}));
    EXPECT_TRUE(controller.isEnabled());
}

TEST(cControllerTest, ControllerOfTwoKindsHoldsOneFlag) {
    class cMouse : public virtual cController {};
    class cGesture : public virtual cController {};
    class cBoth : public cMouse, public cGesture {};
    cBoth both;
    // Virtual inheritance leaves one shared cController, so both bases see this write.
    static_cast<cMouse&>(both).setEnabled(false);
    EXPECT_FALSE(static_cast<cGesture&>(both).isEnabled());
}

}  // namespace
