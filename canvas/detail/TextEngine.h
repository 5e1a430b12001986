#pragma once

#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zemGraphics {
class cFont;
}

// Text layout for both canvases: one process-wide font map at 96 dpi with
// hinting of metrics off, so that a layout measures the same at every scale
// and only the canvas's transform scales what is drawn. Positions are UTF-16
// units as the callers count them; cUtf16Map is the one place where they
// meet the layout engine's UTF-8 byte indices. Main thread only.
namespace zemGraphics::detail {

class cUtf16Map {
public:
    // Unpaired surrogates become U+FFFD, as the layout engine must get valid UTF-8.
    explicit cUtf16Map(std::u16string_view text);

    const std::string& utf8() const { return mUtf8; }
    int unitCount() const { return static_cast<int>(mByteOfUnit.size()) - 1; }
    // Where the prefix of `units` units ends in the UTF-8 text. A prefix that
    // ends between the halves of a surrogate pair stops before the pair: half
    // a character is not drawn or measured.
    int byteOfUnit(int unit) const;
    // The first unit of the character at or around the byte.
    int unitOfByte(int byte) const;
    // Whether the unit is the second half of a surrogate pair.
    bool isTrailingHalf(int unit) const;

private:
    std::string mUtf8;
    std::vector<int> mByteOfUnit;  // unit count + 1 entries
};

// EndAtWord ends in the ellipsis after the last whole word that fits, and
// within a word only when not even the first one fits.
enum class Ellipsis { None, End, EndAtWord, Middle };

// Everything besides the text that decides a layout: two layouts of equal
// keys and texts are equal, so one may stand for the other.
struct sLayoutKey {
    zemCore::cString family;  // resolved: never empty
    float emSize = 0;
    bool bold = false;
    bool italic = false;
    int alignment = 0;        // as cTextLayout::setAlignment
    float wrapWidth = -1;     // negative: no wrapping
    Ellipsis ellipsis = Ellipsis::None;
    float ellipsisWidth = 0;
    float ellipsisHeight = -1;

    // The key of the font with nothing else set. The family of an empty
    // font family is `defaultFamily`, or the desktop's default face when that
    // is empty too. The em size is |size| of the font.
    static sLayoutKey ofFont(const cFont& font, const zemCore::cString& defaultFamily = zemCore::cString());
    bool operator==(const sLayoutKey& other) const = default;
};

struct sLineInfo {
    int firstUnit = 0;
    int unitCount = 0;  // the line's break characters included
    float y = 0;
    float height = 0;
};

class cTextLayout {
public:
    // The family of an empty font family is `defaultFamily`, or the desktop's
    // default face when that is empty too. The em size is |size| of the font.
    explicit cTextLayout(const cFont& font, const zemCore::cString& defaultFamily = zemCore::cString());
    // The text laid out with what the key holds.
    cTextLayout(const sLayoutKey& key, const zemCore::cString& text);
    cTextLayout(const cTextLayout&) = delete;
    cTextLayout& operator=(const cTextLayout&) = delete;
    ~cTextLayout();

    void setText(const zemCore::cString& text);
    // Lays out only the first `units` units of the text last set.
    void setPrefix(int units);
    // Lines break at words within the width; negative: no wrapping.
    void setWrapWidth(float width);
    // Text beyond width (and, when height >= 0, below height) ends in an
    // ellipsis; without a height each paragraph stays one line.
    void setEllipsis(Ellipsis ellipsis, float width, float height);
    // 0 left, 1 centre, 2 right; reversed in right-to-left paragraphs.
    void setAlignment(int horizontal);

    // The logical size, trailing white space included.
    float width() const;
    // n + 1 entries for a text of n units: entry i is the width() that a
    // layout of the first i units alone has. Without wrapping or an ellipsis
    // they come from this layout's glyphs, and only where a prefix would be
    // shaped differently (kerning, ligatures, joining across its end) is the
    // stretch back to the last position that shapes alike shaped again;
    // otherwise every prefix is laid out.
    std::vector<float> prefixWidths() const;
    float height() const;
    float widthWithoutTrailingWhitespace() const;
    // Whether an ellipsis stands for text that did not fit.
    bool isEllipsized() const;
    std::vector<sLineInfo> lines() const;
    // The box of the character the unit belongs to, in layout coordinates;
    // the second half of a surrogate pair gets an empty box at its end.
    zemMath::Rectangle<float> unitBox(int unit) const;
    // Boxes of every unit, in one pass.
    std::vector<zemMath::Rectangle<float>> unitBoxes() const;
    const cUtf16Map& map() const { return *mMap; }

    // Draws with the context's current source, layout origin at (x, y);
    // `cairoContext` is a cairo_t*.
    void draw(void* cairoContext, float x, float y) const;

private:
    struct sImpl;
    std::unique_ptr<sImpl> mImpl;
    std::unique_ptr<cUtf16Map> mMap;
};

// The em size whose cell (ascent plus descent) is cellHeight pixels.
float emSizeForCellHeight(const zemCore::cString& family, bool bold, bool italic, float cellHeight);

}  // namespace zemGraphics::detail
