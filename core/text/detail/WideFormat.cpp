/*
 * Walks a UTF-16 format, copying plain units and parsing each conversion into an sConversion. Text
 * conversions are measured and padded here; numeric ones are rebuilt as a narrow format and passed
 * to host::formatClassic, whose bytes are widened into the output. All helpers draw from one
 * argument list held by reference, so they must take arguments in format order: width, precision,
 * then value. The first failure ends the walk, leaving in the output whatever was already
 * appended.
 */
#include "core/text/detail/WideFormat.h"

#include "host/text/cformat.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zemCore::detail {

namespace {

// A va_list inside a struct can be handed to helpers by reference on every
// ABI (on some, va_list itself is an array type).
struct sArguments {
    std::va_list list;
};

// One parsed conversion. A "*" is already replaced by the number taken from the arguments, so
// nothing downstream needs to fetch it again.
struct sConversion {
    std::string flags;
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    std::string length;
    char conversion = 0;
};

bool isDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

// Digits of a width or precision; false when the number does not fit an int.
bool readNumber(const char16_t*& p, int& value) {
    long long number = 0;
    for (; isDigit(*p); ++p) {
        number = number * 10 + (*p - u'0');
        // Checked after every digit, so the number is at most INT_MAX before the next
        // multiplication and long long cannot overflow, however many digits follow.
        if (number > INT_MAX) return false;
    }
    value = static_cast<int>(number);
    return true;
}

// Reads what follows a '%' up to and including the conversion letter.
bool parseConversion(const char16_t*& p, sConversion& spec, sArguments& args) {
    for (; *p && std::u16string_view(u"-+ #0'").find(*p) != std::u16string_view::npos; ++p)
        spec.flags.push_back(static_cast<char>(*p));

    if (*p == u'*') {
        ++p;
        int width = va_arg(args.list, int);
        // A negative width argument means left alignment: -8 becomes the flag '-' and width 8.
        // INT_MIN is refused because its negation does not fit an int.
        if (width < 0) {
            if (width == INT_MIN) return false;
            spec.flags.push_back('-');
            width = -width;
        }
        spec.width = width;
    } else if (isDigit(*p)) {
        if (!readNumber(p, spec.width)) return false;
    }

    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            ++p;
            const int precision = va_arg(args.list, int);
            spec.precision = precision < 0 ? -1 : precision;  // negative: as if none was given
        } else {
            // A point without digits means precision 0, not no precision: "%.f" prints no
            // decimals.
            spec.precision = 0;
            if (!readNumber(p, spec.precision)) return false;
        }
    }

    // Longer modifiers first, so that "hh" is not read as "h".
    static constexpr const char* kLengths[] = {"hh", "h", "ll", "l", "j", "z", "t", "L"};
    for (const char* length : kLengths) {
        // The comparison stops at the first unit that differs, so it never reads past the format's
        // terminating NUL.
        std::size_t k = 0;
        while (length[k] && p[k] == static_cast<char16_t>(length[k])) ++k;
        if (!length[k]) {
            spec.length = length;
            p += k;
            break;
        }
    }

    if (!*p || std::u16string_view(u"diuxXocsfFeEgGaAp%").find(*p) == std::u16string_view::npos) return false;
    // Every accepted letter is ASCII, so the cast loses nothing. The pointer is left on the first
    // unit after the conversion.
    spec.conversion = static_cast<char>(*p++);
    return true;
}

// Rebuilds the conversion for the narrow formatter with its numbers written out: "%-*.3ld" with a
// width argument of 8 becomes "%-8.3ld".
std::string narrowSpec(const sConversion& spec) {
    std::string text = "%";
    text += spec.flags;
    if (spec.width >= 0) text += std::to_string(spec.width);
    if (spec.precision >= 0) {
        text += '.';
        text += std::to_string(spec.precision);
    }
    text += spec.length;
    text += spec.conversion;
    return text;
}

// The value passes through variable arguments, so T must be exactly the type that the length and
// conversion in spec announce; the callers pair them.
template <typename T>
bool appendFormatted(std::u16string& out, const std::string& spec, T value) {
    // The first call only measures; the second writes into a buffer with one more byte for the
    // NUL, which is not copied to the output.
    const int needed = host::formatClassic(nullptr, 0, spec.c_str(), value);
    if (needed < 0) return false;
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    host::formatClassic(buffer.data(), buffer.size(), spec.c_str(), value);
    // Numbers in the "C" conventions are ASCII, so each byte is one unit.
    for (int i = 0; i < needed; ++i) out.push_back(static_cast<unsigned char>(buffer[i]));
    return true;
}

void appendPadded(std::u16string& out, const sConversion& spec, std::u16string_view text) {
    const bool leftAligned = spec.flags.find('-') != std::string::npos;
    // Width is a minimum: "abc" with width 5 gets two spaces, and with width 2 stays whole.
    // Comparing before subtracting keeps the unsigned difference from wrapping.
    const std::size_t padding = spec.width > 0 && static_cast<std::size_t>(spec.width) > text.size()
                                    ? static_cast<std::size_t>(spec.width) - text.size()
                                    : 0;
    if (!leftAligned) out.append(padding, u' ');
    out.append(text);
    if (leftAligned) out.append(padding, u' ');
}

bool appendSigned(std::u16string& out, const sConversion& spec, sArguments& args) {
    const std::string narrow = narrowSpec(spec);
    const std::string& length = spec.length;
    // Types narrower than int arrive promoted to int, so "hh" and "h" must be read as int too. The
    // modifier stays in the narrow format, where the formatter converts the value back to the
    // short type.
    if (length.empty() || length == "hh" || length == "h") return appendFormatted(out, narrow, va_arg(args.list, int));
    if (length == "l") return appendFormatted(out, narrow, va_arg(args.list, long));
    if (length == "ll") return appendFormatted(out, narrow, va_arg(args.list, long long));
    if (length == "j") return appendFormatted(out, narrow, va_arg(args.list, std::intmax_t));
    if (length == "z") return appendFormatted(out, narrow, va_arg(args.list, std::make_signed_t<std::size_t>));
    if (length == "t") return appendFormatted(out, narrow, va_arg(args.list, std::ptrdiff_t));
    return false;
}

// Same scheme as appendSigned with the unsigned counterpart of each type; "L" falls through to
// false because it belongs to floating-point conversions.
bool appendUnsigned(std::u16string& out, const sConversion& spec, sArguments& args) {
    const std::string narrow = narrowSpec(spec);
    const std::string& length = spec.length;
    if (length.empty() || length == "hh" || length == "h")
        return appendFormatted(out, narrow, va_arg(args.list, unsigned int));
    if (length == "l") return appendFormatted(out, narrow, va_arg(args.list, unsigned long));
    if (length == "ll") return appendFormatted(out, narrow, va_arg(args.list, unsigned long long));
    if (length == "j") return appendFormatted(out, narrow, va_arg(args.list, std::uintmax_t));
    if (length == "z") return appendFormatted(out, narrow, va_arg(args.list, std::size_t));
    if (length == "t") return appendFormatted(out, narrow, va_arg(args.list, std::make_unsigned_t<std::ptrdiff_t>));
    return false;
}

bool appendFloating(std::u16string& out, const sConversion& spec, sArguments& args) {
    const std::string narrow = narrowSpec(spec);
    // A float argument arrives promoted to double, so no modifier and "l" read the same type; only
    // "L" changes what is taken from the list.
    if (spec.length.empty() || spec.length == "l") return appendFormatted(out, narrow, va_arg(args.list, double));
    if (spec.length == "L") return appendFormatted(out, narrow, va_arg(args.list, long double));
    return false;
}

bool appendText(std::u16string& out, const sConversion& spec, sArguments& args) {
    if (!spec.length.empty() && spec.length != "l") return false;
    if (spec.conversion == 'c') {
        // A char16_t is promoted to int when passed through "...", so it has to be fetched as int
        // and cut back to one unit.
        const auto unit = static_cast<char16_t>(va_arg(args.list, int));
        appendPadded(out, spec, std::u16string_view(&unit, 1));
        return true;
    }
    const char16_t* text = va_arg(args.list, const char16_t*);
    if (!text) text = u"(null)";
    // With a precision, no unit past it is read: the text need not end there.
    std::size_t count = 0;
    // Precision counts UTF-16 units: "%.2s" with "abc" gives "ab". The limit is tested before the
    // unit is read.
    const auto limit = spec.precision >= 0 ? static_cast<std::size_t>(spec.precision) : SIZE_MAX;
    while (count < limit && text[count] != 0) ++count;
    appendPadded(out, spec, std::u16string_view(text, count));
    return true;
}

bool appendConversion(std::u16string& out, const sConversion& spec, sArguments& args) {
    switch (spec.conversion) {
    // Writes one percent sign and takes no value from the list; a width or flag before it does not
    // affect the output.
    case '%':
        out.push_back(u'%');
        return true;
    case 'd':
    case 'i':
        return appendSigned(out, spec, args);
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return appendUnsigned(out, spec, args);
    case 'c':
    case 's':
        return appendText(out, spec, args);
    case 'p':
        return spec.length.empty() && appendFormatted(out, narrowSpec(spec), va_arg(args.list, void*));
    // parseConversion lets through only known letters, so what remains here is f, e, g, a and
    // their capitals.
    default:
        return appendFloating(out, spec, args);
    }
}

bool formatAll(std::u16string& out, const char16_t* format, sArguments& args) {
    for (const char16_t* p = format; *p;) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        ++p;
        sConversion spec;
        // The order matters: parsing moves p past the conversion and takes any "*" arguments
        // before appendConversion takes the value itself.
        if (!parseConversion(p, spec, args) || !appendConversion(out, spec, args)) return false;
    }
    return true;
}

}  // namespace

bool formatWideText(std::u16string& out, const char16_t* format, std::va_list args) {
    sArguments arguments;
    // Works on a copy, so the caller's list is not advanced; the copy must be closed by va_end
    // before returning, on failure as well.
    va_copy(arguments.list, args);
    const bool formatted = formatAll(out, format, arguments);
    va_end(arguments.list);
    return formatted;
}

}  // namespace zemCore::detail
