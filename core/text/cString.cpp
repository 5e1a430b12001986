/*
 * Holds text as a NUL-terminated UTF-16 array with a length and a capacity, plus a UTF-8 form made
 * on demand and kept until the text changes. Whole new texts enter through adopt and appended ones
 * through appendUnits or growAndAppend, and all three drop the kept UTF-8 form. assign and +=
 * decide whether the text really changes and fire `changed` only when it has listeners. The array
 * may be absent, which reads as the empty text; const methods create it or the UTF-8 form when
 * needed, so even concurrent reads need a lock.
 */
#include "core/text/cString.h"

#include "core/text/Utf8Conversion.h"
#include "core/text/WideChar.h"
#include "core/text/detail/WideFormat.h"
#include "host/process/process.h"
#include "host/text/cformat.h"
#include "host/text/typename.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace zemCore {

namespace {

// The array has one unit more than count for the terminator, so a count of 0 still gives a valid
// empty text. NULs among the units are copied like any other.
std::unique_ptr<char16_t[]> copyUnits(const char16_t* units, std::int32_t count) {
    auto text = std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(count) + 1);
    std::copy_n(units, count, text.get());
    text[count] = 0;
    return text;
}

// Unit comparisons of the ordinal and the case-insensitive forms.
char16_t plainUnit(char16_t unit) {
    return unit;
}

// Orders by mapped code unit, then by length, so "ab" comes before "abc". Units are not joined
// into code points: a surrogate pair, starting at 0xD800 or above, sorts before a single unit such
// as 0xFF21.
template <typename Map>
std::int32_t compareUnits(const char16_t* a, std::int32_t aLength, const char16_t* b, std::int32_t bLength, Map map) {
    if (aLength == 0 && bLength == 0) return 0;
    const std::int32_t common = std::min(aLength, bLength);
    for (std::int32_t i = 0; i < common; ++i) {
        const char16_t x = map(a[i]), y = map(b[i]);
        if (x < y) return -1;
        if (x > y) return 1;
    }
    if (aLength == bLength) return 0;
    return aLength < bLength ? -1 : 1;
}

// The readable name with the decorations of a Windows type name removed, so
// that class names read the same on every platform.
cString readableClassName(const std::type_info& type) {
    const cString name(host::demangle(type.name()));
    return name.replaceAll(u"class", u"").replaceAll(u"__ptr64", u"").replaceAll(u" ", u"");
}

// Numbers are written through a stream in the classic locale, never the
// global one, so that the decimal separator and grouping stay fixed.
template <typename Write>
std::string classicText(Write&& write) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    write(stream);
    return stream.str();
}

std::string fixedText(double value, std::int32_t decimals) {
    return classicText([&](std::ostream& s) { s << std::fixed << std::setprecision(decimals) << value; });
}

// The prefix is written as plain text because std::uppercase would also turn a stream-made one
// into "0X". 255 gives "0xFF" and 0 gives "0x0".
std::string hexText(std::uint64_t bits) {
    return classicText([&](std::ostream& s) {
        s << "0x" << std::uppercase << std::hex << std::setw(1) << std::setfill('0') << bits;
    });
}

cString fromUnits(const std::u16string& units) {
    return cString(units.data(), 0, checkedTextLength(units.size()));
}

}  // namespace

bool isWhitespaceChar(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

cString::cString() = default;

// Spare capacity and the kept UTF-8 form stay behind. replace, toLower and toUpper rely on the
// latter: they edit the units of a fresh copy in place, and a copied UTF-8 form would still show
// the old text.
cString::cString(const cString& other) : cObjectBase(other), mLength(other.mLength) {
    if (other.mText) {
        mText = copyUnits(other.mText.get(), other.mLength);
        mCapacity = mLength;
    }
}

// Resetting the lengths along with the taken arrays leaves other a valid empty string without
// storage.
cString::cString(cString&& other) noexcept
    : cObjectBase(other),
      mText(std::move(other.mText)),
      mLength(std::exchange(other.mLength, 0)),
      mCapacity(std::exchange(other.mCapacity, 0)),
      mUtf8(std::move(other.mUtf8)),
      mUtf8Length(std::exchange(other.mUtf8Length, 0)) {}

cString::cString(const char* utf8) {
    assert(utf8 && "a string is never made from a null text");
    std::int32_t length = 0;
    auto text = utf8ToWide(utf8, checkedTextLength(std::strlen(utf8)), &length);
    adopt(std::move(text), length);
}

cString::cString(const char* utf8, std::int32_t byteOffset, std::int32_t byteCount) {
    assert(utf8 && "a string is never made from a null text");
    std::int32_t length = 0;
    auto text = utf8ToWide(utf8 + byteOffset, byteCount, &length);
    adopt(std::move(text), length);
}

// The text ends at its first NUL. The constructor with offset and count copies exactly count units
// instead, NULs included.
cString::cString(const char16_t* text) {
    assert(text && "a string is never made from a null text");
    const std::int32_t length = checkedTextLength(wideLength(text));
    adopt(copyUnits(text, length), length);
}

cString::cString(const char16_t* text, std::int32_t offset, std::int32_t count) {
    assert(text && "a string is never made from a null text");
    assert(count >= 0 && "a unit count is never negative");
    adopt(copyUnits(text + offset, count), count);
}

cString::cString(const std::string& utf8) {
    std::int32_t length = 0;
    auto text = utf8ToWide(utf8.data(), checkedTextLength(utf8.size()), &length);
    adopt(std::move(text), length);
}

// The byte is decoded as UTF-8, so only values up to 0x7F make a complete character on their own.
cString::cString(char byte) {
    std::int32_t length = 0;
    auto text = utf8ToWide(&byte, 1, &length);
    adopt(std::move(text), length);
}

cString::cString(const std::type_info& type) : cString(readableClassName(type)) {}

// Starts from u"" so that a count of zero or less still yields a string with storage.
cString::cString(const cString& text, std::int32_t count) : cString(u"") {
    if (count <= 0) return;
    // As many appends would: the repeated text is given storage too.
    text.ensureStorage();
    // The product is formed in 64 bits, where two 32-bit lengths cannot overflow, before it is
    // checked. "ab" taken 3 times gives 6, with copies at 0, 2 and 4.
    const std::int32_t total = checkedTextLength(std::uint64_t(text.mLength) * std::uint64_t(count));
    auto units = std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(total) + 1);
    for (std::int32_t i = 0; i < count; ++i)
        std::copy_n(text.mText.get(), text.mLength, units.get() + std::int64_t{i} * text.mLength);
    units[total] = 0;
    adopt(std::move(units), total);
}

cString::cString(double value, std::int32_t decimals) : cString(fixedText(value, decimals)) {}

cString::cString(float value) : cString(fixedText(value, 6)) {}

cString::cString(float value, std::int32_t decimals) : cString(fixedText(value, decimals)) {}

cString::cString(std::int32_t value) : cString(classicText([&](std::ostream& s) { s << value; })) {}

cString::cString(std::uint32_t value) : cString(classicText([&](std::ostream& s) { s << value; })) {}

cString::cString(std::uint64_t value) : cString(classicText([&](std::ostream& s) { s << value; })) {}

cString::~cString() = default;

// Expects length + 1 units with the terminator in place, or a null array with length 0. The
// capacity equals the length, so the next non-empty append has to grow. Listeners are not told;
// that is up to the caller.
void cString::adopt(std::unique_ptr<char16_t[]> text, std::int32_t length) {
    mText = std::move(text);
    mLength = length;
    mCapacity = length;
    mUtf8.reset();
    mUtf8Length = 0;
}

// The single unit is zero-initialised and serves as the terminator. Length and capacity stay 0, so
// the text itself does not change.
void cString::ensureStorage() const {
    if (!mText) {
        mText = std::make_unique<char16_t[]>(1);
    }
}

// Looks at the first unit and not at mLength: a text that starts with NUL counts as empty here,
// though isEmpty says otherwise.
bool cString::isTextEmpty() const {
    return !mText || mText[0] == 0;
}

bool cString::assign(const cString& other) {
    // wideLength below reads up to a NUL, so other needs an array first.
    other.ensureStorage();
    if (isTextEmpty() && other.isTextEmpty()) return true;
    // An equal text returns before anything is replaced, so pointers from wideChars and utf8 stay
    // valid and no listener runs. The new text is measured up to its first NUL.
    if (mText && wideLength(other.mText.get()) == static_cast<std::size_t>(mLength) &&
        std::equal(mText.get(), mText.get() + mLength, other.mText.get())) {
        return true;
    }
    if (!changed.hasListeners()) {
        setWideChars(other.mText.get(), other.mLength);
        return true;
    }
    // Listeners receive the old text, so it has to be copied before the units are replaced. The
    // branch above spares that copy when nobody listens.
    const cString previous(*this);
    setWideChars(other.mText.get(), other.mLength);
    changed.fire(*this, previous);
    return true;
}

// Goes through the virtual assign, so that a derived class such as cMultilingualString records the
// new text as well.
cString& cString::operator=(const cString& other) {
    assign(other);
    return *this;
}

void cString::setWideChars(const char16_t* units, std::int32_t count) {
    // The new array is made before the old one goes, so units may point into
    // this string's own text.
    std::unique_ptr<char16_t[]> text;
    std::int32_t length = 0;
    if (units) {
        // A negative count means the units are measured up to their NUL. Null units leave the
        // string without storage.
        length = count < 0 ? static_cast<std::int32_t>(wideLength(units)) : count;
        text = copyUnits(units, length);
    }
    adopt(std::move(text), length);
}

std::int32_t cString::length() const {
    return mLength;
}

bool cString::isEmpty() const {
    return mLength == 0;
}

// Never null. The pointer belongs to this string and holds until its text is next replaced or
// grown.
const char16_t* cString::wideChars() const {
    ensureStorage();
    return mText.get();
}

// Converts once and then returns the same pointer until the text changes, so a caller that needs
// the bytes for longer must copy them.
const char* cString::utf8() const {
    if (!mUtf8) mUtf8 = wideToUTF8(mText.get(), mLength, &mUtf8Length);
    return mUtf8.get();
}

std::int32_t cString::utf8Length() const {
    // Called for its side effect: the conversion is what sets mUtf8Length.
    utf8();
    return mUtf8Length;
}

// Built from the terminated pointer, so the result ends at the first NUL byte.
std::string cString::toStdString() const {
    if (mLength == 0) return {};
    return std::string(utf8());
}

// The caller owns the result, which is a terminated array even when this string has no storage.
std::unique_ptr<char16_t[]> cString::duplicateWideChars() const {
    if (!mText) return std::make_unique<char16_t[]>(1);
    return copyUnits(mText.get(), mLength);
}

// Hashes lowercased units modulo 2^32, so texts equal under equalsIgnoreCase get equal hashes.
// "Ab" and "ab" both give 97 * 31 + 98 = 3105. A change of mapping here must be made in
// compareIgnoreCase as well.
std::uint32_t cString::hashCode() const {
    std::uint32_t hash = 0;
    for (std::int32_t i = 0; i < mLength; ++i) hash = hash * 31 + toLowerUnit(mText[i]);
    return hash;
}

cString cString::toString() const {
    return cString(*this);
}

bool cString::operator==(const cString& other) const {
    if (isTextEmpty() && other.isTextEmpty()) return true;
    if (!mText || !other.mText) return false;
    return *this == other.mText.get();
}

// A null pointer and an empty text both equal an empty string. Otherwise other is measured up to
// its first NUL and must be exactly mLength units long, which also keeps std::equal inside both
// arrays.
bool cString::operator==(const char16_t* other) const {
    if (!other || other[0] == 0) return isTextEmpty();
    if (!mText) return false;
    return wideLength(other) == static_cast<std::size_t>(mLength) &&
           std::equal(mText.get(), mText.get() + mLength, other);
}

bool cString::operator==(const char* utf8Text) const {
    if (!utf8Text || utf8Text[0] == 0) return isTextEmpty();
    if (!mText) return false;
    return std::strcmp(utf8(), utf8Text) == 0;
}

bool cString::operator!=(const cString& other) const {
    return !(*this == other);
}

cString cString::concat(const cString& other) const {
    if (!mText && !other.mText) return cString();
    ensureStorage();
    other.ensureStorage();
    // Added in 64 bits, so two long texts cannot wrap around before the check.
    const std::int32_t total = checkedTextLength(std::uint64_t(mLength) + std::uint64_t(other.mLength));
    auto units = std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(total) + 1);
    std::copy_n(mText.get(), mLength, units.get());
    // One unit more than the length is copied, which brings the terminator along: "ab" and "cd"
    // fill 5 units for a total of 4.
    std::copy_n(other.mText.get(), other.mLength + 1, units.get() + mLength);
    cString result;
    result.adopt(std::move(units), total);
    return result;
}

cString cString::operator+(const cString& other) const {
    return concat(other);
}

cString cString::operator+(const char16_t* other) const {
    return concat(cString(other));
}

cString cString::operator+(const char* utf8Text) const {
    return concat(cString(utf8Text));
}

cString operator+(const char* utf8, const cString& text) {
    return cString(utf8).concat(text);
}

cString operator+(const char16_t* text, const cString& other) {
    return cString(text).concat(other);
}

cString& cString::operator+=(const cString& other) {
    // A class that overrides assign must see every change of the text.
    if (typeid(*this) != typeid(cString)) {
        assign(concat(other));
        return *this;
    }
    // Storage and no-change decisions as concat followed by assign make them:
    // concat gives both strings storage unless both are without, and assign
    // measures the new text up to its first NUL, so an appended text that
    // starts with NUL, or a text that does, changes nothing.
    if (!mText && !other.mText) return *this;
    ensureStorage();
    other.ensureStorage();
    if (other.mLength == 0 || other.mText[0] == 0 || (mLength > 0 && mText[0] == 0)) return *this;
    if (changed.hasListeners()) {
        appendNotifying(other);
        return *this;
    }
    appendUnits(other.mText.get(), other.mLength);
    return *this;
}

// The copy is taken before the append, and only on this path, so an append without listeners never
// duplicates the existing text.
void cString::appendNotifying(const cString& other) {
    const cString previous(*this);
    appendUnits(other.mText.get(), other.mLength);
    changed.fire(*this, previous);
}

void cString::appendUnits(const char16_t* units, std::int32_t count) {
    const std::int32_t total = checkedTextLength(std::uint64_t(mLength) + std::uint64_t(count));
    if (total > mCapacity) {
        growAndAppend(units, count);
        return;
    }
    // Into the spare units: units of this string's own lie before them, so
    // the ranges never overlap.
    std::copy_n(units, count, mText.get() + mLength);
    mLength = total;
    mText[mLength] = 0;
    mUtf8.reset();
    mUtf8Length = 0;
}

void cString::growAndAppend(const char16_t* units, std::int32_t count) {
    const std::int64_t total = checkedTextLength(std::uint64_t(mLength) + std::uint64_t(count));
    // At least doubling keeps many small appends linear overall: from capacity 8, a total of 9
    // gives 16, while a total of 20 gives 20. The 64-bit arithmetic keeps the doubling from
    // overflowing before the cap applies.
    const std::int64_t capacity = std::min(std::max(total, std::int64_t{mCapacity} * 2), kLongestText);
    auto grown = std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(capacity) + 1);
    std::copy_n(mText.get(), mLength, grown.get());
    // Before the old array goes: the units may be this string's own.
    std::copy_n(units, count, grown.get() + mLength);
    grown[total] = 0;
    mText = std::move(grown);
    mCapacity = static_cast<std::int32_t>(capacity);
    mLength = static_cast<std::int32_t>(total);
    mUtf8.reset();
    mUtf8Length = 0;
}

cString& cString::operator+=(const char* utf8Text) {
    return *this += cString(utf8Text);
}

cString& cString::operator+=(char byte) {
    return *this += cString(byte);
}

void cString::appendShaderReturn() {
    *this += u"//RETURN\r\n}\r\n";
}

std::int32_t cString::compare(const cString& other) const {
    ensureStorage();
    other.ensureStorage();
    return compareUnits(mText.get(), mLength, other.mText.get(), other.mLength, plainUnit);
}

// Both sides are lowercased, which also moves letters relative to other characters: "_" (0x5F)
// follows "Z" (0x5A) in compare but precedes it here, where "Z" counts as 0x7A.
std::int32_t cString::compareIgnoreCase(const cString& other) const {
    ensureStorage();
    other.ensureStorage();
    return compareUnits(mText.get(), mLength, other.mText.get(), other.mLength, toLowerUnit);
}

bool cString::equals(const cString& other) const {
    return compare(other) == 0;
}

bool cString::equalsIgnoreCase(const cString& other) const {
    return compareIgnoreCase(other) == 0;
}

bool cString::operator<(const cString& other) const {
    return compare(other) < 0;
}

// A negative start searches from the beginning; one at or past the end finds nothing.
std::int32_t cString::indexOf(char16_t unit, std::int32_t start) const {
    ensureStorage();
    for (std::int32_t i = std::max(start, 0); i < mLength; ++i)
        if (mText[i] == unit) return i;
    return -1;
}

std::int32_t cString::indexOf(const cString& other) const {
    return indexOf(other, 0, mLength);
}

// limit bounds where a match starts, not where it ends. In "abcabc", "abc" searched from 1 is
// found at 3, so limit 4 returns 3 and limit 3 returns -1.
std::int32_t cString::indexOf(const cString& other, std::int32_t first, std::int32_t limit) const {
    if (!mText && !other.mText) return -1;
    ensureStorage();
    other.ensureStorage();
    // The empty text is never found. replaceAll depends on this: a match of length 0 would not
    // move its position forward, and its loop would not end.
    if (other.mLength == 0) return -1;
    const std::u16string_view text(mText.get(), mLength);
    const std::int32_t start = std::max(first, 0);
    if (start >= mLength) return -1;
    const auto found = text.find(std::u16string_view(other.mText.get(), other.mLength), start);
    if (found == std::u16string_view::npos) return -1;
    const auto index = static_cast<std::int32_t>(found);
    return index < limit ? index : -1;
}

std::int32_t cString::indexOfIgnoreCase(const cString& other) const {
    if (!mText && !other.mText) return -1;
    ensureStorage();
    other.ensureStorage();
    if (other.mLength == 0) return -1;
    for (std::int32_t i = 0; i + other.mLength <= mLength; ++i)
        if (matchesAt(other, i, true)) return i;
    return -1;
}

std::int32_t cString::lastIndexOf(const cString& other) const {
    return lastIndexOf(other, mLength - 1);
}

// from is the last index at which a match may start: in "abab", "ab" from 1 gives 0 and from 2
// gives 2. Values past the end are lowered to the last unit, and negative ones find nothing.
std::int32_t cString::lastIndexOf(const cString& other, std::int32_t from) const {
    if (!mText && !other.mText) return -1;
    ensureStorage();
    other.ensureStorage();
    const std::int32_t start = std::min(from, mLength - 1);
    if (other.mLength == 0 || start < 0) return -1;
    const std::u16string_view text(mText.get(), mLength);
    const auto found = text.rfind(std::u16string_view(other.mText.get(), other.mLength), start);
    return found == std::u16string_view::npos ? -1 : static_cast<std::int32_t>(found);
}

bool cString::contains(const cString& other) const {
    return indexOf(other) >= 0;
}

bool cString::matchesAt(const cString& other, std::int32_t index, bool ignoreCase) const {
    if (!mText || !other.mText) return false;
    // Callers may pass any index; endsWith passes a negative one when other is the longer text.
    // The sum is 64-bit, so a large index cannot wrap and pass the test.
    if (index < 0 || std::int64_t{index} + other.mLength > mLength) return false;
    const char16_t* here = mText.get() + index;
    const char16_t* there = other.mText.get();
    if (!ignoreCase) return std::equal(there, there + other.mLength, here);
    for (std::int32_t i = 0; i < other.mLength; ++i)
        if (toLowerUnit(here[i]) != toLowerUnit(there[i])) return false;
    return true;
}

bool cString::regionMatches(const cString& other, std::int32_t index) const {
    return matchesAt(other, index, false);
}

bool cString::regionMatchesIgnoreCase(const cString& other, std::int32_t index) const {
    return matchesAt(other, index, true);
}

bool cString::startsWith(const cString& other) const {
    return regionMatches(other, 0);
}

bool cString::startsWithIgnoreCase(const cString& other) const {
    return regionMatchesIgnoreCase(other, 0);
}

bool cString::endsWith(const cString& other) const {
    return regionMatches(other, mLength - other.mLength);
}

bool cString::endsWithIgnoreCase(const cString& other) const {
    return regionMatchesIgnoreCase(other, mLength - other.mLength);
}

// last is inclusive: "abcdef" from 2 to 4 gives 3 units, "cde". A last beyond the end is lowered
// to the final unit, while a first outside the text or after last gives the empty text.
cString cString::substring(std::int32_t first, std::int32_t last) const {
    if (!mText || first < 0 || first >= mLength || last < first) return cString();
    last = std::min(last, mLength - 1);
    return cString(mText.get(), first, last - first + 1);
}

cString cString::substring(std::int32_t first) const {
    return substring(first, mLength - 1);
}

cString cString::replace(char16_t unit, char16_t replacement) const {
    if (!mText) return cString(u"");
    cString result(*this);
    std::replace(result.mText.get(), result.mText.get() + result.mLength, unit, replacement);
    return result;
}

// Searches the original text only, from left to right, and never looks into inserted replacements:
// "aaa" with "aa" replaced by "a" gives "aa".
cString cString::replaceAll(const cString& find, const cString& replacement) const {
    std::u16string result;
    std::int32_t position = 0;
    for (std::int32_t at = indexOf(find, 0, mLength); at >= 0; at = indexOf(find, position, mLength)) {
        result.append(mText.get() + position, mText.get() + at);
        if (replacement.mText) result.append(replacement.mText.get(), replacement.mLength);
        position = at + find.mLength;
    }
    if (mText) result.append(mText.get() + position, mText.get() + mLength);
    return fromUnits(result);
}

cString cString::toLower() const {
    cString result(*this);
    for (std::int32_t i = 0; i < result.mLength; ++i) result.mText[i] = toLowerUnit(result.mText[i]);
    return result;
}

// Maps unit by unit, so the length never changes; a letter whose full uppercase form is longer,
// such as ß, stays as it is.
cString cString::toUpper() const {
    cString result(*this);
    for (std::int32_t i = 0; i < result.mLength; ++i) result.mText[i] = toUpperUnit(result.mText[i]);
    return result;
}

cString cString::trimLeft() const {
    std::int32_t leading = 0;
    while (leading < mLength && isWhitespaceChar(mText[leading])) ++leading;
    return leading == 0 ? cString(*this) : substring(leading);
}

cString cString::trimRight() const {
    std::int32_t trailing = 0;
    while (trailing < mLength && isWhitespaceChar(mText[mLength - 1 - trailing])) ++trailing;
    // In "ab  " the count is 2 and the last kept index 1. When all units are whitespace the index
    // becomes -1, for which substring returns the empty text.
    return trailing == 0 ? cString(*this) : substring(0, mLength - 1 - trailing);
}

cString cString::trim() const {
    return trimLeft().trimRight();
}

cString cString::removeWhitespace() const {
    std::u16string result;
    for (std::int32_t i = 0; i < mLength; ++i)
        if (!isWhitespaceChar(mText[i])) result.push_back(mText[i]);
    return result.empty() ? cString() : fromUnits(result);
}

cString cString::lineBreak() {
    return cString(u"\r\n");
}

// Accepts CR LF, CR or LF as the target; for any other the result is the empty text, not the
// unchanged one.
cString cString::convertLineEndings(const cString& lineBreak) const {
    const std::string_view target = lineBreak.utf8();
    if (target == "\r\n") {
        std::u16string result;
        for (std::int32_t i = 0; i < mLength; ++i) {
            const char16_t unit = mText[i];
            if (unit == u'\r' || unit == u'\n') {
                result += u"\r\n";
                // Skips the LF of a pair, so CR LF counts as one break and text already in this
                // form comes out the same.
                if (unit == u'\r' && i + 1 < mLength && mText[i + 1] == u'\n') ++i;
            } else {
                result.push_back(unit);
            }
        }
        return fromUnits(result);
    }
    // Pairs are replaced first. Were single units replaced first, each CR LF would end up as two
    // breaks.
    if (target == "\r") return replaceAll(u"\r\n", u"\r").replaceAll(u"\n", u"\r");
    if (target == "\n") return replaceAll(u"\r\n", u"\n").replaceAll(u"\r", u"\n");
    return cString(u"");
}

cString cString::toCRLF() const {
    return convertLineEndings(u"\r\n");
}

bool cString::isWhitespace() const {
    // An empty text is not whitespace, and returning here also keeps a missing array out of the
    // scan below.
    if (mLength == 0) return false;
    return std::all_of(mText.get(), mText.get() + mLength, isWhitespaceChar);
}

cString cString::format(const char* formatText, ...) {
    std::va_list args;
    va_start(args, formatText);
    cString result = vformat(formatText, args);
    va_end(args);
    return result;
}

cString cString::vformat(const char* formatText, std::va_list args) {
    std::va_list counting;
    // The measuring pass uses up its argument list, so it gets a copy and leaves args for the
    // writing pass.
    va_copy(counting, args);
    const int needed = host::vformatClassic(nullptr, 0, formatText, counting);
    va_end(counting);
    if (needed < 0) return cString(u"");
    // The measured size excludes the terminator: "%d" with 42 needs 2 bytes and gets a buffer of
    // 3.
    const auto size = static_cast<std::size_t>(needed) + 1;
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    host::vformatClassic(buffer.get(), size, formatText, args);
    return cString(buffer.get());
}

cString cString::formatWide(const char16_t* formatText, ...) {
    std::va_list args;
    va_start(args, formatText);
    cString result = vformatWide(formatText, args);
    va_end(args);
    return result;
}

cString cString::vformatWide(const char16_t* formatText, std::va_list args) {
    std::u16string text;
    if (!detail::formatWideText(text, formatText, args)) return cString(u"");
    return cString(text.c_str());
}

cString cString::toHex(std::int32_t value) {
    // Converting to 32 unsigned bits before widening keeps -1 at "0xFFFFFFFF"; widening the signed
    // value directly would extend the sign to 16 digits.
    return cString(hexText(static_cast<std::uint32_t>(value)));
}

cString cString::toHex(std::int64_t value) {
    return cString(hexText(static_cast<std::uint64_t>(value)));
}

std::int32_t cString::toInt() const {
    return wideToInt(wideChars());
}

// Hexadecimal input may carry a 0x prefix: "0x1F" gives 31. The result is signed, so "FFFFFFFF" is
// too large and gives 2147483647.
std::int32_t cString::parseInt(bool hexadecimal) const {
    if (isEmpty()) return 0;
    std::istringstream stream(utf8());
    stream.imbue(std::locale::classic());
    if (hexadecimal) stream >> std::hex;
    // Extraction stores 0 when it reads nothing and the nearest limit when
    // the number is too large.
    int value = 0;
    stream >> value;
    return value;
}

bool cString::openInBrowser(host::HWND) const {
    // The desktop's opener would also run a local program, a launcher file
    // or any handler a scheme names: a link (from a dataset, a page) may only
    // reach a browser or a mail program.
    const std::string link = toStdString();
    const auto hasScheme = [&](std::string_view scheme) {
        return link.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), link.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (!hasScheme("http://") && !hasScheme("https://") && !hasScheme("mailto:")) return false;
    // Reports whether the opener returned a non-null result, not whether the page was shown.
    return host::openDocument(link, std::string()) != nullptr;
}

}  // namespace zemCore
