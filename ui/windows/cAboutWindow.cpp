/*
 * Shows, raises and hides a fixed-size window and carries its taskbar setting to the native peer.
 * Each of the three calls sends itself to the main thread when made elsewhere, then works on the
 * peer if there is one of the expected kind.
 */
#include "ui/windows/cAboutWindow.h"

#include "ui/windows/cNativeAboutWindow.h"
#include "ui/cNativePeerFactory.h"

#include "core/threads/MainThread.h"

namespace zemUI {

cAboutWindow::cAboutWindow() {
    enableAutoPlacement();
    setResizable(false);
}

cAboutWindow::~cAboutWindow() = default;

std::shared_ptr<cNativeComponent> cAboutWindow::createPeer() {
    // shared_from_this needs a shared_ptr owner and throws std::bad_weak_ptr without one.
    return getNativePeerFactory().createAboutWindowPeer(std::static_pointer_cast<cAboutWindow>(shared_from_this()));
}

void cAboutWindow::present() {
    if (!zemCore::isMainThread()) {
        mBoundary.send([this] { present(); });
        return;
    }
    // The taskbar presence is part of the style the window is made with.
    if (auto peer = std::dynamic_pointer_cast<cNativeAboutWindow>(getPeer()))
        peer->setShownInTaskbar(mShowInTaskbar);
    setVisible(true);
    // The peer is looked up again, so one that first exists after setVisible is still brought to
    // the front.
    if (auto peer = std::dynamic_pointer_cast<cNativeAboutWindow>(getPeer()))
        peer->bringToFront();
}

void cAboutWindow::dismiss() {
    if (!zemCore::isMainThread()) {
        mBoundary.send([this] { dismiss(); });
        return;
    }
    if (!isVisible())
        return;
    if (auto peer = std::dynamic_pointer_cast<cNativeAboutWindow>(getPeer()))
        peer->enableWindow();
    setVisible(false);
}

void cAboutWindow::applyTaskbarPresence() {
    if (!zemCore::isMainThread()) {
        mBoundary.send([this] { applyTaskbarPresence(); });
        return;
    }
    if (auto peer = std::dynamic_pointer_cast<cNativeAboutWindow>(getPeer()))
        peer->setShownInTaskbar(mShowInTaskbar);
}

}  // namespace zemUI
