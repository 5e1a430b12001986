#pragma once

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/gdi.h"
#include "host/window/messages.h"
#include "host/gdi/snapshots.h"
#include "host/gdi/windowDC.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

// Windows of one class whose background is the system colour COLOR_WINDOW and
// which, on WM_PAINT, fill what the paint's DC allows with their own colour
// (none: they only begin and end). Every WM_PAINT and WM_ERASEBKGND is
// logged with whether a DC came along.
class cPaintTest : public testing::Test {
public:
    // COLOR_WINDOW for the tests' time: unlike its default white, no fill
    // of the tests uses it.
    static constexpr host::COLORREF background = host::rgb(0x20, 0x40, 0x60);

protected:

    struct sLogged {
        host::HWND hwnd;
        host::UINT message;
        bool withDC;
        friend bool operator==(const sLogged&, const sLogged&) = default;
    };

    void SetUp() override {
        mOldWindowColour = host::getSysColor(host::COLOR_WINDOW);
        host::setSysColor(host::COLOR_WINDOW, background);
        static std::atomic<int> classCount{0};
        const std::string name = "cPaintTest" + std::to_string(++classCount);
        mClassName.assign(name.begin(), name.end());
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = mClassName;
        windowClass.hbrBackground = host::COLOR_WINDOW + 1;
        windowClass.lpfnWndProc = [this](host::HWND hwnd, host::UINT message, host::WPARAM wParam,
                                         host::LPARAM lParam) -> host::LRESULT {
            if (message == host::WM_PAINT || message == host::WM_ERASEBKGND)
                mLog.push_back({hwnd, message, wParam != 0});
            if (message == host::WM_ERASEBKGND)
                if (const auto answer = mEraseAnswers.find(hwnd); answer != mEraseAnswers.end())
                    return answer->second;
            if (message == host::WM_PAINT) {
                host::PAINTSTRUCT paint;
                const host::HDC dc = host::beginPaint(hwnd, paint);
                mPaints[hwnd] = paint;
                if (const auto colour = mColours.find(hwnd); colour != mColours.end() && dc != nullptr) {
                    const host::HBRUSH brush = host::createSolidBrush(colour->second);
                    // Far beyond the window: what lands is what the DC lets through.
                    host::fillRect(dc, host::RECT{-1000, -1000, 1000, 1000}, brush);
                    host::deleteObject(brush);
                }
                host::endPaint(hwnd, paint);
                return 0;
            }
            return host::defWindowProc(hwnd, message, wParam, lParam);
        };
        ASSERT_NE(host::registerClassEx(windowClass), 0);
    }

    void TearDown() override {
        for (const host::HWND hwnd : mMade)
            if (host::isWindow(hwnd))
                host::destroyWindow(hwnd);
        mDisplay.runUntilIdle();
        host::setSysColor(host::COLOR_WINDOW, mOldWindowColour);
    }

    host::HWND make(host::DWORD style, host::RECT rect, host::HWND parent = nullptr, host::DWORD exStyle = 0) {
        const host::HWND hwnd = host::createWindowEx(exStyle, mClassName, u"", style, rect.left, rect.top,
                                                     rect.right - rect.left, rect.bottom - rect.top, parent, 0,
                                                     nullptr);
        mMade.push_back(hwnd);
        return hwnd;
    }

    // The colour of a snapshot's pixel, alpha dropped (GDI's fills are opaque).
    static host::COLORREF at(const host::sSnapshot& snapshot, int x, int y) {
        const std::uint8_t* pixel = &snapshot.pixels[static_cast<std::size_t>(y * snapshot.width + x) * 4];
        return host::rgb(pixel[2], pixel[1], pixel[0]);
    }

    host::cHeadlessDisplay mDisplay;
    std::u16string mClassName;
    std::vector<sLogged> mLog;
    std::map<host::HWND, host::COLORREF> mColours;
    std::map<host::HWND, host::LRESULT> mEraseAnswers;
    std::map<host::HWND, host::PAINTSTRUCT> mPaints;
    std::vector<host::HWND> mMade;
    host::COLORREF mOldWindowColour = 0;
};
