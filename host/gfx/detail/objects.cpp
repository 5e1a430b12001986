/*
 * Implements the Direct3D child objects as owners of GL names: buffers, textures, views, samplers,
 * queries, shader programs and input layouts. Each destructor deletes the names its object holds,
 * so the context must be current when the last reference goes. Textures also do the row packing
 * and the choice of GL call for transfers of one level and layer. Views reach their texture
 * through a sight, which may or may not own it, and asTexture and asBuffer lead from a plain
 * resource interface back to these classes.
 */
#include "host/gfx/detail/objects.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>

namespace host::gfx {

namespace {

// A sight may merely borrow a texture name that something else will delete, so only an owned one
// is deleted. Resetting it afterwards leaves no stale name behind.
void deleteSight(sTextureSight& sight) {
    if (sight.ownsTexture && sight.texture)
        glDeleteTextures(1, &sight.texture);
    sight = {};
}

// Follows the COM rule that a getter returns a counted reference, which the caller must release.
// When nothing is held, the caller's pointer is set to null.
void giveResource(const cRef<ID3D11Resource>& held, ID3D11Resource** resource) {
    if (!resource)
        return;
    *resource = held.get();
    if (*resource)
        (*resource)->AddRef();
}

}  // namespace

cBuffer::cBuffer(std::shared_ptr<sDeviceLink> link, const D3D11_BUFFER_DESC& desc)
    : cChild<ID3D11Buffer>(std::move(link)), mDesc(desc) {}

cBuffer::~cBuffer() {
    if (mName)
        glDeleteBuffers(1, &mName);
}

// The cast matters because the result travels as void*: the caller will use that exact address as
// the interface it asked for. The resource interface is a base of the buffer interface, so one
// pointer serves both ids, and other ids go to the base class.
void* cBuffer::findInterface(REFIID riid) {
    if (riid == IID_ID3D11Buffer || riid == IID_ID3D11Resource)
        return static_cast<ID3D11Buffer*>(this);
    return cChild<ID3D11Buffer>::findInterface(riid);
}

// Keeps the address of the format and not a copy, so the entry must outlive the texture, as those
// returned by formatInfo do.
cTexture2D::cTexture2D(std::shared_ptr<sDeviceLink> link, const D3D11_TEXTURE2D_DESC& desc,
                       const sFormatInfo& format)
    : cChild<ID3D11Texture2D>(std::move(link)), mDesc(desc), mFormat(&format) {}

cTexture2D::~cTexture2D() {
    if (mName)
        glDeleteTextures(1, &mName);
}

std::uint32_t cTexture2D::levelWidth(std::uint32_t level) const {
    // Halves once per level and stops at 1, so a 20 x 4 texture has 5 x 1 at level 2 and 2 x 1 at
    // level 3. The level must stay below 32 for the shift to be defined.
    return std::max(1u, mDesc.Width >> level);
}

std::uint32_t cTexture2D::levelHeight(std::uint32_t level) const {
    return std::max(1u, mDesc.Height >> level);
}

// Trusts its arguments: the rectangle must lie inside the level, and bytes must cover every row at
// rowPitch. A compressed rectangle is counted in rows of blocks.
void cTexture2D::upload(std::uint32_t level, std::uint32_t layer, std::uint32_t x, std::uint32_t y,
                        std::uint32_t width, std::uint32_t height, const std::uint8_t* bytes, std::uint32_t rowPitch) {
    const std::uint32_t tightPitch = rowBytes(*mFormat, width);
    const std::uint32_t rows = rowCount(*mFormat, height);
    std::vector<std::uint8_t> tight;
    // GL is told of no row length, so it reads rows back to back and padded ones must be packed
    // first. Three RGBA8 pixels take 12 bytes, so with a pitch of 16 the last 4 bytes of each row
    // are dropped.
    if (rowPitch != tightPitch) {
        tight.resize(std::size_t(tightPitch) * rows);
        for (std::uint32_t row = 0; row < rows; ++row)
            std::memcpy(tight.data() + std::size_t(row) * tightPitch, bytes + std::size_t(row) * rowPitch, tightPitch);
        // The vector is declared outside this block so that the packed rows are still alive when
        // GL reads them below.
        bytes = tight.data();
    }
    const auto size = static_cast<GLsizei>(std::size_t(tightPitch) * rows);
    // The layer is used only for array textures. For any other target it is ignored, and the 2D
    // calls are made.
    const bool layered = mTarget == GL_TEXTURE_2D_ARRAY;
    if (mFormat->compressed) {
        // Compressed data is described by its internal format and total size, since the format
        // table has no client format for it.
        if (layered)
            glCompressedTextureSubImage3D(mName, level, x, y, layer, width, height, 1, mFormat->internalFormat, size,
                                          bytes);
        else
            glCompressedTextureSubImage2D(mName, level, x, y, width, height, mFormat->internalFormat, size, bytes);
    } else if (layered) {
        glTextureSubImage3D(mName, level, x, y, layer, width, height, 1, mFormat->clientFormat, mFormat->clientType,
                            bytes);
    } else {
        glTextureSubImage2D(mName, level, x, y, width, height, mFormat->clientFormat, mFormat->clientType, bytes);
    }
}

// Reads a whole level, so the destination needs the full tight size computed below.
void cTexture2D::download(std::uint32_t level, std::uint32_t layer, std::uint8_t* bytes) {
    const std::uint32_t width = levelWidth(level);
    const std::uint32_t height = levelHeight(level);
    const auto size = static_cast<GLsizei>(std::size_t(rowBytes(*mFormat, width)) * rowCount(*mFormat, height));
    if (mFormat->compressed) {
        // The size goes along so that GL raises an error instead of writing past the end. The
        // layer is the z offset, which is 0 for a texture without layers.
        glGetCompressedTextureSubImage(mName, level, 0, 0, layer, width, height, 1, size, bytes);
    } else {
        glGetTextureSubImage(mName, level, 0, 0, layer, width, height, 1, mFormat->clientFormat, mFormat->clientType,
                             size, bytes);
    }
}

void* cTexture2D::findInterface(REFIID riid) {
    if (riid == IID_ID3D11Texture2D || riid == IID_ID3D11Resource)
        return static_cast<ID3D11Texture2D*>(this);
    return cChild<ID3D11Texture2D>::findInterface(riid);
}

cShaderResourceView::cShaderResourceView(std::shared_ptr<sDeviceLink> link, ID3D11Resource* resource,
                                         const D3D11_SHADER_RESOURCE_VIEW_DESC& desc)
    : cChild<ID3D11ShaderResourceView>(std::move(link)), resource(resource), mDesc(desc) {}

// Member destructors run after this body, so the resource is still referenced while the view's
// texture is deleted.
cShaderResourceView::~cShaderResourceView() {
    deleteSight(sight);
}

void cShaderResourceView::GetResource(ID3D11Resource** out) {
    giveResource(resource, out);
}

cRenderTargetView::cRenderTargetView(std::shared_ptr<sDeviceLink> link, ID3D11Resource* resource,
                                     const D3D11_RENDER_TARGET_VIEW_DESC& desc)
    : cChild<ID3D11RenderTargetView>(std::move(link)), resource(resource), mDesc(desc) {}

cRenderTargetView::~cRenderTargetView() {
    if (mClearFramebuffer)
        glDeleteFramebuffers(1, &mClearFramebuffer);
    deleteSight(sight);
}

void cRenderTargetView::GetResource(ID3D11Resource** out) {
    giveResource(resource, out);
}

// The framebuffer is made on first use and kept. The sight must be filled in before that, because
// a later change to it would not reach the attachment.
std::uint32_t cRenderTargetView::clearFramebuffer() {
    if (!mClearFramebuffer) {
        glCreateFramebuffers(1, &mClearFramebuffer);
        // A negative layer attaches the whole level, so a clear reaches every layer of an array.
        // Otherwise just the one layer is attached.
        if (sight.layer < 0)
            glNamedFramebufferTexture(mClearFramebuffer, GL_COLOR_ATTACHMENT0, sight.texture, sight.level);
        else
            glNamedFramebufferTextureLayer(mClearFramebuffer, GL_COLOR_ATTACHMENT0, sight.texture, sight.level,
                                           sight.layer);
    }
    return mClearFramebuffer;
}

cDepthStencilView::cDepthStencilView(std::shared_ptr<sDeviceLink> link, ID3D11Resource* resource,
                                     const D3D11_DEPTH_STENCIL_VIEW_DESC& desc, bool hasStencil)
    : cChild<ID3D11DepthStencilView>(std::move(link)), resource(resource), mDesc(desc), hasStencil(hasStencil) {}

cDepthStencilView::~cDepthStencilView() {
    if (mClearFramebuffer)
        glDeleteFramebuffers(1, &mClearFramebuffer);
    deleteSight(sight);
}

void cDepthStencilView::GetResource(ID3D11Resource** out) {
    giveResource(resource, out);
}

// Chosen by whether the view has stencil. GL requires a combined depth and stencil format on the
// combined attachment point, and a depth-only texture would leave the framebuffer incomplete
// there.
std::uint32_t cDepthStencilView::attachment() const {
    return hasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

std::uint32_t cDepthStencilView::clearFramebuffer() {
    if (!mClearFramebuffer) {
        glCreateFramebuffers(1, &mClearFramebuffer);
        if (sight.layer < 0)
            glNamedFramebufferTexture(mClearFramebuffer, attachment(), sight.texture, sight.level);
        else
            glNamedFramebufferTextureLayer(mClearFramebuffer, attachment(), sight.texture, sight.level, sight.layer);
        // There is no colour attachment, so colour output is switched off.
        glNamedFramebufferDrawBuffer(mClearFramebuffer, GL_NONE);
    }
    return mClearFramebuffer;
}

cUnorderedAccessView::cUnorderedAccessView(std::shared_ptr<sDeviceLink> link, ID3D11Resource* resource,
                                           const D3D11_UNORDERED_ACCESS_VIEW_DESC& desc)
    : cChild<ID3D11UnorderedAccessView>(std::move(link)), resource(resource), mDesc(desc) {}

// The counter belongs to the view alone, whether or not the sight owns its texture.
cUnorderedAccessView::~cUnorderedAccessView() {
    if (counter)
        glDeleteBuffers(1, &counter);
    deleteSight(sight);
}

void cUnorderedAccessView::GetResource(ID3D11Resource** out) {
    giveResource(resource, out);
}

cSamplerState::cSamplerState(std::shared_ptr<sDeviceLink> link, const D3D11_SAMPLER_DESC& desc)
    : cChild<ID3D11SamplerState>(std::move(link)), mDesc(desc) {}

cSamplerState::~cSamplerState() {
    if (name)
        glDeleteSamplers(1, &name);
}

cQuery::cQuery(std::shared_ptr<sDeviceLink> link, const D3D11_QUERY_DESC& desc)
    : cChild<ID3D11Query>(std::move(link)), mDesc(desc) {
    // The GL target fixes what the query can answer: an occlusion query counts samples, and any
    // other kind gets a yes or no.
    glCreateQueries(desc.Query == D3D11_QUERY_OCCLUSION ? GL_SAMPLES_PASSED : GL_ANY_SAMPLES_PASSED, 1, &name);
}

cQuery::~cQuery() {
    if (name)
        glDeleteQueries(1, &name);
}

// Matches the target chosen in the constructor, 8 bytes for a sample count and 4 for a BOOL. A
// caller's result buffer has to be of this size.
UINT cQuery::GetDataSize() { return mDesc.Query == D3D11_QUERY_OCCLUSION ? sizeof(UINT64) : sizeof(BOOL); }

template <class Interface>
cShader<Interface>::~cShader() {
    if (program)
        glDeleteProgram(program);
}

// The destructor is defined in this source and not in the header, so each shader type has to be
// instantiated here for other sources to link. A new shader stage needs its own line.
template class cShader<ID3D11VertexShader>;
template class cShader<ID3D11PixelShader>;
template class cShader<ID3D11GeometryShader>;

// Takes over the vertex array, which the destructor deletes, so the caller must not delete it too.
cInputLayout::cInputLayout(std::shared_ptr<sDeviceLink> link, std::uint32_t vertexArray, std::uint32_t slotMask)
    : cChild<ID3D11InputLayout>(std::move(link)), vertexArray(vertexArray), slotMask(slotMask) {}

cInputLayout::~cInputLayout() {
    if (vertexArray)
        glDeleteVertexArrays(1, &vertexArray);
}

// Asks the resource for its dimension before casting, because a static_cast to the wrong interface
// would be undefined. Null and resources of another kind give null, which lets callers test the
// result alone.
cTexture2D* asTexture(ID3D11Resource* resource) {
    if (!resource)
        return nullptr;
    D3D11_RESOURCE_DIMENSION dimension{};
    resource->GetType(&dimension);
    return dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D ? as<cTexture2D>(static_cast<ID3D11Texture2D*>(resource))
                                                           : nullptr;
}

// The same check for buffers. For one resource at most one of the two functions gives a result, so
// callers can try them in turn.
cBuffer* asBuffer(ID3D11Resource* resource) {
    if (!resource)
        return nullptr;
    D3D11_RESOURCE_DIMENSION dimension{};
    resource->GetType(&dimension);
    return dimension == D3D11_RESOURCE_DIMENSION_BUFFER ? as<cBuffer>(static_cast<ID3D11Buffer*>(resource)) : nullptr;
}


}  // namespace host::gfx
