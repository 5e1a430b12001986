#include "platform/win32/dialogs/cTaskDialogMessage.h"

#include "platform/win32/widgets/cNativeLabel.h"

#include "host/gdi/controls/standardControls.h"

namespace zemUI {

namespace {

// The label's peer on a window of the link class, which draws as any label.
class cNativeTaskDialogMessage : public cNativeLabel {
public:
    using cNativeLabel::cNativeLabel;

protected:
    sWindowClass getWindowClass() const override { return {host::WC_LINK, true}; }
};

}  // namespace

cTaskDialogMessage::cTaskDialogMessage(const cString& text) : cLabel(text) {
    setWordWrap(true);
    setAlignment(static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Top));
}

cTaskDialogMessage::~cTaskDialogMessage() = default;

std::shared_ptr<cNativeComponent> cTaskDialogMessage::createPeer() {
    return std::make_shared<cNativeTaskDialogMessage>(std::static_pointer_cast<cLabel>(shared_from_this()));
}

}  // namespace zemUI
