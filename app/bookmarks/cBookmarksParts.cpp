/*
 * Forwards the application core's bookmark calls to the classes that do the work: the favorites
 * manager, its popup, the shared state manager and the lesson view. No state is kept here; objects
 * are made or looked up and handed back, and later calls receive them by reference. For the
 * favorites, one call loads the store, a second completes start-up, and pack imports go to the
 * same manager.
 */
#include "app/bookmarks/cBookmarksParts.h"

#include "app/bookmarks/BookmarksManagers.h"
#include "app/bookmarks/SharedStateLinks.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/cFavoritesPopup.h"
#include "app/bookmarks/cLessonView.h"
#include "app/bookmarks/cSharedStateManager.h"

#include "state/cState.h"

#include "io/cFile.h"
#include "io/cPath.h"
#include "io/cURI.h"

namespace Lumivor {

std::shared_ptr<cFavoritesManager> cBookmarksParts::makeFavoritesManager() {
    // The manager has to live in a shared_ptr: applying a bookmark takes a weak pointer to it, and
    // the callback gives up when that pointer is empty.
    return std::make_shared<cFavoritesManager>();
}

void cBookmarksParts::loadFavorites(cFavoritesManager& favorites) {
    favorites.initialize();
}

void cBookmarksParts::makeFavoritesReady(cFavoritesManager& favorites) {
    favorites.completeStartup();
}

void cBookmarksParts::importBookmarkPack(cFavoritesManager& favorites, const zemIO::cFile& pack,
                                         const std::shared_ptr<zemUI::cWindow>& owner) {
    // Destination is the root folder; the two empty arguments mean that this call supplies neither
    // a question presenter nor a completion callback.
    favorites.importPackFile(zemIO::cPath("/"), pack, {}, owner, {});
}

std::shared_ptr<zemUI::cPopupWindow> cBookmarksParts::makeFavoritesPopup() {
    return cFavoritesPopup::create();
}

std::shared_ptr<cSharedStateManager> cBookmarksParts::getSharedStateManager(cPropertyStore& store) {
    return sharedStateManager(store);
}

bool cBookmarksParts::isShareLink(const zemIO::cURI& address) {
    // The qualification is needed: inside the class the bare name would find this member again and
    // recurse without end.
    return Lumivor::isShareLink(address);
}

void cBookmarksParts::openSharedState(cSharedStateManager& manager, const zemIO::cURI& link, unsigned applyMask,
                                      std::function<void(std::shared_ptr<cStateInterface>)> done) {
    // The manager's flag is dropped and the cState goes on as its cStateInterface base. An empty
    // callback is allowed and simply ends the matter here.
    manager.openSharedState(link, applyMask, [done = std::move(done)](bool, std::shared_ptr<cState> state) {
        if (done) done(std::move(state));
    });
}

std::shared_ptr<cLessonView> cBookmarksParts::makeLessonView(const zemIO::cURI& home, const zemIO::cURI& localIndex) {
    return std::make_shared<cLessonView>(home, localIndex);
}

std::shared_ptr<zemUI::cComponent> cBookmarksParts::getComponent(cLessonView& lesson) {
    // Works for a view owned by a shared_ptr, as makeLessonView returns it; for another one
    // shared_from_this throws std::bad_weak_ptr.
    return lesson.shared_from_this();
}

void cBookmarksParts::openURL(cLessonView& lesson, const zemIO::cURI& address) {
    lesson.openURL(address);
}

void cBookmarksParts::setTutorialAddress(cLessonView&, const zemIO::cURI&) {}

void cBookmarksParts::setQuestion(cLessonView&, const std::shared_ptr<zemUI::cQuestion>&) {}

void cBookmarksParts::indexLoaded(cLessonView&) {}

}  // namespace Lumivor
