#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/widgets/cSeparator.h"

#include "core/cConnectionSet.h"

#include <memory>

namespace zemUI {

// The peer of a separator: a window of its own class ("ZEM_cSeparator")
// that takes up the separator's place. It never erases; it fills its place
// with the separator's colour when that colour is visible (alpha above 0)
// and otherwise paints nothing, so whatever its parent painted there shows.
// Owned by its separator; main thread only.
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

private:
    void onColor(const Color4<float>& color);
    void paint();

    zemCore::cConnectionSet mSeparatorEvents;
};

}  // namespace zemUI
