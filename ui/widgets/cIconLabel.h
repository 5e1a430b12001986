#pragma once

#include "ui/widgets/cPanel.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

class cCustomLayoutManager;
class cImageViewer;
class cLabel;

// A label with a small picture left of its text: a panel holding a cLabel
// and a transparent image viewer that fits the picture into the text's
// height. The text takes its preferred width (plus 2) where it fits and is
// placed by the label's alignment; the picture sits 2 units left of it,
// centred vertically. Without a picture the label fills the panel.
//
// The placement is made again on every move or resize of the panel, every
// change of the label's preferred size and every new picture, once the
// panel has its peer (before that only the viewer's picture and visibility
// follow). Held by a std::shared_ptr; main thread only.
class cIconLabel : public cPanel {
public:
    cIconLabel();
    ~cIconLabel() override;

    // The application sets the text, font and alignment through it.
    std::shared_ptr<cLabel> getLabel() const { return mLabel; }
    std::shared_ptr<cImageViewer> getImageViewer() const { return mImageViewer; }
    // The viewer shows only while a picture is set.
    void setImage(std::shared_ptr<zemImaging::cImage> image);

    // The panel's peer, then the layout with the label and the viewer in it.
    void ensurePeer() override;

private:
    void layoutContents();
    void onBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>& old);
    void onLabelPreferredSizeChanged(const Dimension2<int>& size, const Dimension2<int>& old);

    std::shared_ptr<cLabel> mLabel;
    std::shared_ptr<cImageViewer> mImageViewer;
    // Made with the peer; until then nothing is placed.
    std::shared_ptr<cCustomLayoutManager> mLayout;
};

}  // namespace zemUI
