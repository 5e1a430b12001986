#include "geometry/detail/MeshReading.h"

#include "geometry/MeshImageLoader.h"

#include "core/cExceptionBase.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cURI.h"

#include <algorithm>
#include <memory>

namespace ulkGeometry::detail {

using zemCore::cExceptionBase;
using zemCore::cString;

std::string readRest(zemIO::cInputStream& stream) {
    constexpr std::uint64_t LargestReserve = std::uint64_t(1) << 30;
    constexpr std::size_t ChunkSize = std::size_t(1) << 16;
    std::string text;
    text.reserve(static_cast<std::size_t>(std::min(stream.available(), LargestReserve)));
    const std::unique_ptr<unsigned char[]> chunk(new unsigned char[ChunkSize]);
    while (const std::size_t got = stream.read(chunk.get(), ChunkSize))
        text.append(reinterpret_cast<const char*>(chunk.get()), got);
    return text;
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
