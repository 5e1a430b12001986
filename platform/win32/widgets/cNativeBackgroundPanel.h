#pragma once

#include "platform/win32/widgets/cNativePanel.h"

#include "ui/widgets/cBackgroundPanel.h"

#include "core/math/Color4.h"

#include <memory>

namespace zemImaging {
class cWIN32Gdiplus;
}

namespace zemUI {

// The peer of a background panel: a container window of its own class
// ("ZEM_cBackgroundPanel") that paints what the panel's fill says: a
// horizontal GDI+ gradient, a solid colour (the peer's background colour by
// the background mode) or nothing, then the 1-pixel outline. It paints only
// in WM_PAINT and never erases. Owned by its panel; main thread only.
class cNativeBackgroundPanel : public cNativePanel {
public:
    explicit cNativeBackgroundPanel(std::shared_ptr<cBackgroundPanel> panel);
    ~cNativeBackgroundPanel() override;

    // Also follows the background mode, which repaints.
    void repaint() override;

protected:
    // The fill and the outline, in every background mode.
    bool paintsItself() const override { return true; }
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    // WS_EX_TRANSPARENT in the transparent mode (3): the parent paints beneath.
    unsigned getExtendedWindowStyle() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    void onBorderColorChanged(const Color4<unsigned char>&);
    void paint();

    // Keeps GDI+ started from the first gradient on; solid panels never start it.
    std::unique_ptr<zemImaging::cWIN32Gdiplus> mGdiplus;
};

}  // namespace zemUI
