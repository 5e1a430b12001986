/*
 * Keeps a set of pictures under one-byte ids and makes tinted copies of them. An entry holds a
 * picture, a resource name or both; a picture known only by name is loaded at the first request
 * and then kept in its entry. Tinting works on copies, optionally remembered in a cache that the
 * caller owns, and carries a double-resolution version along with the base picture. Entries are
 * shared pointers, so a change made through find is a change to the set.
 */
#include "canvas/imageset/cImageSet.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelWriter.h"
#include "canvas/image/cMultipleResolutionImage.h"

namespace zemUI {

using zemImaging::cImage;
using zemImaging::cMultipleResolutionImage;
using zemImaging::PixelFormat;
using Bytes3 = zemMath::Color3<unsigned char>;

namespace {

// Ids are reduced to their low byte, so 257 and 1 name the same entry and -1 becomes 255.
std::uint8_t stateId(int id) { return static_cast<std::uint8_t>(id & 0xFF); }

// Cuts the fraction off instead of rounding: 0.5 gives 127.5 and so 127, and 1.0 gives 255.
// Components are expected within 0 to 1.
unsigned char byteOf(float component) { return static_cast<unsigned char>(static_cast<int>(component * 255.0f)); }

}  // namespace

// Takes over ids and names but no pictures, so each suffixed resource is loaded when it is first
// asked for. Entries without a name are left out, as there is nothing to load them by.
cImageSet::cImageSet(const cImageSet& other, const zemCore::cString& suffix) {
    for (const auto& entry : other.mEntries)
        if (!entry->name.isEmpty())
            mEntries.push_back(std::make_shared<cIdentifiedImage>(entry->id, entry->name + suffix, nullptr));
}

std::shared_ptr<cImageSet::cIdentifiedImage> cImageSet::find(int id) const {
    for (const auto& entry : mEntries)
        if (entry->id == stateId(id)) return entry;
    return nullptr;
}

// The first picture for an id stays: a null picture or an id already in the set is ignored without
// notice.
void cImageSet::addImage(int id, std::shared_ptr<cImage> image) {
    if (!image || find(id)) return;
    mEntries.push_back(std::make_shared<cIdentifiedImage>(stateId(id), zemCore::cString(), std::move(image)));
}

std::shared_ptr<cImage> cImageSet::image(int id) {
    const auto entry = find(id);
    if (!entry) return nullptr;
    // An entry added with a picture but no name is returned as it is; loading needs a name.
    if (!entry->image && !entry->name.isEmpty()) entry->image = loadImage(entry->name);
    return entry->image;
}

// The first entry stands for the whole set, and asking for the size may load its picture. An empty
// set or a missing picture gives 0 x 0.
zemMath::Dimension2<int> cImageSet::size() {
    if (mEntries.empty()) return {0, 0};
    const auto picture = image(mEntries.front()->id);
    return picture ? picture->dimensions() : zemMath::Dimension2<int>{0, 0};
}

void cImageSet::setTintedImage(int id, std::shared_ptr<cImage> image, const zemCore::cString& name,
                               const zemMath::Color4<float>& tint, TintCache* cache, std::shared_ptr<Bytes3> exclude,
                               std::shared_ptr<Bytes3> only) {
    if (!image) return;
    const Bytes3 bytes(byteOf(tint.red), byteOf(tint.green), byteOf(tint.blue));
    addImage(id, tintImage(std::move(image), bytes, cache, std::move(exclude), std::move(only)));
    // The name is set after the picture, so image() finds the tinted picture and does not load the
    // plain one. The check is needed because tintImage may return null, and addImage then adds
    // nothing.
    if (const auto entry = find(id)) entry->name = name;
}

std::shared_ptr<cImage> cImageSet::loadImage(const zemCore::cString& name) {
    if (name.isEmpty()) return nullptr;
    std::shared_ptr<cImage> base = zemImaging::loadResourceImage(name);
    // The first suffix that exists wins: for "icon", "icon-2x" is tried before "icon@2x". The
    // larger picture is stored under key 0, where tintImage looks for it.
    for (const char* suffix : {"-2x", "@2x"}) {
        if (!zemImaging::resourceImageExists(name + suffix)) continue;
        auto multiple = std::make_shared<cMultipleResolutionImage>(*base);
        multiple->addResolution(0, zemImaging::loadResourceImage(name + suffix));
        return multiple;
    }
    return base;
}

std::shared_ptr<cImage> cImageSet::tintImage(std::shared_ptr<cImage> image, const Bytes3& tint, TintCache* cache,
                                             std::shared_ptr<Bytes3> exclude, std::shared_ptr<Bytes3> only) {
    // The cache is keyed by the tint alone, so one cache belongs to one picture with one pair of
    // filters; a second picture would be given the first one's copy. The lookup comes before the
    // check for a null image.
    if (cache) {
        const auto found = cache->find(tint);
        if (found != cache->end()) return found->second;
    }
    // Grey layouts have no colour channels to tint; they give null, and nothing is cached.
    if (!image || image->pixelFormat() == PixelFormat::Grey || image->pixelFormat() == PixelFormat::GreyAlpha)
        return nullptr;
    std::shared_ptr<cImage> result = makeTintedCopy(image, tint, exclude, only);
    // makeTintedCopy returns a plain cImage, which drops the larger version. It is tinted
    // separately with the same filters and joined to the new base.
    if (const auto* multiple = dynamic_cast<const cMultipleResolutionImage*>(image.get())) {
        auto tinted = std::make_shared<cMultipleResolutionImage>(*result);
        if (const auto doubled = multiple->imageForResolution(0))
            tinted->addResolution(0, makeTintedCopy(doubled, tint, exclude, only));
        result = tinted;
    }
    if (cache) cache->emplace(tint, result);
    return result;
}

std::shared_ptr<cImage> cImageSet::tintImage(std::shared_ptr<cImage> image, const zemMath::Color3<float>& tint,
                                             TintCache* cache, std::shared_ptr<Bytes3> exclude,
                                             std::shared_ptr<Bytes3> only) {
    return tintImage(std::move(image), Bytes3(byteOf(tint.red), byteOf(tint.green), byteOf(tint.blue)), cache,
                     std::move(exclude), std::move(only));
}

// The alpha of the tint is not used; each pixel keeps its own.
std::shared_ptr<cImage> cImageSet::tintImage(std::shared_ptr<cImage> image, const zemMath::Color4<float>& tint,
                                             TintCache* cache, std::shared_ptr<Bytes3> exclude,
                                             std::shared_ptr<Bytes3> only) {
    return tintImage(std::move(image), Bytes3(byteOf(tint.red), byteOf(tint.green), byteOf(tint.blue)), cache,
                     std::move(exclude), std::move(only));
}

std::shared_ptr<cImage> cImageSet::makeTintedCopy(const std::shared_ptr<cImage>& image, const Bytes3& tint,
                                                  const std::shared_ptr<Bytes3>& exclude,
                                                  const std::shared_ptr<Bytes3>& only) {
    auto copy = std::make_shared<cImage>(*image);
    const PixelFormat format = copy->pixelFormat();
    // Without an alpha channel in a four-byte layout the copy is returned untinted, though still
    // as a new image.
    if (format != PixelFormat::RGBA && format != PixelFormat::BGRA) return copy;
    const zemImaging::PixelWriter writer = zemImaging::pixelWriterFor(format);
    // The buffer is a whole number of 4-byte groups (its rows are rounded
    // up to 4 bytes), walked as pixels.
    std::uint8_t* pixel = copy->data();
    // An image without a buffer gives zero groups, so the loop does not touch the null pointer.
    const std::uint32_t groups = pixel ? copy->bufferSize() / 4 : 0;
    for (std::uint32_t i = 0; i < groups; ++i, pixel += 4) {
        // Invisible pixels keep their stored colour, whichever filter is set.
        if (pixel[3] == 0) continue;
        const bool any = !exclude && !only;
        const bool isOnly = only && pixel[0] == only->red && pixel[1] == only->green && pixel[2] == only->blue;
        const bool notExcluded =
            exclude && (pixel[0] != exclude->red || pixel[1] != exclude->green || pixel[2] != exclude->blue);
        // The writer places red, green and blue in the order of the format, reading them as three
        // consecutive bytes from tint.red. Passing the pixel's own alpha back keeps soft edges as
        // they were.
        if (any || isOnly || notExcluded) writer(pixel, &tint.red, pixel[3]);
    }
    return copy;
}

}  // namespace zemUI
