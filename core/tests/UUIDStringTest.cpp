#include "core/UUIDString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Groups of 8, 4, 4, 4 and 12 upper-case hexadecimal digits, the version
// digit 4 and the variant digit 8 to B.
bool isUuidText(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (c == '-'))
            return false;
        if (!dash && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return text[14] == '4' && std::string("89AB").find(text[19]) != std::string::npos;
}

TEST(UUIDStringTest, NewUuidStringsAreUpperCaseVersionFourAndDiffer) {
    const std::string first = zemCore::newUUIDString().toStdString();
    const std::string second = zemCore::newUUIDString().toStdString();
    EXPECT_TRUE(isUuidText(first)) << first;
    EXPECT_TRUE(isUuidText(second)) << second;
    EXPECT_NE(first, second);
}

}  // namespace
