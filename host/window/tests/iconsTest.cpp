#include "host/window/icons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The test resources' icon 7: of its 32-bit pictures (2 and 4 pixels a side,
// an 8-bit one of 32 pixels passed over) the one nearest to the 32 of
// SM_CXICON, its rows top-down, its alpha premultiplied and its mask a byte a
// pixel.
TEST(loadIconTest, TakesTheNearest32BitPictureOfTheIcon) {
    const host::HICON icon = host::loadIcon(7);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(host::loadIcon(7), icon);  // one icon for the process
    const auto picture = host::getIconPicture(icon);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 4);
    ASSERT_EQ(picture->height, 4);
    // Red, half-transparent green, clear, blue; then white rows.
    const std::vector<std::uint32_t> top(picture->pixels.begin(), picture->pixels.begin() + 4);
    EXPECT_EQ(top, (std::vector<std::uint32_t>{0xFFFF0000u, 0x80008000u, 0u, 0xFF0000FFu}));
    EXPECT_EQ(picture->pixels[4], 0xFFFFFFFFu);
    const std::vector<std::uint8_t> mask(picture->mask.begin(), picture->mask.begin() + 8);
    EXPECT_EQ(mask, (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(host::loadIcon(8), nullptr);
}

}  // namespace
