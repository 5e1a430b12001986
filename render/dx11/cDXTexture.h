#pragma once

#include "host/gfx/d3d11.h"
#include "render/cContextTexture.h"
#include "render/dx11/cComRef.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemGraphics {

// The Direct3D texture of a texture node: the texture made from the node's
// image, its shader view and its sampler. Lives as the node's context
// object, holding the node weakly; main thread only. Every failing device
// call throws cExceptionBase with its HRESULT; the object keeps what it held
// except the texture that was about to be replaced.
class cDXTexture : public cContextTexture {
public:
    explicit cDXTexture(const std::shared_ptr<cTexture>& node);
    ~cDXTexture() override;

    // Releases the sampler, the texture and the view; the next use makes them again.
    void release(int contextKey) override;
    // Replaces texture and view with ones made from the node's image.
    void create(cContext3D& context, cTexture& node) override;
    // Copies the first level into the node's image; colours are
    // un-premultiplied unless keepPremultiplied. The image's change event is
    // not fired.
    void readBack(cContext3D& context, bool keepPremultiplied) override;
    const void* texture() const override { return texture2D.get(); }
    void createSampler(cContext3D& context, cTexture& node) override;
    // Uploads the image again when rows changed; a new size or pixel format
    // (or three channels) makes the texture anew.
    void update(cContext3D& context, cTexture& node) override;
    // Nothing for NoUnit or before the view exists.
    void bind(cContext3D& context, int unit) override;

    static void unbind(cContext3D& context, int unit);
    // The format of a texture made from the image. Throws "Compression
    // method not supported." and "Unsupported value for ChannelCount (%d)".
    static host::DXGI_FORMAT dxgiFormatForImage(const zemImaging::cImage& image, const cContext3D& context,
                                                int usage, bool typeless);

    host::D3D11_TEXTURE2D_DESC textureDesc{};
    // The image's pixel format when the texture was made (RGBA until then).
    int pixelFormat = 3;
    cComRef<host::ID3D11Texture2D> texture2D;
    cComRef<host::ID3D11SamplerState> sampler;
    cComRef<host::ID3D11ShaderResourceView> view;
};

}  // namespace zemGraphics
