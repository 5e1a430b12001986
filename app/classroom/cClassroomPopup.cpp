/*
 * Shows the classroom servers as a table in a popup and turns button presses into connects and
 * disconnects. The data source holds no rows: it looks up the manager on each call and reads the
 * list afresh, so a reload is enough to show a change. A press on the current server goes straight
 * to the manager, while another server travels through serverChosen to the popup's listener, which
 * selects it. ensurePeer builds the content and joins the events; the destructor leaves those of
 * the data source and the manager.
 */
#include "app/classroom/cClassroomPopup.h"

#include "app/classroom/ClassroomManagers.h"
#include "app/classroom/cClassroomManager.h"
#include "app/classroom/cClassroomServer.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "core/math/Inset.h"
#include "core/text/LocalizedString.h"

#include <vector>

namespace Lumivor {

namespace {

constexpr std::int32_t kExitString = 604;
constexpr std::int32_t kClassroomString = 797;
constexpr std::int32_t kEnterString = 811;

constexpr int kInset = 6;
constexpr int kWidth = 580;
constexpr int kHeight = 540;

// Column types of the table: 3 text, 0 buttons.
constexpr std::int32_t kTextColumn = 3;
constexpr std::int32_t kButtonColumn = 0;
constexpr std::int32_t kAlignment = 1;
constexpr float kButtonWidth = 100;

}  // namespace

// --- The rows ---

cClassroomListDataSource::~cClassroomListDataSource() = default;

// Null for an empty path or a row past the end. The table may still ask for a row of a list that
// has since become shorter, so callers have to test the result.
std::shared_ptr<cClassroomServer> cClassroomListDataSource::serverAt(const cClassroomManager& manager,
                                                                     const zemUI::IndexPath& path) {
    if (path.getCount() == 0) return nullptr;
    // One copy serves both the bounds check and the access, so they cannot see different lists.
    const auto servers = manager.getServers();
    const std::uint64_t row = path.at(0);
    return row < servers.size() ? servers[row] : nullptr;
}

std::size_t cClassroomListDataSource::numberOfRows() {
    // Without a manager the table is simply empty.
    const auto manager = classroomManager();
    return manager ? manager->getServers().size() : 0;
}

zemCore::cString cClassroomListDataSource::getText(const zemUI::IndexPath& path, std::int32_t column) {
    const auto manager = classroomManager();
    const auto server = manager ? serverAt(*manager, path) : nullptr;
    if (!server) return {};
    if (column == 0) return server->getName();
    // Compares server objects, not names, so two classrooms of the same name keep separate
    // buttons. A server that is only pending still reads as one to enter.
    if (column == 1)
        return zemCore::getLocalizedString(server == manager->getCurrentServer() ? kExitString : kEnterString);
    return {};
}

bool cClassroomListDataSource::isCellEnabled(const zemUI::IndexPath&, std::int32_t) { return true; }

std::int32_t cClassroomListDataSource::cellActivated(const zemUI::IndexPath& path, std::int32_t column) {
    // Column 0 is the name, and a press on it does nothing.
    if (column != 1) return 0;
    const auto manager = classroomManager();
    const auto server = manager ? serverAt(*manager, path) : nullptr;
    if (!server) return 0;
    // Read again at the press, not taken from the drawn label: if the current server has changed
    // since the last reload, the action follows the manager's state.
    if (server == manager->getCurrentServer())
        manager->disconnect();
    else
        serverChosen.fire(server);
    return 0;
}

// --- The popup ---

std::shared_ptr<cClassroomPopup> cClassroomPopup::create() {
    auto popup = std::make_shared<cClassroomPopup>();
    popup->ensurePeer();
    return popup;
}

cClassroomPopup::cClassroomPopup() : zemUI::cPopupWindow(nullptr, true, false, true) {}

// The listeners are registered under this object's address. They have to go with it, or a later
// object at the same address would share their identifier.
cClassroomPopup::~cClassroomPopup() {
    if (mDataSource) mDataSource->serverChosen.removeListener(reinterpret_cast<std::uintptr_t>(this));
    // Uses the manager joined in ensurePeer instead of looking one up again, since only that one
    // holds the listener; if it is already gone, nothing is left to remove.
    if (const auto manager = mManager.lock()) manager->serversChanged.removeListener(reinterpret_cast<std::uintptr_t>(this));
}

void cClassroomPopup::ensurePeer() {
    zemUI::cPopupWindow::ensurePeer();
    // A second call stops here. Otherwise it would build another table and add the listeners
    // again.
    if (mPane) return;
    setInsets(zemMath::Inset<int>(kInset, kInset, kInset, kInset));

    mDataSource = std::make_shared<cClassroomListDataSource>();
    mDataSource->serverChosen.addListener(reinterpret_cast<std::uintptr_t>(this),
                                          [](const std::shared_ptr<cClassroomServer>& server) {
                                              // The manager is looked up at the press, so the
                                              // listener keeps none alive and a choice made
                                              // without one is dropped.
                                              if (const auto manager = classroomManager()) manager->selectServer(server);
                                          });

    mPane = std::make_shared<zemUI::cOverlayControlTableListPane>();
    mPane->setShowsRowSeparators(true);
    mPane->setShowsIndexStrip(false);
    mPane->setShowsScrollIndicator(true);
    mPane->setShowsBorder(true);
    mPane->addColumns({std::make_shared<zemUI::cTableColumn>(kTextColumn, zemCore::getLocalizedString(kClassroomString),
                                                             -1.0f, kAlignment),
                       std::make_shared<zemUI::cTableColumn>(kButtonColumn, zemCore::cString(), kButtonWidth,
                                                             kAlignment)});
    // Set after the columns, whose order gives the numbers the data source tests: 0 the name, 1
    // the button.
    mPane->setDataSource(mDataSource);

    // The view fills the popup inside its insets.
    auto layout = std::make_shared<zemUI::cBorderLayoutManager>();
    setLayoutManager(layout);
    mView = std::make_shared<zemUI::cOverlayControlGraphicsView2D>(mPane);
    layout->addComponent(mView, zemUI::cBorderLayoutManager::kCentre, kAppend);
    // Equal minimum and maximum fix the size, however many servers the list has.
    setMinimumSize({kWidth, kHeight});
    setMaximumSize({kWidth, kHeight});

    // A list that the start could not get is asked for again when the
    // popup opens; the table shows it when it arrives.
    visibleChanged.addListener(reinterpret_cast<std::uintptr_t>(this), [](bool visible) {
        // Hiding the popup also fires this event; the null manager makes that case do nothing.
        if (const auto manager = visible ? classroomManager() : nullptr) manager->askForListAgain();
    });
    // A popup built before the manager exists does not follow its list: this is tried once, with
    // the content.
    if (const auto manager = classroomManager()) {
        mManager = manager;
        manager->serversChanged.addListener(reinterpret_cast<std::uintptr_t>(this),
                                            [pane = std::weak_ptr(mPane)](const cClassroomManager::ServerList&) {
                                                // The listener holds the table weakly, so the
                                                // manager does not keep a closed popup's table
                                                // alive. The list passed in is ignored, because the
                                                // reload reads it through the data source.
                                                if (const auto shown = pane.lock()) shown->reloadData();
                                            });
    }
}

}  // namespace Lumivor
