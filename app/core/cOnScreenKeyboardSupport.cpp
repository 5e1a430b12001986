/*
 * Keeps the single process-wide support object in a function-local static, so installing another
 * one drops this reference to the previous object and later callers get the new one.
 */
#include "app/core/cOnScreenKeyboardSupport.h"

namespace Lumivor {

namespace {

std::shared_ptr<cOnScreenKeyboardSupport>& installedSupport() {
    static std::shared_ptr<cOnScreenKeyboardSupport> support;
    return support;
}

}  // namespace

cOnScreenKeyboardSupport::~cOnScreenKeyboardSupport() = default;

void installOnScreenKeyboardSupport(std::shared_ptr<cOnScreenKeyboardSupport> support) {
    installedSupport() = std::move(support);
}

std::shared_ptr<cOnScreenKeyboardSupport> getOnScreenKeyboardSupport() { return installedSupport(); }

}  // namespace Lumivor
