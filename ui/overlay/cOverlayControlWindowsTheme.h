#pragma once

#include "ui/overlay/cOverlayControlTheme.h"

#include <memory>

namespace zemUI {

// The light theme: colour ids 0 to 57 (40 never set) and metric ids 0 to 20
// (13 never set), fixed values besides the system highlight, highlight text
// and button face and the light accent shades, all read once when the theme
// is built. Construction throws cExceptionBase with "HRESULT = %08X" of the
// failing call when the UI settings cannot be activated or an accent cannot
// be read. Main thread.
class cOverlayControlWindowsTheme : public cOverlayControlTheme {
public:
    cOverlayControlWindowsTheme();
    cOverlayControlWindowsTheme(const cOverlayControlWindowsTheme&) = default;
    ~cOverlayControlWindowsTheme() override;
};

// The dark theme: the same ids with dark values, the system highlight and
// highlight text and the dark accent shades.
class cOverlayControlWindowsDarkTheme : public cOverlayControlTheme {
public:
    cOverlayControlWindowsDarkTheme();
    cOverlayControlWindowsDarkTheme(const cOverlayControlWindowsDarkTheme&) = default;
    ~cOverlayControlWindowsDarkTheme() override;
};

// Makes the Windows theme of the user's app mode (appsUseLightTheme: dark
// when it answers true) the current theme, building its one instance on
// first use. A build that fails throws, stores no instance and leaves the
// current theme as it was. Later changes of the app mode or the accent do
// not reach a running program.
void selectSystemTheme();

// A new copy of the theme selectSystemTheme would choose, of the same class,
// independent of the instance; the current theme is left alone.
std::shared_ptr<cOverlayControlTheme> copySystemTheme();

// Drops both instances (and the current theme when it is one of them), so
// that the next choice builds afresh from the system colours of that moment;
// for tests.
void forgetSystemThemes();

}  // namespace zemUI
