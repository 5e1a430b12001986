#pragma once

#include "ui/widgets/cPanel.h"

#include "core/text/cString.h"

#include <memory>

namespace zemUI {

class cLabel;

// A panel that shows a text label beside another component, the label in a
// border-layout region of its own and the component in the centre. Its
// contents are built when it gets its native peer; before that the
// component is only kept. Held by a std::shared_ptr; main thread only.
class cLabeledComponent : public cPanel {
public:
    // labelRegion is a border-layout region id (cBorderLayoutManager::kLeft,
    // ...); gap is the layout's distance between regions. component may be empty.
    cLabeledComponent(const cString& text, std::shared_ptr<cComponent> component, int labelRegion, int gap);
    ~cLabeledComponent() override;

    std::shared_ptr<cLabel> getLabel() const { return mLabel; }
    std::shared_ptr<cComponent> getComponent() const { return mComponent; }
    // With a peer, the old component leaves the panel and the new one takes
    // the centre at once; without one it is only kept for createContents.
    void setComponent(std::shared_ptr<cComponent> component);

    void ensurePeer() override;
    // Installs a new border layout and puts the label and the component in
    // it. Safe to run again: children already in the panel are moved into
    // the new layout instead of being added a second time.
    virtual void createContents();

private:
    std::shared_ptr<cLabel> mLabel;
    std::shared_ptr<cComponent> mComponent;
    int mLabelRegion;
    int mGap;
};

}  // namespace zemUI
