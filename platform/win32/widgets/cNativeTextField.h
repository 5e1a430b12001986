#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/input/InputEventTypes.h"
#include "ui/menus/cClipboard.h"
#include "ui/overlay/table/cTableListDataSource.h"
#include "ui/widgets/cTextField.h"

#include "core/cConnectionSet.h"
#include "core/math/Rectangle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {
class cGDIPlusGraphics2D;
class cWindowsGraphics2D;
class cFont;
}

namespace zemUI {

class cKeyEvent;
class cOverlayControlGraphicsView2D;
class cOverlayControlTableListPane;
class cPopupWindow;

// The window system's peer of a text field: an "EDIT" control, subclassed,
// inside a rounded frame that the peer paints on the parent's DC before the
// control paints. Every field shares the frame and fill colours and the
// background brush that the first one took from the app mode (dark or
// light). Right of the text, inside the frame, a clear icon shows while the
// field has text: hot under the pointer, pressed while held, and a release
// over it empties the field and keeps the focus in it. The control holds what the user types; the peer hands
// each user edit to the field (setText), reads the caret and selection back
// after every message that may move them, and shows the field's text,
// alignment and password flag. While the field is empty and unfocused its
// placeholder shows in grey, written into the control itself.
//
// It is the field's clipboard interface: cut, copy, paste, select all and
// delete act on the control's selection; the flags follow the selection,
// the password flag (no copying out of a password) and the enabled state.
// Paste stays on in an enabled field whatever the clipboard holds: pasting
// looks at the clipboard itself.
//
// Completions: while the field has completion on and a provider, the focus,
// a click and each edit show the provider's rows for the text in a list
// pane, in an overlay view, in a never-activated popup below the field
// (placed from completion option 0), also with no rows. The keys steer the
// list; a click on a row or Return chooses. The popup hides when the field
// loses the focus and goes when the field stops being displayable. The
// focus work runs after the message at hand, from the field window's own
// queue: dropped with the window, and always on the main thread.
//
// Owned by its field, which it holds weakly; main thread only.
class cNativeTextField : public cWIN32Component, public cClipboard, public cTextFieldPeer {
public:
    explicit cNativeTextField(std::shared_ptr<cTextField> field);
    ~cNativeTextField() override;

    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;
    void deleteSelection() override;

    // The rows of the completion list: the provider's answer for a text.
    class cPopupListDataSource : public cTableListDataSource {
    public:
        explicit cPopupListDataSource(cNativeTextField& owner) : mOwner(owner) {}
        // Throws cExceptionBase "IndexPath::operator size_t - indices are
        // null" for a path without indices; empty past the last row.
        zemCore::cString getText(const IndexPath& path, std::int32_t column) override;
        std::size_t numberOfRows() override { return mRows.size(); }
        // Asks the provider for the text's rows, reloads the pane, clears its
        // selection and scrolls it to the top; a call from inside (the
        // provider's own edits) does nothing.
        void filter(const zemCore::cString& text);

    private:
        cNativeTextField& mOwner;
        std::vector<zemCore::cString> mRows;
        bool mFiltering = false;
    };

    // Once the list exists: asks the provider again, places the popup anew
    // and shows it (unless a choice is being applied). Throws
    // std::bad_any_cast when completion option 0 is no Inset<int>.
    void refreshCompletions() override;

    // The clear icon's rectangle in pixels of the parent window's client
    // area, at the control's right end inside its border; all zero without
    // a window.
    host::RECT clearIconRect() const;
    // The text is not empty: the icon shows and a click on it clears it.
    bool isClearIconVisible() const { return mClearIconVisible; }
    // 0 normal, 1 hot (the pointer over it), 2 pressed.
    int getIconState() const { return mIconState; }

    // The completion popup while the field is displayable, once made; null
    // before and after.
    std::shared_ptr<cPopupWindow> getCompletionPopup() const { return mPopup; }
    const std::shared_ptr<cOverlayControlTableListPane>& getCompletionPane() const { return mPopupPane; }
    bool hasCompletion() const;
    // -1 without a list or a selected row.
    int selectedCompletionRow() const;
    // Applies the row as the accept mode says (bit 2 hides the popup, bit 1
    // puts the row's text into the field, all selected), then announces it
    // once; a row outside the list does nothing.
    void chooseCompletion(int row);
    // Up and Page Up: a hidden popup shows instead; with a selection the
    // list moves it, without one it selects the last row (delta <= 0) or
    // the first.
    void moveCompletionSelection(int delta, bool byPage);
    // The field's key filter once the popup was built: the list's keys
    // (Up, Down, Page Up, Page Down pressed; Return, Escape typed while it
    // shows) are consumed, every other key passes.
    KeyEventAction completionKeyPressed(const cKeyEvent& event);
    // Builds the popup on first need and shows it below the field, with no
    // selection and scrolled to the top: while completion is on, a provider
    // is set, the field is displayable and it does not show already.
    void showCompletionPopup();

protected:
    std::shared_ptr<cTextField> getField() const;
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    unsigned getExtendedWindowStyle() const override;
    bool isTextInput() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;
    bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                            host::LRESULT& result) override;

    // Paints the frame around the control now, with the clear icon.
    void paintFrame();
    // Has the window measure its client area and paint its frame again.
    void recalculateFrame();
    // The window's rectangle in the parent window's client coordinates.
    host::RECT windowRectInParent() const;
    // A point of a mouse message (screen for the frame's messages, client
    // otherwise) in the parent window's client coordinates.
    host::POINT pointInParent(host::UINT message, host::LPARAM lParam) const;
    bool mClearIconVisible = false;
    bool hasFocus() const;

private:
    void onFieldDisplayableChanged(bool displayable);
    void onTextChanged(const cString& text);
    void onAlignmentChanged(int alignment);
    void onPasswordChanged(bool password);
    void onPlaceholderChanged(const cString& placeholder);
    void onFieldEnabledChanged(bool enabled);
    void onFieldVisibilityChanged(bool visible);
    // A DPI change announces the same bounds again: the font follows the DPI.
    void onFieldBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>& old);
    // A caret before the start or past the end goes to that end.
    void clampCaretPosition(int& position, int old);
    // Hands the control, and the completion rows, the field's font at the
    // window's DPI (the message font without one): on every font change
    // the base peer hears of, and after a DPI change.
    void updateFont() override;
    // The control's fixed height (21 logical units) and, with completions,
    // a minimum width of 40: as the window limits the field.
    void updatePreferredSize();

    cString controlText() const;
    // Shows the text in the control, or the placeholder while the field is
    // empty and unfocused; the control's change notice that follows is no
    // user edit.
    void setControlText(const cString& text);
    void showTextOrPlaceholder(const cString& text);
    // Sets the control's text only when its line differs (both empty count
    // as equal), so that the caret and the undo step stay otherwise.
    void setWindowTextIfChanged(const cString& text);
    void applyStyle(unsigned clear, unsigned set);
    void onUserEdit();
    void onFocusTaken();
    void onFocusLost();
    // The control's selection into the field (caret first, which listeners
    // may move), then the clipboard flags.
    void syncSelection();
    void updateClipboardFlags();
    void replaceSelection(const std::u16string& text);
    std::u16string selectedText() const;
    void paintClearIcon(zemGraphics::cWindowsGraphics2D& canvas, const host::RECT& icon);
    void setIconState(int state);
    void updateClearIcon();
    // The frame's mouse messages and the client's that end a press on it;
    // false for what goes on to the control as usual.
    bool handleIconMouse(host::UINT message, host::LPARAM lParam, host::LRESULT& result);

    bool isCompletionPopupShown() const;
    void buildCompletionList();
    void buildCompletionPopup();
    // The popup's bounds and its anchor below the field, from option 0.
    void placeCompletionPopup();
    void hideCompletionPopup();
    // The popup goes (the list, its rows and the key filter stay).
    void dropCompletionPopup();
    // Down and Page Down while the popup shows: the next row or page,
    // wrapping to the first row after the last.
    void advanceCompletionSelection(bool byPage);
    void selectCompletionRow(std::int64_t row);
    // Posts work to the field's own window: it runs after the message at
    // hand, on the main thread, and never once the window is gone.
    void postDeferred(host::UINT work);
    void runDeferred(host::UINT work, host::LPARAM token);

    bool mSettingControlText = false;
    // The control holds the placeholder, not the field's text: a line read
    // from it then never reaches the field.
    bool mShowingPlaceholder = true;
    // Between WM_SETFOCUS and WM_KILLFOCUS.
    bool mHasFocus = false;
    // A user edit is going to the field: its text change is no news to the
    // control.
    bool mHandlingUserEdit = false;
    // The control's own border (left, top, right, bottom) as its last
    // client-area measure found it, in pixels.
    host::RECT mFrameWidths{};
    int mIconState = 0;
    // The left button went down in the client area or on the icon.
    bool mPressing = false;
    // The press at hand began on the icon.
    bool mIconPressed = false;
    // Asked for WM_NCMOUSELEAVE.
    bool mTrackingLeave = false;
    // The DPI of the font the control was last given; 0 before the first.
    unsigned mFontDpi = 0;
    std::shared_ptr<cPopupWindow> mPopup;
    std::shared_ptr<cOverlayControlGraphicsView2D> mPopupView;
    std::shared_ptr<cOverlayControlTableListPane> mPopupPane;
    std::shared_ptr<cPopupListDataSource> mPopupDataSource;
    // While a choice is applied: the text it sets does not show the popup.
    bool mChoosingCompletion = false;
    // While the field's state is applied to a new window.
    bool mSuppressPopup = false;
    // Marks this peer's deferred work: a message meant for an earlier
    // window under the same handle is not this one's.
    const host::LPARAM mDeferralToken;

    zemCore::cConnectionSet mFieldEvents;
};

}  // namespace zemUI
