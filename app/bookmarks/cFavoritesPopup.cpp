/*
 * Builds the bookmarks popup once, when its peer is first made, and ties its controls to the
 * popup's commands. The window is a border layout with a header on top, a stack of two lists in
 * the centre and a bar of buttons below that starts hidden; a menu hangs from the header's last
 * button. Each build step stores its controls in mControls, where later steps and the destructor
 * find them. Listeners refer to the popup by raw pointer, so whatever a build step connects must
 * also be disconnected in the destructor.
 */
#include "app/bookmarks/cFavoritesPopup.h"

#include "app/bookmarks/cMoveBookmarksDataSource.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cCardLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cIconLabel.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cSearchField.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "core/math/Inset.h"
#include "core/text/LocalizedString.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <utility>

namespace Lumivor {

namespace {

constexpr int kPopupGap = 4;
constexpr int kPopupWidth = 580;
constexpr int kPopupHeight = 540;
constexpr int kPopupHeaderButtonSide = 40;
constexpr int kPopupTitleWidth = 394;
constexpr int kPopupTitleFontSize = 18;
constexpr int kPopupDestinationRowHeight = 36;
// The destination list's one column: text, no title, as wide as the pane,
// left-aligned.
constexpr std::int32_t kPopupDestinationColumnType = 3;
constexpr float kPopupDestinationColumnWidth = -1.0f;
constexpr std::int32_t kPopupDestinationColumnAlignment = 1;
constexpr std::int32_t kPopupSingleSelection = 1;
// An index into the cards of the bottom bar, which are numbered in the order buildBottomBar
// inserts them. It has to change if that order does.
constexpr std::size_t kPopupExportCard = 2;

// These are keys for getLocalizedString. Some serve two places: the export text names both a bar
// button and a menu entry, and the cancel text names two bar buttons, so changing a key changes
// both.
constexpr std::int32_t kPopupAddText = 277;
constexpr std::int32_t kPopupSearchText = 297;
constexpr std::int32_t kPopupCancelText = 302;
constexpr std::int32_t kPopupDeleteText = 304;
constexpr std::int32_t kPopupExportText = 306;
constexpr std::int32_t kPopupNewFolderText = 307;
constexpr std::int32_t kPopupMoveText = 469;
constexpr std::int32_t kPopupImportText = 532;
constexpr std::int32_t kPopupBackText = 615;
constexpr std::int32_t kPopupHomeText = 618;
constexpr std::int32_t kPopupBookmarksText = 669;
constexpr std::int32_t kPopupExportToLessonText = 731;
constexpr std::int32_t kPopupApplyLinkText = 826;
constexpr std::int32_t kPopupBackTip = 827;
constexpr std::int32_t kPopupAddBookmarkText = 828;
constexpr std::int32_t kPopupMoreText = 829;
constexpr std::int32_t kPopupDoneText = 830;
constexpr std::int32_t kPopupEditBookmarksText = 831;
constexpr std::int32_t kPopupShareViewText = 832;
constexpr std::int32_t kPopupAddFolderText = 1039;
// Tells makeHeaderButton to leave out the tool tip; it is tested before the lookup and never used
// as a key.
constexpr std::int32_t kPopupNoTip = -1;

// One key for all listeners added by id. Connections made with a member function are undone by
// naming the same function again.
std::uint64_t popupListenerId(const cFavoritesPopup* popup) { return reinterpret_cast<std::uintptr_t>(popup); }

// Callers that still need the layout's own type keep their pointer to it, because the panel gives
// it back only as the base type.
std::shared_ptr<zemUI::cPanel> popupPanelWith(std::shared_ptr<zemUI::cLayoutManager> layout) {
    auto panel = std::make_shared<zemUI::cPanel>();
    panel->setLayoutManager(std::move(layout));
    return panel;
}

}  // namespace

// Construction alone leaves the popup without controls. They are built by ensurePeer, which runs
// here once the shared pointer owns the popup.
std::shared_ptr<cFavoritesPopup> cFavoritesPopup::create() {
    auto popup = std::make_shared<cFavoritesPopup>();
    popup->ensurePeer();
    return popup;
}

cFavoritesPopup::cFavoritesPopup() : zemUI::cPopupWindow(nullptr, true, false, true) {}

cFavoritesPopup::~cFavoritesPopup() {
    displayableChanged.disconnect(this, &cFavoritesPopup::shownChanged);
    visibleChanged.disconnect(this, &cFavoritesPopup::shownChanged);
    // A popup whose peer was never made has only null controls, and the lines below would
    // dereference them.
    if (!mBuilt) return;
    const std::uint64_t id = popupListenerId(this);
    const sControls& c = mControls;
    // These lists mirror the build steps: a button that gets a listener there needs a place here,
    // or it could call into a destroyed popup if something else keeps it alive. The search button
    // is absent because it reports through selectedChanged, which is disconnected further down.
    for (const auto& button : {c.back, c.add, c.newFolder, c.home, c.more}) button->actionPerformed.removeListener(id);
    for (const auto& button : {c.deleteButton, c.moveButton, c.doneButton, c.moveCancelButton, c.exportButton,
                               c.exportToLessonButton, c.exportCancelButton})
        button->actionPerformed.removeListener(id);
    // Covers every entry made by addMoreItem. Separators have no listeners and are not in this
    // list.
    for (const auto& item : c.moreItems) {
        item->triggered.removeListener(id);
        item->updateRequested.removeListener(id);
    }
    c.search->selectedChanged.disconnect(this, &cFavoritesPopup::searchToggled);
    c.titleCards->selectedCardChanged.disconnect(this, &cFavoritesPopup::titleCardChanged);
    c.searchField->textChanged.disconnect(this, &cFavoritesPopup::searchTextChanged);
    c.searchField->keyEvent.disconnect(this, &cFavoritesPopup::searchKey);
    c.list->editReason.disconnect(this, &cFavoritesPopup::rowStarted);
    c.list->editAction.disconnect(this, &cFavoritesPopup::rowFinished);
    c.list->newItemEditEnded.disconnect(this, &cFavoritesPopup::newItemEdited);
    c.list->bookmarkActivated.disconnect(this, &cFavoritesPopup::bookmarkActivated);
    c.list->selectionChanged.disconnect(this, &cFavoritesPopup::selectionChanged);
    c.list->directoryChanged.disconnect(this, &cFavoritesPopup::directoryChanged);
    c.destinationList->selectionChanged.disconnect(this, &cFavoritesPopup::destinationChosen);
    // Comes last because c refers to this same struct; after this line every control in it is
    // null.
    mControls = {};
}

// May be called more than once; the base class sees every call, but the controls are built on the
// first one only.
void cFavoritesPopup::ensurePeer() {
    zemUI::cPopupWindow::ensurePeer();
    if (mBuilt) return;
    // Set before build, so that a call to ensurePeer from within the build cannot start a second
    // one.
    mBuilt = true;
    build();
}

void cFavoritesPopup::build() {
    setInsets(zemMath::Inset<int>(kPopupGap, kPopupGap, kPopupGap, kPopupGap));
    auto layout = std::make_shared<zemUI::cBorderLayoutManager>(kPopupGap);
    layout->setStretchToFill(false);
    // The hidden bottom bar leaves its room to the list.
    layout->setIncludeInvisible(false);
    // The layout has to be in place before the build steps run, since each of the first three
    // fetches it from the window and casts it, unchecked, to a border layout.
    setLayoutManager(layout);
    // Equal minimum and maximum sizes fix the window at 580 by 540, which leaves 572 by 532 within
    // the insets of 4 on each side.
    setMinimumSize({kPopupWidth, kPopupHeight});
    setMaximumSize({kPopupWidth, kPopupHeight});

    // If no image set can be made, the locked folder image simply stays empty.
    if (const auto building =
            zemUI::makeTemplateButtonImageSet(zemCore::cString(u"BuildingTemplate"), "building.2", 0, 0, false))
        mLockedFolderImage = building->image(0);

    // The header comes before the menu because buildMoreMenu attaches the menu to a button that
    // buildHeader makes.
    buildHeader();
    buildLists();
    buildBottomBar();
    buildMoreMenu();

    // After the peer's own listeners: the search field can take the focus
    // only once the window shows, and a focus given to a window not yet
    // shown moves the activation away, which closes the popup.
    displayableChanged.connect(this, &cFavoritesPopup::shownChanged);
    visibleChanged.connect(this, &cFavoritesPopup::shownChanged);
}

// Makes a square button that shows only its image. The text is still set on it, though it is not
// drawn, and the caller adds the listener, using the popup's key so that the destructor can remove
// it.
std::shared_ptr<zemUI::cImageButton> cFavoritesPopup::makeHeaderButton(std::int32_t text, std::int32_t tip,
                                                                       const char16_t* image, const char* symbol) {
    auto button = std::make_shared<zemUI::cImageButton>(zemCore::getLocalizedString(text));
    if (tip != kPopupNoTip) button->setToolTipText(zemCore::getLocalizedString(tip));
    button->setImageSet(zemUI::makeTemplateButtonImageSet(zemCore::cString(image), symbol, 0, 0, false));
    button->setMinimumSize({kPopupHeaderButtonSide, kPopupHeaderButtonSide});
    button->setTextLocation(zemUI::TextLocation::ImageOnly);
    // Keeps the image from setting the button's size, so the header buttons share one side length
    // whatever their images measure.
    button->setSizeToImage(false);
    return button;
}

void cFavoritesPopup::buildHeader() {
    sControls& c = mControls;
    const std::uint64_t id = popupListenerId(this);
    // The header has a border layout of its own: one row of buttons on the left, another on the
    // right, and the title or the search field between them.
    auto headerLayout = std::make_shared<zemUI::cBorderLayoutManager>(kPopupGap);
    headerLayout->setStretchToFill(false);
    auto header = popupPanelWith(headerLayout);

    auto leftLayout = std::make_shared<zemUI::cRowLayoutManager>(kPopupGap);
    auto left = popupPanelWith(leftLayout);
    c.back = makeHeaderButton(kPopupBackText, kPopupBackTip, u"BackMediumTemplate", "chevron.left");
    // Back starts disabled, and so does Home on the other side of the header.
    c.back->setEnabled(false);
    c.back->actionPerformed.addListener(id, [this] { goBack(); });
    c.add = makeHeaderButton(kPopupAddText, kPopupAddBookmarkText, u"AddFavoriteTemplate", "custom.bookmark.badge.plus");
    c.add->actionPerformed.addListener(id, [this] { addBookmark(); });
    c.newFolder = makeHeaderButton(kPopupNewFolderText, kPopupNewFolderText, u"AddBookmarkFolderTemplate", "folder.badge.plus");
    c.newFolder->actionPerformed.addListener(id, [this] { addFolder(); });
    // The order in this list is the order of the buttons in the row.
    for (const auto& button : {c.back, c.add, c.newFolder}) leftLayout->addComponent(button, 0.0f, kAppend);
    headerLayout->addComponent(left, zemUI::cBorderLayoutManager::kLeft, kAppend);

    // The title and the search field share one place as cards. The order of insertion numbers
    // them: the title is card 0 and the search field card 1.
    c.titleCards = std::make_shared<zemUI::cCardLayoutManager>();
    auto titlePanel = popupPanelWith(c.titleCards);
    c.title = std::make_shared<zemUI::cIconLabel>();
    const auto label = c.title->getLabel();
    auto font = zemGraphics::cFont::systemFont(nullptr);
    font->setSize(kPopupTitleFontSize);
    label->setFont(font);
    label->setText(zemCore::getLocalizedString(kPopupBookmarksText));
    label->setAlignment(static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::VCenter));
    // Cutting in the middle keeps both the start and the end of a long title readable.
    label->setLineBreakMode(zemUI::LineBreakMode::TruncateMiddle);
    label->setTransparent(true);
    // Only the width is limited; INT_MAX leaves the height to the layout.
    c.title->setMaximumSize({kPopupTitleWidth, INT_MAX});
    titlePanel->insertComponent(c.title, kAppend);
    c.searchField = std::make_shared<zemUI::cSearchField>();
    c.searchField->setSelectAllOnFocus(true);
    c.searchField->textChanged.connect(this, &cFavoritesPopup::searchTextChanged);
    c.searchField->keyEvent.connect(this, &cFavoritesPopup::searchKey);
    titlePanel->insertComponent(c.searchField, kAppend);
    c.titleCards->setSelectedCard(0);
    // Connected after the first card is chosen, so that choice does not reach titleCardChanged as
    // if the user had made it.
    c.titleCards->selectedCardChanged.connect(this, &cFavoritesPopup::titleCardChanged);
    headerLayout->addComponent(titlePanel, zemUI::cBorderLayoutManager::kCentre, kAppend);

    auto rightLayout = std::make_shared<zemUI::cRowLayoutManager>(kPopupGap);
    auto right = popupPanelWith(rightLayout);
    // A toggle button, since search is a state that stays on or off. The popup therefore listens
    // for changes of that state and not for clicks.
    c.search = std::make_shared<zemUI::cImageToggleButton>(zemCore::getLocalizedString(kPopupSearchText), false);
    c.search->setToolTipText(zemCore::getLocalizedString(kPopupSearchText));
    c.search->setImageSet(
        zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(u"SearchTemplate"), "magnifyingglass", 0, 0, false));
    c.search->setMinimumSize({kPopupHeaderButtonSide, kPopupHeaderButtonSide});
    c.search->setTextLocation(zemUI::TextLocation::ImageOnly);
    c.search->setSizeToImage(false);
    c.search->selectedChanged.connect(this, &cFavoritesPopup::searchToggled);
    c.home = makeHeaderButton(kPopupHomeText, kPopupHomeText, u"HomeMediumTemplate", "house");
    c.home->setEnabled(false);
    c.home->actionPerformed.addListener(id, [this] { goHome(); });
    // The menu behind this button does not exist yet. The listener reads it from mControls when
    // clicked, so buildMoreMenu can fill it in later.
    c.more = makeHeaderButton(kPopupMoreText, kPopupNoTip, u"MoreTemplate", "ellipsis");
    c.more->actionPerformed.addListener(id, [this] { showMoreMenu(); });
    rightLayout->addComponent(c.search, 0.0f, kAppend);
    rightLayout->addComponent(c.home, 0.0f, kAppend);
    rightLayout->addComponent(c.more, 0.0f, kAppend);
    headerLayout->addComponent(right, zemUI::cBorderLayoutManager::kRight, kAppend);

    static_cast<zemUI::cBorderLayoutManager&>(*getLayoutManager())
        .addComponent(header, zemUI::cBorderLayoutManager::kTop, kAppend);
}

void cFavoritesPopup::buildLists() {
    sControls& c = mControls;
    // Card 0 holds the bookmark list and card 1 the list of folders to move to, numbered by the
    // order of insertion below.
    c.listCards = std::make_shared<zemUI::cCardLayoutManager>();
    auto lists = popupPanelWith(c.listCards);

    c.list = std::make_shared<cFavoritesOverlayListPane>();
    // All six events are connected before the view makes its peer, so none that the pane fires
    // while it builds its contents is missed.
    c.list->editReason.connect(this, &cFavoritesPopup::rowStarted);
    c.list->editAction.connect(this, &cFavoritesPopup::rowFinished);
    c.list->newItemEditEnded.connect(this, &cFavoritesPopup::newItemEdited);
    c.list->bookmarkActivated.connect(this, &cFavoritesPopup::bookmarkActivated);
    c.list->selectionChanged.connect(this, &cFavoritesPopup::selectionChanged);
    c.list->directoryChanged.connect(this, &cFavoritesPopup::directoryChanged);
    c.listView = std::make_shared<zemUI::cOverlayControlGraphicsView2D>(c.list);
    lists->insertComponent(c.listView, kAppend);

    // Kept in mControls next to the list it feeds, so the popup can reach it by its own type
    // without asking the table for it.
    c.destinations = std::make_shared<cMoveBookmarksDataSource>();
    c.destinationList = std::make_shared<zemUI::cOverlayControlTableListPane>();
    c.destinationList->setShowsRowSeparators(true);
    c.destinationList->setShowsScrollIndicator(true);
    c.destinationList->setShowsBorder(true);
    c.destinationList->setShowsIndexStrip(false);
    // The one column needs no header: the folder names say what they are.
    c.destinationList->setShowsColumnHeader(false);
    // A move has one target folder, so no more than one row can be chosen.
    c.destinationList->setSelectionMode(kPopupSingleSelection);
    c.destinationList->setSelectionStyle(0);
    c.destinationList->addColumn(std::make_shared<zemUI::cTableColumn>(
        kPopupDestinationColumnType, zemCore::cString(), kPopupDestinationColumnWidth, kPopupDestinationColumnAlignment));
    c.destinationList->setMinimumRowHeight(kPopupDestinationRowHeight);
    c.destinationList->setDataSource(c.destinations);
    // The list is fully set up by now, so nothing done during its set-up can be taken for a chosen
    // destination.
    c.destinationList->selectionChanged.connect(this, &cFavoritesPopup::destinationChosen);
    c.destinationView = std::make_shared<zemUI::cOverlayControlGraphicsView2D>(c.destinationList);
    lists->insertComponent(c.destinationView, kAppend);
    c.listCards->setSelectedCard(0);

    static_cast<zemUI::cBorderLayoutManager&>(*getLayoutManager())
        .addComponent(lists, zemUI::cBorderLayoutManager::kCentre, kAppend);
    // The pane builds its table once it is attached to the view's controller,
    // which the view makes with its peer.
    c.listView->ensurePeerIfMissing();
    // The pane switches both of these off in createContents, so they can be switched on only after
    // its contents exist. If it has no table yet, the step is skipped.
    if (const auto& table = c.list->getTablePane()) {
        table->setShowsScrollIndicator(true);
        table->setShowsBorder(true);
    }
}

// Buttons appear on a card in the order of these calls. The card must have a row layout, because
// the cast does not check it. The result has to be stored in mControls and listed in the
// destructor, where the command's listener is removed.
std::shared_ptr<zemUI::cButton> cFavoritesPopup::makeBarButton(std::int32_t text,
                                                               const std::shared_ptr<zemUI::cPanel>& card,
                                                               bool enabled, std::function<void()> command) {
    auto button = std::make_shared<zemUI::cButton>(zemCore::getLocalizedString(text));
    button->setEnabled(enabled);
    button->actionPerformed.addListener(popupListenerId(this), std::move(command));
    static_cast<zemUI::cRowLayoutManager&>(*card->getLayoutManager()).addComponent(button, 0.0f, kAppend);
    return button;
}

void cFavoritesPopup::buildBottomBar() {
    sControls& c = mControls;
    c.bottomCards = std::make_shared<zemUI::cCardLayoutManager>();
    c.bottomBar = popupPanelWith(c.bottomCards);
    // The bar starts hidden and, as the window's layout leaves out invisible parts, takes no room
    // from the lists.
    c.bottomBar->setVisible(false);
    std::shared_ptr<zemUI::cPanel> cards[3];
    // Inserting the cards in array order makes the array index equal to the card index: 0 for
    // delete, move and done, 1 for cancelling a move, 2 for exporting.
    for (auto& card : cards) {
        card = popupPanelWith(std::make_shared<zemUI::cRowLayoutManager>(kPopupGap));
        c.bottomBar->insertComponent(card, kAppend);
    }
    // Together with the selection of the export card at the end, this leaves card 2 as the only
    // one not hidden within the bar.
    cards[0]->setVisible(false);
    cards[1]->setVisible(false);
    // Commands that work on the selection start disabled, as nothing is selected yet. Done and the
    // two Cancel buttons can be used from the start.
    c.deleteButton = makeBarButton(kPopupDeleteText, cards[0], false, [this] { deleteSelection(); });
    c.moveButton = makeBarButton(kPopupMoveText, cards[0], false, [this] { moveSelection(); });
    // Done goes straight to Browse, whereas both Cancel buttons return to whatever mode came
    // before.
    c.doneButton = makeBarButton(kPopupDoneText, cards[0], true, [this] { setMode(FavoritesPopupMode::Browse); });
    c.moveCancelButton = makeBarButton(kPopupCancelText, cards[1], true, [this] { returnToPreviousMode(); });
    c.exportButton = makeBarButton(kPopupExportText, cards[2], false, [this] { exportSelection(); });
    c.exportToLessonButton = makeBarButton(kPopupExportToLessonText, cards[2], false, [this] { exportSelectionToLesson(); });
    c.exportCancelButton = makeBarButton(kPopupCancelText, cards[2], true, [this] { returnToPreviousMode(); });
    c.bottomCards->setSelectedCard(kPopupExportCard);
    static_cast<zemUI::cBorderLayoutManager&>(*getLayoutManager())
        .addComponent(c.bottomBar, zemUI::cBorderLayoutManager::kBottom, kAppend);
}

// The two member pointers are the entry's test and its command. A null test adds no update
// listener, so the popup never changes whether that entry is enabled.
void cFavoritesPopup::addMoreItem(std::int32_t text, bool (cFavoritesPopup::*enabled)() const,
                                  void (cFavoritesPopup::*command)()) {
    auto item = std::make_shared<zemUI::cMenuItem>(zemCore::getLocalizedString(text), zemUI::MenuItemKind::Plain);
    const std::uint64_t id = popupListenerId(this);
    item->triggered.addListener(id, [this, command](const zemUI::cMenuItem&) { (this->*command)(); });
    // The test runs on each update request and not once at build time, so the entry follows the
    // popup's state without anyone having to refresh it.
    if (enabled)
        item->updateRequested.addListener(id, [this, enabled](bool& on, zemCore::cString&) { on = (this->*enabled)(); });
    mControls.moreMenu->insertMenuComponent(item, zemUI::cMenuContainer::kAppend);
    // The item is moved from here, so this has to come after its insertion into the menu. The
    // destructor uses this list to find the listeners.
    mControls.moreItems.push_back(std::move(item));
}

void cFavoritesPopup::addMoreSeparator() {
    // An item made without any text acts as the separator.
    mControls.moreMenu->insertMenuComponent(std::make_shared<zemUI::cMenuItem>(zemUI::MenuItemKind::Plain),
                                            zemUI::cMenuContainer::kAppend);
}

void cFavoritesPopup::buildMoreMenu() {
    // The menu has to exist before the first entry, because the helpers insert into
    // mControls.moreMenu. Entries show in the order of the calls, in groups of three, two and two.
    mControls.moreMenu = std::make_shared<zemUI::cMenu>(zemCore::getLocalizedString(kPopupMoreText));
    addMoreItem(kPopupAddBookmarkText, &cFavoritesPopup::canEditFolder, &cFavoritesPopup::addBookmark);
    addMoreItem(kPopupAddFolderText, &cFavoritesPopup::canEditFolder, &cFavoritesPopup::addFolder);
    addMoreItem(kPopupEditBookmarksText, &cFavoritesPopup::canEditFolder, &cFavoritesPopup::editBookmarks);
    addMoreSeparator();
    // Sharing the view and applying a link do not depend on the folder shown, so they get no test,
    // unlike the other five entries.
    addMoreItem(kPopupShareViewText, nullptr, &cFavoritesPopup::shareCurrentView);
    addMoreItem(kPopupApplyLinkText, nullptr, &cFavoritesPopup::applyBookmarkLink);
    addMoreSeparator();
    addMoreItem(kPopupImportText, &cFavoritesPopup::canEditFolder, &cFavoritesPopup::importPack);
    addMoreItem(kPopupExportText, &cFavoritesPopup::canEditFolder, &cFavoritesPopup::beginExport);
    mControls.moreMenu->ensurePeer();
    // The same menu opens in two ways: as the button's context menu, set here, and on a click
    // through showMoreMenu.
    mControls.more->setContextMenu(mControls.moreMenu);
}

void cFavoritesPopup::showMoreMenu() {
    const zemMath::Rectangle<int>& bounds = mControls.more->getBounds();
    // The menu opens at the middle of the button, in the button's own coordinates: a button of 40
    // by 40 gives (20, 20), wherever it stands in the header.
    mControls.more->showPopupMenu(mControls.moreMenu, {bounds.width / 2, bounds.height / 2});
}

}  // namespace Lumivor
