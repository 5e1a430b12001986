/*
 * Keeps the same colours in two lists, plain and with names, which setColors refills together so
 * that an index means the same colour in both.
 */
#include "ui/overlay/cColorPalette.h"

#include <algorithm>

namespace zemUI {

cColorPalette::cColorPalette(const zemCore::cString& name) : mName(name) {}

cColorPalette::~cColorPalette() = default;

void cColorPalette::setColors(const std::vector<zemMath::Color4<unsigned char>>& colors) {
    mColors = colors;
    mEntries.clear();
    mEntries.reserve(mColors.size());
    for (const auto& color : mColors) mEntries.push_back({zemCore::cString(), color});
}

bool cColorPalette::containsColor(const zemMath::Color4<unsigned char>& color) const {
    return std::find(mColors.begin(), mColors.end(), color) != mColors.end();
}

}  // namespace zemUI
