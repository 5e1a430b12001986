/*
 * Makes one table column for a requested kind. Name yields a plain text column; the other kinds
 * look up their title and picture in a small table and get an image column, with a picture set
 * only when one could be loaded.
 */
#include "app/views/StructureColumns.h"

#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/table/cTableColumn.h"

#include "core/text/LocalizedString.h"

#include <cstdint>

namespace Lumivor {

namespace {

constexpr std::int32_t kToggleImageColumn = 2;
constexpr std::int32_t kTextColumn = 3;
constexpr float kSizedByPane = -1.0f;
constexpr std::int32_t kAlignment = 1;

struct sToggleColumn {
    std::int32_t title;
    const char16_t* image;
    const char* symbol;
};

// Indexed by the value of StructureColumnKind, so the rows must stay in the order Visible,
// Highlighted, Pinned.
constexpr sToggleColumn kToggleColumns[] = {
    {670, u"VisibleIcon", "eye"},
    {671, u"HighlightedIcon", "sun.max"},
    {788, u"PinnedIcon", "mappin"},
};

constexpr std::int32_t kNameTitle = 466;

}  // namespace

std::shared_ptr<zemUI::cTableColumn> makeStructureColumn(StructureColumnKind kind) {
    // Name has to leave here: its value 3 lies past the end of the three-row table read below.
    if (kind == StructureColumnKind::Name)
        return std::make_shared<zemUI::cTableColumn>(kTextColumn, zemCore::getLocalizedString(kNameTitle),
                                                     kSizedByPane, kAlignment);
    const sToggleColumn& toggle = kToggleColumns[static_cast<int>(kind)];
    auto column = std::make_shared<zemUI::cTableColumn>(
        kToggleImageColumn, zemCore::getLocalizedString(toggle.title), kSizedByPane, kAlignment);
    // A picture that does not load gives no set; the column then draws its
    // cells without one rather than refusing the empty set.
    if (std::shared_ptr<zemUI::cImageSet> images =
            zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(toggle.image), toggle.symbol, 0, 0, false))
        column->addImageSet(std::move(images));
    column->setHidesDisabledCells(true);
    return column;
}

}  // namespace Lumivor
