#pragma once

#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <string>
#include <variant>

namespace host::detail {

// The memory a message's parameters point to, copied for a send that may stop
// waiting while the receiver still runs the message: the receiver reads and
// writes the copy, which lives as long as the sent message, and only an answer
// in time is copied back into the sender's memory. Covers the messages of the
// window system that carry pointers (WM_SETTEXT, WM_GETTEXT,
// WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING/CHANGED, WM_STYLECHANGING/CHANGED,
// WM_NCCALCSIZE, WM_DPICHANGED); the parameters of any other message stand as
// they are. Made and copied back by the sending thread; stays in place, as
// the message points into it.
class cParameterCopy {
public:
    // Points the message's parameters at copies of what they point to.
    explicit cParameterCopy(MSG& msg);
    cParameterCopy(const cParameterCopy&) = delete;
    cParameterCopy& operator=(const cParameterCopy&) = delete;

    // Writes what the receiver may change back to the sender's memory: only
    // while the sender still waits, once the receiver has answered.
    void copyBack() const;

private:
    struct sSizes {
        NCCALCSIZE_PARAMS params;
        WINDOWPOS position;
    };

    const UINT mMessage;
    // As the sender gave it.
    const LPARAM mLParam;
    std::variant<std::monostate, std::u16string, MINMAXINFO, WINDOWPOS, STYLESTRUCT, RECT, sSizes> mCopy;
};

}  // namespace host::detail
