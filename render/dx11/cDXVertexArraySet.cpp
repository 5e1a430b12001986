/*
 * Interleaves separate attribute arrays into one vertex buffer, keeps it and an index buffer up to
 * date, and draws from them. Updates either overwrite a buffer whose size still fits or go through
 * the create methods, which replace it and record the new count. The stride, the counts and the
 * CPU copy in vertexData are shared by the update methods and decide which upload path is taken.
 * When keepSourceData is 0 the CPU copies are dropped after upload, so later updates must manage
 * without them. Uploads and draws go through the immediate context.
 */
#include "render/dx11/cDXVertexArraySet.h"

#include "core/cExceptionBase.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "render/dx11/detail/checkResult.h"
#include "render/dx11/detail/nativeContext.h"

#include <cstring>

namespace zemGraphics {

using namespace host;
using zemMath::Vector3;

namespace {

template <typename T>
const T& entry(const zemCore::cArray<T>& array, std::uint64_t index) {
    // The index may come from a remapping list that does not fit the array, so it is checked on
    // each access and a bad one throws instead of reading past the end.
    if (index >= array.count()) throw zemCore::cExceptionBase("Index outside of array bounds");
    return array.at(index);
}

void putFloats(std::uint8_t* vertex, std::uint32_t offset, std::initializer_list<float> values) {
    // The offset is in bytes, and the caller must have left room for all the values within the
    // vertex's stride.
    std::memcpy(vertex + offset, values.begin(), sizeof(float) * values.size());
}

void putPosition(std::uint8_t* vertex, const Vector3<float>& position) {
    putFloats(vertex, 0, {position.x, position.y, position.z});
}

// The bytes of a default-usage buffer, copied through a staging buffer on
// the buffer's own device: release, which needs them, is given no context.
// Empty when the device refuses.
std::vector<std::uint8_t> readBuffer(ID3D11Buffer* buffer) {
    if (!buffer) return {};
    cComRef<ID3D11Device> device;
    buffer->GetDevice(device.put());
    if (!device) return {};
    cComRef<ID3D11DeviceContext> immediate;
    device->GetImmediateContext(immediate.put());
    if (!immediate) return {};
    D3D11_BUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    // A default-usage buffer cannot be mapped for reading, so the copy goes to a staging buffer of
    // the same byte width, which must have no bind flags.
    const D3D11_BUFFER_DESC stagingDesc{desc.ByteWidth, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    cComRef<ID3D11Buffer> staging;
    if (FAILED(device->CreateBuffer(&stagingDesc, nullptr, staging.put())) || !staging) return {};
    immediate->CopyResource(staging.get(), buffer);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Mapping for read without flags waits until the GPU has finished the copy, so this call can
    // stall.
    if (FAILED(immediate->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped)) || !mapped.pData) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(mapped.pData);
    // The bytes are copied out before Unmap, after which the mapped pointer is no longer valid.
    std::vector<std::uint8_t> copy(bytes, bytes + desc.ByteWidth);
    immediate->Unmap(staging.get(), 0);
    return copy;
}

}  // namespace

cDXVertexArraySet::cDXVertexArraySet(cContext3D& context, int keepSourceData,
                                     const zemCore::cArray<Vector3<float>>& coordinates,
                                     const zemCore::cArray<unsigned>& indices,
                                     const sVertexAttributeArrays& attributes)
    : cContextVertexArraySet(keepSourceData) {
    buildDirect(context, coordinates, indices.data(), static_cast<unsigned>(indices.count()), attributes);
    // Remembering the sources lets a later onlyIfChanged update with the same arrays and counts
    // skip its upload.
    mCoordinateSource = &coordinates;
    mIndexSource = indices.data();
}

cDXVertexArraySet::~cDXVertexArraySet() { release(-1); }

// The key is ignored, since the set has just one pair of buffers. Counts and stride stay as they
// were; updateAttributes then builds a new vertex buffer because none exists, while
// updateIndexBuffer does nothing.
void cDXVertexArraySet::release(int) {
    indexBuffer.reset();
    vertexBuffer.reset();
}

sVertexArrayContents cDXVertexArraySet::readBack() {
    sVertexArrayContents contents;
    contents.vertices = readBuffer(vertexBuffer.get());
    const std::vector<std::uint8_t> indexBytes = readBuffer(indexBuffer.get());
    // Both buffers must be read in full or the result is empty: 36 indices, for example, need
    // exactly 144 bytes.
    if (contents.vertices.empty() || indexBytes.size() != std::size_t{mIndexCount} * sizeof(unsigned)) return {};
    contents.indices.resize(mIndexCount);
    std::memcpy(contents.indices.data(), indexBytes.data(), indexBytes.size());
    return contents;
}

void cDXVertexArraySet::createVertexBuffer(cContext3D& context, const std::uint8_t* vertices, unsigned count) {
    vertexBuffer.reset();
    const D3D11_BUFFER_DESC desc{count * stride, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    const D3D11_SUBRESOURCE_DATA initial{vertices, 0, 0};
    // The device copies the initial data during this call, so the caller's memory, often
    // vertexData itself, may be freed afterwards. On failure this throws with the old buffer
    // already gone and mVertexCount unchanged.
    throwIfFailed(nativeContext(context).device()->CreateBuffer(&desc, &initial, vertexBuffer.put()),
                  "DXVertexArraySet-CreateBuffer-Vertex %08X  ");
    mVertexCount = count;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    if (keepSourceData == 0) std::vector<std::uint8_t>().swap(vertexData);
}

void cDXVertexArraySet::createIndexBuffer(cContext3D& context, const unsigned* indices, unsigned count) {
    indexBuffer.reset();
    const D3D11_BUFFER_DESC desc{count * 4u, D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
    const D3D11_SUBRESOURCE_DATA initial{indices, 0, 0};
    throwIfFailed(nativeContext(context).device()->CreateBuffer(&desc, &initial, indexBuffer.put()),
                  "DXVertexArraySet-CreateBuffer-Index %08X  ");
    mIndexCount = count;
    // Once these lists are empty, the update methods treat the set as not remapped and read the
    // arrays directly by vertex number.
    if (keepSourceData == 0) {
        sourceCoordinateIndices = zemCore::cArray<unsigned>();
        sourceNormalIndices = zemCore::cArray<unsigned>();
        sourceTexCoordIndices = zemCore::cArray<unsigned>();
    }
}

void cDXVertexArraySet::updateIndexBuffer(cContext3D& context, const unsigned* indices, unsigned count,
                                          bool onlyIfChanged) {
    if (!indexBuffer) return;
    if (count != mIndexCount) {
        // An existing buffer cannot be resized, and the update below copies as many bytes as the
        // buffer holds, so it needs an equal count.
        createIndexBuffer(context, indices, count);
    } else if (!(onlyIfChanged && indices == mIndexSource)) {
        nativeContext(context).immediateContext()->UpdateSubresource(indexBuffer.get(), 0, nullptr, indices, 0, 0);
    }
    // Only the address is kept, so indices edited in place are uploaded only when the caller
    // passes onlyIfChanged as false.
    mIndexSource = indices;
    mIndexCount = count;
}

void cDXVertexArraySet::updateAttributes(cContext3D& context, const zemCore::cArray<Vector3<float>>& coordinates,
                                         const sVertexAttributeArrays& attributes) {
    // Saved before chooseLayout, so that a change of layout is noticed and forces a new buffer.
    const std::uint32_t oldStride = stride;
    chooseLayout(attributes);
    const auto count = static_cast<std::uint32_t>(coordinates.count());
    const bool inPlace = count == mVertexCount && stride == oldStride && vertexBuffer;
    if (!inPlace || vertexData.size() != static_cast<std::size_t>(stride) * count)
        vertexData.assign(static_cast<std::size_t>(stride) * count, 0);

    // A null array and an empty one both count as absent.
    const auto has = [](const auto* array) { return array && array->count() > 0; };
    const bool normals = has(attributes.normals);
    const bool textured = has(attributes.textureCoordinates);
    // Tangents and colours are taken only alongside normals.
    const bool tangents = normals && has(attributes.tangents);
    const bool colors = normals && has(attributes.colors);
    const bool remapped = sourceCoordinateIndices.count() > 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t* vertex = vertexData.data() + static_cast<std::size_t>(i) * stride;
        // With remapping, vertex 5 takes position 2 if sourceCoordinateIndices holds 2 at place 5;
        // normals and texture coordinates go through their own lists.
        const std::uint32_t coordinate = remapped ? entry(sourceCoordinateIndices, i) : i;
        putPosition(vertex, entry(coordinates, coordinate));
        if (normals) {
            const auto& n = entry(*attributes.normals, remapped ? entry(sourceNormalIndices, i) : i);
            putFloats(vertex, 12, {n.x, n.y, n.z});
        }
        if (textured) {
            const auto& t = entry(*attributes.textureCoordinates, remapped ? entry(sourceTexCoordIndices, i) : i);
            // Position fills bytes 0 to 11 and a normal 12 to 23, so texture coordinates start at
            // 24 with normals and at 12 without. Their 8 bytes put the tangent at 32.
            putFloats(vertex, normals ? 24 : 12, {t.x, t.y});
            // Tangents follow the coordinate index.
            if (tangents) {
                const auto& g = entry(*attributes.tangents, coordinate);
                putFloats(vertex, 32, {g.x, g.y, g.z, g.w});
            }
        } else if (colors && !tangents) {
            // Colours use their own index list if there is one, otherwise the coordinate's index.
            const std::uint32_t colorIndex =
                remapped && sourceColorIndices.count() > 0 ? entry(sourceColorIndices, i) : coordinate;
            const auto& c = entry(*attributes.colors, colorIndex);
            putFloats(vertex, 24, {c.red, c.green, c.blue});
        }
    }
    if (inPlace) {
        nativeContext(context).immediateContext()->UpdateSubresource(vertexBuffer.get(), 0, nullptr, vertexData.data(),
                                                                     0, 0);
        // The other branch needs no such step, as createVertexBuffer frees the copy itself.
        if (keepSourceData == 0) std::vector<std::uint8_t>().swap(vertexData);
    } else {
        createVertexBuffer(context, vertexData.data(), count);
    }
    mCoordinateSource = &coordinates;
}

void cDXVertexArraySet::updateCoordinates(cContext3D& context, const zemCore::cArray<Vector3<float>>& coordinates,
                                          bool onlyIfChanged) {
    const auto count = static_cast<std::uint32_t>(coordinates.count());
    if (onlyIfChanged && count == mVertexCount && &coordinates == mCoordinateSource) return;
    auto* immediate = nativeContext(context).immediateContext();
    const bool remapped = sourceCoordinateIndices.count() > 0;
    if (!remapped && count != mVertexCount) {
        // A new vertex count: the other attributes cannot follow.
        vertexData.assign(static_cast<std::size_t>(stride) * count, 0);
        for (std::uint32_t i = 0; i < count; ++i)
            putPosition(vertexData.data() + static_cast<std::size_t>(i) * stride, coordinates.at(i));
        createVertexBuffer(context, vertexData.data(), count);
    } else if (!remapped && stride == 12) {
        // Positions alone: the array is the buffer.
        immediate->UpdateSubresource(vertexBuffer.operator->(), 0, nullptr, coordinates.data(), 0, 0);
    } else if (vertexData.size() == static_cast<std::size_t>(stride) * mVertexCount) {
        // Only the first 12 bytes of each vertex change in the CPU copy, then the whole buffer is
        // uploaded once. A position index out of range throws before anything is uploaded.
        for (std::uint32_t i = 0; i < mVertexCount; ++i)
            putPosition(vertexData.data() + static_cast<std::size_t>(i) * stride,
                        entry(coordinates, remapped ? entry(sourceCoordinateIndices, i) : i));
        immediate->UpdateSubresource(vertexBuffer.operator->(), 0, nullptr, vertexData.data(), 0, 0);
    } else {
        // The interleaved copy was given back after the upload: write each
        // position into its place in the buffer, leaving the rest untouched.
        for (std::uint32_t i = 0; i < mVertexCount; ++i) {
            const auto& position = entry(coordinates, remapped ? entry(sourceCoordinateIndices, i) : i);
            const float values[3] = {position.x, position.y, position.z};
            // For a buffer the box counts bytes from left up to but not including right: vertex 3
            // at stride 32 covers 96 to 108. Bottom and back must be 1, since an empty box would
            // write nothing.
            const D3D11_BOX box{i * stride, 0, 0, i * stride + 12, 1, 1};
            immediate->UpdateSubresource(vertexBuffer.operator->(), 0, &box, values, 0, 0);
        }
    }
    mCoordinateSource = &coordinates;
}

// Count and start are in indices when indexed and in vertices otherwise, not in primitives. Input
// layout and shaders are not set here, so they must be bound already.
void cDXVertexArraySet::draw(cContext3D& context, int primitive, bool indexed, unsigned count, unsigned start) {
    auto* immediate = nativeContext(context).immediateContext();
    ID3D11Buffer* const buffers[1] = {vertexBuffer.get()};
    const UINT strides[1] = {stride};
    const UINT offsets[1] = {0};
    immediate->IASetVertexBuffers(0, 1, buffers, strides, offsets);
    // Indexed by the primitive value, so the order must match the constants from PointList to
    // TriangleStrip.
    static constexpr D3D_PRIMITIVE_TOPOLOGY topologies[] = {
        D3D11_PRIMITIVE_TOPOLOGY_POINTLIST, D3D11_PRIMITIVE_TOPOLOGY_LINELIST, D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP,
        D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP};
    if (primitive >= PointList && primitive <= TriangleStrip) immediate->IASetPrimitiveTopology(topologies[primitive]);
    // With instanced stereo each draw is issued as two instances of the same geometry.
    const bool stereo = context.instancedStereo;
    if (indexed) {
        immediate->IASetIndexBuffer(indexBuffer.get(), DXGI_FORMAT_R32_UINT, 0);
        if (stereo)
            immediate->DrawIndexedInstanced(count, 2, start, 0, 0);
        else
            immediate->DrawIndexed(count, start, 0);
    } else if (stereo) {
        immediate->DrawInstanced(count, 2, start, 0);
    } else {
        immediate->Draw(count, start);
    }
}

}  // namespace zemGraphics
