#pragma once

#include "ui/cComponent.h"

#include "core/EventBase.h"

namespace zemUI {

// A thin dividing line: 1 horizontal (the top edge of a popup), 0 vertical
// (between the items of a row). Held by a std::shared_ptr; main thread only.
class cSeparator : public cComponent {
public:
    // second: a further value the product passes as 0.
    cSeparator(int orientation, int second);
    ~cSeparator() override;

    zemCore::EventBase<const Color4<float>&> colorChanged;

    // Throws std::bad_weak_ptr when the separator is not held by a std::shared_ptr.
    std::shared_ptr<cNativeComponent> createPeer() override;

    const Color4<float>& getColor() const { return mColor; }
    void setColor(const Color4<float>& color);
    int getOrientation() const { return mOrientation; }
    int getSecond() const { return mSecond; }

private:
    Color4<float> mColor{0, 0, 0, 0};
    int mOrientation;
    int mSecond;
};

}  // namespace zemUI
