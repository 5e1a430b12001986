#pragma once

#include "platform/win32/windows/cWIN32Window.h"

#include "ui/windows/cFrame.h"

#include <memory>

namespace zemUI {

// The window system's peer of a frame: an overlapped window with caption,
// system menu, sizing frame and minimise and maximise boxes. Owned by its
// frame; main thread only.
class cWIN32Frame : public cWIN32Window {
public:
    explicit cWIN32Frame(std::shared_ptr<cFrame> frame);
    ~cWIN32Frame() override;

protected:
    // "ZEM_cFrame".
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
};

}  // namespace zemUI
