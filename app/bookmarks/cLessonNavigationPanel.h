#pragma once

#include "ui/widgets/cPanel.h"

#include "ui/input/InputEventTypes.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <memory>

namespace zemUI {
class cImageButton;
class cKeyEvent;
class cNavigationHandler;
class cTextField;
}  // namespace zemUI

namespace Lumivor {

// The bar above the lesson pane: Back and Forward on the left, the address
// field in the middle, Reload and Home on the right. Back and Forward follow
// the pane's navigation handler; Home is enabled only away from home. Its
// children are made when its peer is first made; before that the setters
// only store their values. Held by a std::shared_ptr; main thread only.
class cLessonNavigationPanel : public zemUI::cPanel {
public:
    explicit cLessonNavigationPanel(std::shared_ptr<zemUI::cNavigationHandler> handler);
    ~cLessonNavigationPanel() override;

    // Fired with the field's text when Return is typed in it.
    zemCore::EventBase<const zemCore::cString&> addressEntered;
    zemCore::EventBase<> homeRequested;

    void ensurePeer() override;

    void setAtHome(bool atHome);
    bool isAtHome() const { return mAtHome; }
    void setAddressText(const zemCore::cString& text);
    const zemCore::cString& getAddressText() const { return mAddressText; }
    // Shows the stored text again, after an address that did not open.
    void restoreAddressText();

    // Null until the peer is made.
    const std::shared_ptr<zemUI::cImageButton>& getBackButton() const { return mBack; }
    const std::shared_ptr<zemUI::cImageButton>& getForwardButton() const { return mForward; }
    const std::shared_ptr<zemUI::cImageButton>& getReloadButton() const { return mReload; }
    const std::shared_ptr<zemUI::cImageButton>& getHomeButton() const { return mHome; }
    const std::shared_ptr<zemUI::cTextField>& getAddressField() const { return mAddressField; }

private:
    void build();
    void onAddressKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action);
    void onCanGoBackChanged(bool canGoBack);
    void onCanGoForwardChanged(bool canGoForward);

    const std::shared_ptr<zemUI::cNavigationHandler> mHandler;
    zemCore::cString mAddressText;
    bool mAtHome = false;
    std::shared_ptr<zemUI::cImageButton> mBack;
    std::shared_ptr<zemUI::cImageButton> mForward;
    std::shared_ptr<zemUI::cImageButton> mReload;
    std::shared_ptr<zemUI::cImageButton> mHome;
    std::shared_ptr<zemUI::cTextField> mAddressField;
};

}  // namespace Lumivor
