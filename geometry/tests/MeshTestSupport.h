#pragma once

#include "geometry/cTriangleMesh.h"

#include "io/cByteSpanInputStream.h"
#include "io/cOutputStream.h"

#include <cstddef>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

// Meshes and in-memory streams for the geometry tests.
namespace geometryTest {

// A mesh of `triangles` small random triangles scattered around `centre`
// within `spread`; fixed by the generator's seed.
inline std::shared_ptr<ulkGeometry::cTriangleMesh> randomMesh(std::mt19937& random, std::uint32_t triangles,
                                                              const zemMath::Vector3<float>& centre, float spread,
                                                              float size) {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    std::uniform_real_distribution<float> place(-spread, spread), corner(-size, size);
    for (std::uint32_t t = 0; t < triangles; ++t) {
        const zemMath::Vector3<float> at = centre + zemMath::Vector3<float>(place(random), place(random), place(random));
        for (int k = 0; k < 3; ++k)
            mesh->vertices().append(at + zemMath::Vector3<float>(corner(random), corner(random), corner(random)));
        mesh->triangles().append({3 * t, 3 * t + 1, 3 * t + 2});
    }
    return mesh;
}

// Collects what is written.
class cMemoryOutputStream : public zemIO::cOutputStream {
public:
    void close() override {}
    void flush() override {}
    std::size_t write(const unsigned char* bytes, std::size_t count) override {
        const std::size_t taken = std::min(count, limit - std::min(limit, data.size()));
        data.insert(data.end(), bytes, bytes + taken);
        return taken;
    }
    std::int64_t getPosition() override { return static_cast<std::int64_t>(data.size()); }
    std::int64_t setPosition(std::int64_t) override { return -1; }
    bool canSeek() const override { return false; }

    std::vector<unsigned char> data;
    std::size_t limit = static_cast<std::size_t>(-1);  // bytes it takes at most
};

// The stream reads the bytes in place: they must outlive it.
inline std::unique_ptr<zemIO::cInputStream> streamOver(const std::vector<unsigned char>& bytes) {
    return std::make_unique<zemIO::cByteSpanInputStream>(
        std::span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
}

inline std::unique_ptr<zemIO::cInputStream> streamOver(const std::string& text) {
    return std::make_unique<zemIO::cByteSpanInputStream>(
        std::span<const std::byte>(reinterpret_cast<const std::byte*>(text.data()), text.size()));
}

}  // namespace geometryTest

#include "geometry/MeshImageLoader.h"

#include "core/text/cString.h"
#include "io/cFileInputStreamProducer.h"
#include "io/nativePath.h"

namespace geometryTest {

// The files below tests/data.
inline std::shared_ptr<zemIO::cFileInputStreamProducer> testDataProducer() {
    return zemIO::makeFileInputStreamProducer(zemIO::locationFromNativePath(LUMIVOR_TEST_DATA, true));
}

// Installs an image loader for the test's scope that records what it was
// given and answers with a distinct placeholder per file: the 2D layer's
// images do not exist here, so the placeholders are never looked into.
class cRecordingImageLoader {
public:
    cRecordingImageLoader() {
        ulkGeometry::setMeshImageLoader([this](zemIO::cInputStream& file, const zemCore::cString& name) {
            std::string bytes(static_cast<std::size_t>(file.available()), '\0');
            bytes.resize(file.read(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()));
            loaded.push_back({name.toStdString(), bytes});
            auto marker = std::make_shared<int>(static_cast<int>(loaded.size()));
            markers.push_back(marker);
            return std::shared_ptr<zemImaging::cImage>(marker, reinterpret_cast<zemImaging::cImage*>(marker.get()));
        });
    }
    ~cRecordingImageLoader() { ulkGeometry::setMeshImageLoader({}); }

    // The placeholder the loader gave for its n-th file (from 0).
    const zemImaging::cImage* image(std::size_t n) const {
        return reinterpret_cast<const zemImaging::cImage*>(markers.at(n).get());
    }

    std::vector<std::pair<std::string, std::string>> loaded;  // name, bytes
    std::vector<std::shared_ptr<int>> markers;
};

}  // namespace geometryTest
