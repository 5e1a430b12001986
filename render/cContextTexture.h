#pragma once

#include "scene/nodes/cNodeContextObject.h"

#include <memory>

namespace zemGraphics {

class cContext3D;
class cTexture;

// The device side of a texture node: the device texture, its views and its
// sampler, made on first use and again after a release. Holds its node
// weakly; with the node gone every operation does nothing. Made by the
// renderer's texture factory, main thread only.
class cContextTexture : public cNodeContextObject {
public:
    // Texture units of the renderer's two slots; -1 binds nothing.
    static constexpr int ColorUnit = 0;
    static constexpr int NormalMapUnit = 10;
    static constexpr int NoUnit = -1;

    // Throws cExceptionBase "Texture object must contain an image." for a
    // node without an image.
    explicit cContextTexture(const std::shared_ptr<cTexture>& node);
    ~cContextTexture() override;

    virtual void create(cContext3D& context, cTexture& node) = 0;
    virtual void readBack(cContext3D& context, bool keepPremultiplied) = 0;
    // The device texture, null until made.
    virtual const void* texture() const = 0;
    virtual void createSampler(cContext3D& context, cTexture& node) = 0;
    // Uploads the node's changed rows.
    virtual void update(cContext3D& context, cTexture& node) = 0;
    virtual void bind(cContext3D& context, int unit) = 0;

    // Brings the device texture up to date with the node and binds it to a
    // pixel-shader unit. A static texture gives its pixel memory back once
    // the device holds it.
    void apply(cContext3D& context, int unit);

protected:
    std::weak_ptr<cTexture> mTexture;
};

}  // namespace zemGraphics
