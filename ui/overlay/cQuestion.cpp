#include "ui/overlay/cQuestion.h"

#include "core/text/LocalizedString.h"

namespace zemUI {

namespace {

constexpr std::int32_t kApplicationNameString = 418;
constexpr QuestionOptionSet kYesNoOptionSet = 2;
constexpr QuestionMessageType kQuestionIcon = 4;

}  // namespace

cQuestion::~cQuestion() = default;

bool cQuestion::askYesNo(const cString& message, bool elevated) {
    cQuestionOptions options(message, zemCore::getLocalizedString(kApplicationNameString), kYesNoOptionSet,
                             kQuestionIcon);
    if (elevated) options.setElevatedButton(kUserOptionYes);
    return isAffirmativeUserOption(ask(options));
}

UserOption cQuestion::askWithOptions(const cQuestionOptions& options) {
    // A copy of the record's own class, so that an option pane keeps its owner.
    const auto copy = options.clone();
    return ask(*copy);
}

}  // namespace zemUI
