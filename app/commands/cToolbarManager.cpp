/*
 * Builds the application's toolbar and keeps it in step with the current tool, the highlight
 * colour, the classroom servers and the managers in the property store. A click on a tool segment
 * sets the tool on the tool manager; its toolChanged event leads back to updateToolSegment, which
 * selects the matching segment and ends in updateToolOptions, where the options button beside the
 * segments gets its popup, picture and title. When the store announces another manager, the follow
 * methods leave the old one's event and join the new one's, so the managers are held weakly.
 * Listeners are registered under this object and the destructor removes them, since they call back
 * into it. The toolbar must be built before the constructor joins the store, because the handlers
 * work on its items.
 */
#include "app/commands/cToolbarManager.h"

#include "app/classroom/ClassroomManagers.h"
#include "app/commands/cDevelopPopup.h"
#include "app/commands/cPinOptionsPopup.h"
#include "app/commands/cPlanesPopup.h"
#include "app/core/CoreManagers.h"
#include "app/views/cHighlightColorPopup.h"
#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"
#include "app/classroom/cClassroomManager.h"

#include "termdb/cColorTable.h"
#include "system/cUtilityApplication.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/toolbar/cToolbar.h"
#include "ui/toolbar/cToolbarButton.h"
#include "ui/toolbar/cToolbarSegmentedButton.h"
#include "ui/toolbar/cToolbarSpacer.h"
#include "ui/windows/cPopupWindow.h"
#include "canvas/image/cMultipleResolutionImage.h"
#include "canvas/image/recolorImage.h"
#include "canvas/imageset/cImageSet.h"
#include "core/cApplication.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Inset.h"
#include "core/text/LocalizedString.h"

#include <algorithm>
#include <any>
#include <array>
#include <utility>

namespace Lumivor {

namespace {

constexpr unsigned kToolbarPicturesOnly = 3;
// The conversion of -1 wraps to the largest std::size_t, which is no real position. Items and
// segments inserted with it line up in the order of the insert calls, so moving a call moves the
// button.
constexpr std::size_t kToolbarAppend = static_cast<std::size_t>(-1);
constexpr zemUI::KeyType kToolbarOptionsKey = 146;
constexpr int kToolbarAnatomyPopupInset = 6;

// These are numbers for getLocalizedString, not texts; the lookup happens when a button is titled.
constexpr std::int32_t kToolbarToolsString = 724;
constexpr std::int32_t kToolbarAnatomyString = 466;
constexpr std::int32_t kToolbarCrossSectionsString = 630;
constexpr std::int32_t kToolbarBookmarksString = 669;
constexpr std::int32_t kToolbarClassroomsString = 796;
constexpr std::int32_t kToolbarHighlightColorString = 852;
constexpr std::int32_t kToolbarPinControlsString = 970;
constexpr std::int32_t kToolbarRotationOptionsString = 870;

// The tool segments in their order: title, picture and tool.
struct sToolbarToolSegment {
    // A number for getLocalizedString, resolved when makeToolbarSegment builds the segment.
    std::int32_t title;
    const char16_t* picture;
    ToolType tool;
};
// A row's index is also its segment's index in mToolSegment: buildToolSegment inserts in this
// order, onToolSegmentChanged turns an index into a tool and updateToolSegment turns a tool into
// an index. Dissect, for example, is 2 in both directions. A segment added without a row here, or
// at another place, would set the wrong tool.
constexpr std::array<sToolbarToolSegment, 5> kToolbarToolSegments{{
    {469, u"MoveTemplate", ToolType::Move},
    {468, u"RotateTemplate", ToolType::Rotate},
    {467, u"DissectTemplate", ToolType::Dissect},
    {279, u"HighlightTemplate", ToolType::Highlight},
    {792, u"PinnedTemplate", ToolType::Pins},
}};
// The index of the Pins row, and also the number of rows in front of it, which buildToolSegment
// uses as its count when pins are off. Pins therefore has to stay the last row, and this number
// has to follow if a row is added before it.
constexpr std::size_t kToolbarPinSegment = 4;

// Read from the store on each call, so the answer can differ from the one the segments were built
// with. That is why updateToolSegment checks the number of segments as well as this.
bool toolbarPinsEnabled() { return cPropertyStore::instance().getBool(KVRProperty::PinsEnabled); }

std::shared_ptr<zemUI::cImageButtonImageSet> toolbarButtonPictures(const char16_t* name) {
    return zemUI::makeTemplateButtonImageSet(zemCore::cString(name));
}

std::shared_ptr<zemUI::cToolbarButtonSegment> makeToolbarSegment(std::int32_t title, const char16_t* picture) {
    return std::make_shared<zemUI::cToolbarButtonSegment>(
        zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(picture)), zemCore::getLocalizedString(title));
}

// The title and its tool tip together, as every button of the toolbar shows them.
void setToolbarTitle(zemUI::cToolbarButton& button, const zemCore::cString& title) {
    button.setTitle(title);
    button.setToolTipText(title);
}

// The cast gives null both when there is no application instance and when it is of another type;
// either way the answer is false.
bool toolbarAlwaysShowsClassrooms() {
    const auto* options = dynamic_cast<const zemUtilities::cUtilityApplication*>(zemCore::cApplication::instance());
    return options && options->hasOption(zemCore::cString(u"always-show-classrooms"));
}

// Every visible pixel that is not pure white takes the colour.
std::shared_ptr<zemImaging::cImage> recolouredToolbarPicture(const zemImaging::cImage& picture,
                                                             const zemMath::Color3<unsigned char>& colour) {
    return zemImaging::recolorImage(picture, colour, zemMath::Color3<unsigned char>(255, 255, 255), std::nullopt);
}

}  // namespace

// The toolbar comes first: a UIManager notification runs buildMainItems, which inserts into
// mToolbar. The handler ignores the value it is handed, and the methods it reaches read the store
// themselves.
cToolbarManager::cToolbarManager() {
    buildToolbar();
    cPropertyStore::instance().connectMany(
        {KVRProperty::UIManager, KVRProperty::ToolManager, KVRProperty::HighlightColor}, this,
        [this](KVRProperty property, const std::any&) { onPropertyChanged(property); });
}

cToolbarManager::~cToolbarManager() {
    // Everything the manager joined is bound to it: the toolbar and its
    // items, the managers and the templates may all outlive it.
    cPropertyStore::instance().removeListeners(this);
    // The key listener and the toolChanged listener are joined on different property changes, so
    // the two weak pointers may refer to different tool managers and are released separately. A
    // manager already destroyed gives null from lock and is skipped.
    if (const auto tools = mKeyToolManager.lock()) tools->unhandledKey.removeListener(owner());
    if (const auto tools = mToolManager.lock()) tools->toolChanged.removeListener(owner());
    if (const auto ui = mUIManager.lock()) {
        ui->viewTemplateWillChange.removeListener(owner());
        ui->viewTemplateChanged.removeListener(owner());
    }
    for (const auto& weak : mTouchTemplates)
        if (const auto touch = weak.lock()) touch->flagsChanged.removeListener(owner());
    if (const auto classrooms = mClassroomManager.lock()) classrooms->serversChanged.removeListener(owner());
    // The tool segment, the options button and the camera menu need no null check, since
    // buildToolSegment makes them during construction.
    mToolSegment->segmentSelectionWillChange.removeListener(owner());
    mToolSegment->segmentSelectionChanged.removeListener(owner());
    mToolOptionsButton->actionPerformed.removeListener(owner());
    mCameraOptionsMenu->cameraOptionChosen.removeListener(owner());
    mViewSegment->segmentSelectionWillChange.removeListener(owner());
    mViewSegment->segmentSelectionChanged.removeListener(owner());
}

// --- Building ---

void cToolbarManager::buildToolbar() {
    // The calls below fix the layout from first to last: flexible space, tool segments with their
    // options button, two fixed spaces, main buttons, flexible space, view segment. Since
    // everything is appended, an item created later than this would land behind the view segment.
    mToolbar = std::make_shared<zemUI::cToolbar>();
    mToolbar->setDisplayMode(kToolbarPicturesOnly);
    mToolbar->insertItem(std::make_shared<zemUI::cToolbarSpacer>(zemUI::cToolbarSpacer::kindFlexible), kToolbarAppend);
    buildToolSegment();
    // Shows the current tool if a tool manager is already in the store; without one this changes
    // nothing, and followToolManager does it once the manager arrives.
    updateToolSegment();
    for (int i = 0; i < 2; ++i)
        mToolbar->insertItem(std::make_shared<zemUI::cToolbarSpacer>(zemUI::cToolbarSpacer::kindFixed), kToolbarAppend);
    buildMainItems();
    mToolbar->insertItem(std::make_shared<zemUI::cToolbarSpacer>(zemUI::cToolbarSpacer::kindFlexible), kToolbarAppend);
    buildViewSegment();
    // The options key is joined when the ToolbarManager property changes, apart from the three
    // properties the constructor connects. followToolKeys then takes the tool manager that is
    // current at that moment.
    cPropertyStore::instance().connect(KVRProperty::ToolbarManager, this,
                                       [this](KVRProperty, const std::any&) { followToolKeys(); });
}

void cToolbarManager::buildToolSegment() {
    mToolSegment = std::make_shared<zemUI::cToolbarSegmentedButton>(zemCore::getLocalizedString(kToolbarToolsString));
    mToolSegment->setSelectionMode(0);
    mToolSegment->segmentSelectionChanged.addListener(
        owner(), [this](std::shared_ptr<zemUI::cToolbarButtonSegment> segment, bool selected) {
            onToolSegmentChanged(segment, selected);
        });
    // A click on the current tool's segment keeps it chosen: the segment
    // shows the tool, which stays.
    mToolSegment->segmentSelectionWillChange.addListener(
        owner(), [](const std::shared_ptr<zemUI::cToolbarButtonSegment>&, bool selected, bool& veto) {
            if (!selected) veto = true;
        });
    // With pins on, all 5 rows become segments; with pins off, the count is 4 and the rows 0 to 3
    // are inserted, which leaves Pins out without shifting the others.
    const std::size_t count = toolbarPinsEnabled() ? kToolbarToolSegments.size() : kToolbarPinSegment;
    for (std::size_t i = 0; i < count; ++i)
        mToolSegment->insertSegment(
            makeToolbarSegment(kToolbarToolSegments[i].title, kToolbarToolSegments[i].picture), kToolbarAppend);
    mToolbar->insertItem(mToolSegment, kToolbarAppend);

    mToolOptionsButton = std::make_shared<zemUI::cToolbarPopupWindowButton>(zemCore::cString());
    mToolOptionsButton->setToolTipText(mToolOptionsButton->getTitle());
    mToolOptionsButton->setEnabled(false);
    // Both popups are made once and kept here, because the button holds one popup at a time and
    // updateToolOptions swaps them as the tool changes.
    mHighlightColorPopup = cHighlightColorPopup::create();
    mPinOptionsPopup = cPinOptionsPopup::create();
    mToolOptionsButton->setPopupWindow(mHighlightColorPopup);
    mToolbar->insertItem(mToolOptionsButton, kToolbarAppend);
    // Reached by a click and also by the options key, since onOptionsKey fires this same event.
    mToolOptionsButton->actionPerformed.addListener(owner(), [this] { onOptionsButton(); });

    mCameraOptionsMenu = std::make_shared<cCameraOptionsMenu>();
    mCameraOptionsMenu->cameraOptionChosen.addListener(
        owner(), [this](CameraOption option, bool prosection) { onCameraOption(option, prosection); });
    // Dresses the button for the current tool. Without a tool manager this returns early and the
    // button stays disabled, as set above.
    updateToolOptions();
}

// Appends the button at once, so the order of the calls is the order in the toolbar. The button
// has no popup yet; the caller sets it.
std::shared_ptr<zemUI::cToolbarPopupWindowButton> cToolbarManager::addPopupButton(std::int32_t title,
                                                                                   const char16_t* image) {
    auto button = std::make_shared<zemUI::cToolbarPopupWindowButton>(zemCore::getLocalizedString(title));
    button->setToolTipText(button->getTitle());
    button->setImageSet(toolbarButtonPictures(image), false);
    mToolbar->insertItem(button, kToolbarAppend);
    return button;
}

// Runs during construction and again at each change of the UI manager. The buttons are made on the
// first run, while the Anatomy popup below is made anew on each run that finds an anatomy view.
void cToolbarManager::buildMainItems() {
    cPropertyStore& store = cPropertyStore::instance();
    // mAnatomyButton marks the whole group as built. Without this test, a second run would append
    // every button again.
    if (!mAnatomyButton) {
        mAnatomyButton = addPopupButton(kToolbarAnatomyString, u"SkinOpacityTemplate");
        mCrossSectionsButton = addPopupButton(kToolbarCrossSectionsString, u"PlanesTemplate");
        mBookmarksButton = addPopupButton(kToolbarBookmarksString, u"BookmarksTemplate");
        mBookmarksButton->setPopupWindow(getApplicationParts().makeFavoritesPopup());

        const bool developer = store.getBool(KVRProperty::DeveloperToolsShown);
        // Either property brings the Classrooms button, but Develop needs DeveloperToolsShown:
        // with DebugOptions alone there is a Classrooms button and no Develop button. Both are
        // read just on the first run, so a later change adds no button.
        if (developer || store.getBool(KVRProperty::DebugOptions)) {
            mClassroomsButton = std::make_shared<zemUI::cToolbarPopupWindowButton>(zemCore::cString());
            // Gives the new button its title, picture and enabled state before it is inserted;
            // mClassroomsButton has to be assigned by then, as the method returns on null.
            updateClassroomsButton();
            mToolbar->insertItem(mClassroomsButton, kToolbarAppend);
            mClassroomsButton->setPopupWindow(getApplicationParts().makeClassroomPopup());
            if (const auto classrooms = classroomManager(store)) {
                mClassroomManager = classrooms;
                classrooms->serversChanged.addListener(
                    owner(), [this](const cClassroomManager::ServerList&) { updateClassroomsButton(); });
            }
        }
        if (developer) {
            mDevelopButton = std::make_shared<zemUI::cToolbarPopupWindowButton>(zemCore::cString(u"Develop"));
            mDevelopButton->setToolTipText(mDevelopButton->getTitle());
            mDevelopButton->setImageSet(toolbarButtonPictures(u"DevelopTemplate"), false);
            mToolbar->insertItem(mDevelopButton, kToolbarAppend);
            mDevelopButton->setPopupWindow(cDevelopPopup::create());
        }
        mCrossSectionsButton->setPopupWindow(cPlanesPopup::create());
    }

    const auto ui = uiManager(store);
    const auto anatomy = ui ? ui->getAnatomyView() : nullptr;
    // During construction there may be no UI manager or no anatomy view yet. The Anatomy button
    // then waits without a popup until a change of the UIManager property runs this method again.
    if (!anatomy) return;
    const auto view = getApplicationParts().getComponent(*anatomy);
    // A view lives in one container: the popup made for an earlier UI
    // manager lets it go first.
    if (const auto previous = mAnatomyButton->getPopupWindow()) previous->removeComponent(view);
    auto popup = std::make_shared<zemUI::cPopupWindow>(nullptr, true, false, true);
    popup->setInsets({kToolbarAnatomyPopupInset, kToolbarAnatomyPopupInset, kToolbarAnatomyPopupInset,
                      kToolbarAnatomyPopupInset});
    popup->insertComponent(view, zemUI::cContainer::kAppend);
    mAnatomyButton->setPopupWindow(popup);
}

// --- Following the application ---

void cToolbarManager::onPropertyChanged(KVRProperty property) {
    switch (property) {
        case KVRProperty::UIManager:
            buildMainItems();
            buildViewSegment();
            break;
        case KVRProperty::ToolManager:
            followToolManager();
            break;
        // Goes through updateToolOptions rather than straight to updateHighlightColorButton, so a
        // new colour repaints the button just while Highlight is the tool and cannot overwrite the
        // picture of Pins or Rotate.
        case KVRProperty::HighlightColor:
            updateToolOptions();
            break;
        default:
            break;
    }
}

// The previous manager is left before the current one is joined, so a notification that brings the
// same manager again still ends with one listener. With no manager in the store, mToolManager
// becomes empty and nothing is joined.
void cToolbarManager::followToolManager() {
    updateToolSegment();
    if (const auto previous = mToolManager.lock()) previous->toolChanged.removeListener(owner());
    const auto tools = toolManager();
    mToolManager = tools;
    if (tools) tools->toolChanged.addListener(owner(), [this](ToolType) { updateToolSegment(); });
}

// The same leave-then-join order as followToolManager, with its own weak pointer because it runs
// on another property's change.
void cToolbarManager::followToolKeys() {
    if (const auto previous = mKeyToolManager.lock()) previous->unhandledKey.removeListener(owner());
    const auto tools = toolManager();
    mKeyToolManager = tools;
    if (tools)
        tools->unhandledKey.addListener(
            owner(), [this](zemUI::KeyType key, zemUI::KeyEventAction& action) { onOptionsKey(key, action); });
}

ToolType cToolbarManager::currentTool() const {
    const auto tools = toolManager();
    return tools ? tools->getTool() : ToolType::None;
}

// --- Tools ---

void cToolbarManager::onToolSegmentChanged(const std::shared_ptr<zemUI::cToolbarButtonSegment>& segment,
                                           bool selected) {
    // A segment that loses the selection is reported here too; the tool is set by the one that
    // gains it.
    if (!selected) return;
    const std::size_t index = mToolSegment->indexOfSegment(segment);
    // An index of 5 or more has no row in the table and must not be used to read it. Pins is also
    // refused while the property is off, even if its segment was built earlier.
    if (index >= kToolbarToolSegments.size() || (index == kToolbarPinSegment && !toolbarPinsEnabled())) return;
    if (const auto tools = toolManager())
        tools->setTool(kToolbarToolSegments[index].tool);
}

void cToolbarManager::updateToolSegment() {
    const auto tools = toolManager();
    if (!tools || !mToolSegment) return;
    const ToolType tool = tools->getTool();
    const auto& segments = mToolSegment->getSegments();
    const auto found = std::find_if(kToolbarToolSegments.begin(), kToolbarToolSegments.end(),
                                    [tool](const sToolbarToolSegment& each) { return each.tool == tool; });
    // A tool without a row gives 5, the size of the table, so the not-found case is tested before
    // the index is used. If the segments were built without pins there are 4 of them, and index 4
    // for Pins fails the size check instead of reading past the end.
    const auto index = static_cast<std::size_t>(found - kToolbarToolSegments.begin());
    if (found == kToolbarToolSegments.end())
        mToolSegment->selectSegment(nullptr, false);
    else if (index < segments.size() && (index != kToolbarPinSegment || toolbarPinsEnabled()))
        mToolSegment->selectSegment(segments[index], true);
    // Runs whether or not a segment matched, because the options button depends on the tool and
    // not on the selection.
    updateToolOptions();
}

// The button is shared by all tools and keeps what the last one gave it, so each case sets popup,
// picture, title and enabled state in full. A new case that omitted one would show the previous
// tool's.
void cToolbarManager::updateToolOptions() {
    if (!mToolOptionsButton) return;
    const auto tools = toolManager();
    if (!tools) return;
    zemUI::cToolbarPopupWindowButton& button = *mToolOptionsButton;
    switch (tools->getTool()) {
        case ToolType::Highlight:
            button.setPopupWindow(mHighlightColorPopup);
            button.setEnabled(true);
            updateHighlightColorButton();
            return;
        case ToolType::Pins:
            button.setPopupWindow(mPinOptionsPopup);
            button.setImageSet(toolbarButtonPictures(u"PinToolOptionsToolbar"), false);
            // The pin options popup's own title.
            setToolbarTitle(button, zemCore::getLocalizedString(kToolbarPinControlsString));
            button.setEnabled(true);
            return;
        case ToolType::Rotate:
            // Rotate has a menu instead of a popup window. With no popup set, the button opens
            // nothing itself, and onOptionsButton shows the camera menu.
            button.setPopupWindow(nullptr);
            button.setImageSet(toolbarButtonPictures(u"CameraToolsOptionsToolbar"), false);
            setToolbarTitle(button, zemCore::getLocalizedString(kToolbarRotationOptionsString));
            button.setEnabled(true);
            return;
        default:
            button.setPopupWindow(nullptr);
            button.setImageSet(toolbarButtonPictures(u"EmptyToolsOptionsToolbar"), false);
            setToolbarTitle(button, zemCore::cString());
            // Being disabled also makes onOptionsKey ignore the key for tools without options.
            button.setEnabled(false);
            return;
    }
}

void cToolbarManager::updateHighlightColorButton() {
    // The application's defaults make KVRProperty::HighlightColor a colour
    // before the toolbar is built; anything else is a fault, which throws.
    const auto colour = std::any_cast<zemMath::Color4<unsigned char>>(
        cPropertyStore::instance().valueSlot(KVRProperty::HighlightColor));
    const zemMath::Color3<float> white(1.0f, 1.0f, 1.0f);
    std::shared_ptr<zemUI::cImageButtonImageSet> pictures;
    // noColor has a picture of its own, which is used without recolouring.
    if (colour == zemMorphidex::cColorTable::noColor) {
        const zemCore::cString name(u"HighlightDefaultColorToolbar");
        pictures = zemUI::makeTemplateButtonImageSet(zemUI::cImageSet::loadImage(name), white, name);
    } else if (const zemCore::cString name(u"HighlightColorToolbar");
               const auto picture = zemUI::cImageSet::loadImage(name)) {
        // The alpha of the stored colour is dropped: (200, 40, 0, 128) tints the picture with
        // (200, 40, 0).
        const zemMath::Color3<unsigned char> tint(colour.red, colour.green, colour.blue);
        auto recoloured =
            std::make_shared<zemImaging::cMultipleResolutionImage>(*recolouredToolbarPicture(*picture, tint));
        // The picture may carry a separate variant for resolution 0. It is recoloured by itself
        // and added to the new image, so that both show the same tint.
        if (const auto* resolutions = dynamic_cast<const zemImaging::cMultipleResolutionImage*>(picture.get()))
            if (const auto variant = resolutions->imageForResolution(0))
                recoloured->addResolution(0, recolouredToolbarPicture(*variant, tint));
        pictures = zemUI::makeTemplateButtonImageSet(recoloured, white, name);
    }
    mToolOptionsButton->setImageSet(std::move(pictures), true);
    setToolbarTitle(*mToolOptionsButton, zemCore::getLocalizedString(kToolbarHighlightColorString));
}

void cToolbarManager::onOptionsButton() {
    // The popup window button opens its own popup for the other tools.
    if (currentTool() == ToolType::Rotate) mToolOptionsButton->showPopupMenu(mCameraOptionsMenu->getMenu());
}

// A different key, or a disabled button, leaves action untouched. Otherwise the key takes the path
// of a click by firing actionPerformed, and is marked as consumed afterwards.
void cToolbarManager::onOptionsKey(zemUI::KeyType key, zemUI::KeyEventAction& action) {
    if (key != kToolbarOptionsKey || !mToolOptionsButton->isEnabled()) return;
    mToolOptionsButton->actionPerformed.fire();
    action = zemUI::KeyConsumed;
}

// --- Classrooms ---

void cToolbarManager::updateClassroomsButton() {
    // The button exists just when developer tools or debug options were on as the main items were
    // built.
    if (!mClassroomsButton) return;
    const auto classrooms = classroomManager();
    // One server is enough. Without a classroom manager, or with an empty list, the
    // always-show-classrooms option decides.
    const bool available = (classrooms && !classrooms->getServers().empty()) || toolbarAlwaysShowsClassrooms();
    zemUI::cToolbarPopupWindowButton& button = *mClassroomsButton;
    // An unavailable button is not removed: it keeps its place with an empty title, the empty
    // picture and no reaction to clicks, so the items after it do not change their order when a
    // server appears.
    setToolbarTitle(button, available ? zemCore::getLocalizedString(kToolbarClassroomsString) : zemCore::cString());
    button.setImageSet(toolbarButtonPictures(available ? u"ClassroomsTemplate" : u"EmptyToolsOptionsToolbar"), false);
    button.setEnabled(available);
}

}  // namespace Lumivor
