#pragma once

#include "app/commands/cCameraOptionsMenu.h"
#include "app/core/KVRProperty.h"
#include "app/core/cToolManager.h"

#include "ui/input/InputEventTypes.h"
#include "ui/input/cKeyType.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemUI {
class cToolbar;
class cToolbarButtonSegment;
class cToolbarPopupWindowButton;
class cToolbarSegmentedButton;
}  // namespace zemUI

namespace Lumivor {

class cClassroomManager;
class cHighlightColorPopup;
class cPinOptionsPopup;
class cTouchViewTemplate;
class cUIManager;
class cViewTemplate;

// The main window's toolbar, kept in step with the application: from left
// to right the tool selector (Move, Rotate, Dissect, Highlight and, with
// pins on, Pin), the tool-options button whose look and popup follow the
// current tool, the buttons of the anatomy, cross-sections, bookmarks,
// classrooms and developer popups (the last two only with debug options or
// developer mode), and the view selector of the touch template's
// cross-section, 3D and lesson panes. Pictures only, no labels.
//
// One at most, made at start-up unless table gestures are on and published as
// KVRProperty::ToolbarManager; the toolbar and all its items exist after
// construction. It follows the UI manager, the tool manager, the
// highlight colour (KVRProperty::HighlightColor), the classroom manager's server list and its own items,
// and leaves all of them when destroyed. Main thread only.
class cToolbarManager {
public:
    cToolbarManager();
    cToolbarManager(const cToolbarManager&) = delete;
    cToolbarManager& operator=(const cToolbarManager&) = delete;
    virtual ~cToolbarManager();

    const std::shared_ptr<zemUI::cToolbar>& getToolbar() const { return mToolbar; }
    const std::shared_ptr<zemUI::cToolbarSegmentedButton>& getToolSegment() const { return mToolSegment; }
    const std::shared_ptr<zemUI::cToolbarPopupWindowButton>& getToolOptionsButton() const { return mToolOptionsButton; }
    const std::shared_ptr<cHighlightColorPopup>& getHighlightColorPopup() const { return mHighlightColorPopup; }
    const std::shared_ptr<cCameraOptionsMenu>& getCameraOptionsMenu() const { return mCameraOptionsMenu; }
    const std::shared_ptr<cPinOptionsPopup>& getPinOptionsPopup() const { return mPinOptionsPopup; }
    const std::shared_ptr<zemUI::cToolbarPopupWindowButton>& getAnatomyButton() const { return mAnatomyButton; }
    const std::shared_ptr<zemUI::cToolbarPopupWindowButton>& getCrossSectionsButton() const {
        return mCrossSectionsButton;
    }
    const std::shared_ptr<zemUI::cToolbarPopupWindowButton>& getBookmarksButton() const { return mBookmarksButton; }
    // Empty without debug options and developer mode at build time.
    const std::shared_ptr<zemUI::cToolbarPopupWindowButton>& getClassroomsButton() const { return mClassroomsButton; }
    // Empty without developer mode at build time.
    const std::shared_ptr<zemUI::cToolbarPopupWindowButton>& getDevelopButton() const { return mDevelopButton; }
    const std::shared_ptr<zemUI::cToolbarSegmentedButton>& getViewSegment() const { return mViewSegment; }
    // Made and kept, never placed in the view segment.
    const std::shared_ptr<zemUI::cToolbarButtonSegment>& getCTSegment() const { return mCTSegment; }

    // The tool of a selected segment: 0 Move, 1 Rotate, 2 Dissect, 3
    // Highlight, 4 Pins (only with pins on).
    void onToolSegmentChanged(const std::shared_ptr<zemUI::cToolbarButtonSegment>& segment, bool selected);
    // The current tool's segment selected (none for a tool without one;
    // Pins without its segment leaves the selection), then the options.
    void updateToolSegment();
    // The tool-options button's look and popup for the current tool.
    void updateToolOptions();
    // The highlight colour's picture (KVRProperty::HighlightColor) on the
    // options button.
    void updateHighlightColorButton();
    // "Classrooms" while the classroom manager lists a server or the option
    // "always-show-classrooms" is given; else empty and disabled.
    void updateClassroomsButton();
    // The standard views and the half turn of the 3D or the prosection
    // view, and the rotation mode of either.
    void onCameraOption(CameraOption option, bool prosection);
    // The segments from the touch template's view type.
    void updateViewSegment();
    // The touch template's view type from the segments.
    void applyViewSegment();
    void onViewTemplateRemoved(const std::shared_ptr<cViewTemplate>& viewTemplate);

private:
    void buildToolbar();
    void buildToolSegment();
    void buildMainItems();
    void buildViewSegment();
    std::shared_ptr<zemUI::cToolbarPopupWindowButton> addPopupButton(std::int32_t title, const char16_t* image);
    void onPropertyChanged(KVRProperty property);
    void followToolManager();
    void followToolKeys();
    void followUIManager(const std::shared_ptr<cUIManager>& ui);
    void followTouchTemplate(const std::shared_ptr<cViewTemplate>& viewTemplate);
    void onOptionsButton();
    void onOptionsKey(zemUI::KeyType key, zemUI::KeyEventAction& action);
    void onViewSegmentWillChange(const std::shared_ptr<zemUI::cToolbarButtonSegment>& segment, bool selected,
                                 bool& veto);
    ToolType currentTool() const;
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<zemUI::cToolbar> mToolbar;
    std::shared_ptr<zemUI::cToolbarSegmentedButton> mToolSegment;
    std::shared_ptr<zemUI::cToolbarPopupWindowButton> mToolOptionsButton;
    std::shared_ptr<cHighlightColorPopup> mHighlightColorPopup;
    std::shared_ptr<cCameraOptionsMenu> mCameraOptionsMenu;
    std::shared_ptr<cPinOptionsPopup> mPinOptionsPopup;
    std::shared_ptr<zemUI::cToolbarPopupWindowButton> mAnatomyButton;
    std::shared_ptr<zemUI::cToolbarPopupWindowButton> mCrossSectionsButton;
    std::shared_ptr<zemUI::cToolbarPopupWindowButton> mBookmarksButton;
    std::shared_ptr<zemUI::cToolbarPopupWindowButton> mClassroomsButton;
    std::shared_ptr<zemUI::cToolbarPopupWindowButton> mDevelopButton;
    std::shared_ptr<zemUI::cToolbarSegmentedButton> mViewSegment;
    std::shared_ptr<zemUI::cToolbarButtonSegment> mCTSegment;
    std::shared_ptr<zemUI::cToolbarButtonSegment> mCrossSectionsSegment;
    std::shared_ptr<zemUI::cToolbarButtonSegment> m3DSegment;
    std::shared_ptr<zemUI::cToolbarButtonSegment> mLessonsSegment;
    // Breaks the loop segment, template, view-type event, segment.
    bool mUpdatingViews = false;

    // What the manager joined, so that it leaves all of it when destroyed.
    std::weak_ptr<cToolManager> mToolManager;
    std::weak_ptr<cToolManager> mKeyToolManager;
    std::weak_ptr<cUIManager> mUIManager;
    std::vector<std::weak_ptr<cTouchViewTemplate>> mTouchTemplates;
    std::weak_ptr<cClassroomManager> mClassroomManager;
};

}  // namespace Lumivor
