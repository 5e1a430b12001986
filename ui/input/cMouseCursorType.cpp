/*
 * Builds the table of built-in cursor types and searches the shared one by name. The shared table
 * starts as a copy of the built-in set and also holds the types that definitions add.
 */
#include "ui/input/cMouseCursorType.h"

namespace zemUI {

cMouseCursorType::cMouseCursorType(std::int32_t id, const cString& name) : id(id), name(name) {}

cMouseCursorType::~cMouseCursorType() = default;

MouseCursorTypeTable makeBuiltInMouseCursorTypes() {
    // The position gives the id, from 1 for "arrow" to 10 for "hidden", so reordering or inserting
    // a name changes the ids after it.
    static constexpr const char16_t* builtInNames[] = {
        u"arrow",    u"hand",   u"open hand", u"closed hand", u"arrow north south",
        u"arrow east west", u"houseglass", u"ibeam", u"crosshair", u"hidden",
    };
    MouseCursorTypeTable table;
    MouseCursor id = 1;
    for (const char16_t* name : builtInNames) {
        table.emplace(id, std::make_shared<cMouseCursorType>(id, cString(name)));
        ++id;
    }
    return table;
}

MouseCursorTypeTable& mouseCursorTypes() {
    static MouseCursorTypeTable table = makeBuiltInMouseCursorTypes();
    return table;
}

std::int32_t findMouseCursorTypeId(const cString& name) {
    for (const auto& [id, type] : mouseCursorTypes())
        if (type->name == name) return id;
    // No built-in type has id 0, as their numbering starts at 1, so 0 can mean not found.
    return 0;
}

}  // namespace zemUI
