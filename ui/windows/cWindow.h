#pragma once

#include "ui/cContainer.h"
#include "ui/cFocusOwnerHolder.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <functional>
#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

class cToolbar;
class cMenuBar;

// How a window's background image is sized in its client area: stretched
// over it, as wide as it, as high as it, the widest that fits inside it with
// the image's proportions, or as the image is.
enum class ResizePolicy : int { Stretch = 0, FitWidth = 1, FitHeight = 2, FitInside = 3, Original = 4 };

// The window states, as the native size notifications number them.
inline constexpr int windowStateNormal = 0;
inline constexpr int windowStateMinimised = 1;
inline constexpr int windowStateMaximised = 2;

// The top-level container: the root of a component tree shown as a native
// top-level window. Adds the title, the modified flag, the active, close-requested, closable,
// resizable and full-screen states, the window state, the owner, the
// component with the keyboard focus and the automatic placement over the
// owner or on a monitor. Concrete windows (frames, popups, the about window,
// modal frames) make their own peers, which report activation, size state,
// DPI changes, focus and close requests through the setters below.
//
// A root: effectively visible and enabled by its own flags. Lives in a
// std::shared_ptr; main thread only.
class cWindow : public cContainer, public cFocusOwnerHolder {
public:
    cWindow();
    explicit cWindow(const cString& title);
    ~cWindow() override;

    zemCore::EventBase<bool> activeChanged;
    zemCore::EventBase<bool&> activeWillChange;
    zemCore::EventBase<int> placementModeChanged;
    zemCore::EventBase<bool> closeRequestedChanged;
    // A listener may set the proposed true back to false to keep the window.
    zemCore::EventBase<bool&> closeRequestedWillChange;
    zemCore::EventBase<bool> closableChanged;
    zemCore::EventBase<const cString&> titleChanged;
    zemCore::EventBase<bool> modifiedChanged;
    zemCore::EventBase<std::shared_ptr<zemImaging::cImage>> backgroundImageChanged;
    zemCore::EventBase<ResizePolicy> backgroundPolicyChanged;
    zemCore::EventBase<std::shared_ptr<cComponent>> focusOwnerChanged;
    zemCore::EventBase<bool> fullScreenChanged;
    // The new DPI / 96, fired by the peer when the window's DPI changes.
    zemCore::EventBase<float> scaleFactorChanged;
    zemCore::EventBase<bool> resizableChanged;
    zemCore::EventBase<std::shared_ptr<cToolbar>, std::shared_ptr<cToolbar>> toolbarChanged;  // new, old
    zemCore::EventBase<int> windowStateChanged;
    zemCore::EventBase<int&> windowStateWillChange;
    // (new bar, old bar); either may be empty.
    zemCore::EventBase<std::shared_ptr<cMenuBar>, std::shared_ptr<cMenuBar>> menuBarChanged;

    // The container's handling, then the toolbar's and the menu bar's
    // displayable flag; when shown: the automatic placement and a cleared
    // close request, so that a closed window can be shown again.
    void onDisplayableChanged(bool displayable) override;
    // Tells the old owner it lost the focus and the new one it has it.
    void setFocusOwner(std::shared_ptr<cComponent> component) override;

    const cString& getTitle() const { return mTitle; }
    void setTitle(const cString& title);
    // With the native peer made, runs the action, then the completion (when
    // given); without it, neither.
    void runWithPeer(const std::function<void()>& action, const std::function<void()>& completion);
    // Whether the window shows a document with unsaved changes: its native
    // window marks the title.
    bool isModified() const { return mModified; }
    void setModified(bool modified);
    // Drawn from the client area's top-left corner over the background
    // colour; none by default. The image is not copied: a change to its
    // pixels shows at the next paint.
    const std::shared_ptr<zemImaging::cImage>& getBackgroundImage() const { return mBackgroundImage; }
    void setBackgroundImage(std::shared_ptr<zemImaging::cImage> image);
    ResizePolicy getBackgroundPolicy() const { return mBackgroundPolicy; }
    void setBackgroundPolicy(ResizePolicy policy);
    bool isActive() const { return mActive; }
    // Called by the peer on native activation.
    void setActive(bool active);
    bool isCloseRequested() const { return mCloseRequested; }
    // Asks the closeRequestedWillChange listeners; the peer closes the native
    // window when none of them kept it.
    void requestClose();
    bool isClosable() const { return mClosable; }
    void setClosable(bool closable);
    bool isResizable() const { return mResizable; }
    void setResizable(bool resizable);
    bool isFullScreen() const { return mFullScreen; }
    void setFullScreen(bool fullScreen);
    int getWindowState() const { return mWindowState; }
    // Called by the peer from the native size notifications.
    void setWindowState(int state);
    int getPlacementMode() const { return mPlacementMode; }
    // Centres the window on its owner or monitor whenever it is shown.
    void enableAutoPlacement();
    std::shared_ptr<cComponent> getFocusOwner() const override { return mFocusOwner.lock(); }
    // The old bar stops being displayable and leaves the window; the new one
    // gets its peers and takes the window's displayable flag.
    void setMenuBar(std::shared_ptr<cMenuBar> menuBar);
    const std::shared_ptr<cMenuBar>& getMenuBar() const { return mMenuBar; }
    std::shared_ptr<cComponent> getWindowOwner() const { return mOwner.lock(); }
    std::shared_ptr<cToolbar> getToolbar() const { return mToolbar; }
    // The old toolbar stops being displayable and leaves the window; the new
    // one joins it with the window's displayable flag. Needs the window to
    // live in a std::shared_ptr (std::bad_weak_ptr otherwise).
    void setToolbar(std::shared_ptr<cToolbar> toolbar);

    // With a peer: action (which must not be empty), then completion when
    // there is one. Without a peer neither runs.
    void performWithPeer(const std::function<void()>& action, const std::function<void()>& completion);

    // Mode 1 centres the window on its reference area, mode 2 centres it
    // horizontally in the upper third. The area is the owner's rectangle on
    // the screen when the owner is a component inside another window, else
    // the logical rectangle of a monitor (the owner window's, or this
    // window's); without a monitor nothing moves. Mode 0 and others do nothing.
    void place(int mode);

protected:
    // For the windows that have an owner (modal frames).
    void setWindowOwner(const std::shared_ptr<cComponent>& owner);

private:
    bool mActive = false;
    int mPlacementMode = 0;
    std::weak_ptr<cComponent> mOwner;
    bool mCloseRequested = false;
    bool mClosable = true;
    bool mFullScreen = false;
    std::weak_ptr<cComponent> mFocusOwner;
    std::shared_ptr<cMenuBar> mMenuBar;
    int mWindowState = windowStateNormal;
    bool mResizable = true;
    cString mTitle;
    bool mModified = false;
    std::shared_ptr<zemImaging::cImage> mBackgroundImage;
    ResizePolicy mBackgroundPolicy = ResizePolicy::Original;
    std::shared_ptr<cToolbar> mToolbar;
};

}  // namespace zemUI
