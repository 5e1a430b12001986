#pragma once

#include "core/math/Color4.h"

#include <map>

namespace zemUI {

// Theme colour ids (0 to 57) and metric ids (0 to 20): the numbers by which
// every overlay control and the owner-drawn native controls take their
// colours and small layout numbers (line widths, insets, radii, font sizes).
using OverlayThemeColorId = int;
using OverlayThemeMetricId = int;

// Two tables, colour id to colour and metric id to integer. A missing colour
// reads as opaque magenta, which makes the omission visible on screen, and a
// missing metric as 0; neither is an error. Copies are whole and independent.
// Shared by the controls it is attached to; main thread only, no lock.
class cOverlayControlTheme {
public:
    cOverlayControlTheme() = default;
    cOverlayControlTheme(const cOverlayControlTheme&) = default;
    cOverlayControlTheme& operator=(const cOverlayControlTheme&) = default;
    virtual ~cOverlayControlTheme();

    zemMath::Color4<float> getColor(OverlayThemeColorId id) const;
    // The last value set wins.
    void setColor(OverlayThemeColorId id, const zemMath::Color4<float>& color);
    bool hasColor(OverlayThemeColorId id) const;

    int getMetric(OverlayThemeMetricId id) const;
    void setMetric(OverlayThemeMetricId id, int value);
    void removeMetric(OverlayThemeMetricId id);
    bool hasMetric(OverlayThemeMetricId id) const;

    // Copies the other theme's colours, then its metrics, in ascending id
    // order, each only where this theme lacks the id.
    void addMissingEntries(const cOverlayControlTheme& other);

private:
    std::map<OverlayThemeColorId, zemMath::Color4<float>> mColors;
    std::map<OverlayThemeMetricId, int> mMetrics;
};

// The theme a control makes for itself the first time one of its colours or
// metrics is overridden; it holds only the overrides.
class cOverlayControlCustomTheme : public cOverlayControlTheme {
public:
    cOverlayControlCustomTheme() = default;
    ~cOverlayControlCustomTheme() override;
};

// The process-wide current theme: what every id answers that no control
// overrides. Empty until start-up chooses one of the Windows themes; the
// object it points to outlives every reader. Main thread.
cOverlayControlTheme* getCurrentTheme();
void setCurrentTheme(cOverlayControlTheme* theme);

// The current theme's colour; magenta (1, 0, 1, 1) for an id it lacks or
// while there is no current theme.
zemMath::Color4<float> getCurrentThemeColor(OverlayThemeColorId id);
// The current theme's metric; 0 for an id it lacks or without a theme.
int getCurrentThemeMetric(OverlayThemeMetricId id);

}  // namespace zemUI
