#include "ui/windows/cFrame.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

std::shared_ptr<cFrame> cFrame::create(const cString& title) {
    auto frame = std::make_shared<cFrame>(title);
    frame->ensurePeer();
    return frame;
}

cFrame::cFrame(const cString& title) : cWindow(title) {}

cFrame::~cFrame() {
    setDisplayable(false);
}

std::shared_ptr<cNativeComponent> cFrame::createPeer() {
    return getNativePeerFactory().createFramePeer(std::static_pointer_cast<cFrame>(shared_from_this()));
}

void cFrame::setDecorated(bool decorated) {
    if (decorated == mDecorated) return;
    mDecorated = decorated;
    decoratedChanged.fire(decorated);
}

}  // namespace zemUI
