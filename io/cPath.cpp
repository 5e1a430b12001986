/*
 * Parses path text into one normal form and answers questions by cutting that text. parseText sets
 * both flags, the text and the filename together, and methods that make a new path pass their
 * piece of text back through it, so the four always agree. getParent always gives a shorter text,
 * which is what ends the loops of getComponents and isAncestorOf.
 */
#include "io/cPath.h"

#include "io/detail/textUnits.h"

#include "core/text/WideChar.h"
#include "core/cExceptionBase.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace zemIO {

using detail::makeString;
using detail::npos;
using detail::unitsOf;

namespace {

bool equalIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // The sizes must be compared first, since std::equal reads as many units from b as a has. Case
    // is folded unit by unit, so texts of different lengths never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return zemCore::toLowerUnit(x) == zemCore::toLowerUnit(y);
           });
}

// The index of the n-th '/' (n from 1), or npos.
std::size_t nthSeparator(std::u16string_view text, std::int32_t n) {
    // Here npos means that no separator has been found yet, so the first search starts at 0. In
    // "/a/b" the second separator is at index 2. An n of 0 or less gives npos.
    std::size_t at = npos;
    for (std::int32_t i = 0; i < n; ++i) {
        at = text.find(u'/', at == npos ? 0 : at + 1);
        if (at == npos) return npos;
    }
    return at;
}

}  // namespace

cPath::cPath(const cString& text) {
    parseText(text);
}

cPath::cPath(const cPath& base, const cPath& relative) {
    if (relative.mAbsolute) {
        parseText(relative.mText);
        return;
    }
    *this = base;
    append(relative);
}

cPath::cPath(const cPath& base, const cString& name) {
    // The joined text is parsed anew, so a name may hold separators or "..". Beside the file
    // "a/b.txt" the name "c" gives "a/c".
    parseText((base.mDirectory ? base.mText : base.getParent().mText) + name);
}

cPath& cPath::operator=(const cPath& other) {
    if (this == &other) return *this;
    mAbsolute = other.mAbsolute;
    mDirectory = other.mDirectory;
    mText = other.mText;
    mFilename = other.mFilename;
    return *this;
}

bool cPath::operator==(const cPath& other) const {
    return unitsOf(mText) == unitsOf(other.mText);
}

cPath cPath::operator+(const cPath& relative) const {
    cPath result(*this);
    result.append(relative);
    return result;
}

void cPath::parseText(const cString& input) {
    std::u16string text(unitsOf(input));
    std::replace(text.begin(), text.end(), u'\\', u'/');
    // Both flags are read from the text before normalising, because the loop below drops the empty
    // components that show them.
    mAbsolute = !text.empty() && text.front() == u'/';
    mDirectory = !text.empty() && text.back() == u'/';

    // The working text keeps a '/' before every component, also for a
    // relative path; that first '/' goes at the end.
    std::u16string working;
    bool endsInDots = false;
    std::size_t start = 0;
    // The bound includes text.size(), so the empty component after a final '/' takes one more pass
    // and is skipped; start then lies past the end.
    while (start <= text.size()) {
        const auto end = std::min(text.find(u'/', start), text.size());
        const std::u16string_view component = std::u16string_view(text).substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        // Cleared by each real component, so it tells only about the last one: set for "a/..", not
        // for "../a".
        endsInDots = false;
        if (component == u".") {
            endsInDots = true;
        } else if (component == u"..") {
            endsInDots = true;
            const auto last = working.rfind(u'/');
            // With nothing left to take away, or after a component that begins with "..", the ".."
            // is kept. Otherwise it removes the last component with its '/': "a/b/../c" goes from
            // "/a/b" to "/a" and then "/a/c", which ends as "a/c".
            if (last == npos || std::u16string_view(working).substr(last + 1).starts_with(u"..")) {
                working += u"/..";
            } else {
                working.erase(last);
            }
        } else {
            working += u'/';
            working += component;
        }
    }
    // "a/." and "a/b/.." name directories although they don't end in '/'.
    if (endsInDots) mDirectory = true;
    if (!mAbsolute) {
        if (working.size() < 2)
            working.clear();
        else
            working.erase(0, 1);
    }
    // Without components only an absolute path gets the '/', so "/a/.." becomes "/" while "a/.."
    // becomes the empty text.
    if (mDirectory && (working.empty() ? mAbsolute : working.back() != u'/')) working += u'/';

    mText = makeString(working);
    // getName reads mText and mDirectory, so both must be final here.
    mFilename = mDirectory ? cFilename() : cFilename(getName());
}

bool cPath::isRoot() const {
    return unitsOf(mText) == u"/";
}

cString cPath::getName() const {
    const auto text = unitsOf(mText);
    if (mDirectory) {
        if (text.size() < 2) return {};
        // The closing '/' is cut off first, or the search would find it instead of the one before
        // the name: "/a/b/" gives "b".
        const auto body = text.substr(0, text.size() - 1);
        const auto last = body.rfind(u'/');
        return makeString(last == npos ? body : body.substr(last + 1));
    }
    const auto last = text.rfind(u'/');
    return makeString(last == npos ? text : text.substr(last + 1));
}

cPath cPath::getParent() const {
    const auto text = unitsOf(mText);
    if (text.empty() || (mDirectory && text.size() < 2)) return {};
    // Starts the search before a directory's closing '/': in "/a/b/" it starts at index 3 and
    // finds 2, giving "/a/". The '/' found is kept, which makes the result a directory.
    const auto from = mDirectory ? text.size() - 2 : text.size() - 1;
    const auto last = text.rfind(u'/', from);
    if (last == npos) return {};
    return cPath(makeString(text.substr(0, last + 1)));
}

cString cPath::getFirstDirectoryName() const {
    const auto text = unitsOf(mText);
    if (text.empty()) return {};
    const std::size_t begin = mAbsolute ? 1 : 0;
    // Skips the root's '/', which would otherwise end an empty first name.
    const auto end = text.find(u'/', begin);
    if (end == npos) return {};
    return makeString(text.substr(begin, end - begin));
}

cPath cPath::removeLeadingComponents(std::int32_t count) const {
    auto rest = unitsOf(mText);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto separator = rest.find(u'/');
        // Once no '/' is left, further passes change nothing, so the last component always stays.
        if (separator != npos) rest.remove_prefix(separator + 1);
    }
    return cPath(makeString(rest));
}

cPath cPath::withoutFirstComponents(std::int32_t count) const {
    auto rest = unitsOf(mText);
    for (std::int32_t i = 0; i < count && !rest.empty(); ++i) {
        const auto separator = rest.find(u'/');
        // The root's '/' takes one pass of its own: "/a/b" with a count of 2 becomes "a/b" and
        // then "b".
        rest.remove_prefix(separator == npos ? rest.size() : separator + 1);
    }
    return cPath(makeString(rest));
}

cPath cPath::getSubpath(std::int32_t n) const {
    if (n <= 0) return {};
    const auto text = unitsOf(mText);
    const auto separator = nthSeparator(text, n);
    // For "/a/b/" an n of 2 gives "b/", but after the third '/' nothing follows.
    if (separator == npos || separator + 1 == text.size()) return {};
    return cPath(makeString(text.substr(separator + 1)));
}

cPath cPath::relativePathTo(const cPath& target) const {
    if (!mAbsolute || !target.mAbsolute) return {};
    const auto from = unitsOf(mText);
    const auto to = unitsOf(target.mText);
    std::size_t fromMatched = 0, toMatched = 0;
    // Extends the common part by one directory a pass. Both texts begin with '/', so the first
    // pass always matches. A last component without a '/' after it is never compared, so a file
    // name is not taken for a directory.
    for (std::int32_t k = 1;; ++k) {
        const auto fromSeparator = nthSeparator(from, k);
        const auto toSeparator = nthSeparator(to, k);
        if (fromSeparator == npos || toSeparator == npos ||
            !equalIgnoringCase(from.substr(0, fromSeparator + 1), to.substr(0, toSeparator + 1)))
            break;
        fromMatched = fromSeparator;
        toMatched = toSeparator;
    }
    std::u16string result;
    // Each '/' after the common part is one directory to leave. From "/a/b/c.txt" to "/A/d/e" the
    // common part ends at index 2, one '/' follows it, and the result is "../d/e". A file's own
    // directory as the target gives the empty path.
    const auto climbs = std::count(from.begin() + static_cast<std::ptrdiff_t>(fromMatched) + 1, from.end(), u'/');
    for (std::ptrdiff_t i = 0; i < climbs; ++i) result += u"../";
    result += to.substr(toMatched + 1);
    return cPath(makeString(result));
}

std::vector<cString> cPath::getComponents() const {
    std::vector<cString> components;
    // Walks from the last component up to the root, whose text "/" is not empty and so adds its
    // empty name; the list is then reversed.
    for (cPath path(*this); !path.isEmpty(); path = path.getParent()) components.push_back(path.getName());
    std::reverse(components.begin(), components.end());
    return components;
}

cString cPath::getComponent(std::int32_t index) const {
    const auto components = getComponents();
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= components.size())
        throw zemCore::cExceptionBase(u"Component index out of bounds");
    return components[static_cast<std::size_t>(index)];
}

bool cPath::isAncestorOf(const cPath& other) const {
    if (*this == other) return false;
    // Parents are always directories, so "/a/" is an ancestor of "/a/b" but "/a" is not. The empty
    // path ends the loop before it is compared, so it is nobody's ancestor.
    for (cPath parent = other.getParent(); !parent.isEmpty(); parent = parent.getParent())
        if (parent == *this) return true;
    return false;
}

void cPath::append(const cPath& relative) {
    if (relative.mAbsolute) {
        *this = relative;
        return;
    }
    // Appending "c/d" to the file "a/b.txt" gives "a/c/d", and an empty relative path leaves just
    // "a/". Parsing the joined text lets a leading ".." climb out of the base.
    parseText((mDirectory ? mText : getParent().mText) + relative.mText);
}

}  // namespace zemIO
