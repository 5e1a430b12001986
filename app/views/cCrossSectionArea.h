#pragma once

#include "state/cStateServices.h"
#include "ui/widgets/cPanel.h"

#include "core/EventBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Lumivor {

class cCrossSectionAreaController;
class cCrossSectionAreaMenuHandler;
class cCrossSectionView;
class cDatasetManager;
class cLumivorDataset;

// The panel of one section plane in the main window's layouts: its product
// cross-section view fills it, its controller draws the structure and slice
// labels over the view, and it keeps the view's scene on the current dataset of
// the dataset manager (KVRProperty::DatasetManager). The UI manager makes six,
// one per axis for each of the dataset's first two colour volumes, and selects
// the main ones; undo reaches the view through the state's area interface.
//
// Made with make_shared; main thread only.
class cCrossSectionArea : public zemUI::cPanel, public cCrossSectionAreaInterface {
public:
    // Colour volume 0 shows and picks the Dataset and User3D pins; another
    // volume none.
    cCrossSectionArea(std::int32_t axis, std::size_t colorVolumeIndex);
    ~cCrossSectionArea() override;

    // With the new value, only on a change.
    zemCore::EventBase<bool> selectedChanged;

    std::shared_ptr<zemVolumeApp::cCrossSectionView> getView() override;
    const std::shared_ptr<cCrossSectionView>& getCrossSectionView() const { return mView; }
    std::shared_ptr<zemUI::cComponent> getViewComponent() const;
    const std::shared_ptr<cCrossSectionAreaController>& getController() const { return mController; }
    // Null until the peer is made.
    const std::shared_ptr<cCrossSectionAreaMenuHandler>& getMenuHandler() const { return mMenuHandler; }
    std::int32_t getAxis() const { return mAxis; }
    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);

    // The view fills the area and the menu handler is made once its peer
    // is made.
    void ensurePeer() override;

private:
    void onDatasetManager(const std::shared_ptr<cDatasetManager>& manager);
    void onDatasetChanged(const std::shared_ptr<cLumivorDataset>& dataset);
    std::uint64_t identity() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cCrossSectionView> mView;
    std::shared_ptr<cCrossSectionAreaController> mController;
    std::shared_ptr<cCrossSectionAreaMenuHandler> mMenuHandler;
    const std::int32_t mAxis;
    bool mSelected = false;
    std::weak_ptr<cDatasetManager> mDatasetManager;
};

}  // namespace Lumivor
