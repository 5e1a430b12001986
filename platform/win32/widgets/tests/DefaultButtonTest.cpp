/*
 * Checks which button of a modal dialog carries the default look, asking the buttons' peers
 * instead of probing pixels. One test picks a default before the dialog is shown, shows it on a
 * headless display, then moves the default and clears it. The peer factory is installed before the
 * first frame is created and taken out again after both frames are hidden.
 */
#include "platform/win32/installNativePeers.h"
#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "ui/cNativePeerFactory.h"
#include "ui/dialogs/cModalFrame.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/widgets/makeStandardButton.h"
#include "ui/windows/cFrame.h"

#include "host/window/headless/cHeadlessDisplay.h"

#include <gtest/gtest.h>

namespace {

using namespace zemUI;

// Needs a button that already has a peer; a peer of another type makes the reference cast throw.
bool showsAsDefault(const std::shared_ptr<cButton>& button) {
    return dynamic_cast<cNativeOwnerDrawnButton&>(*button->getPeer()).isDefaultButton();
}

// A default chosen before the dialog is shown shows once it is; a new
// default takes the look from the old one.
TEST(DefaultButtonTest, TheModalFramesDefaultButtonAloneLooksDefault) {
    host::cHeadlessDisplay display;
    installNativePeers();
    auto owner = cFrame::create(u"Owner");
    owner->setBounds({0, 0, 300, 200});
    owner->setDisplayable(true);
    auto frame = std::make_shared<cModalFrame>(u"Dialog", owner);
    frame->setBounds({20, 20, 200, 100});
    auto layout = std::make_shared<cCustomLayoutManager>();
    frame->setLayoutManager(layout);
    auto ok = makeStandardButton(StandardButton::OK);
    auto cancel = makeStandardButton(StandardButton::Cancel);
    layout->addComponent(ok, {10, 10, 75, 23}, 0);
    layout->addComponent(cancel, {100, 10, 75, 23}, 1);
    frame->setDefaultButton(ok);

    frame->setDisplayable(true);
    display.runUntilIdle();
    EXPECT_TRUE(showsAsDefault(ok));
    EXPECT_FALSE(showsAsDefault(cancel));

    frame->setDefaultButton(cancel);
    // Nothing runs the message queue in between, so the look must move within setDefaultButton
    // itself.
    EXPECT_FALSE(showsAsDefault(ok));
    EXPECT_TRUE(showsAsDefault(cancel));
    frame->setDefaultButton(nullptr);
    EXPECT_FALSE(showsAsDefault(cancel));

    frame->setDisplayable(false);
    owner->setDisplayable(false);
    display.runUntilIdle();
    installNativePeerFactory(nullptr);
}

}  // namespace
