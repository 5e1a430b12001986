#pragma once

#include "platform/win32/widgets/cNativePanel.h"

#include "ui/widgets/cGroupPanel.h"

#include "core/text/cString.h"

#include <memory>

namespace zemUI {

// The peer of a group panel: a standard "button" control with the group-box
// style whose caption is the panel's title, holding the children's windows
// inside the frame (the frame and caption are the native insets). Owned by
// its panel; main thread only.
class cNativeGroupPanel : public cNativePanel {
public:
    explicit cNativeGroupPanel(std::shared_ptr<cGroupPanel> panel);
    ~cNativeGroupPanel() override;

    // Room of the frame and caption around the children, in logical units.
    static constexpr int kInsetLeft = 4;
    static constexpr int kInsetTop = 14;
    static constexpr int kInsetRight = 4;
    static constexpr int kInsetBottom = 6;

protected:
    // The box and its caption.
    bool paintsItself() const override { return true; }
    sWindowClass getWindowClass() const override;
    // A box, drawn as a control: it goes to the top like one.
    bool keepsZOrderPlace() const override;
    unsigned getWindowStyle() const override;
    bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                            host::LRESULT& result) override;

private:
    void onTitleChanged(const cString& title);
    void onDisplayableChanged(bool displayable);
    void showTitle();};

}  // namespace zemUI
