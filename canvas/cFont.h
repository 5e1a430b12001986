#pragma once

#include "core/EventBase.h"
#include "core/text/cString.h"
#include "host/gdi/fonts.h"

#include <functional>
#include <memory>
#include <vector>

namespace zemGraphics {

class cNativeFont;

// What a system-font adjustment may change; height is always positive.
struct sFontDescriptor {
    bool bold = false;
    bool italic = false;
    zemCore::cString family;
    int height = 0;
};

// A font by family, size, weight and style, announcing every change. Size is
// in pixels at scale 1 with the sign of a LOGFONT height: positive = cell
// height, negative = character (em) height. Family empty = the desktop's
// default face; at most 31 units. Main thread only; held by shared pointers
// (text regions, components, native controls).
class cFont {
public:
    zemCore::EventBase<bool> boldChanged;
    zemCore::EventBase<const zemCore::cString&> familyChanged;
    zemCore::EventBase<bool> italicChanged;
    zemCore::EventBase<int> sizeChanged;
    // Listeners may change the proposed size; the value left is stored.
    zemCore::EventBase<int&, int> sizeChanging;

    cFont();
    cFont(const zemCore::cString& family, int size, bool bold, bool italic);
    // Copies the properties; the copy gets a peer of its own.
    cFont(const cFont& other);
    explicit cFont(const host::LOGFONTW& logFont);
    cFont& operator=(const cFont&) = delete;
    virtual ~cFont();

    static std::shared_ptr<cFont> create();
    // The desktop's message font, adjusted by the caller when adjust is set.
    static std::shared_ptr<cFont> systemFont(std::function<void(sFontDescriptor&)> adjust);

    void setBold(bool bold);
    void setItalic(bool italic);
    void setFamily(const zemCore::cString& family);
    void setSize(int newSize);

    bool bold() const { return mBold; }
    const zemCore::cString& family() const { return mFamily; }
    bool italic() const { return mItalic; }
    int size() const { return mSize; }
    const std::shared_ptr<cNativeFont>& nativeFont() const { return mNativeFont; }

private:
    bool mBold = false;
    zemCore::cString mFamily;
    bool mItalic = false;
    int mSize = 12;
    std::shared_ptr<cNativeFont> mNativeFont;
};

// The font's native peer: makes a GDI font object (HFONT) per display scale
// and keeps each until a property of the font changes or the font goes: a
// control on one monitor may hold the handle of its scale while another
// control draws at another. Owned by its font, which outlives it.
class cNativeFont {
public:
    explicit cNativeFont(cFont* owner);
    cNativeFont(const cNativeFont&) = delete;
    cNativeFont& operator=(const cNativeFont&) = delete;
    ~cNativeFont();

    // Null when the font object could not be made; then nothing is cached.
    host::HFONT fontHandle(float scale);
    // The LOGFONT the scale's handle was made from (zeros without one).
    const host::LOGFONTW& logFont(float scale) const;

private:
    friend class cFont;
    struct sScaledHandle {
        float scale;
        host::HFONT handle;
        host::LOGFONTW logFont;
    };

    void dropHandles();
    void adoptHandle(host::HFONT handle, const host::LOGFONTW& logFont, float scale);
    void onBoldChanged(bool);
    void onFamilyChanged(const zemCore::cString&);
    void onItalicChanged(bool);
    void onSizeChanged(int);

    cFont* owner;  // not owned
    // Few: one per monitor scale the font has been shown at.
    std::vector<sScaledHandle> mHandles;
};

}  // namespace zemGraphics
