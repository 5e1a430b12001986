/*
 * Keeps one replaceable maker for each of the two toolbar popups; installing overwrites it and
 * making a popup calls it.
 */
#include "app/commands/ToolbarPopupMakers.h"

#include "ui/windows/cPopupWindow.h"

#include <utility>

namespace Lumivor {

namespace {

// The static is created at first use, so installing works even during static initialization.
ToolbarPopupMaker& favoritesPopupMaker() {
    static ToolbarPopupMaker maker;
    return maker;
}

ToolbarPopupMaker& classroomPopupMaker() {
    static ToolbarPopupMaker maker;
    return maker;
}

}  // namespace

void installFavoritesPopupMaker(ToolbarPopupMaker maker) { favoritesPopupMaker() = std::move(maker); }

void installClassroomPopupMaker(ToolbarPopupMaker maker) { classroomPopupMaker() = std::move(maker); }

std::shared_ptr<zemUI::cPopupWindow> makeFavoritesPopup() {
    const ToolbarPopupMaker& maker = favoritesPopupMaker();
    // Calling an empty std::function would throw, so it is tested first.
    return maker ? maker() : nullptr;
}

std::shared_ptr<zemUI::cPopupWindow> makeClassroomPopup() {
    const ToolbarPopupMaker& maker = classroomPopupMaker();
    return maker ? maker() : nullptr;
}

}  // namespace Lumivor
