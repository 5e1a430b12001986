#include "io/cURI.h"

#include "io/URLText.h"
#include "io/detail/textUnits.h"

#include <algorithm>
#include <string_view>

namespace zemIO {

using detail::makeString;
using detail::npos;
using detail::unitsOf;

namespace {

// The first of the units at or after start, or the end of the text.
std::size_t findOrEnd(std::u16string_view text, std::u16string_view units, std::size_t start) {
    return std::min(text.find_first_of(units, start), text.size());
}

}  // namespace

cURI::cURI(const cString& text, bool decode) {
    parse(text, decode);
    normalize();
}

cURI::cURI(const cURI& base, const cString& reference, bool decode) {
    if (reference.isEmpty()) {
        assignParts(base);
        return;
    }
    resolveReference(base, reference, decode);
}

cURI::cURI(const cURI& base, const cURI& reference, bool decode) : cURI(base, reference.toString(), decode) {}

void cURI::assignParts(const cURI& other) {
    mScheme = other.mScheme;
    mSchemeSpecificPart = other.mSchemeSpecificPart;
    mAuthority = other.mAuthority;
    mPath = other.mPath;
    mQuery = other.mQuery;
    mFragment = other.mFragment;
}

void cURI::parse(const cString& input, bool decode) {
    mDecode = decode;
    auto text = unitsOf(input);
    // The parts end at a NUL, as in a C string.
    text = text.substr(0, std::min(text.find(u'\0'), text.size()));
    const auto decoded = [decode](std::u16string_view part) {
        return decode ? decodeURLText(makeString(part)) : makeString(part);
    };

    const auto schemeEnd = findOrEnd(text, u":/?#", 0);
    const bool hasSchemeMark = schemeEnd < text.size() && text[schemeEnd] == u':' && schemeEnd >= 1;
    const std::size_t rest = hasSchemeMark ? schemeEnd + 1 : 0;

    std::size_t pathStart = rest;
    std::size_t authorityStart = npos;
    if (text.substr(rest).starts_with(u"//")) {
        authorityStart = rest + 2;
        pathStart = findOrEnd(text, u"/?#", authorityStart);
    }
    const auto pathEnd = findOrEnd(text, u"?#", pathStart);
    const auto fragmentStart = findOrEnd(text, u"#", pathEnd);

    mScheme = hasSchemeMark && schemeEnd >= 2 ? makeString(text.substr(0, schemeEnd)) : cString();
    mSchemeSpecificPart = makeString(text.substr(rest, fragmentStart - rest));
    mAuthority = cString();
    mPath = cPath();
    mQuery = cString();
    mFragment = cString();

    const bool hierarchical = mScheme.isEmpty() || text.substr(rest).starts_with(u"/");
    if (hierarchical) {
        if (authorityStart != npos) mAuthority = decoded(text.substr(authorityStart, pathStart - authorityStart));
        if (pathEnd > pathStart) mPath = cPath(decoded(text.substr(pathStart, pathEnd - pathStart)));
        if (pathEnd < text.size() && text[pathEnd] == u'?')
            mQuery = decoded(text.substr(pathEnd + 1, fragmentStart - pathEnd - 1));
    }
    if (fragmentStart < text.size()) mFragment = decoded(text.substr(fragmentStart));
}

void cURI::resolveReference(const cURI& base, const cString& reference, bool decode) {
    parse(reference, decode);
    if (mScheme.isEmpty()) {
        mScheme = base.mScheme;
        if (mAuthority.isEmpty()) {
            mAuthority = base.mAuthority;
            if (!base.mPath.isEmpty()) mPath = cPath(base.mPath, mPath);
            if (mSchemeSpecificPart.isEmpty()) mQuery = base.mQuery;
        }
    }
    normalize();
}

void cURI::normalize() {
    mScheme = mScheme.toLower();
    mAuthority = mAuthority.toLower();
}

cString cURI::compose(bool withQuery, bool withFragment, bool withScheme) const {
    cString text;
    if (!mScheme.isEmpty() && withScheme) text += mScheme + u":";
    if (!mAuthority.isEmpty() || !mPath.isEmpty() || !mQuery.isEmpty()) {
        if (!mScheme.isEmpty()) text += u"//";
        text += mDecode ? encodeURLText(mAuthority) : mAuthority;
        text += mDecode ? encodeURLText(mPath.toString()) : mPath.toString();
        if (!mQuery.isEmpty() && withQuery) text += u"?" + mQuery;
    } else {
        text += mSchemeSpecificPart;
    }
    if (!mFragment.isEmpty() && withFragment) text += mDecode ? encodeURLText(mFragment) : mFragment;
    return text;
}

bool cURI::isEmpty() const {
    return toString().isEmpty();
}

cString cURI::getHost() const {
    const auto authority = unitsOf(mAuthority);
    if (authority.empty()) return {};
    const auto at = authority.find(u'@');
    const std::size_t start = at == npos ? 0 : at + 1;
    const auto end = findOrEnd(authority, u":", start);
    return makeString(authority.substr(start, end - start));
}

bool cURI::matchesHostPattern(const cString& pattern) const {
    const cString host = getHost();
    if (pattern.startsWith(cString("*"))) {
        const cString suffix = pattern.substring(1);
        if (suffix.isEmpty() || host.length() < suffix.length())
            return false;
        return host.regionMatchesIgnoreCase(suffix, host.length() - suffix.length());
    }
    return host.compareIgnoreCase(pattern) == 0;
}

std::optional<int> cURI::getPort() const {
    const auto authority = unitsOf(mAuthority);
    const auto at = authority.find(u'@');
    const auto colon = authority.find(u':', at == npos ? 0 : at + 1);
    if (colon == npos || colon + 1 == authority.size()) {
        if (mScheme.equalsIgnoreCase(cString("http"))) return 80;
        if (mScheme.equalsIgnoreCase(cString("https"))) return 443;
        return std::nullopt;
    }
    const auto digits = authority.substr(colon + 1);
    if (digits.size() > 5) return std::nullopt;
    int port = 0;
    for (const char16_t unit : digits) {
        if (unit < u'0' || unit > u'9') return std::nullopt;
        port = port * 10 + (unit - u'0');
    }
    return port >= 1 && port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

bool cURI::matchesOriginPattern(const cString& scheme, const cString& pattern) const {
    if (!mScheme.equalsIgnoreCase(scheme)) return false;
    const std::int32_t colon = pattern.indexOf(u':');
    const cString hostPattern = colon < 0 ? pattern : colon == 0 ? cString() : pattern.substring(0, colon - 1);
    if (!matchesHostPattern(hostPattern)) return false;
    cURI origin;
    origin.mScheme = mScheme;
    if (colon >= 0) origin.mAuthority = pattern.substring(colon);
    const std::optional<int> port = getPort();
    return port && port == origin.getPort();
}

std::map<cString, cString> cURI::getQueryParameters() const {
    std::map<cString, cString> parameters;
    const auto query = unitsOf(mQuery);
    std::size_t start = 0;
    while (start < query.size()) {
        const auto end = findOrEnd(query, u"&", start);
        const auto piece = query.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const auto equals = piece.find(u'=');
        const auto name = equals == npos ? std::u16string_view() : piece.substr(0, equals);
        std::u16string value(equals == npos ? piece : piece.substr(equals + 1));
        std::replace(value.begin(), value.end(), u'+', u' ');
        parameters.try_emplace(makeString(name), makeString(value));
    }
    return parameters;
}

cString cURI::getQueryParameter(const cString& name) const {
    for (const auto& [key, value] : getQueryParameters())
        if (key.equalsIgnoreCase(name)) return value;
    return {};
}

bool cURI::hasQueryParameter(const cString& name) const {
    return !getQueryParameter(name).isEmpty();
}

bool cURI::isSameResource(const cURI& other, bool allowSchemeSwitch) const {
    if (toString().equalsIgnoreCase(other.toString())) return true;
    if (!allowSchemeSwitch || !compose(true, true, false).equalsIgnoreCase(other.compose(true, true, false)))
        return false;
    return (mScheme.equalsIgnoreCase(u"http") && other.mScheme.equalsIgnoreCase(u"https")) ||
           (mScheme.equalsIgnoreCase(u"https") && other.mScheme.equalsIgnoreCase(u"http"));
}

bool cURI::isSameDocument(const cURI& other) const {
    return compose(false, false, true).equalsIgnoreCase(other.compose(false, false, true));
}

}  // namespace zemIO
