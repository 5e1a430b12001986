/*
 * Builds and copies the record an option pane question is made from: whether it starts from
 * another question, from texts or from string ids, the result is a cQuestionOptions part plus an
 * owner and a completion handler.
 */
#include "ui/overlay/cOptionPaneOptions.h"

#include "ui/cComponent.h"

#include "core/text/LocalizedString.h"

#include <utility>

namespace zemUI {

cOptionPaneOptions::cOptionPaneOptions() = default;

cOptionPaneOptions::cOptionPaneOptions(const cOptionPaneOptions& other) = default;

cOptionPaneOptions& cOptionPaneOptions::operator=(const cOptionPaneOptions& other) = default;

// The cast looks at the object's real type, so a pane record reached through a cQuestionOptions
// reference, as clone returns it, keeps its owner and handler. For a plain question both stay
// empty.
cOptionPaneOptions::cOptionPaneOptions(const cQuestionOptions& question) : cQuestionOptions(question) {
    if (const auto* pane = dynamic_cast<const cOptionPaneOptions*>(&question)) {
        mOwner = pane->mOwner;
        mCompletionHandler = pane->mCompletionHandler;
    }
}

cOptionPaneOptions::cOptionPaneOptions(std::shared_ptr<cComponent> owner, const cString& message,
                                       const cString& title, QuestionOptionSet optionSet,
                                       QuestionMessageType messageType, tOptionPaneCompletion completionHandler)
    : cQuestionOptions(message, title, optionSet, messageType),
      mOwner(std::move(owner)),
      mCompletionHandler(std::move(completionHandler)) {}

cOptionPaneOptions::cOptionPaneOptions(std::shared_ptr<cComponent> owner, std::int32_t messageId,
                                       std::int32_t titleId, QuestionOptionSet optionSet,
                                       QuestionMessageType messageType, tOptionPaneCompletion completionHandler)
    : cOptionPaneOptions(std::move(owner), zemCore::getLocalizedString(messageId),
                         zemCore::getLocalizedString(titleId), optionSet, messageType,
                         std::move(completionHandler)) {}

cOptionPaneOptions::~cOptionPaneOptions() = default;

// Copies as the pane type, so nothing is sliced off; the copy shares the owner and holds its own
// copy of the handler.
std::shared_ptr<cQuestionOptions> cOptionPaneOptions::clone() const {
    return std::make_shared<cOptionPaneOptions>(*this);
}

}  // namespace zemUI
