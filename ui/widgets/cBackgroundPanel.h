#pragma once

#include "ui/widgets/cPanel.h"

#include "core/EventBase.h"

namespace zemUI {

// How a background panel is filled; the peer paints what this says.
struct sBackgroundFill {
    enum class Kind { None, Solid, Gradient };
    Kind kind = Kind::None;
    // Opaque; end is the right edge of a gradient and unused otherwise.
    Color4<unsigned char> start;
    Color4<unsigned char> end;
    // Drawn along the edges when present.
    bool outline = false;
    Color4<unsigned char> outlineColor;
};

// A panel filled with a horizontal gradient from its background colour
// (left) to gradientEndColor (right), with an optional 1-pixel outline.
// Held by a std::shared_ptr; main thread only.
class cBackgroundPanel : public cPanel {
public:
    cBackgroundPanel();
    ~cBackgroundPanel() override;

    zemCore::EventBase<const Color4<unsigned char>&> borderColorChanged;

    std::shared_ptr<cNativeComponent> createPeer() override;

    const Color4<unsigned char>& getGradientEndColor() const { return mGradientEndColor; }
    // Repaints; an end colour of alpha 0 fills with the background colour alone.
    void setGradientEndColor(const Color4<unsigned char>& color);
    const Color4<unsigned char>& getBorderColor() const { return mBorderColor; }
    void setBorderColor(const Color4<unsigned char>& color);

    // Nothing with the transparent background mode (3); the background
    // colour alone when the end colour has alpha 0 or equals it.
    sBackgroundFill getFill() const;

private:
    Color4<unsigned char> mGradientEndColor{0, 0, 0, 0};
    Color4<unsigned char> mBorderColor{0, 0, 0, 0};
};

}  // namespace zemUI
