/*
 * Lets a test stand in for an editing target. Setting a flag stores it and fires the matching
 * event, while each command only adds a word to a list kept in call order. The flags do not gate
 * the commands, so a cut is recorded even while cutting is off.
 */
#pragma once

#include "ui/menus/cClipboard.h"

#include <string>
#include <vector>

namespace zemUITest {

// An editable thing whose "can" flags the test sets; records the
// operations it is asked for.
class cTestClipboard : public zemUI::cClipboard {
public:
    void setCanCut(bool can) { change(mCanCut, can, canCutChanged); }
    void setCanCopy(bool can) { change(mCanCopy, can, canCopyChanged); }
    void setCanPaste(bool can) { change(mCanPaste, can, canPasteChanged); }
    void setCanSelectAll(bool can) { change(mCanSelectAll, can, canSelectAllChanged); }
    void setCanDelete(bool can) { change(mCanDelete, can, canDeleteChanged); }
    void setAll(bool can) {
        setCanCut(can);
        setCanCopy(can);
        setCanPaste(can);
        setCanSelectAll(can);
        setCanDelete(can);
    }

    void cut() override { operations.push_back("cut"); }
    void copy() override { operations.push_back("copy"); }
    void paste() override { operations.push_back("paste"); }
    void selectAll() override { operations.push_back("selectAll"); }
    void deleteSelection() override { operations.push_back("delete"); }

    std::vector<std::string> operations;

private:
    // Listeners hear real changes only, and the flag is stored first so that one reading it back
    // sees the new value.
    static void change(bool& flag, bool can, zemCore::EventBase<bool>& changed) {
        if (flag == can) return;
        flag = can;
        changed.fire(can);
    }
};

}  // namespace zemUITest
