#include "system/TextTags.h"

namespace zemUtilities {

using zemCore::cString;

void findTag(const cString& text, const cString& tagName, std::int32_t& start, std::int32_t& end) {
    const cString needle = cString(u"<") + tagName;
    const std::int32_t length = text.length();
    for (std::int32_t hit = text.indexOf(needle, start, length); hit >= 0;
         hit = text.indexOf(needle, hit + 1, length)) {
        const std::int32_t after = hit + needle.length();
        if (after >= length) break;
        const char16_t next = text.wideChars()[after];
        if (!zemCore::isWhitespaceChar(next) && next != u'>') continue;
        start = hit;
        end = text.indexOf(u'>', hit);
        if (end < 0) start = -1;
        return;
    }
    start = -1;
    end = -1;
}

bool replaceTag(cString& text, const cString& tagName, const cString& replacement) {
    std::int32_t start = 0;
    std::int32_t end = -1;
    findTag(text, tagName, start, end);
    if (start < 0 || start >= end) return false;
    text = text.substring(0, start - 1) + replacement + text.substring(end + 1);
    return true;
}

cString removeTag(const cString& text, const cString& tagName, std::int32_t start) {
    std::int32_t end = -1;
    findTag(text, tagName, start, end);
    if (start < 0 || end < 0) return text;
    return text.substring(0, start - 1) + text.substring(end + 1);
}

}  // namespace zemUtilities
