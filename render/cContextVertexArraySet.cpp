/*
 * Packs separate attribute arrays into one interleaved byte buffer plus an index list and hands
 * both to the device buffer calls. chooseLayout fixes layout and stride from the arrays present,
 * then writeVertex fills each vertex at the matching offsets. buildDeindexed makes one device
 * vertex for each distinct combination of coordinate, normal and texture index. When neither
 * normals nor texture coordinates bring indices of their own, it only drops the deleted triangles
 * and leaves the rest to buildDirect, which keeps one vertex per coordinate.
 */
#include "render/cContextVertexArraySet.h"

#include "core/cExceptionBase.h"
#include "render/detail/cTriangleHashMap.h"

#include <algorithm>
#include <cstring>

namespace zemGraphics {

using ulkGeometry::cTriangleSimplex;
using zemMath::Vector3;

namespace {

// Stands in index[0] of a deleted triangle; both build paths skip such a triangle whole.
constexpr std::uint32_t deleted = cTriangleSimplex::DeletedMarker;

template <typename T>
bool present(const zemCore::cArray<T>* array) {
    // A null array and an empty one both count as absent.
    return array && array->count() > 0;
}

// Treats the triangles as one flat list of corners: corner 7 is index 1 of triangle 2.
std::uint32_t cornerIndex(const zemCore::cArray<cTriangleSimplex>& triangles, std::uint64_t corner) {
    return triangles.at(corner / 3).index[corner % 3];
}

void put(std::uint8_t* vertex, std::uint32_t offset, const float* values, int count) {
    std::memcpy(vertex + offset, values, sizeof(float) * static_cast<std::size_t>(count));
}

// What one vertex is made of: entry indices into each attribute array.
struct sSources {
    std::uint32_t coordinate;
    std::uint32_t normal;
    std::uint32_t textureCoordinate;
    std::uint32_t tangent;
    std::uint32_t color;
};

// The layout choice and the vertex writing both take these flags from presenceOf, so the offsets
// written fit the stride chosen.
struct sPresence {
    bool normals;
    bool textureCoordinates;
    bool tangents;
    bool colors;
};

sPresence presenceOf(const sVertexAttributeArrays& attributes) {
    const bool normals = present(attributes.normals);
    // Without normals, tangents and colours are ignored.
    return {normals, present(attributes.textureCoordinates), normals && present(attributes.tangents),
            normals && present(attributes.colors)};
}

// Reads are bounds-checked: a bad index throws "Index outside of array bounds".
void writeVertex(std::uint8_t* vertex, const zemCore::cArray<Vector3<float>>& coordinates,
                 const sVertexAttributeArrays& attributes, const sPresence& has, const sSources& from) {
    const Vector3<float>& position = coordinates.at(from.coordinate);
    const float p[3] = {position.x, position.y, position.z};
    put(vertex, 0, p, 3);
    if (has.normals) {
        const Vector3<float>& normal = attributes.normals->at(from.normal);
        const float n[3] = {normal.x, normal.y, normal.z};
        put(vertex, 12, n, 3);
    }
    if (has.textureCoordinates) {
        const zemMath::Vector2<float>& uv = attributes.textureCoordinates->at(from.textureCoordinate);
        const float t[2] = {uv.x, uv.y};
        // Texture coordinates follow position and normal (12 + 12 bytes), or the position alone
        // when there are no normals.
        put(vertex, has.normals ? 24 : 12, t, 2);
        if (has.tangents) {
            // Tangents count only with normals, so position, normal and texture coordinates fill
            // bytes 0 to 31 and the tangent starts at 32.
            const zemMath::Vector4<float>& tangent = attributes.tangents->at(from.tangent);
            const float g[4] = {tangent.x, tangent.y, tangent.z, tangent.w};
            put(vertex, 32, g, 4);
        }
    } else if (has.colors && !has.tangents) {
        // Layout LNC; under LNTT without texture coordinates both stay zero.
        const zemMath::Color3<float>& color = attributes.colors->at(from.color);
        const float c[3] = {color.red, color.green, color.blue};
        put(vertex, 24, c, 3);
    }
}

}  // namespace

// With normals, tangents decide before texture coordinates and these before colours, so colours
// get room only in LNC. The stride is set here too, so this has to run before the vertex bytes are
// sized.
void cContextVertexArraySet::chooseLayout(const sVertexAttributeArrays& attributes) {
    const sPresence has = presenceOf(attributes);
    if (has.normals)
        layout = has.tangents ? LNTT : has.textureCoordinates ? LNT : has.colors ? LNC : LN;
    else
        layout = has.textureCoordinates ? LT : L;
    // Indexed by the layout code, so the order must follow the layout values. LNTT, for example,
    // takes 12 bytes of position, 12 of normal, 8 of texture coordinates and 16 of tangent: 48.
    static constexpr std::uint32_t strides[] = {20, 32, 48, 24, 12, 36};
    stride = strides[layout];
}

void cContextVertexArraySet::buildDirect(cContext3D& context, const zemCore::cArray<Vector3<float>>& coordinates,
                                         const unsigned* indices, unsigned count,
                                         const sVertexAttributeArrays& attributes) {
    chooseLayout(attributes);
    const sPresence has = presenceOf(attributes);
    const std::uint64_t vertices = coordinates.count();
    // Vertex i takes entry i of each array here, so the counts have to agree; an absent array
    // passes.
    if (has.normals && attributes.normals->count() != vertices)
        throw zemCore::cExceptionBase("Count of normals must equal vertex count.");
    if (has.textureCoordinates && attributes.textureCoordinates->count() != vertices)
        throw zemCore::cExceptionBase("Count of texture coordinates must equal vertex count.");
    if (has.colors && attributes.colors->count() != vertices)
        throw zemCore::cExceptionBase("Count of vertex colors must equal vertex count.");

    // The zero fill matters: attributes that the layout has room for but writeVertex leaves out
    // read as zero.
    vertexData.assign(static_cast<std::size_t>(stride * vertices), 0);
    for (std::uint32_t i = 0; i < vertices; ++i)
        writeVertex(vertexData.data() + static_cast<std::size_t>(i) * stride, coordinates, attributes, has,
                    {i, i, i, i, i});
    mVertexCount = static_cast<std::uint32_t>(vertices);
    mIndexCount = count;
    createVertexBuffer(context, vertexData.data(), mVertexCount);
    createIndexBuffer(context, indices, count);
}

void cContextVertexArraySet::buildDeindexed(cContext3D& context, const zemCore::cArray<Vector3<float>>& coordinates,
                                            const zemCore::cArray<cTriangleSimplex>& triangles,
                                            const sVertexAttributeArrays& attributes) {
    const std::uint64_t triangleCount = triangles.count();
    // An empty index array is allowed and means that the attribute is indexed like the
    // coordinates. Any other must pair with the triangles one to one, since the same corner number
    // reads both.
    if (attributes.normalIndices && attributes.normalIndices->count() != 0 &&
        attributes.normalIndices->count() != triangleCount)
        throw zemCore::cExceptionBase(
            "The size of the normals index array differs from the vertex coordinate index array.");
    if (attributes.textureCoordinateIndices && attributes.textureCoordinateIndices->count() != 0 &&
        attributes.textureCoordinateIndices->count() != triangleCount)
        throw zemCore::cExceptionBase(
            "The size of the texture coordinate index array differs from the vertex coordinate index array.");

    chooseLayout(attributes);
    const sPresence has = presenceOf(attributes);
    const bool useNormalIndices = has.normals && present(attributes.normalIndices);
    const bool useTextureIndices = has.textureCoordinates && present(attributes.textureCoordinateIndices);
    const bool useColorIndices = has.colors && present(attributes.colorIndices);

    // Each coordinate then has a single normal and a single texture coordinate, so no vertex needs
    // splitting and the triangle corners can serve as device indices directly.
    if (!useNormalIndices && !useTextureIndices) {
        std::vector<unsigned> corners;
        corners.reserve(static_cast<std::size_t>(triangleCount * 3));
        for (std::uint64_t t = 0; t < triangleCount; ++t) {
            const cTriangleSimplex& triangle = triangles.at(t);
            if (triangle.index[0] == deleted) continue;
            corners.insert(corners.end(), {triangle.index[0], triangle.index[1], triangle.index[2]});
        }
        buildDirect(context, coordinates, corners.data(), static_cast<unsigned>(corners.size()), attributes);
        return;
    }

    // Entry v of these lists names the source of device vertex v, so leftovers from an earlier
    // build would shift the numbering.
    sourceCoordinateIndices.clear();
    sourceNormalIndices.clear();
    sourceTexCoordIndices.clear();
    sourceColorIndices.clear();
    // Only a first estimate, as the number of distinct combinations is not known yet: 100
    // coordinates with 300 normals start with room for 600 vertices.
    std::uint64_t capacity =
        2 * std::max({coordinates.count(), has.normals ? attributes.normals->count() : 0,
                      has.textureCoordinates ? attributes.textureCoordinates->count() : 0});
    vertexData.assign(static_cast<std::size_t>(capacity * stride), 0);
    std::vector<unsigned> indexList;
    indexList.reserve(static_cast<std::size_t>(triangleCount * 3));

    std::uint32_t made = 0;
    {
        ulkGeometry::cTriangleHashMap<unsigned> map(static_cast<std::uint32_t>(
            coordinates.count() + (has.normals ? attributes.normals->count() : 0) +
            (has.textureCoordinates ? attributes.textureCoordinates->count() : 0)));
        for (std::uint64_t k = 0; k < triangleCount * 3; ++k) {
            const std::uint32_t c = cornerIndex(triangles, k);
            if (c == deleted) {
                // Together with the loop's own step this passes all three corners: a deleted
                // triangle 2 is met at k = 6 and the loop goes on at 9.
                k += 2;
                continue;
            }
            // Without normal indices of its own, the corner takes the normal at its coordinate
            // index; the texture index below falls back the same way.
            const std::uint32_t d = useNormalIndices ? cornerIndex(*attributes.normalIndices, k) : c;
            std::uint32_t e = useTextureIndices ? cornerIndex(*attributes.textureCoordinateIndices, k) : c;
            // A live triangle may carry the deleted marker as its texture index; entry 0 is used
            // instead, because the marker would fail the bounds check.
            if (e == deleted) e = 0;
            const std::uint32_t colorIndex = useColorIndices ? cornerIndex(*attributes.colorIndices, k) : c;
            // Corners share a vertex only when all three indices agree. A cube corner used with
            // three different normals becomes three vertices at one position.
            const ulkGeometry::cTriangleHashMap<unsigned>::Key key{c, d, e};
            std::uint32_t bin = 0;
            std::uint32_t position = 0;
            unsigned vertex = 0;
            if (map.find(key, bin, position)) {
                vertex = map.valueAt(bin, position);
            } else {
                vertex = made;
                sourceCoordinateIndices.append(c);
                // Room has run out: 600 vertices grow to 1200. Resizing keeps the bytes already
                // written and zeroes the new ones, and the write pointer is taken only afterwards
                // because the buffer may move.
                if (vertex == capacity) {
                    capacity *= 2;
                    vertexData.resize(static_cast<std::size_t>(capacity * stride), 0);
                }
                writeVertex(vertexData.data() + static_cast<std::size_t>(vertex) * stride, coordinates, attributes,
                            has, {c, d, e, c, colorIndex});
                if (has.normals) sourceNormalIndices.append(d);
                if (has.textureCoordinates) sourceTexCoordIndices.append(e);
                // The same condition under which writeVertex stores a colour, so the list stays
                // empty for the other layouts.
                if (has.colors && !has.textureCoordinates && !has.tangents) sourceColorIndices.append(colorIndex);
                // Takes the bin that went through the failed find above, so the lookup has to come
                // first.
                map.insert(bin, key, vertex);
                ++made;
            }
            indexList.push_back(vertex);
        }
    }
    mVertexCount = made;
    mIndexCount = static_cast<unsigned>(indexList.size());
    // The buffer can be larger than what was filled, so the count passed is the number of vertices
    // made, not the capacity.
    createVertexBuffer(context, vertexData.data(), made);
    createIndexBuffer(context, indexList.data(), mIndexCount);
}

}  // namespace zemGraphics
