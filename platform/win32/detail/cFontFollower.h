#pragma once

#include "core/cConnectionSet.h"
#include "core/text/cString.h"

#include <functional>
#include <memory>

namespace zemGraphics {
class cFont;
}

namespace zemUI::detail {

// Tells its listener each time one of the properties of the font it follows
// changes (bold, family, italic, size); following another font, or none,
// lets the previous one go. Main thread only.
class cFontFollower {
public:
    explicit cFontFollower(std::function<void()> changed) : mChanged(std::move(changed)) {}
    cFontFollower(const cFontFollower&) = delete;
    cFontFollower& operator=(const cFontFollower&) = delete;
    ~cFontFollower() { stop(); }

    void follow(const std::shared_ptr<zemGraphics::cFont>& font);
    void stop() { mFontEvents.disconnectAll(); }

private:
    void onBoldChanged(bool);
    void onFamilyChanged(const zemCore::cString&);
    void onItalicChanged(bool);
    void onSizeChanged(int);

    std::function<void()> mChanged;
    zemCore::cConnectionSet mFontEvents;
};

}  // namespace zemUI::detail
