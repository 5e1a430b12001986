#include "canvas/detail/TextEngine.h"

#include "canvas/cFont.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zemGraphics::detail {

using zemCore::cString;
using zemMath::Rectangle;

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// One font map and context for the process: 96 dpi, metrics not hinted, so
// that advances do not depend on the scale a canvas draws at.
struct sEngine {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
};

sEngine& engine() {
    static sEngine instance = [] {
        sEngine made;
        made.fontMap = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(made.fontMap), 96.0);
        made.context = pango_font_map_create_context(made.fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(made.context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(made.context, FALSE);
        return made;
    }();
    return instance;
}

PangoFontDescription* describe(const cString& family, float emSize, bool bold, bool italic) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family.isEmpty() ? "sans-serif" : family.utf8());
    pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, static_cast<double>(emSize) * PANGO_SCALE);
    return description;
}

float fromPango(int value) { return static_cast<float>(value) / PANGO_SCALE; }

Rectangle<float> normalised(const PangoRectangle& rect) {
    float x = fromPango(rect.x);
    float w = fromPango(rect.width);
    if (w < 0) {
        x += w;
        w = -w;
    }
    return {x, fromPango(rect.y), w, fromPango(rect.height)};
}

}  // namespace

cUtf16Map::cUtf16Map(std::u16string_view text) {
    mUtf8.reserve(text.size());
    mByteOfUnit.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        mByteOfUnit.push_back(static_cast<int>(mUtf8.size()));
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // The second half maps to the start of its pair, so that a prefix
            // ending between the halves ends before the character.
            mByteOfUnit.push_back(static_cast<int>(mUtf8.size()));
            appendUtf8(mUtf8, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(mUtf8, 0xFFFD);
        } else {
            appendUtf8(mUtf8, unit);
        }
    }
    mByteOfUnit.push_back(static_cast<int>(mUtf8.size()));
}

int cUtf16Map::byteOfUnit(int unit) const {
    return mByteOfUnit[static_cast<std::size_t>(std::clamp(unit, 0, unitCount()))];
}

int cUtf16Map::unitOfByte(int byte) const {
    // The last unit whose character starts at or before the byte, taking the
    // first half of a pair (both halves map to the pair's start).
    auto found = std::upper_bound(mByteOfUnit.begin(), mByteOfUnit.end() - 1, byte);
    if (found == mByteOfUnit.begin()) return 0;
    int unit = static_cast<int>(found - mByteOfUnit.begin()) - 1;
    while (unit > 0 && mByteOfUnit[static_cast<std::size_t>(unit - 1)] == mByteOfUnit[static_cast<std::size_t>(unit)])
        --unit;
    return unit;
}

bool cUtf16Map::isTrailingHalf(int unit) const {
    return unit > 0 && unit < unitCount() &&
           mByteOfUnit[static_cast<std::size_t>(unit)] == mByteOfUnit[static_cast<std::size_t>(unit - 1)];
}

struct cTextLayout::sImpl {
    PangoLayout* layout = nullptr;
    int laidOutUnits = 0;
    ~sImpl() {
        if (layout) g_object_unref(layout);
    }
};

cTextLayout::cTextLayout(const cFont& font, const cString& defaultFamily)
    : mImpl(std::make_unique<sImpl>()), mMap(std::make_unique<cUtf16Map>(std::u16string_view())) {
    mImpl->layout = pango_layout_new(engine().context);
    const cString& family = font.family().isEmpty() ? defaultFamily : font.family();
    PangoFontDescription* description =
        describe(family, static_cast<float>(std::abs(font.size())), font.bold(), font.italic());
    pango_layout_set_font_description(mImpl->layout, description);
    pango_font_description_free(description);
}

cTextLayout::~cTextLayout() = default;

void cTextLayout::setText(const cString& text) {
    mMap = std::make_unique<cUtf16Map>(std::u16string_view(text.wideChars(), static_cast<std::size_t>(text.length())));
    pango_layout_set_text(mImpl->layout, mMap->utf8().data(), static_cast<int>(mMap->utf8().size()));
    mImpl->laidOutUnits = mMap->unitCount();
}

void cTextLayout::setPrefix(int units) {
    pango_layout_set_text(mImpl->layout, mMap->utf8().data(), mMap->byteOfUnit(units));
    mImpl->laidOutUnits = std::clamp(units, 0, mMap->unitCount());
}

void cTextLayout::setWrapWidth(float width) {
    if (width < 0) {
        pango_layout_set_width(mImpl->layout, -1);
        return;
    }
    pango_layout_set_wrap(mImpl->layout, PANGO_WRAP_WORD);
    pango_layout_set_width(mImpl->layout, static_cast<int>(std::lround(width * PANGO_SCALE)));
}

void cTextLayout::setEllipsis(Ellipsis ellipsis, float width, float height) {
    if (ellipsis == Ellipsis::None) {
        pango_layout_set_ellipsize(mImpl->layout, PANGO_ELLIPSIZE_NONE);
        return;
    }
    pango_layout_set_ellipsize(mImpl->layout, ellipsis == Ellipsis::End ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_MIDDLE);
    pango_layout_set_width(mImpl->layout, static_cast<int>(std::lround(std::max(width, 0.0f) * PANGO_SCALE)));
    pango_layout_set_height(mImpl->layout,
                            height >= 0 ? static_cast<int>(std::lround(height * PANGO_SCALE)) : -1);
}

void cTextLayout::setAlignment(int horizontal) {
    pango_layout_set_alignment(mImpl->layout, horizontal == 1   ? PANGO_ALIGN_CENTER
                                              : horizontal == 2 ? PANGO_ALIGN_RIGHT
                                                                : PANGO_ALIGN_LEFT);
}

float cTextLayout::width() const {
    PangoRectangle logical;
    pango_layout_get_extents(mImpl->layout, nullptr, &logical);
    return fromPango(logical.width);
}

float cTextLayout::height() const {
    PangoRectangle logical;
    pango_layout_get_extents(mImpl->layout, nullptr, &logical);
    return fromPango(logical.height);
}

float cTextLayout::widthWithoutTrailingWhitespace() const {
    const char* text = pango_layout_get_text(mImpl->layout);
    float widest = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(mImpl->layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        // Where the line's trailing white space begins, if it has any.
        const int lineEnd = line->start_index + line->length;
        int end = lineEnd;
        while (end > line->start_index) {
            const char* previous = g_utf8_find_prev_char(text + line->start_index, text + end);
            if (!previous || !g_unichar_isspace(g_utf8_get_char(previous))) break;
            end = static_cast<int>(previous - text);
        }
        float lineWidth = fromPango(logical.width);
        if (end < lineEnd) {
            // The leading edge of the first trailing space: its distance from
            // the start of a left-to-right line, from the end of a right-to-left one.
            int x = 0;
            pango_layout_line_index_to_x(line, end, FALSE, &x);
            const bool rightToLeft = line->resolved_dir == PANGO_DIRECTION_RTL;
            lineWidth = rightToLeft ? fromPango(logical.width - x) : fromPango(x - logical.x);
        }
        widest = std::max(widest, lineWidth);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return std::max(widest, 0.0f);
}

bool cTextLayout::isEllipsized() const { return pango_layout_is_ellipsized(mImpl->layout); }

std::vector<sLineInfo> cTextLayout::lines() const {
    std::vector<sLineInfo> result;
    PangoLayoutIter* iter = pango_layout_get_iter(mImpl->layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        sLineInfo info;
        info.firstUnit = mMap->unitOfByte(line->start_index);
        info.y = fromPango(logical.y);
        info.height = fromPango(logical.height);
        result.push_back(info);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    const int endUnit = mImpl->laidOutUnits;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const int next = i + 1 < result.size() ? result[i + 1].firstUnit : endUnit;
        result[i].unitCount = std::max(0, next - result[i].firstUnit);
    }
    return result;
}

Rectangle<float> cTextLayout::unitBox(int unit) const {
    const int byte = mMap->byteOfUnit(unit);
    PangoRectangle position;
    pango_layout_index_to_pos(mImpl->layout, byte, &position);
    Rectangle<float> box = normalised(position);
    if (mMap->isTrailingHalf(unit)) {
        box.x += box.width;
        box.width = 0;
    }
    return box;
}

std::vector<Rectangle<float>> cTextLayout::unitBoxes() const {
    std::vector<Rectangle<float>> boxes;
    boxes.reserve(static_cast<std::size_t>(mMap->unitCount()));
    for (int unit = 0; unit < mMap->unitCount(); ++unit) boxes.push_back(unitBox(unit));
    return boxes;
}

void cTextLayout::draw(void* cairoContext, float x, float y) const {
    auto* cr = static_cast<cairo_t*>(cairoContext);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, mImpl->layout);
}

float emSizeForCellHeight(const cString& family, bool bold, bool italic, float cellHeight) {
    constexpr float probeSize = 1000.0f;
    PangoFontDescription* description = describe(family, probeSize, bold, italic);
    PangoFont* font = pango_context_load_font(engine().context, description);
    pango_font_description_free(description);
    if (!font) return cellHeight;
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    const float cell = fromPango(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    g_object_unref(font);
    return cell > 0 ? cellHeight * probeSize / cell : cellHeight;
}

}  // namespace zemGraphics::detail
