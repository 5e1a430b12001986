#pragma once

#include "canvas/cFont.h"
#include "core/math/Color4.h"
#include "core/EventBase.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <memory>

namespace zemGraphics {

// Placement bits; at most one horizontal and one vertical. Without a
// horizontal bit text is placed as Left, without a vertical bit as Top.
enum Alignment : int {
    Left = 1,
    HCenter = 2,
    Right = 4,
    Top = 8,
    VCenter = 16,
    Bottom = 32,
};

enum class TextTrimming : int {
    None = 0,
    Character = 1,
    Word = 2,
    EllipsisCharacter = 3,
    EllipsisWord = 4,
    EllipsisPath = 5,
};

// One piece of drawn text: string, font, placement, wrapping, trimming,
// colours, an optional frame and the bounds it is placed in. Canvases read it
// to measure and draw; it holds no per-frame state. Every setter fires its
// property's event and then `changed` when the value really changes. Main
// thread only.
class cTextRegion {
public:
    zemCore::EventBase<const zemMath::Color4<float>&> backgroundColorChanged;
    zemCore::EventBase<const zemMath::Color4<float>&> borderColorChanged;
    zemCore::EventBase<bool> visibleChanged;
    zemCore::EventBase<std::shared_ptr<cFont>, std::shared_ptr<cFont>> fontChanged;
    zemCore::EventBase<bool> wordWrapChanged;
    zemCore::EventBase<const zemMath::Rectangle<float>&> boundsChanged;
    zemCore::EventBase<const zemCore::cString&> textChanged;
    zemCore::EventBase<Alignment> alignmentChanged;
    zemCore::EventBase<const zemMath::Color4<float>&> textColorChanged;
    zemCore::EventBase<TextTrimming> trimmingChanged;
    zemCore::EventBase<> changed;

    cTextRegion();
    explicit cTextRegion(Alignment alignment);
    // Copies every value; the copy gets its own copy of the font and no listeners.
    cTextRegion(const cTextRegion& other);
    cTextRegion& operator=(const cTextRegion&) = delete;
    virtual ~cTextRegion();

    void setBackgroundColor(const zemMath::Color4<float>& color);
    void setBorderColor(const zemMath::Color4<float>& color);
    void setTextColor(const zemMath::Color4<float>& color);
    void setVisible(bool visible);
    void setWordWrap(bool wordWrap);
    void setAlignment(Alignment alignment);
    void setTrimming(TextTrimming trimming);
    void setText(const zemCore::cString& text);
    // Null or the font already held: ignored.
    void setFont(std::shared_ptr<cFont> font);
    // Stores each component truncated toward zero.
    void setBounds(const zemMath::Rectangle<float>& bounds, bool fixedSize);

    const zemMath::Color4<float>& backgroundColor() const { return mBackgroundColor; }
    const zemMath::Color4<float>& borderColor() const { return mBorderColor; }
    bool isVisible() const { return mVisible; }
    const std::shared_ptr<cFont>& font() const { return mFont; }
    bool wordWrap() const { return mWordWrap; }
    const zemMath::Rectangle<int>& bounds() const { return mBounds; }
    bool fixedSize() const { return mFixedSize; }
    const zemCore::cString& text() const { return mText; }
    Alignment alignment() const { return mAlignment; }
    const zemMath::Color4<float>& textColor() const { return mTextColor; }
    TextTrimming trimming() const { return mTrimming; }

private:
    zemMath::Color4<float> mBackgroundColor{0, 0, 0, 0};
    zemMath::Color4<float> mBorderColor{0, 0, 0, 0};
    bool mVisible = true;
    std::shared_ptr<cFont> mFont;
    bool mWordWrap = false;
    zemMath::Rectangle<int> mBounds{0, 0, 0, 0};
    bool mFixedSize = false;
    zemCore::cString mText;
    Alignment mAlignment;
    zemMath::Color4<float> mTextColor{1, 1, 1, 1};
    TextTrimming mTrimming = TextTrimming::None;
};

// The region that pins' 3D labels start from: Left + VCenter, "Arial" 24 bold,
// opaque white text, a fully transparent border. The application later sets
// its background and border colours.
cTextRegion& defaultLabelRegion();
// The scenes' name for that same region: one region under both names, so
// that what the application sets on it reaches every label.
cTextRegion& defaultTextRegion();

// All four components exactly 0.
bool isTransparent(const zemMath::Color4<float>& color);

}  // namespace zemGraphics
