#pragma once

#include "ui/overlay/cQuestionOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace zemUI {

class cComponent;

// Receives the answer of a question shown later.
using tOptionPaneCompletion = std::function<void(UserOption)>;

// A question as the option pane shows it: adds the owner, whose window (or
// that of its nearest ancestor with one) the dialog belongs to, the desktop
// without one, and the completion handler, which when set makes the
// question be shown later and get its answer there.
class cOptionPaneOptions : public cQuestionOptions {
public:
    cOptionPaneOptions();
    cOptionPaneOptions(const cOptionPaneOptions& other);
    cOptionPaneOptions& operator=(const cOptionPaneOptions& other);
    // The question part of any record; owner and handler too when the
    // record is an option pane's.
    explicit cOptionPaneOptions(const cQuestionOptions& question);
    cOptionPaneOptions(std::shared_ptr<cComponent> owner, const cString& message, const cString& title,
                       QuestionOptionSet optionSet, QuestionMessageType messageType,
                       tOptionPaneCompletion completionHandler = {});
    // Message and title are the strings of the ids in the current language,
    // looked up now.
    cOptionPaneOptions(std::shared_ptr<cComponent> owner, std::int32_t messageId, std::int32_t titleId,
                       QuestionOptionSet optionSet, QuestionMessageType messageType,
                       tOptionPaneCompletion completionHandler = {});
    ~cOptionPaneOptions() override;

    [[nodiscard]] std::shared_ptr<cQuestionOptions> clone() const override;

    const std::shared_ptr<cComponent>& getOwner() const { return mOwner; }
    void setOwner(std::shared_ptr<cComponent> owner) { mOwner = std::move(owner); }
    tOptionPaneCompletion getCompletionHandler() const { return mCompletionHandler; }
    void setCompletionHandler(tOptionPaneCompletion handler) { mCompletionHandler = std::move(handler); }

private:
    std::shared_ptr<cComponent> mOwner;
    tOptionPaneCompletion mCompletionHandler;
};

}  // namespace zemUI
