/*
 * Keeps a panel in the toolbar's window for as long as the toolbar is displayable. Events of the
 * toolbar lead to buildPanel or tearDownPanel; a rebuild is a full teardown followed by a new
 * panel, into which each native item puts a freshly built component. Listeners of panelChanged
 * therefore hear null before they hear the new panel. The panel's bounds flow back through
 * onPanelBoundsChanged into the content offset, which outlives the single panel.
 */
#include "platform/win32/toolbar/cWIN32Toolbar.h"

#include "platform/win32/toolbar/cWIN32ToolbarItem.h"
#include "platform/win32/widgets/cNativeBackgroundPanel.h"

#include "ui/windows/cWindow.h"
#include "ui/toolbar/cToolbar.h"
#include "ui/toolbar/cToolbarItem.h"
#include "ui/toolbar/cToolbarLayoutManager.h"

#include "host/window/windows.h"

namespace zemUI {

namespace {

// The panel's colour without custom colours of the toolbar.
const Color4<unsigned char> kPanelColour(202, 202, 202, 255);
const Color4<unsigned char> kOutlineColour(0x85, 0x85, 0x85, 0xFF);
constexpr int kOwnBackground = 2;

// The toolbar panel's peer: a background panel whose window composites
// its children.
class cNativeToolbarPanel : public cNativeBackgroundPanel {
public:
    using cNativeBackgroundPanel::cNativeBackgroundPanel;

protected:
    // Adds its bit to the base class's style, so the bits chosen there stay in force.
    unsigned getExtendedWindowStyle() const override {
        return cNativeBackgroundPanel::getExtendedWindowStyle() | host::WS_EX_COMPOSITED;
    }
};

}  // namespace

cWIN32Toolbar::cToolbarPanel::cToolbarPanel() = default;

cWIN32Toolbar::cToolbarPanel::~cToolbarPanel() = default;

// shared_from_this needs a panel already owned by a shared_ptr, so this cannot be called from the
// panel's constructor.
std::shared_ptr<cNativeComponent> cWIN32Toolbar::cToolbarPanel::createPeer() {
    return std::make_shared<cNativeToolbarPanel>(std::dynamic_pointer_cast<cBackgroundPanel>(shared_from_this()));
}

// Only joins events: no panel exists until the toolbar reports that it became displayable.
cWIN32Toolbar::cWIN32Toolbar(std::shared_ptr<cToolbar> toolbar) : mToolbar(toolbar) {
    if (!toolbar) return;
    toolbar->displayableChanged.connect(this, &cWIN32Toolbar::onDisplayableChanged);
    toolbar->displayModeChanged.connect(this, &cWIN32Toolbar::onDisplayModeChanged);
    toolbar->itemInserted.connect(this, &cWIN32Toolbar::onItemInserted);
}

cWIN32Toolbar::~cWIN32Toolbar() {
    tearDownPanel();
    // Gone already while the toolbar itself is being destroyed.
    if (auto toolbar = mToolbar.lock()) {
        toolbar->displayableChanged.disconnect(this, &cWIN32Toolbar::onDisplayableChanged);
        toolbar->displayModeChanged.disconnect(this, &cWIN32Toolbar::onDisplayModeChanged);
        toolbar->itemInserted.disconnect(this, &cWIN32Toolbar::onItemInserted);
    }
}

std::shared_ptr<cContainer> cWIN32Toolbar::getPanel() const {
    return mPanel;
}

// Compares by identity with the items' top components. A widget inside one, such as a button's
// title label, finds nothing.
std::shared_ptr<cToolbarItem> cWIN32Toolbar::findItem(const std::shared_ptr<cComponent>& component) const {
    auto toolbar = mToolbar.lock();
    if (!component || !toolbar) return nullptr;
    for (const auto& item : toolbar->getItems()) {
        const auto native = item->getNativeItem();
        if (native && native->getComponent() == component) return item;
    }
    return nullptr;
}

void cWIN32Toolbar::buildPanel() {
    // Comes before the window test, so a toolbar without a window also loses its old panel.
    tearDownPanel();
    auto toolbar = mToolbar.lock();
    auto window = toolbar ? toolbar->getWindow() : nullptr;
    if (!window) return;
    auto panel = std::make_shared<cToolbarPanel>();
    panel->setLayoutManager(std::make_shared<cToolbarLayoutManager>(toolbar));
    panel->setBackgroundMode(kOwnBackground);
    panel->setBorderColor(kOutlineColour);
    panel->setInsets({0, 3, 0, 3});
    for (const auto& item : toolbar->getItems()) {
        // The cast gives null both for an item without a native item and for one of another class;
        // such items are left out of the panel.
        auto* native = dynamic_cast<cWIN32ToolbarItem*>(item->getNativeItem().get());
        if (!native) continue;
        if (auto component = native->buildComponent(toolbar->getDisplayMode()))
            panel->insertComponent(component, static_cast<std::size_t>(-1));
    }
    applyColors(*toolbar, *panel);
    // Stored and joined before the panel gets its parent, so that bounds set from then on reach
    // the content offset and getPanel already answers with the new panel.
    mPanel = panel;
    panel->boundsChanged.connect(this, &cWIN32Toolbar::onPanelBoundsChanged);
    panel->setParent(window);
    // A window whose events are off passes that state on before the panel is made displayable.
    if (!window->isEventsEnabled()) panel->disableEvents();
    panel->setDisplayable(true);
    panelChanged.fire(mPanel);
}

// Custom colours have their alpha set to 255. Without them only the background is set and the
// gradient end stays as the new panel had it.
void cWIN32Toolbar::applyColors(const cToolbar& toolbar, cToolbarPanel& panel) {
    if (!toolbar.hasCustomColors()) {
        panel.setBackgroundColor(kPanelColour);
        return;
    }
    const auto opaque = [](const zemMath::Color3<unsigned char>& colour) {
        return Color4<unsigned char>(colour.red, colour.green, colour.blue, 255);
    };
    panel.setBackgroundColor(opaque(toolbar.getStartColor()));
    const Color4<unsigned char> end = opaque(toolbar.getEndColor());
    // The peer repaints on the background event; a changed end alone
    // would not reach it.
    if (end != panel.getGradientEndColor()) {
        panel.setGradientEndColor(end);
        panel.backgroundColorChanged.fire(panel.getBackgroundColor());
    }
}

void cWIN32Toolbar::tearDownPanel() {
    if (!mPanel) return;
    // The member is emptied first, so a listener called during the teardown gets null from
    // getPanel and a nested teardown returns at once. The local pointer keeps the panel alive
    // until the end.
    const auto panel = std::move(mPanel);
    mPanel.reset();
    panel->boundsChanged.disconnect(this, &cWIN32Toolbar::onPanelBoundsChanged);
    panel->setDisplayable(false);
    panel->setParent(nullptr);
    if (auto toolbar = mToolbar.lock())
        for (const auto& item : toolbar->getItems())
            if (auto* native = dynamic_cast<cWIN32ToolbarItem*>(item->getNativeItem().get()))
                native->releaseComponent();
    panelChanged.fire(nullptr);
}

void cWIN32Toolbar::onPanelBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>&) {
    // A panel 40 high gives (0, 40); its width and position play no part.
    mContentOffset = {0, bounds.height};
    contentOffsetChanged.fire(mContentOffset);
}

void cWIN32Toolbar::onDisplayableChanged(bool displayable) {
    if (displayable)
        buildPanel();
    else
        tearDownPanel();
}

void cWIN32Toolbar::onDisplayModeChanged(unsigned) {
    // The mode in the event is not needed, since buildPanel reads it from the toolbar. Without a
    // panel the next build picks up the change, as it does for an inserted item.
    if (mPanel) buildPanel();
}

void cWIN32Toolbar::onItemInserted(std::shared_ptr<cToolbarItem>, std::size_t) {
    if (mPanel) buildPanel();
}

}  // namespace zemUI
