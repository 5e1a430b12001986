#pragma once

#include "ui/cComponent.h"

#include "canvas/cTextRegion.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <memory>

namespace zemUI {

// How a label's text meets the end of its box. The peer ends a text that
// does not fit with an ellipsis in the last two modes and clips it otherwise.
enum class LineBreakMode : int {
    WordWrap = 0,
    CharacterWrap = 1,
    Clip = 2,
    TruncateHead = 3,
    TruncateTail = 4,
    TruncateMiddle = 5,
};

// A line (or, with word wrap, lines) of text that the user cannot edit.
// Held by a std::shared_ptr; main thread only.
class cLabel : public cComponent {
public:
    cLabel();
    explicit cLabel(const cString& text);
    ~cLabel() override;

    zemCore::EventBase<const cString&> textChanged;
    zemCore::EventBase<zemGraphics::Alignment> alignmentChanged;
    zemCore::EventBase<LineBreakMode> lineBreakModeChanged;
    zemCore::EventBase<bool> transparentChanged;
    zemCore::EventBase<const Color4<float>&> textColorChanged;
    zemCore::EventBase<bool> wordWrapChanged;

    // Throws std::bad_weak_ptr when the label is not held by a std::shared_ptr.
    std::shared_ptr<cNativeComponent> createPeer() override;

    const cString& getText() const { return mText; }
    void setText(const cString& text);
    zemGraphics::Alignment getAlignment() const { return mAlignment; }
    void setAlignment(zemGraphics::Alignment alignment);
    LineBreakMode getLineBreakMode() const { return mLineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // true also makes the background mode transparent (3); false keeps the mode.
    bool isTransparent() const { return mTransparent; }
    void setTransparent(bool transparent);
    // (0, 0, 0, 0) is the theme's text colour.
    const Color4<float>& getTextColor() const { return mTextColor; }
    void setTextColor(const Color4<float>& color);
    bool isWordWrap() const { return mWordWrap; }
    void setWordWrap(bool wordWrap);

private:
    cString mText;
    zemGraphics::Alignment mAlignment = static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Bottom);
    LineBreakMode mLineBreakMode = LineBreakMode::Clip;
    bool mTransparent = false;
    Color4<float> mTextColor{0, 0, 0, 0};
    bool mWordWrap = false;
};

// A label with the alignment and, when given, the font.
[[nodiscard]] std::shared_ptr<cLabel> makeLabel(const cString& text, zemGraphics::Alignment alignment,
                                                std::shared_ptr<zemGraphics::cFont> font);
// As makeLabel, then transparent.
[[nodiscard]] std::shared_ptr<cLabel> makeTransparentLabel(const cString& text, zemGraphics::Alignment alignment,
                                                           std::shared_ptr<zemGraphics::cFont> font);

}  // namespace zemUI
