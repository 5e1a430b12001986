#pragma once

#include "core/EventBase.h"

namespace zemUI {

// The cut, copy and paste interface of an editable component, which offers
// it through its getClipboard. The component keeps the five "can" flags
// current and fires the matching event whenever one changes; the Edit
// menu's controller enables its items from them and forwards the commands.
// Main thread only.
class cClipboard {
public:
    cClipboard() = default;
    cClipboard(const cClipboard&) = delete;
    cClipboard& operator=(const cClipboard&) = delete;

    zemCore::EventBase<bool> canCutChanged;
    zemCore::EventBase<bool> canCopyChanged;
    zemCore::EventBase<bool> canPasteChanged;
    zemCore::EventBase<bool> canSelectAllChanged;
    zemCore::EventBase<bool> canDeleteChanged;

    virtual bool canCut() const { return mCanCut; }
    virtual bool canCopy() const { return mCanCopy; }
    virtual bool canPaste() const { return mCanPaste; }
    virtual bool canSelectAll() const { return mCanSelectAll; }
    virtual bool canDelete() const { return mCanDelete; }
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void selectAll() = 0;
    // Does nothing unless the component can delete a selection.
    virtual void deleteSelection() {}
    virtual ~cClipboard() = default;

protected:
    // Kept by the implementing component, which fires the events.
    bool mCanCut = false;
    bool mCanCopy = false;
    bool mCanPaste = false;
    bool mCanSelectAll = false;
    bool mCanDelete = false;
};

}  // namespace zemUI
