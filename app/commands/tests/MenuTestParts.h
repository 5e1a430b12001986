/*
 * Combines two sets of application parts, so that menu tests run on real menus while the toolbar
 * and developer tools stay recorded. Each override picks one base by name: menu calls go to
 * cCommandsParts, the rest shown here to cRecordingApplicationParts.
 */
#pragma once

#include "app/commands/cCommandsParts.h"
#include "app/core/testing/cRecordingApplicationParts.h"

#include "core/text/cString.h"

#include <memory>

namespace LumivorTest {

// The recording parts with this room's menu makers and calls: the menu
// manager's items are the real ones, found by key.
class cMenuTestParts : public Lumivor::cCommandsParts, public cRecordingApplicationParts {
public:
    // The qualified name calls the base's version directly; an unqualified call would come back to
    // this override and never end.
    std::shared_ptr<Lumivor::cMenuManager> makeMenuManager() override { return cCommandsParts::makeMenuManager(); }
    std::shared_ptr<Lumivor::cApplicationMenuHandler> makeMenuHandler() override {
        return cCommandsParts::makeMenuHandler();
    }
    std::shared_ptr<Lumivor::cMenuManager> getMenuManager(Lumivor::cPropertyStore& store) override {
        return cCommandsParts::getMenuManager(store);
    }
    std::shared_ptr<zemUI::cMenuBar> getMenuBar(Lumivor::cMenuManager& menus) override {
        return cCommandsParts::getMenuBar(menus);
    }
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(Lumivor::cMenuManager& menus, const zemCore::cString& key) override {
        return cCommandsParts::getMenuItem(menus, key);
    }
    std::shared_ptr<zemUI::cClipboardMenuController> getEditClipboardController(Lumivor::cMenuManager& menus) override {
        return cCommandsParts::getEditClipboardController(menus);
    }
    // No toolbar or developer tools here: the recording stand-ins.
    std::shared_ptr<Lumivor::cDevelopment> makeDevelopment() override {
        // Taken from the recording base, so a menu test needs no real developer object.
        return cRecordingApplicationParts::makeDevelopment();
    }
    std::shared_ptr<Lumivor::cToolbarManager> makeToolbarManager() override {
        return cRecordingApplicationParts::makeToolbarManager();
    }
    // Has to come from the same base as makeToolbarManager, so that the toolbar is asked of the
    // parts that made its manager.
    std::shared_ptr<zemUI::cToolbar> getToolbar(Lumivor::cToolbarManager& toolbar) override {
        return cRecordingApplicationParts::getToolbar(toolbar);
    }
};

}  // namespace LumivorTest
