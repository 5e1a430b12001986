#pragma once

#include "ui/overlay/cOverlayControlTextRegion.h"

#include <memory>

namespace zemGraphics {
class cTextRegion;
}

namespace Lumivor::detail {

// A label over a region that every row of a class shares and fills just
// before it draws. Such a label must not follow the region's changes: each
// row drawn would ask every row ever made for a layout and a repaint, so a
// pass would cost as much as the list has rows and the repaint it asks for
// would ask for the next one. The base's model stays empty; the region is
// its own. Main thread only.
class cFilledTextRegion : public zemUI::cOverlayControlTextRegion {
public:
    explicit cFilledTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region);

    // What the row filled in last.
    const std::shared_ptr<zemGraphics::cTextRegion>& getFilledRegion() const { return mRegion; }

    void layout(zemUI::cOverlayControlRenderer& renderer) override;
    void draw(zemUI::cOverlayControlRenderer& renderer) override;

private:
    std::shared_ptr<zemGraphics::cTextRegion> mRegion;
};

}  // namespace Lumivor::detail
