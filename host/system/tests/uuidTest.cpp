#include "host/system/uuid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

bool isUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

TEST(hostUuidTest, NewTextsHaveTheRandomUuidForm) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string text = host::newUuidText();
        SCOPED_TRACE(text);
        ASSERT_EQ(text.size(), 36u);
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(text[k], '-');
            else
                EXPECT_TRUE(isUpperHex(text[k]));
        }
        EXPECT_EQ(text[14], '4') << "version";
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << "variant";
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(hostUuidTest, SetsVersionAndVariantOverTheRandomBits) {
    struct sCase {
        std::uint8_t fill;
        const char* expected;
    };
    // Expected texts: the bytes in order, byte 6's high nibble replaced by 4,
    // byte 8's two high bits by 10.
    const sCase cases[] = {
        {0x00, "00000000-0000-4000-8000-000000000000"},
        {0xFF, "FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF"},
        {0x5A, "5A5A5A5A-5A5A-4A5A-9A5A-5A5A5A5A5A5A"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto fill = [&](std::span<std::uint8_t> bytes) {
            std::fill(bytes.begin(), bytes.end(), c.fill);
            return true;
        };
        EXPECT_EQ(host::newUuidText(fill), c.expected);
    }
    const auto counting = [](std::span<std::uint8_t> bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 17);
        return true;
    };
    EXPECT_EQ(host::newUuidText(counting), "00112233-4455-4677-8899-AABBCCDDEEFF");
}

TEST(hostUuidTest, NoRandomBytesGiveTheEmptyText) {
    EXPECT_EQ(host::newUuidText([](std::span<std::uint8_t>) { return false; }), "");
    EXPECT_EQ(host::newUuidText(host::RandomFill{}), "");
}

}  // namespace
