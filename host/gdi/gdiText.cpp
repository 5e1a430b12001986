// Text in the selected font, laid out by Pango and drawn by Cairo.
#include "host/gdi/gdi.h"

#include "host/gdi/detail/GdiTables.h"
#include "host/text/utf.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace host {

using detail::cDrawTarget;
using detail::sDeviceContext;
using detail::sGdiTables;

namespace {

// One layout context for every DC, at 96 dpi with unhinted metrics, so
// that a text measures the same wherever it is drawn. Used under the
// tables' lock only.
PangoContext* textContext() {
    // Built once, at the first call, and kept for the life of the process. Callers borrow the
    // pointer and must not unref it.
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* made = pango_font_map_create_context(map);
        // The context holds its own reference to the font map, so the map lives on after ours is
        // dropped.
        g_object_unref(map);
        pango_cairo_context_set_resolution(made, 96.0);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        // The options are copied into the context, which is why they can be destroyed right after.
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        return made;
    }();
    return context;
}

// Owns one Pango description built from a font record. It is not copyable, because two copies
// would free the same description.
class cFontDescription {
public:
    explicit cFontDescription(const sFontRecord& font) : mDescription(pango_font_description_new()) {
        const std::string family = font.face.empty() ? std::string("sans-serif") : utf16ToUtf8(font.face);
        pango_font_description_set_family(mDescription, family.c_str());
        const double size = std::max(static_cast<double>(font.emSize), 1.0);
        // An absolute size is in pixels and is not scaled by the context's resolution: an em size
        // of 16 becomes 16 * 1024 = 16384 Pango units. Sizes below 1 are raised to 1 beforehand.
        pango_font_description_set_absolute_size(mDescription, size * PANGO_SCALE);
        pango_font_description_set_weight(mDescription, static_cast<PangoWeight>(std::clamp(font.weight, 100, 1000)));
        pango_font_description_set_style(mDescription, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    }
    cFontDescription(const cFontDescription&) = delete;
    cFontDescription& operator=(const cFontDescription&) = delete;
    ~cFontDescription() { pango_font_description_free(mDescription); }

    PangoFontDescription* get() const { return mDescription; }

private:
    PangoFontDescription* mDescription;
};

struct sFontMetrics {
    int ascent = 0;
    int descent = 0;
    int averageWidth = 0;
};

// Ascent and descent are rounded up separately, so a line of their sum has room for both: 14.2 and
// 3.3 give 15 + 4 = 19. The average width goes to the nearest pixel. Needs the tables' lock, as it
// uses the shared context.
sFontMetrics fontMetrics(const sFontRecord& font) {
    cFontDescription description(font);
    PangoFontMetrics* metrics = pango_context_get_metrics(textContext(), description.get(), nullptr);
    sFontMetrics result{PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics)),
                        PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics)),
                        PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics))};
    pango_font_metrics_unref(metrics);
    return result;
}

// Owns one Pango layout of a text in a font, made on the shared context, so it must be built and
// used under the tables' lock. Wrapping, alignment and attributes are set by the caller through
// get().
class cLayout {
public:
    cLayout(const sFontRecord& font, std::u16string_view text) : mLayout(pango_layout_new(textContext())) {
        cFontDescription description(font);
        // The layout copies the description, which is freed when the constructor ends.
        pango_layout_set_font_description(mLayout, description.get());
        const std::string utf8 = utf16ToUtf8(text);
        // The text is copied too. Attribute offsets count bytes of this UTF-8 form, not UTF-16
        // units.
        pango_layout_set_text(mLayout, utf8.data(), static_cast<int>(utf8.size()));
    }
    cLayout(const cLayout&) = delete;
    cLayout& operator=(const cLayout&) = delete;
    ~cLayout() { g_object_unref(mLayout); }

    PangoLayout* get() const { return mLayout; }

    // The logical box in whole pixels, relative to the point the layout is drawn at. Its x can be
    // above 0 when a width is set and the lines are centred or right aligned.
    PangoRectangle logical() const {
        PangoRectangle rect;
        pango_layout_get_pixel_extents(mLayout, nullptr, &rect);
        return rect;
    }

private:
    PangoLayout* mLayout;
};

// The text without its prefix marks: "&x" underlines x, "&&" is one "&".
struct sPrefixedText {
    std::u16string text;
    std::optional<std::size_t> underlined;  // in UTF-16 units of text
};

// "&File" gives "File" with unit 0 underlined, and "A&&B" gives "A&B" with none. A lone "&" at the
// end stays as text. With several marks the last one wins: "&a&b" gives "ab" with unit 1.
sPrefixedText stripPrefixes(std::u16string_view text) {
    sPrefixedText result;
    result.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            // Taken before the character is appended, so the size is the index it is about to get.
            if (text[i] != u'&') result.underlined = result.text.size();
        }
        result.text.push_back(text[i]);
    }
    return result;
}

// Turns a UTF-16 index into the byte range Pango wants by measuring the text before the character
// and up to its end. In "éx" with unit 1 the range is bytes 2 to 3. The unit must lie inside the
// text, which stripPrefixes ensures by appending the marked character.
void underline(const cLayout& layout, const std::u16string& text, std::size_t unit) {
    // A high surrogate takes its partner along, so the range does not end within a character.
    const std::size_t end = unit + ((text[unit] & 0xFC00) == 0xD800 && unit + 1 < text.size() ? 2 : 1);
    PangoAttrList* attributes = pango_attr_list_new();
    PangoAttribute* line = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    line->start_index = static_cast<guint>(utf8Length(std::u16string_view(text).substr(0, unit)));
    line->end_index = static_cast<guint>(utf8Length(std::u16string_view(text).substr(0, end)));
    // The list takes over the attribute, so it is not freed here; the layout keeps its own
    // reference to the list.
    pango_attr_list_insert(attributes, line);
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
}

// Paints the background box first and the glyphs over it, both cut by the clip if there is one.
// The caller holds the tables' lock.
void drawLayout(sGdiTables& tables, sDeviceContext& dc, const cLayout& layout, int x, int y,
                const std::optional<RECT>& clip) {
    cDrawTarget target(tables, dc);
    auto* cr = static_cast<cairo_t*>(target.context());
    // Keeps the clip and the source colour from outlasting this call on the target's context.
    cairo_save(cr);
    if (clip) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    if (dc.state.bkMode == OPAQUE) {
        const PangoRectangle logical = layout.logical();
        cairo_rectangle(cr, x + logical.x, y + logical.y, logical.width, logical.height);
        detail::setOpaqueSource(cr, dc.state.bkColor);
        cairo_fill(cr);
    }
    detail::setOpaqueSource(cr, dc.state.textColor);
    // Pango draws from the layout's top left corner, not from the baseline, so y is the top of the
    // text.
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

}  // namespace

HFONT createFontIndirect(const LOGFONTW& font) {
    sFontRecord record;
    // At most 31 units, also when the name is not terminated.
    std::size_t length = 0;
    while (length < LF_FACESIZE - 1 && font.lfFaceName[length] != 0) ++length;
    const std::u16string_view face(font.lfFaceName, length);
    record.face = std::u16string(face);
    record.weight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
    record.italic = font.lfItalic != 0;
    // A negative height is the em size itself: -16 gives 16. A positive one is a cell height and
    // needs the font's metrics. Zero takes the message font's height, or -12 if that is zero too.
    std::int32_t height = font.lfHeight;
    if (height == 0) height = messageFont().lfHeight;
    if (height == 0) height = -12;
    if (height < 0) {
        // Widened before negating, because the lowest 32-bit value has no positive counterpart.
        record.emSize = static_cast<float>(-static_cast<std::int64_t>(height));
    } else {
        // The em size whose ascent plus descent is the cell height asked for.
        auto& tables = detail::gdiTables();
        // Needed for the shared context. The guard ends with this block, so createFontObject is
        // called without it.
        std::lock_guard guard(tables.lock);
        sFontRecord probe = record;
        probe.emSize = 1000.0f;
        cFontDescription description(probe);
        PangoFontMetrics* metrics = pango_context_get_metrics(textContext(), description.get(), nullptr);
        const double cell =
            (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) / double(PANGO_SCALE);
        pango_font_metrics_unref(metrics);
        // Metrics are taken as proportional to the em size: if an em of 1000 has a cell of 1200, a
        // height of 24 gives 24 * 1000 / 1200 = 20. Without usable metrics the height serves as
        // the em size, which avoids dividing by zero.
        record.emSize = cell > 0 ? static_cast<float>(height * 1000.0 / cell) : static_cast<float>(height);
    }
    return createFontObject(record);
}

bool textOut(HDC handle, int x, int y, std::u16string_view text) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    cLayout layout(detail::selectedFont(tables, *dc), text);
    // Line breaks in the text do not start a new line here.
    pango_layout_set_single_paragraph_mode(layout.get(), true);
    drawLayout(tables, *dc, layout, x, y, std::nullopt);
    return true;
}

// Lays the text out, lets Pango or the code below align it, then either measures into rect or
// draws. Returns the text's height, or 0 for a DC that is not found.
int drawText(HDC handle, std::u16string_view text, RECT& rect, UINT format) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return 0;
    const sPrefixedText shown =
        (format & DT_NOPREFIX) ? sPrefixedText{std::u16string(text), std::nullopt} : stripPrefixes(text);
    cLayout layout(detail::selectedFont(tables, *dc), shown.text);
    // With DT_HIDEPREFIX the marks are still removed from the text, but nothing is underlined.
    if (shown.underlined && !(format & DT_HIDEPREFIX)) underline(layout, shown.text, *shown.underlined);

    const bool singleLine = format & DT_SINGLELINE;
    // Pango reads a width of -1 as no width at all, so a reversed rectangle must count as 0 wide.
    const int width = std::max(rect.right - rect.left, 0);
    const int height = rect.bottom - rect.top;
    pango_layout_set_single_paragraph_mode(layout.get(), singleLine);
    // With a width, Pango places each line inside it; without one, the
    // lines are aligned to each other and the block is placed below.
    bool widthSet = false;
    // DT_SINGLELINE switches word breaking off, and word breaking in turn takes precedence over
    // the ellipsis.
    if (!singleLine && (format & DT_WORDBREAK)) {
        pango_layout_set_width(layout.get(), width * PANGO_SCALE);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
        widthSet = true;
    } else if (format & DT_END_ELLIPSIS) {
        pango_layout_set_width(layout.get(), width * PANGO_SCALE);
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
        widthSet = true;
    }
    const PangoAlignment alignment = (format & DT_CENTER)  ? PANGO_ALIGN_CENTER
                                     : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                           : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout.get(), alignment);
    const PangoRectangle logical = layout.logical();
    const int textHeight = logical.height;

    if (format & DT_CALCRECT) {
        // In a wrapped layout logical.x is the gap left of the widest line. Centred text 40 wide
        // in a width of 100 has x = 30, so right becomes left + 70 and still encloses the text.
        rect.right = rect.left + (widthSet && (format & DT_WORDBREAK) ? logical.x + logical.width : logical.width);
        rect.bottom = rect.top + textHeight;
        return textHeight;
    }

    int x = rect.left;
    // Pango has already placed the lines inside a set width, and moving x as well would shift them
    // twice. Otherwise the block is moved: 40 wide in a rectangle from 10 to 110 starts at 10 + 30
    // = 40.
    if (!widthSet) {
        if (format & DT_CENTER)
            x = rect.left + (width - logical.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - logical.width;
    }
    int y = rect.top;
    // Vertical placement applies to single lines alone; a text 16 high centred in a height of 30
    // starts 7 below the top.
    if (singleLine) {
        if (format & DT_VCENTER)
            y = rect.top + (height - textHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - textHeight;
    }
    std::optional<RECT> clip;
    if (!(format & DT_NOCLIP)) clip = rect;
    drawLayout(tables, *dc, layout, x, y, clip);
    // The result reaches from the rectangle's top to the text's bottom: 7 + 16 = 23 in that
    // example, not 16.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) return y + textHeight - rect.top;
    return textHeight;
}

// The width comes from the layout, but the height comes from the selected font, so an empty text
// still has a full line's height. On failure size is left as it was.
bool getTextExtentPoint32(HDC handle, std::u16string_view text, SIZE& size) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    const sFontRecord font = detail::selectedFont(tables, *dc);
    cLayout layout(font, text);
    pango_layout_set_single_paragraph_mode(layout.get(), true);
    PangoRectangle logical;
    // Read in Pango units rather than through logical(), so that the width can be rounded up: 40.1
    // pixels count as 41.
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    const sFontMetrics metrics = fontMetrics(font);
    size.cx = PANGO_PIXELS_CEIL(logical.width);
    size.cy = metrics.ascent + metrics.descent;
    return true;
}

// Fills the record from fontMetrics and the font record. On failure out is left untouched.
bool getTextMetrics(HDC handle, TEXTMETRICW& out) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return false;
    const sFontRecord font = detail::selectedFont(tables, *dc);
    const sFontMetrics metrics = fontMetrics(font);
    out = TEXTMETRICW{};
    out.tmAscent = metrics.ascent;
    out.tmDescent = metrics.descent;
    out.tmHeight = metrics.ascent + metrics.descent;
    // The part of the line height beyond the em size: a height of 19 with an em of 16 gives 3. It
    // is kept from going below 0.
    out.tmInternalLeading = std::max(0, out.tmHeight - static_cast<int>(std::lround(font.emSize)));
    out.tmAveCharWidth = metrics.averageWidth;
    cLayout widest(font, u"W");
    // The width of "W" stands in for the widest character, and is raised to the average width if
    // that is larger.
    out.tmMaxCharWidth = std::max(widest.logical().width, metrics.averageWidth);
    out.tmWeight = font.weight;
    out.tmItalic = font.italic ? 1 : 0;
    return true;
}

}  // namespace host
