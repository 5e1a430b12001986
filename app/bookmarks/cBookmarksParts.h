#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>

namespace Lumivor {

// This room's share of the application's parts seam: the maker of the
// favorites manager, the favorites' load, ready step and pack import, the
// toolbar's bookmarks popup, the share links, and the lesson view's maker and calls. The program's one implementation of the seam derives
// from the share of every room (each overriding only its own members, on the
// one virtual base).
class cBookmarksParts : public virtual cApplicationParts {
public:
    std::shared_ptr<cFavoritesManager> makeFavoritesManager() override;
    void loadFavorites(cFavoritesManager& favorites) override;
    void makeFavoritesReady(cFavoritesManager& favorites) override;
    // Into the root, asking about conflicts over the owner.
    void importBookmarkPack(cFavoritesManager& favorites, const zemIO::cFile& pack,
                            const std::shared_ptr<zemUI::cWindow>& owner) override;
    std::shared_ptr<zemUI::cPopupWindow> makeFavoritesPopup() override;
    std::shared_ptr<cSharedStateManager> getSharedStateManager(cPropertyStore& store) override;
    bool isShareLink(const zemIO::cURI& address) override;
    // Every outcome but a failed load hands the state on.
    void openSharedState(cSharedStateManager& manager, const zemIO::cURI& link, unsigned applyMask,
                         std::function<void(std::shared_ptr<cStateInterface>)> done) override;

    std::shared_ptr<cLessonView> makeLessonView(const zemIO::cURI& home, const zemIO::cURI& localIndex) override;
    std::shared_ptr<zemUI::cComponent> getComponent(cLessonView& lesson) override;
    void openURL(cLessonView& lesson, const zemIO::cURI& address) override;
    // The lesson view has no tutorial address, question or index-loaded
    // step of its own: these calls of the application core take nothing.
    void setTutorialAddress(cLessonView& lesson, const zemIO::cURI& address) override;
    void setQuestion(cLessonView& lesson, const std::shared_ptr<zemUI::cQuestion>& question) override;
    void indexLoaded(cLessonView& lesson) override;
};

}  // namespace Lumivor
