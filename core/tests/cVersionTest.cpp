#include "core/cVersion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using zemCore::cString;
using zemCore::cVersion;

namespace {

std::string text(const cVersion& version, std::uint64_t minimum = 0) {
    return version.toString(minimum).toStdString();
}

}  // namespace

TEST(cVersionTest, ParsesTheNumbersBetweenSeparators) {
    struct sCase {
        const char* text;
        const char* components;  // as toString(0) writes them
        std::int32_t major;
    };
    const sCase cases[] = {
        {"1.10.3", "1.10.3", 1}, {"1..2", "1.2", 1},   {"", "", 0},        {"beta", "0", 0},
        {"2b.7", "2.7", 2},      {".5.", "5", 5},      {"-3.4", "-3.4", -3}, {"  12.1", "12.1", 12},
        {"...", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const cVersion version{cString(c.text)};
        EXPECT_EQ(text(version), c.components);
        EXPECT_EQ(version.major(), c.major);
        EXPECT_EQ(version.isEmpty(), std::string(c.components).empty());
    }
    EXPECT_TRUE(cVersion().isEmpty());

    cVersion reused(cString("9.9.9"));
    reused.parse(cString("4"));
    EXPECT_EQ(text(reused), "4");
}

TEST(cVersionTest, ComparesWithMissingComponentsAsZero) {
    struct sCase {
        const char* left;
        const char* right;
        std::int32_t order;
    };
    const sCase cases[] = {
        {"1.10.3", "1.9.9", 1}, {"1.2", "1.2.0", 0}, {"1.2", "1.2.0.1", -1}, {"1.2", "1.3", -1},
        {"", "0.0", 0},         {"", "0.0.1", -1},   {"2", "1.99", 1},       {"1.2.0.1", "1.2", 1},
        {"3", "3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right);
        const cVersion left{cString(c.left)}, right{cString(c.right)};
        EXPECT_EQ(left.compareTo(right), c.order);
        EXPECT_EQ(right.compareTo(left), -c.order);
        EXPECT_EQ(left == right, c.order == 0);
        EXPECT_EQ(left <= right, c.order <= 0);
        EXPECT_EQ(left >= right, c.order >= 0);
        EXPECT_EQ(left > right, c.order > 0);
    }
}

TEST(cVersionTest, TextPadsWithZeroComponentsUpToTheMinimum) {
    struct sCase {
        const char* version;
        std::uint64_t minimum;
        const char* text;
    };
    const sCase cases[] = {{"1.2", 3, "1.2.0"}, {"1.2.3.4", 3, "1.2.3.4"}, {"", 2, ".0.0"},
                           {"", 0, ""},         {"7", 1, "7"},              {"7", 4, "7.0.0.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " at " << c.minimum);
        EXPECT_EQ(text(cVersion(cString(c.version)), c.minimum), c.text);
    }
}

TEST(cVersionTest, KeepComponentsSelectsOrPads) {
    struct sCase {
        const char* version;
        std::uint64_t first, last;
        const char* result;
    };
    constexpr std::uint64_t last = cVersion::LastComponent;
    const sCase cases[] = {
        {"1.2.3.4", 1, 2, "2.3"},
        {"1.2.3.4", 0, last, "1.2.3.4"},
        {"1.2.3.4", 2, last, "3.4"},
        {"1.2", 1, 5, "1.2.0.0.0.0"},  // padding keeps every component, first is not applied
        {"1.2.3", 2, 1, "1.2.3"},      // an inverted range changes nothing
        {"", 0, last, ""},
        {"", 0, 1, "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " [" << c.first << ", " << c.last << "]");
        const cVersion original{cString(c.version)};
        cVersion kept(original);
        kept.keepComponents(c.first, c.last);
        EXPECT_EQ(text(kept), c.result);
        EXPECT_EQ(text(original.subVersion(c.first, c.last)), c.result);
        EXPECT_EQ(text(original), text(cVersion(cString(c.version))));  // subVersion leaves it alone
    }
}

TEST(cVersionTest, SumAndCopiesAreIndependentValues) {
    const cVersion left(cString("1.2")), right(cString("0.3"));
    EXPECT_EQ(text(left + right), "1.2.0.3");
    EXPECT_EQ(text(cVersion() + right), "0.3");

    cVersion copy(left);
    copy.parse(cString("5"));
    EXPECT_EQ(text(left), "1.2");
    copy = right;
    EXPECT_EQ(text(copy), "0.3");
    const auto& same = copy;
    copy = same;
    EXPECT_EQ(text(copy), "0.3");
}
