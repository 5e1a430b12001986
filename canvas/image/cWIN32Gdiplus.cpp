#include "canvas/image/cWIN32Gdiplus.h"

namespace zemImaging {

namespace {

int holders = 0;
host::GdiplusToken token = 0;

}  // namespace

cWIN32Gdiplus::cWIN32Gdiplus() {
    if (holders++ == 0) {
        // Version 1, no debug callback, background thread and external codecs
        // not suppressed. A failed start leaves the token empty.
        host::GdiplusStartupInput input;
        if (host::gdiplusStartup(token, input) != host::GpStatus::Ok) token = 0;
    }
}

cWIN32Gdiplus::~cWIN32Gdiplus() {
    if (--holders == 0) {
        host::gdiplusShutdown(token);
        token = 0;
    }
}

int cWIN32Gdiplus::holderCount() { return holders; }

host::GdiplusToken cWIN32Gdiplus::startupToken() { return token; }

}  // namespace zemImaging
