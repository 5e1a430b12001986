/*
 * Supplies the default life cycle of a view template: activation prepares it once, and
 * deactivation can empty the panel but leaves it marked prepared, so the next activation returns
 * without calling prepare() again.
 */
#include "app/core/cViewTemplate.h"

#include "ui/cContainer.h"
#include "ui/windows/cFrame.h"

namespace Lumivor {

cViewTemplate::cViewTemplate(std::shared_ptr<zemUI::cFrame> mainWindow, std::shared_ptr<zemUI::cContainer> panel,
                             std::int32_t kind)
    : mMainWindow(std::move(mainWindow)), mPanel(std::move(panel)), mKind(kind) {}

cViewTemplate::~cViewTemplate() = default;

bool cViewTemplate::activate(cUIManager& manager, bool) {
    if (mPrepared) return true;
    return prepare(manager);
}

bool cViewTemplate::deactivate(cUIManager&, bool keep) {
    if (mPrepared && !keep && mPanel) mPanel->removeAllComponents();
    return true;
}

void cViewTemplate::repaintViewsExcept(const std::shared_ptr<zemUI::cComponent>&) {}

void cViewTemplate::datasetChanged() {}

// An override has to call setPrepared() itself, or prepare() runs again on every activation.
bool cViewTemplate::prepare(cUIManager&) {
    mPrepared = true;
    return true;
}

}  // namespace Lumivor
