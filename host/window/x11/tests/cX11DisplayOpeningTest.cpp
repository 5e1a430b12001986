#include "host/window/x11/cX11Display.h"

#include <gtest/gtest.h>

namespace {

// A display nobody serves: the failure says what is missing.
TEST(cX11DisplayOpeningTest, AFailureNamesTheDisplayAndWhatTheProgramNeeds) {
    const auto opening = host::openX11Display(":4093");
    EXPECT_FALSE(opening.display);
    EXPECT_NE(opening.failure.find("\":4093\""), std::string::npos) << opening.failure;
    EXPECT_NE(opening.failure.find("$DISPLAY"), std::string::npos);
    EXPECT_NE(opening.failure.find("X server"), std::string::npos);
    EXPECT_NE(opening.failure.find("xvfb-run"), std::string::npos);
    // A failed opening leaves none open: the next may succeed.
    EXPECT_FALSE(host::openX11Display(":4093").display);
    EXPECT_EQ(host::openX11Display(":4093").failure, opening.failure);
}

}  // namespace
