#pragma once

#include "core/text/cString.h"

#include "host/window/handles.h"
#include "host/window/remoteWindows.h"

#include <vector>

// The hand-over of a second start's command line to the instance that runs
// already for this user and logon: the running instance's top-level windows
// answer the probe message with its id; the second start brings them to the
// front, writes its arguments under "Software\<company>\ApplicationParams"
// of the user's registry and posts the notice to the first of them, whose
// instance reads them back as an application event of kind 1.
//
// Two second starts at once would write into one key: a writer holds the
// hand-over lock of the user's runtime folder from its first value until the
// running instance has taken the key away (at most 2 s), so each hand-over
// arrives whole. Main thread.
namespace zemUI {

// The probe message (registered with the application's name) and the notice
// (the name followed by "InstanceOpened").
[[nodiscard]] host::UINT instanceProbeMessage();
[[nodiscard]] host::UINT instanceOpenedNotice();

// In the second start. Asks the other processes' windows for up to 2 s (a
// running instance still starting has no window yet); false, logged at level
// 1, when none answered: the arguments did not arrive.
bool handOverToRunningInstance(const std::vector<zemCore::cString>& arguments, const zemCore::cString& company);

// Appends the window when it answers the probe within 200 ms with the
// probe's own id. Always continues.
bool collectAnsweringWindow(const host::sRemoteWindow& window, std::vector<host::sRemoteWindow>& answering);

// In the running instance: the handed-over arguments (at most 1,000) as an
// application event of kind 1 to the UI application, the key taken away, and
// the company's key too when the hand-over made it and nothing else has come
// under it since.
void readHandedOverArguments();

// What a top-level window of the running instance answers: the probe with
// its own id, the notice by reading the arguments. False for every other
// message.
bool answerInstanceMessage(host::UINT message, host::LRESULT& result);

}  // namespace zemUI
