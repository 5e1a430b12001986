#pragma once

#include "app/bookmarks/detail/FolderRowParts.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "core/math/Rectangle.h"
#include "core/text/LocalizedString.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

// How both folder rows join their controls and their menu to themselves,
// for the rows' own sources. Main thread only.
namespace Lumivor::detail {

// The row menu's items, string ids.
inline constexpr std::int32_t kRenameString = 305;
inline constexpr std::int32_t kMoveString = 469;
inline constexpr std::int32_t kDeleteString = 304;

// The identity under which a row joins its editor's events.
inline std::uint64_t folderRowListenerId(const void* row) { return reinterpret_cast<std::uintptr_t>(row); }

// An action on the row while it lives; the controls' and menu items' events
// may outlive it.
template <typename Row>
std::function<void()> whileRowLives(const std::weak_ptr<Row>& weak, std::function<void(Row&)> action) {
    return [weak, action = std::move(action)] {
        if (const auto row = weak.lock()) action(*row);
    };
}

// Return and the accept button accept, Escape and the cancel button cancel,
// Tab does nothing, every text the editor is about to take goes through
// filter first, and More asks for the row's menu at More's centre (the
// pane's owner shows it). Row: acceptEditing, cancelEditing, getMenu.
template <typename Row>
void connectFolderRowControls(const std::shared_ptr<Row>& row, const sFolderRowControls& controls,
                              std::function<void(zemCore::cString&)> filter) {
    const std::weak_ptr<Row> weak = row;
    const auto accept = whileRowLives<Row>(weak, [](Row& r) { r.acceptEditing(); });
    const auto cancel = whileRowLives<Row>(weak, [](Row& r) { r.cancelEditing(); });
    controls.editor->setReturnHandler(accept);
    controls.editor->setEscapeHandler(cancel);
    controls.editor->setTabHandler([](bool) {});
    controls.editor->textWillChangeEvent.addListener(
        folderRowListenerId(row.get()),
        [filter = std::move(filter)](zemCore::cString& typed, const zemCore::cString&) { filter(typed); });
    controls.accept->actionPerformed.addHandler(accept);
    controls.cancel->actionPerformed.addHandler(cancel);
    const std::weak_ptr<zemUI::cOverlayControlButton> more = controls.more;
    controls.more->actionPerformed.addHandler(whileRowLives<Row>(weak, [more](Row& r) {
        const zemMath::Rectangle<int> box = more.lock()->getBounds();
        r.contextMenuRequestedEvent.fire(r.getMenu(), {box.x + box.width / 2, box.y + box.height / 2});
    }));
}

// The row menu: Rename, Move and Delete.
template <typename Row>
std::shared_ptr<zemUI::cMenu> makeFolderRowMenu(const std::weak_ptr<Row>& weak, std::function<void(Row&)> rename,
                                                std::function<void(Row&)> move, std::function<void(Row&)> remove) {
    auto menu = std::make_shared<zemUI::cMenu>();
    for (auto& [text, action] : {std::pair{kRenameString, std::move(rename)}, std::pair{kMoveString, std::move(move)},
                                 std::pair{kDeleteString, std::move(remove)}}) {
        auto item = std::make_shared<zemUI::cMenuItem>(zemCore::getLocalizedString(text), zemUI::MenuItemKind::Plain);
        item->triggered.addHandler(
            [perform = whileRowLives<Row>(weak, action)](const zemUI::cMenuItem&) { perform(); });
        menu->insertMenuComponent(item, zemUI::cMenuContainer::kAppend);
    }
    return menu;
}

}  // namespace Lumivor::detail
