/*
 * Shows three dialogs on a headless display and checks that their important parts are really
 * painted. Each test builds its dialog over a shared owner frame, shows it without waiting for an
 * answer and hands it to one helper. The helper lets pending work finish, takes a picture,
 * measures the ink inside each part's window, saves the picture and cancels the dialog.
 */
#include "platform/win32/installNativePeers.h"
#include "platform/win32/dialogs/cFileChooserWindow.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/windows/cFrame.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/dialogs/cOKCancelModalFrame.h"
#include "ui/dialogs/cTextDialog.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cTextField.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/snapshots.h"
#include "platform/win32/tests/SnapshotFolder.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace zemUI;
namespace fs = std::filesystem;

// The dialogs as a user sees them: each probe checks that a part the user
// needs shows something (its text, its rows), not one flat colour. The
// pictures are written under the build folder when asked (saveSnapshot).
class DialogSnapshotTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        owner = cFrame::create(u"Owner");
        owner->setBounds({0, 0, 640, 600});
        owner->setDisplayable(true);
    }
    void TearDown() override { owner->setDisplayable(false); }
    // Every part must show some ink; the frame is cancelled after.
    void snapshot(cModalFrame& frame, const char* name, const std::vector<std::shared_ptr<cComponent>>& parts) {
        // Counts the parts for the trace, so that a failure names the dialog and the position of
        // the part in the list.
        int index = 0;
        // Pending messages are handled first; otherwise the picture could be taken before the
        // parts have painted.
        display.runUntilIdle();
        ASSERT_TRUE(frame.isDisplayable());
        const auto picture = host::takeSnapshot(frame.getNativeHandle());
        ASSERT_TRUE(picture.has_value());
        for (const auto& part : parts) {
            SCOPED_TRACE(testing::Message() << name << ", part " << index++);
            ASSERT_NE(part->getNativeHandle(), nullptr);
            // An expectation and not an assertion: one blank part neither hides the result of the
            // others nor keeps the picture from being saved, which is when it is most useful.
            EXPECT_GT(zemUITest::inkIn(*picture, frame.getNativeHandle(), part->getNativeHandle()), 20);
        }
        zemUITest::saveSnapshot(frame.getNativeHandle(), name);
        frame.cancel();
        display.runUntilIdle();
    }

    // Declared before the owner, so that it is destroyed after it and the frame never outlives its
    // display.
    host::cHeadlessDisplay display;
    std::shared_ptr<cFrame> owner;
};

TEST_F(DialogSnapshotTest, OKCancelFrame) {
    auto frame = std::make_shared<cOKCancelModalFrame>(u"Remove the pins?", owner);
    // The empty completion means that nobody hears the answer; the call returns with the frame
    // open, so the test can go on filling it.
    frame->showModal({});
    ASSERT_TRUE(frame->getOKButton());
    // A dialog's own content goes into the panel's layout.
    auto label = makeLabel(u"Remove all pins of this view?", zemGraphics::Left, nullptr);
    frame->getButtonPanelLayout()->addComponent(label, cBorderLayoutManager::kCentre, size_t(-1));
    frame->setBounds({40, 40, 240, 110});
    snapshot(*frame, "okCancelFrame",
             {std::shared_ptr<cComponent>(label), frame->getOKButton(), frame->getCancelButton()});
}

TEST_F(DialogSnapshotTest, TextDialog) {
    auto dialog = createTextDialog(u"Name the bookmark", owner);
    dialog->setText(u"Heart, anterior view");
    dialog->showModal({});
    snapshot(*dialog, "textDialog", {std::shared_ptr<cComponent>(dialog->getTextField())});
}

TEST_F(DialogSnapshotTest, FileChooserWindow) {
    // Declared first so that the folder outlives the chooser and the window that read from it.
    const lumivorTesting::cScratchFolder scratch;
    const fs::path root = fs::path(scratch.path()) / "chooser-snapshot";
    for (const char* folder : {"atlas", "scans"}) fs::create_directories(root / folder);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the window lists them.
    for (const char* file : {"heart.png", "notes.txt", "skull.jpg"}) std::ofstream(root / file) << "x";
    auto chooser = cFileChooser::create();
    auto window = std::make_shared<cFileChooserWindow>(chooser, FileChooserMode::Open, u"Open File...", owner,
                                                       root.string());
    window->showModal({});
    window->getList()->selectRow(2);
    snapshot(*window, "fileChooserWindow", {std::shared_ptr<cComponent>(window->getList())});
}

}  // namespace
