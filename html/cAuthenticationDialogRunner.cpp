/*
 * Keeps the one installed sign-in runner in a function-local static, which starts out null, so
 * callers of the getter must be ready for null.
 */
#include "html/cAuthenticationDialogRunner.h"

namespace zemUI {

namespace {

std::shared_ptr<cAuthenticationDialogRunner>& installedRunner() {
    static std::shared_ptr<cAuthenticationDialogRunner> runner;
    return runner;
}

}  // namespace

void installAuthenticationDialogRunner(std::shared_ptr<cAuthenticationDialogRunner> runner) {
    installedRunner() = std::move(runner);
}

std::shared_ptr<cAuthenticationDialogRunner> getAuthenticationDialogRunner() {
    return installedRunner();
}

}  // namespace zemUI
