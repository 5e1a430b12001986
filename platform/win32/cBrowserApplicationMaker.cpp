/*
 * Holds the one installed application maker in a function-local static; installing replaces the
 * previous maker, and asking before any was installed gives null.
 */
#include "platform/win32/cBrowserApplicationMaker.h"

#include <utility>

namespace zemUI {
namespace {

std::shared_ptr<cBrowserApplicationMaker>& installedMaker() {
    static std::shared_ptr<cBrowserApplicationMaker> maker;
    return maker;
}

}  // namespace

void installBrowserApplicationMaker(std::shared_ptr<cBrowserApplicationMaker> maker) {
    installedMaker() = std::move(maker);
}

std::shared_ptr<cBrowserApplicationMaker> getBrowserApplicationMaker() {
    return installedMaker();
}

}  // namespace zemUI
