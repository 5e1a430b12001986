#pragma once

#include "ui/widgets/cPanel.h"

#include "core/EventBase.h"

namespace zemUI {

// A panel framed as a group box with a caption. Held by a std::shared_ptr;
// main thread only.
class cGroupPanel : public cPanel {
public:
    explicit cGroupPanel(const cString& title);
    ~cGroupPanel() override;

    zemCore::EventBase<const cString&> titleChanged;

    std::shared_ptr<cNativeComponent> createPeer() override;

    const cString& getTitle() const { return mTitle; }
    void setTitle(const cString& title);

private:
    cString mTitle;
};

}  // namespace zemUI
