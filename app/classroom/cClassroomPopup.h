#pragma once

#include "ui/overlay/table/cTableListDataSource.h"
#include "ui/windows/cPopupWindow.h"

#include "core/EventBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemUI {
class cOverlayControlGraphicsView2D;
class cOverlayControlTableListPane;
}

namespace Lumivor {

class cClassroomManager;
class cClassroomServer;

// The rows of the classroom popup: one per server of the classroom manager
// (KVRProperty::ClassroomManager), its name and the button that enters it
// ("Enter") or, for the current server, leaves it ("Exit"). It keeps no copy of
// the list: every call reads the manager's list and current server. Main
// thread.
class cClassroomListDataSource : public zemUI::cTableListDataSource {
public:
    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override;
    bool isCellEnabled(const zemUI::IndexPath& path, std::int32_t column) override;
    // Column 1: the current server's button disconnects, any other fires
    // serverChosen. 0.
    std::int32_t cellActivated(const zemUI::IndexPath& path, std::int32_t column) override;
    ~cClassroomListDataSource() override;
    std::size_t numberOfRows() override;

    zemCore::EventBase<std::shared_ptr<cClassroomServer>> serverChosen;

private:
    [[nodiscard]] static std::shared_ptr<cClassroomServer> serverAt(const cClassroomManager& manager,
                                                                    const zemUI::IndexPath& path);
};

// The popup of the toolbar's classroom button: the table of the classroom
// servers, whose chosen server the manager connects to. Its content is made
// with its peer, at once in create. Opening it asks the manager for a list
// that the start could not get (askForListAgain); the table is reloaded
// whenever the manager's list changes. Main thread.
class cClassroomPopup : public zemUI::cPopupWindow {
public:
    // Closes on deactivation, not topmost, activatable; no owner.
    [[nodiscard]] static std::shared_ptr<cClassroomPopup> create();

    cClassroomPopup();
    ~cClassroomPopup() override;

    // The container's, then the content once.
    void ensurePeer() override;

    [[nodiscard]] std::shared_ptr<cClassroomListDataSource> getDataSource() const { return mDataSource; }
    [[nodiscard]] std::shared_ptr<zemUI::cOverlayControlTableListPane> getPane() const { return mPane; }
    [[nodiscard]] std::shared_ptr<zemUI::cOverlayControlGraphicsView2D> getGraphicsView() const { return mView; }

private:
    std::shared_ptr<cClassroomListDataSource> mDataSource;
    std::shared_ptr<zemUI::cOverlayControlTableListPane> mPane;
    std::shared_ptr<zemUI::cOverlayControlGraphicsView2D> mView;
    // The manager whose list the table follows.
    std::weak_ptr<cClassroomManager> mManager;
};

}  // namespace Lumivor
