#include "scene/nodes/cText.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cFont.h"
#include "canvas/cGraphics2D.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cMultipleResolutionImage.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Rectangle.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cTexture.h"

#include <cstdint>
#include <utility>

using zemCore::cString;
using zemImaging::cImage;
using zemImaging::PixelFormat;
using zemMath::Dimension2;
using zemMath::Rectangle;

namespace zemGraphics {

namespace {

// The icon keeps this margin to the image's top and right edges, so its
// square, as high as the text, spans the icon and twice the margin.
constexpr std::int32_t iconMargin = 8;

// Measures with the region's bounds at none, so that the text takes what it
// needs: the frame (text plus insets), in pixels.
Dimension2<int> measuredSize(cGraphics2D& canvas, cTextRegion& region) {
    region.setBounds(Rectangle<float>(0, 0, 0, 0), false);
    const Rectangle<int> frame = canvas.textRect(region, canvas.measureText(region));
    return {frame.width, frame.height};
}

}  // namespace

cText::cText(const cString& name)
    : cNode(NodeType::Text, name),
      mTextRegion(static_cast<Alignment>(Left | Bottom)),
      mTexture(cTexture::create()) {
    // Drawn into again and again: every changed row is uploaded again, and
    // nothing outside the text is sampled.
    mTexture->wrapS = TextureWrap::Clamp;
    mTexture->wrapT = TextureWrap::Clamp;
    mTexture->minifyFilter = TextureFilter::Linear;
    mTexture->minMipFilter = TextureFilter::Linear;
    mTexture->magnifyFilter = TextureFilter::Linear;
    mTexture->mipmapLevels = 0;
    mTexture->setUpdateMode(2);
    mTexture->setImage(std::make_shared<cImage>(Dimension2<unsigned>(0, 0), PixelFormat::BGRA, 0, nullptr));
    listenToRegion();
}

cText::~cText() {
    // The font may outlive the node: it is shared with other regions.
    leaveFont(mTextRegion.font());
}

std::shared_ptr<cText> cText::create() { return std::make_shared<cText>(cString()); }

cString cText::describe(const char*, const cString&) const { return cString(); }

NodeProperties cText::properties(bool detailed) const {
    NodeProperties list = cNode::properties(detailed);
    list.emplace_back("text", mTextRegion.text());
    list.emplace_back("backfaceVisible", cString(backfaceVisible));
    list.emplace_back("backfaceText", cString(backfaceText));
    return list;
}

std::vector<std::shared_ptr<cNode>> cText::attachedNodes() const { return {mTexture}; }

void cText::setTextRegion(const cTextRegion& region) {
    // Through the setters, so that the region's own listeners hear of what
    // really changed; the font is shared, not copied, and onFontReplaced
    // moves the node's font listeners to it.
    mTextRegion.setBackgroundColor(region.backgroundColor());
    mTextRegion.setBorderColor(region.borderColor());
    mTextRegion.setVisible(region.isVisible());
    mTextRegion.setFont(region.font());
    mTextRegion.setWordWrap(region.wordWrap());
    const Rectangle<int>& bounds = region.bounds();
    mTextRegion.setBounds(Rectangle<float>(static_cast<float>(bounds.x), static_cast<float>(bounds.y),
                                           static_cast<float>(bounds.width), static_cast<float>(bounds.height)),
                          region.fixedSize());
    mTextRegion.setText(region.text());
    mTextRegion.setAlignment(region.alignment());
    mTextRegion.setTextColor(region.textColor());
    mTextRegion.setTrimming(region.trimming());
    markForUpdate();
}

const std::shared_ptr<cTexture>& cText::texture() {
    if (needsUpdate) updateTexture();
    return mTexture;
}

void cText::updateTexture() {
    const std::shared_ptr<cGraphics2D> canvas = cD2DGraphics2D::create(Dimension2<int>(0, 0), true);
    const Dimension2<int> text = measuredSize(*canvas, mTextRegion);

    Dimension2<int> imageSize;
    if (text.width >= 1 && text.height >= 1 && !mTextRegion.text().isEmpty()) {
        iconSize = text.height - 2 * iconMargin;
        imageSize = icon ? Dimension2<int>(text.width + text.height, text.height) : text;
    } else if (!icon) {
        mTexture->image()->reshape(Dimension2<unsigned>(0, 0), PixelFormat::BGRA, 0, false);
        // Nothing to draw until the region changes again: measuring anew on
        // every use would find nothing again.
        needsUpdate = false;
        return;
    } else {
        // An icon alone takes the square of a line of text in the region's
        // font; measured on a copy, so the region itself does not change.
        cTextRegion line(mTextRegion);
        line.setText(cString(u"Wy"));
        iconSize = measuredSize(*canvas, line).height - 2 * iconMargin;
        imageSize = {iconSize + 2 * iconMargin, iconSize + 2 * iconMargin};
    }

    canvas->setSize(imageSize);
    mTextRegion.setBounds(Rectangle<float>(0, 0, static_cast<float>(imageSize.width),
                                           static_cast<float>(imageSize.height)),
                          true);
    canvas->beginDraw(Rectangle<int>(0, 0, imageSize.width, imageSize.height));
    // The region's frame, when it has one, is its own background; around it
    // the billboard stays see-through.
    canvas->setColor(zemMath::Color4<float>(0, 0, 0, 0));
    canvas->clear();
    canvas->drawTextRegion(mTextRegion);
    if (icon) {
        const auto* variants = dynamic_cast<const zemImaging::cMultipleResolutionImage*>(icon.get());
        const std::shared_ptr<cImage> base = variants ? variants->imageForResolution(0) : nullptr;
        canvas->drawImage(base ? *base : *icon, imageSize.width - iconSize - iconMargin, iconMargin, iconSize,
                          iconSize, 1.0f);
    }
    canvas->endDraw();
    canvas->copyOffscreenOutputToImage(*mTexture->image());
    // The see-through ground around the text must be blended, not drawn.
    mTexture->image()->updateTransparency();
    mTexture->image()->notifyChanged(true);
    needsUpdate = false;
}

std::unique_ptr<TextHit> cText::createTextHit(float distance, const zemMath::Vector3<float>& location,
                                              const zemMath::Vector2<float>& textureCoordinate,
                                              std::shared_ptr<HitTypeInfo> query) {
    // The image is as wide as the region's bounds were made at the last
    // drawing; the icon's square (icon and both margins) ends it.
    const std::int32_t width = mTextRegion.bounds().width;
    const bool onIcon = icon && iconSize > 0 &&
                        static_cast<std::int32_t>(static_cast<float>(width) * textureCoordinate.x) >=
                            width - (iconSize + 2 * iconMargin);
    auto hit = std::make_unique<TextHit>(shared_from_this(), distance, location, textureCoordinate, onIcon);
    hit->setHitTypeInfo(std::move(query));
    return hit;
}

void cText::listenToRegion() {
    mTextRegion.changed.connect(this, &cText::markForUpdate);
    mTextRegion.fontChanged.connect(this, &cText::onFontReplaced);
    listenToFont(mTextRegion.font());
}

void cText::listenToFont(const std::shared_ptr<cFont>& font) {
    if (!font) return;
    // Every property of the font changes the drawn text.
    const auto id = reinterpret_cast<std::uintptr_t>(this);
    font->boldChanged.addListener(id, [this](bool) { markForUpdate(); });
    font->familyChanged.addListener(id, [this](const cString&) { markForUpdate(); });
    font->italicChanged.addListener(id, [this](bool) { markForUpdate(); });
    font->sizeChanged.addListener(id, [this](int) { markForUpdate(); });
}

void cText::leaveFont(const std::shared_ptr<cFont>& font) {
    if (!font) return;
    const auto id = reinterpret_cast<std::uintptr_t>(this);
    font->boldChanged.removeListener(id);
    font->familyChanged.removeListener(id);
    font->italicChanged.removeListener(id);
    font->sizeChanged.removeListener(id);
}

void cText::onFontReplaced(std::shared_ptr<cFont> font, std::shared_ptr<cFont> old) {
    leaveFont(old);
    listenToFont(font);
    markForUpdate();
}

}  // namespace zemGraphics
