/*
 * Answers colour and metric lookups by id and holds the pointer to the current theme. Lookups use
 * find, so asking for a missing id adds no entry and hasColor, hasMetric and addMissingEntries
 * still see it as missing. The free functions ask the current theme and give the same fallbacks
 * when there is none.
 */
#include "ui/overlay/cOverlayControlTheme.h"

namespace zemUI {

namespace {

const zemMath::Color4<float> kMissingThemeColor(1, 0, 1, 1);

// Not owned: whoever destroys the theme it points to has to clear or replace it first, as
// forgetSystemThemes does.
cOverlayControlTheme* gCurrentTheme = nullptr;

}  // namespace

cOverlayControlTheme::~cOverlayControlTheme() = default;

zemMath::Color4<float> cOverlayControlTheme::getColor(OverlayThemeColorId id) const {
    const auto found = mColors.find(id);
    return found == mColors.end() ? kMissingThemeColor : found->second;
}

void cOverlayControlTheme::setColor(OverlayThemeColorId id, const zemMath::Color4<float>& color) {
    mColors.insert_or_assign(id, color);
}

bool cOverlayControlTheme::hasColor(OverlayThemeColorId id) const { return mColors.contains(id); }

int cOverlayControlTheme::getMetric(OverlayThemeMetricId id) const {
    const auto found = mMetrics.find(id);
    return found == mMetrics.end() ? 0 : found->second;
}

void cOverlayControlTheme::setMetric(OverlayThemeMetricId id, int value) { mMetrics.insert_or_assign(id, value); }

void cOverlayControlTheme::removeMetric(OverlayThemeMetricId id) { mMetrics.erase(id); }

bool cOverlayControlTheme::hasMetric(OverlayThemeMetricId id) const { return mMetrics.contains(id); }

void cOverlayControlTheme::addMissingEntries(const cOverlayControlTheme& other) {
    // Unlike the setters' insert_or_assign, try_emplace keeps a value already present, so
    // overrides set before the merge survive it.
    for (const auto& [id, color] : other.mColors) mColors.try_emplace(id, color);
    for (const auto& [id, value] : other.mMetrics) mMetrics.try_emplace(id, value);
}

cOverlayControlCustomTheme::~cOverlayControlCustomTheme() = default;

cOverlayControlTheme* getCurrentTheme() { return gCurrentTheme; }

void setCurrentTheme(cOverlayControlTheme* theme) { gCurrentTheme = theme; }

zemMath::Color4<float> getCurrentThemeColor(OverlayThemeColorId id) {
    return gCurrentTheme ? gCurrentTheme->getColor(id) : kMissingThemeColor;
}

int getCurrentThemeMetric(OverlayThemeMetricId id) { return gCurrentTheme ? gCurrentTheme->getMetric(id) : 0; }

}  // namespace zemUI
