#include "host/browser/CefBase.h"

#include "host/text/utf.h"

CefString::CefString(std::string_view utf8) : mText(host::utf8ToUtf16(utf8)) {}

std::string CefString::ToString() const {
    return host::utf16ToUtf8(mText);
}
