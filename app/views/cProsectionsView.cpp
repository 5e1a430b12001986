/*
 * Shows the prosections as a searchable list and, once one is active, as a card with its header,
 * pins and loading progress. The widgets are built at the first ensurePeer; after that, cards are
 * switched in setMode alone. A tap on a series or directory row changes the data source's path,
 * whose directoryChanged updates the title and the back button. A tap on a prosection only asks
 * the dataset manager to activate it; the manager's prosectionWillChange and prosectionChanged
 * signals then bring up the loading and pins cards. The pin buttons work on the pin manager's
 * prosection set and refresh the pins list.
 */
#include "app/views/cProsectionsView.h"

#include "app/bookmarks/BookmarksManagers.h"
#include "app/core/CoreManagers.h"
#include "app/views/cProsectionTableItem.h"
#include "app/views/cProsectionsTableListDataSource.h"

#include "app/bookmarks/cDirectoryTableItem.h"
#include "app/bookmarks/cSharedStateManager.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"

#include "state/cUndoManager.h"

#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"
#include "scenes/pins/cProsectionPinsTableListDataSource.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/prosections/cProsectionSeries.h"
#include "volume/cDatasetManager.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cCardLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlColoredBackgroundContainer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cProgressPanel.h"
#include "ui/widgets/cSearchField.h"

#include "system/cThreadedProgress.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "core/cProgress.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Inset.h"
#include "core/math/Rectangle.h"
#include "core/text/LocalizedString.h"
#include "io/cURI.h"

#include <any>
#include <string>
#include <utility>

namespace Lumivor {

namespace {

using zemUI::cBorderLayoutManager;
using zemVolumeApp::PinStateCommand;

// Each index is the position at which the build methods insert that card, so reordering the
// insertComponent calls means changing these too: mViewCards holds browse and prosection,
// mHeaderCards title and search, mContentCards pins and progress.
constexpr std::size_t kBrowseCard = 0;
constexpr std::size_t kProsectionCard = 1;
constexpr std::size_t kTitleCard = 0;
constexpr std::size_t kSearchCard = 1;
constexpr std::size_t kPinsCard = 0;
constexpr std::size_t kProgressCard = 1;
constexpr int kViewGap = 8;
constexpr int kPinsPanelGap = 4;
constexpr int kPinsToolbarGap = 10;
constexpr int kViewTitleFontSize = 14;
constexpr int kSearchToggleWidth = 40;
// With this height and kViewLineCount, which is not above 3, a prosection row's preferred height
// is 360 / 4 + 24 = 114. The list takes it as its minimum row height, the prosection card as its
// header's minimum height.
const zemMath::Dimension2<int> kViewRowSize{640, 360};
constexpr int kViewLineCount = 3;
// The prosection card's header fill and the frame it leaves out.
constexpr int kHeaderFillColor = 54;
constexpr int kContainerFillColor = 5;
constexpr int kContainerFrameColor = 10;
constexpr unsigned kAllStateParts = 511;

constexpr std::int32_t kBackText = 615;
constexpr std::int32_t kBackTip = 827;
constexpr std::int32_t kViewProsectionsText = 945;
constexpr std::int32_t kViewSearchText = 297;
constexpr std::int32_t kHidePinsText = 789;
constexpr std::int32_t kVisibleText = 670;
constexpr std::int32_t kLabelsText = 975;
constexpr std::int32_t kAnatomyText = 466;
constexpr std::int32_t kCloseText = 976;
constexpr std::int32_t kResetText = 1023;
constexpr std::int32_t kUndoShowPins = 1015;
constexpr std::int32_t kRedoShowPins = 1016;
constexpr std::int32_t kUndoHidePins = 1017;
constexpr std::int32_t kRedoHidePins = 1018;
constexpr std::int32_t kUndoHideLabels = 1019;
constexpr std::int32_t kRedoHideLabels = 1020;
constexpr std::int32_t kUndoShowLabels = 1021;
constexpr std::int32_t kRedoShowLabels = 1022;

constexpr std::int32_t kViewCheckColumn = 1;
constexpr std::int32_t kViewTextColumn = 3;
constexpr float kViewSizedByPane = -1.0f;
constexpr std::int32_t kViewColumnAlignment = 1;

const zemCore::cString kViewRootText(u"/");

std::shared_ptr<zemUI::cPanel> browsePanel(std::shared_ptr<zemUI::cLayoutManager> layout) {
    auto panel = std::make_shared<zemUI::cPanel>();
    panel->setLayoutManager(std::move(layout));
    return panel;
}

std::shared_ptr<zemUI::cImageButton> makeToolbarButton(const char16_t* imageName, const char* symbol,
                                                       const zemCore::cString& tip) {
    auto button = std::make_shared<zemUI::cImageButton>(tip);
    button->setToolTipText(tip);
    button->setImageSet(zemUI::makeTemplateButtonImageSet(zemCore::cString(imageName), symbol, 0, 0, false));
    button->setTextLocation(zemUI::TextLocation::ImageOnly);
    button->setBordered(false);
    return button;
}

std::shared_ptr<zemUI::cTableColumn> makeToggleColumn(std::int32_t title, const char16_t* imageName) {
    auto column = std::make_shared<zemUI::cTableColumn>(kViewCheckColumn, zemCore::getLocalizedString(title),
                                                        kViewSizedByPane, kViewColumnAlignment);
    if (std::shared_ptr<zemUI::cImageSet> images =
            zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(imageName), nullptr, 0, 0, false))
        column->addImageSet(std::move(images));
    return column;
}

// The pointer form of any_cast yields null for another type or an empty value where the reference
// form would throw, so a row value of any kind can be tested.
bool isSeriesValue(const std::any& value) {
    return std::any_cast<cProsectionsTableListDataSource::SeriesRow>(&value) != nullptr;
}

}  // namespace

// Both sources are made here and not in build, so series can be set before the view has any
// widgets.
cProsectionsView::cProsectionsView()
    : mPinsDataSource(std::make_shared<zemVolumeApp::cProsectionPinsTableListDataSource>()),
      mDataSource(std::make_shared<cProsectionsTableListDataSource>()) {}

// The widgets exist only once build has run, hence the null tests; the dataset manager is held
// weakly and may be gone already. The prosection can outlive the view through its other owners, so
// its loadStarted must not keep a handler that points here.
cProsectionsView::~cProsectionsView() {
    cPropertyStore::instance().removeListeners(this);
    if (const auto manager = mDatasetManager.lock()) {
        manager->prosectionWillChange.disconnect(this, &cProsectionsView::activeProsectionChanged);
        manager->prosectionChanged.disconnect(this, &cProsectionsView::prosectionLoaded);
    }
    if (mProsection) mProsection->loadStarted.disconnect(this, &cProsectionsView::progressStarted);
    mDataSource->directoryChanged.disconnect(this, &cProsectionsView::directoryChanged);
    if (mSearchField) {
        mSearchField->keyEvent.disconnect(this, &cProsectionsView::onSearchKey);
        mSearchField->textChanged.disconnect(this, &cProsectionsView::onSearchText);
    }
    if (mSearchToggle) mSearchToggle->selectedChanged.disconnect(this, &cProsectionsView::onSearchToggled);
    if (mHeaderCards) mHeaderCards->selectedCardChanged.disconnect(this, &cProsectionsView::onHeaderCardChanged);
}

void cProsectionsView::setProsectionSeries(const std::vector<std::shared_ptr<zemVolumeApp::cProsectionSeries>>& series) {
    mDataSource->setProsectionSeries(series);
}

void cProsectionsView::ensurePeer() {
    cPanel::ensurePeer();
    if (mBuilt) return;
    // Set before build, so an ensurePeer call arriving while the cards are being built returns at
    // once instead of building a second time.
    mBuilt = true;
    build();
}

// The order matters: the prototypes come first, as buildBrowseCard reads a row height from one of
// them, and the signals come last, as their handlers use widgets of both cards.
void cProsectionsView::build() {
    mViewCards = std::make_shared<zemUI::cCardLayoutManager>();
    setLayoutManager(mViewCards);
    setInsets(zemMath::Inset<int>(0, kViewGap, 0, 0));
    makePrototypes();
    mBrowseCard = buildBrowseCard();
    insertComponent(mBrowseCard, kAppend);
    mProsectionCard = buildProsectionCard();
    insertComponent(mProsectionCard, kAppend);
    mViewCards->setSelectedCard(kBrowseCard);

    mDataSource->directoryChanged.connect(this, &cProsectionsView::directoryChanged);
    // An empty value is ignored and the present manager stays followed, whereas a value holding a
    // null pointer ends the following. A value of another type makes any_cast throw
    // std::bad_any_cast.
    cPropertyStore::instance().connect(KVRProperty::DatasetManager, this, [this](KVRProperty, const std::any& value) {
        if (!value.has_value()) return;
        followDatasetManager(std::any_cast<std::shared_ptr<cDatasetManager>>(value));
    });
}

// The list gets its rows by makeItem on these three. Clones of the prosection and series rows copy
// the handler, so it must be in place before the first clone. A series or directory row only moves
// the data source to its own path, for instance "/2/" for the third series; a prosection row goes
// on to the dataset manager.
void cProsectionsView::makePrototypes() {
    mProsectionPrototype = makeProsectionTableItem(kViewRowSize, kViewLineCount);
    mProsectionPrototype->setActionHandler(
        [this](std::shared_ptr<zemVolumeApp::cProsectionSeries> series,
               std::shared_ptr<zemVolumeApp::cProsection> prosection) { activateProsection(series, prosection); });
    mSeriesPrototype = std::make_shared<cProsectionSeriesTableItem>(kViewRowSize);
    mSeriesPrototype->setActionHandler(
        [this](std::shared_ptr<cProsectionSeriesTableItem> row) { mDataSource->setPath(row->getPath()); });
    mDirectoryPrototype = std::make_shared<cDirectoryTableItem>();
    mDirectoryPrototype->setTitleFunction(
        [this](std::shared_ptr<cDirectoryTableItem> row) { return getDirectoryRowText(row); });
    mDirectoryPrototype->setActionHandler(
        [this](std::shared_ptr<cDirectoryTableItem> row) { mDataSource->setPath(getTableItemPath(*row)); });
}

std::shared_ptr<zemUI::cPanel> cProsectionsView::buildBrowseCard() {
    auto layout = std::make_shared<cBorderLayoutManager>(kViewGap);
    auto card = browsePanel(layout);

    auto headerLayout = std::make_shared<cBorderLayoutManager>(kViewGap);
    auto header = browsePanel(headerLayout);
    mBackButton = std::make_shared<zemUI::cImageButton>(zemCore::getLocalizedString(kBackText));
    mBackButton->setToolTipText(zemCore::getLocalizedString(kBackTip));
    mBackButton->setImageSet(
        zemUI::makeTemplateButtonImageSet(zemCore::cString(u"BackMediumTemplate"), "chevron.left", 0, 0, false));
    mBackButton->setTextLocation(zemUI::TextLocation::ImageOnly);
    mBackButton->setBordered(false);
    // The data source starts at the root without firing directoryChanged, so the button's first
    // state is set by hand.
    mBackButton->setEnabled(false);
    mBackButton->actionPerformed.addListener(reinterpret_cast<std::uintptr_t>(this),
                                            [this] { mDataSource->setPath(mDataSource->getPath().getParent()); });
    headerLayout->addComponent(mBackButton, cBorderLayoutManager::kLeft, kAppend);

    mHeaderCards = std::make_shared<zemUI::cCardLayoutManager>();
    auto middle = browsePanel(mHeaderCards);
    mTitleLabel = std::make_shared<zemUI::cLabel>(zemCore::getLocalizedString(kViewProsectionsText));
    auto font = zemGraphics::cFont::systemFont(nullptr);
    font->setSize(kViewTitleFontSize);
    mTitleLabel->setFont(font);
    mTitleLabel->setAlignment(static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::VCenter));
    mTitleLabel->setTransparent(true);
    middle->insertComponent(mTitleLabel, kAppend);
    mSearchField = std::make_shared<zemUI::cSearchField>();
    mSearchField->setPlaceholder(zemCore::getLocalizedString(kViewSearchText));
    mSearchField->setSelectAllOnFocus(true);
    mSearchField->keyEvent.connect(this, &cProsectionsView::onSearchKey);
    mSearchField->textChanged.connect(this, &cProsectionsView::onSearchText);
    middle->insertComponent(mSearchField, kAppend);
    mHeaderCards->setSelectedCard(kTitleCard);
    // Connected after the first selection, which therefore cannot reach a handler that uses
    // mSearchToggle before it is made.
    mHeaderCards->selectedCardChanged.connect(this, &cProsectionsView::onHeaderCardChanged);
    headerLayout->addComponent(middle, cBorderLayoutManager::kCentre, kAppend);

    mSearchToggle = std::make_shared<zemUI::cImageToggleButton>(zemCore::getLocalizedString(kViewSearchText), false);
    mSearchToggle->setToolTipText(zemCore::getLocalizedString(kViewSearchText));
    mSearchToggle->setImageSet(
        zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(u"SearchTemplate"), "magnifyingglass", 0, 0, false));
    mSearchToggle->setTextLocation(zemUI::TextLocation::ImageOnly);
    mSearchToggle->setMinimumSize({kSearchToggleWidth, 0});
    mSearchToggle->setBordered(false);
    mSearchToggle->selectedChanged.connect(this, &cProsectionsView::onSearchToggled);
    headerLayout->addComponent(mSearchToggle, cBorderLayoutManager::kRight, kAppend);
    layout->addComponent(header, cBorderLayoutManager::kTop, kAppend);

    mList = std::make_shared<zemUI::cOverlayControlTableListPane>();
    mList->setShowsBorder(true);
    mList->setShowsScrollIndicator(true);
    // Names the kind of a row by the type its payload holds. The three names must match those in
    // the item factory below. Whatever is neither a series nor a path, the empty payload of a row
    // out of range included, counts as a prosection.
    mList->setItemTypeFunction([this](const zemUI::IndexPath& path) {
        const std::any value = mDataSource->getRowIdentity(path).payload;
        if (isSeriesValue(value)) return zemCore::cString(u"series");
        if (isPathValue(&value)) return zemCore::cString(u"directory");
        return zemCore::cString(u"prosection");
    });
    mList->setItemFactory([this](const zemCore::cString& kind) {
        if (kind == zemCore::cString(u"series")) return mSeriesPrototype->makeItem();
        if (kind == zemCore::cString(u"directory")) return mDirectoryPrototype->makeItem();
        return mProsectionPrototype->makeItem();
    });
    mList->setMinimumRowHeight(static_cast<std::int32_t>(mProsectionPrototype->getPreferredHeight()));
    mList->setDataSource(mDataSource);
    layout->addComponent(std::make_shared<zemUI::cOverlayControlGraphicsView2D>(mList), cBorderLayoutManager::kCentre,
                         kAppend);
    return card;
}

// Stacks a header row, a content area and the buttons. The header is a prosection row used outside
// a table, so no table lays it out: the container's bounds event sizes it, and setMode supplies
// its user data. It is given no action handler, unlike the prototype.
std::shared_ptr<zemUI::cPanel> cProsectionsView::buildProsectionCard() {
    auto layout = std::make_shared<cBorderLayoutManager>(kViewGap);
    auto card = browsePanel(layout);

    auto topLayout = std::make_shared<cBorderLayoutManager>(kViewGap);
    topLayout->setStretchToFill(false);
    auto top = browsePanel(topLayout);
    auto fill = std::make_shared<zemUI::cOverlayControlColoredBackgroundContainer>();
    fill->setCustomColor(kContainerFillColor, zemUI::getCurrentThemeColor(kHeaderFillColor));
    fill->setCustomColor(kContainerFrameColor, zemMath::Color4<float>(0, 0, 0, 0));
    mHeaderRow = makeProsectionTableItem(kViewRowSize, kViewLineCount);
    fill->insertControl(mHeaderRow, zemUI::cOverlayControlContainer::kAppend);
    // The row fills the container: it takes the width and height but starts at 0, 0 whatever the
    // container's own position is.
    fill->boundsChangedEvent.addListener(
        reinterpret_cast<std::uintptr_t>(this),
        [this](const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>&) {
            mHeaderRow->setBounds({0, 0, bounds.width, bounds.height});
        });
    auto headerView = std::make_shared<zemUI::cOverlayControlGraphicsView2D>(fill);
    headerView->setMinimumSize({0, static_cast<int>(mHeaderRow->getPreferredHeight())});
    topLayout->addComponent(headerView, cBorderLayoutManager::kTop, kAppend);
    layout->addComponent(top, cBorderLayoutManager::kTop, kAppend);

    mContentCards = std::make_shared<zemUI::cCardLayoutManager>();
    auto content = browsePanel(mContentCards);
    content->insertComponent(buildPinsPanel(), kAppend);
    mProgressPanel = std::make_shared<zemUI::cProgressPanel>();
    mProgressPanel->setCancelHidden(true);
    mProgressPanel->setTitle(zemCore::cString());
    content->insertComponent(mProgressPanel, kAppend);
    mContentCards->setSelectedCard(kPinsCard);
    layout->addComponent(content, cBorderLayoutManager::kCentre, kAppend);

    auto buttonsLayout = std::make_shared<zemUI::cRowLayoutManager>(kViewGap);
    auto buttons = browsePanel(buttonsLayout);
    mCloseButton = std::make_shared<zemUI::cButton>(zemCore::getLocalizedString(kCloseText));
    mCloseButton->actionPerformed.addListener(reinterpret_cast<std::uintptr_t>(this), [this] { closeProsection(); });
    mResetButton = std::make_shared<zemUI::cButton>(zemCore::getLocalizedString(kResetText));
    mResetButton->actionPerformed.addListener(reinterpret_cast<std::uintptr_t>(this),
                                             [this] { resetProsectionView(); });
    buttonsLayout->addComponent(mCloseButton, 0.0f, kAppend);
    buttonsLayout->addComponent(mResetButton, 0.0f, kAppend);
    layout->addComponent(buttons, cBorderLayoutManager::kBottom, kAppend);
    return card;
}

// Four toolbar buttons change the pins of the whole prosection, the fifth opens its stored shared
// state. The list below reads mPinsDataSource, which prosectionLoaded fills.
std::shared_ptr<zemUI::cPanel> cProsectionsView::buildPinsPanel() {
    auto layout = std::make_shared<cBorderLayoutManager>(kPinsPanelGap);
    auto panel = browsePanel(layout);

    auto toolbarLayout = std::make_shared<cBorderLayoutManager>(0);
    auto toolbar = browsePanel(toolbarLayout);
    toolbar->setInsets(zemMath::Inset<int>(10, 6, 6, 0));
    toolbarLayout->addComponent(std::make_shared<zemUI::cPanel>(), cBorderLayoutManager::kCentre, kAppend);
    auto rowLayout = std::make_shared<zemUI::cRowLayoutManager>(kPinsToolbarGap);
    auto row = browsePanel(rowLayout);
    mHidePinsButton = makeToolbarButton(u"HidePinsIcon", "mappin.slash", zemCore::getLocalizedString(kHidePinsText));
    mShowPinsButton = makeToolbarButton(u"ShowPinsIcon", "mappin", zemCore::cString(u"Show Pins"));
    mHideLabelsButton = makeToolbarButton(u"HidePinLabelsIcon", nullptr, zemCore::cString(u"Hide Pin Labels"));
    mShowLabelsButton = makeToolbarButton(u"ShowPinLabelsIcon", nullptr, zemCore::cString(u"Show Pin Labels"));
    mBookmarkButton =
        makeToolbarButton(u"BookmarksIcon", "bookmark", zemCore::cString(u"Apply Prosection Bookmark"));
    const auto listener = reinterpret_cast<std::uintptr_t>(this);
    mHidePinsButton->actionPerformed.addListener(listener, [this] { hideProsectionPins(); });
    mShowPinsButton->actionPerformed.addListener(listener, [this] { showProsectionPins(); });
    mHideLabelsButton->actionPerformed.addListener(listener, [this] { hideProsectionPinLabels(); });
    mShowLabelsButton->actionPerformed.addListener(listener, [this] { showProsectionPinLabels(); });
    mBookmarkButton->actionPerformed.addListener(listener, [this] { applyProsectionBookmark(); });
    for (const auto& button : {mHidePinsButton, mShowPinsButton, mHideLabelsButton, mShowLabelsButton, mBookmarkButton})
        rowLayout->addComponent(button, 0.0f, kAppend);
    toolbarLayout->addComponent(row, cBorderLayoutManager::kLeft, kAppend);
    layout->addComponent(toolbar, cBorderLayoutManager::kTop, kAppend);

    mPinsList = std::make_shared<zemUI::cOverlayControlTableListPane>();
    mPinsList->addColumns({makeToggleColumn(kVisibleText, u"PinnedIcon"), makeToggleColumn(kLabelsText, u"ShowPinLabelsIcon"),
                           std::make_shared<zemUI::cTableColumn>(kViewTextColumn, zemCore::getLocalizedString(kAnatomyText),
                                                                 kViewSizedByPane, kViewColumnAlignment)});
    mPinsList->setShowsBorder(true);
    mPinsList->setShowsIndexStrip(false);
    mPinsList->setShowsScrollIndicator(true);
    mPinsList->setDataSource(mPinsDataSource);
    layout->addComponent(std::make_shared<zemUI::cOverlayControlGraphicsView2D>(mPinsList),
                         cBorderLayoutManager::kCentre, kAppend);
    return panel;
}

// The one switch between the view's states. mMode changes before any widget is touched, because
// emptying the search field rebuilds the list and getDirectoryRowText reads mMode for its rows.
// Before build there are no widgets, and just the two modes are stored.
void cProsectionsView::setMode(ProsectionsViewMode mode) {
    // Keeps the list mode being left, so that closing a prosection can return to it. Search to
    // Loading stores Search; Loading to Prosection leaves it alone; prosectionLoaded without a
    // prosection then asks for Search again.
    if (mMode == ProsectionsViewMode::Browse || mMode == ProsectionsViewMode::Search) mRememberedMode = mMode;
    mMode = mode;
    if (!mBuilt) return;
    switch (mode) {
    case ProsectionsViewMode::Browse:
        mHeaderCards->setSelectedCard(kTitleCard);
        mViewCards->setSelectedCard(kBrowseCard);
        // The field's text event empties the data source's search text.
        mSearchField->setText(zemCore::cString());
        break;
    case ProsectionsViewMode::Search:
        mHeaderCards->setSelectedCard(kSearchCard);
        mViewCards->setSelectedCard(kBrowseCard);
        // Focus is requested after the field's card has been selected. The field keeps its text
        // while a prosection is shown, so coming back from one lists the matches for the same
        // text.
        mSearchField->requestFocus();
        break;
    case ProsectionsViewMode::Prosection:
    case ProsectionsViewMode::Loading:
        // With no prosection the row gets an empty any, not one holding a null pointer, so it
        // counts as a row without a user value.
        mHeaderRow->setUserData(mProsection ? std::any(mProsection) : std::any());
        mContentCards->setSelectedCard(mode == ProsectionsViewMode::Prosection ? kPinsCard : kProgressCard);
        mViewCards->setSelectedCard(kProsectionCard);
        // The button shows only for a prosection that carries a shared state;
        // applyProsectionBookmark relies on this and does not test for an empty one.
        mBookmarkButton->setVisible(mProsection && !mProsection->getDatasetSharedState().isEmpty());
        break;
    }
}

// Keeps the search button in step with the header card. setSelected can fire selectedChanged, and
// without the flag onSearchToggled would then call setMode again from inside the setMode that
// switched the card.
void cProsectionsView::onHeaderCardChanged(std::size_t card) {
    mTogglingSearch = true;
    mSearchToggle->setSelected(card == kSearchCard);
    mTogglingSearch = false;
}

void cProsectionsView::onSearchToggled(bool selected) {
    if (mTogglingSearch) return;
    setMode(selected ? ProsectionsViewMode::Search : ProsectionsViewMode::Browse);
}

void cProsectionsView::onSearchText(const zemCore::cString& text) { mDataSource->setSearchText(text); }

// Escape leaves search as the toggle button does. For other keys and for releases the action is
// left untouched, so this handler does not consume them.
void cProsectionsView::onSearchKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action) {
    if (event.action() != zemUI::KeyEventKind::Pressed || event.keyType() != zemUI::kEscapeKey) return;
    setMode(ProsectionsViewMode::Browse);
    action = zemUI::KeyConsumed;
}

// Follows the data source once its path has changed and its rows are rebuilt. "/0/" has two
// components and is titled with the series' name, "/0/Thorax/" with "Thorax". An index that names
// no series falls back to the general title, yet the back button stays enabled because the path is
// not the root.
void cProsectionsView::directoryChanged(const zemIO::cPath& path) {
    const bool root = path.toString() == kViewRootText;
    mBackButton->setEnabled(!root);
    mBackButton->setVisible(!root);
    const auto series = mDataSource->getSeriesForPath(path);
    if (root || !series)
        mTitleLabel->setText(zemCore::getLocalizedString(kViewProsectionsText));
    else if (path.getComponents().size() == 2)
        mTitleLabel->setText(series->getName());
    else
        mTitleLabel->setText(path.getName());
    // A directory opened from the search results ends the search. The data source has listed the
    // new path with the filter still on; setMode empties the search field, which rebuilds the rows
    // as the plain directory.
    if (mMode == ProsectionsViewMode::Search) setMode(ProsectionsViewMode::Browse);
}

// Gives a text only while searching, when results from several series may stand together:
// "/0/Thorax/Heart/" in a series called A reads "Heart (A)". In any other mode, or without a row,
// it is empty. A path that names no series keeps the brackets with nothing between them.
zemCore::cString cProsectionsView::getDirectoryRowText(const std::shared_ptr<cDirectoryTableItem>& row) const {
    if (mMode != ProsectionsViewMode::Search || !row) return {};
    const zemIO::cPath path = getTableItemPath(*row);
    const auto series = mDataSource->getSeriesForPath(path);
    return path.getName() + zemCore::cString(u" (") + (series ? series->getName() : zemCore::cString()) +
           zemCore::cString(u")");
}

// Following the same manager twice would connect the handlers twice, so that case returns early.
// The old manager is disconnected before the new one takes its place; if it has expired, lock
// gives null and nothing is left to disconnect. A null manager just ends the following.
void cProsectionsView::followDatasetManager(const std::shared_ptr<cDatasetManager>& manager) {
    if (const auto old = mDatasetManager.lock()) {
        if (old == manager) return;
        old->prosectionWillChange.disconnect(this, &cProsectionsView::activeProsectionChanged);
        old->prosectionChanged.disconnect(this, &cProsectionsView::prosectionLoaded);
    }
    mDatasetManager = manager;
    if (!manager) return;
    manager->prosectionWillChange.connect(this, &cProsectionsView::activeProsectionChanged);
    manager->prosectionChanged.connect(this, &cProsectionsView::prosectionLoaded);
}

void cProsectionsView::activateProsection(const std::shared_ptr<zemVolumeApp::cProsectionSeries>& series,
                                          const std::shared_ptr<zemVolumeApp::cProsection>& prosection) {
    if (const auto manager = datasetManager())
        manager->activateProsection(series, prosection, true, 0);
}

// Closing is activation with neither series nor prosection. The card stays up until
// prosectionChanged arrives without a prosection and prosectionLoaded restores the remembered
// mode.
void cProsectionsView::closeProsection() {
    if (const auto manager = datasetManager())
        manager->activateProsection(nullptr, nullptr, true, 0);
}

void cProsectionsView::resetProsectionView() {
    if (const auto ui = uiManager()) ui->resetViews(false);
}

// First of the manager's two signals. The old prosection is disconnected before mProsection is
// replaced, so that its progress no longer reaches the panel. Null, or another kind of
// cProsectionInterface, leaves mProsection empty and the mode as it is until prosectionLoaded. The
// mode is set last because setMode fills the header row from mProsection.
void cProsectionsView::activeProsectionChanged(std::shared_ptr<zemVolumeApp::cProsectionInterface> prosection,
                                               std::shared_ptr<zemVolumeApp::cProsectionInterface>) {
    if (mProsection) mProsection->loadStarted.disconnect(this, &cProsectionsView::progressStarted);
    mProsection = std::dynamic_pointer_cast<zemVolumeApp::cProsection>(prosection);
    if (!mProsection) return;
    mProsection->loadStarted.connect(this, &cProsectionsView::progressStarted);
    setMode(ProsectionsViewMode::Loading);
}

// Second signal. With a prosection the pins card replaces the progress; without one the view
// returns to the remembered list mode. The header row is filled from mProsection, not from this
// argument, so it relies on activeProsectionChanged having run first.
void cProsectionsView::prosectionLoaded(std::shared_ptr<zemVolumeApp::cProsectionInterface> prosection) {
    const auto loaded = std::dynamic_pointer_cast<zemVolumeApp::cProsection>(prosection);
    mPinsDataSource->setProsection(loaded);
    setMode(loaded ? ProsectionsViewMode::Prosection : mRememberedMode);
}

void cProsectionsView::progressStarted(std::shared_ptr<zemCore::cProgress> progress) {
    // The panel is not touched here but in a call sent through mBoundary. The lambda owns a share
    // of progress, which therefore lives until the call has run.
    mBoundary.send([this, progress] {
        if (mProgressPanel) mProgressPanel->setProgress(std::make_shared<zemUI::cThreadedProgress>(progress));
    });
}

// Shared body of the four pin buttons. It returns before opening the undo group when there is no
// prosection or it has no pin set, so no group is opened for nothing. The group object lives to
// the end of the function, so the commands, run in the order given, fall under one pair of undo
// and redo texts. The prosection's own set only serves as a test: the commands go to the pin
// manager's set of type Prosection.
void cProsectionsView::applyPinCommands(std::int32_t undoLabel, std::int32_t redoLabel,
                                        std::initializer_list<PinStateCommand> commands) {
    if (!mProsection || !mProsection->getPinSet()) return;
    cUndoGroup group(undoLabel, redoLabel);
    if (const auto pins = pinManager())
        if (const auto set = pins->getPinSet(zemVolumeApp::PinSetType::Prosection))
            for (const PinStateCommand command : commands) set->applyState(command);
    mPinsDataSource->contentChanged.fire();
}

void cProsectionsView::hideProsectionPins() {
    applyPinCommands(kUndoHidePins, kRedoHidePins, {PinStateCommand::HidePins});
}

void cProsectionsView::showProsectionPins() {
    applyPinCommands(kUndoShowPins, kRedoShowPins, {PinStateCommand::ShowPins});
}

void cProsectionsView::hideProsectionPinLabels() {
    applyPinCommands(kUndoHideLabels, kRedoHideLabels, {PinStateCommand::HideAllLabels});
}

// Pins hidden earlier are shown as well, before the labels, and both commands share one undo
// group.
void cProsectionsView::showProsectionPinLabels() {
    applyPinCommands(kUndoShowLabels, kRedoShowLabels, {PinStateCommand::ShowPins, PinStateCommand::ShowAllLabels});
}

void cProsectionsView::applyProsectionBookmark() {
    if (!mProsection) return;
    const auto sharing = sharedStateManager();
    if (!sharing) return;
    // The view may be gone when the state has loaded.
    const std::weak_ptr<zemVolumeApp::cProsectionPinsTableListDataSource> pins = mPinsDataSource;
    // The callback ignores both its arguments, so the pins list is refreshed whatever the outcome,
    // provided its data source still exists.
    sharing->openSharedState(mProsection->getDatasetSharedState(), kAllStateParts,
                             [pins](bool, const std::shared_ptr<cState>&) {
                                 if (const auto source = pins.lock()) source->contentChanged.fire();
                             });
}

}  // namespace Lumivor
