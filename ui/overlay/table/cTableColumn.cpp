/*
 * Builds table columns and checks the image sets handed to them. The two constructors that take a
 * UTF-8 title pass down to the longest one, which fills the fields. addImageSet asks
 * columnTypeAccepts, which in turn tries the class's own public casts, before it changes the
 * column.
 */
#include "ui/overlay/table/cTableColumn.h"

#include "canvas/imageset/cImageSet.h"
#include "core/cExceptionBase.h"

namespace zemUI {

namespace {

zemCore::cString columnTitleFromUTF8(const char* utf8Title) {
    // The test keeps a null title away from the string constructor.
    return utf8Title ? zemCore::cString(utf8Title) : zemCore::cString();
}

bool columnTypeAccepts(std::int32_t type, const std::shared_ptr<cImageSet>& imageSet) {
    switch (type) {
        case 0:
            return cTableColumn::asButtonImageSet(imageSet) != nullptr;
        case 1:
        case 2:
            return cTableColumn::asToggleImageSet(imageSet) != nullptr;
        default:
            return true;
    }
}

}  // namespace

cTableColumn::cTableColumn(std::int32_t type, const zemCore::cString& title, float width, std::int32_t alignment)
    : type(type), title(title), width(width), alignment(alignment) {}

cTableColumn::cTableColumn(std::int32_t type, const char* utf8Title) : cTableColumn(type, utf8Title, -1.0f) {}

cTableColumn::cTableColumn(std::int32_t type, const char* utf8Title, float width)
    : cTableColumn(type, columnTitleFromUTF8(utf8Title), width, 1) {}

void cTableColumn::addImageSet(std::shared_ptr<cImageSet> imageSet) {
    // A set that is no toggle set, offered to a type 1 column, comes back empty from the cast and
    // stops here, before the pointer is moved from.
    if (!columnTypeAccepts(type, imageSet))
        throw zemCore::cExceptionBase("ImageSet type does not match table column type");
    imageSets.push_back(std::move(imageSet));
}

std::shared_ptr<cImageButtonImageSet> cTableColumn::asButtonImageSet(const std::shared_ptr<cImageSet>& imageSet) {
    return std::dynamic_pointer_cast<cImageButtonImageSet>(imageSet);
}

std::shared_ptr<cImageToggleButtonImageSet> cTableColumn::asToggleImageSet(const std::shared_ptr<cImageSet>& imageSet) {
    return std::dynamic_pointer_cast<cImageToggleButtonImageSet>(imageSet);
}

}  // namespace zemUI
