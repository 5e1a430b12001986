#include "geometry/cPlyMeshIO.h"

#include "geometry/detail/MeshReading.h"
#include "geometry/detail/cTextBlock.h"

#include "io/cInputStream.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ulkGeometry {

using zemCore::cString;
using zemMath::Color3;
using zemMath::Vector2;
using zemMath::Vector3;

namespace {

enum class Type { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

std::size_t sizeOf(Type type) {
    switch (type) {
        case Type::Int8:
        case Type::UInt8: return 1;
        case Type::Int16:
        case Type::UInt16: return 2;
        case Type::Int32:
        case Type::UInt32:
        case Type::Float32: return 4;
        case Type::Float64: return 8;
    }
    return 1;
}

bool typeNamed(std::string_view name, Type& type) {
    static const struct {
        const char* name;
        Type type;
    } names[] = {{"char", Type::Int8},     {"int8", Type::Int8},       {"uchar", Type::UInt8},  {"uint8", Type::UInt8},
                 {"short", Type::Int16},   {"int16", Type::Int16},     {"ushort", Type::UInt16}, {"uint16", Type::UInt16},
                 {"int", Type::Int32},     {"int32", Type::Int32},     {"uint", Type::UInt32},  {"uint32", Type::UInt32},
                 {"float", Type::Float32}, {"float32", Type::Float32}, {"double", Type::Float64},
                 {"float64", Type::Float64}};
    for (const auto& n : names)
        if (name == n.name) {
            type = n.type;
            return true;
        }
    return false;
}

// The largest value of an integer type, by which colours are scaled; 1 for
// floating types.
double colourScale(Type type) {
    switch (type) {
        case Type::Int8: return 127.0;
        case Type::UInt8: return 255.0;
        case Type::Int16: return 32767.0;
        case Type::UInt16: return 65535.0;
        case Type::Int32: return 2147483647.0;
        case Type::UInt32: return 4294967295.0;
        default: return 1.0;
    }
}

// What a vertex property is used for.
enum class Role { None, X, Y, Z, NX, NY, NZ, Red, Green, Blue, U, V, Indices };

struct sProperty {
    std::string name;
    Type type = Type::Float32;
    bool isList = false;
    Type countType = Type::UInt8;
    Role role = Role::None;
};

struct sElement {
    std::string name;
    std::uint64_t count = 0;
    std::vector<sProperty> properties;
};

enum class Format { Ascii, LittleEndian, BigEndian };

// A value read from the file as messages show it: any double, NaN and the
// infinities included, in the "C" conventions.
std::string numberText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

Role roleOf(std::string_view element, std::string_view property) {
    if (element == "vertex") {
        static const struct {
            const char* name;
            Role role;
        } roles[] = {{"x", Role::X},         {"y", Role::Y},         {"z", Role::Z},       {"nx", Role::NX},
                     {"ny", Role::NY},       {"nz", Role::NZ},       {"red", Role::Red},   {"green", Role::Green},
                     {"blue", Role::Blue},   {"s", Role::U},         {"t", Role::V},       {"u", Role::U},
                     {"v", Role::V},         {"texture_u", Role::U}, {"texture_v", Role::V}, {"texture_s", Role::U},
                     {"texture_t", Role::V}};
        for (const auto& r : roles)
            if (property == r.name) return r.role;
    }
    if (element == "face" && (property == "vertex_indices" || property == "vertex_index")) return Role::Indices;
    return Role::None;
}

bool isIntegral(Type type) {
    return type != Type::Float32 && type != Type::Float64;
}

// Reads the values of the body, ASCII or binary, and says where it is. ASCII
// text streams through the block; binary data is read whole behind what the
// block already holds, offsets counting from the start of the file.
class cBody {
public:
    cBody(const cString& name, detail::cTextBlock& text, std::uint64_t headerBytes, Format format, std::uint64_t headerLines)
        : mName(name), mText(text), mBase(headerBytes), mFormat(format), mLine(headerLines + 1),
          mSwap((format == Format::BigEndian) == (std::endian::native == std::endian::little)) {
        if (format != Format::Ascii) {
            mBytes = detail::readRest(text.stream(), text.held());
            mData = mBytes.view();
        }
    }

    double value(Type type) {
        if (mFormat == Format::Ascii) return asciiValue(type);
        switch (type) {
            case Type::Int8: return binary<std::int8_t>();
            case Type::UInt8: return binary<std::uint8_t>();
            case Type::Int16: return binary<std::int16_t>();
            case Type::UInt16: return binary<std::uint16_t>();
            case Type::Int32: return binary<std::int32_t>();
            case Type::UInt32: return binary<std::uint32_t>();
            case Type::Float32: return binary<float>();
            case Type::Float64: return binary<double>();
        }
        return 0;
    }

    // True when the bytes still to read are known exactly: always for binary
    // data, for text once the stream has given its last byte. Until then a
    // count is only bounded by what the stream tells, which may be wrong
    // either way, and the values end where the data does.
    bool isExact() const { return mFormat != Format::Ascii || mText.ended(); }
    // How many entries of so many values and bytes can still come (as far
    // as known): a binary value takes its bytes, an ASCII one at least a
    // character and a space.
    std::uint64_t room(std::size_t bytesPerEntry, std::size_t valuesPerEntry) {
        if (mFormat == Format::Ascii) return (mText.told() / 2 + 1) / std::max<std::size_t>(valuesPerEntry, 1);
        return remaining() / std::max<std::size_t>(bytesPerEntry, 1);
    }

    [[noreturn]] void fail(const std::string& what) const {
        if (mFormat == Format::Ascii) detail::failAtLine(mName, mLine, what);
        detail::failAtByte(mName, mBase + mPosition, what);
    }

private:
    std::size_t remaining() const { return mData.size() - mPosition; }

    template <typename T>
    double binary() {
        if (remaining() < sizeof(T)) fail("the data ends early");
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, mData.data() + mPosition, sizeof(T));
        mPosition += sizeof(T);
        if (mSwap) std::reverse(bytes, bytes + sizeof(T));
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return static_cast<double>(value);
    }

    // The next blank-separated word, whole: one that reaches the end of the
    // block is read again once more of the stream is behind it.
    std::string_view token() {
        for (;;) {
            const char* position = mText.begin();
            const char* const end = mText.end();
            while (position < end && detail::isSpace(*position)) {
                if (*position == '\n') ++mLine;
                ++position;
            }
            const char* const start = position;
            while (position < end && !detail::isSpace(*position)) ++position;
            if (position < end || mText.ended()) {
                mText.skipTo(position);
                return {start, static_cast<std::size_t>(position - start)};
            }
            mText.skipTo(start);
            mText.refill();
        }
    }

    double asciiValue(Type type) {
        const std::string_view token = this->token();
        if (token.empty()) fail("the data ends early");
        double value = 0;
        if (!isIntegral(type)) {
            if (!detail::parseNumber(token, value)) fail("'" + std::string(token) + "' is not a number");
        } else if (!plainInteger(token, value)) {
            long long integer = 0;
            if (!detail::parseNumber(token, integer)) fail("'" + std::string(token) + "' is not an integer");
            value = static_cast<double>(integer);
        }
        return value;
    }

    // Counts and indices, nearly every integer of a file: plain digits, too
    // few to overflow, read without the general parser; anything else
    // (signs, long numbers, errors) goes the general way.
    static bool plainInteger(std::string_view token, double& value) {
        if (token.size() > 18) return false;
        std::uint64_t integer = 0;
        for (const char c : token) {
            const auto digit = static_cast<unsigned char>(c - '0');
            if (digit > 9) return false;
            integer = integer * 10 + digit;
        }
        value = static_cast<double>(integer);
        return true;
    }

    const cString& mName;
    detail::cTextBlock& mText;
    detail::cStreamBytes mBytes;
    std::string_view mData;
    std::size_t mPosition = 0;
    std::uint64_t mBase;
    Format mFormat;
    std::uint64_t mLine;
    bool mSwap;
};

}  // namespace

void cPlyMeshIO::readMesh(cTriangleMesh& mesh, zemIO::cInputStream& stream, const cString& name) {
    detail::cTextBlock text(stream);

    // The header: lines of text up to "end_header".
    std::uint64_t line = 0;
    Format format = Format::Ascii;
    bool formatGiven = false, ended = false;
    std::vector<sElement> elements;
    std::vector<std::string_view> w;
    while (!ended) {
        std::string_view header;
        if (!text.line(header)) detail::failAtLine(name, line, "the header has no end_header");
        ++line;
        detail::wordsOf(header, w);
        if (line == 1) {
            if (w.size() != 1 || w[0] != "ply") detail::failAtLine(name, line, "not a PLY file");
            continue;
        }
        // Some writers put a line of free text without "comment" into the
        // header; like comments, lines of no known keyword are passed over.
        if (w.empty()) continue;
        const auto fail = [&](const std::string& what) { detail::failAtLine(name, line, what); };
        if (w[0] == "format") {
            if (w.size() != 3) fail("a format needs a kind and a version");
            if (w[1] == "ascii") format = Format::Ascii;
            else if (w[1] == "binary_little_endian") format = Format::LittleEndian;
            else if (w[1] == "binary_big_endian") format = Format::BigEndian;
            else fail("unknown format '" + std::string(w[1]) + "'");
            formatGiven = true;
        } else if (w[0] == "element") {
            sElement element;
            if (w.size() != 3 || !detail::parseNumber(w[2], element.count)) fail("an element needs a name and a count");
            element.name = std::string(w[1]);
            // The attribute arrays follow the vertices one to one, which a
            // second vertex element with other properties would break.
            for (const sElement& e : elements)
                if (e.name == element.name && element.name == "vertex") fail("a second vertex element");
            elements.push_back(element);
        } else if (w[0] == "property") {
            if (elements.empty()) fail("a property before any element");
            sProperty property;
            if (w.size() == 5 && w[1] == "list") {
                property.isList = true;
                if (!typeNamed(w[2], property.countType) || !typeNamed(w[3], property.type))
                    fail("unknown list property types");
                property.name = std::string(w[4]);
            } else if (w.size() == 3) {
                if (!typeNamed(w[1], property.type)) fail("unknown property type '" + std::string(w[1]) + "'");
                property.name = std::string(w[2]);
            } else {
                fail("a property needs a type and a name");
            }
            property.role = roleOf(elements.back().name, property.name);
            if ((property.role == Role::Indices) != property.isList) property.role = Role::None;
            elements.back().properties.push_back(property);
        } else if (w[0] == "end_header") {
            ended = true;
        }
    }
    if (!formatGiven) detail::failAtLine(name, line, "the header has no format");

    std::uint64_t vertexCount = 0;
    for (const sElement& e : elements)
        if (e.name == "vertex") vertexCount = e.count;
    if (vertexCount > 0xFFFFFFFEull) detail::failAtLine(name, line, "too many vertices");

    cTriangleMesh result;
    bool hasNormals = false, hasColours = false, hasUV = false;
    cBody body(name, text, text.lineBytes(), format, line);
    for (const sElement& element : elements) {
        // Each element needs at least a byte per property and value; an
        // element of no properties holds nothing and may not claim anything.
        std::size_t minimum = 0;
        for (const sProperty& p : element.properties) minimum += p.isList ? sizeOf(p.countType) : sizeOf(p.type);
        const std::uint64_t room = body.room(minimum, element.properties.size());
        if (element.count > 0 && (minimum == 0 || (body.isExact() && element.count > room)))
            body.fail("element '" + element.name + "' claims " + std::to_string(element.count) +
                      " entries, more than the data can hold");
        // Never more than the data can hold, so that a false count costs
        // no memory; the arrays grow past it if the stream understated.
        const std::uint64_t reserved = std::min(element.count, room);
        const bool isVertex = element.name == "vertex";
        const bool isFace = element.name == "face";
        if (isVertex) {
            for (const sProperty& p : element.properties) {
                hasNormals |= p.role == Role::NX || p.role == Role::NY || p.role == Role::NZ;
                hasColours |= p.role == Role::Red || p.role == Role::Green || p.role == Role::Blue;
                hasUV |= p.role == Role::U || p.role == Role::V;
            }
            result.vertices().reserve(reserved);
            if (hasNormals) result.normals().reserve(reserved);
            if (hasColours) result.colors().reserve(reserved);
            if (hasUV) result.textureCoordinates().reserve(reserved);
        }
        if (isFace) result.triangles().reserve(reserved);

        std::vector<std::uint32_t> polygon;
        for (std::uint64_t i = 0; i < element.count; ++i) {
            Vector3<float> position, normal;
            Color3<float> colour(1, 1, 1);
            Vector2<float> uv;
            for (const sProperty& p : element.properties) {
                if (p.isList) {
                    const double count = body.value(p.countType);
                    const bool fits = !body.isExact() || count <= static_cast<double>(body.room(sizeOf(p.type), 1));
                    if (!(count >= 0 && fits))
                        body.fail("a list of " + numberText(count) + " values, more than the data can hold");
                    const auto n = static_cast<std::uint64_t>(count);
                    if (p.role != Role::Indices || !isFace) {
                        for (std::uint64_t k = 0; k < n; ++k) body.value(p.type);
                        continue;
                    }
                    if (n < 3) body.fail("a face needs at least 3 corners");
                    polygon.clear();
                    const bool integral = isIntegral(p.type);
                    for (std::uint64_t k = 0; k < n; ++k) {
                        const double index = body.value(p.type);
                        if (!(index >= 0 && index < static_cast<double>(vertexCount)) ||
                            (!integral && index != std::floor(index)))
                            body.fail("vertex index " + numberText(index) + " is outside the " +
                                      std::to_string(vertexCount) + " vertices");
                        polygon.push_back(static_cast<std::uint32_t>(index));
                    }
                    for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
                        result.triangles().append({polygon[0], polygon[k], polygon[k + 1]});
                    continue;
                }
                const double v = body.value(p.type);
                if (!isVertex) continue;
                const float f = static_cast<float>(v);
                switch (p.role) {
                    case Role::X: position.x = f; break;
                    case Role::Y: position.y = f; break;
                    case Role::Z: position.z = f; break;
                    case Role::NX: normal.x = f; break;
                    case Role::NY: normal.y = f; break;
                    case Role::NZ: normal.z = f; break;
                    case Role::Red: colour.red = static_cast<float>(v / colourScale(p.type)); break;
                    case Role::Green: colour.green = static_cast<float>(v / colourScale(p.type)); break;
                    case Role::Blue: colour.blue = static_cast<float>(v / colourScale(p.type)); break;
                    case Role::U: uv.x = f; break;
                    case Role::V: uv.y = f; break;
                    default: break;
                }
            }
            if (isVertex) {
                result.vertices().append(position);
                if (hasNormals) result.normals().append(normal);
                if (hasColours) result.colors().append(colour);
                if (hasUV) result.textureCoordinates().append(uv);
            }
        }
    }
    detail::replaceGeometry(mesh, result);
}

}  // namespace ulkGeometry
