/*
 * Moves bytes between caller memory, staging resources, whose content sits in CPU memory, and GL
 * buffers and textures. Public calls turn the Direct3D interface into a cBuffer or cTexture2D,
 * check the arguments, and then pick a path by whether either side is staging. Texture work splits
 * a subresource index into mip level and array layer and goes through uploadLevel, downloadLevel
 * or copyTexture. Mapping hands out staging memory directly, so a read-back is a copy into a
 * staging resource followed by map. A GL context must be current for the whole life of the object.
 */
#include "host/gfx/detail/cResourceTransfers.h"

#include "host/gfx/detail/formats.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstring>
#include <utility>

namespace host::gfx {

// Creates GL objects at once, so the context must already be current. The callback is later called
// without a check, and an empty std::function would throw there.
cResourceTransfers::cResourceTransfers(std::function<void()> beforeTransfer)
    : mBeforeTransfer(std::move(beforeTransfer)) {
    glCreateFramebuffers(1, &mReadFramebuffer);
    glCreateFramebuffers(1, &mDrawFramebuffer);
}

cResourceTransfers::~cResourceTransfers() {
    glDeleteFramebuffers(1, &mReadFramebuffer);
    glDeleteFramebuffers(1, &mDrawFramebuffer);
}

void cResourceTransfers::uploadLevel(cTexture2D& texture, std::uint32_t subresource, const D3D11_BOX* box,
                                     const std::uint8_t* bytes, std::uint32_t rowPitch) {
    const auto& desc = texture.desc();
    // Subresources count the mips of one layer before going on to the next. With 4 mip levels,
    // subresource 6 is level 2 of layer 1.
    const std::uint32_t level = subresource % desc.MipLevels;
    const std::uint32_t layer = subresource / desc.MipLevels;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = texture.levelWidth(level);
    std::uint32_t height = texture.levelHeight(level);
    if (box) {
        // These tests come before the subtractions below, which are unsigned and would wrap for a
        // reversed box. An empty box counts as nothing to do. Only the x and y edges are looked
        // at.
        if (box->right <= box->left || box->bottom <= box->top || box->right > width || box->bottom > height)
            return;
        x = box->left;
        y = box->top;
        width = box->right - box->left;
        height = box->bottom - box->top;
    }
    // The bytes start at the box's own first row, not at the level's origin, and rowPitch is the
    // step between the caller's rows.
    texture.upload(level, layer, x, y, width, height, bytes, rowPitch);
}

// Fetches the whole level. The caller provides room for rowBytes times rowCount of that level,
// packed without padding, which is the layout staging memory uses.
void cResourceTransfers::downloadLevel(cTexture2D& texture, std::uint32_t subresource, std::uint8_t* bytes) {
    const auto& desc = texture.desc();
    texture.download(subresource % desc.MipLevels, subresource / desc.MipLevels, bytes);
}

void cResourceTransfers::update(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* data,
                                UINT rowPitch) {
    if (!resource || !data)
        return;
    // Runs ahead of the usage and range checks, so a call that is refused further down has still
    // run it.
    mBeforeTransfer();
    if (auto* buffer = asBuffer(resource)) {
        const auto& desc = buffer->desc();
        // Immutable content never changes, as Direct3D refuses the call.
        if (desc.Usage == D3D11_USAGE_IMMUTABLE || subresource != 0)
            return;
        UINT begin = 0;
        UINT end = desc.ByteWidth;
        // For a buffer the box's left and right are byte offsets: left 16 and right 48 write 32
        // bytes from offset 16. The data pointer stands for the first byte written, and rowPitch
        // plays no part.
        if (box) {
            if (box->right > desc.ByteWidth || box->right <= box->left)
                return;
            begin = box->left;
            end = box->right;
        }
        // A staging buffer is written in CPU memory, where map will find it, and any other through
        // its GL name.
        if (desc.Usage == D3D11_USAGE_STAGING)
            std::memcpy(buffer->staging().data() + begin, data, end - begin);
        else
            glNamedBufferSubData(buffer->name(), begin, end - begin, data);
        return;
    }
    auto* texture = asTexture(resource);
    // Multisampled and depth textures are turned away along with immutable ones. The range check
    // on subresource also protects the staging lookup and the level arithmetic below.
    if (!texture || texture->desc().Usage == D3D11_USAGE_IMMUTABLE || texture->desc().SampleDesc.Count > 1 ||
        subresource >= texture->subresourceCount() || texture->format().depth)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (texture->isStaging()) {
        const std::uint32_t level = subresource % texture->desc().MipLevels;
        auto& target = texture->staging(subresource);
        // Staging rows are packed tight while the caller's may be padded, hence the copy row by
        // row. A 100 pixel wide level of 4 byte pixels has a pitch of 400 here even if rowPitch is
        // 512.
        const std::uint32_t pitch = rowBytes(texture->format(), texture->levelWidth(level));
        const std::uint32_t rows = rowCount(texture->format(), texture->levelHeight(level));
        if (!box)
            for (std::uint32_t row = 0; row < rows; ++row)
                std::memcpy(target.data() + std::size_t(row) * pitch, bytes + std::size_t(row) * rowPitch, pitch);
        return;
    }
    uploadLevel(*texture, subresource, box, bytes, rowPitch);
}

// Relies on copy having checked that both textures have the same size, mip count and layer count,
// since one index and one level size serve both sides.
void cResourceTransfers::copyTexture(cTexture2D& destination, cTexture2D& source) {
    const auto& desc = destination.desc();
    for (std::uint32_t subresource = 0; subresource < destination.subresourceCount(); ++subresource) {
        const std::uint32_t level = subresource % desc.MipLevels;
        const std::uint32_t layer = subresource / desc.MipLevels;
        if (destination.isStaging() && source.isStaging()) {
            destination.staging(subresource) = source.staging(subresource);
        } else if (destination.isStaging()) {
            // Staging memory has the same tight layout a download writes, so GL can fill it
            // without an intermediate buffer.
            downloadLevel(source, subresource, destination.staging(subresource).data());
        } else if (source.isStaging()) {
            // The pitch passed is the source's tight one, so upload normally finds nothing to
            // repack.
            destination.upload(level, layer, 0, 0, destination.levelWidth(level), destination.levelHeight(level),
                               source.staging(subresource).data(),
                               rowBytes(source.format(), source.levelWidth(level)));
        } else {
            // Copies raw texels with no format conversion, so the bits of a UNORM texture arrive
            // unchanged in an sRGB one. GL takes the array layer as the z offset, with a depth of
            // 1.
            glCopyImageSubData(source.name(), source.target(), static_cast<GLint>(level), 0, 0,
                               static_cast<GLint>(layer), destination.name(), destination.target(),
                               static_cast<GLint>(level), 0, 0, static_cast<GLint>(layer),
                               static_cast<GLsizei>(destination.levelWidth(level)),
                               static_cast<GLsizei>(destination.levelHeight(level)), 1);
        }
    }
}

void cResourceTransfers::copy(ID3D11Resource* destination, ID3D11Resource* source) {
    if (!destination || !source || destination == source)
        return;
    mBeforeTransfer();
    auto* destinationTexture = asTexture(destination);
    auto* sourceTexture = asTexture(source);
    if (destinationTexture && sourceTexture) {
        const auto& to = destinationTexture->desc();
        const auto& from = sourceTexture->desc();
        // Formats are compared by bytes per pixel or block and not by identity, which lets a
        // typeless texture be copied to a typed one of the same size. The equal mip and array
        // counts are what copyTexture builds on.
        if (to.Width != from.Width || to.Height != from.Height || to.MipLevels != from.MipLevels ||
            to.ArraySize != from.ArraySize || to.SampleDesc.Count != from.SampleDesc.Count ||
            to.Usage == D3D11_USAGE_IMMUTABLE || destinationTexture->format().bytes != sourceTexture->format().bytes)
            return;
        copyTexture(*destinationTexture, *sourceTexture);
        return;
    }
    auto* destinationBuffer = asBuffer(destination);
    auto* sourceBuffer = asBuffer(source);
    // A buffer paired with a texture ends here too, because asBuffer gives null for the texture.
    if (!destinationBuffer || !sourceBuffer || destinationBuffer->desc().ByteWidth != sourceBuffer->desc().ByteWidth ||
        destinationBuffer->desc().Usage == D3D11_USAGE_IMMUTABLE)
        return;
    const UINT size = destinationBuffer->desc().ByteWidth;
    const bool toStaging = destinationBuffer->desc().Usage == D3D11_USAGE_STAGING;
    const bool fromStaging = sourceBuffer->desc().Usage == D3D11_USAGE_STAGING;
    // Each mix of staging and GL memory needs its own call. Reading back from GL makes the CPU
    // wait until earlier GL work on that buffer is done.
    if (toStaging && fromStaging)
        destinationBuffer->staging() = sourceBuffer->staging();
    else if (toStaging)
        glGetNamedBufferSubData(sourceBuffer->name(), 0, size, destinationBuffer->staging().data());
    else if (fromStaging)
        glNamedBufferSubData(destinationBuffer->name(), 0, size, sourceBuffer->staging().data());
    else
        glCopyNamedBufferSubData(sourceBuffer->name(), destinationBuffer->name(), 0, 0, size);
}

bool cResourceTransfers::resolve(ID3D11Resource* destination, UINT destinationSubresource, ID3D11Resource* source,
                                 UINT sourceSubresource, DXGI_FORMAT format) {
    auto* to = asTexture(destination);
    auto* from = asTexture(source);
    const sFormatInfo* info = formatInfo(format);
    // Every refusal comes before the callback and the first GL call, so a false result leaves GL
    // state as it was. The source must be multisampled and the destination must have one sample.
    if (!to || !from || !info || to->isStaging() || from->desc().SampleDesc.Count <= 1 ||
        to->desc().SampleDesc.Count != 1 || to->desc().Width != from->desc().Width ||
        to->desc().Height != from->desc().Height || destinationSubresource >= to->subresourceCount() ||
        sourceSubresource >= from->subresourceCount())
        return false;
    mBeforeTransfer();
    // Blitting through views of the resolve format averages sRGB samples in
    // linear light, as Direct3D's resolve of an sRGB format does.
    auto viewOf = [&](cTexture2D& texture, UINT subresource, GLenum target) {
        const UINT level = subresource % texture.desc().MipLevels;
        const UINT layer = subresource / texture.desc().MipLevels;
        GLuint view = 0;
        // glTextureView needs a name that has no texture object behind it yet. glGenTextures gives
        // one, whereas glCreateTextures would already have made the object.
        glGenTextures(1, &view);
        // The view covers one level and one layer, so the chosen subresource becomes level 0 of
        // the view. That is why the attachments below name level 0.
        glTextureView(view, target, texture.name(), info->internalFormat, level, 1, layer, 1);
        return view;
    };
    const GLuint fromView = viewOf(*from, sourceSubresource, GL_TEXTURE_2D_MULTISAMPLE);
    const GLuint toView = viewOf(*to, destinationSubresource, GL_TEXTURE_2D);
    glNamedFramebufferTexture(mReadFramebuffer, GL_COLOR_ATTACHMENT0, fromView, 0);
    glNamedFramebufferTexture(mDrawFramebuffer, GL_COLOR_ATTACHMENT0, toView, 0);
    glNamedFramebufferReadBuffer(mReadFramebuffer, GL_COLOR_ATTACHMENT0);
    glNamedFramebufferDrawBuffer(mDrawFramebuffer, GL_COLOR_ATTACHMENT0);
    // A blit is clipped by the scissor test, so a rectangle left from a draw would cut the resolve
    // short. Neither this nor the colour mask is put back here.
    glDisable(GL_SCISSOR_TEST);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto width = static_cast<GLint>(to->desc().Width);
    const auto height = static_cast<GLint>(to->desc().Height);
    // Both rectangles are the same, as GL demands when the source of a blit is multisampled.
    glBlitNamedFramebuffer(mReadFramebuffer, mDrawFramebuffer, 0, 0, width, height, 0, 0, width, height,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Deleting a texture does not detach it from a framebuffer that is not bound, and the
    // attachment would keep its storage alive. So both views are detached first.
    glNamedFramebufferTexture(mReadFramebuffer, GL_COLOR_ATTACHMENT0, 0, 0);
    glNamedFramebufferTexture(mDrawFramebuffer, GL_COLOR_ATTACHMENT0, 0, 0);
    glDeleteTextures(1, &fromView);
    glDeleteTextures(1, &toView);
    return true;
}

void cResourceTransfers::copyStructureCount(ID3D11Buffer* destination, UINT destinationAlignedByteOffset,
                                            ID3D11UnorderedAccessView* source) {
    auto* view = as<cUnorderedAccessView>(source);
    auto* buffer = asBuffer(destination);
    // The sum is taken in 64 bits so that an offset near the top of the range cannot wrap to a
    // small one. With a ByteWidth of 16, offset 12 passes and 16 is refused.
    if (!view || !view->counter || !buffer || destinationAlignedByteOffset % sizeof(UINT) != 0 ||
        std::uint64_t(destinationAlignedByteOffset) + sizeof(UINT) > buffer->desc().ByteWidth ||
        buffer->desc().Usage == D3D11_USAGE_IMMUTABLE)
        return;
    // The draws still counting must be done.
    mBeforeTransfer();
    // The count is the UINT at offset 0 of the view's counter buffer. For a staging destination it
    // is read back into CPU memory, which waits for GL.
    if (buffer->desc().Usage == D3D11_USAGE_STAGING)
        glGetNamedBufferSubData(view->counter, 0, sizeof(UINT),
                                buffer->staging().data() + destinationAlignedByteOffset);
    else
        glCopyNamedBufferSubData(view->counter, buffer->name(), 0, destinationAlignedByteOffset, sizeof(UINT));
}

// Touches no GL and does not run the callback, since what it exposes was put in CPU memory by
// earlier calls. The pointer leads straight into the staging bytes, so what the caller writes
// there is what a later copy reads.
HRESULT cResourceTransfers::map(ID3D11Resource* resource, UINT subresource, D3D11_MAPPED_SUBRESOURCE* mapped) {
    if (!resource || !mapped)
        return E_INVALIDARG;
    if (auto* buffer = asBuffer(resource)) {
        if (buffer->desc().Usage != D3D11_USAGE_STAGING || subresource != 0)
            return E_INVALIDARG;
        *mapped = {buffer->staging().data(), buffer->desc().ByteWidth, buffer->desc().ByteWidth};
        return S_OK;
    }
    auto* texture = asTexture(resource);
    if (!texture || !texture->isStaging() || subresource >= texture->subresourceCount())
        return E_INVALIDARG;
    const UINT level = subresource % texture->desc().MipLevels;
    auto& bytes = texture->staging(subresource);
    // The pitch reported is the tight one, so callers must step by it and not by a pitch of their
    // own. For compressed formats it spans a row of blocks.
    const UINT pitch = rowBytes(texture->format(), texture->levelWidth(level));
    *mapped = {bytes.data(), pitch, static_cast<UINT>(bytes.size())};
    return S_OK;
}

void cResourceTransfers::generateMips(ID3D11ShaderResourceView* view) {
    auto* resourceView = as<cShaderResourceView>(view);
    if (!resourceView || resourceView->buffer)
        return;
    auto* texture = asTexture(resourceView->resource.get());
    if (!texture || !(texture->desc().MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS))
        return;
    mBeforeTransfer();
    // GL fills the levels below the base level of the texture it is given, here the one in the
    // view's sight, which need not be the resource's own.
    glGenerateTextureMipmap(resourceView->sight.texture);
}

}  // namespace host::gfx
