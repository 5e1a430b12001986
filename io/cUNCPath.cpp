#include "io/cUNCPath.h"

#include "io/URLText.h"
#include "io/cURI.h"
#include "io/detail/textUnits.h"

#include <algorithm>
#include <string>

namespace zemIO {

using detail::isAsciiLetter;
using detail::makeString;
using detail::unitsOf;

namespace {

std::u16string withForwardSlashes(const cString& text) {
    std::u16string units(unitsOf(text));
    std::replace(units.begin(), units.end(), u'\\', u'/');
    return units;
}

cString withBackslashes(const cString& text) {
    std::u16string units(unitsOf(text));
    std::replace(units.begin(), units.end(), u'/', u'\\');
    return makeString(units);
}

}  // namespace

cUNCPath::cUNCPath(const cString& text) {
    parse(text);
}

cUNCPath::cUNCPath(const char* text) : cUNCPath(cString(text)) {}

cUNCPath::cUNCPath(const cPath& path) : mPath(path) {}

cUNCPath::cUNCPath(const cURI& uri) : mPrefix(uri.getAuthority()), mPath(uri.getPath()) {}

cUNCPath::cUNCPath(const cUNCPath& base, const cUNCPath& relative)
    : mPrefix(relative.mPrefix.isEmpty() ? base.mPrefix : relative.mPrefix),
      mPath(relative.mPath.isAbsolute() ? relative.mPath : base.mPath + relative.mPath) {}

cUNCPath& cUNCPath::operator=(const cUNCPath& other) {
    if (this == &other) return *this;
    mPrefix = other.mPrefix;
    mPath = other.mPath;
    return *this;
}

void cUNCPath::parse(const cString& input) {
    std::u16string text = withForwardSlashes(input);
    if (text.size() >= 2 && text[1] == u':' && isAsciiLetter(text[0])) text.insert(0, 1, u'/');
    if (text.starts_with(u"//")) {
        const std::u16string rest = text.size() > 2 ? text.substr(2) : std::u16string();
        const auto separator = rest.find(u'/');
        mPrefix = separator == std::u16string::npos ? cString() : makeString(std::u16string_view(rest).substr(0, separator));
        text = separator == std::u16string::npos ? std::u16string() : rest.substr(separator);
    }
    mPath = cPath(makeString(text));
}

cString cUNCPath::toString() const {
    if (mPrefix.isEmpty()) return mPath.toString();
    return u"//" + mPrefix + mPath.toString();
}

cString cUNCPath::toWindowsPath() const {
    return windowsPathText(*this);
}

cURI cUNCPath::toURI() const {
    // The path is encoded as it stands, not decoded first: a name such as
    // "50%20off.txt" must keep its '%' and not turn into "50 off.txt".
    const cString encodedPath = encodeURLText(mPath.toString());
    return cURI(cURI(u"file://" + mPrefix, true), encodedPath, true);
}

cUNCPath cUNCPath::getParent() const {
    cUNCPath parent;
    parent.mPrefix = mPrefix;
    parent.mPath = mPath.getParent();
    return parent;
}

cUNCPath cUNCPath::concatenate(const cUNCPath& relative) const {
    cUNCPath result(*this);
    result.mPath.append(relative.mPath);
    return result;
}

bool cUNCPath::operator==(const cUNCPath& other) const {
    return mPrefix.equalsIgnoreCase(other.mPrefix) && mPath == other.mPath;
}

bool cUNCPath::isAncestorOf(const cUNCPath& other) const {
    if (!mPrefix.equalsIgnoreCase(other.mPrefix) || mPath == other.mPath) return false;
    for (cPath parent = other.mPath.getParent(); !parent.isEmpty(); parent = parent.getParent())
        if (parent == mPath) return true;
    return false;
}

cString windowsPathText(const cUNCPath& location) {
    if (location.getPrefix().isEmpty() && location.isAbsolute())
        return withBackslashes(location.getPath().toString().substring(1));
    return withBackslashes(location.toString());
}

cUNCPath locationFromWindowsPathText(const cString& text) {
    std::u16string units = withForwardSlashes(text);
    if (!units.starts_with(u'/') && units.size() >= 2 && units[1] == u':') units.insert(0, 1, u'/');
    cUNCPath location;
    location.parse(makeString(units));
    return location;
}

}  // namespace zemIO
