/*
 * Puts a manual clock, the given monitors and a polling waiter into the message system, so that a
 * program's windows run without a screen. The input methods hand their arguments to the shared
 * routing functions and don't run the loop themselves; advance or runUntilIdle dispatches what has
 * been posted. Dialog answers and menu steps wait in queues behind the detail functions, outside
 * the object, so the destructor has to empty them as well as undo the constructor's settings.
 */
#include "host/window/headless/cHeadlessDisplay.h"

#include "host/window/cMessageWaiter.h"
#include "host/window/cPollWaiter.h"
#include "host/window/detail/fileDialogAnswers.h"
#include "host/window/detail/popupMenuAnswers.h"
#include "host/window/detail/taskDialogAnswers.h"
#include "host/window/focus.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/monitors.h"

#include <string_view>
#include <vector>

namespace host {

cHeadlessDisplay::cHeadlessDisplay(std::vector<sMonitorSetup> monitors)
    : mClock(std::make_shared<cManualClock>()) {
    setMonitors(monitors);
    // The message system and this object share one clock, so moving mClock in advance is what
    // moves the time that messages are timed by.
    setMessageClock(mClock);
    // No descriptor of its own: its input is queued directly, and the queue
    // sleeps as it will under a real display.
    setMessageWaiter(std::make_shared<cPollWaiter>());
    detail::setDisplayAnswersFileDialogs(true);
    detail::setDisplayShowsTaskDialogs(true);
}

cHeadlessDisplay::~cHeadlessDisplay() {
    // Answers and steps left unused would otherwise still be queued when the next display is made.
    detail::clearPopupMenuAnswers();
    detail::clearMenuSteps();
    detail::clearFileDialogAnswers();
    detail::setDisplayAnswersFileDialogs(false);
    detail::clearTaskDialogs();
    detail::setDisplayShowsTaskDialogs(false);
    setMessageWaiter(nullptr);
    setMessageClock(nullptr);
    setMonitors({sMonitorSetup{RECT{0, 0, 1920, 1080}, RECT{}, USER_DEFAULT_SCREEN_DPI}});
}

bool cHeadlessDisplay::requestClose(HWND hwnd) {
    // The checks run left to right and the first that fails ends it with nothing posted. WM_CLOSE
    // is only queued, so the window reacts when the loop next runs.
    return isWindowEnabled(hwnd) && closeRequestAllowed(hwnd) && postMessage(hwnd, WM_CLOSE, 0, 0);
}

void cHeadlessDisplay::answerPopupMenu(std::optional<UINT> command) {
    detail::queuePopupMenuAnswer(command);
}

void cHeadlessDisplay::whileMenuShows(std::function<void()> step) {
    detail::queueMenuStep(std::move(step));
}

void cHeadlessDisplay::answerFileDialog(sFileDialogAnswer answer) {
    detail::queueFileDialogAnswer(std::move(answer));
}

void cHeadlessDisplay::answerTaskDialog(sTaskDialogAnswer answer) {
    detail::queueTaskDialogAnswer(answer);
}

std::vector<sShownTaskDialog> cHeadlessDisplay::shownTaskDialogs() const {
    return detail::shownTaskDialogs();
}

void cHeadlessDisplay::mouseMove(POINT screen, LPARAM extraInfo) {
    routeMouseMove(screen, extraInfo);
}

void cHeadlessDisplay::mouseDown(int button, POINT screen, LPARAM extraInfo) {
    routeMouseButton(button, screen, true, extraInfo);
}

void cHeadlessDisplay::mouseUp(int button, POINT screen, LPARAM extraInfo) {
    routeMouseButton(button, screen, false, extraInfo);
}

void cHeadlessDisplay::click(int button, POINT screen) {
    mouseMove(screen);
    mouseDown(button, screen);
    mouseUp(button, screen);
}

void cHeadlessDisplay::wheel(POINT screen, int delta, bool horizontal) {
    routeWheel(screen, delta, horizontal);
}

void cHeadlessDisplay::keyDown(int virtualKey, std::u16string_view characters) {
    routeKeyDown(sKeyStroke{virtualKey, characters});
}

void cHeadlessDisplay::keyUp(int virtualKey) {
    routeKeyUp(sKeyStroke{.virtualKey = virtualKey});
}

void cHeadlessDisplay::character(char16_t unit) {
    routeCharacter(unit);
}

void cHeadlessDisplay::touchFrame(const std::vector<sContact>& contacts) {
    routeTouchFrame(contacts);
}

void cHeadlessDisplay::penFrame(const std::vector<sContact>& contacts) {
    routeTouchFrame(contacts, TouchSource::Pen);
}

bool cHeadlessDisplay::advance(cClock::Duration step) {
    // The whole step is added before a message is taken, so handlers run by this call see the time
    // at its end, not the moments between.
    mClock->advance(step);
    return runUntilIdle();
}

// True needs a peek that finds nothing, so the limit must be greater than the number of messages
// handled; messages that handlers post meanwhile count too.
bool cHeadlessDisplay::runUntilIdle(std::size_t limit) {
    MSG msg;
    for (std::size_t taken = 0; taken < limit; ++taken) {
        if (!peekMessage(msg, PM_REMOVE))
            return true;
        dispatchMessage(msg);
    }
    return false;
}

}  // namespace host
