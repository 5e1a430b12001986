/*
 * Keeps a texture tied to the image it holds and gathers the image's change reports into one range
 * of rows to upload. The constructors that get an image and setImage go through listenTo, while
 * setImage and the destructor call leaveImage first, so a texture is not left connected to an
 * image it has let go of. describe and properties then show the image's size and the filters, as
 * text and as pairs.
 */
#include "scene/nodes/cTexture.h"

#include "canvas/image/cCompressedImage.h"
#include "canvas/image/cImage.h"

#include <utility>

using zemCore::cString;
using zemImaging::cImage;

namespace zemGraphics {

namespace {

const char* filterName(TextureFilter filter) { return filter == TextureFilter::Linear ? "Linear" : "Nearest"; }

// Kinds other than 1 and 2 read as "None", so a new kind stays hidden in the properties until it
// gets a case here.
const char* compressionName(std::int32_t kind) {
    switch (kind) {
        case 1: return "BC1";
        case 2: return "ASTC8x8";
        default: return "None";
    }
}

// A deep copy of the same kind: a compressed image copied as a plain one
// would keep its block bytes but claim to hold plain pixels of its size,
// more than its buffer has.
std::shared_ptr<cImage> copyOf(const cImage& image) {
    if (const auto* compressed = dynamic_cast<const zemImaging::cCompressedImage*>(&image))
        return std::make_shared<zemImaging::cCompressedImage>(*compressed);
    return std::make_shared<cImage>(image);
}

}  // namespace

cTexture::cTexture(const cString& name) : cNode(NodeType::Texture, name) {}

cTexture::cTexture(std::shared_ptr<cImage> image, const cString& name) : cNode(NodeType::Texture, name) {
    listenTo(std::move(image));
}

cTexture::cTexture(const cTexture& other)
    : cNode(other),
      filename(other.filename),
      usage(other.usage),
      minifyFilter(other.minifyFilter),
      minMipFilter(other.minMipFilter),
      magnifyFilter(other.magnifyFilter),
      wrapS(other.wrapS),
      wrapT(other.wrapT) {
    // The copy listens to its own image, so later changes to the original's pixels do not dirty
    // this texture.
    if (other.mImage) listenTo(copyOf(*other.mImage));
}

cTexture::~cTexture() { leaveImage(); }

std::shared_ptr<cTexture> cTexture::create() { return std::make_shared<cTexture>(cString()); }

void cTexture::listenTo(std::shared_ptr<cImage> image) {
    mImage = std::move(image);
    if (!mImage) return;
    mImage->imageChanged.connect(this, &cTexture::onImageChanged);
    // Must come after the connect: the image reports its rows through imageChanged, and a texture
    // not yet joined would miss the report and keep its old dirty range.
    mImage->notifyChanged(true);
}

void cTexture::leaveImage() {
    if (mImage) mImage->imageChanged.disconnect(this, &cTexture::onImageChanged);
}

// Setting the image already held is fine: the old connection goes before the new one is made, so
// there is still just one, and the rows become dirty again. A null image leaves the dirty range as
// it was.
void cTexture::setImage(std::shared_ptr<cImage> image) {
    leaveImage();
    listenTo(std::move(image));
}

// Keeps one span, not a list. From none, a report of rows 3 to 5 gives 3..5; a further report of 8
// to 9 gives 3..9, so the unchanged rows 6 and 7 are included too.
void cTexture::onImageChanged(cImage* image, unsigned first, unsigned last) {
    if (firstDirtyRow == noDirtyRow || firstDirtyRow > first) firstDirtyRow = first;
    // noDirtyRow is the largest unsigned value, so the comparison alone would never replace it;
    // hence the separate test.
    if (lastDirtyRow == noDirtyRow || lastDirtyRow < last) lastDirtyRow = last;
}

cString cTexture::describe(const char* indent, const cString& lineEnd) const {
    const char* end = lineEnd.utf8();
    cString text = cString::format("%s  filename: %s%s", indent, filename.utf8(), end);
    if (mImage)
        text += cString::format("%s  dimensions: %u X %u, %d components%s", indent, mImage->width(), mImage->height(),
                                static_cast<int>(mImage->bytesPerPixel()), end);
    else
        text += cString::format("%s  NO IMAGE%s", indent, end);
    text += cString::format("%s  minifyFilter: %s%s", indent, filterName(minifyFilter), end);
    // The last line carries no line end; the caller adds one, as the mesh node does.
    text += cString::format("%s  magnifyFilter: %s", indent, filterName(magnifyFilter));
    return text;
}

NodeProperties cTexture::properties(bool detailed) const {
    NodeProperties list = cNode::properties(detailed);
    list.emplace_back("filename", filename);
    if (mImage) {
        list.emplace_back("dimensions", cString::format("(%u, %u)", mImage->width(), mImage->height()));
        list.emplace_back("components", cString(static_cast<std::int32_t>(mImage->bytesPerPixel())));
        list.emplace_back("compressionType", compressionName(mImage->compressionType()));
    } else {
        list.emplace_back("NO IMAGE", cString());
    }
    list.emplace_back("minifyFilter", filterName(minifyFilter));
    list.emplace_back("magnifyFilter", filterName(magnifyFilter));
    return list;
}

}  // namespace zemGraphics
