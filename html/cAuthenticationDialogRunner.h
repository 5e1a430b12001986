#pragma once

#include "core/math/Point2.h"
#include "core/text/cString.h"

#include <memory>
#include <optional>

namespace zemUI {

class cNativeHandleAccessor;

// What the sign-in dialog of a page is given.
struct sAuthenticationQuestion {
    // The pane's window: the dialog's parent.
    std::shared_ptr<cNativeHandleAccessor> parent;
    zemCore::cString title;
    zemCore::cString message;
    // The dialog's top-left corner in logical pixels, its own size kept;
    // none: the dialog stays where it places itself.
    std::optional<zemMath::Point2<int>> position;
};

// What the user gave: the two field texts when the dialog ended with OK.
struct sAuthenticationAnswer {
    bool accepted = false;
    zemCore::cString username;
    zemCore::cString password;
};

// Shows the native shell's sign-in dialog (user name and password, OK and
// Cancel) over the parent, each label set only when it differs, placed at
// the position, run modally, and answers when it has closed. The program
// installs one; without it no page gets credentials. Main thread.
class cAuthenticationDialogRunner {
public:
    virtual ~cAuthenticationDialogRunner() = default;
    virtual sAuthenticationAnswer run(const sAuthenticationQuestion& question) = 0;
};

// Null removes it. Main thread.
void installAuthenticationDialogRunner(std::shared_ptr<cAuthenticationDialogRunner> runner);
std::shared_ptr<cAuthenticationDialogRunner> getAuthenticationDialogRunner();

}  // namespace zemUI
