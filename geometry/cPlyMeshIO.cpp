#include "geometry/cPlyMeshIO.h"

#include "geometry/detail/MeshReading.h"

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

// Reads the values of the body, ASCII or binary, and says where it is.
class cBody {
public:
    cBody(const cString& name, std::string_view data, std::size_t start, Format format, std::uint64_t headerLines)
        : mName(name), mData(data), mPosition(start), mFormat(format), mLine(headerLines + 1),
          mSwap((format == Format::BigEndian) == (std::endian::native == std::endian::little)) {}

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

    // The bytes still to read: a bound for counts.
    std::size_t remaining() const { return mData.size() - mPosition; }
    // How many entries of so many values and bytes can still come: a binary
    // value takes its bytes, an ASCII one at least a character and a space.
    std::uint64_t room(std::size_t bytesPerEntry, std::size_t valuesPerEntry) const {
        if (mFormat == Format::Ascii) return (remaining() / 2 + 1) / std::max<std::size_t>(valuesPerEntry, 1);
        return remaining() / std::max<std::size_t>(bytesPerEntry, 1);
    }

    [[noreturn]] void fail(const std::string& what) const {
        if (mFormat == Format::Ascii) detail::failAtLine(mName, mLine, what);
        detail::failAtByte(mName, mPosition, what);
    }

private:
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

    double asciiValue(Type type) {
        const char* const data = mData.data();
        const std::size_t size = mData.size();
        std::size_t position = mPosition;
        while (position < size && detail::isSpace(data[position])) {
            if (data[position] == '\n') ++mLine;
            ++position;
        }
        const std::size_t start = position;
        while (position < size && !detail::isSpace(data[position])) ++position;
        mPosition = position;
        const std::string_view token(data + start, position - start);
        if (token.empty()) fail("the data ends early");
        double value = 0;
        if (!isIntegral(type)) {
            if (!detail::parseNumber(token, value)) fail("'" + std::string(token) + "' is not a number");
        } else {
            long long integer = 0;
            if (!detail::parseNumber(token, integer)) fail("'" + std::string(token) + "' is not an integer");
            value = static_cast<double>(integer);
        }
        return value;
    }

    const cString& mName;
    std::string_view mData;
    std::size_t mPosition;
    Format mFormat;
    std::uint64_t mLine;
    bool mSwap;
};

}  // namespace

void cPlyMeshIO::readMesh(cTriangleMesh& mesh, zemIO::cInputStream& stream, const cString& name) {
    const detail::cStreamBytes bytes = detail::readRest(stream);
    const std::string_view data = bytes.view();

    // The header: lines of text up to "end_header".
    std::size_t position = 0;
    std::uint64_t line = 0;
    Format format = Format::Ascii;
    bool formatGiven = false, ended = false;
    std::vector<sElement> elements;
    std::vector<std::string_view> w;
    while (!ended) {
        if (position >= data.size()) detail::failAtLine(name, line, "the header has no end_header");
        std::size_t end = data.find('\n', position);
        if (end == std::string_view::npos) end = data.size();
        const std::string_view text(data.data() + position, end - position);
        // The last line may end with the data instead of a newline.
        position = std::min(end + 1, data.size());
        ++line;
        detail::wordsOf(text, w);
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
    cBody body(name, data, position, format, line);
    for (const sElement& element : elements) {
        // Each element needs at least a byte per property and value; an
        // element of no properties holds nothing and may not claim anything.
        std::size_t minimum = 0;
        for (const sProperty& p : element.properties) minimum += p.isList ? sizeOf(p.countType) : sizeOf(p.type);
        if (element.count > 0 && (minimum == 0 || element.count > body.room(minimum, element.properties.size())))
            body.fail("element '" + element.name + "' claims " + std::to_string(element.count) +
                      " entries, more than the data can hold");
        const bool isVertex = element.name == "vertex";
        const bool isFace = element.name == "face";
        if (isVertex) {
            for (const sProperty& p : element.properties) {
                hasNormals |= p.role == Role::NX || p.role == Role::NY || p.role == Role::NZ;
                hasColours |= p.role == Role::Red || p.role == Role::Green || p.role == Role::Blue;
                hasUV |= p.role == Role::U || p.role == Role::V;
            }
            result.vertices().reserve(element.count);
            if (hasNormals) result.normals().reserve(element.count);
            if (hasColours) result.colors().reserve(element.count);
            if (hasUV) result.textureCoordinates().reserve(element.count);
        }
        if (isFace) result.triangles().reserve(element.count);

        std::vector<std::uint32_t> polygon;
        for (std::uint64_t i = 0; i < element.count; ++i) {
            Vector3<float> position, normal;
            Color3<float> colour(1, 1, 1);
            Vector2<float> uv;
            for (const sProperty& p : element.properties) {
                if (p.isList) {
                    const double count = body.value(p.countType);
                    if (!(count >= 0 && count <= static_cast<double>(body.room(sizeOf(p.type), 1))))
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
