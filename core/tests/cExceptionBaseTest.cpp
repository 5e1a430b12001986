/*
 * Checks that an exception keeps its own copy of the text it was given, through a later change of
 * the caller's string and through throw and catch.
 */
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

using zemCore::cExceptionBase;
using zemCore::cString;

TEST(cExceptionBaseTest, MessageIsACopyOfTheGivenText) {
    cString text("disk full");
    cExceptionBase exception(text);
    text = cString("changed");
    EXPECT_TRUE(exception.message == "disk full");

    try {
        throw cExceptionBase(cString("thrown"));
    } catch (const cExceptionBase& caught) {
        EXPECT_TRUE(caught.message == "thrown");
    }
}
