#pragma once

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

class cComponent;
class cContainer;
class cNativeToolbarItem;
class cNativeToolbarSegmentedButton;
class cToolbar;
class cToolbarButton;
class cToolbarItem;
class cToolbarSegmentedButton;
class cToolbarSpacer;

// What the toolbar model and its window ask of the native toolbar that shows
// it: which item made a component of the toolbar's panel, and the panel. The
// window system's toolbar builds the panel from the items' native components
// while the toolbar is displayable and lays it out with a
// cToolbarLayoutManager; the window keeps room for it. Made by the installed
// cNativeToolbarFactory each time the toolbar's window changes; main thread
// only.
class cNativeToolbar {
public:
    virtual ~cNativeToolbar() = default;

    // The new panel, or empty when the panel went.
    zemCore::EventBase<std::shared_ptr<cContainer>> panelChanged;

    // Empty while the toolbar is not displayable. Its parent is the window,
    // which does not hold it among its children: the window's layout never
    // places it.
    [[nodiscard]] virtual std::shared_ptr<cContainer> getPanel() const = 0;

    // The toolbar's item whose native item created the component, in item
    // order; empty when none did or the pointer is empty.
    [[nodiscard]] virtual std::shared_ptr<cToolbarItem> findItem(
        const std::shared_ptr<cComponent>& component) const = 0;
};

// Makes the native toolbar and the native items without the model knowing
// the window system above it; the window system installs its factory, tests
// a recording one. Main thread only.
class cNativeToolbarFactory {
public:
    virtual ~cNativeToolbarFactory() = default;
    virtual std::shared_ptr<cNativeToolbar> createToolbarPeer(std::shared_ptr<cToolbar> toolbar) = 0;
    virtual std::shared_ptr<cNativeToolbarItem> createButtonItem(std::shared_ptr<cToolbarButton> button) = 0;
    virtual std::shared_ptr<cNativeToolbarSegmentedButton> createSegmentedButtonItem(
        std::shared_ptr<cToolbarSegmentedButton> button) = 0;
    virtual std::shared_ptr<cNativeToolbarItem> createSpacerItem(std::shared_ptr<cToolbarSpacer> spacer) = 0;
};

// Replaces the factory; an empty pointer removes it.
void installNativeToolbarFactory(std::shared_ptr<cNativeToolbarFactory> factory);
// Throws cExceptionBase "No native toolbar factory installed" when none is.
[[nodiscard]] cNativeToolbarFactory& getNativeToolbarFactory();

}  // namespace zemUI
