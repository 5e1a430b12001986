/*
 * Keeps laid-out texts in a list ordered by last use, and the widths of single characters in a
 * separate table per key. A lookup either moves its match to the front or lays the text out and
 * drops entries from the back to make room. Measures are taken from a layout on first request and
 * stay with it.
 */
#include "canvas/detail/cLayoutCache.h"

#include <algorithm>

namespace zemGraphics::detail {

using zemCore::cString;

// mText is declared before mLayout and so is initialised first; the layout is built from that
// copy, not from the caller's view.
cCachedLayout::cCachedLayout(const sLayoutKey& key, std::u16string_view text)
    : mKey(key),
      mText(text),
      mLayout(key, cString(mText.c_str(), 0, static_cast<std::int32_t>(mText.size()))) {}

float cCachedLayout::width() {
    if (!mWidth) mWidth = mLayout.width();
    return *mWidth;
}

float cCachedLayout::height() {
    if (!mHeight) mHeight = mLayout.height();
    return *mHeight;
}

float cCachedLayout::widthWithoutTrailingWhitespace() {
    if (!mWidthWithoutTrailingWhitespace) mWidthWithoutTrailingWhitespace = mLayout.widthWithoutTrailingWhitespace();
    return *mWidthWithoutTrailingWhitespace;
}

const std::vector<sLineInfo>& cCachedLayout::lines() {
    if (!mLines) mLines = mLayout.lines();
    return *mLines;
}

const std::vector<float>& cCachedLayout::prefixWidths() {
    if (!mPrefixWidths) mPrefixWidths = mLayout.prefixWidths();
    return *mPrefixWidths;
}

const std::vector<zemMath::Rectangle<float>>& cCachedLayout::unitBoxes() {
    if (!mUnitBoxes) mUnitBoxes = mLayout.unitBoxes();
    return *mUnitBoxes;
}

std::shared_ptr<cCachedLayout> cLayoutCache::layout(const sLayoutKey& key, const cString& text) {
    const std::u16string_view units(text.wideChars(), static_cast<std::size_t>(text.length()));
    const auto found = std::find_if(mLayouts.begin(), mLayouts.end(), [&](const auto& entry) {
        return entry->text() == units && entry->key() == key;
    });
    if (found != mLayouts.end()) {
        // Moves the match to the front and those before it back by one: A B C with C found becomes
        // C A B.
        std::rotate(mLayouts.begin(), found, found + 1);
        return mLayouts.front();
    }
    auto made = std::make_shared<cCachedLayout>(key, units);
    // Leaves before the loop below, which would otherwise drop every kept layout and still not
    // make room.
    if (units.size() > mMaxUnits) return made;
    while (!mLayouts.empty() && (mLayouts.size() >= mMaxLayouts || mUnits + units.size() > mMaxUnits)) {
        // A caller that still holds the shared pointer keeps a dropped layout alive.
        mUnits -= mLayouts.back()->text().size();
        mLayouts.pop_back();
    }
    mLayouts.insert(mLayouts.begin(), made);
    mUnits += units.size();
    return made;
}

float cLayoutCache::characterWidth(const sLayoutKey& key, std::u16string_view character) {
    auto widths = std::find_if(mCharacterWidths.begin(), mCharacterWidths.end(),
                               [&](const auto& entry) { return entry.first == key; });
    if (widths != mCharacterWidths.end()) {
        const auto known = widths->second.find(std::u16string(character));
        if (known != widths->second.end()) return known->second;
    }
    const float width =
        cTextLayout(key, cString(character.data(), 0, static_cast<std::int32_t>(character.size()))).width();
    if (mCharacterWidthCount >= maxCharacterWidths) {
        mCharacterWidths.clear();
        mCharacterWidthCount = 0;
        // The clear invalidated the iterator; end makes the next test add a fresh entry for the
        // key.
        widths = mCharacterWidths.end();
    }
    if (widths == mCharacterWidths.end()) {
        mCharacterWidths.emplace_back(key, std::unordered_map<std::u16string, float>());
        widths = mCharacterWidths.end() - 1;
    }
    widths->second.emplace(character, width);
    ++mCharacterWidthCount;
    return width;
}

}  // namespace zemGraphics::detail
