#pragma once

#include "ui/UserOption.h"

#include "core/text/cString.h"

#include <memory>

namespace zemUI {

using zemCore::cString;

// Which buttons a question offers, by the task dialog's table: 1 Yes; 2 Yes,
// No; 3 Yes, No, Cancel; 4 OK; 5 OK, Cancel; 6 Retry, Cancel; 7 and 8 add
// "Have Disk..." to 5 and 6; 9 OK, "Ignore"; 10 and 11 "Save" (or "Save..."),
// "Don't Save", Cancel; 12 "Delete", "Don't Delete", Cancel; 13 "Delete",
// Cancel; 14 "Keep Both", "Stop", "Replace"; 15 "Keep Both", "Replace",
// Cancel; any other value no buttons.
using QuestionOptionSet = int;
// Which icon: 1 error, 2 information, 3 warning, 4 question, else none.
using QuestionMessageType = int;

// A question to the user as a value: message, title, the buttons offered,
// the icon, an optional check box (shown when its text is not empty; its
// state is the user's choice after the question) and the answer whose
// button needs the administrator's rights (0 none). Copies are whole; a
// question shown keeps only the check box's state.
class cQuestionOptions {
public:
    // Option set 4 (OK), no icon.
    cQuestionOptions();
    cQuestionOptions(const cString& message, const cString& title, QuestionOptionSet optionSet,
                     QuestionMessageType messageType);
    cQuestionOptions(const cQuestionOptions& other);
    cQuestionOptions& operator=(const cQuestionOptions& other);
    virtual ~cQuestionOptions();

    // A copy of the whole record, of its own class.
    [[nodiscard]] virtual std::shared_ptr<cQuestionOptions> clone() const;

    const cString& getMessage() const { return mMessage; }
    void setMessage(const cString& message) { mMessage = message; }
    const cString& getTitle() const { return mTitle; }
    void setTitle(const cString& title) { mTitle = title; }
    QuestionOptionSet getOptionSet() const { return mOptionSet; }
    void setOptionSet(QuestionOptionSet optionSet) { mOptionSet = optionSet; }
    QuestionMessageType getMessageType() const { return mMessageType; }
    void setMessageType(QuestionMessageType messageType) { mMessageType = messageType; }
    // The icon for an error's severity: 0 information, 1 warning, 2 error
    // and 3 fatal error; any other severity shows none.
    void setMessageTypeForSeverity(int severity);
    const cString& getVerificationText() const { return mVerificationText; }
    void setVerificationText(const cString& text) { mVerificationText = text; }
    bool isVerificationChecked() const { return mVerificationChecked != 0; }
    void setVerificationChecked(bool checked) { mVerificationChecked = checked ? 1 : 0; }
    UserOption getElevatedButton() const { return mElevatedButton; }
    void setElevatedButton(UserOption answer) { mElevatedButton = answer; }

private:
    cString mMessage;
    cString mTitle;
    QuestionOptionSet mOptionSet = 4;
    QuestionMessageType mMessageType = 0;
    cString mVerificationText;
    int mVerificationChecked = 0;
    UserOption mElevatedButton = kUserOptionNone;
};

}  // namespace zemUI
