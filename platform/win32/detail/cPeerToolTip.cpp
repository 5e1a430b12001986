/*
 * Remembers the owner that setSharedToolTip returns and hands it back on the next update or
 * removal, so the shared control is found again without a search here.
 */
#include "platform/win32/detail/cPeerToolTip.h"

#include "platform/win32/detail/SharedToolTips.h"

#include <cstddef>
#include <string>
#include <utility>

namespace zemUI::detail {

void cPeerToolTip::show(host::HWND window, const zemCore::cString& text) {
    if (text.isEmpty()) {
        remove(window);
        return;
    }
    mOwner = setSharedToolTip(window, mOwner, std::u16string(text.wideChars(), static_cast<std::size_t>(text.length())));
}

void cPeerToolTip::remove(host::HWND window) {
    if (mOwner) removeSharedToolTip(window, std::exchange(mOwner, nullptr));
}

}  // namespace zemUI::detail
