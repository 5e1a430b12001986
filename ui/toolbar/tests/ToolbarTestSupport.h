#pragma once

// A native toolbar factory for tests of the toolbar model and layout: its
// native toolbar finds items by the components the test gave their native
// items, and its native segmented button lets a test play the user's toggles.

#include "ui/toolbar/cNativeToolbar.h"
#include "ui/toolbar/cNativeToolbarItem.h"
#include "ui/toolbar/cToolbar.h"
#include "ui/toolbar/cToolbarButton.h"
#include "ui/toolbar/cToolbarSegmentedButton.h"
#include "ui/toolbar/cToolbarSpacer.h"
#include "ui/windows/cWindow.h"

#include <memory>
#include <vector>

namespace zemUITest {

using namespace zemUI;

// A plain window that a toolbar can be given; its peer is never asked for.
class cBareWindow : public cWindow {
public:
    std::shared_ptr<cNativeComponent> createPeer() override { return nullptr; }
};

class cFakeToolbarItem : public cNativeToolbarSegmentedButton {
public:
    host::HWND getNativeHandle() const override { return nullptr; }
    std::shared_ptr<cComponent> getComponent() const override { return component; }
    void showPopupMenu(std::shared_ptr<cMenu>) override { ++popupMenus; }

    std::shared_ptr<cComponent> component;
    int popupMenus = 0;
};

class cFakeNativeToolbar : public cNativeToolbar {
public:
    explicit cFakeNativeToolbar(std::weak_ptr<cToolbar> toolbar) : mToolbar(std::move(toolbar)) {}
    std::shared_ptr<cContainer> getPanel() const override { return nullptr; }
    std::shared_ptr<cToolbarItem> findItem(const std::shared_ptr<cComponent>& component) const override {
        const auto toolbar = mToolbar.lock();
        if (!component || !toolbar) return nullptr;
        for (const auto& item : toolbar->getItems()) {
            const auto native = item->getNativeItem();
            if (native && native->getComponent() == component) return item;
        }
        return nullptr;
    }

private:
    std::weak_ptr<cToolbar> mToolbar;
};

class cFakeToolbarFactory : public cNativeToolbarFactory {
public:
    std::shared_ptr<cNativeToolbar> createToolbarPeer(std::shared_ptr<cToolbar> toolbar) override {
        ++toolbarPeers;
        return std::make_shared<cFakeNativeToolbar>(toolbar);
    }
    std::shared_ptr<cNativeToolbarItem> createButtonItem(std::shared_ptr<cToolbarButton>) override { return make(); }
    std::shared_ptr<cNativeToolbarSegmentedButton> createSegmentedButtonItem(
        std::shared_ptr<cToolbarSegmentedButton>) override {
        return make();
    }
    std::shared_ptr<cNativeToolbarItem> createSpacerItem(std::shared_ptr<cToolbarSpacer>) override { return make(); }

    int toolbarPeers = 0;
    std::vector<std::shared_ptr<cFakeToolbarItem>> items;

private:
    std::shared_ptr<cFakeToolbarItem> make() {
        items.push_back(std::make_shared<cFakeToolbarItem>());
        return items.back();
    }
};

class cFakeToolbarScope {
public:
    cFakeToolbarScope() { installNativeToolbarFactory(factory); }
    ~cFakeToolbarScope() { installNativeToolbarFactory(nullptr); }
    cFakeToolbarScope(const cFakeToolbarScope&) = delete;
    cFakeToolbarScope& operator=(const cFakeToolbarScope&) = delete;

    std::shared_ptr<cFakeToolbarFactory> factory = std::make_shared<cFakeToolbarFactory>();
};

inline cFakeToolbarItem& fakeItem(const cToolbarItem& item) {
    return dynamic_cast<cFakeToolbarItem&>(*item.getNativeItem());
}

}  // namespace zemUITest
