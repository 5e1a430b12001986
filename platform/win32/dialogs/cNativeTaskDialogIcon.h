#pragma once

#include "platform/win32/cWIN32Component.h"

#include <memory>

namespace zemGraphics {
class cWindowsGraphics2D;
class cTextRegion;
}  // namespace zemGraphics

namespace zemUI {

class cTaskDialogIcon;

// The window system's peer of a task dialog's icon: a window of its own
// class whose paint fills it with its background colour and draws the
// icon, as large as fits, centred. Owned by its icon; main thread only.
class cNativeTaskDialogIcon : public cWIN32Component {
public:
    explicit cNativeTaskDialogIcon(std::shared_ptr<cTaskDialogIcon> icon);
    ~cNativeTaskDialogIcon() override;

protected:
    sWindowClass getWindowClass() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    void paint();
    void drawIcon(zemGraphics::cWindowsGraphics2D& canvas, float size);

    std::weak_ptr<cTaskDialogIcon> mIcon;
    // Made on the first paint and kept while the peer lives.
    std::shared_ptr<zemGraphics::cWindowsGraphics2D> mCanvas;
    std::unique_ptr<zemGraphics::cTextRegion> mMark;
};

}  // namespace zemUI
