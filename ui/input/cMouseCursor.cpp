/*
 * Turns cursor definitions into entries of the process-wide type table and hands their pictures to
 * an installable maker. readMouseCursors reads a JSON array element by element and can register
 * each definition as it goes. registerCursor looks the names up in the shared table, adds a type
 * under the next free id where needed, then passes a picture on. The id counter and the maker are
 * function-local statics shared by all definitions, so the order of registration decides the ids,
 * and a maker set later does not receive pictures of definitions registered before it.
 */
#include "ui/input/cMouseCursor.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"

#include "host/text/Json.h"
#include "core/math/MathJson.h"

#include <utility>

namespace zemUI {
namespace {

// Starts right after the built-in ids 1 to 10; returned by reference so that registerCursor can
// advance it.
std::int32_t& nextTypeId() {
    static std::int32_t next = 11;
    return next;
}

CustomCursorMaker& customCursorMaker() {
    static CustomCursorMaker maker;
    return maker;
}

}  // namespace

cMouseCursor::cMouseCursor(const cString& name, const cString& image, const cString& cursorName,
                           const Point2<int>& hotPoint)
    : name(name), image(image), cursorName(cursorName), hotPoint(hotPoint) {}

cMouseCursor::cMouseCursor(const char* name, const char* image, const char* cursorName, const Point2<int>& hotPoint)
    : cMouseCursor(cString(name), cString(image), cString(cursorName), hotPoint) {}

cMouseCursor::~cMouseCursor() = default;

// A missing or non-string text reads as empty and overwrites the old value, while a missing hot
// point keeps the old one.
void cMouseCursor::readJSON(const json11::Json& object) {
    name = cString(object["name"].string_value());
    image = cString(object["image"].string_value());
    cursorName = cString(object["cursorName"].string_value());
    const json11::Json& hot = object["hotPoint"];
    if (!hot.is_null()) hotPoint = zemMath::point2FromJSON(hot);
}

void cMouseCursor::registerCursor() const {
    // Looked up before the new type is added, so a new definition that names itself as alias gets
    // 0. An unknown cursorName gives 0 too, and the definition then goes on to its picture.
    const std::int32_t aliasId = cursorName.isEmpty() ? 0 : findMouseCursorTypeId(cursorName);
    std::int32_t id = findMouseCursorTypeId(name);
    if (id == 0) {
        id = nextTypeId()++;
        auto type = std::make_shared<cMouseCursorType>(id, name);
        type->aliasId = aliasId;
        mouseCursorTypes().emplace(id, std::move(type));
    }
    const CustomCursorMaker& maker = customCursorMaker();
    // A definition read without a hot point keeps (-1, -1) and stops here, before any picture is
    // loaded. For a type that already existed, the alias of this definition decides, not the one
    // stored in the type.
    if (aliasId != 0 || image.isEmpty() || hotPoint.x < 0 || hotPoint.y < 0 || !maker) return;
    bool is2x = false;
    std::shared_ptr<zemImaging::cImage> picture = zemImaging::loadResourceImagePreferring2x(image, is2x);
    // Half a unit per pixel keeps the size on screen: a picture 64 pixels wide covers 32 units.
    if (is2x) picture->setPixelSpacing({0.5f, 0.5f});
    maker(id, std::move(picture), hotPoint);
}

std::vector<cMouseCursor> readMouseCursors(const json11::Json& value, bool registerNow) {
    std::vector<cMouseCursor> cursors;
    if (!value.is_array()) return cursors;
    for (const json11::Json& element : value.array_items()) {
        cMouseCursor cursor;
        cursor.readJSON(element);
        // Registering inside the loop lets a later element alias an earlier one: if the first
        // makes type 11, a second whose cursorName is that name becomes 12 with aliasId 11.
        if (registerNow) cursor.registerCursor();
        cursors.push_back(std::move(cursor));
    }
    return cursors;
}

void setCustomCursorMaker(CustomCursorMaker maker) {
    customCursorMaker() = std::move(maker);
}

// Only peeks: the id is used up when registerCursor makes a type, so repeated calls give the same
// number.
std::int32_t nextMouseCursorTypeId() {
    return nextTypeId();
}

}  // namespace zemUI
