#pragma once

#include "ui/cNativeHandleAccessor.h"

#include "host/window/handles.h"

namespace zemUI {

// A window without a peer of its own standing where an accessor is
// expected (the embedded browser's window as a dialog's owner): it names the
// window it was made with, whether or not that still exists.
class cConcreteWIN32WindowHandleAccessor final : public cNativeHandleAccessor {
public:
    explicit cConcreteWIN32WindowHandleAccessor(host::HWND window) : mWindow(window) {}

    host::HWND getNativeHandle() const override { return mWindow; }

private:
    const host::HWND mWindow;
};

}  // namespace zemUI
