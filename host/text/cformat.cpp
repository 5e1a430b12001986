#include "host/text/cformat.h"

#include <locale.h>

#include <cstdio>

namespace host {

namespace {

// Made once and never freed: every thread may switch to it at any time.
locale_t classicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Switches the calling thread to the "C" locale for its lifetime; the
// process-wide locale is left alone, so other threads are not affected.
class cClassicScope {
public:
    cClassicScope() : mPrevious(uselocale(classicLocale())) {}
    ~cClassicScope() { uselocale(mPrevious); }
    cClassicScope(const cClassicScope&) = delete;
    cClassicScope& operator=(const cClassicScope&) = delete;

private:
    locale_t mPrevious;
};

}  // namespace

int vformatClassic(char* buffer, std::size_t size, const char* format, std::va_list args) {
    cClassicScope scope;
    return std::vsnprintf(buffer, size, format, args);
}

int formatClassic(char* buffer, std::size_t size, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int result = vformatClassic(buffer, size, format, args);
    va_end(args);
    return result;
}

}  // namespace host
