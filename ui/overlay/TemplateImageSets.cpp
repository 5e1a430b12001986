/*
 * Makes tinted copies of template pictures, one per button state, and picks the picture of a
 * toggle set that fits the current flags. The builders load the template first, give up with null
 * if it is missing, and then walk a list that says which state gets which colour. Each call owns
 * its tint cache, so the states of one build can share a copy. The two pickers at the end rely on
 * the same state numbers as the tint lists, so the numbering has to change in both together.
 */
#include "ui/overlay/TemplateImageSets.h"

#include "ui/overlay/cOverlayControlTheme.h"

#include "canvas/image/PixelFormat.h"

#include "core/cExceptionBase.h"

#include <initializer_list>
#include <utility>

namespace zemUI {

namespace {

using TemplateBytes = zemMath::Color3<unsigned char>;

// (state id, theme colour id) in the order the states are filled.
using TemplateTints = std::initializer_list<std::pair<int, OverlayThemeColorId>>;

// Passing these lists by value copies only a view. The arrays behind them last as long as the
// program, because the lists are declared at namespace scope.
constexpr TemplateTints kPushTints = {{0, 30}, {1, 33}, {3, 36}, {2, 39}};
// Each group of three runs on, off, mixed. State 7 is in the highlighted group (6 to 8) and 7 % 3
// is 1, so it is highlighted off and takes colour 36.
constexpr TemplateTints kToggleTints = {{0, 31}, {1, 30}, {2, 32}, {3, 39}, {4, 39},  {5, 39},
                                        {6, 37}, {7, 36}, {8, 38}, {9, 34}, {10, 33}, {11, 35}};
// This list and the next two split kToggleTints by state % 3, so a colour id changed there has to
// be changed here too.
constexpr TemplateTints kToggleOnTints = {{0, 31}, {3, 39}, {6, 37}, {9, 34}};
constexpr TemplateTints kToggleOffTints = {{1, 30}, {4, 39}, {7, 36}, {10, 33}};
constexpr TemplateTints kToggleMixedTints = {{2, 32}, {5, 39}, {8, 38}, {11, 35}};

// The template with its high-resolution variant; none when it does not load.
std::shared_ptr<zemImaging::cImage> loadTemplate(const zemCore::cString& name) {
    // A load failure reported as cExceptionBase becomes null, which the callers test before they
    // make a set.
    try {
        return cImageSet::loadImage(name);
    } catch (const zemCore::cExceptionBase&) {
        return nullptr;
    }
}

// Truncates rather than rounds: 0.5 gives 127.5 and then 127. This matters for key colours, which
// are matched exactly. Levels are expected within 0 to 1.
unsigned char templateByte(float level) { return static_cast<unsigned char>(static_cast<int>(level * 255.0f)); }

// States the list does not name are left as they are, which lets the tri-state builder fill one
// set in three calls.
void addTintedStates(cImageSet& set, const std::shared_ptr<zemImaging::cImage>& image,
                     const zemCore::cString& name, TemplateTints tints, TintCache& cache) {
    for (const auto& [state, colorId] : tints)
        set.setTintedImage(state, image, name, getCurrentThemeColor(colorId), &cache, nullptr, nullptr);
}

// Set is either of the two button set classes. The states all come from one picture, so a single
// cache is right here: toggle states 3, 4 and 5 share tint 39 and the same shape.
template <typename Set>
std::unique_ptr<Set> makeTintedSet(const zemCore::cString& name, TemplateTints tints) {
    const auto image = loadTemplate(name);
    if (!image) return nullptr;
    auto set = std::make_unique<Set>();
    TintCache cache;
    addTintedStates(*set, image, name, tints, cache);
    return set;
}

}  // namespace

// The overloads without a key colour all end here.
std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(const zemCore::cString& templateName, bool) {
    return makeTintedSet<cImageButtonImageSet>(templateName, kPushTints);
}

std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(const zemCore::cString& templateName) {
    return makeTemplateButtonImageSet(templateName, true);
}

std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(const zemCore::cString& templateName, const char*,
                                                                 int, int, bool) {
    return makeTemplateButtonImageSet(templateName, true);
}

std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(const zemCore::cString& templateName,
                                                                 const zemMath::Color3<float>& keyColor) {
    const auto image = loadTemplate(templateName);
    if (!image) return nullptr;
    return makeTemplateButtonImageSet(image, keyColor, templateName);
}

std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(std::shared_ptr<zemImaging::cImage> templateImage,
                                                                 const zemMath::Color3<float>& keyColor,
                                                                 const zemCore::cString& templateName) {
    if (!templateImage) return nullptr;
    auto set = std::make_unique<cImageButtonImageSet>();
    // The tinting compares a picture's colour bytes in their memory order,
    // so the key is given in the picture's order.
    const bool blueFirst = templateImage->pixelFormat() == zemImaging::PixelFormat::BGRA ||
                           templateImage->pixelFormat() == zemImaging::PixelFormat::BGR;
    const unsigned char red = templateByte(keyColor.red);
    const unsigned char blue = templateByte(keyColor.blue);
    // Red and blue trade places for a picture that stores blue first. A key of red 1, green 0.5,
    // blue 0 is 255, 127, 0 for an RGBA picture and 0, 127, 255 for a BGRA one.
    const auto key =
        std::make_shared<TemplateBytes>(blueFirst ? blue : red, templateByte(keyColor.green), blueFirst ? red : blue);
    // The disabled picture recolours every pixel: it must not share a cached
    // key-only picture whose tint happens to be the same colour.
    TintCache keyCache;
    TintCache wholeCache;
    for (const auto& [state, colorId] : kPushTints) {
        const bool disabled = state == 2;
        set->setTintedImage(state, templateImage, templateName, getCurrentThemeColor(colorId),
                            disabled ? &wholeCache : &keyCache, nullptr, disabled ? nullptr : key);
    }
    return set;
}

std::unique_ptr<cImageButtonImageSet> makeGreyButtonImageSet(const zemCore::cString& templateName, float normal,
                                                             float pressed, float disabled, float highlighted) {
    const auto image = loadTemplate(templateName);
    if (!image) return nullptr;
    auto set = std::make_unique<cImageButtonImageSet>();
    TintCache cache;
    // These numbers are the push set's states, so the order here (normal, pressed, disabled,
    // highlighted) differs from the order of the parameters only in carrying the state along.
    const std::pair<int, float> levels[] = {{0, normal}, {1, pressed}, {2, disabled}, {3, highlighted}};
    for (const auto& [state, level] : levels) {
        // A negative level means "no picture for this state", while 0 is a real level, black.
        // Levels 0.2, -1, 0.6 and 0 fill states 0, 2 and 3. Normal is added whatever its level.
        if (state != 0 && level < 0.0f) continue;
        set->addImage(state, cImageSet::tintImage(image, zemMath::Color3<float>(level, level, level), &cache,
                                                  nullptr, nullptr));
    }
    return set;
}

std::unique_ptr<cImageToggleButtonImageSet> makeTemplateToggleButtonImageSet(const zemCore::cString& templateName,
                                                                             bool) {
    return makeTintedSet<cImageToggleButtonImageSet>(templateName, kToggleTints);
}

std::unique_ptr<cImageToggleButtonImageSet> makeTemplateToggleButtonImageSet(const zemCore::cString& templateName) {
    return makeTemplateToggleButtonImageSet(templateName, true);
}

std::unique_ptr<cImageToggleButtonImageSet> makeTemplateToggleButtonImageSet(const zemCore::cString& templateName,
                                                                             const char*, int, int, bool) {
    return makeTemplateToggleButtonImageSet(templateName, true);
}

std::unique_ptr<cImageToggleButtonImageSet> makeTemplateTriStateImageSet(const zemCore::cString& onName,
                                                                         const zemCore::cString& offName,
                                                                         const zemCore::cString& mixedName) {
    // Made only when the first template loads, so that three failures return null and not an empty
    // set.
    std::unique_ptr<cImageToggleButtonImageSet> set;
    const std::pair<const zemCore::cString*, TemplateTints> thirds[] = {
        {&onName, kToggleOnTints}, {&offName, kToggleOffTints}, {&mixedName, kToggleMixedTints}};
    for (const auto& [name, tints] : thirds) {
        const auto image = loadTemplate(*name);
        // The states of a missing template stay unfilled: without the mixed picture these are 2,
        // 5, 8 and 11.
        if (!image) continue;
        if (!set) set = std::make_unique<cImageToggleButtonImageSet>();
        // A cache per template: the cache knows tints, not pictures, and the
        // three disabled states share a tint but not a picture.
        TintCache cache;
        addTintedStates(*set, image, *name, tints, cache);
    }
    return set;
}

std::shared_ptr<zemImaging::cImage> toggleImageForState(cImageToggleButtonImageSet& set, bool on, bool enabled,
                                                        bool highlighted, bool pressed) {
    // Off is one above on in every group, and the order of the tests sets the priority. An enabled
    // off toggle that is both highlighted and pressed gives 10.
    int state = on ? 0 : 1;
    if (!enabled)
        state = on ? 3 : 4;
    else if (pressed)
        state = on ? 9 : 10;
    else if (highlighted)
        state = on ? 6 : 7;
    return set.image(state);
}

std::shared_ptr<zemImaging::cImage> triStateImageForState(cImageToggleButtonImageSet& set, int value, bool enabled,
                                                          bool highlighted, bool pressed) {
    // Offsets of off, mixed and on within each group of three states.
    const int v = value == 0 ? 0 : value == 2 ? 2 : 1;
    // Values count off, on, mixed, but the set stores on, off, mixed, hence this mapping. A
    // highlighted mixed toggle is 6 + 2 = 8, a disabled one 3 + 2 = 5.
    const int within = v == 0 ? 1 : v == 2 ? 2 : 0;
    if (!enabled) return set.image(3 + within);
    if (!pressed) return set.image((highlighted ? 6 : 0) + within);
    // Only "on" has a fallback. Off and mixed return whatever the set holds for 10 and 11.
    if (v != 1) return set.image(9 + within);
    if (auto pressedOn = set.image(9)) return pressedOn;
    return set.image(highlighted ? 6 : 0);
}

}  // namespace zemUI
