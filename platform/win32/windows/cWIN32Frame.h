#pragma once

#include "platform/win32/windows/cWIN32Window.h"

#include "ui/windows/cFrame.h"

#include "core/cConnectionSet.h"

#include "host/window/windowPos.h"

#include <memory>

namespace zemUI {

// The window system's peer of a frame, the application's main window: an
// overlapped window (caption, system menu, sizing frame, minimise and
// maximise boxes) while the frame is decorated, a thin border otherwise.
//
// Full screen takes the caption group and the menu bar away and covers the
// window's monitor, after saving the window's placement; coming back gives
// both back (the sizing bits only to a resizable frame) and restores that
// placement exactly, normal, maximised or minimised. The frame insets
// (frame plus toolbar strip, none but the strip in full screen) are
// recomputed at the next paint after they were invalidated, and at once
// after each full-screen transition. While full screen, a display change
// resizes the window to the new screen and a DPI change leaves and enters
// full screen again, so that it covers the monitor at the new DPI.
//
// Owned by its frame; main thread only. Paints its own menu bar
// (detail/ThemedMenuBar).
class cWIN32Frame : public cWIN32Window {
public:
    explicit cWIN32Frame(std::shared_ptr<cFrame> frame);
    ~cWIN32Frame() override;

    // Through the paint scheduler, which leaves the frame (never
    // registered) alone, then as any component's.
    void repaintRect(const sRepaintBox& box) override;
    void repaint() override;
    // The frame insets are recomputed before the next paint.
    void invalidateFrameInsets() { mInsetsDirty = true; }
    // The placement saved on entering full screen; none while windowed.
    const host::WINDOWPLACEMENT* getSavedPlacement() const { return mSavedPlacement.get(); }

protected:
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;
    // "ZEM_cFrame".
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    unsigned getExtendedWindowStyle() const override;

private:
    std::shared_ptr<cFrame> getFrame() const;
    bool handleFrameMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result);
    void fullScreenChanged(bool fullScreen);
    void enterFullScreen();
    void leaveFullScreen();
    void decoratedChanged(bool decorated);
    void onDisplayableChanged(bool displayable);
    // Writes the style to the window (repainted without erase) and, after
    // bits were added, shows a showing window again.
    void applyStyle(host::DWORD style, bool added);
    void applyMenuBar(bool shown);

    bool mInsetsDirty = true;
    std::unique_ptr<host::WINDOWPLACEMENT> mSavedPlacement;
    zemCore::cConnectionSet mFrameEvents;
};

}  // namespace zemUI
