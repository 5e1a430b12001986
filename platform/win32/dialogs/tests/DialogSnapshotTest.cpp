#include "platform/win32/installNativePeers.h"
#include "platform/win32/dialogs/cFileChooserWindow.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/windows/cFrame.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/dialogs/cOKCancelModalFrame.h"
#include "ui/dialogs/cTextDialog.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/snapshots.h"
#include "platform/win32/tests/SnapshotFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace zemUI;
namespace fs = std::filesystem;

// The dialogs as a user sees them, written under the build folder to be
// looked at; the test checks only that they are shown and written.
class DialogSnapshotTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        owner = cFrame::create(u"Owner");
        owner->setBounds({0, 0, 640, 600});
        owner->setDisplayable(true);
    }
    void TearDown() override { owner->setDisplayable(false); }
    void snapshot(cModalFrame& frame, const char* name) {
        display.runUntilIdle();
        ASSERT_TRUE(frame.isDisplayable());
        EXPECT_TRUE(host::writeSnapshotPng(frame.getNativeHandle(), zemUITest::snapshotFolder() / name));
        frame.cancel();
        display.runUntilIdle();
    }

    host::cHeadlessDisplay display;
    std::shared_ptr<cFrame> owner;
};

TEST_F(DialogSnapshotTest, OKCancelFrame) {
    auto frame = std::make_shared<cOKCancelModalFrame>(u"Remove the pins?", owner);
    frame->showModal({});
    ASSERT_TRUE(frame->getOKButton());
    // A dialog's own content goes into the panel's layout.
    frame->getButtonPanelLayout()->addComponent(
        makeLabel(u"Remove all pins of this view?", zemGraphics::Left, nullptr), cBorderLayoutManager::kCentre,
        size_t(-1));
    frame->setBounds({40, 40, 240, 110});
    snapshot(*frame, "okCancelFrame.png");
}

TEST_F(DialogSnapshotTest, TextDialog) {
    auto dialog = createTextDialog(u"Name the bookmark", owner);
    dialog->setText(u"Heart, anterior view");
    dialog->showModal({});
    snapshot(*dialog, "textDialog.png");
}

TEST_F(DialogSnapshotTest, FileChooserWindow) {
    const fs::path root = fs::path(testing::TempDir()) / "chooser-snapshot";
    fs::remove_all(root);
    for (const char* folder : {"atlas", "scans"}) fs::create_directories(root / folder);
    for (const char* file : {"heart.png", "notes.txt", "skull.jpg"}) std::ofstream(root / file) << "x";
    auto chooser = cFileChooser::create();
    auto window = std::make_shared<cFileChooserWindow>(chooser, FileChooserMode::Open, u"Open File...", owner,
                                                       root.string());
    window->showModal({});
    window->getList()->selectRow(2);
    snapshot(*window, "fileChooserWindow.png");
    fs::remove_all(root);
}

}  // namespace
