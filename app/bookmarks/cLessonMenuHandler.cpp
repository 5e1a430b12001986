/*
 * Keeps one listener on the menu item found through the current menu manager, moving it whenever
 * that property changes, and holds both item and view weakly so that neither is kept alive from
 * here.
 */
#include "app/bookmarks/cLessonMenuHandler.h"

#include "app/bookmarks/cLessonView.h"
#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"

#include "ui/menus/cMenuItem.h"

#include "core/text/cString.h"

#include <cstdint>

namespace Lumivor {

namespace {

constexpr const char* kOpenLessonKey = "Open Lesson";

std::uint64_t lessonMenuListener(const cLessonMenuHandler* handler) {
    return reinterpret_cast<std::uintptr_t>(handler);
}

}  // namespace

cLessonMenuHandler::cLessonMenuHandler(std::weak_ptr<cLessonView> view) : mView(std::move(view)) {
    cPropertyStore::instance().connect(KVRProperty::MenuManager, this,
                                       [this](KVRProperty, const std::any& value) { onMenuManagerChanged(value); });
}

cLessonMenuHandler::~cLessonMenuHandler() {
    cPropertyStore::instance().removeListeners(this);
    if (const auto item = mItem.lock()) item->triggered.removeListener(lessonMenuListener(this));
}

void cLessonMenuHandler::onMenuManagerChanged(const std::any& value) {
    // The old item is released before the new value is examined, so a value without a manager or
    // item leaves no listener behind.
    if (const auto old = mItem.lock()) old->triggered.removeListener(lessonMenuListener(this));
    mItem.reset();
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing.
    const auto* menus = std::any_cast<std::shared_ptr<cMenuManager>>(&value);
    if (!menus || !*menus) return;
    const auto item = getApplicationParts().getMenuItem(**menus, zemCore::cString(kOpenLessonKey));
    if (!item) return;
    mItem = item;
    item->triggered.addListener(lessonMenuListener(this), [this](const zemUI::cMenuItem&) { openLesson(); });
}

void cLessonMenuHandler::openLesson() {
    // The locked pointer keeps the view alive while its file dialog is open.
    if (const auto view = mView.lock()) view->openLessonFile();
}

}  // namespace Lumivor
