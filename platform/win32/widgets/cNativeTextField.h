#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/menus/cClipboard.h"
#include "ui/widgets/cTextField.h"

#include "core/cConnectionSet.h"
#include "core/math/Rectangle.h"

#include <cstddef>
#include <memory>

namespace zemGraphics {
class cGDIPlusGraphics2D;
class cFont;
}

namespace zemUI {

class cCompletionList;
class cCompletionRows;
class cPopupWindow;

// The window system's peer of a text field: an "EDIT" control, subclassed,
// inside a rounded frame that the peer paints on the parent's DC before the
// control paints. Every field shares the frame and fill colours and the
// background brush that the first one took from the app mode (dark or
// light). The control holds what the user types; the peer hands
// each user edit to the field (setText), reads the caret and selection back
// after every message that may move them, and shows the field's text,
// alignment and password flag. While the field is empty and unfocused its
// placeholder shows in grey.
//
// It is the field's clipboard interface: cut, copy, paste, select all and
// delete act on the control's selection; the flags follow the selection,
// the password flag (no copying out of a password), the enabled state and
// the clipboard's Unicode text as seen after the field's latest message;
// pasting looks at the clipboard itself.
//
// Completions: after each user edit, while the field has completion on and
// a provider, the rows for the text show in a popup below the field (placed
// from completion option 0); a click on a row chooses it. The popup closes
// when the field loses the focus or has no rows to show.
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

    // While the popup shows: asks the provider again and places the popup
    // anew. Throws std::bad_any_cast when completion option 0 is no Inset<int>.
    void refreshCompletions() override;

    // The completion popup once made, shown or not; null before.
    std::shared_ptr<cPopupWindow> getCompletionPopup() const { return mPopup; }
    // Chooses a row of the shown popup, as a click on it does.
    void chooseCompletion(std::size_t row);

protected:
    std::shared_ptr<cTextField> getField() const;
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    unsigned getExtendedWindowStyle() const override;
    bool isTextInput() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;
    bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                            host::LRESULT& result) override;

    // The control was made, still empty; the field's state follows. Empty here.
    virtual void controlCreated();
    // Paints over the frame (window: the control's whole window, in pixels
    // of the canvas): the search field adds its icon. Empty here.
    virtual void drawInFrame(zemGraphics::cGDIPlusGraphics2D& canvas, const Rectangle<int>& window, float scale);
    // Paints the frame around the control now (and what drawInFrame adds).
    void paintFrame();
    bool hasFocus() const;

private:
    void onFieldDisplayableChanged(bool displayable);
    void onTextChanged(const cString& text);
    void onAlignmentChanged(int alignment);
    void onPasswordChanged(bool password);
    void onPlaceholderChanged(const cString& placeholder);
    void onFieldEnabledChanged(bool enabled);
    // A DPI change announces the same bounds again: the font follows the DPI.
    void onFieldBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>& old);
    // A caret before the start or past the end goes to that end.
    void clampCaretPosition(int& position, int old);
    // Hands the control, and the completion rows, the field's font at the
    // window's DPI (the message font without one): on every font change
    // the base peer hears of, and after a DPI change.
    void updateFont() override;

    cString controlText() const;
    // Puts the text into the control; the control's change notice that
    // follows is not a user edit.
    void setControlText(const cString& text);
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
    void paintPlaceholder();

    void updateCompletions();
    void showCompletions();
    void hideCompletions();

    bool mSettingControlText = false;
    // The DPI of the font the control was last given; 0 before the first.
    unsigned mFontDpi = 0;
    std::unique_ptr<cCompletionList> mCompletions;
    std::shared_ptr<cPopupWindow> mPopup;
    std::shared_ptr<cCompletionRows> mRows;

    zemCore::cConnectionSet mFieldEvents;
};

}  // namespace zemUI
