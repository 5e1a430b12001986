#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/widgets/cButton.h"

#include "core/cConnectionSet.h"
#include "core/math/Color4.h"

#include <memory>

namespace zemUI {

// The push-button layer of the button peers: a "button" control whose window
// text is the label with every ampersand shown literally, focus cues shown
// while it has the focus, a click (mouse or keyboard) fired as the button's
// action while the component's events are enabled, the default-button mark
// and the preferred size measured from the label. The owner-drawn peer adds
// the looks. Owned by its button, which it holds weakly; main thread only.
class cNativeButton : public cWIN32Component {
public:
    explicit cNativeButton(std::shared_ptr<cButton> button);
    ~cNativeButton() override;

    // Set by the modal frame's peer on its default button, cleared when
    // another one becomes it.
    void setDefaultButton(bool isDefault);
    bool isDefaultButton() const { return mDefaultButton; }

    // From the label's extent in the window's font, in logical units; an
    // empty label asks for the standard button's size. Nothing without a
    // window, or for a label that measures 0 wide (no font).
    virtual void updatePreferredSize();
    // The label colour of image buttons, from the current overlay theme.
    virtual Color4<float> labelColor(bool hot, bool pressed, bool disabled) const;

protected:
    // How a click reaches the component, while its events are enabled.
    enum class ClickResponse {
        ActionPerformed,
        PerformClick,       // the toggle button decides, also about the action
        PerformClickLater,  // the same, once the click's message is done
    };

    cNativeButton(std::shared_ptr<cButton> button, ClickResponse response);

    std::shared_ptr<cButton> getButton() const { return mButton.lock(); }
    // The component accepts events (its events-enabled flag, not its
    // enabled state).
    bool acceptsEvents() const;

    // The window's style carries BS_DEFPUSHBUTTON only while the button is
    // the default one and effectively enabled.
    virtual void updateDefaultStyle();

    sWindowClass getWindowClass() const override;
    unsigned getExtendedWindowStyle() const override;
    void updateFont() override;
    bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                            host::LRESULT& result) override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    void click();
    void applyWindowText();
    void onTextChanged(const cString&);
    void onWindowCreated(host::HWND);
    void onEffectiveEnabledChanged(bool);

    std::weak_ptr<cButton> mButton;
    ClickResponse mResponse;
    bool mDefaultButton = false;
    zemCore::cConnectionSet mEvents;
};

}  // namespace zemUI
