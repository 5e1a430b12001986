#pragma once

#include "app/core/cLumivor.h"

#include "ui/cApplicationEvent.h"
#include "ui/cUIApplication.h"
#include "ui/overlay/cQuestion.h"

#include "core/text/cString.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace zemUI {
class cMenuItem;
}

namespace Lumivor {

class cAboutWindow;

// The product's application with a user interface: questions and the
// product's errors become option panes, the start-up window (later the
// About box) is made, shown and hidden around them, the agreement is
// confirmed, the program offers itself as the handler of its link scheme,
// the input switches of the command line are applied, command lines handed
// over by a second instance are handled once the main window exists, and
// the monitors are listed on request. The desktop application derives from
// it.
//
// Main thread, but for showQuestion, reportError and the start-up window's
// showing and hiding, which any thread may call (the panes and the window
// are carried to the main thread, and the caller waits).
class cLumivorUI : public cLumivor, public zemUI::cUIApplication {
public:
    // The question any part of the program asks the user through: the
    // application's ask.
    class cLumivorQuestion : public zemUI::cQuestion {
    public:
        ~cLumivorQuestion() override;
        zemUI::UserOption ask(zemUI::cQuestionOptions& options) override;
    };

    // The key of the menu item whose choice offers the link scheme.
    static constexpr const char16_t* setDefaultAppKey = u"Set Default App";
    static constexpr const char16_t* linkScheme = u"x-kvr";

    cLumivorUI();
    ~cLumivorUI() override;

    void setStartupProgress(std::shared_ptr<zemCore::cProgress> progress) override;
    // Then the link scheme prompt, not from the menu.
    void startupCompleted() override;
    std::shared_ptr<zemUI::cQuestion> getCurrentQuestion() override;
    // The start-up window as the About box: closing when another window is
    // activated, with the build number, without a taskbar button or a
    // progress.
    void showAboutWindow() override;
    void closeStartupWindow() override;
    void showStartupWindow() override;
    void hideStartupWindow() override;
    // Main thread.
    void repaintStartupWindow() override;
    // The start-up window has its native window style applied again.
    void refreshStartupWindow();
    // The question as an option pane, titled with the product name unless
    // it has a title, over the main window unless it has an owner; a shown
    // start-up window is hidden meanwhile and shown again after the answer
    // by the activity state (0 again, 1 only after an accepting answer),
    // which is then 0. With a completion (an option pane's record) the
    // answer goes there and 0 is returned at once.
    zemUI::UserOption showQuestion(std::shared_ptr<zemUI::cQuestionOptions> options) override;
    // Makes the start-up window (staying when another window is activated),
    // which shows the initializer's own progress, then the base's start.
    int startInitializer(std::shared_ptr<cInitializer> initializer) override;
    // The end-user agreement, shown when its content changed; false when it
    // was declined.
    bool confirmAgreement() override;
    // Logged; a cLumivorError is shown as well, titled by its detail (else
    // the product name), with the icon of its severity.
    void reportError(std::shared_ptr<zemCore::cError> error) override;
    // At start-up the pen and mouse-gesture switches first; then the base's.
    bool processOptions(const std::vector<zemCore::cString>& arguments, bool firstPass) override;
    // "--display-monitor-names": the monitors' device names in a pane.
    void handleArgument(std::vector<zemCore::cString>::const_iterator& position,
                        std::vector<zemCore::cString>::const_iterator end) override;
    // Command lines (kinds 1 and 2) wait while there is no main window, a
    // newer one replacing the one held; the end of the start-up task (kind
    // 0) hands the held one over.
    void handleApplicationEvent(const zemUI::cApplicationEvent& event) override;

    // Offers to make the program the handler of "x-kvr" links. Unless asked
    // from the menu, nothing is asked (and the completion not called) when
    // the user said not to ask again or the program already is the handler.
    void askToSetDefaultLinkHandler(bool fromMenu, std::function<void()> completion);

    const std::shared_ptr<cAboutWindow>& getStartupWindow() const { return mStartupWindow; }

private:
    void onMenuManagerChanged(const std::any& value);
    void afterAnswer(zemUI::cQuestionOptions& question, const zemUI::cQuestionOptions& shown, bool windowWasShown,
                     zemUI::UserOption answer);

    std::shared_ptr<cLumivorQuestion> mQuestion;
    std::shared_ptr<cAboutWindow> mStartupWindow;
    std::unique_ptr<zemUI::cApplicationEvent> mHeldEvent;
    std::weak_ptr<zemUI::cMenuItem> mSetDefaultAppItem;
};

}  // namespace Lumivor
