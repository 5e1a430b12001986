#pragma once

#include "geometry/cTriangleMeshBase.h"

#include "core/text/cString.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zemIO {
class cInputStream;
class cInputStreamProducer;
class cURI;
}  // namespace zemIO

namespace ulkGeometry::detail {

// The bytes of a stream, read whole by readRest.
class cStreamBytes {
public:
    std::string_view view() const { return {mBytes.get(), mSize}; }

private:
    friend cStreamBytes readRest(zemIO::cInputStream& stream, std::string_view before);

    // To a block of at least that many bytes, keeping those held.
    void grow(std::size_t capacity);

    std::unique_ptr<char[]> mBytes;
    std::size_t mSize = 0;
    std::size_t mCapacity = 0;
};

// Reads what is left of the stream into one block of what the stream says
// it holds (up to 1 GiB), so that a file costs a single allocation and no
// copying as it grows. Only the bytes the stream really gives are kept: a
// stream that claims more than it has costs address space, not memory, and
// one that has more than it claims still gives all of it. The stream reads
// straight into the block, behind the bytes `before` (those a reader already
// took from the stream).
cStreamBytes readRest(zemIO::cInputStream& stream, std::string_view before = {});

// White space in the "C" conventions (space, tab, line feed, vertical tab,
// form feed, carriage return), without a library call per character.
inline bool isSpace(char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

// An index that refers to nothing: no texture, normal or material given, no
// default made yet.
inline constexpr std::uint32_t None = 0xFFFFFFFFu;

// The blank-separated words of a line, as views into it, in place of what
// words held: a reader reusing one vector allocates nothing per line.
void wordsOf(std::string_view line, std::vector<std::string_view>& words);
inline std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    wordsOf(line, words);
    return words;
}

// Throws cExceptionBase "'name' line 12: what" (or "byte 345" for binary
// data; just "'name': what" for neither).
[[noreturn]] void failAtLine(const zemCore::cString& name, std::uint64_t line, const std::string& what);
[[noreturn]] void failAtByte(const zemCore::cString& name, std::uint64_t offset, const std::string& what);

// Numbers in the "C" conventions, the whole token or nothing.
template <typename T>
bool parseNumber(std::string_view token, T& value) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return error == std::errc() && end == token.data() + token.size();
}

// The URI of a file that the file `name` refers to by `reference`: relative
// references (backslashes taken as '/') from the folder of `name`. Throws
// cExceptionBase naming both for a reference that leaves that folder.
zemIO::cURI referencedURI(const zemCore::cString& name, const std::string& reference);

// The image through the installed loader; null when no loader is installed
// or the producer cannot open the file.
cTriangleMeshBase::Image loadReferencedImage(zemIO::cInputStreamProducer* producer, const zemIO::cURI& uri);

// Moves the positions, triangles and attributes of source into target in
// place of its own, and recomputes target's bounds; the rest of target (its
// name, flag, images and counters) stays.
void replaceGeometry(cTriangleMeshBase& target, cTriangleMeshBase& source);

// Opens name through the producer, or throws "Could not open 'name'.".
std::unique_ptr<zemIO::cInputStream> openNamed(zemIO::cInputStreamProducer& producer, const zemCore::cString& name);

}  // namespace ulkGeometry::detail
