#pragma once

#include "core/EventBase.h"
#include "core/cObjectBase.h"
#include "host/window/handles.h"

#include <concepts>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace zemCore {

// The one text type of the system: every name, message, path, key and label.
// The text is held as UTF-16 code units in an array of at least length + 1
// units, a NUL right after the text; a UTF-8 copy for the narrow side (files,
// JSON, narrow formats) is made on first request and kept until the text
// changes. Text operations work on single code units; none looks at surrogate
// pairs.
//
// Appending grows the array geometrically and writes in place, so that a
// text built from n pieces costs time in proportion to its length, not to n
// times it. Every other change, and every copy, makes an array of exactly
// length + 1 units.
//
// A string is either without storage (no array: made by the default
// constructor, by copying one, by an empty substring) or has an array, which
// may hold no text. The two are equal and hash alike; only the region tests
// (regionMatches, startsWith, endsWith and their case-insensitive forms) tell
// them apart. Comparing, searching, concatenating and wideChars give a string
// without storage an empty array first, even through a const reference.
//
// Assignment is observable: `changed` fires when it really changes the text.
// No lock: since even reading may give storage or make the UTF-8 copy, the
// owner of a string that several threads use serialises access. `changed`
// fires on the assigning thread.
class cString : public cObjectBase {
public:
    // Receives the string and a copy of its previous text. Listeners are
    // never copied with the string.
    EventBase<cString&, const cString&> changed;

    cString();
    cString(const cString& other);
    // The source is left without storage; its listeners stay with it.
    cString(cString&& other) noexcept;
    // Text pointers must not be null. UTF-8 input never fails: each
    // ill-formed part becomes U+FFFD.
    cString(const char* utf8);
    cString(const char* utf8, std::int32_t byteOffset, std::int32_t byteCount);
    cString(const char16_t* text);
    cString(const char16_t* text, std::int32_t offset, std::int32_t count);
    // All of its bytes, NULs included, read as UTF-8.
    cString(const std::string& utf8);
    // The byte read as UTF-8: a byte of 0x80 or above alone gives U+FFFD.
    explicit cString(char byte);
    // "true" or "false"; only a real bool, so that no stray pointer becomes one.
    template <std::same_as<bool> Bool>
    explicit cString(Bool value) : cString(value ? "true" : "false") {}
    // The readable class name of the type, without "class", "__ptr64" and
    // spaces ("zemCore::cArray<int,float>").
    explicit cString(const std::type_info& type);
    // text repeated count times; the empty text when count is 0 or less.
    cString(const cString& text, std::int32_t count);

    // Numbers in the "C" conventions whatever the process locale: a point as
    // decimal separator, no grouping. Floating-point values in fixed notation
    // with exactly the given decimals (6 for a float without a count),
    // rounded from the exact value, no point when decimals is 0.
    explicit cString(double value, std::int32_t decimals);
    explicit cString(float value);
    explicit cString(float value, std::int32_t decimals);
    explicit cString(std::int32_t value);
    explicit cString(std::uint32_t value);
    explicit cString(std::uint64_t value);

    ~cString() override;

    // Replaces the text by other's. Compares first: an equal text changes
    // nothing, allocates nothing and fires nothing. The previous text is
    // copied only when `changed` has listeners. Always returns true.
    virtual bool assign(const cString& other);
    // Goes through the virtual assign, so a derived class's assign runs.
    cString& operator=(const cString& other);

    // Frees the text and the UTF-8 copy, then copies count units (count < 0:
    // up to the first NUL) and a terminator; null units leave the string
    // without storage. Fires nothing.
    void setWideChars(const char16_t* units, std::int32_t count);

    std::int32_t length() const;
    bool isEmpty() const;
    // Valid until the text next changes.
    const char16_t* wideChars() const;
    // Valid until the text next changes.
    const char* utf8() const;
    std::int32_t utf8Length() const;
    // The UTF-8 copy up to its first NUL.
    std::string toStdString() const;
    // The text and its terminator in a new array of the caller's.
    std::unique_ptr<char16_t[]> duplicateWideChars() const;

    // h = h * 31 + lower-case unit over the units, wrapping at 32 bits;
    // equal texts, and texts equal ignoring case, hash alike. 0 when empty.
    std::uint32_t hashCode() const override;
    cString toString() const override;

    // Case-sensitive, unit by unit. The other text is measured up to its
    // first NUL. An empty string equals a null pointer.
    bool operator==(const cString& other) const;
    bool operator==(const char16_t* other) const;
    bool operator==(const char* utf8) const;
    bool operator!=(const cString& other) const;

    // A new string holding this text and then other's; without storage when
    // both are.
    cString concat(const cString& other) const;
    cString operator+(const cString& other) const;
    cString operator+(const char16_t* other) const;
    cString operator+(const char* utf8) const;
    // As assigning this text followed by other's: `changed` fires when
    // listeners exist and the appended text is not empty; a derived class's
    // assign receives the whole new text. Self-append is allowed.
    cString& operator+=(const cString& other);
    cString& operator+=(const char* utf8);
    cString& operator+=(char byte);
    // Closes a generated shader function: appends "//RETURN\r\n}\r\n".
    void appendShaderReturn();

    // Ordinal comparison by unsigned unit value; -1, 0 or 1. A proper prefix
    // sorts first. The IgnoreCase forms compare lower-case units.
    std::int32_t compare(const cString& other) const;
    std::int32_t compareIgnoreCase(const cString& other) const;
    bool equals(const cString& other) const;
    bool equalsIgnoreCase(const cString& other) const;
    bool operator<(const cString& other) const;
    // The order in which the user's language sorts texts for display: case
    // ignored, runs of digits compared as numbers ("item2" before "item10").
    // 0 equal, 1 this text sorts first, 2 other sorts first. The language is
    // the current locale's at the first call in the process and stays so;
    // where it cannot be compared in, compareIgnoreCase decides. Texts end at
    // their first NUL. Defined with cLocale.
    std::int32_t compareLocalized(const cString& other) const;

    // Searches answer a unit index, or -1. An empty other string is never
    // found, and nothing is found when both strings are without storage.
    // The first index at or after start (negative: 0) holding the unit.
    std::int32_t indexOf(char16_t unit, std::int32_t start = 0) const;
    std::int32_t indexOf(const cString& other) const;
    // Only the index where other begins must lie in [first, limit); other
    // may run on past limit.
    std::int32_t indexOf(const cString& other, std::int32_t first, std::int32_t limit) const;
    std::int32_t indexOfIgnoreCase(const cString& other) const;
    std::int32_t lastIndexOf(const cString& other) const;
    // The greatest index no greater than from where other begins.
    std::int32_t lastIndexOf(const cString& other, std::int32_t from) const;
    bool contains(const cString& other) const;

    // Whether other's units stand here from index on. False whenever either
    // string is without storage; an empty other string with storage matches.
    bool regionMatches(const cString& other, std::int32_t index) const;
    bool regionMatchesIgnoreCase(const cString& other, std::int32_t index) const;
    bool startsWith(const cString& other) const;
    bool startsWithIgnoreCase(const cString& other) const;
    bool endsWith(const cString& other) const;
    bool endsWithIgnoreCase(const cString& other) const;

    // Units first to last inclusive, last clipped to the end; without storage
    // when the range holds nothing or this string is without storage.
    cString substring(std::int32_t first, std::int32_t last) const;
    cString substring(std::int32_t first) const;
    cString replace(char16_t unit, char16_t replacement) const;
    // Left to right, without overlap ("aa" by "b" in "aaa" gives "ba"); an
    // empty text to find leaves the copy unchanged.
    cString replaceAll(const cString& find, const cString& replacement) const;
    cString toLower() const;
    cString toUpper() const;
    // Whitespace is " \t\r\n" only (see isWhitespaceChar). A result with no
    // units left is without storage.
    cString trimLeft() const;
    cString trimRight() const;
    cString trim() const;
    cString removeWhitespace() const;
    // lineBreak is "\r\n", "\r" or "\n"; any other text gives the empty text.
    // Every lone carriage return, lone line feed and pair becomes lineBreak.
    cString convertLineEndings(const cString& lineBreak) const;
    cString toCRLF() const;
    // A new string holding "\r\n".
    static cString lineBreak();
    // Opens the text, an http, https or mailto link (scheme in any case), with
    // the desktop's opener; any other text opens nothing and gives false.
    // The owner window has no role on this desktop and may be null. True when
    // the opener could be started.
    bool openInBrowser(host::HWND owner) const;
    // False for the empty string.
    bool isWhitespace() const;

    // printf-style formatting in the "C" conventions. The narrow form reads
    // its format and every %s argument as UTF-8 (pass a cString as utf8()).
    // In the wide form %s and %ls take NUL-terminated UTF-16 text (pass a
    // cString as wideChars()) and %c and %lc one UTF-16 unit. The arguments
    // must match the format. A bad format gives the empty text.
    [[gnu::format(printf, 1, 2)]] static cString format(const char* formatText, ...);
    static cString vformat(const char* formatText, std::va_list args);
    static cString formatWide(const char16_t* formatText, ...);
    static cString vformatWide(const char16_t* formatText, std::va_list args);

    // "0x" and the two's-complement bits as upper-case hexadecimal digits
    // without leading zeros: -1 gives "0xFFFFFFFF".
    static cString toHex(std::int32_t value);
    static cString toHex(std::int64_t value);

    // The leading decimal integer after whitespace, as wideToInt reads it.
    std::int32_t toInt() const;
    // One int read by standard stream extraction from the UTF-8 text, in
    // hexadecimal when asked ("ff" gives 255); 0 when nothing can be read.
    std::int32_t parseInt(bool hexadecimal) const;

private:
    void adopt(std::unique_ptr<char16_t[]> text, std::int32_t length);
    // Write count units after the text, growing the array geometrically;
    // the units may lie in this string's own text.
    void appendUnits(const char16_t* units, std::int32_t count);
    void growAndAppend(const char16_t* units, std::int32_t count);
    // Appends and fires `changed` with a copy of the previous text.
    void appendNotifying(const cString& other);
    void ensureStorage() const;
    // No storage, or the first unit is NUL.
    bool isTextEmpty() const;
    bool matchesAt(const cString& other, std::int32_t index, bool ignoreCase) const;

    // Mutable because reading gives storage and makes the UTF-8 copy.
    mutable std::unique_ptr<char16_t[]> mText;
    std::int32_t mLength = 0;
    // Units the array holds before its terminator; 0 without storage.
    std::int32_t mCapacity = 0;
    mutable std::unique_ptr<char[]> mUtf8;
    mutable std::int32_t mUtf8Length = 0;
};

cString operator+(const char* utf8, const cString& text);
cString operator+(const char16_t* text, const cString& other);

// Space, tab, carriage return and line feed; nothing else.
bool isWhitespaceChar(char16_t unit);

}  // namespace zemCore
