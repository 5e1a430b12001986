#pragma once

#include "core/cExceptionBase.h"

namespace zemCore {

// The exception being handled, as a cExceptionBase: one is copied; a
// standard exception gives its text (UTF-8); a thrown narrow string (an
// event's "Duplicate identifier not allowed") gives that string; anything
// else gives a text saying that its type is unknown. Call only inside a catch
// handler. Thread bodies and message loops use it so that no failure of any
// type ends the process.
cExceptionBase caughtFailure();

}  // namespace zemCore
