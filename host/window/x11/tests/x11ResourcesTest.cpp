/*
 * Feeds resource strings to dpiOfResources and checks that it falls back to 96 where no usable
 * Xft.dpi is found.
 */
#include "host/window/x11/x11Resources.h"

#include <gtest/gtest.h>

using host::x11::dpiOfResources;

namespace {

TEST(x11ResourcesTest, TheDpiIsXftDpiElse96) {
    struct sCase {
        const char* resources;
        unsigned dpi;
    };
    // A fraction is dropped to a whole DPI (120.4 gives 120), and the last line needs no newline.
    const sCase cases[] = {
        {"", 96},
        {"Xft.dpi:\t144\n", 144},
        {"Xcursor.size: 24\nXft.dpi: 120.4\nXft.hinting: 1\n", 120},
        {"Xft.dpi:144", 144},
        {"Xft.dpi: 0\n", 96},
        {"Xft.dpi: many\n", 96},
        {"*Xft.dpi: 200\n", 96},  // only the resource itself
        {"Xft.dpis: 200\n", 96},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.resources);
        EXPECT_EQ(dpiOfResources(row.resources), row.dpi);
    }
}

}  // namespace
