#pragma once

#include "core/math/Color4.h"
#include "core/text/cString.h"

#include <vector>

namespace zemUI {

// One colour of a palette with its (possibly empty) name.
struct sColorPaletteEntry {
    zemCore::cString name;
    zemMath::Color4<unsigned char> color;
};

// A named list of colours that the application's colour pickers offer (the
// pin colours, the default colours); no overlay control reads it. Held by
// shared pointer; main thread.
class cColorPalette {
public:
    explicit cColorPalette(const zemCore::cString& name);
    virtual ~cColorPalette();

    const zemCore::cString& getName() const { return mName; }
    std::vector<zemMath::Color4<unsigned char>> getColors() const { return mColors; }
    const std::vector<sColorPaletteEntry>& getEntries() const { return mEntries; }
    // Replaces the colours and makes one entry with an empty name per colour,
    // in order.
    void setColors(const std::vector<zemMath::Color4<unsigned char>>& colors);
    // Equal in all four bytes to one of the colours.
    bool containsColor(const zemMath::Color4<unsigned char>& color) const;

private:
    zemCore::cString mName;
    std::vector<zemMath::Color4<unsigned char>> mColors;
    std::vector<sColorPaletteEntry> mEntries;
};

}  // namespace zemUI
