#include "canvas/detail/TextEngine.h"

#include "canvas/cFont.h"

#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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
    // Kept between uses: a buffer grown once for a long text is not grown
    // again for every caret query.
    hb_buffer_t* shapingBuffer = nullptr;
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
        made.shapingBuffer = hb_buffer_create();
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

sLayoutKey sLayoutKey::ofFont(const cFont& font, const cString& defaultFamily) {
    sLayoutKey key;
    key.family = font.family().isEmpty() ? defaultFamily : font.family();
    if (key.family.isEmpty()) key.family = cString("sans-serif");
    key.emSize = static_cast<float>(std::abs(font.size()));
    key.bold = font.bold();
    key.italic = font.italic();
    return key;
}

namespace {

// Sets the layout's text to text[0, bytes). An ellipsis at a word then comes
// after the last whole word that fits with it; only where not even the first
// word fits does the layout's own cut within a word stand. Whether the text
// was cut at a word.
bool setLayoutText(PangoLayout* layout, const char* text, int bytes, bool cutAtWord) {
    pango_layout_set_text(layout, text, bytes);
    if (!cutAtWord || !pango_layout_is_ellipsized(layout)) return false;
    int attrCount = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
    std::vector<int> wordEnds;  // bytes, before the text's own end
    const char* character = text;
    for (int position = 1; position < attrCount - 1; ++position) {
        character = g_utf8_next_char(character);
        if (attrs[position].is_word_end) wordEnds.push_back(static_cast<int>(character - text));
    }
    std::string cut;
    int tried = -1;
    const auto fits = [&](int end) {
        cut.assign(text, static_cast<std::size_t>(end));
        cut += "\u2026";
        pango_layout_set_text(layout, cut.data(), static_cast<int>(cut.size()));
        tried = end;
        return !pango_layout_is_ellipsized(layout);
    };
    // Fitting only gets harder as the kept text grows: the last word end that fits is found by halving.
    std::size_t low = 0;
    std::size_t high = wordEnds.size();  // wordEnds[low, high) not yet decided
    int best = -1;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (fits(wordEnds[middle])) {
            best = wordEnds[middle];
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (best < 0) {
        pango_layout_set_text(layout, text, bytes);
        return false;
    }
    if (tried != best) fits(best);
    return true;
}

}  // namespace

struct cTextLayout::sImpl {
    PangoLayout* layout = nullptr;
    int laidOutUnits = 0;
    bool cutAtWord = false;
    bool cut = false;  // at a word

    void setText(const cUtf16Map& map, int units) {
        cut = setLayoutText(layout, map.utf8().data(), map.byteOfUnit(units), cutAtWord);
        laidOutUnits = std::clamp(units, 0, map.unitCount());
    }
    ~sImpl() {
        if (layout) g_object_unref(layout);
    }
};

cTextLayout::cTextLayout(const cFont& font, const cString& defaultFamily)
    : cTextLayout(sLayoutKey::ofFont(font, defaultFamily), cString()) {}

cTextLayout::cTextLayout(const sLayoutKey& key, const cString& text)
    : mImpl(std::make_unique<sImpl>()), mMap(std::make_unique<cUtf16Map>(std::u16string_view())) {
    mImpl->layout = pango_layout_new(engine().context);
    PangoFontDescription* description = describe(key.family, key.emSize, key.bold, key.italic);
    pango_layout_set_font_description(mImpl->layout, description);
    pango_font_description_free(description);
    setAlignment(key.alignment);
    if (key.wrapWidth >= 0) setWrapWidth(key.wrapWidth);
    if (key.ellipsis != Ellipsis::None) setEllipsis(key.ellipsis, key.ellipsisWidth, key.ellipsisHeight);
    if (!text.isEmpty()) setText(text);
}

cTextLayout::~cTextLayout() = default;

void cTextLayout::setText(const cString& text) {
    mMap = std::make_unique<cUtf16Map>(std::u16string_view(text.wideChars(), static_cast<std::size_t>(text.length())));
    mImpl->setText(*mMap, mMap->unitCount());
}

void cTextLayout::setPrefix(int units) { mImpl->setText(*mMap, units); }

void cTextLayout::setWrapWidth(float width) {
    if (width < 0) {
        pango_layout_set_width(mImpl->layout, -1);
        return;
    }
    pango_layout_set_wrap(mImpl->layout, PANGO_WRAP_WORD);
    pango_layout_set_width(mImpl->layout, static_cast<int>(std::lround(width * PANGO_SCALE)));
}

void cTextLayout::setEllipsis(Ellipsis ellipsis, float width, float height) {
    mImpl->cutAtWord = ellipsis == Ellipsis::EndAtWord;
    if (ellipsis == Ellipsis::None) {
        pango_layout_set_ellipsize(mImpl->layout, PANGO_ELLIPSIZE_NONE);
    } else {
        pango_layout_set_ellipsize(mImpl->layout,
                                   ellipsis == Ellipsis::Middle ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
        pango_layout_set_width(mImpl->layout, static_cast<int>(std::lround(std::max(width, 0.0f) * PANGO_SCALE)));
        pango_layout_set_height(mImpl->layout,
                                height >= 0 ? static_cast<int>(std::lround(height * PANGO_SCALE)) : -1);
    }
    // A cut at a word depends on the box: the text set so far is cut again.
    mImpl->setText(*mMap, mImpl->laidOutUnits);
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
    int widest = 0;
    for (GSList* node = pango_layout_get_lines_readonly(mImpl->layout); node; node = node->next) {
        auto* line = static_cast<PangoLayoutLine*>(node->data);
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
        // Trailing white space takes the paragraph's direction and so stands
        // at the line's far end either way: the line less its glyphs. (Asking
        // the layout for the space's position instead counts the text from
        // its start, for every line.)
        int width = logical.width;
        if (end < lineEnd) {
            width -= logical.x;
            for (GSList* runNode = line->runs; runNode; runNode = runNode->next) {
                const auto* run = static_cast<const PangoGlyphItem*>(runNode->data);
                for (int g = 0; g < run->glyphs->num_glyphs; ++g)
                    if (run->item->offset + run->glyphs->log_clusters[g] >= end)
                        width -= run->glyphs->glyphs[g].geometry.width;
            }
        }
        widest = std::max(widest, width);
    }
    return fromPango(std::max(widest, 0));
}

bool cTextLayout::isEllipsized() const { return mImpl->cut || pango_layout_is_ellipsized(mImpl->layout); }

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

namespace {

// One run of a line: its glyphs' advances summed by the byte where each
// cluster starts, and where the run may be cut without shaping differently.
struct sPrefixRun {
    PangoItem* item = nullptr;
    std::vector<int> advanceBefore;  // item length + 1 entries, Pango units
    std::vector<bool> clusterStart;  // item length + 1 entries
    std::vector<bool> safeStart;     // item length + 1 entries

    int width() const { return advanceBefore.back(); }
};

// Where HarfBuzz marks the item's glyphs safe to break: a cut there shapes
// both sides exactly as the whole did. The item is shaped again with the
// settings the layout used; where that does not reproduce the layout's
// clusters, no position inside the item is taken as safe.
void markSafeStarts(sPrefixRun& run, const PangoGlyphString& glyphs, const char* text, int textLength,
                    hb_buffer_t* buffer) {
    const PangoItem& item = *run.item;
    std::vector<bool>& clusterStart = run.clusterStart;
    clusterStart.assign(static_cast<std::size_t>(item.length) + 1, false);
    for (int g = 0; g < glyphs.num_glyphs; ++g) clusterStart[static_cast<std::size_t>(glyphs.log_clusters[g])] = true;
    clusterStart.front() = true;
    clusterStart.back() = true;

    if (text[item.offset] == '\t') {
        // Tab stops depend only on what precedes them.
        run.safeStart = clusterStart;
    } else {
        hb_buffer_clear_contents(buffer);
        hb_buffer_set_direction(buffer, item.analysis.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, static_cast<hb_script_t>(g_unicode_script_to_iso15924(
                                         static_cast<GUnicodeScript>(item.analysis.script))));
        hb_buffer_set_language(buffer,
                               hb_language_from_string(pango_language_to_string(item.analysis.language), -1));
        hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        unsigned flags = HB_BUFFER_FLAG_DEFAULT;
        if (item.offset == 0) flags |= HB_BUFFER_FLAG_BOT;
        if (item.offset + item.length == textLength) flags |= HB_BUFFER_FLAG_EOT;
        hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
        hb_buffer_add_utf8(buffer, text, textLength, static_cast<unsigned>(item.offset), item.length);
        hb_shape(pango_font_get_hb_font(item.analysis.font), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        run.safeStart.assign(static_cast<std::size_t>(item.length) + 1, false);
        if (static_cast<int>(count) == glyphs.num_glyphs) {
            bool alike = true;
            for (unsigned g = 0; g < count && alike; ++g)
                alike = static_cast<int>(infos[g].cluster) - item.offset == glyphs.log_clusters[g];
            if (alike) {
                run.safeStart = clusterStart;
                for (unsigned g = 0; g < count; ++g)
                    if (hb_glyph_info_get_glyph_flags(&infos[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK)
                        run.safeStart[static_cast<std::size_t>(infos[g].cluster) - static_cast<std::size_t>(item.offset)] =
                            false;
            }
        }
    }
    // The item's own ends: the layout shapes items apart anyway.
    run.safeStart.front() = true;
    run.safeStart.back() = true;
}

sPrefixRun prefixRun(PangoGlyphItem& glyphItem, const char* text, int textLength, hb_buffer_t* buffer) {
    sPrefixRun run;
    run.item = glyphItem.item;
    const PangoGlyphString& glyphs = *glyphItem.glyphs;
    std::vector<int> advanceAt(static_cast<std::size_t>(run.item->length) + 1, 0);
    for (int g = 0; g < glyphs.num_glyphs; ++g)
        advanceAt[static_cast<std::size_t>(glyphs.log_clusters[g])] += glyphs.glyphs[g].geometry.width;
    run.advanceBefore.assign(advanceAt.size(), 0);
    for (std::size_t b = 1; b < advanceAt.size(); ++b) run.advanceBefore[b] = run.advanceBefore[b - 1] + advanceAt[b - 1];
    markSafeStarts(run, glyphs, text, textLength, buffer);
    return run;
}

// The width of the run's first `bytes` bytes as a layout of the text ending
// there shapes them.
int runPrefixWidth(const sPrefixRun& run, int bytes, const char* text) {
    int safe = bytes;
    if (!run.clusterStart[static_cast<std::size_t>(safe)]) {
        // A cut inside a cluster changes the cluster's glyph (a base without
        // its mark), and so how it meets the glyph on its left: start before it.
        while (!run.clusterStart[static_cast<std::size_t>(safe)]) --safe;
        if (safe > 0) --safe;
    }
    while (!run.safeStart[static_cast<std::size_t>(safe)]) --safe;
    int width = run.advanceBefore[static_cast<std::size_t>(safe)];
    if (safe == bytes) return width;
    PangoGlyphString* glyphs = pango_glyph_string_new();
    const int start = run.item->offset + safe;
    pango_shape_with_flags(text + start, bytes - safe, text, run.item->offset + bytes, &run.item->analysis, glyphs,
                           PANGO_SHAPE_NONE);
    for (int g = 0; g < glyphs->num_glyphs; ++g) width += glyphs->glyphs[g].geometry.width;
    pango_glyph_string_free(glyphs);
    return width;
}

}  // namespace

std::vector<float> cTextLayout::prefixWidths() const {
    const int count = mImpl->laidOutUnits;
    std::vector<float> widths;
    widths.reserve(static_cast<std::size_t>(count) + 1);
    if (pango_layout_get_width(mImpl->layout) >= 0) {
        // Wrapping and ellipses may place a prefix's lines anywhere: lay each out.
        PangoLayout* prefix = pango_layout_copy(mImpl->layout);
        for (int units = 0; units <= count; ++units) {
            setLayoutText(prefix, mMap->utf8().data(), mMap->byteOfUnit(units), mImpl->cutAtWord);
            PangoRectangle logical;
            pango_layout_get_extents(prefix, nullptr, &logical);
            widths.push_back(fromPango(logical.width));
        }
        g_object_unref(prefix);
        return widths;
    }

    // Unwrapped, every line is a paragraph, and a prefix keeps the lines
    // before its last one whole. Its width is the widest of those and the
    // part of its last line, whose runs before the cut are whole.
    const char* text = pango_layout_get_text(mImpl->layout);
    const int textLength = static_cast<int>(std::strlen(text));
    hb_buffer_t* buffer = engine().shapingBuffer;
    struct sPrefixLine {
        int start = 0;
        int end = 0;  // the paragraph separator excluded
        int width = 0;
        std::vector<sPrefixRun> runs;  // in text order
    };
    std::vector<sPrefixLine> lines;
    for (GSList* node = pango_layout_get_lines_readonly(mImpl->layout); node; node = node->next) {
        auto* line = static_cast<PangoLayoutLine*>(node->data);
        sPrefixLine info;
        info.start = line->start_index;
        info.end = line->start_index + line->length;
        for (GSList* runNode = line->runs; runNode; runNode = runNode->next) {
            info.runs.push_back(prefixRun(*static_cast<PangoGlyphItem*>(runNode->data), text, textLength, buffer));
            info.width += info.runs.back().width();
        }
        std::sort(info.runs.begin(), info.runs.end(),
                  [](const sPrefixRun& a, const sPrefixRun& b) { return a.item->offset < b.item->offset; });
        lines.push_back(std::move(info));
    }
    hb_buffer_clear_contents(buffer);

    std::size_t line = 0;
    std::size_t run = 0;
    int widestBefore = 0;  // the lines before `line`
    int runsBefore = 0;    // the runs of `line` before `run`
    for (int units = 0; units <= count; ++units) {
        const int end = mMap->byteOfUnit(units);
        while (line + 1 < lines.size() && lines[line + 1].start <= end) {
            widestBefore = std::max(widestBefore, lines[line].width);
            ++line;
            run = 0;
            runsBefore = 0;
        }
        int width = 0;
        if (line < lines.size()) {
            const sPrefixLine& current = lines[line];
            if (end >= current.end) {
                width = current.width;
            } else {
                while (run < current.runs.size() &&
                       current.runs[run].item->offset + current.runs[run].item->length <= end) {
                    runsBefore += current.runs[run].width();
                    ++run;
                }
                width = runsBefore;
                if (run < current.runs.size() && current.runs[run].item->offset < end)
                    width += runPrefixWidth(current.runs[run], end - current.runs[run].item->offset, text);
            }
        }
        widths.push_back(fromPango(std::max(widestBefore, width)));
    }
    return widths;
}

Rectangle<float> cTextLayout::unitBox(int unit) const {
    int byte = mMap->byteOfUnit(unit);
    // Past a cut at a word the layout holds the ellipsis, then no more.
    if (mImpl->cut) byte = std::min(byte, static_cast<int>(std::strlen(pango_layout_get_text(mImpl->layout))));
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
