#pragma once

#include "app/core/cInitializer.h"

namespace Lumivor {

// The desktop form of the start-up: on the start-up thread it makes the
// downloaded-dataset manager, the undo, menu and toolbar managers and the
// main window with the UI manager, constructing components only; back on
// the main thread it opens the first dataset, places and shows the windows
// (which only then get their native windows, on the thread that keeps them)
// and removes the start-up window. The managers belong to the application.
class cInitializerDesktop : public cInitializer {
public:
    // How long after the windows are shown the undo history is cleared, so
    // that nothing done while starting can be undone.
    static constexpr std::uint64_t undoClearDelayMilliseconds = 500;

    using cInitializer::cInitializer;

    void createMainWindow() override;
    void createDatasetManager() override;
    void createUndoAndMenus() override;
    void createToolbar() override;
    // After the base: the first dataset made active (none, or one not
    // loaded, is a failed start, reported as no datasets), the windows
    // placed and shown, the start-up window hidden, the start completed.
    bool afterStart() override;
    // Main thread: the windows displayable, the main window at the bounds of
    // the window options (winXNeg, winYNeg, winX, winY, winW, winH, later
    // ones winning, non-numbers 0) or maximised without both sizes, the
    // second window maximised, undo recording, the edit menu bound, the
    // windows shown, and the undo history cleared a moment later.
    void placeMainWindow();
};

}  // namespace Lumivor
