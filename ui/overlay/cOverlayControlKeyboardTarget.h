#pragma once

#include "core/text/cString.h"

namespace zemUI {

// What an overlay control that takes text input (the text field and the
// text box) offers besides being a control: its text and caret position in
// UTF-16 units, and a way to ask for the keyboard focus. Implemented beside
// cOverlayControl; main thread.
class cOverlayControlKeyboardTarget {
public:
    virtual ~cOverlayControlKeyboardTarget();

    virtual const zemCore::cString& getText() = 0;
    virtual void setText(zemCore::cString text) = 0;
    virtual int getCaretPosition() = 0;
    virtual void setCaretPosition(int position) = 0;
    // Asks the control's parent for the keyboard focus (setFocused with
    // true); nothing when the implementer is no overlay control.
    virtual void focus();

    // What the on-screen keyboard asks of its target; the defaults ask for
    // nothing special. The id of the key layout to show (empty: the first).
    virtual zemCore::cString getKeyLayoutId();
    // 0 single-line, any other value several lines.
    virtual int getLineMode();
    virtual bool wantsPreview();
    // Whether the keyboard edits the target directly rather than a preview
    // written back when the keyboard leaves it.
    virtual bool isLiveEdit();
};

}  // namespace zemUI
