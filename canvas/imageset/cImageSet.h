#pragma once

#include "canvas/image/cImage.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/text/cString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zemUI {

// Orders tint colours by red, then green, then blue.
struct sColor3Less {
    bool operator()(const zemMath::Color3<unsigned char>& a, const zemMath::Color3<unsigned char>& b) const {
        if (a.red != b.red) return a.red < b.red;
        if (a.green != b.green) return a.green < b.green;
        return a.blue < b.blue;
    }
};

// Tinted pictures by tint colour, shared by the sets made from one template
// icon. Owned by the caller, which passes it by pointer.
using TintCache = std::map<zemMath::Color3<unsigned char>, std::shared_ptr<zemImaging::cImage>, sColor3Less>;

// The pictures of a control, one per visual state id (normal, pressed,
// disabled, ...). A named picture is loaded from the built-in resources on
// first use, with its double-resolution variant ("-2x", else "@2x") when one
// exists. Template icons are tinted through a cache keyed by colour. Ids
// count by their lowest 8 bits (1 and 257 are one state). Built once by its
// creator and read by the control that owns it; main thread only.
class cImageSet {
public:
    // One state's picture: its resource name (without extension; may be
    // empty) and the picture, empty until loaded or given.
    class cIdentifiedImage {
    public:
        cIdentifiedImage(std::uint8_t id, const zemCore::cString& name, std::shared_ptr<zemImaging::cImage> image)
            : id(id), name(name), image(std::move(image)) {}
        virtual ~cIdentifiedImage() = default;

        std::uint8_t id;
        zemCore::cString name;
        std::shared_ptr<zemImaging::cImage> image;
    };

    cImageSet() = default;
    // The same ids with suffix after each name and no pictures yet; entries
    // without a name are left out.
    cImageSet(const cImageSet& other, const zemCore::cString& suffix);
    virtual ~cImageSet() = default;

    std::shared_ptr<cIdentifiedImage> find(int id) const;
    // Appends {id, no name, image} unless the image is empty or the id is
    // taken (an existing entry keeps its picture).
    void addImage(int id, std::shared_ptr<zemImaging::cImage> image);
    // The entry's picture, loaded by name on first use. Empty for an id the
    // set lacks. Loading failures throw.
    std::shared_ptr<zemImaging::cImage> image(int id);
    // The size of the first entry's picture (loading it); (0, 0) when empty.
    zemMath::Dimension2<int> size();
    // Stores the tinted picture under the id (an entry that already has a
    // picture keeps it) and gives the entry the name. Nothing for an empty
    // image. The tint's alpha is ignored.
    void setTintedImage(int id, std::shared_ptr<zemImaging::cImage> image, const zemCore::cString& name,
                        const zemMath::Color4<float>& tint, TintCache* cache,
                        std::shared_ptr<zemMath::Color3<unsigned char>> exclude,
                        std::shared_ptr<zemMath::Color3<unsigned char>> only);

    // The built-in picture of that name; a cMultipleResolutionImage with the
    // "-2x" (else "@2x") variant under key 0 when one exists. Empty for an
    // empty name.
    static std::shared_ptr<zemImaging::cImage> loadImage(const zemCore::cString& name);

    // The picture with its colour replaced by the tint (and its key-0
    // variant likewise), from the cache when it holds the colour. Empty for
    // an empty or grey picture.
    static std::shared_ptr<zemImaging::cImage> tintImage(std::shared_ptr<zemImaging::cImage> image,
                                                         const zemMath::Color3<unsigned char>& tint, TintCache* cache,
                                                         std::shared_ptr<zemMath::Color3<unsigned char>> exclude,
                                                         std::shared_ptr<zemMath::Color3<unsigned char>> only);
    // The float forms take each component × 255, truncated.
    static std::shared_ptr<zemImaging::cImage> tintImage(std::shared_ptr<zemImaging::cImage> image,
                                                         const zemMath::Color3<float>& tint, TintCache* cache,
                                                         std::shared_ptr<zemMath::Color3<unsigned char>> exclude,
                                                         std::shared_ptr<zemMath::Color3<unsigned char>> only);
    static std::shared_ptr<zemImaging::cImage> tintImage(std::shared_ptr<zemImaging::cImage> image,
                                                         const zemMath::Color4<float>& tint, TintCache* cache,
                                                         std::shared_ptr<zemMath::Color3<unsigned char>> exclude,
                                                         std::shared_ptr<zemMath::Color3<unsigned char>> only);
    // A plain copy whose four-channel 8-bit pixels with alpha take the tint
    // in their own channel order, keeping their alpha: all of them, or only
    // those of the colour only, or all but those of the colour exclude.
    // Three-channel pictures are copied unchanged.
    static std::shared_ptr<zemImaging::cImage> makeTintedCopy(const std::shared_ptr<zemImaging::cImage>& image,
                                                              const zemMath::Color3<unsigned char>& tint,
                                                              const std::shared_ptr<zemMath::Color3<unsigned char>>& exclude,
                                                              const std::shared_ptr<zemMath::Color3<unsigned char>>& only);

private:
    std::vector<std::shared_ptr<cIdentifiedImage>> mEntries;
};

// The sets of buttons, toggle buttons and menu items: their users tell them
// apart by type.
class cImageButtonImageSet : public cImageSet {
public:
    using cImageSet::cImageSet;
};

class cImageToggleButtonImageSet : public cImageSet {
public:
    using cImageSet::cImageSet;
};

class cMenuImageSet : public cImageSet {
public:
    using cImageSet::cImageSet;
};

}  // namespace zemUI
