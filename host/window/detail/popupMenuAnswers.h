#pragma once

#include "host/window/handles.h"

#include <functional>
#include <optional>

// The answers a display gives tracked popup menus, oldest first: a command
// to choose, or none (the menu is dismissed). With no answer waiting a popup
// menu is dismissed.
namespace host::detail {

void queuePopupMenuAnswer(std::optional<UINT> command);
void clearPopupMenuAnswers();
std::optional<UINT> takePopupMenuAnswer();
// Whether an answer waits, left queued.
bool hasPopupMenuAnswer();

// What a test does while a tracked menu shows and its loop is idle, oldest
// first: each step is run once, on the tracking thread, from inside the loop.
void queueMenuStep(std::function<void()> step);
void clearMenuSteps();
std::function<void()> takeMenuStep();

}  // namespace host::detail
