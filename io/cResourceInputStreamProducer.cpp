#include "io/cResourceInputStreamProducer.h"

#include "io/SpecialFolder.h"
#include "io/cByteSpanInputStream.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cURI.h"

#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "host/system/resources.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zemIO {

namespace {

constexpr std::u16string_view dataItemType = u"ZEM_DATA";
constexpr std::uint16_t unknownLanguage = 0xFFFF;

// A path's text without the leading '/' of an absolute one.
cString nameOf(const cPath& path) {
    const cString text = path.toString();
    return path.isAbsolute() ? text.substring(1) : text;
}

// The locale's language. A locale of no known language (a code such as
// "fr", or none chosen while the user's language is none of the five) asks
// for the neutral language, which the loader takes for the user's own
// language and then English, rather than whichever language sorts lowest.
std::uint16_t languageOf(const zemCore::cLocale& locale) {
    const std::uint16_t language = locale.languageId();
    return language == unknownLanguage ? host::languageNeutral : language;
}

std::optional<host::sResource> findItem(const cString& name, const zemCore::cLocale& locale) {
    if (name.isEmpty()) return std::nullopt;
    const std::u16string_view nameText(name.wideChars(), static_cast<std::size_t>(name.length()));
    return host::findResource(dataItemType, nameText, languageOf(locale));
}

const zemCore::cLocale& effectiveLocale(const zemCore::cLocale& locale) {
    return locale.getCode().isEmpty() ? zemCore::cLocale::current() : locale;
}

// Whether a component of the path is "..": parsing keeps one at the front
// and after a component that begins with "..", and the file system then
// climbs there ("..x/../../y" leaves the folder when "..x" exists).
bool climbs(const cPath& path) {
    const cString text = path.toString();
    const std::u16string_view units(text.wideChars(), static_cast<std::size_t>(text.length()));
    for (std::size_t start = 0; start <= units.size();) {
        const std::size_t end = std::min(units.find(u'/', start), units.size());
        if (units.substr(start, end - start) == u"..") return true;
        start = end + 1;
    }
    return false;
}

// The file of the name in the application folder; none for a name that is
// not a relative path staying inside that folder.
std::optional<cFile> applicationFileOf(const cPath& name) {
    if (name.isEmpty() || name.isAbsolute() || climbs(name)) return std::nullopt;
    const cUNCPath folder = getSpecialFolder(SpecialFolder::Application);
    if (folder.isEmpty()) return std::nullopt;
    return cFile(folder.concatenate(cUNCPath(name)));
}

}  // namespace

cResourceInputStreamProducer::cResourceInputStreamProducer(const cString& basePath)
    : mBasePath(basePath.isEmpty() ? cString() : cPath(basePath + u"/").toString()) {}

cString cResourceInputStreamProducer::itemName(const cURI& uri) const {
    const cPath path = uri.getPath();
    if (path.isAbsolute() || mBasePath.isEmpty()) return nameOf(path);
    return nameOf(cPath(cPath(mBasePath), path));
}

std::unique_ptr<cInputStream> cResourceInputStreamProducer::open(const cURI& uri) {
    const auto item = findItem(itemName(uri), zemCore::cLocale::current());
    if (!item) return nullptr;
    return std::make_unique<cByteSpanInputStream>(item->bytes);
}

bool cResourceInputStreamProducer::exists(const cURI& uri) {
    return findItem(itemName(uri), zemCore::cLocale::current()).has_value();
}

std::shared_ptr<cInputStream> openResourceStream(const cString& name, const zemCore::cLocale& locale) {
    const cPath path(name);
    if (const auto item = findItem(nameOf(path), effectiveLocale(locale)))
        return std::make_shared<cByteSpanInputStream>(item->bytes);
    const auto file = applicationFileOf(path);
    if (!file || !file->isFile()) return nullptr;
    try {
        return std::make_shared<cFileInputStream>(*file);
    } catch (const zemCore::cExceptionBase&) {
        // Unreadable, or gone since the look: as if it were not there.
        return nullptr;
    }
}

bool resourceExists(const cString& name, const zemCore::cLocale& locale) {
    const cPath path(name);
    if (findItem(nameOf(path), effectiveLocale(locale))) return true;
    const auto file = applicationFileOf(path);
    return file && file->isFile();
}

}  // namespace zemIO
