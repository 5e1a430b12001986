/*
 * Builds a toolbar row for an anatomy view: a strip of action buttons, a middle area that shows
 * either one toggle per dataset or a search field, and optional search and collapse buttons on the
 * right. Nothing is built until the first peer is made, so the widget members stay null until then
 * and later code tests them. Clicks act on the dataset, pins or state coordinator found through
 * the property store. Selection flows back from the dataset manager's change signal, and the
 * search state passes between the card layout and the toggle under a guard flag. Managers and
 * datasets are held weakly.
 */
#include "app/views/cAnatomyOptionPanel.h"

#include "app/core/CoreManagers.h"
#include "app/views/cHighlightColorPopup.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cPropertyStore.h"

#include "scenes/c3DScene.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"

#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include "termdb/cColorTable.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cCardLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cSearchField.h"

#include "canvas/image/cMultipleResolutionImage.h"
#include "canvas/image/recolorImage.h"
#include "canvas/imageset/cImageSet.h"

#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/text/LocalizedString.h"

#include <any>
#include <array>
#include <cstdint>
#include <utility>

namespace Lumivor {

namespace {

constexpr int kOptionButtonSize = 40;
constexpr int kOptionDatasetGap = 8;
constexpr int kOptionRightGap = 4;
// The card numbers follow the order in which build() inserts the cards: the dataset card first,
// then the search field. Inserting another card before them would shift both.
constexpr std::size_t kOptionDatasetCard = 0;
constexpr std::size_t kOptionSearchCard = 1;
constexpr std::int32_t kOptionShowAllText = 745;
constexpr std::int32_t kOptionHideAllText = 744;
constexpr std::int32_t kOptionHidePinsText = 789;
constexpr std::int32_t kOptionResetText = 284;
constexpr std::int32_t kOptionColorsText = 851;
// The colours button is the one button here whose tooltip differs from its title; the others pass
// the same id for both.
constexpr std::int32_t kOptionColorsTip = 852;
constexpr std::int32_t kOptionSearchText = 297;
constexpr std::int32_t kOptionCollapseText = 678;
// Text location 4: the peer draws no title beside the picture.
constexpr zemUI::TextLocation kOptionPictureOnly = zemUI::TextLocation::ImageOnly;

// A dataset's title and picture by the start of its identifier, first match.
struct sDatasetKind {
    // Compared without regard to case, so "NET.KORVANE.QFE.2" matches "net.korvane.qfe" and gets
    // title 675 and FemaleIcon.
    const char16_t* prefix;
    std::int32_t titleId;  // 0: "Dataset", not translated
    const char16_t* imageName;
};
// None of these prefixes begins another, so their order does not matter yet. A longer prefix that
// extends one of them has to stand before it, or the shorter one would match first.
constexpr std::array<sDatasetKind, 4> kOptionDatasetKinds{{
    {u"net.korvane.qma", 674, u"MaleIcon"},
    {u"net.korvane.qfe", 675, u"FemaleIcon"},
    {u"net.korvane.qcx", 754, u"DatasetIcon"},
    {u"net.korvane.tremwell.brain", 755, u"BrainIcon"},
}};
// Used when no prefix matches. It stays out of the table because its empty prefix is no test, and
// its title id 0 selects the untranslated title.
constexpr sDatasetKind kOptionOtherDataset{u"", 0, u"DatasetIcon"};

// Returns a reference into the constant tables, which live as long as the program, so callers may
// keep it.
const sDatasetKind& datasetKind(const zemCore::cString& identifier) {
    for (const auto& kind : kOptionDatasetKinds)
        if (identifier.startsWithIgnoreCase(zemCore::cString(kind.prefix))) return kind;
    return kOptionOtherDataset;
}

// Gives the strip, dataset, search and collapse buttons the same borderless look and a minimum of
// 40 by 40.
void sizeStripButton(zemUI::cImageButton& button) {
    button.setTextLocation(kOptionPictureOnly);
    button.setMinimumSize({kOptionButtonSize, kOptionButtonSize});
    button.setBordered(false);
}

std::shared_ptr<zemUI::cPanel> panelWith(std::shared_ptr<zemUI::cLayoutManager> layout) {
    auto panel = std::make_shared<zemUI::cPanel>();
    panel->setLayoutManager(std::move(layout));
    return panel;
}

}  // namespace

// The two flags are only read in build(). The colour listener is already active before that, and
// updateColorsButton() returns early while there is no button.
cAnatomyOptionPanel::cAnatomyOptionPanel(bool searchEnabled, bool collapseEnabled)
    : mSearchEnabled(searchEnabled), mCollapseEnabled(collapseEnabled) {
    // Bound to the panel: a later change must never reach a destroyed one.
    cPropertyStore::instance().connect(KVRProperty::HighlightColor, this,
                                       [this](KVRProperty, const std::any&) { updateColorsButton(); });
}

// The signals belong to objects that can outlive the panel, so each connection is taken back here.
// An expired manager or dataset needs no disconnecting, and the widgets are null if the panel was
// never built or search is off.
cAnatomyOptionPanel::~cAnatomyOptionPanel() {
    cPropertyStore::instance().removeListeners(this);
    if (const auto manager = mDatasetManager.lock())
        manager->datasetChanged.disconnect(this, &cAnatomyOptionPanel::onActiveDatasetChanged);
    if (const auto dataset = mFollowedDataset.lock())
        dataset->movedModelsChanged.disconnect(this, &cAnatomyOptionPanel::onModelsMoved);
    effectiveVisibleChanged.disconnect(this, &cAnatomyOptionPanel::onEffectiveVisibleChanged);
    if (mSearchField) mSearchField->keyEvent.disconnect(this, &cAnatomyOptionPanel::onSearchKey);
    if (mSearchToggle) mSearchToggle->selectedChanged.disconnect(this, &cAnatomyOptionPanel::onSearchToggled);
    if (mCardLayout) mCardLayout->selectedCardChanged.disconnect(this, &cAnatomyOptionPanel::onCardChanged);
}

// The base class makes its peer first, then the content is built once. A later call keeps the
// existing widgets and their listeners instead of adding a second set.
void cAnatomyOptionPanel::ensurePeer() {
    cPanel::ensurePeer();
    if (mBuilt) return;
    // Set before build(), so that a nested call during building returns at once.
    mBuilt = true;
    build();
}

// A null imageName leaves the button without a picture; the colours button uses this, because
// updateColorsButton() sets its picture later.
std::shared_ptr<zemUI::cImageButton> cAnatomyOptionPanel::makeStripButton(std::int32_t titleId, std::int32_t tipId,
                                                                          const char16_t* imageName) {
    auto button = std::make_shared<zemUI::cImageButton>(zemCore::getLocalizedString(titleId));
    button->setToolTipText(zemCore::getLocalizedString(tipId));
    if (imageName) button->setImageSet(zemUI::makeTemplateButtonImageSet(zemCore::cString(imageName)));
    sizeStripButton(*button);
    return button;
}

void cAnatomyOptionPanel::build() {
    auto border = std::make_shared<zemUI::cBorderLayoutManager>(0);
    setLayoutManager(border);
    // The panel's address serves as the listener key for the buttons' actions.
    const auto listener = reinterpret_cast<std::uint64_t>(this);

    auto stripLayout = std::make_shared<zemUI::cRowLayoutManager>(0);
    // Invisible buttons count in this row, unlike in the two other rows. This concerns the reset
    // button, which onModelsMoved() shows and hides.
    stripLayout->setIncludeInvisible(true);
    auto strip = panelWith(stripLayout);
    mShowAllButton = makeStripButton(kOptionShowAllText, kOptionShowAllText, u"ShowAllTemplate");
    mShowAllButton->actionPerformed.addListener(listener, [this] { setAllVisible(true); });
    mHideAllButton = makeStripButton(kOptionHideAllText, kOptionHideAllText, u"HideAllTemplate");
    mHideAllButton->actionPerformed.addListener(listener, [this] { setAllVisible(false); });
    // Read once, while building: a later change of the property neither adds nor removes the
    // button. Without it mHidePinsButton stays null and the loop below skips it.
    if (cPropertyStore::instance().getBool(KVRProperty::PinsEnabled)) {
        mHidePinsButton = makeStripButton(kOptionHidePinsText, kOptionHidePinsText, u"HidePinsIcon");
        mHidePinsButton->actionPerformed.addListener(listener, [this] { hidePins(); });
    }
    mResetButton = makeStripButton(kOptionResetText, kOptionResetText, u"ResetObjectIcon");
    mResetButton->actionPerformed.addListener(listener, [this] { resetModels(); });
    mColorsButton = makeStripButton(kOptionColorsText, kOptionColorsTip, nullptr);
    mColorsButton->actionPerformed.addListener(listener, [this] { showColorPopup(); });
    for (const auto& button : {mShowAllButton, mHideAllButton, mHidePinsButton, mResetButton, mColorsButton})
        if (button) stripLayout->addComponent(button, 0.0f, kAppend);
    border->addComponent(strip, zemUI::cBorderLayoutManager::kLeft, kAppend);

    mCardLayout = std::make_shared<zemUI::cCardLayoutManager>();
    auto middle = panelWith(mCardLayout);
    auto datasetCardLayout = std::make_shared<zemUI::cBorderLayoutManager>(0);
    auto datasetCard = panelWith(datasetCardLayout);
    datasetCardLayout->addComponent(std::make_shared<zemUI::cPanel>(), zemUI::cBorderLayoutManager::kCentre, kAppend);
    auto rowLayout = std::make_shared<zemUI::cRowLayoutManager>(kOptionDatasetGap);
    rowLayout->setIncludeInvisible(false);
    mDatasetRow = panelWith(rowLayout);
    datasetCardLayout->addComponent(mDatasetRow, zemUI::cBorderLayoutManager::kLeft, kAppend);
    middle->insertComponent(datasetCard, kAppend);
    if (mSearchEnabled) {
        mSearchField = std::make_shared<zemUI::cSearchField>();
        mSearchField->setSelectAllOnFocus(true);
        mSearchField->keyEvent.connect(this, &cAnatomyOptionPanel::onSearchKey);
        middle->insertComponent(mSearchField, kAppend);
    }
    // Selected before onCardChanged() is connected, so no change reaches the toggle. The toggle is
    // created unselected, which already agrees with this card.
    mCardLayout->setSelectedCard(kOptionDatasetCard);
    border->addComponent(middle, zemUI::cBorderLayoutManager::kCentre, kAppend);

    auto rightLayout = std::make_shared<zemUI::cRowLayoutManager>(kOptionRightGap);
    rightLayout->setIncludeInvisible(false);
    rightLayout->setUsePreferredWidths(true);
    auto right = panelWith(rightLayout);
    if (mSearchEnabled) {
        mSearchToggle = std::make_shared<zemUI::cImageToggleButton>(zemCore::getLocalizedString(kOptionSearchText), false);
        mSearchToggle->setToolTipText(zemCore::getLocalizedString(kOptionSearchText));
        mSearchToggle->setImageSet(zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(u"SearchTemplate")));
        sizeStripButton(*mSearchToggle);
        mSearchToggle->selectedChanged.connect(this, &cAnatomyOptionPanel::onSearchToggled);
        mCardLayout->selectedCardChanged.connect(this, &cAnatomyOptionPanel::onCardChanged);
        rightLayout->addComponent(mSearchToggle, 0.0f, kAppend);
    }
    if (mCollapseEnabled) {
        mCollapseButton = makeStripButton(kOptionCollapseText, kOptionCollapseText, u"CollapseIcon");
        mCollapseButton->actionPerformed.addListener(listener, [this] { collapseRequested.fire(); });
        rightLayout->addComponent(mCollapseButton, 0.0f, kAppend);
    }
    border->addComponent(right, zemUI::cBorderLayoutManager::kRight, kAppend);

    // Connected after mDatasetRow exists, since the callback inserts buttons into it.
    cPropertyStore::instance().connect(KVRProperty::DatasetManager, this, [this](KVRProperty, const std::any& value) {
        // The first manager that arrives is kept for as long as it lives, and later values are
        // ignored meanwhile. The value must hold exactly a shared_ptr to cDatasetManager,
        // otherwise the cast below throws.
        if (!value.has_value() || !mDatasetManager.expired()) return;
        const auto manager = std::any_cast<std::shared_ptr<cDatasetManager>>(value);
        if (!manager) return;
        mDatasetManager = manager;
        manager->datasetChanged.connect(this, &cAnatomyOptionPanel::onActiveDatasetChanged);
        for (const auto& dataset : manager->getDatasets()) addDatasetButton(dataset);
    });
    effectiveVisibleChanged.connect(this, &cAnatomyOptionPanel::onEffectiveVisibleChanged);
    // Colour changes before this point found no button, so the current colour is applied now.
    updateColorsButton();
}

// Adds one toggle to the dataset row, keyed by the identifier's UTF-8 text.
// onActiveDatasetChanged() looks buttons up by the same key, so both must derive it alike.
void cAnatomyOptionPanel::addDatasetButton(const std::shared_ptr<cLumivorDataset>& dataset) {
    if (!dataset) return;
    const zemCore::cString identifier = dataset->getReference().getIdentifier();
    const std::string key = identifier.utf8();
    // An identifier met twice keeps its first button.
    if (mDatasetButtons.contains(key)) return;
    const sDatasetKind& kind = datasetKind(identifier);
    const zemCore::cString title =
        kind.titleId != 0 ? zemCore::getLocalizedString(kind.titleId) : zemCore::cString(u"Dataset");
    auto button = std::make_shared<zemUI::cImageToggleButton>(title, false);
    button->setToolTipText(dataset->getName());
    button->setImageSet(zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(kind.imageName)));
    sizeStripButton(*button);
    // A click only fires the action: the selection follows the manager.
    button->setToggleMode(0);
    button->setEnabled(true);
    const auto manager = mDatasetManager.lock();
    // The manager's signal reports only changes, so a dataset that is already active has to be
    // marked here.
    button->setSelected(manager && manager->getActiveDataset() == dataset);
    // The button is captured weakly because it owns this listener; a shared pointer would keep it
    // alive through itself. The dataset is looked up again by key on each click, so the listener
    // does not hold it either. Pressing the selected button does nothing.
    button->actionPerformed.addListener(reinterpret_cast<std::uint64_t>(this), [this, key, weak = std::weak_ptr(button)] {
        const auto pressed = weak.lock();
        const auto datasets = mDatasetManager.lock();
        if (!pressed || pressed->isSelected() || !datasets) return;
        if (const auto found = datasets->findDataset(zemCore::cString(key.c_str()), false))
            datasets->setActiveDataset(found);
    });
    mDatasetButtons.emplace(key, button);
    mDatasetRow->insertComponent(button, kAppend);
}

// Showing and hiding both also put moved models back. The object states and the transforms are
// changed before the scene is told, so its listeners see the finished state. Without an active
// dataset nothing happens.
void cAnatomyOptionPanel::setAllVisible(bool visible) {
    auto& store = cPropertyStore::instance();
    const auto dataset = activeDataset(store);
    if (!dataset) return;
    if (const auto objects = dataset->getObjectStateModel()) objects->setAllVisible(visible);
    dataset->resetModelTransforms();
    if (const auto coordinator = stateCoordinator(store))
        if (const auto scene = coordinator->get3DScene()) scene->sceneChanged.fire(false);
}

void cAnatomyOptionPanel::hidePins() {
    const auto pins = pinManager();
    if (!pins) return;
    // Only the Dataset pin set receives the command; pins in other sets keep their state.
    if (const auto set = pins->getPinSet(zemVolumeApp::PinSetType::Dataset))
        set->applyState(zemVolumeApp::PinStateCommand::HidePins);
}

void cAnatomyOptionPanel::resetModels() {
    if (const auto coordinator = stateCoordinator())
        coordinator->resetModelTransforms(true);
}

// The popup is made on the first click and reused afterwards, anchored to the colours button.
void cAnatomyOptionPanel::showColorPopup() {
    if (!mColorPopup) {
        mColorPopup = cHighlightColorPopup::create();
        mColorPopup->setAnchor(mColorsButton, {0, 0, 0, 0});
    }
    mColorPopup->setDisplayable(true);
    mColorPopup->setVisible(true);
}

// Switches card and empties the field in both directions, so a search always starts without old
// text. Changing the card can call onCardChanged(), which brings the toggle into line.
void cAnatomyOptionPanel::setSearchMode(AnatomySearchMode mode) {
    mSearchMode = mode;
    const bool search = mode == AnatomySearchMode::SearchField;
    if (mCardLayout) mCardLayout->setSelectedCard(search ? kOptionSearchCard : kOptionDatasetCard);
    if (!mSearchField) return;
    mSearchField->setEnabled(true);
    if (mSearchToggle) mSearchToggle->setEnabled(true);
    mSearchField->setText(zemCore::cString());
    if (search) mSearchField->requestFocus();
}

// Escape returns to the dataset buttons and is consumed. Other keys, and the release of Escape,
// leave the action as it was.
void cAnatomyOptionPanel::onSearchKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action) {
    if (event.action() != zemUI::KeyEventKind::Pressed || event.keyType() != zemUI::kEscapeKey) return;
    setSearchMode(AnatomySearchMode::DatasetButtons);
    action = zemUI::KeyConsumed;
}

void cAnatomyOptionPanel::onSearchToggled(bool selected) {
    // The change came from onCardChanged(), not from a click. Going on would enter setSearchMode()
    // a second time.
    if (mSyncingToggle) return;
    setSearchMode(selected ? AnatomySearchMode::SearchField : AnatomySearchMode::DatasetButtons);
    if (mSearchField) mSearchField->requestFocus();
}

void cAnatomyOptionPanel::onCardChanged(std::size_t card) {
    // The flag covers just the setSelected() call, whose selectedChanged signal would otherwise be
    // taken for a click.
    mSyncingToggle = true;
    if (mSearchToggle) mSearchToggle->setSelected(card == kOptionSearchCard);
    mSyncingToggle = false;
}

// A search with text survives hiding: with "rib" in the field, hiding changes nothing and showing
// again returns the focus to it. With an empty field, hiding goes back to the dataset buttons.
void cAnatomyOptionPanel::onEffectiveVisibleChanged(bool visible) {
    if (mSearchMode != AnatomySearchMode::SearchField || !mSearchField) return;
    const bool empty = mSearchField->getText().isEmpty();
    if (visible && !empty) {
        mSearchField->requestFocus();
    } else if (!visible && empty) {
        // As setSearchMode(DatasetButtons), without moving the focus.
        mSearchMode = AnatomySearchMode::DatasetButtons;
        mCardLayout->setSelectedCard(kOptionDatasetCard);
        mSearchField->setEnabled(true);
        if (mSearchToggle) mSearchToggle->setEnabled(true);
        mSearchField->setText(zemCore::cString());
    }
}

// Moves the selection mark from the previous button to the new one, then follows the new dataset's
// model moves. Either dataset may be null, and one without a button is passed over.
void cAnatomyOptionPanel::onActiveDatasetChanged(std::shared_ptr<cLumivorDataset> dataset,
                                                 std::shared_ptr<cLumivorDataset> previous) {
    const auto select = [this](const std::shared_ptr<cLumivorDataset>& which, bool selected) {
        if (!which) return;
        const auto found = mDatasetButtons.find(which->getReference().getIdentifier().utf8());
        if (found != mDatasetButtons.end()) found->second->setSelected(selected);
    };
    select(dataset, true);
    select(previous, false);
    // The old connection goes first, so a dataset reported twice in a row is still connected only
    // once.
    if (const auto followed = mFollowedDataset.lock())
        followed->movedModelsChanged.disconnect(this, &cAnatomyOptionPanel::onModelsMoved);
    mFollowedDataset = dataset;
    if (dataset) dataset->movedModelsChanged.connect(this, &cAnatomyOptionPanel::onModelsMoved);
}

void cAnatomyOptionPanel::onModelsMoved(bool moved) {
    if (mResetButton) mResetButton->setVisible(moved);
}

// Without a chosen colour the default picture is used as it is. Otherwise the picture is
// recoloured from the loaded original each time, so colours do not build up over earlier ones. The
// property must hold a Color4 of unsigned char, or the cast throws.
void cAnatomyOptionPanel::updateColorsButton() {
    if (!mColorsButton) return;
    const auto colour = std::any_cast<zemMath::Color4<unsigned char>>(
        cPropertyStore::instance().valueSlot(KVRProperty::HighlightColor));
    const zemMath::Color3<float> white(1.0f, 1.0f, 1.0f);
    if (colour == zemMorphidex::cColorTable::noColor) {
        const zemCore::cString name(u"HighlightDefaultColorIcon");
        mColorsButton->setImageSet(zemUI::makeTemplateButtonImageSet(zemUI::cImageSet::loadImage(name), white, name));
        return;
    }
    const zemCore::cString name(u"HighlightColorIcon");
    const auto picture = zemUI::cImageSet::loadImage(name);
    // If the picture cannot be loaded, the button keeps the one it had.
    if (!picture) return;
    // Every visible pixel that is not pure white takes the colour; the white
    // ones take the theme's tints.
    const zemMath::Color3<unsigned char> tint(colour.red, colour.green, colour.blue);
    const zemMath::Color3<unsigned char> pureWhite(255, 255, 255);
    auto recoloured =
        std::make_shared<zemImaging::cMultipleResolutionImage>(*zemImaging::recolorImage(*picture, tint, pureWhite, {}));
    // A loaded picture may carry a separate variant for resolution 0, which needs the same
    // recolouring. For a picture of another type the cast gives null and the recoloured base image
    // stands alone.
    if (const auto* resolutions = dynamic_cast<const zemImaging::cMultipleResolutionImage*>(picture.get()))
        if (const auto variant = resolutions->imageForResolution(0))
            recoloured->addResolution(0, zemImaging::recolorImage(*variant, tint, pureWhite, {}));
    mColorsButton->setImageSet(zemUI::makeTemplateButtonImageSet(recoloured, white, name));
}

}  // namespace Lumivor
