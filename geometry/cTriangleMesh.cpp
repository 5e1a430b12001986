#include "geometry/cTriangleMesh.h"

#include "core/cExceptionBase.h"

#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace ulkGeometry {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemMath::Vector3;

cTriangleMesh::cTriangleMesh(std::uint32_t vertexCapacity, std::uint32_t triangleCapacity) {
    mVertices.reserve(vertexCapacity);
    mTriangles.reserve(triangleCapacity);
}

void cTriangleMesh::computeVertexNormals() {
    Normals normals;
    normals.resize(mVertices.count(), true);
    for (std::uint64_t i = 0; i < normals.count(); ++i) *normals.elementAt(i) = Vector3<float>();
    for (std::uint64_t i = 0; i < mTriangles.count(); ++i) {
        const cTriangleSimplex& t = *mTriangles.elementAt(i);
        if (t.isDeleted()) continue;
        const Vector3<float> normal = triangleNormal(static_cast<std::uint32_t>(i), true);
        for (std::uint32_t corner : t.index) normals.at(corner) += normal;
    }
    for (std::uint64_t i = 0; i < normals.count(); ++i) normals.elementAt(i)->normalize();
    mNormals = std::move(normals);
    mNormalIndices.clear();
}

namespace {

// An attribute's role in unification: where each corner's index comes from.
struct sAttributeSource {
    const char* name;
    std::uint64_t valueCount;
    const cTriangleSimplex* indices;  // null: indexed by vertex
    bool present;

    std::uint32_t indexAt(std::uint64_t triangle, int corner, std::uint32_t vertex) const {
        if (!present) return 0;
        return indices ? indices[triangle].index[corner] : vertex;
    }
};

sAttributeSource sourceOf(const char* name, std::uint64_t valueCount, const cTriangleMeshBase::Triangles& indices,
                          std::uint64_t triangleCount) {
    if (valueCount == 0) return {name, 0, nullptr, false};
    if (indices.count() == 0) return {name, valueCount, nullptr, true};
    if (indices.count() != triangleCount)
        throw cExceptionBase(cString::format("The %s index triangles (%llu) do not match the triangles (%llu).", name,
                                             static_cast<unsigned long long>(indices.count()),
                                             static_cast<unsigned long long>(triangleCount)));
    return {name, valueCount, indices.data(), true};
}

struct sCornerKey {
    std::uint32_t index[4];
    bool operator==(const sCornerKey& other) const { return std::memcmp(index, other.index, sizeof(index)) == 0; }
};

// The unified vertex of each distinct corner, in one open-addressed block:
// a node per corner would have the model loader's workers queue on the heap.
class cCornerTable {
public:
    static constexpr std::uint32_t Empty = 0xFFFFFFFFu;

    explicit cCornerTable(std::uint64_t expected) { rehash(expected); }

    // The value kept for key, or the given one kept for it now (added true).
    std::pair<std::uint32_t, bool> findOrAdd(const sCornerKey& key, std::uint32_t value) {
        for (std::size_t at = slotOf(key);; at = (at + 1) & mMask) {
            sSlot& slot = mSlots[at];
            if (slot.value == Empty) {
                slot = {key, value};
                if (++mCount * 2 > mSlots.size()) rehash(mCount);
                return {value, true};
            }
            if (slot.key == key) return {slot.value, false};
        }
    }

private:
    struct sSlot {
        sCornerKey key;
        std::uint32_t value = Empty;
    };

    std::size_t slotOf(const sCornerKey& key) const {
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint32_t i : key.index) h = (h ^ i) * 1099511628211ull;
        return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> mShift);
    }

    void rehash(std::uint64_t count) {
        std::uint64_t size = 16;
        mShift = 60;
        while (size < 2 * count + 2) {
            size *= 2;
            --mShift;
        }
        std::vector<sSlot> old(static_cast<std::size_t>(size));
        old.swap(mSlots);
        mMask = mSlots.size() - 1;
        for (const sSlot& slot : old) {
            if (slot.value == Empty) continue;
            std::size_t at = slotOf(slot.key);
            while (mSlots[at].value != Empty) at = (at + 1) & mMask;
            mSlots[at] = slot;
        }
    }

    std::vector<sSlot> mSlots;
    std::size_t mMask = 0;
    int mShift = 60;
    std::uint64_t mCount = 0;
};

template <typename T>
void copyPicked(zemCore::cArray<T>& values, const std::vector<std::uint32_t>& picks) {
    // Every pick was checked against its array before.
    zemCore::cArray<T> result;
    result.resize(picks.size(), true);
    const T* const from = values.data();
    T* const to = result.data();
    for (std::size_t i = 0; i < picks.size(); ++i) to[i] = from[picks[i]];
    values = std::move(result);
}

}  // namespace

void cTriangleMesh::unifyVertexIndices() {
    if (mNormalIndices.count() == 0 && mTextureCoordinateIndices.count() == 0 && mColorIndices.count() == 0) return;

    const std::uint64_t triangleCount = mTriangles.count();
    const sAttributeSource sources[3] = {
        sourceOf("normal", mNormals.count(), mNormalIndices, triangleCount),
        sourceOf("texture coordinate", mTextureCoordinates.count(), mTextureCoordinateIndices, triangleCount),
        sourceOf("colour", mColors.count(), mColorIndices, triangleCount),
    };
    const bool withTangents = mTangents.count() != 0;

    // First every check, so that a refused mesh stays as it was. Meshes
    // often index their attributes by the vertices' own numbers; then a
    // corner is known by its vertex alone and needs no table of corners.
    bool byVertexAlone = true;
    for (std::uint64_t i = 0; i < triangleCount; ++i) {
        const cTriangleSimplex& t = *mTriangles.elementAt(i);
        if (t.isDeleted()) continue;
        for (int corner = 0; corner < 3; ++corner) {
            const std::uint32_t vertex = t.index[corner];
            if (vertex >= mVertices.count() || (withTangents && vertex >= mTangents.count()))
                throw cExceptionBase(cString::format("Triangle %llu uses vertex %u of %llu.",
                                                     static_cast<unsigned long long>(i), vertex,
                                                     static_cast<unsigned long long>(mVertices.count())));
            for (const sAttributeSource& source : sources) {
                if (!source.present) continue;
                const std::uint32_t index = source.indexAt(i, corner, vertex);
                if (index >= source.valueCount)
                    throw cExceptionBase(cString::format("Triangle %llu uses %s %u of %llu.",
                                                         static_cast<unsigned long long>(i), source.name, index,
                                                         static_cast<unsigned long long>(source.valueCount)));
                byVertexAlone &= index == vertex;
            }
        }
    }

    // The checks passed, so the triangles take their unified numbers in
    // place: a fresh array filled one triangle at a time cost more than
    // renumbering them.
    std::vector<std::uint32_t> vertexPicks, attributePicks[3];
    vertexPicks.reserve(mVertices.count());
    cTriangleSimplex* const given = mTriangles.data();
    if (byVertexAlone) {
        // A corner is its vertex: its unified number once a corner used it,
        // and every attribute picked as the vertex is.
        std::vector<std::uint32_t> unifiedOfVertex(mVertices.count(), cCornerTable::Empty);
        for (std::uint64_t i = 0; i < triangleCount; ++i) {
            cTriangleSimplex t = given[i];
            if (!t.isDeleted()) {
                for (std::uint32_t& index : t.index) {
                    std::uint32_t& known = unifiedOfVertex[index];
                    if (known == cCornerTable::Empty) {
                        known = static_cast<std::uint32_t>(vertexPicks.size());
                        vertexPicks.push_back(index);
                    }
                    index = known;
                }
            }
            given[i] = t;
        }
    } else {
        cCornerTable vertexOf(mVertices.count());
        for (std::uint64_t i = 0; i < triangleCount; ++i) {
            cTriangleSimplex t = given[i];
            if (!t.isDeleted()) {
                for (int corner = 0; corner < 3; ++corner) {
                    const std::uint32_t vertex = t.index[corner];
                    const sCornerKey key{{vertex, sources[0].indexAt(i, corner, vertex),
                                          sources[1].indexAt(i, corner, vertex),
                                          sources[2].indexAt(i, corner, vertex)}};
                    const auto [unified, added] =
                        vertexOf.findOrAdd(key, static_cast<std::uint32_t>(vertexPicks.size()));
                    if (added) {
                        vertexPicks.push_back(vertex);
                        for (int a = 0; a < 3; ++a) attributePicks[a].push_back(key.index[a + 1]);
                    }
                    t.index[corner] = unified;
                }
            }
            given[i] = t;
        }
    }

    const auto picksOf = [&](int attribute) -> const std::vector<std::uint32_t>& {
        return byVertexAlone ? vertexPicks : attributePicks[attribute];
    };
    copyPicked(mVertices, vertexPicks);
    if (withTangents) copyPicked(mTangents, vertexPicks);
    if (sources[0].present) copyPicked(mNormals, picksOf(0));
    if (sources[1].present) copyPicked(mTextureCoordinates, picksOf(1));
    if (sources[2].present) copyPicked(mColors, picksOf(2));
    mNormalIndices.clear();
    mTextureCoordinateIndices.clear();
    mColorIndices.clear();
}

}  // namespace ulkGeometry
