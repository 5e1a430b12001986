#pragma once

#include "app/core/cViewTemplate.h"

#include "state/cViewState.h"

#include "ui/layout/cLayoutManager.h"

#include "core/EventBase.h"
#include "core/cErrorProducer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemVolumeApp {
class cCrossSectionView;
}

namespace Lumivor {

// The views the touch template shows, a bit set.
using TouchViewType = std::int32_t;
inline constexpr TouchViewType kTouchAuxiliaryViews = 1;
inline constexpr TouchViewType kTouchLessonView = 2;
inline constexpr TouchViewType k3DTouchView = 4;
inline constexpr TouchViewType kTouchCrossSectionViews = 8;

// The template the application makes (kind 6): up to nine views (the three
// cross-section areas and their auxiliary twins, the 3D dissection area, the
// lesson view and the prosection area) in a grid of cells 6 pixels apart,
// following its view flags, the one expanded cross-section view and the
// active prosection. The arrangement is its layout manager's, which it
// installs on the UI manager's background panel at its first activation;
// the nine views are taken from the UI manager at its first preparation and
// never change.
//
// Every change of the flags or the expanded view relays out through the UI
// manager of KVRProperty::UIManager. Main thread (the first activation on the
// start-up thread, inside the UI manager's construction).
class cTouchViewTemplate : public cViewTemplate {
public:
    class cTouchLayoutManager;

    zemCore::EventBase<TouchViewType> flagsChanged;

    // Kind 6, flags 14 (cross-section, 3D and lesson views).
    cTouchViewTemplate(std::shared_ptr<zemUI::cFrame> mainWindow, std::shared_ptr<zemUI::cContainer> panel);
    ~cTouchViewTemplate() override;

    // The base's, then the background, the layout manager and the views
    // once, and a layout.
    bool activate(cUIManager& manager, bool keep) override;
    // The views stay in the panel.
    bool deactivate(cUIManager& manager, bool keep) override;
    void repaintViewsExcept(const std::shared_ptr<zemUI::cComponent>& except) override;
    // Drops the auxiliary views, without an event, for an active dataset of
    // fewer than two colour volumes.
    void datasetChanged() override;
    bool prepare(cUIManager& manager) override;

    TouchViewType getFlags() const { return mFlags; }
    // A change relays out (keep false), then fires flagsChanged.
    void setFlags(TouchViewType flags);
    // All of the bits set; the auxiliary bit also needs an active dataset
    // (when there is one) of more than one colour volume.
    bool isFlagEffective(TouchViewType bit) const;
    // By the cross-section, 3D and lesson bits; the auxiliary bit does not
    // count.
    TouchLayout getLayoutMode() const;
    // The flags of the state's layout, then its expanded view.
    void applyViewState(const cViewState& state);

    // The expanded view is one for the whole process, always one of the
    // main cross-section areas when set.
    static bool hasExpandedView();
    static std::shared_ptr<zemUI::cComponent> getExpandedView();
    // The view's area, its main twin for an auxiliary one, becomes the
    // expanded view and the UI manager relays out (keep true); the same
    // expansion again does nothing. A view of no area clears the expansion.
    void expandView(const std::shared_ptr<zemVolumeApp::cCrossSectionView>& view);
    // Clears the expansion when called without a view or with the expanded
    // view (or its twin), then relays out (keep true).
    void collapseView(const std::shared_ptr<zemVolumeApp::cCrossSectionView>& view);
    // The first of the six cross-section areas that shows the view.
    std::shared_ptr<zemUI::cComponent> areaForView(const std::shared_ptr<zemVolumeApp::cCrossSectionView>& view) const;
    // An auxiliary area's main twin; any other area unchanged.
    std::shared_ptr<zemUI::cComponent> mainForAux(const std::shared_ptr<zemUI::cComponent>& area) const;
    // A main area's auxiliary twin; empty for any other.
    std::shared_ptr<zemUI::cComponent> auxForMain(const std::shared_ptr<zemUI::cComponent>& area) const;

    // The nine views, empty before the first preparation.
    struct sViews {
        std::shared_ptr<zemUI::cComponent> lesson, dissection, prosection;
        std::shared_ptr<zemUI::cComponent> axial, coronal, sagittal;
        std::shared_ptr<zemUI::cComponent> auxAxial, auxCoronal, auxSagittal;
    };
    const sViews& getViews() const { return mViews; }

private:
    void relayoutThroughManager(bool keep);
    void setExpandedView(std::shared_ptr<zemUI::cComponent> area);

    TouchViewType mFlags = kTouchCrossSectionViews | k3DTouchView | kTouchLessonView;
    sViews mViews;
};

// The touch template's arrangement of its nine views on the background
// panel. It points to its template plainly: the panel holds this manager,
// the UI manager the template. Cells are whole pixels with a
// gap between them; the remainder of a split goes to the last cell. The
// views it does not place are hidden.
//
// With every view switched off there is nothing to show: the layout hides
// all nine views and reports "Invalid state: All views hidden" through its
// error producer, once each time that state is entered, rather than throw
// into whoever changed the flags. Main thread.
class cTouchViewTemplate::cTouchLayoutManager : public zemUI::cLayoutManager, public zemCore::cErrorProducer {
public:
    cTouchLayoutManager(cTouchViewTemplate& owner, int gap);
    ~cTouchLayoutManager() override;

    void layoutContainer() override;
    // Unlimited.
    void updateMaximumSize() override;
    // 500 x 500.
    void updateMinimumSize() override;
    void updatePreferredSize() override;

    // (L - (n - 1) gap) / n each, the remainder added to the last.
    static std::vector<int> split(int length, int parts, int gap);

private:
    using Component = std::shared_ptr<zemUI::cComponent>;
    struct sSet {
        Component axial, coronal, sagittal;
    };
    struct sRect {
        int x, y, width, height;
    };

    void place(const Component& view, const sRect& cell);
    // Axial on top, sagittal in the middle, coronal at the bottom.
    void column(const sSet& set, const sRect& cell);
    // The left edges and widths of n columns across the cell.
    std::vector<sRect> columns(const sRect& cell, int count) const;
    void showOnly();

    void layoutCrossSectionsOnly(const sRect& r, const Component& expanded, bool prosection);
    void layoutMprAndOne(const sRect& r, const Component& other, const sSet& set, const Component& expanded);
    void layoutAll(const sRect& r, const sSet& set, const Component& expanded);
    void layoutMprWithAux(const sRect& r, const Component& expanded);
    void layoutMprAndOneWithAux(const sRect& r, const Component& other, const Component& expanded);
    void layoutAllWithAux(const sRect& r, const Component& expanded);

    cTouchViewTemplate& mOwner;
    const int mGap;
    // The prosection area while a prosection is active, else empty; set by
    // each layout.
    Component mProsectionCell;
    std::vector<Component> mPlaced;
    bool mReportedAllHidden = false;
};

}  // namespace Lumivor
