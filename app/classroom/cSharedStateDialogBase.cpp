/*
 * Decides what the share dialog shows and what a button press does, without touching a window.
 * setMode looks its mode up in a table and passes texts and flags to the item setters that the
 * window class implements. handleButton reads the stored mode, because the same button means
 * different things in different modes, and then switches the mode, calls a handler or ends the
 * dialog.
 */
#include "app/classroom/cSharedStateDialogBase.h"

#include "state/cState.h"
#include "ui/menus/ClipboardText.h"
#include "system/cFutureAction.h"
#include "core/text/LocalizedString.h"

namespace Lumivor {
namespace {

using zemCore::cString;
using Item = SharedStateDialogItem;
using Mode = SharedStateDialogMode;

constexpr std::int32_t kDialogOKString = 301;
constexpr std::int32_t kDialogCancelString = 302;
constexpr std::int32_t kDialogRetryString = 486;
constexpr std::int32_t kDialogYesString = 487;
constexpr std::int32_t kDialogNoString = 488;
constexpr std::int32_t kDialogCopiedString = 537;
constexpr std::int32_t kDialogContactingServerString = 542;
constexpr std::int32_t kDialogCopyURLString = 544;
constexpr std::int32_t kDialogSharingURLsString = 706;
constexpr std::int32_t kDialogSharingBookmarkString = 1036;
constexpr std::int32_t kDialogLoadingBookmarkString = 1037;

// One button of a mode: its text (0 keeps the text), enabled and shown.
struct sDialogButtonRule {
    std::int32_t text;
    bool enabled;
    bool shown;
};

// One row of the mode table; a message id of 0 shows the given message.
struct sDialogModeRule {
    std::int32_t title;
    std::int32_t message;
    sDialogButtonRule ok;
    sDialogButtonRule cancel;
};

// Rows stand in the order of the mode numbers, so a new mode needs its row at the matching place.
// LinkShown is 8 and takes rules[7], whose second button reads Copy URL.
const sDialogModeRule* dialogRuleOf(Mode mode) {
    static const sDialogModeRule rules[] = {
        {kDialogLoadingBookmarkString, kDialogContactingServerString, {kDialogOKString, false, true}, {kDialogCancelString, false, false}},
        {kDialogLoadingBookmarkString, 0, {0, false, false}, {kDialogOKString, true, true}},
        {kDialogLoadingBookmarkString, 0, {kDialogRetryString, true, true}, {kDialogCancelString, true, true}},
        {kDialogLoadingBookmarkString, 0, {kDialogYesString, true, true}, {kDialogNoString, true, true}},
        {0, 0, {0, false, false}, {0, false, false}},
        {kDialogSharingBookmarkString, kDialogContactingServerString, {kDialogOKString, false, true}, {kDialogCancelString, false, false}},
        {kDialogSharingBookmarkString, 0, {kDialogRetryString, true, true}, {kDialogCancelString, true, true}},
        {kDialogSharingBookmarkString, 0, {kDialogOKString, true, true}, {kDialogCopyURLString, true, true}},
        {kDialogSharingURLsString, 0, {kDialogOKString, false, true}, {kDialogCancelString, true, true}},
    };
    const auto row = static_cast<std::int32_t>(mode);
    // Without the range check None, which is 0, would read rules[-1]. The blank fifth row is never
    // returned; it only keeps the rows after it in place.
    if (row < 1 || row > 9 || mode == Mode::Unused) return nullptr;
    return &rules[row - 1];
}

}  // namespace

cSharedStateDialogBase::~cSharedStateDialogBase() = default;

void cSharedStateDialogBase::setMode(Mode mode, const cString& message) {
    // Stored even when the mode has no rule: handleButton goes by mMode, and the window applies
    // both values again once its items exist.
    mMode = mode;
    mMessage = message;
    const sDialogModeRule* rule = dialogRuleOf(mode);
    if (!rule) return;
    setItemText(Item::Title, zemCore::getLocalizedString(rule->title));
    // The row of SharingSeveral has no fixed message, so an empty one reads as still contacting
    // the server, until a later call brings a count text.
    const bool contacting = rule->message != 0 || (mode == Mode::SharingSeveral && message.isEmpty());
    setItemText(Item::Message, contacting ? zemCore::getLocalizedString(kDialogContactingServerString) : message);
    const auto apply = [this](Item item, const sDialogButtonRule& button) {
        if (button.text != 0) setItemText(item, zemCore::getLocalizedString(button.text));
        setItemEnabled(item, button.enabled);
        setItemShown(item, button.shown);
    };
    apply(Item::OKButton, rule->ok);
    apply(Item::CancelButton, rule->cancel);
    // Shown only in NewerVersion, and only if an update handler was set before this call.
    const bool extra = mode == Mode::NewerVersion && static_cast<bool>(mUpdateHandler);
    setItemEnabled(Item::ExtraButton, extra);
    setItemShown(Item::ExtraButton, extra);
}

void cSharedStateDialogBase::handleButton(SharedStateDialogButton button) {
    switch (button) {
    case SharedStateDialogButton::OK:
        if (mMode == Mode::LoadFailedFinal || mMode == Mode::LoadFailed || mMode == Mode::ShareFailed) {
            // The waiting mode is set before the handler runs, so that a mode set by the retried
            // work is not overwritten.
            setMode(mMode == Mode::ShareFailed ? Mode::SharingOne : Mode::Loading, cString());
            if (mRetryHandler) mRetryHandler();
        } else {
            endDialog(true);
        }
        break;
    case SharedStateDialogButton::Cancel:
        if (mMode == Mode::LinkShown) {
            // An empty link leaves the clipboard alone; the button still
            // says it was copied.
            if (mState) zemUI::setClipboardText(mState->getLink().toString());
            setItemText(Item::CancelButton, zemCore::getLocalizedString(kDialogCopiedString));
            setItemEnabled(Item::CancelButton, false);
        } else {
            // The handler goes first, so the work is cancelled before the modal run is told to
            // end.
            if (mCancelHandler) mCancelHandler();
            endDialog(false);
        }
        break;
    case SharedStateDialogButton::Extra:
        // Passes a copy, so the later call does not depend on this object's member.
        if (mUpdateHandler) zemUtilities::performLater(Handler(mUpdateHandler));
        endDialog(false);
        break;
    default:
        break;
    }
}

}  // namespace Lumivor
