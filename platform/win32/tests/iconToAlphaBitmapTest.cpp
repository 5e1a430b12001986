#include "platform/win32/iconToAlphaBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using zemUI::iconToAlphaBitmap;

std::vector<std::uint32_t> pixelsOf(host::HBITMAP bitmap) {
    host::BITMAP shape;
    if (!host::getObject(bitmap, shape) || shape.bmBitsPixel != 32) return {};
    const auto* bits = static_cast<const std::uint32_t*>(shape.bmBits);
    return {bits, bits + static_cast<std::size_t>(shape.bmWidth) * shape.bmHeight};
}

// A side × side icon: the left half red, the right half green; the top
// row marked transparent in the mask.
host::HICON makeIcon(int side, bool withAlpha) {
    host::sIconPicture picture;
    picture.width = picture.height = side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::uint32_t colour = x < side / 2 ? 0x00FF0000u : 0x0000FF00u;
            // With alpha: the right half half-transparent (premultiplied).
            const std::uint32_t pixel =
                !withAlpha ? colour : (x < side / 2 ? 0xFF000000u | colour : 0x80000000u | 0x00008000u);
            picture.pixels.push_back(pixel);
            picture.mask.push_back(y == 0 ? 1 : 0);
        }
    return host::createIconFromPicture(std::move(picture));
}

TEST(iconToAlphaBitmapTest, KeepsAlphaOrTakesItFromTheMask) {
    struct sCase {
        const char* name;
        int side;
        bool withAlpha;
        // Pixels (x, y) of the 16 × 16 result.
        std::uint32_t topLeft, left, right;
    };
    const sCase cases[] = {
        // The alpha channel rules; the mask is not looked at.
        {"alpha", 16, true, 0xFFFF0000u, 0xFFFF0000u, 0x80008000u},
        // No alpha: opaque where the mask is clear, nothing where it is set.
        {"mask", 16, false, 0u, 0xFFFF0000u, 0xFF00FF00u},
        // A 32-pixel icon scaled down to the nearest pixel.
        {"scaled", 32, false, 0u, 0xFFFF0000u, 0xFF00FF00u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const host::HICON icon = makeIcon(c.side, c.withAlpha);
        ASSERT_NE(icon, nullptr);
        const host::HBITMAP bitmap = iconToAlphaBitmap(icon);
        host::destroyIcon(icon);
        const auto pixels = pixelsOf(bitmap);
        ASSERT_EQ(pixels.size(), 16u * 16u);
        EXPECT_EQ(pixels[0], c.topLeft);
        EXPECT_EQ(pixels[5 * 16 + 2], c.left);
        EXPECT_EQ(pixels[5 * 16 + 12], c.right);
        host::deleteObject(bitmap);
    }
}

TEST(iconToAlphaBitmapTest, NoIconGivesNoBitmap) {
    const host::HICON icon = makeIcon(16, true);
    host::destroyIcon(icon);
    EXPECT_EQ(iconToAlphaBitmap(icon), nullptr);
    EXPECT_EQ(iconToAlphaBitmap(nullptr), nullptr);
}

// The shield the system gives at the small size: transparent round it,
// blue and yellow crosswise inside.
TEST(iconToAlphaBitmapTest, ShieldOfTheSystem) {
    host::HICON shield = nullptr;
    ASSERT_EQ(host::loadIconMetric(nullptr, host::IDI_SHIELD, host::LIM_SMALL, &shield), 0);
    const host::HBITMAP bitmap = iconToAlphaBitmap(shield);
    host::destroyIcon(shield);
    const auto pixels = pixelsOf(bitmap);
    ASSERT_EQ(pixels.size(), 16u * 16u);
    const std::uint32_t blue = 0xFF000000u | (host::kShieldBlue[0] << 16) | (host::kShieldBlue[1] << 8) |
                               host::kShieldBlue[2];
    const std::uint32_t yellow = 0xFF000000u | (host::kShieldYellow[0] << 16) | (host::kShieldYellow[1] << 8) |
                                 host::kShieldYellow[2];
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[3 * 16 + 4], blue) << "upper left";
    EXPECT_EQ(pixels[3 * 16 + 10], yellow) << "upper right";
    EXPECT_EQ(pixels[10 * 16 + 6], yellow) << "lower left";
    EXPECT_EQ(pixels[10 * 16 + 9], blue) << "lower right";
    host::deleteObject(bitmap);

    EXPECT_NE(host::loadIconMetric(nullptr, 32512, host::LIM_SMALL, &shield), 0) << "only the shield";
    EXPECT_NE(host::loadIconMetric(nullptr, host::IDI_SHIELD, host::LIM_SMALL, nullptr), 0);
}

}  // namespace
