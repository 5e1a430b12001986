/*
 * Checks that each toggle flips the touch keyboard between shown and hidden and leaves an entry in
 * a record that taking empties.
 */
#include "host/window/touchKeyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(touchKeyboardTest, EachToggleFlipsTheKeyboardAndIsRecorded) {
    // The state is the process's, so begin hidden with an empty record.
    if (host::isTouchKeyboardShowing()) host::toggleTouchKeyboard();
    (void)host::takeTouchKeyboardRecord();

    host::toggleTouchKeyboard();
    EXPECT_TRUE(host::isTouchKeyboardShowing());
    host::toggleTouchKeyboard();
    EXPECT_FALSE(host::isTouchKeyboardShowing());
    EXPECT_EQ(host::takeTouchKeyboardRecord(), (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_TRUE(host::takeTouchKeyboardRecord().empty());
}

}  // namespace
