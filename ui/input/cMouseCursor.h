#pragma once

#include "ui/input/cMouseCursorType.h"

#include "core/math/Point2.h"
#include "core/text/cString.h"

#include <functional>
#include <memory>
#include <vector>

namespace json11 {
class Json;
}

namespace zemImaging {
class cImage;
}

namespace zemUI {

using zemMath::Point2;

// A cursor definition, as the built-in resource "CustomCursors.json" lists
// them: the name of the cursor type it defines and either the name of a
// built-in type to show instead (cursorName) or a picture (the resource
// name of a PNG, without extension) with its hot spot in pixels. With
// neither, registering it only makes the type.
class cMouseCursor {
public:
    // No name, no picture, no alias, hot point (-1, -1).
    cMouseCursor() = default;
    cMouseCursor(const cString& name, const cString& image, const cString& cursorName, const Point2<int>& hotPoint);
    cMouseCursor(const char* name, const char* image, const char* cursorName, const Point2<int>& hotPoint);
    cMouseCursor(const cMouseCursor&) = default;
    cMouseCursor& operator=(const cMouseCursor&) = default;
    virtual ~cMouseCursor();

    // Reads "name", "image", "cursorName" (strings; missing: empty) and
    // "hotPoint" ({"x", "y"} or [x, y], numbers truncated; missing: left as
    // it is).
    void readJSON(const json11::Json& object);

    // Makes the cursor type of the name unless one exists (a new type takes
    // the next id from 11 on and the id of the type cursorName names as its
    // alias); an existing type is left as it is. A definition without alias
    // that brings a picture and a hot point inside it hands the picture (the
    // "-2x" variant when there is one, with a pixel spacing of 0.5) to the
    // custom cursor maker under the type's id. Picture loading throws as
    // image loading does. Main thread.
    void registerCursor() const;

    cString name;
    cString image;
    cString cursorName;
    Point2<int> hotPoint{-1, -1};
};

// The definitions of a JSON array in its order, each registered at once when
// registerNow is set; anything else gives none.
std::vector<cMouseCursor> readMouseCursors(const json11::Json& value, bool registerNow);

// Where registered pictures go: the window system turns the picture into a
// cursor of the screen's scale and shows it for the id. Until one is
// installed pictures are not loaded. Main thread.
using CustomCursorMaker =
    std::function<void(MouseCursor id, std::shared_ptr<zemImaging::cImage> picture, const Point2<int>& hotPoint)>;
void setCustomCursorMaker(CustomCursorMaker maker);

// Ids from 11 on go to the types made from definitions, in the order they
// are registered. Main thread.
std::int32_t nextMouseCursorTypeId();

}  // namespace zemUI
