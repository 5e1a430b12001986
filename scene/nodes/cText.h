#pragma once

#include "canvas/cTextRegion.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"
#include "scene/nodes/cNode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemImaging {
class cImage;
}

namespace zemGraphics {

class cFont;
class cTexture;
class HitTypeInfo;
class TextHit;

// A text billboard of the 3D scene: its text region is drawn through an
// offscreen 2D canvas into the image of its own texture, which the renderer
// shows as a rectangle of the image's pixel size times the world size of a
// pixel, placed by the pose. An optional icon, a square as high as the text,
// follows the text on the right. Pin and scene labels are text nodes.
//
// The image is drawn lazily: every change of the region or of its font marks
// the node, and the next texture call (or the renderer meeting the node)
// draws it again. Owns its region, its texture and the texture's image; shares
// the region's font and the icon. Main thread only.
class cText : public cNode {
public:
    explicit cText(const zemCore::cString& name);
    cText(const cText&) = delete;
    cText& operator=(const cText&) = delete;
    ~cText() override;

    // A text node without a name.
    static std::shared_ptr<cText> create();

    // No lines at all, not even the base's.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;
    // The texture node.
    std::vector<std::shared_ptr<cNode>> attachedNodes() const override;

    // Changes in place mark the node.
    cTextRegion& textRegion() { return mTextRegion; }
    const cTextRegion& textRegion() const { return mTextRegion; }
    // Takes every value of the region and shares its font; later changes of
    // the given region itself do not reach the node. Marks the node.
    void setTextRegion(const cTextRegion& region);

    // The texture, drawn again first when the node is marked.
    const std::shared_ptr<cTexture>& texture();
    // Draws the region and the icon into the texture's image and clears the
    // mark. A text that needs no pixels, without an icon, leaves a 0 x 0
    // image, which the renderer skips.
    void updateTexture();

    // A hit on the billboard at the texture coordinate, with the node's hit
    // ids and the query; on the icon when it falls in the icon's square at
    // the right end of the image as last drawn. The node must be held by a
    // shared pointer.
    std::unique_ptr<TextHit> createTextHit(float distance, const zemMath::Vector3<float>& location,
                                           const zemMath::Vector2<float>& textureCoordinate,
                                           std::shared_ptr<HitTypeInfo> query);

    // World size of one image pixel along the billboard's x and y axes.
    float pixelWidth = 1.0f;
    float pixelHeight = 1.0f;
    // Where the billboard's centre is and how it is turned.
    zemMath::RigidBodyTransformT<float> pose;
    // Drawn right of the text; the variant under key 0 of a
    // multiple-resolution image is preferred. Whoever changes it calls
    // updateTexture (or sets needsUpdate).
    std::shared_ptr<zemImaging::cImage> icon;
    // Not culled when seen from behind.
    bool backfaceVisible = false;
    // A second, mirrored face reads correctly from behind.
    bool backfaceText = false;
    // The image must be drawn again before it is used.
    bool needsUpdate = false;
    // Side of the icon in pixels, as the last drawing made it.
    std::int32_t iconSize = 0;

private:
    void listenToRegion();
    void listenToFont(const std::shared_ptr<cFont>& font);
    void leaveFont(const std::shared_ptr<cFont>& font);
    void markForUpdate() { needsUpdate = true; }
    void onFontReplaced(std::shared_ptr<cFont> font, std::shared_ptr<cFont> old);

    cTextRegion mTextRegion;
    std::shared_ptr<cTexture> mTexture;
};

}  // namespace zemGraphics
