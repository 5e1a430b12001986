/*
 * Checks how two 16-bit halves are packed into a message parameter and read back, both unsigned
 * and as signed coordinates.
 */
#include "host/window/handles.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace host;

// The values Windows' MAKELPARAM, MAKEWPARAM, LOWORD, HIWORD, GET_X_LPARAM
// and GET_Y_LPARAM give for the same halves.
TEST(handlesTest, PackedHalvesReadBackAsTheWindowSystemsMacrosGiveThem) {
    // Just the low 16 bits of each input survive: 0x12345 and 0x6789A pack to 0x789A2345.
    const struct {
        std::int32_t low, high;
        LPARAM packed;
        std::uint16_t loWord, hiWord;
    } cases[] = {
        {0, 0, 0x00000000, 0x0000, 0x0000},
        {10, 20, 0x0014000A, 0x000A, 0x0014},
        {-1, -2, 0xFFFEFFFF, 0xFFFF, 0xFFFE},
        {32767, -32768, static_cast<LPARAM>(0x80007FFF), 0x7FFF, 0x8000},
        {0x12345, 0x6789A, 0x789A2345, 0x2345, 0x789A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ", " << c.high);
        EXPECT_EQ(makeLParam(c.low, c.high), c.packed);
        EXPECT_EQ(makeWParam(static_cast<std::uint32_t>(c.low), static_cast<std::uint32_t>(c.high)),
                  static_cast<WPARAM>(c.packed));
        EXPECT_EQ(loWord(static_cast<std::uintptr_t>(c.packed)), c.loWord);
        EXPECT_EQ(hiWord(static_cast<std::uintptr_t>(c.packed)), c.hiWord);
        // Coordinates are read back with their sign, so a low half of 0xFFFF gives -1 and not
        // 65535; points left of or above the origin depend on this.
        EXPECT_EQ(xOfLParam(c.packed), static_cast<std::int16_t>(c.loWord));
        EXPECT_EQ(yOfLParam(c.packed), static_cast<std::int16_t>(c.hiWord));
    }
    // Fails at compile time if these functions can no longer be used in constant expressions.
    static_assert(xOfLParam(makeLParam(-5, 7)) == -5 && yOfLParam(makeLParam(-5, 7)) == 7);
}

}  // namespace
