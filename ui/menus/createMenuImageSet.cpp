/*
 * Loads a named picture once and tints it into one or two states of a new image set. An empty
 * name, an unknown one or a failed load gives null before a set is made.
 */
#include "ui/menus/createMenuImageSet.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/imageset/cImageSet.h"
#include "core/math/Color4.h"

namespace zemUI {

std::unique_ptr<cMenuImageSet> createMenuImageSet(const zemCore::cString& name, const zemMath::Color3<float>& tint,
                                                  const std::shared_ptr<zemMath::Color3<float>>& secondTint,
                                                  std::shared_ptr<zemMath::Color3<unsigned char>> exclude) {
    if (name.isEmpty() || !zemImaging::resourceImageExists(name)) return nullptr;
    auto picture = cImageSet::loadImage(name);
    if (!picture) return nullptr;

    auto set = std::make_unique<cMenuImageSet>();
    // Lives for this call only, shared by both tints.
    TintCache cache;
    // `exclude` is copied here, not moved, because the second tint needs it too.
    set->setTintedImage(0, picture, name, zemMath::Color4<float>(tint.red, tint.green, tint.blue, 1.0f), &cache,
                        exclude, nullptr);
    if (secondTint) {
        set->setTintedImage(1, picture, name,
                            zemMath::Color4<float>(secondTint->red, secondTint->green, secondTint->blue, 1.0f), &cache,
                            exclude, nullptr);
    }
    return set;
}

}  // namespace zemUI
