#pragma once

#include "ui/widgets/cToggleButton.h"

#include "core/math/Color3.h"
#include "core/EventBase.h"

namespace zemUI {

// A round colour swatch that can be selected, optionally with an icon (an
// image resource by name) drawn on it. Its setters announce even an
// unchanged value, so a peer can redraw on demand. Held by a
// std::shared_ptr; main thread only.
class cCircularColorButton : public cToggleButton {
public:
    explicit cCircularColorButton(Color3<float> color);
    ~cCircularColorButton() override;

    zemCore::EventBase<Color3<float>> colorChanged;
    zemCore::EventBase<const cString&> iconNameChanged;

    std::shared_ptr<cNativeComponent> createPeer() override;

    Color3<float> getColor() const { return mColor; }
    void setColor(Color3<float> color);
    const cString& getIconName() const { return mIconName; }
    void setIconName(const cString& name);

private:
    Color3<float> mColor;
    cString mIconName;
};

}  // namespace zemUI
