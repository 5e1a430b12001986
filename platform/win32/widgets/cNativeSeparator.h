#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/widgets/cSeparator.h"

#include <memory>

namespace zemUI {

// The peer of a separator: a window of its own class ("ZEM_cSeparator")
// that only takes up the separator's place. It neither erases nor paints, so
// whatever its parent painted there shows. Owned by its separator; main
// thread only.
class cNativeSeparator : public cWIN32Component {
public:
    explicit cNativeSeparator(std::shared_ptr<cSeparator> separator);
    ~cNativeSeparator() override;

protected:
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    // Transparent: the parent paints beneath it, clipping its children or not.
    unsigned getExtendedWindowStyle() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;
};

}  // namespace zemUI
