#pragma once

#include "ui/cComponent.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

namespace zemUI {

// The push button, and the one part every button shares: its label and the
// action event its peer fires for a click. A virtual base of the image and
// toggle buttons, so a button that is both holds one label and one
// component. Held by a std::shared_ptr; main thread only.
class cButton : public cComponent {
public:
    explicit cButton(const cString& text);
    ~cButton() override;

    zemCore::EventBase<> actionPerformed;
    zemCore::EventBase<const cString&> textChanged;

    // Throws std::bad_weak_ptr when the button is not held by a std::shared_ptr.
    std::shared_ptr<cNativeComponent> createPeer() override;

    const cString& getText() const { return mText; }
    void setText(const cString& text);

private:
    cString mText;
};

}  // namespace zemUI
