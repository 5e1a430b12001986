/*
 * Puts a user interface behind the hooks of cLumivor: the start-up window, which also serves as
 * the about window, the questions, the error pane and the command lines that arrive as events.
 * startInitializer makes the window; until then the methods that show, hide or repaint it do
 * nothing. showQuestion hides a visible start-up window, and afterAnswer decides from the activity
 * state whether it comes back. Command lines that arrive before the main window exists are held
 * for a later event. Listeners on the property store and the menu item capture this object, so the
 * destructor removes them.
 */
#include "app/core/cLumivorUI.h"

#include "app/core/cAboutWindow.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cHashedContentDialog.h"
#include "app/core/cInitializer.h"
#include "app/core/cLumivorError.h"
#include "app/core/cPropertyStore.h"

#include "platform/win32/views/cNativeGraphicsView3D.h"

#include "ui/UserOption.h"
#include "ui/input/cGestureEventProducer.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "ui/windows/cWindow.h"

#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"

#include "core/cError.h"
#include "core/threads/MainThread.h"
#include "core/threads/cThreadBoundary.h"
#include "core/text/LocalizedString.h"

namespace Lumivor {

namespace {

using zemCore::cString;

constexpr std::int32_t dontAskAgainText = 981;
constexpr std::int32_t setDefaultAppText = 982;
constexpr zemUI::QuestionOptionSet yesNo = 2;
constexpr zemUI::QuestionOptionSet okOnly = 4;
constexpr zemUI::QuestionMessageType informationIcon = 2;
constexpr zemUI::QuestionMessageType questionIcon = 4;
const char16_t* const askPreference = u"AskToSetDefaultXKVRProtocol";

// Adding and removing both go through this one conversion from cLumivorUI: a pointer to another
// base of the same object may hold another address, and the listener would not be found.
std::uint64_t listenerOwner(const cLumivorUI* application) {
    return reinterpret_cast<std::uintptr_t>(application);
}

}  // namespace

cLumivorUI::cLumivorQuestion::~cLumivorQuestion() = default;

zemUI::UserOption cLumivorUI::cLumivorQuestion::ask(zemUI::cQuestionOptions& options) {
    // Looked up on each call, so the question object keeps no pointer to the application and
    // answers none when there is no application.
    cLumivor* application = cLumivor::getInstance();
    return application ? application->ask(options) : zemUI::kUserOptionNone;
}

cLumivorUI::cLumivorUI() : mQuestion(std::make_shared<cLumivorQuestion>()) {
    // The menus are made later, by the start-up, so the menu item is hooked up when the property
    // changes.
    cPropertyStore::instance().connect(KVRProperty::MenuManager, this,
                                       [this](KVRProperty, const std::any& value) { onMenuManagerChanged(value); });
}

cLumivorUI::~cLumivorUI() {
    cPropertyStore::instance().removeListeners(this);
    // The item is held weakly and may live on in the menus, where its listener would still call
    // into this object.
    if (const auto item = mSetDefaultAppItem.lock()) item->triggered.removeListener(listenerOwner(this));
}

void cLumivorUI::onMenuManagerChanged(const std::any& value) {
    // The old item is let go before the returns below, so once the menus are gone or replaced, no
    // earlier item can still ask the question.
    if (const auto old = mSetDefaultAppItem.lock()) old->triggered.removeListener(listenerOwner(this));
    mSetDefaultAppItem.reset();
    const auto* menus = std::any_cast<std::shared_ptr<cMenuManager>>(&value);
    if (!menus || !*menus) return;
    const auto item = getApplicationParts().getMenuItem(**menus, cString(setDefaultAppKey));
    if (!item) return;
    mSetDefaultAppItem = item;
    item->triggered.addListener(listenerOwner(this),
                                [this](const zemUI::cMenuItem&) { askToSetDefaultLinkHandler(true, {}); });
}

void cLumivorUI::setStartupProgress(std::shared_ptr<zemCore::cProgress> progress) {
    // The window comes first, as the next step moves the pointer away.
    if (mStartupWindow) mStartupWindow->showProgress(progress);
    cLumivor::setStartupProgress(std::move(progress));
}

void cLumivorUI::startupCompleted() {
    cLumivor::startupCompleted();
    askToSetDefaultLinkHandler(false, {});
}

std::shared_ptr<zemUI::cQuestion> cLumivorUI::getCurrentQuestion() {
    return mQuestion;
}

void cLumivorUI::showAboutWindow() {
    if (!mStartupWindow) return;
    // startInitializer turned this off, so that the window stays up during the start; as the about
    // window it may hide when it is deactivated, and it shows no progress.
    mStartupWindow->setHideOnDeactivate(true);
    mStartupWindow->setBuildNumberShown(true);
    mStartupWindow->setShowInTaskbar(false);
    mStartupWindow->applyTaskbarPresence();
    mStartupWindow->showProgress(nullptr);
    mStartupWindow->present();
}

void cLumivorUI::closeStartupWindow() {
    hideStartupWindow();
}

void cLumivorUI::showStartupWindow() {
    if (mStartupWindow) mStartupWindow->present();
}

void cLumivorUI::hideStartupWindow() {
    if (mStartupWindow) mStartupWindow->dismiss();
}

void cLumivorUI::repaintStartupWindow() {
    if (mStartupWindow) mStartupWindow->repaintNow(true);
}

void cLumivorUI::refreshStartupWindow() {
    if (mStartupWindow) mStartupWindow->applyTaskbarPresence();
}

zemUI::UserOption cLumivorUI::showQuestion(std::shared_ptr<zemUI::cQuestionOptions> question) {
    if (!question) return zemUI::kUserOptionNone;
    // Title and owner are filled in on this copy; the caller's options get back only the check box
    // state, in afterAnswer.
    auto shown = std::make_shared<zemUI::cOptionPaneOptions>(*question);
    if (shown->getTitle().isEmpty()) shown->setTitle(getProductDisplayName());
    if (!shown->getOwner()) {
        if (const auto main = getMainWindow()) shown->setOwner(main);
    }
    const bool windowWasShown = mStartupWindow && mStartupWindow->isVisible();
    if (windowWasShown) mStartupWindow->dismiss();

    if (const auto completion = shown->getCompletionHandler()) {
        // The handler is stored in this very record; a shared pointer captured in it would keep
        // the record alive for good.
        std::weak_ptr<zemUI::cOptionPaneOptions> weakShown = shown;
        shown->setCompletionHandler([this, question, weakShown, windowWasShown, completion](zemUI::UserOption answer) {
            // Runs before the completion, which then finds the check box state copied into the
            // question and the activity back at 0. The handler made in askToSetDefaultLinkHandler
            // relies on this order.
            if (const auto record = weakShown.lock()) afterAnswer(*question, *record, windowWasShown, answer);
            completion(answer);
        });
        zemUI::showOptionPane(shown);
        // None here means that the answer goes to the handler, not that the user chose nothing.
        return zemUI::kUserOptionNone;
    }
    const zemUI::UserOption answer = zemUI::showOptionPane(shown);
    afterAnswer(*question, *shown, windowWasShown, answer);
    return answer;
}

void cLumivorUI::afterAnswer(zemUI::cQuestionOptions& question, const zemUI::cQuestionOptions& shown,
                             bool windowWasShown, zemUI::UserOption answer) {
    question.setVerificationChecked(shown.isVerificationChecked());
    if (windowWasShown) {
        const int state = getActivityState();
        // The window comes back in state 0 after any answer, in state 1 only after an affirmative
        // one, and in state 2 not at all.
        if (state == 0 || (state == 1 && zemUI::isAffirmativeUserOption(answer))) showStartupWindow();
    }
    // Reset only after the state was read above, and also when no window had been shown.
    setActivityState(0);
}

int cLumivorUI::startInitializer(std::shared_ptr<cInitializer> initializer) {
    // Made before the progress is set, since setStartupProgress can pass it on only to a window
    // that exists.
    mStartupWindow = cAboutWindow::makeAboutWindow();
    mStartupWindow->setHideOnDeactivate(false);
    // The window shows the sequence's own progress.
    if (initializer) setStartupProgress(std::shared_ptr<zemCore::cProgress>(initializer, initializer.get()));
    // Moved only here, as the progress pointer above is made from it and shares its ownership.
    return cLumivor::startInitializer(std::move(initializer));
}

bool cLumivorUI::confirmAgreement() {
    // The dialog is a window: made, shown and released on the main thread,
    // which the asking thread waits for.
    if (zemCore::isMainThread()) return makeAgreementDialog()->showIfChanged();
    // The main thread writes this through a reference, which needs the asking thread to stay here
    // until the dialog is done. A send that fails counts as a refusal.
    bool accepted = false;
    zemCore::cThreadBoundary boundary;
    if (!boundary.send([&accepted] { accepted = makeAgreementDialog()->showIfChanged(); })) return false;
    return accepted;
}

void cLumivorUI::reportError(std::shared_ptr<zemCore::cError> error) {
    // Logged first, whatever its class; errors of other classes stop at the cast below and show no
    // pane.
    cLumivor::reportError(error);
    const auto product = std::dynamic_pointer_cast<cLumivorError>(error);
    if (!product) return;
    const cString detail = product->detail();
    auto pane = std::make_shared<zemUI::cOptionPaneOptions>(nullptr, product->message(),
                                                            detail.isEmpty() ? getProductDisplayName() : detail,
                                                            okOnly, 0);
    pane->setMessageTypeForSeverity(product->severity());
    // Unlike showQuestion, this does not bring the start-up window back afterwards.
    hideStartupWindow();
    zemUI::showOptionPane(pane);
}

bool cLumivorUI::processOptions(const std::vector<cString>& arguments, bool firstPass) {
    // The options only turn something on; without them the settings stay as they were. A later
    // pass skips this and reaches handleArgument through the base class.
    if (firstPass) {
        if (hasOption(cString(u"disable-pen"))) zemUI::cGestureEventProducer::setPenInputDisabled(true);
        if (hasOption(cString(u"ignore-mouse-gesture"))) zemUI::setIgnoreMouseGesture(true);
    }
    return cLumivor::processOptions(arguments, firstPass);
}

void cLumivorUI::handleArgument(std::vector<cString>::const_iterator& position,
                                std::vector<cString>::const_iterator) {
    // The case counts here, unlike for the arguments of the desktop class. The position is not
    // moved, as the option takes no value.
    if (*position != cString(u"--display-monitor-names")) return;
    cString text;
    for (const zemUI::cMonitorDescriptor& monitor : zemUI::cMonitorDescriptor::getMonitors()) {
        // The separator goes before every entry but the first, so two monitors give two lines with
        // no line break at the end.
        if (!text.isEmpty()) text += cString(u"\n");
        text += cString(u"Name: ") + (monitor.name.isEmpty() ? cString(u"nullptr") : monitor.name);
    }
    zemUI::showOptionPane(nullptr, text, getProductDisplayName(), okOnly, informationIcon);
}

void cLumivorUI::handleApplicationEvent(const zemUI::cApplicationEvent& event) {
    const bool commandLine = event.type == 1 || event.type == 2;
    if (!getMainWindow()) {
        // A newer command line replaces one still held, so only the last is processed.
        if (commandLine) mHeldEvent = std::make_unique<zemUI::cApplicationEvent>(event);
        return;
    }
    if (commandLine) {
        processOptions(event.arguments, false);
    } else if (event.type == 0 && mHeldEvent) {
        // Taken out of the member first: the held command line is then processed once, even if
        // another event comes in while it is being worked on.
        const std::unique_ptr<zemUI::cApplicationEvent> held = std::move(mHeldEvent);
        processOptions(held->arguments, false);
    }
}

void cLumivorUI::askToSetDefaultLinkHandler(bool fromMenu, std::function<void()> completion) {
    const auto preferences = zemUtilities::getUserPreferences();
    const bool ask = !preferences || preferences->getBool(cString(askPreference), true);
    // A choice from the menu asks in any case. Otherwise the question is left out when the
    // preference is false or the scheme is registered already.
    if (!fromMenu && (!ask || isURLSchemeRegistered(cString(linkScheme)))) return;

    auto question = std::make_shared<zemUI::cOptionPaneOptions>(nullptr, zemCore::getLocalizedString(setDefaultAppText),
                                                                getProductDisplayName(), yesNo, questionIcon);
    question->setVerificationText(zemCore::getLocalizedString(dontAskAgainText));
    // The box is the reverse of the preference: with false stored, the question from the menu
    // opens with the box ticked, and unticking it stores true.
    question->setVerificationChecked(!ask);
    // Weak: the record holds its own handler.
    std::weak_ptr<zemUI::cOptionPaneOptions> weak = question;
    question->setCompletionHandler([this, weak, completion = std::move(completion)](zemUI::UserOption answer) {
        if (zemUI::isAffirmativeUserOption(answer)) registerURLScheme(cString(linkScheme), cString(u"URL:KVR Protocol"));
        const auto asked = weak.lock();
        // The box is stored after any answer, a refusal included; only a missing record or missing
        // preferences leave the old value.
        if (const auto stored = zemUtilities::getUserPreferences(); stored && asked) {
            stored->setPreference(cString(askPreference), !asked->isVerificationChecked());
            stored->save();
        }
        if (completion) completion();
    });
    // With the handler set, showQuestion returns none, so its result is not used.
    showQuestion(question);
}

}  // namespace Lumivor
