#pragma once

#include "html/cAuthenticationDialogRunner.h"

namespace zemUI {

// The sign-in question of a page asked with the native shell's dialog
// (cAuthenticationDialog): its two labels set only where they differ, placed
// at the question's position with its own size, run modally over the pane's
// window. The program installs it. Main thread.
class cNativeAuthenticationDialogRunner final : public cAuthenticationDialogRunner {
public:
    sAuthenticationAnswer run(const sAuthenticationQuestion& question) override;
};

}  // namespace zemUI
