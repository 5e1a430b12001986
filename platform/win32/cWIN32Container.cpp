/*
 * Carries changes of visibility, parent window, fonts, clipping and position from a container's
 * peer down to the peers of its children. Each pass handles direct children through one shared
 * helper, and nested containers continue it by their own overrides. Layout brackets travel the
 * other way, from the layout manager up through the parents' peers.
 */
#include "platform/win32/cWIN32Container.h"

#include "ui/layout/cLayoutManager.h"

#include "host/window/paint.h"
#include "host/window/windows.h"

namespace zemUI {

namespace {

// Skips children without a peer of this kind and top-level ones, whose windows don't live in this
// container. A null component, as from an expired peer, casts to null and visits nothing.
template <typename Action>
void forEachChildPeer(const std::shared_ptr<cComponent>& component, Action action) {
    const auto container = std::dynamic_pointer_cast<cContainer>(component);
    if (!container) return;
    for (const auto& child : container->getComponents())
        if (auto* peer = dynamic_cast<cWIN32Component*>(child->getPeer().get()); peer && !peer->isTopLevel())
            action(*child, *peer);
}

}  // namespace

cWIN32Container::cWIN32Container(std::shared_ptr<cContainer> container) : cWIN32Component(container) {
    mContainerEvents.connect(container, container->layoutManagerChanged, this, &cWIN32Container::layoutManagerChanged);
    // The event reports later changes only, so the manager already in place is connected by hand.
    layoutManagerChanged(container->getLayoutManager(), nullptr);
}

void cWIN32Container::layoutManagerChanged(std::shared_ptr<cLayoutManager> manager, std::shared_ptr<cLayoutManager>) {
    // Dropped first, so that a replaced manager no longer drives this peer; a null manager leaves
    // nothing connected.
    mLayoutEvents.disconnectAll();
    if (manager) mLayoutEvents.connect(manager, manager->layingOutChanged, this, &cWIN32Container::deferPositioning);
}

void cWIN32Container::deferPositioning(bool begin) {
    const auto component = getComponent();
    const auto parent = component ? component->getParent() : nullptr;
    if (auto* peer = parent ? dynamic_cast<cWIN32Container*>(parent->getPeer().get()) : nullptr)
        peer->deferPositioning(begin);
}

cWIN32Container::~cWIN32Container() = default;

void cWIN32Container::updateVisible() {
    if (!getComponent()) return;
    const bool showing = isShowing();
    // Hiding starts with the container and showing ends with it, so the children change while
    // their parent window is hidden.
    if (!showing) showAsComponent();
    forEachChildPeer(getComponent(), [](cComponent&, cWIN32Component& peer) { peer.updateVisible(); });
    if (showing) showAsComponent();
}


void cWIN32Container::parentWindowChanged() {
    cWIN32Component::parentWindowChanged();
    // Only a windowless container's children change windows with it; the
    // others stay in its own.
    forEachChildPeer(getComponent(), [](cComponent&, cWIN32Component& peer) { peer.parentWindowChanged(); });
}

void cWIN32Container::updateFonts() {
    cWIN32Component::updateFonts();
    forEachChildPeer(getComponent(), [](cComponent&, cWIN32Component& peer) { peer.updateFonts(); });
}

void cWIN32Container::excludeFromClip(host::HDC dc, const cWIN32Component& painter) {
    // The painter's own children are what it paints around, not itself.
    if (!dc || this == &painter) return;
    cWIN32Component::excludeFromClip(dc, painter);
    forEachChildPeer(getComponent(), [dc, &painter](cComponent& child, cWIN32Component& peer) {
        // A hidden child ends the walk for its whole subtree.
        if (child.isVisible() && child.isEffectivelyVisible()) peer.excludeFromClip(dc, painter);
    });
}

void cWIN32Container::repositionChildren() {
    forEachChildPeer(getComponent(), [](cComponent& child, cWIN32Component& peer) {
        peer.updatePosition(child.getBounds());
        // A windowless child has no window to carry its own children along, so they are placed
        // here too.
        if (peer.isWindowless()) peer.repositionChildren();
    });
}

void cWIN32Container::windowlessChanged() {
    const auto component = getComponent();
    const bool windowless = isWindowless();
    // Nothing to do when the state already matches: windowless without a window, or not windowless
    // with one.
    if (!component || !component->isDisplayable() || windowless == (getNativeWindow() == nullptr)) return;
    if (!windowless) {
        ensureWindow();
        showAsComponent();
    }
    // The children move before destroyWindow below, since destroying a window also destroys its
    // child windows.
    forEachChildPeer(component, [](cComponent&, cWIN32Component& peer) { peer.parentWindowChanged(); });
    if (!windowless) return;
    destroyWindow();
    if (const host::HWND painter = getAncestorWindow()) host::invalidateRect(painter, nullptr, true);
}

bool cWIN32Container::keepsZOrderPlace() const {
    return true;
}

unsigned cWIN32Container::getWindowStyle() const {
    return cWIN32Component::getWindowStyle() | host::WS_CLIPCHILDREN;
}

}  // namespace zemUI
