#include "host/system/resources.h"

#include <gtest/gtest.h>

// This executable is linked without a resource index.
namespace {

TEST(ResourcesWithoutIndexTest, FindsNothing) {
    EXPECT_FALSE(host::findResource(u"ZEM_DATA", u"Greeting.txt", 1033));
    EXPECT_FALSE(host::findResource(u"ZEM_DATA", u"Greeting.txt", host::languageNeutral));
    EXPECT_FALSE(host::findResource(host::resourceTypeString, std::uint16_t{1}, 1033));
    EXPECT_EQ(host::loadString(1, 500), u"");
    EXPECT_FALSE(host::executableVersionValue(u"\\StringFileInfo\\040904b0\\ProductVersion"));
}

}  // namespace
