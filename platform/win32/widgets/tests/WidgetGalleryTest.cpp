#include "platform/win32/SystemTheme.h"
#include "platform/win32/installNativePeers.h"
#include "platform/win32/widgets/cNativeTextField.h"

#include "ui/cContainer.h"
#include "ui/cNativePeerFactory.h"
#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/testing/ScopedDesktopRegistry.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/widgets/cBackgroundPanel.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cGroupPanel.h"
#include "ui/widgets/cIconLabel.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cLabeledComponent.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cRadioButton.h"
#include "ui/widgets/cSearchField.h"
#include "ui/widgets/cSeparator.h"
#include "ui/widgets/cSlider.h"
#include "ui/widgets/cTextField.h"
#include "ui/widgets/cToggleButton.h"
#include "ui/widgets/cToggleButtonGroup.h"
#include "ui/widgets/makeStandardButton.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/snapshots.h"
#include "host/window/windowPos.h"
#include "platform/win32/tests/SnapshotFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace zemUI;

// A toggle button showing a text, as the toolkit's own toggles are made.
class cTextToggleButton : public cToggleButton {
public:
    explicit cTextToggleButton(const cString& text) : cButton(text), cToggleButton(false) {}
};

// A 16 x 16 picture: a filled square of the colour in a darker frame.
std::shared_ptr<zemImaging::cImage> square(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    auto image = std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>{16, 16},
                                                      zemImaging::PixelFormat::RGBA, 0, nullptr);
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) {
            const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
            const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(edge ? red / 2 : red),
                                           static_cast<std::uint8_t>(edge ? green / 2 : green),
                                           static_cast<std::uint8_t>(edge ? blue / 2 : blue), 255};
            image->setPixel(x, y, pixel);
        }
    return image;
}

class WidgetGalleryTest : public testing::TestWithParam<bool> {};

// Every widget of the toolkit in one frame, in the light or the dark app
// mode, written to "widgets-light.png" or "widgets-dark.png" among the
// snapshots under the build folder when asked, for a person to look at.
// Each widget must show something in the frame (what it looks like in
// detail is probed in its own tests).
TEST_P(WidgetGalleryTest, ShowsEveryWidgetInOneWindow) {
    const bool light = GetParam();
    zemUITest::cScopedDesktopRegistry registry;
    registry.setAppsUseLightTheme(light);
    forgetAppsUseLightTheme();
    // The overlay theme of the mode, as the program selects it.
    forgetSystemThemes();
    forgetOverlayTheme();
    selectSystemTheme();
    host::cHeadlessDisplay display;
    installNativePeers();
    cMonitorDescriptor::refreshMonitors();
    {
        auto frame = cFrame::create(cString(u"Widgets"));
        frame->setBounds({20, 20, 480, 360});
        auto content = std::make_shared<cPanel>();
        content->setBackgroundMode(1);
        auto layout = std::make_shared<cCustomLayoutManager>();
        content->setLayoutManager(layout);
        frame->insertComponent(content, 0);
        const auto at = [&layout](std::shared_ptr<cComponent> child, Rectangle<int> bounds) {
            layout->addComponent(std::move(child), bounds, static_cast<std::size_t>(-1));
        };

        // Left column: text, fields and buttons.
        at(std::make_shared<cLabel>(cString(u"A label")), {10, 8, 150, 20});
        auto shortened = std::make_shared<cLabel>(cString(u"A label too long for its place"));
        shortened->setLineBreakMode(LineBreakMode::TruncateTail);
        at(shortened, {10, 30, 110, 20});
        auto field = std::make_shared<cTextField>();
        field->setText(u"Text field");
        at(field, {10, 56, 150, 24});
        at(std::make_shared<cSearchField>(), {10, 86, 150, 24});
        at(std::make_shared<cButton>(cString(u"Button")), {10, 118, 80, 26});
        auto imageButton = std::make_shared<cImageButton>(cString(u"Image"));
        auto imageSet = std::make_shared<cImageButtonImageSet>();
        imageSet->addImage(0, square(60, 120, 220));
        imageButton->setImageSet(imageSet);
        at(imageButton, {96, 118, 64, 26});
        at(makeStandardButton(StandardButton::OK), {10, 150, 75, 23});
        auto toggle = std::make_shared<cTextToggleButton>(cString(u"Toggle"));
        toggle->setSelected(true);
        at(toggle, {10, 180, 80, 26});
        auto imageToggle = std::make_shared<cImageToggleButton>(cString(u"Tog"), false);
        auto toggleSet = std::make_shared<cImageToggleButtonImageSet>();
        toggleSet->addImage(0, square(220, 120, 60));
        imageToggle->setImageSet(toggleSet);
        at(imageToggle, {96, 180, 64, 26});
        // Check boxes and radio buttons are their label's height + 10.
        at(std::make_shared<cCheckBox>(cString(u"Check box"), true), {10, 210, 150, 25});
        auto group = std::make_shared<cToggleButtonGroup>();
        auto first = std::make_shared<cRadioButton>(cString(u"Radio one"), true);
        auto second = std::make_shared<cRadioButton>(cString(u"Radio two"), false);
        group->add(first);
        group->add(second);
        at(first, {10, 236, 150, 25});
        at(second, {10, 262, 150, 25});
        at(std::make_shared<cCircularColorButton>(Color3<float>{0.9f, 0.3f, 0.2f}), {10, 290, 24, 24});
        auto iconLabel = std::make_shared<cIconLabel>();
        iconLabel->getLabel()->setText(u"Icon label");
        iconLabel->getLabel()->setAlignment(
            static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::VCenter));
        iconLabel->setImage(square(60, 180, 90));
        at(iconLabel, {40, 290, 130, 24});

        // Right columns: panels, separator, sliders, labelled component.
        auto groupPanel = std::make_shared<cGroupPanel>(cString(u"Group & box"));
        auto inGroupLayout = std::make_shared<cCustomLayoutManager>();
        groupPanel->setLayoutManager(inGroupLayout);
        groupPanel->insertComponent(std::make_shared<cLabel>(cString(u"Inside the group")), 0);
        at(groupPanel, {180, 8, 160, 70});
        auto background = std::make_shared<cBackgroundPanel>();
        background->setBackgroundMode(2);
        background->setBackgroundColor(Color4<unsigned char>(40, 90, 160, 255));
        background->setGradientEndColor({210, 230, 250, 255});
        background->setBorderColor({0x85, 0x85, 0x85, 0xFF});
        auto onGradient = makeTransparentLabel(cString(u"Transparent label"),
                                               static_cast<zemGraphics::Alignment>(zemGraphics::HCenter |
                                                                                   zemGraphics::VCenter),
                                               nullptr);
        onGradient->setTextColor({1, 1, 1, 1});
        background->insertComponent(onGradient, 0);
        at(background, {180, 86, 160, 50});
        at(std::make_shared<cSeparator>(1, 0), {180, 144, 160, 2});
        auto slider = std::make_shared<cSlider>();
        slider->setTickCount(11);
        slider->setArrowStyle(ArrowStyle::Both);
        slider->setValue(0.3f);
        at(slider, {180, 152, 160, 42});
        auto vertical = std::make_shared<cSlider>();
        vertical->setOrientation(Orientation::Vertical);
        vertical->setValue(0.75f);
        at(vertical, {352, 8, 25, 186});
        auto nameField = std::make_shared<cTextField>();
        nameField->setText(u"Value");
        at(std::make_shared<cLabeledComponent>(cString(u"Name"), nameField, 4, 6), {180, 202, 200, 24});
        auto panel = std::make_shared<cPanel>();
        panel->setBackgroundMode(2);
        // A colour the mode's automatic label colour reads on.
        panel->setBackgroundColor(light ? Color4<unsigned char>(255, 250, 220, 255)
                                        : Color4<unsigned char>(70, 64, 40, 255));
        panel->insertComponent(std::make_shared<cLabel>(cString(u"In a plain panel")), 0);
        at(panel, {180, 234, 200, 30});
        auto waiting = std::make_shared<cTextField>();
        waiting->setPlaceholder(cString(u"A placeholder"));
        at(waiting, {180, 272, 200, 24});
        auto hot = std::make_shared<cTextField>();
        hot->setText(u"Hot clear icon");
        at(hot, {180, 302, 200, 24});

        frame->setDisplayable(true);
        display.runUntilIdle();
        const host::HWND window = frame->getNativeHandle();
        ASSERT_NE(window, nullptr);
        // The pointer rests on the last field's clear icon.
        const host::RECT icon = dynamic_cast<const cNativeTextField&>(*hot->getPeer()).clearIconRect();
        host::POINT onIcon{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
        host::mapWindowPoints(host::getParent(hot->getNativeHandle()), nullptr, &onIcon, 1);
        display.mouseMove(onIcon);
        display.runUntilIdle();
        ASSERT_EQ(dynamic_cast<const cNativeTextField&>(*hot->getPeer()).getIconState(), 1);
        const auto picture = host::takeSnapshot(window);
        ASSERT_TRUE(picture.has_value());
        const auto& widgets = content->getComponents();
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const auto& widget = widgets[i];
            SCOPED_TRACE(testing::Message() << "widget " << i << " at " << widget->getBounds().x << ", "
                                            << widget->getBounds().y);
            // A panel with nothing of its own to paint has no window: its
            // children's windows show it.
            std::vector<host::HWND> shownIn;
            if (widget->getNativeHandle())
                shownIn.push_back(widget->getNativeHandle());
            else if (const auto container = std::dynamic_pointer_cast<cContainer>(widget))
                for (const auto& child : container->getComponents())
                    if (child->getNativeHandle()) shownIn.push_back(child->getNativeHandle());
            ASSERT_FALSE(shownIn.empty());
            // The separator's peer paints nothing: an empty paint is its whole look.
            if (std::dynamic_pointer_cast<cSeparator>(widget)) continue;
            int ink = 0;
            for (const host::HWND at : shownIn) ink += zemUITest::inkIn(*picture, window, at);
            EXPECT_GT(ink, 0);
        }
        zemUITest::saveSnapshot(window, light ? "widgets-light" : "widgets-dark");
        frame->setDisplayable(false);
        display.runUntilIdle();
    }
    installNativePeerFactory(nullptr);
    cMonitorDescriptor::refreshMonitors();
    // No later test finds a theme or a mode of this one's making.
    forgetSystemThemes();
    forgetOverlayTheme();
    forgetAppsUseLightTheme();
}

// Light first: the native control theme is the first mode's for the whole
// process, as in the program, so the dark picture shows what follows the
// mode as it changes (labels, outlines, the overlay theme's colours).
INSTANTIATE_TEST_SUITE_P(AppModes, WidgetGalleryTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Light" : "Dark"; });

}  // namespace
