#include "ui/overlay/cQuestionOptions.h"

namespace zemUI {

cQuestionOptions::cQuestionOptions() = default;

cQuestionOptions::cQuestionOptions(const cString& message, const cString& title, QuestionOptionSet optionSet,
                                   QuestionMessageType messageType)
    : mMessage(message), mTitle(title), mOptionSet(optionSet), mMessageType(messageType) {}

cQuestionOptions::cQuestionOptions(const cQuestionOptions& other) = default;

cQuestionOptions& cQuestionOptions::operator=(const cQuestionOptions& other) = default;

cQuestionOptions::~cQuestionOptions() = default;

std::shared_ptr<cQuestionOptions> cQuestionOptions::clone() const {
    return std::make_shared<cQuestionOptions>(*this);
}

void cQuestionOptions::setMessageTypeForSeverity(int severity) {
    switch (severity) {
        case 0: mMessageType = 2; break;
        case 1: mMessageType = 3; break;
        case 2:
        case 3: mMessageType = 1; break;
        default: mMessageType = 0; break;
    }
}

}  // namespace zemUI
