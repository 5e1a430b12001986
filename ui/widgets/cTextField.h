#pragma once

#include "ui/cComponent.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zemUI {

// What a text field asks of a peer that shows completions: to ask the
// provider again for the current text and place its popup anew. Peers that
// show no completions do not implement it.
class cTextFieldPeer {
public:
    virtual ~cTextFieldPeer() = default;
    virtual void refreshCompletions() = 0;
};

// A single-line text input: the text, a placeholder, the caret and the
// selection (kept by the peer from its edit control), the alignment, the
// password flag and the optional completion list that the peer shows in a
// popup below the field. Not a container. Held by a std::shared_ptr; main
// thread only.
class cTextField : public cComponent {
public:
    // The completions for the text typed so far, in the order shown.
    using tCompletionProvider = std::function<std::vector<cString>(const cString&)>;

    // completionAcceptMode bits.
    static constexpr int kAcceptSetsText = 1;
    static constexpr int kAcceptHidesPopup = 2;

    // completionOptions keys: an Inset<int> narrowing and lowering the
    // popup, the minimum row height and the text lines a row is tall enough for.
    static constexpr int kOptionPopupInset = 0;
    static constexpr int kOptionMinimumRowHeight = 1;
    static constexpr int kOptionLinesPerRow = 2;

    cTextField();
    ~cTextField() override;

    zemCore::EventBase<> editingStarted;
    zemCore::EventBase<> editingEnded;
    zemCore::EventBase<const cString&> textChanged;
    zemCore::EventBase<cString&, const cString&> textWillChange;  // proposed, current
    zemCore::EventBase<const cString&> placeholderChanged;
    zemCore::EventBase<int> caretPositionChanged;
    zemCore::EventBase<int&, int> caretPositionWillChange;  // proposed, current
    zemCore::EventBase<int> selectionStartChanged;
    zemCore::EventBase<int> selectionEndChanged;
    zemCore::EventBase<int> alignmentChanged;
    zemCore::EventBase<bool> passwordChanged;
    zemCore::EventBase<int, const cString&> completionChosen;  // row, its text

    // Throws std::bad_weak_ptr when the field is not held by a std::shared_ptr.
    std::shared_ptr<cNativeComponent> createPeer() override;

    const cString& getText() const { return mText; }
    // False when the text is unchanged or a textWillChange listener kept it.
    bool setText(cString text);
    const cString& getPlaceholder() const { return mPlaceholder; }
    void setPlaceholder(const cString& placeholder);

    int getCaretPosition() const { return mCaretPosition; }
    int getSelectionStart() const { return mSelectionStart; }
    int getSelectionEnd() const { return mSelectionEnd; }
    // Called by the peer as its control's caret moves; listeners of
    // caretPositionWillChange may alter the position.
    void setCaretPosition(int position);
    // Called by the peer with its control's selection; -1 for none.
    void setSelection(int start, int end);
    bool isEditing() const { return mEditing; }
    // Called by the peer as it takes and loses the focus (or its search
    // icon is pressed): fires editingStarted or editingEnded on a change.
    void setEditing(bool editing);

    bool isSelectAllOnFocus() const { return mSelectAllOnFocus; }
    void setSelectAllOnFocus(bool selectAll);
    // Alignment bits of the text: 1 left, 2 centred, 4 right.
    int getAlignment() const { return mAlignment; }
    void setAlignment(int alignment);
    bool isPassword() const { return mPassword; }
    void setPassword(bool password);

    const tCompletionProvider& getCompletionProvider() const { return mCompletionProvider; }
    void setCompletionProvider(tCompletionProvider provider);
    bool isCompletionEnabled() const { return mCompletionEnabled; }
    void setCompletionEnabled(bool enabled);
    int getCompletionAcceptMode() const { return mCompletionAcceptMode; }
    void setCompletionAcceptMode(int mode);
    const std::map<int, std::any>& getCompletionOptions() const { return mCompletionOptions; }
    void setCompletionOption(int key, std::any value);
    // Lets a peer that shows completions ask its provider again.
    void refreshCompletions();

private:
    cString mText;
    cString mPlaceholder;
    int mCaretPosition = 0;
    int mSelectionStart = -1;
    int mSelectionEnd = -1;
    bool mEditing = false;
    bool mSelectAllOnFocus = false;
    int mAlignment = 1;
    bool mPassword = false;
    tCompletionProvider mCompletionProvider;
    bool mCompletionEnabled = true;
    int mCompletionAcceptMode = kAcceptSetsText | kAcceptHidesPopup;
    std::map<int, std::any> mCompletionOptions;
};

}  // namespace zemUI
