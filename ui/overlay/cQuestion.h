#pragma once

#include "ui/overlay/cQuestionOptions.h"

#include "core/cQuestion.h"

namespace zemUI {

// What the application implements to ask the user questions: ask shows one
// and answers the button pressed; the yes-or-no question and the question
// asked from a record that stays unchanged are built on it. Runs where ask
// runs.
class cQuestion : public zemCore::cQuestion {
public:
    // Yes and No under the application's name (string 418) with the
    // question icon; the Yes button shows the administrator shield when
    // elevated. True only for Yes.
    bool askYesNo(const cString& message, bool elevated) override;
    ~cQuestion() override;
    // May change the record: its check box's state is the user's choice.
    virtual UserOption ask(cQuestionOptions& options) = 0;

    // Asks a copy: the caller's record is left as it is.
    UserOption askWithOptions(const cQuestionOptions& options);
};

}  // namespace zemUI
