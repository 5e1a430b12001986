#include "io/cResourceInputStreamProducer.h"

#include "io/cByteSpanInputStream.h"
#include "io/cURI.h"

#include "core/cLocale.h"
#include "core/cString.h"
#include "platform/host/resources.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zemIO {

namespace {

constexpr std::u16string_view dataItemType = u"ZEM_DATA";
constexpr std::uint16_t unknownLanguage = 0xFFFF;

cString itemName(const cURI& uri) {
    const cPath path = uri.getPath();
    const cString text = path.toString();
    return path.isAbsolute() ? text.substring(1) : text;
}

// The current locale's language. A locale of no known language (a code such
// as "fr", or none chosen while the user's language is none of the five)
// asks for the neutral language, which the loader takes for the user's own
// language and then English, rather than whichever language sorts lowest.
std::uint16_t currentLanguage() {
    const std::uint16_t language = zemCore::cLocale::current().languageId();
    return language == unknownLanguage ? host::languageNeutral : language;
}

std::optional<host::sResource> findItem(const cURI& uri) {
    const cString name = itemName(uri);
    if (name.isEmpty()) return std::nullopt;
    const std::u16string_view nameText(name.wideChars(), static_cast<std::size_t>(name.length()));
    return host::findResource(dataItemType, nameText, currentLanguage());
}

}  // namespace

std::unique_ptr<cInputStream> cResourceInputStreamProducer::open(const cURI& uri) {
    const auto item = findItem(uri);
    if (!item) return nullptr;
    return std::make_unique<cByteSpanInputStream>(item->bytes);
}

bool cResourceInputStreamProducer::exists(const cURI& uri) {
    return findItem(uri).has_value();
}

}  // namespace zemIO
