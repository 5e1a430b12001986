#pragma once

#include <cstdint>
#include <memory>

namespace zemUI {
class cComponent;
class cContainer;
class cFrame;
}

namespace Lumivor {

class cUIManager;

// One way of placing the UI manager's views in the main window: the kind
// recorded in view states (1 "full", 2 "atlas", 3 "classic",
// 4 "crossSection", 5 "3d", 6 "touch") and the container it fills, the UI
// manager's background panel. The base takes the views nowhere: preparing
// only marks it prepared, and deactivating empties the panel.
//
// Made and kept by the UI manager, which activates and deactivates it;
// main thread, except the first activation, which runs inside the UI
// manager's construction on the start-up thread.
class cViewTemplate {
public:
    cViewTemplate(std::shared_ptr<zemUI::cFrame> mainWindow, std::shared_ptr<zemUI::cContainer> panel,
                  std::int32_t kind);
    cViewTemplate(const cViewTemplate&) = delete;
    cViewTemplate& operator=(const cViewTemplate&) = delete;

    // Prepares the template the first time; true when it is ready.
    virtual bool activate(cUIManager& manager, bool keep);
    // Without keep, a prepared template empties the panel, last child first.
    virtual bool deactivate(cUIManager& manager, bool keep);
    // Repaints at once every view the template shows but the given one
    // (none: all of them).
    virtual void repaintViewsExcept(const std::shared_ptr<zemUI::cComponent>& except);
    // The active dataset (KVRProperty::ActiveDataset) changed; the UI manager
    // relays out afterwards.
    virtual void datasetChanged();
    virtual ~cViewTemplate();
    virtual bool prepare(cUIManager& manager);

    std::int32_t getKind() const { return mKind; }
    bool isPrepared() const { return mPrepared; }
    const std::shared_ptr<zemUI::cFrame>& getMainWindow() const { return mMainWindow; }
    const std::shared_ptr<zemUI::cContainer>& getPanel() const { return mPanel; }

protected:
    void setPrepared() { mPrepared = true; }

private:
    std::shared_ptr<zemUI::cFrame> mMainWindow;
    std::shared_ptr<zemUI::cContainer> mPanel;
    std::int32_t mKind;
    bool mPrepared = false;
};

}  // namespace Lumivor
