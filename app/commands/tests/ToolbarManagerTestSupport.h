#pragma once

#include "app/commands/cToolbarManager.h"
#include "app/views/testing/ColourPopupTestSupport.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"

#include "canvas/imageset/cImageSet.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/toolbar/cToolbar.h"
#include "ui/toolbar/cToolbarButton.h"
#include "ui/toolbar/cToolbarSegmentedButton.h"
#include "ui/toolbar/cToolbarSpacer.h"
#include "ui/views/cGraphicsView3D.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cPopupWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest {

// The recording parts, which also name the view each standard view went to
// and count the popups they make.
class cToolbarParts : public cRecordingApplicationParts {
public:
    std::shared_ptr<zemUI::cPopupWindow> makeFavoritesPopup() override {
        ++favoritesPopupsMade;
        return std::make_shared<zemUI::cPopupWindow>(nullptr, true, false, true);
    }
    std::shared_ptr<zemUI::cPopupWindow> makeClassroomPopup() override {
        ++classroomPopupsMade;
        return std::make_shared<zemUI::cPopupWindow>(nullptr, true, false, true);
    }
    void showStandardView(zemUI::cGraphicsView3D& view, int direction) override {
        const auto* named = dynamic_cast<const zemUITest::cTestNamed*>(&view);
        shownViews.push_back((named ? named->testName : std::string("?")) + " " + std::to_string(direction));
    }
    std::vector<std::string> shownViews;
    int favoritesPopupsMade = 0;
    int classroomPopupsMade = 0;
};

// The toolbar manager on the headless display's frame (1280 x 800) with the
// application's defaults, a tool manager (KVRProperty::ToolManager), the
// recording parts, which make plain popups; the UI manager over those parts
// (KVRProperty::UIManager, with its touch template) only when a test makes it.
class cToolbarManagerFixture : public cColourControlsFixture {
protected:
    void SetUp() override {
        cColourControlsFixture::SetUp();
        Lumivor::installApplicationParts(parts);
        tools = std::make_shared<Lumivor::cToolManager>();
        store().setValue(Lumivor::KVRProperty::ToolManager, tools);
    }

    void TearDown() override {
        frame->setToolbar(nullptr);
        display.runUntilIdle();
        if (manager) store().remove(Lumivor::KVRProperty::ToolbarManager);
        manager.reset();
        if (ui) store().remove(Lumivor::KVRProperty::UIManager);
        ui.reset();
        store().remove(Lumivor::KVRProperty::ToolManager);
        tools.reset();
        Lumivor::installApplicationParts(nullptr);
        cColourControlsFixture::TearDown();
    }

    // Made and published as the application does (KVRProperty::ToolbarManager).
    Lumivor::cToolbarManager& make() {
        manager = std::make_shared<Lumivor::cToolbarManager>();
        store().setValue(Lumivor::KVRProperty::ToolbarManager, manager);
        return *manager;
    }

    // The toolbar in the frame, its native items built.
    void showToolbar() {
        frame->setToolbar(manager->getToolbar());
        display.runUntilIdle();
    }

    Lumivor::cUIManager& makeUI() {
        ui = std::make_shared<Lumivor::cUIManager>(zemUI::cFrame::create(zemCore::cString(u"main")), nullptr,
                                                   [](std::function<void()>) {});
        store().setValue(Lumivor::KVRProperty::UIManager, ui);
        return *ui;
    }

    std::shared_ptr<Lumivor::cTouchViewTemplate> touchTemplate() const {
        return std::dynamic_pointer_cast<Lumivor::cTouchViewTemplate>(ui->getCurrentViewTemplate());
    }

    // The name of the normal picture of the button's set; "none" without one.
    static std::string pictureOf(const zemUI::cToolbarButton& button) {
        const auto set = button.getImageSet();
        const auto normal = set ? set->find(0) : nullptr;
        return normal ? std::string(normal->name.utf8()) : std::string("none");
    }

    std::shared_ptr<cToolbarParts> parts = std::make_shared<cToolbarParts>();
    std::shared_ptr<Lumivor::cToolManager> tools;
    std::shared_ptr<Lumivor::cToolbarManager> manager;
    std::shared_ptr<Lumivor::cUIManager> ui;
};

}  // namespace LumivorTest
