#pragma once

#include "ui/overlay/cOverlayControlColoredBackgroundContainer.h"
#include "ui/overlay/table/cTableListDataSource.h"
#include "ui/overlay/text/cCompletionListDataSource.h"
#include "ui/overlay/text/cOverlayControlTextEditCore.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zemGraphics {
class cTextRegion;
}
namespace zemImaging {
class cImage;
}

namespace zemUI {

class cImageSet;
class cOverlayControlTableListPane;

// The single-line text input of the overlay controls: one line of UTF-16
// text edited through the shared edit core, with an undo history of whole
// texts, an optional placeholder, prefix, icon and clear button, masking
// for passwords, and a completion popup below it whose candidates an owner's
// provider computes. Positions are UTF-16 unit indices.
//
// Every change of the text, typed, pasted or assigned by the program, goes
// through setText: the will-change listeners may rewrite it, the history
// records it (undo and redo excepted), the completion list follows it and
// textChangedEvent announces it. Always held by a shared pointer; main
// thread only, like its caret timer.
class cOverlayControlTextField : public cOverlayControlTextEditCore {
public:
    using CompletionProvider = std::function<std::vector<zemCore::cString>(const zemCore::cString&)>;
    using ReturnHandler = std::function<void()>;

    // behaviorFlags bits.
    static constexpr int kSelectAllOnFocus = 1;
    static constexpr int kCentreWhenNotFocused = 2;
    // acceptFlags bits.
    static constexpr int kAcceptReplacesText = 1;
    static constexpr int kAcceptClosesPopup = 2;
    // popupOptions keys: Inset<int> margins, int minimum row height, int
    // lines per row.
    static constexpr int kPopupMargins = 0;
    static constexpr int kPopupMinimumRowHeight = 1;
    static constexpr int kPopupLinesPerRow = 2;

    // The completion candidates of the field's current text
    // (cCompletionListDataSource).
    using cPopupListDataSource = cCompletionListDataSource;

    // The popup's frame: the coloured-background container around the list.
    class cPopupListContainer : public cOverlayControlColoredBackgroundContainer {};

    // (new text), after every change of the text.
    zemCore::EventBase<const zemCore::cString&> textChangedEvent;
    // (proposed, current), before a change; listeners may rewrite proposed.
    zemCore::EventBase<zemCore::cString&, const zemCore::cString&> textWillChangeEvent;
    // (row, candidate), when a completion is accepted.
    zemCore::EventBase<int, const zemCore::cString&> completionAcceptedEvent;

    // With alternateCornerRadius the corners take metric 19 instead of 18.
    explicit cOverlayControlTextField(bool alternateCornerRadius);
    ~cOverlayControlTextField() override;

    // cOverlayControlKeyboardTarget.
    void setText(zemCore::cString newText) override;
    // Moves the caret (clamped) and leaves the selection as it is.
    void setCaretPosition(int position) override;

    // cClipboard. A masked field copies nothing; a paste inserts the
    // clipboard's text up to its first line break, with the control
    // characters that typing could not enter left out.
    void selectAll() override;

    // cOverlayControl. The field measures its displayed text only on the
    // first drawing after a change and keeps the caret in view by shifting
    // the text left (scrollOffset, 0 or negative).
    void draw(cOverlayControlRenderer& renderer) override;
    // Clears the selection and puts the caret at 0.
    void showingChanged() override;
    // Gained: the caret blinks, the touch keyboard shows where no hardware
    // keyboard is attached, and the completion popup opens. Lost: the popup
    // closes, and the touch keyboard hides unless another text input takes
    // the focus.
    void focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other) override;
    // The edit core's keys; a pressed select-all key selects all too.
    KeyEventAction handleKeyEvent(const cKeyEvent& event) override;
    // The I-beam over the text rectangle and the clear button's hover.
    void handleHitTest(const HitTestEventArg& event) override;
    // A contact places the caret (and an empty selection a drag extends); a
    // tap on the clear button empties the field through setText; a double
    // tap selects all.
    void handleTouch(const TouchEventArg& event) override;
    // Extends the selection to the point; the wheel's form and steps that do
    // not move are ignored.
    void handleManipulation(const ManipulationEventArg& event) override;
    // Taps reach the field (the clear button) instead of dropping the focus.
    bool handlesTap() override;

    // The completion popup below the field, presented by the field's parent.
    // Shows it (making it on first use) when a provider is set, completion is
    // enabled, it is not showing and the field has a parent.
    void showCompletionPopup();
    // Dismisses a showing popup; for the next 500 ms text changes do not
    // bring it back.
    void closeCompletionPopup();
    bool isCompletionPopupShowing();
    // After a text change: new candidates, new placement, and the popup shown
    // again unless it is closing. Nothing before the popup was first made.
    void refreshCompletions();
    // 2 below the field, as wide as it less the margins, as tall as the rows
    // up to 300 and the room below the field allow, yet at least four
    // minimum rows.
    void layoutCompletionPopup();
    // -1 without a selection in the list.
    int selectedCompletionRow();
    // Opens a closed popup first without moving; from no selection Down
    // selects the first row and Up the last.
    void moveCompletionSelection(int delta, bool byPage);
    void acceptCompletion(int row);

    void setPlaceholder(const zemCore::cString& placeholder);
    void setPrefix(const zemCore::cString& prefix);
    void setMasksText(bool masks);
    void setBehaviorFlags(int flags);
    void setClearButtonMode(int mode);
    void setClearButtonImages(std::shared_ptr<cImageSet> images);
    void setIconImages(std::shared_ptr<cImageSet> images);
    void setReturnHandler(ReturnHandler handler) { returnHandler = std::move(handler); }
    void setCompletionProvider(CompletionProvider provider) { completionProvider = std::move(provider); }
    const CompletionProvider& getCompletionProvider() const { return completionProvider; }
    void setCompletionEnabled(bool enabled) { completionEnabled = enabled; }
    void setAcceptFlags(int flags) { acceptFlags = flags; }
    // Read when the popup is first made (rows) and at every placement
    // (margins); a value of another type than its key's throws
    // std::bad_any_cast there.
    void setPopupOptions(std::map<int, std::any> options) { popupOptions = std::move(options); }
    // Completed with the field's own popup colours the first time the popup
    // is made, and shared with whoever set it.
    void setPopupTheme(std::shared_ptr<cOverlayControlTheme> theme) { popupTheme = std::move(theme); }

    const zemCore::cString& getPlaceholder() const { return placeholder; }
    const zemCore::cString& getPrefix() const { return prefix; }
    bool getMasksText() const { return masksText; }
    int getBehaviorFlags() const { return behaviorFlags; }
    int getClearButtonMode() const { return clearButtonMode; }
    // Undo and redo put the caret at the end of the text they bring back.
    const std::vector<std::string>& getUndoHistory() const { return undoHistory; }
    bool isPointerOverClearButton() const { return pointerOverClearButton; }
    // As measured by the last drawing: one per caret position of the
    // displayed text, prefix included.
    const std::vector<float>& getCaretOffsets() const { return caretOffsets; }
    float getTextHeight() const { return textHeight; }
    float getScrollOffset() const { return scrollOffset; }
    // In the field's coordinates; (0, 0, 0, 0) while the clear button is not
    // shown.
    zemMath::Rectangle<int> clearButtonRect();
    zemMath::Rectangle<int> textRect();
    bool isPopupClosing() const { return popupClosing; }
    const std::shared_ptr<cOverlayControlTableListPane>& getPopupListPane() const { return popupListPane; }
    const std::shared_ptr<cPopupListContainer>& getPopupContainer() const { return popupContainer; }
    const std::shared_ptr<cPopupListDataSource>& getPopupDataSource() const { return popupDataSource; }

private:
    std::shared_ptr<cOverlayControlTextField> self() {
        return std::static_pointer_cast<cOverlayControlTextField>(shared_from_this());
    }
    std::weak_ptr<cOverlayControlTextField> weakSelf() { return self(); }

    // cOverlayControlTextEditCore. Each edit records its text changes in
    // the history.
    void typeCharacter(char16_t character) override;
    void typeEnter() override;
    void typeEscape() override;
    void deleteBackward() override;
    void deleteForward() override;
    void deleteSelectedText() override;
    void moveForHorizontalKey(int direction, bool shift, bool byWord) override;
    // Up and down move through the completion list.
    void moveForVerticalKey(int direction, bool shift, bool byPage) override;
    void moveToLineEdge(bool toEnd, bool shift) override;
    void insertPastedText(const zemCore::cString& pasted) override;
    bool keepsTextOffClipboard() const override { return masksText; }
    int historyLength() const override { return static_cast<int>(undoHistory.size()); }
    void restoreFromHistory(int index) override;

    void insertText(const zemCore::cString& inserted);
    void placeCaret(int position);
    void finishMove();
    // Makes the caret the anchor when Shift starts a selection.
    void anchorSelection();
    void moveCaret(int delta, bool shift);
    void moveWordLeft(bool shift);
    void moveWordRight(bool shift);
    void makeCompletionPopup();
    int popupIntOption(int key, int absent) const;

    // Input and drawing.
    zemCore::cString displayedText() const;
    void measure(cOverlayControlRenderer& renderer);
    void applyScrollRule(bool edit);
    // The offset of the caret position i of the displayed text; 0 before
    // the first measuring.
    float caretOffset(int index) const;
    float caretX() const;
    float cornerRadius();
    int textInset();
    std::shared_ptr<zemImaging::cImage> iconImage() const;
    bool clearButtonShown() const;
    int textWidth();
    void caretFromPoint(zemMath::Point2<int> point, bool extend);
    void drawDisplayedText(cOverlayControlRenderer& renderer, const zemMath::Rectangle<float>& rectangle);

    const bool alternateCornerRadius;
    zemCore::cString placeholder;
    zemCore::cString prefix;
    bool masksText = false;
    int behaviorFlags = 0;
    CompletionProvider completionProvider;
    int clearButtonMode = 0;
    std::shared_ptr<cImageSet> clearButtonImages;
    ReturnHandler returnHandler;
    std::shared_ptr<cImageSet> iconImages;
    // Every text the field held, oldest first, as UTF-8; never trimmed.
    std::vector<std::string> undoHistory{std::string()};
    std::shared_ptr<zemGraphics::cTextRegion> textRegion;
    std::vector<float> caretOffsets;
    float textHeight = 0.0f;
    bool needsMeasure = true;
    bool scrollAfterEdit = false;
    float scrollOffset = 0.0f;
    bool pointerOverClearButton = false;
    std::shared_ptr<cOverlayControlTableListPane> popupListPane;
    std::shared_ptr<cPopupListContainer> popupContainer;
    std::shared_ptr<cPopupListDataSource> popupDataSource;
    bool completionEnabled = true;
    int acceptFlags = kAcceptReplacesText | kAcceptClosesPopup;
    std::map<int, std::any> popupOptions;
    std::shared_ptr<cOverlayControlTheme> popupTheme;
    bool popupClosing = false;
    // The floor the list pane was made with; four of them bound the popup.
    int popupMinimumRowHeight = 24;
};

}  // namespace zemUI
