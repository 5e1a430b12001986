#pragma once

#include "core/text/cString.h"
#include "scene/nodes/cNode.h"

#include <cstdint>
#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemGraphics {

enum class TextureUsage : std::int32_t {
    Color = 0,
    // A normal map: bound to the normal-map unit, never given an sRGB format.
    Normal = 1,
};

// Any value other than Linear samples as Nearest.
enum class TextureFilter : std::int32_t {
    Linear = 0,
    Nearest = 1,
};

// Any value other than these addresses as Repeat.
enum class TextureWrap : std::int32_t {
    Border = 0,
    Clamp = 1,
    Mirror = 2,
    Repeat = 3,
};

// An image with the settings that its GPU texture is sampled with and made
// from. The texture follows every change of its image: the rows the image
// reports changed widen the dirty rows, which the GPU texture uploads again
// before its next use and then resets to none.
//
// Shares its image with whoever made it, and listens to it from the moment
// it holds it until it lets go of it. The handler runs on whichever thread
// tells the image of a change; everything else is the main thread's.
class cTexture : public cNode {
public:
    // firstDirtyRow when no row changed since the last upload.
    static constexpr std::uint32_t noDirtyRow = 0xFFFFFFFFu;

    explicit cTexture(const zemCore::cString& name);
    // Holds and listens to the image, which then reports all its rows dirty.
    cTexture(std::shared_ptr<zemImaging::cImage> image, const zemCore::cString& name);
    // The node part as nodes copy, the file name, the usage, the filters and
    // the wrap modes, and a deep copy of the other texture's image; the GPU
    // settings start again from their defaults.
    cTexture(const cTexture& other);
    cTexture& operator=(const cTexture&) = delete;
    ~cTexture() override;

    // A texture without a name or an image.
    static std::shared_ptr<cTexture> create();

    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    const std::shared_ptr<zemImaging::cImage>& image() const { return mImage; }
    // Leaves the old image, then holds and listens to the new one (whose rows
    // all become dirty). Fires nothing and keeps the GPU texture, which
    // finds the new rows dirty.
    void setImage(std::shared_ptr<zemImaging::cImage> image);
    void setUpdateMode(std::int32_t mode) { updateMode = mode; }

    // Joined to the image's imageChanged: widens the dirty rows to first ..
    // last and does nothing else.
    virtual void onImageChanged(zemImaging::cImage* image, unsigned first, unsigned last);

    // Settings written directly by the mesh readers, the views and the render
    // targets; the GPU texture reads them when it is made or updated.

    // Where the image came from; shown in the dumps only.
    zemCore::cString filename;
    TextureUsage usage = TextureUsage::Color;
    TextureFilter minifyFilter = TextureFilter::Linear;
    TextureFilter minMipFilter = TextureFilter::Linear;
    TextureFilter magnifyFilter = TextureFilter::Linear;
    TextureWrap wrapS = TextureWrap::Repeat;
    TextureWrap wrapT = TextureWrap::Repeat;
    // 1 one level, 0 a full chain, n that many levels.
    std::uint8_t mipmapLevels = 1;
    std::uint8_t sampleCount = 1;
    // 0 uploaded once; 2 or 3 changed rows uploaded again before use; any
    // other value uploaded once but never released nor made immutable.
    std::int32_t updateMode = 0;
    // 1: the content never changes after its first upload (render targets
    // say 0).
    std::int32_t staticContent = 1;
    bool renderTarget = false;
    // The rows changed since the last upload, first and last; noDirtyRow as
    // the first says none.
    std::uint32_t firstDirtyRow = 0;
    std::uint32_t lastDirtyRow = 0;

private:
    void listenTo(std::shared_ptr<zemImaging::cImage> image);
    void leaveImage();

    std::shared_ptr<zemImaging::cImage> mImage;
};

}  // namespace zemGraphics
