#pragma once

#include "ui/widgets/cButton.h"

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

class cImageSet;

// Where a button's label goes relative to its image; image and text are
// centred together as one block.
enum class TextLocation : int {
    Below = 0,
    Left = 1,
    Right = 2,
    Above = 3,
    ImageOnly = 4,
};

// A push button with a picture per visual state beside (or instead of) its
// label. Held by a std::shared_ptr; main thread only.
class cImageButton : public virtual cButton {
public:
    explicit cImageButton(const cString& text);
    ~cImageButton() override;

    zemCore::EventBase<bool> showsFocusRectChanged;
    zemCore::EventBase<bool> showsMenuIndicatorChanged;
    zemCore::EventBase<std::shared_ptr<cImageSet>> imageSetChanged;
    zemCore::EventBase<TextLocation> textLocationChanged;
    zemCore::EventBase<int> imageTextGapChanged;
    zemCore::EventBase<bool> borderedChanged;

    std::shared_ptr<cNativeComponent> createPeer() override;

    std::shared_ptr<cImageSet> getImageSet() const { return mImageSet; }
    void setImageSet(std::shared_ptr<cImageSet> imageSet);
    TextLocation getTextLocation() const { return mTextLocation; }
    void setTextLocation(TextLocation location);
    int getImageTextGap() const { return mImageTextGap; }
    void setImageTextGap(int gap);
    // A dotted rectangle 3 pixels inside the button while it has the focus.
    bool showsFocusRect() const { return mShowsFocusRect; }
    void setShowsFocusRect(bool shows);
    // A small drop-down mark 7 pixels from the right edge.
    bool showsMenuIndicator() const { return mShowsMenuIndicator; }
    void setShowsMenuIndicator(bool shows);
    // True by default: the button's face, frame and focus rectangle are
    // drawn; false: only its image and title.
    bool isBordered() const { return mBordered; }
    void setBordered(bool bordered);
    // With TextLocation::ImageOnly, the image's size becomes the preferred size.
    bool isSizeToImage() const { return mSizeToImage; }
    void setSizeToImage(bool sizeToImage) { mSizeToImage = sizeToImage; }

private:
    bool mShowsFocusRect = true;
    bool mShowsMenuIndicator = false;
    std::shared_ptr<cImageSet> mImageSet;
    TextLocation mTextLocation = TextLocation::Left;
    int mImageTextGap = 0;
    bool mSizeToImage = false;
    bool mBordered = true;
};

}  // namespace zemUI
