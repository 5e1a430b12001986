#pragma once

#include "canvas/detail/TextEngine.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zemGraphics::detail {

// A text laid out with one key (font, size, box and trimming), and what
// has been measured of it so far. The layout is never changed once made, so
// each measure is taken once.
class cCachedLayout {
public:
    cCachedLayout(const sLayoutKey& key, std::u16string_view text);

    const sLayoutKey& key() const { return mKey; }
    const std::u16string& text() const { return mText; }
    const cTextLayout& layout() const { return mLayout; }

    float width();
    float height();
    float widthWithoutTrailingWhitespace();
    const std::vector<sLineInfo>& lines();
    const std::vector<float>& prefixWidths();
    const std::vector<zemMath::Rectangle<float>>& unitBoxes();

private:
    sLayoutKey mKey;
    std::u16string mText;
    cTextLayout mLayout;
    std::optional<float> mWidth;
    std::optional<float> mHeight;
    std::optional<float> mWidthWithoutTrailingWhitespace;
    std::optional<std::vector<sLineInfo>> mLines;
    std::optional<std::vector<float>> mPrefixWidths;
    std::optional<std::vector<zemMath::Rectangle<float>>> mUnitBoxes;
};

// The layouts a canvas made last, keyed by everything that decides them, so
// that measuring, drawing and caret positions of one region share one
// layout and an unchanged region draws again without laying out. It keeps at
// most `maxLayouts` layouts holding at most `maxUnits` UTF-16 units
// together (the canvases' limits below), dropping the least recently used;
// a longer text is laid out for its call alone. Beside them, the widths of single characters laid out
// alone, per key: at most `maxCharacterWidths`, forgotten all at once when
// full. Main thread only; owned by its canvas.
class cLayoutCache {
public:
    static constexpr std::size_t defaultMaxLayouts = 8;
    static constexpr std::size_t defaultMaxUnits = std::size_t{1} << 20;
    static constexpr std::size_t maxCharacterWidths = 4096;

    explicit cLayoutCache(std::size_t maxLayouts = defaultMaxLayouts, std::size_t maxUnits = defaultMaxUnits)
        : mMaxLayouts(maxLayouts), mMaxUnits(maxUnits) {}

    std::shared_ptr<cCachedLayout> layout(const sLayoutKey& key, const zemCore::cString& text);
    // The width of a layout of a short text alone: a character, a surrogate pair.
    float characterWidth(const sLayoutKey& key, std::u16string_view character);

    std::size_t layoutCount() const { return mLayouts.size(); }
    std::size_t unitCount() const { return mUnits; }

private:
    std::size_t mMaxLayouts;
    std::size_t mMaxUnits;
    std::vector<std::shared_ptr<cCachedLayout>> mLayouts;  // the most recently used first
    std::size_t mUnits = 0;
    std::vector<std::pair<sLayoutKey, std::unordered_map<std::u16string, float>>> mCharacterWidths;
    std::size_t mCharacterWidthCount = 0;
};

}  // namespace zemGraphics::detail
