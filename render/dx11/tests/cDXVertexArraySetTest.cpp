/*
 * Checks what cDXVertexArraySet holds in its Direct3D vertex and index buffers after construction,
 * updates, read-back, release and a failed allocation. The tests mostly build a set of two
 * vertices on the fixture's context, change it, and compare the buffer, fetched through a staging
 * copy, with interleaved floats written out by hand. Within a vertex the order is position,
 * normal, colour or texture coordinates, then tangent. Armed faults live outside the fixture, so
 * its teardown clears them before the next test.
 */
#include "render/dx11/cDXVertexArraySet.h"

#include "core/cExceptionBase.h"
#include "host/gfx/gfxFaults.h"
#include "render/dx11/cNativeContext3DDX.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace zemGraphics;
using namespace host;
using zemMath::Vector3;

namespace {

class cDXVertexArraySetTest : public ::testing::Test {
protected:
    // A fault that was armed but not reached would otherwise hit a call in a later test.
    void TearDown() override { clearGfxFaults(); }

    // Copies the buffer into a staging twin and reads that as floats, since a buffer made for
    // drawing cannot in general be mapped for reading. The checks inside are EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    std::vector<float> contents(ID3D11Buffer* buffer) {
        D3D11_BUFFER_DESC desc{};
        buffer->GetDesc(&desc);
        desc.Usage = D3D11_USAGE_STAGING;
        // Direct3D refuses a staging resource that has bind flags, so those copied from the source
        // are cleared.
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        cComRef<ID3D11Buffer> staging;
        EXPECT_EQ(context->device()->CreateBuffer(&desc, nullptr, staging.put()), S_OK);
        context->immediateContext()->CopyResource(staging.get(), buffer);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(context->immediateContext()->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
        // ByteWidth counts bytes: two vertices of 24 bytes give 48 / 4 = 12 floats.
        std::vector<float> values(desc.ByteWidth / 4);
        std::memcpy(values.data(), mapped.pData, desc.ByteWidth);
        context->immediateContext()->Unmap(staging.get(), 0);
        return values;
    }

    static zemCore::cArray<Vector3<float>> points(std::initializer_list<Vector3<float>> list) {
        zemCore::cArray<Vector3<float>> array;
        for (const auto& p : list) array.append(p);
        return array;
    }

    // GoogleTest builds a new fixture for each test, so no device state carries over. A set
    // declared in a test body is destroyed before this context.
    std::shared_ptr<cNativeContext3DDX> context = std::make_shared<cNativeContext3DDX>();
    zemCore::cArray<unsigned> indices = [] {
        zemCore::cArray<unsigned> list;
        for (unsigned i : {0u, 1u}) list.append(i);
        return list;
    }();
};

TEST_F(cDXVertexArraySetTest, UpdateCoordinatesReplacesOnlyPositionsOfInterleavedVertices) {
    const auto normals = points({{0, 0, 1}, {0, 1, 0}});
    sVertexAttributeArrays attributes;
    // The attributes hold just the address, so the array must outlive their use.
    attributes.normals = &normals;
    // Kept and given-back interleaved data take different ways; both must
    // leave the normals where they are.
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        const auto start = points({{1, 2, 3}, {4, 5, 6}});
        cDXVertexArraySet set(*context, keep, start, indices, attributes);
        // Three position floats and three normal floats, 6 * 4 = 24 bytes.
        ASSERT_EQ(set.stride, 24u);
        const auto moved = points({{7, 8, 9}, {10, 11, 12}});
        set.updateCoordinates(*context, moved, true);
        // Exact comparison is fine, as the floats are copied and not computed.
        EXPECT_EQ(contents(set.vertexBuffer.get()), (std::vector<float>{7, 8, 9, 0, 0, 1, 10, 11, 12, 0, 1, 0}));
    }
}

TEST_F(cDXVertexArraySetTest, UpdateCoordinatesOfPositionsAloneUploadsTheArray) {
    const auto start = points({{1, 2, 3}, {4, 5, 6}});
    cDXVertexArraySet set(*context, 0, start, indices, {});
    const auto moved = points({{7, 8, 9}, {10, 11, 12}});
    set.updateCoordinates(*context, moved, false);
    EXPECT_EQ(contents(set.vertexBuffer.get()), (std::vector<float>{7, 8, 9, 10, 11, 12}));
    // A new count makes a new buffer.
    const auto more = points({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    // Three points replace two, so the old buffer of 6 floats cannot hold the 9 now needed.
    set.updateCoordinates(*context, more, true);
    EXPECT_EQ(set.vertexCount(), 3u);
    EXPECT_EQ(contents(set.vertexBuffer.get()).size(), 9u);
}

TEST_F(cDXVertexArraySetTest, UpdateAttributesRefreshesColoursAndTangents) {
    const auto coordinates = points({{1, 2, 3}, {4, 5, 6}});
    const auto normals = points({{0, 0, 1}, {0, 1, 0}});
    zemCore::cArray<zemMath::Color3<float>> colours;
    colours.append({0.1f, 0.2f, 0.3f});
    colours.append({0.4f, 0.5f, 0.6f});
    sVertexAttributeArrays attributes;
    attributes.normals = &normals;
    attributes.colors = &colours;
    cDXVertexArraySet set(*context, 0, coordinates, indices, attributes);
    ASSERT_EQ(set.layoutCode(), unsigned(cContextVertexArraySet::LNC));
    // The attributes point at this array, so the change is seen by the next updateAttributes
    // without setting them again. It touches the second vertex, whose last three floats become 1,
    // 0, 0.
    colours.at(1) = {1.0f, 0.0f, 0.0f};
    set.updateAttributes(*context, coordinates, attributes);
    EXPECT_EQ(contents(set.vertexBuffer.get()), (std::vector<float>{1, 2, 3, 0, 0, 1, 0.1f, 0.2f, 0.3f, 4, 5, 6, 0,
                                                                    1, 0, 1, 0, 0}));

    zemCore::cArray<zemMath::Vector2<float>> uv;
    uv.append({0.5f, 0.25f});
    uv.append({1, 1});
    zemCore::cArray<zemMath::Vector4<float>> tangents;
    tangents.append({1, 0, 0, 1});
    tangents.append({0, 0, 1, -1});
    sVertexAttributeArrays textured;
    textured.normals = &normals;
    textured.textureCoordinates = &uv;
    textured.tangents = &tangents;
    // The layout itself changes here: colours go, texture coordinates and tangents come, and the
    // stride grows from 36 to 48 bytes.
    set.updateAttributes(*context, coordinates, textured);
    EXPECT_EQ(set.stride, 48u);
    const auto values = contents(set.vertexBuffer.get());
    ASSERT_EQ(values.size(), 24u);
    // A vertex is now 3 + 3 + 2 + 4 = 12 floats. The second starts at 12 and its tangent 8 floats
    // later, at 20.
    EXPECT_EQ(std::vector<float>(values.begin() + 20, values.end()), (std::vector<float>{0, 0, 1, -1}));
}

TEST_F(cDXVertexArraySetTest, IndexUpdatesAndDrawKinds) {
    const auto coordinates = points({{0, 0, 0}, {1, 1, 1}});
    cDXVertexArraySet set(*context, 0, coordinates, indices, {});
    // Held, so that a new buffer cannot reuse the old one's address.
    const auto buffer = set.indexBuffer;
    const unsigned same[2] = {1, 0};
    // The count is still two, so the indices are written into the existing buffer.
    set.updateIndexBuffer(*context, same, 2, false);
    EXPECT_EQ(set.indexBuffer.get(), buffer.get());
    const unsigned three[3] = {0, 1, 0};
    set.updateIndexBuffer(*context, three, 3, true);
    EXPECT_EQ(set.indexCount(), 3u);
    EXPECT_NE(set.indexBuffer.get(), buffer.get());

    // Kind 5 keeps the topology that the draw before set.
    set.draw(*context, cContextVertexArraySet::LineList, true, 2, 0);
    set.draw(*context, 5, false, 2, 0);
    // The draws above have no expectation of their own; they must merely get through. Release then
    // drops both buffers.
    set.release(-1);
    EXPECT_FALSE(set.vertexBuffer);
    EXPECT_FALSE(set.indexBuffer);
}

TEST_F(cDXVertexArraySetTest, ReadBackGivesWhatWasUploadedAndNothingWhenTheDeviceRefuses) {
    const auto coordinates = points({{1, 2, 3}, {4, 5, 6}});
    const auto normals = points({{0, 0, 1}, {0, 1, 0}});
    zemCore::cArray<zemMath::Vector2<float>> uvs;
    uvs.append({0.25f, 0.5f});
    uvs.append({0.75f, 1});
    sVertexAttributeArrays attributes;
    attributes.normals = &normals;
    attributes.textureCoordinates = &uvs;
    // The interleaved copy is given back at upload: only the device has it.
    cDXVertexArraySet set(*context, 0, coordinates, indices, attributes);
    ASSERT_TRUE(set.vertexData.empty());

    const sVertexArrayContents back = set.readBack();
    const std::vector<float> expected{1, 2, 3, 0, 0, 1, 0.25f, 0.5f, 4, 5, 6, 0, 1, 0, 0.75f, 1};
    // Must stop the test on a mismatch, because the memcpy below writes into room for exactly 16
    // floats, 64 bytes.
    ASSERT_EQ(back.vertices.size(), expected.size() * sizeof(float));
    std::vector<float> vertices(expected.size());
    std::memcpy(vertices.data(), back.vertices.data(), back.vertices.size());
    EXPECT_EQ(vertices, expected);
    EXPECT_EQ(back.indices, (std::vector<unsigned>{0, 1}));

    // A refused Map is answered with empty contents and no exception, and so is a read after
    // release, when there is no buffer left to copy.
    failNextGfxCall("Map", E_OUTOFMEMORY);
    const sVertexArrayContents refused = set.readBack();
    EXPECT_TRUE(refused.vertices.empty() && refused.indices.empty());
    set.release(0);
    const sVertexArrayContents gone = set.readBack();
    EXPECT_TRUE(gone.vertices.empty() && gone.indices.empty());
}

TEST_F(cDXVertexArraySetTest, IndexBufferFailureIsReported) {
    const auto coordinates = points({{0, 0, 0}, {1, 1, 1}});
    // The last argument lets one CreateBuffer through first: the vertex buffer succeeds and the
    // index buffer, made second, fails.
    failNextGfxCall("CreateBuffer", E_OUTOFMEMORY, 1);
    try {
        cDXVertexArraySet set(*context, 0, coordinates, indices, {});
        FAIL() << "no failure";
    } catch (const zemCore::cExceptionBase& e) {
        // 8007000E is E_OUTOFMEMORY in hexadecimal. The two trailing spaces belong to the message.
        EXPECT_EQ(e.message.toStdString(), "DXVertexArraySet-CreateBuffer-Index 8007000E  ");
    }
}

}  // namespace
