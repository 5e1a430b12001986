/*
 * Turns font properties into GDI font objects, one for each scale asked for. The setters store a
 * value and fire an event; the native peer, connected to those events from its constructor,
 * deletes its cached handles, and the next fontHandle call builds one from the current properties.
 * Handles therefore belong to the peer, and one fetched before a property change must not be used
 * after it. A system font starts with a ready handle for scale 1.
 */
#include "canvas/cFont.h"

#include "canvas/detail/TextEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zemGraphics {

using zemCore::cString;

namespace {

// Works on a copy whose last unit is forced to zero, since a name that fills the whole array would
// have no terminator.
cString faceOf(const host::LOGFONTW& logFont) {
    host::LOGFONTW copy = logFont;
    copy.lfFaceName[host::LF_FACESIZE - 1] = 0;
    return cString(copy.lfFaceName);
}

// Zeroes the array first, so that the copied name, cut to LF_FACESIZE - 1 units, ends in a zero
// and no rest of an older name remains.
void setFace(host::LOGFONTW& logFont, const cString& family) {
    std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), char16_t{0});
    const int count = std::min(family.length(), host::LF_FACESIZE - 1);
    std::copy(family.wideChars(), family.wideChars() + count, logFont.lfFaceName);
}

// What GDI would draw for the LOGFONT: a negative height is the em size, a
// positive one the cell height (ascent plus descent) of the face.
host::HFONT createFontIndirect(const host::LOGFONTW& logFont) {
    // A height of -16 gives an em size of 16 directly; a height of 16 is converted through the
    // face's metrics, which also depend on bold (a weight of 600 or more) and italic.
    host::sFontRecord record;
    const cString face = faceOf(logFont);
    record.face = std::u16string(face.wideChars(), static_cast<std::size_t>(face.length()));
    record.weight = logFont.lfWeight;
    record.italic = logFont.lfItalic != 0;
    if (logFont.lfHeight < 0)
        record.emSize = static_cast<float>(-logFont.lfHeight);
    else if (logFont.lfHeight > 0)
        record.emSize = detail::emSizeForCellHeight(face, logFont.lfWeight > 599, record.italic,
                                                    static_cast<float>(logFont.lfHeight));
    else
        return nullptr;  // GDI's default height has no meaning for a drawn label here
    return host::createFontObject(record);
}

}  // namespace

// The peer connects to this font's events while the font is still being constructed. That works
// because the events are declared before mNativeFont and so exist already.
cFont::cFont() : mNativeFont(std::make_shared<cNativeFont>(this)) {}

cFont::cFont(const cString& family, int size, bool bold, bool italic)
    : mBold(bold), mFamily(family), mItalic(italic), mSize(size), mNativeFont(std::make_shared<cNativeFont>(this)) {}

// The events are left out of the list on purpose of a fresh start: listeners of the other font do
// not hear this one.
cFont::cFont(const cFont& other)
    : mBold(other.mBold),
      mFamily(other.mFamily),
      mItalic(other.mItalic),
      mSize(other.mSize),
      mNativeFont(std::make_shared<cNativeFont>(this)) {}

cFont::cFont(const host::LOGFONTW& logFont)
    : mBold(logFont.lfWeight > 599),
      mFamily(faceOf(logFont)),
      mItalic(logFont.lfItalic != 0),
      mSize(logFont.lfHeight),
      mNativeFont(std::make_shared<cNativeFont>(this)) {}

cFont::~cFont() = default;

std::shared_ptr<cFont> cFont::create() { return std::make_shared<cFont>(); }

std::shared_ptr<cFont> cFont::systemFont(std::function<void(sFontDescriptor&)> adjust) {
    host::LOGFONTW logFont = host::messageFont();
    if (adjust) {
        sFontDescriptor descriptor;
        descriptor.bold = logFont.lfWeight > 599;
        descriptor.italic = logFont.lfItalic != 0;
        descriptor.family = faceOf(logFont);
        // The adjuster sees the height without its sign, and the sign is put back below: -12 is
        // shown as 12, and a change to 15 is stored as -15.
        descriptor.height = std::abs(logFont.lfHeight);
        adjust(descriptor);
        logFont.lfWeight = descriptor.bold ? host::FW_BOLD : host::FW_NORMAL;
        logFont.lfItalic = descriptor.italic ? 1 : 0;
        setFace(logFont, descriptor.family);
        logFont.lfHeight = logFont.lfHeight < 0 ? -descriptor.height : descriptor.height;
    }
    auto font = std::make_shared<cFont>(logFont);
    // The handle is made from the LOGFONT itself, so without an adjuster a weight such as 600 is
    // kept, where fontHandle knows just normal and bold. If it cannot be made, fontHandle tries
    // again on demand.
    if (host::HFONT handle = createFontIndirect(logFont)) font->mNativeFont->adoptHandle(handle, logFont, 1.0f);
    return font;
}

// An unchanged value returns early and so keeps the cached handles. The field is set before the
// event fires, so listeners already read the new value.
void cFont::setBold(bool bold) {
    if (bold == mBold) return;
    mBold = bold;
    boldChanged.fire(bold);
}

void cFont::setItalic(bool italic) {
    if (italic == mItalic) return;
    mItalic = italic;
    italicChanged.fire(italic);
}

void cFont::setFamily(const cString& family) {
    if (family == mFamily) return;
    mFamily = family;
    familyChanged.fire(mFamily);
}

void cFont::setSize(int newSize) {
    if (newSize == mSize) return;
    sizeChanging.fire(newSize, mSize);
    // A sizeChanging listener can refuse the change by putting the old value back: from 12 to 20,
    // set to 12 again, ends here without sizeChanged.
    if (newSize == mSize) return;
    mSize = newSize;
    sizeChanged.fire(newSize);
}

cNativeFont::cNativeFont(cFont* owner) : owner(owner) {
    owner->boldChanged.connect(this, &cNativeFont::onBoldChanged);
    owner->familyChanged.connect(this, &cNativeFont::onFamilyChanged);
    owner->italicChanged.connect(this, &cNativeFont::onItalicChanged);
    owner->sizeChanged.connect(this, &cNativeFont::onSizeChanged);
}

cNativeFont::~cNativeFont() { dropHandles(); }

host::HFONT cNativeFont::fontHandle(float scale) {
    for (const auto& scaled : mHandles)
        if (scaled.scale == scale) return scaled.handle;
    host::LOGFONTW logFont;
    // Truncated toward zero, keeping the sign: 13 at scale 1.25 is 16.25 and becomes 16, -13
    // becomes -16. A result of 0 makes createFontIndirect return null.
    logFont.lfHeight = static_cast<std::int32_t>(static_cast<float>(owner->size()) * scale);
    logFont.lfWeight = owner->bold() ? host::FW_BOLD : host::FW_NORMAL;
    logFont.lfItalic = owner->italic() ? 1 : 0;
    logFont.lfCharSet = host::DEFAULT_CHARSET;
    setFace(logFont, owner->family());
    host::HFONT made = createFontIndirect(logFont);
    if (made) adoptHandle(made, logFont, scale);
    return made;
}

// The reference points into mHandles, so it holds only until a handle is added or the handles are
// dropped. It does not create a handle: call fontHandle for the scale first.
const host::LOGFONTW& cNativeFont::logFont(float scale) const {
    static const host::LOGFONTW none{};
    for (const auto& scaled : mHandles)
        if (scaled.scale == scale) return scaled.logFont;
    return none;
}

void cNativeFont::dropHandles() {
    for (const auto& scaled : mHandles) host::deleteFontObject(scaled.handle);
    mHandles.clear();
}

// Takes ownership of the handle. One already kept for the same scale is deleted and replaced, so a
// scale has a single entry.
void cNativeFont::adoptHandle(host::HFONT made, const host::LOGFONTW& logFont, float scale) {
    for (auto& scaled : mHandles) {
        if (scaled.scale != scale) continue;
        host::deleteFontObject(scaled.handle);
        scaled = sScaledHandle{scale, made, logFont};
        return;
    }
    mHandles.push_back(sScaledHandle{scale, made, logFont});
}

void cNativeFont::onBoldChanged(bool) { dropHandles(); }
void cNativeFont::onFamilyChanged(const cString&) { dropHandles(); }
void cNativeFont::onItalicChanged(bool) { dropHandles(); }
void cNativeFont::onSizeChanged(int) { dropHandles(); }

}  // namespace zemGraphics
