/*
 * Keeps the installed parts in one static pointer, which the throwing and the null-returning
 * lookup both read.
 */
#include "app/core/cApplicationParts.h"

#include "core/cExceptionBase.h"

namespace Lumivor {

namespace {

std::shared_ptr<cApplicationParts>& installedParts() {
    static std::shared_ptr<cApplicationParts> parts;
    return parts;
}

}  // namespace

void installApplicationParts(std::shared_ptr<cApplicationParts> parts) {
    // Replacing drops this reference to the former parts; references from getApplicationParts do
    // not keep them alive.
    installedParts() = std::move(parts);
}

cApplicationParts& getApplicationParts() {
    const std::shared_ptr<cApplicationParts>& parts = installedParts();
    if (!parts) throw zemCore::cExceptionBase(zemCore::cString(u"No application parts installed"));
    return *parts;
}

cApplicationParts* findApplicationParts() {
    return installedParts().get();
}

}  // namespace Lumivor
