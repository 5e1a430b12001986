#include "ui/widgets/cSearchField.h"

#include "ui/cNativePeerFactory.h"
#include "ui/menus/cMenu.h"

#include "core/text/LocalizedString.h"

#include <utility>

namespace zemUI {

namespace {
constexpr std::int32_t kSearchPlaceholderId = 297;
}

cSearchField::cSearchField() { setPlaceholder(zemCore::getLocalizedString(kSearchPlaceholderId)); }

cSearchField::~cSearchField() = default;

std::shared_ptr<cNativeComponent> cSearchField::createPeer() {
    return getNativePeerFactory().createSearchFieldPeer(std::dynamic_pointer_cast<cSearchField>(shared_from_this()));
}

void cSearchField::setSearchMenu(std::shared_ptr<cMenu> menu) {
    if (menu == mSearchMenu) return;
    mSearchMenu = std::move(menu);
    if (mSearchMenu)
        searchMenuChanged.fire(*mSearchMenu);
    else
        repaint();
}

std::shared_ptr<cMenu> cSearchField::pressSearchIcon() {
    setEditing(true);
    if (mSearchMenu && !mSearchMenu->getMenuComponents().empty()) return mSearchMenu;
    return nullptr;
}

}  // namespace zemUI
