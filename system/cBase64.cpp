#include "system/cBase64.h"

#include "core/text/Base64.h"
#include "host/crypto/crypto.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <string>

namespace zemUtilities {

using zemCore::cBuffer;
using zemCore::cString;

namespace {

[[noreturn]] void throwInvalidBase64() {
    throw std::runtime_error("Input is not valid base64-encoded data.");
}

char paddingOf(bool urlSafe) {
    return urlSafe ? '.' : '=';
}

zemCore::sBase64Format encodingFormat(bool urlSafe) {
    return urlSafe ? zemCore::sBase64Format{zemCore::Base64Alphabet::UrlSafe, "."} : zemCore::base64Standard;
}

// The characters of the standard alphabet in the text, in order.
std::string base64CharactersOf(const cString& text) {
    std::string characters;
    for (std::int32_t i = nextBase64Char(text, 0); i >= 0; i = nextBase64Char(text, i + 1))
        characters.push_back(static_cast<char>(text.wideChars()[i]));
    return characters;
}

}  // namespace

std::string base64Encode(const unsigned char* bytes, std::size_t length, bool urlSafe) {
    return zemCore::encodeBase64(std::span(bytes, length), encodingFormat(urlSafe));
}

std::string insertLineBreaks(const std::string& text, std::size_t distance) {
    // A line of no characters would never end.
    if (distance == 0) return text;
    std::string broken;
    broken.reserve(text.size() + text.size() / distance);
    for (std::size_t line = 0; line < text.size(); line += distance) {
        if (line > 0) broken += '\n';
        broken.append(text, line, distance);
    }
    return broken;
}

std::string base64Decode(const std::string& text, bool removeLineBreaks) {
    std::string joined;
    if (removeLineBreaks) {
        joined = text;
        std::erase(joined, '\n');
    }
    const std::string& groups = removeLineBreaks ? joined : text;
    // Padding is optional, either padding character ends a group in either
    // alphabet, and the alphabets may be mixed.
    static constexpr zemCore::sBase64Format tolerant{zemCore::Base64Alphabet::Either, "=.",
                                                     zemCore::Base64Groups::Open};
    const zemCore::sBase64Decoded decoded = zemCore::decodeBase64(groups, tolerant);
    if (decoded.fault) throwInvalidBase64();
    return std::string(decoded.bytes.begin(), decoded.bytes.end());
}

int base64CharValue(char character) {
    const int value = zemCore::base64Value(character, zemCore::Base64Alphabet::Either);
    if (value < 0) throwInvalidBase64();
    return value;
}

std::int32_t nextBase64Char(const cString& text, std::int32_t start) {
    const char16_t* units = text.wideChars();
    for (std::int32_t i = std::max(start, 0); i < text.length(); ++i) {
        if (units[i] < 128 && zemCore::base64Value(static_cast<char>(units[i])) >= 0) return i;
    }
    return -1;
}

bool compareBase64Text(const cString& a, const cString& b) {
    // The texts are digests: the comparison takes as long wherever they
    // differ, so that its time tells nothing about a digest. Only the
    // counts of their Base64 characters may show.
    const std::string charactersA = base64CharactersOf(a);
    const std::string charactersB = base64CharactersOf(b);
    const auto bytesOf = [](const std::string& text) {
        return std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    };
    return host::constantTimeEquals(bytesOf(charactersA), bytesOf(charactersB));
}

cBase64::cBase64() = default;

cBase64::~cBase64() = default;

bool cBase64::encode(const unsigned char* bytes, int length, int options) {
    if (length < 0) return false;
    assert((bytes || length == 0) && "bytes to encode must be readable");
    const bool urlSafe = (options & UrlSafe) != 0;
    std::string text = base64Encode(bytes, static_cast<std::size_t>(length), urlSafe);
    if (options & LineBreaksEvery60) {
        text = insertLineBreaks(text, 60);
        text += '\n';
    } else if (options & LineBreaksEvery64) {
        text = insertLineBreaks(text, 64);
    } else if (options & LineBreaksEvery76) {
        text = insertLineBreaks(text, 76);
    }
    if (text.empty()) return false;
    if (options & NoPadding) std::erase(text, paddingOf(urlSafe));
    mText = cString(text);
    return true;
}

bool cBase64::encode(const unsigned char* bytes, int length, bool withoutLineBreaks) {
    return encode(bytes, length, withoutLineBreaks ? 0 : LineBreaksEvery60);
}

bool cBase64::encode(const cBuffer<unsigned char, int>& bytes, int options) {
    if (bytes.length() <= 0) return false;
    return encode(bytes.constData(), bytes.length(), options);
}

bool cBase64::encode(const cString& text, int options) {
    return encode(reinterpret_cast<const unsigned char*>(text.utf8()), text.utf8Length(), options);
}

bool cBase64::decode(const cString& text) {
    const cString withoutBlanks = text.replaceAll(cString(u" "), cString(u""));
    if (withoutBlanks.isEmpty()) return false;
    if (mBytes.length() > 0) std::memset(mBytes.data(), 0, static_cast<std::size_t>(mBytes.length()));
    const std::string utf8(withoutBlanks.utf8(), static_cast<std::size_t>(withoutBlanks.utf8Length()));
    std::string bytes = base64Decode(utf8, true);
    // Fewer bytes than text units: the count fits the buffer's length type.
    if (!mBytes.resize(static_cast<int>(bytes.size()))) throw std::bad_alloc();
    std::memcpy(mBytes.data(), bytes.data(), bytes.size());
    mByteString = std::move(bytes);
    return true;
}

std::optional<std::vector<unsigned char>> cBase64::decodedBytes() const {
    if (mBytes.length() <= 0) return std::nullopt;
    const unsigned char* bytes = mBytes.constData();
    return std::vector<unsigned char>(bytes, bytes + mBytes.length());
}

}  // namespace zemUtilities
