#pragma once

#include "ui/windows/cWindow.h"

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

// The application's ordinary framed window: caption, system menu, sizing
// frame, minimise and maximise boxes, or, undecorated, a thin border only.
// Made with create, which gives it its peer at once. Main thread only.
class cFrame : public cWindow {
public:
    [[nodiscard]] static std::shared_ptr<cFrame> create(const cString& title);

    explicit cFrame(const cString& title);
    // Stops being displayable first, while the frame is still whole, so that
    // its tree's native windows go before any part of it.
    ~cFrame() override;

    std::shared_ptr<cNativeComponent> createPeer() override;

    // Decorated (the default): caption and frame; else a thin border.
    bool isDecorated() const { return mDecorated; }
    // Fires decoratedChanged when the flag changes.
    void setDecorated(bool decorated);
    zemCore::EventBase<bool> decoratedChanged;

private:
    bool mDecorated = true;
};

}  // namespace zemUI
