// The cross-section area as drawn: the labels over the slice at 64 x 64 over
// the views' test dataset,
// and, with LUMIVOR_SNAPSHOTS set to a folder, the three areas of the small
// sample dataset side by side in a 1280 x 800 frame
// ("cross-section-areas.png").

#include "app/views/tests/CrossSectionAreaTestSupport.h"


#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using Lumivor::KVRProperty;
using LumivorTest::cCrossSectionAreaFixture;
using Rgb = std::array<int, 3>;

Rgb rgbAt(const host::sPresentedFrame& frame, int x, int y) {
    const std::uint8_t* p = frame.pixels.data() + (std::size_t(y) * frame.width + std::size_t(x)) * 4;
    return {p[0], p[1], p[2]};
}

using cCrossSectionAreaPictureTest = cCrossSectionAreaFixture;

TEST_F(cCrossSectionAreaPictureTest, TheLabelsInkTheirRectangles) {
    application->hovered->setValue(1);
    const host::sPresentedFrame shown = paint();
    store().setValue(KVRProperty::ShowLabels, false);
    store().setValue(KVRProperty::ShowCrossSectionNumbers, false);
    const host::sPresentedFrame hidden = paint();
    for (const auto* label : {area->getController()->getStructureLabel().get(), area->getController()->getSliceLabel().get()}) {
        SCOPED_TRACE(label->text().toStdString());
        const zemMath::Rectangle<int>& box = label->bounds();
        int inked = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                inked += rgbAt(shown, x, y) != rgbAt(hidden, x, y) ? 1 : 0;
        EXPECT_GT(inked, 10);
    }
}

}  // namespace
