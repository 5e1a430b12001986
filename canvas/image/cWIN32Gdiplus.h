#pragma once

#include "host/gdi/gdiplus.h"

namespace zemImaging {

// Keeps GDI+ started while any holder lives: the first holder starts it,
// the last one to go shuts it down. The GDI+ canvas and the native
// controls that draw with GDI+ hold one each. Main thread only: the count
// has no lock.
class cWIN32Gdiplus {
public:
    cWIN32Gdiplus();
    cWIN32Gdiplus(const cWIN32Gdiplus&) = delete;
    cWIN32Gdiplus& operator=(const cWIN32Gdiplus&) = delete;
    virtual ~cWIN32Gdiplus();

    // How many holders live, and the token of the start they keep (0 when
    // GDI+ is not started by them).
    static int holderCount();
    static host::GdiplusToken startupToken();
};

}  // namespace zemImaging
