#pragma once

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuItem.h"
#include "ui/menus/cMenuPeer.h"
#include "ui/testing/ClipboardTestSupport.h"
#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zemUITest {

// A peer that only remembers which node it was made for.
class cRecordingMenuPeer : public zemUI::cMenuPeer {
public:
    explicit cRecordingMenuPeer(std::string name) : name(std::move(name)) {}
    std::string name;
};

// Records the order in which nodes get their peers, by their text.
class cRecordingMenuFactory : public zemUI::cMenuPeerFactory {
public:
    std::shared_ptr<zemUI::cMenuPeer> createMenuPeer(const std::shared_ptr<zemUI::cMenu>& menu) override {
        return make("menu " + menu->getText().toStdString());
    }
    std::shared_ptr<zemUI::cMenuPeer> createMenuBarPeer(const std::shared_ptr<zemUI::cMenuBar>&) override {
        return make("bar");
    }
    std::shared_ptr<zemUI::cMenuPeer> createMenuItemPeer(
        const std::shared_ptr<zemUI::cMenuItem>& item) override {
        return make("item " + item->getText().toStdString());
    }

    std::vector<std::string> made;

private:
    std::shared_ptr<zemUI::cMenuPeer> make(std::string name) {
        made.push_back(name);
        return std::make_shared<cRecordingMenuPeer>(std::move(name));
    }
};

// Installs a recording factory for the test and removes it afterwards.
class cMenuPeerTest : public testing::Test {
protected:
    void SetUp() override {
        factory = std::make_shared<cRecordingMenuFactory>();
        zemUI::setMenuPeerFactory(factory);
    }
    void TearDown() override { zemUI::setMenuPeerFactory(nullptr); }

    std::shared_ptr<cRecordingMenuFactory> factory;
};

// A component that is its own clipboard, as an editable view is.
class cEditableComponent : public cTestComponent, public cTestClipboard {
public:
    using cTestComponent::cTestComponent;
};

inline std::shared_ptr<zemUI::cMenuItem> item(const char* text, zemUI::MenuItemKind kind = zemUI::MenuItemKind::Plain) {
    return std::make_shared<zemUI::cMenuItem>(zemCore::cString(text), kind);
}

}  // namespace zemUITest
