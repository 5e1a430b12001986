// Damages the ".pms" partition cache of a small fixed scene by the input:
// its bytes are XORed over the good cache (and bytes past its end appended),
// and the damaged cache is read for the same meshes. The empty input is the
// good cache. A cache read must be refused or give a tree whose every drawable
// triangle is listed once; every crash and sanitizer report is a finding.

#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferInputStream.h"
#include "io/cOutputStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class cBytesOutput : public zemIO::cOutputStream {
public:
    void close() override {}
    void flush() override {}
    std::size_t write(const unsigned char* bytes, std::size_t count) override {
        data.insert(data.end(), bytes, bytes + count);
        return count;
    }
    std::int64_t getPosition() override { return static_cast<std::int64_t>(data.size()); }
    std::int64_t setPosition(std::int64_t) override { return -1; }
    bool canSeek() const override { return false; }
    std::vector<unsigned char> data;
};

// Three meshes of a few triangles each, in a grid, so that the tree splits.
ulkGeometry::cPartitionedMeshSet::Meshes fixedScene() {
    ulkGeometry::cPartitionedMeshSet::Meshes meshes;
    for (int m = 0; m < 3; ++m) {
        auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
        for (int t = 0; t < 6; ++t) {
            const float x = static_cast<float>(m * 10 + t);
            const auto first = static_cast<std::uint32_t>(mesh->vertices().count());
            mesh->vertices().append({x, 0, 0});
            mesh->vertices().append({x + 1, 0, 0});
            mesh->vertices().append({x, 1, static_cast<float>(t)});
            mesh->triangles().append(ulkGeometry::cTriangleSimplex(first, first + 1, first + 2));
        }
        meshes.append(std::move(mesh));
    }
    return meshes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const ulkGeometry::cPartitionedMeshSet::Meshes meshes = fixedScene();
    static const std::vector<unsigned char> good = [] {
        cBytesOutput output;
        if (!ulkGeometry::cPartitionedMeshSet(meshes, 2, nullptr, false).write(output)) std::abort();
        return output.data;
    }();
    std::vector<unsigned char> damaged = good;
    for (std::size_t i = 0; i < size; ++i) {
        if (i < damaged.size())
            damaged[i] ^= data[i];
        else
            damaged.push_back(data[i]);
    }
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    buffer->resize(static_cast<int>(damaged.size()));
    std::copy(damaged.begin(), damaged.end(), buffer->data());
    zemIO::cBufferInputStream cache(buffer);
    try {
        const ulkGeometry::cPartitionedMeshSet set(meshes, 2, &cache, false);
        if (size == 0 && !set.wasReadFromCache()) std::abort();
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
