#pragma once

#include "canvas/imageset/cImageSet.h"
#include "core/math/Color3.h"
#include "core/text/cString.h"

#include <memory>

// Image sets for buttons made from one monochrome template image (an icon
// shape on a transparent background, a built-in picture with its "-2x" or
// "@2x" variant): one tinted copy per button state, the tints read from the
// current overlay theme when the set is built (magenta while there is none),
// so the application builds its sets again when the theme changes. Tinted
// copies are shared through one tint cache per build. A template that does
// not load gives no set; no builder throws. Main thread.
//
// Push sets hold 0 normal, 1 pressed, 2 disabled, 3 highlighted (tints 30,
// 33, 39, 36). Toggle sets hold 0 to 2 normal on, off, mixed (31, 30, 32),
// 3 to 5 disabled (39), 6 to 8 highlighted (37, 36, 38) and 9 to 11 pressed
// (34, 33, 35).
namespace zemUI {

// The bool, the symbol name, size and weight mean nothing here.
std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(const zemCore::cString& templateName, bool);
std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(const zemCore::cString& templateName);
std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(const zemCore::cString& templateName,
                                                                 const char* symbolName, int size, int weight, bool);
// The key-colour form: normal, pressed and highlighted recolour only the
// pixels of exactly the key colour (red, green, blue, whatever the picture's
// byte order); disabled recolours every visible pixel.
std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(const zemCore::cString& templateName,
                                                                 const zemMath::Color3<float>& keyColor);
std::unique_ptr<cImageButtonImageSet> makeTemplateButtonImageSet(std::shared_ptr<zemImaging::cImage> templateImage,
                                                                 const zemMath::Color3<float>& keyColor,
                                                                 const zemCore::cString& templateName);
// Grey levels (0 to 1) instead of theme colours: normal always; pressed,
// disabled and highlighted only with a level of 0 or more.
std::unique_ptr<cImageButtonImageSet> makeGreyButtonImageSet(const zemCore::cString& templateName, float normal,
                                                             float pressed, float disabled, float highlighted);

std::unique_ptr<cImageToggleButtonImageSet> makeTemplateToggleButtonImageSet(const zemCore::cString& templateName,
                                                                             bool);
std::unique_ptr<cImageToggleButtonImageSet> makeTemplateToggleButtonImageSet(const zemCore::cString& templateName);
std::unique_ptr<cImageToggleButtonImageSet> makeTemplateToggleButtonImageSet(const zemCore::cString& templateName,
                                                                             const char* symbolName, int size,
                                                                             int weight, bool);
// The on picture fills the on states, the off picture the off states, the
// mixed picture the mixed states, each tinted through a cache of its own (so
// each disabled state shows its own picture); a template that does not load
// is left out, and none loading gives no set.
std::unique_ptr<cImageToggleButtonImageSet> makeTemplateTriStateImageSet(const zemCore::cString& onName,
                                                                         const zemCore::cString& offName,
                                                                         const zemCore::cString& mixedName);

// The picture of a two-state toggle; pressed wins over highlighted, disabled
// over both.
std::shared_ptr<zemImaging::cImage> toggleImageForState(cImageToggleButtonImageSet& set, bool on, bool enabled,
                                                        bool highlighted, bool pressed);
// The picture of a three-state toggle: value 0 off, 2 mixed, any other on.
// A pressed "on" without a pressed picture shows the unpressed one.
std::shared_ptr<zemImaging::cImage> triStateImageForState(cImageToggleButtonImageSet& set, int value, bool enabled,
                                                          bool highlighted, bool pressed);

}  // namespace zemUI
