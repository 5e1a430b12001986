#include "geometry/detail/MeshReading.h"

#include "geometry/MeshImageLoader.h"

#include "core/cExceptionBase.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cURI.h"
#include "io/isPathInsideFolder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace ulkGeometry::detail {

using zemCore::cExceptionBase;
using zemCore::cString;

void cStreamBytes::grow(std::size_t capacity) {
    if (capacity <= mCapacity) return;
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (mSize > 0) std::memcpy(bytes.get(), mBytes.get(), mSize);
    mBytes = std::move(bytes);
    mCapacity = capacity;
}

cStreamBytes readRest(zemIO::cInputStream& stream, std::string_view before) {
    constexpr std::uint64_t LargestReserve = std::uint64_t(1) << 30;
    constexpr std::size_t SmallestGrowth = std::size_t(1) << 16;
    cStreamBytes bytes;
    bytes.grow(before.size() + static_cast<std::size_t>(std::min(stream.available(), LargestReserve)));
    if (!before.empty()) std::memcpy(bytes.mBytes.get(), before.data(), before.size());
    bytes.mSize = before.size();
    for (;;) {
        if (bytes.mSize == bytes.mCapacity) {
            // A full block grows only for bytes that really come.
            unsigned char probe[4096];
            const std::size_t got = stream.read(probe, sizeof probe);
            if (got == 0) break;
            bytes.grow(std::max(2 * bytes.mCapacity, SmallestGrowth));
            std::memcpy(bytes.mBytes.get() + bytes.mSize, probe, got);
            bytes.mSize += got;
            continue;
        }
        const std::size_t got =
            stream.read(reinterpret_cast<unsigned char*>(bytes.mBytes.get() + bytes.mSize), bytes.mCapacity - bytes.mSize);
        if (got == 0) break;
        bytes.mSize += got;
    }
    return bytes;
}

void failAtLine(const cString& name, std::uint64_t line, const std::string& what) {
    throw cExceptionBase(cString::format("'%s' line %llu: %s", name.utf8(), static_cast<unsigned long long>(line),
                                         what.c_str()));
}

void failAtByte(const cString& name, std::uint64_t offset, const std::string& what) {
    throw cExceptionBase(cString::format("'%s' byte %llu: %s", name.utf8(), static_cast<unsigned long long>(offset),
                                         what.c_str()));
}

zemIO::cURI referencedURI(const cString& name, const std::string& reference) {
    // A model's libraries and textures lie beside it; any other name would
    // have the model read a file of its own choosing.
    if (!zemIO::isPathInsideFolder(reference))
        throw cExceptionBase(cString::format("'%s' names '%s', which lies outside the model's folder.", name.utf8(),
                                             reference.c_str()));
    std::string path = reference;
    std::replace(path.begin(), path.end(), '\\', '/');
    return zemIO::cURI(zemIO::cURI(name, true), cString(path), false);
}

cTriangleMeshBase::Image loadReferencedImage(zemIO::cInputStreamProducer* producer, const zemIO::cURI& uri) {
    const MeshImageLoader loader = getMeshImageLoader();
    if (!loader || !producer) return {};
    const std::unique_ptr<zemIO::cInputStream> stream = producer->open(uri);
    if (!stream) return {};
    return loader(*stream, uri.toString());
}

void replaceGeometry(cTriangleMeshBase& target, cTriangleMeshBase& source) {
    target.vertices() = std::move(source.vertices());
    target.triangles() = std::move(source.triangles());
    target.normals() = std::move(source.normals());
    target.normalIndices() = std::move(source.normalIndices());
    target.textureCoordinates() = std::move(source.textureCoordinates());
    target.textureCoordinateIndices() = std::move(source.textureCoordinateIndices());
    target.colors() = std::move(source.colors());
    target.colorIndices() = std::move(source.colorIndices());
    target.tangents() = std::move(source.tangents());
    target.bounds(true);
}

std::unique_ptr<zemIO::cInputStream> openNamed(zemIO::cInputStreamProducer& producer, const cString& name) {
    std::unique_ptr<zemIO::cInputStream> stream = producer.open(zemIO::cURI(name, true));
    if (!stream) throw cExceptionBase(cString::format("Could not open '%s'.", name.utf8()));
    return stream;
}

void wordsOf(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
}

}  // namespace ulkGeometry::detail
