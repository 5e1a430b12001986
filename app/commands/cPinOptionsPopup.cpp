/*
 * Builds a popup of two headed blocks, buttons for the pins and their labels in one and colour
 * swatches in the other, and ties it to the pin manager in both directions. A click goes outward:
 * its listener looks up the current manager and calls it, or does nothing if there is none. State
 * comes inward through the property store, which hands the manager to followPinManager; that
 * refreshes swatches and toggles and joins the manager's name-method event. The widgets must exist
 * before that connection is made, so build makes it last but for the final sizing.
 */
#include "app/commands/cPinOptionsPopup.h"

#include "app/core/CoreManagers.h"
#include "app/views/cColorSelectionPanel.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "scenes/pins/cPinManager.h"
#include "ui/dialogs/makePanelWithLayout.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/layout/cTableLayoutManager.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cToggleButtonGroup.h"
#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/imageset/cImageSet.h"
#include "core/math/Color3.h"
#include "core/math/Inset.h"
#include "core/text/LocalizedString.h"

#include <algorithm>
#include <any>
#include <utility>

namespace Lumivor {

namespace {

using zemVolumeApp::PinNameMethod;

constexpr int kPinOptionsPopupInset = 6;
constexpr int kPinOptionsTableGap = 20;
constexpr int kPinOptionsCommandsGap = 20;
constexpr int kPinOptionsButtonsGap = 10;
constexpr int kPinOptionsTitleFontGrowth = 4;
constexpr int kPinOptionsSwatchSize = 45;
constexpr int kPinOptionsSwatchColumns = 3;
constexpr int kPinOptionsSwatchSpacing = 7;

constexpr std::int32_t kPinOptionsPinControlsString = 970;
constexpr std::int32_t kPinOptionsClearPinsString = 791;
constexpr std::int32_t kPinOptionsHideLabelsString = 765;
constexpr std::int32_t kPinOptionsShowLabelsString = 766;
constexpr std::int32_t kPinOptionsDefaultPinLabelString = 973;
constexpr std::int32_t kPinOptionsAnatomyString = 466;
constexpr std::int32_t kPinOptionsAnatomyNameString = 971;
// Serves the number toggle both as title and as tool tip; the anatomy toggle has a string for
// each.
constexpr std::int32_t kPinOptionsNumberString = 972;
constexpr std::int32_t kPinOptionsDefaultPinColorString = 974;

const auto kPinOptionsTitleAlignment = static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::Bottom);

// Asked anew at each click instead of being captured, so that a button acts on the manager of that
// moment. Callers have to test the result for null.
std::shared_ptr<zemVolumeApp::cPinManager> pinOptionsManager() {
    return pinManager();
}

// A heading: the desktop's message font, four larger.
std::shared_ptr<zemUI::cLabel> makePinOptionsTitle(std::int32_t stringId) {
    return zemUI::makeTransparentLabel(
        zemCore::getLocalizedString(stringId), kPinOptionsTitleAlignment,
        zemGraphics::cFont::systemFont(
            [](zemGraphics::sFontDescriptor& font) { font.height += kPinOptionsTitleFontGrowth; }));
}

// A template so that it takes both cImageButton and cImageToggleButton; the type needs no more
// than the two setters called here.
template <typename Button>
void dressPinOptionsButton(Button& button, const zemCore::cString& toolTip) {
    button.setTextLocation(zemUI::TextLocation::Below);
    button.setToolTipText(toolTip);
}

}  // namespace

// The peer and the content are made after the constructor has returned, on a complete object that
// a shared_ptr already owns.
std::shared_ptr<cPinOptionsPopup> cPinOptionsPopup::create() {
    auto popup = std::make_shared<cPinOptionsPopup>();
    popup->ensurePeer();
    return popup;
}

cPinOptionsPopup::cPinOptionsPopup() : cPopupWindow(nullptr, true, false, true) {}

cPinOptionsPopup::~cPinOptionsPopup() {
    // Bound to the popup, so that the store never calls a popup that went.
    cPropertyStore::instance().removeListeners(this);
    // The listener on the manager captures this, so it has to go before the popup does. If the
    // manager was destroyed first, lock gives null and there is no event left to leave.
    if (const auto pins = mPinManager.lock()) pins->pinNameMethodChanged.removeListener(owner());
}

void cPinOptionsPopup::ensurePeer() {
    cPopupWindow::ensurePeer();
    if (mBuilt) return;
    // Set before build, so that a nested call of ensurePeer would return above instead of adding
    // the content twice.
    mBuilt = true;
    build();
}

void cPinOptionsPopup::onDisplayableChanged(bool displayable) {
    cPopupWindow::onDisplayableChanged(displayable);
    if (displayable && mBuilt) fitToContent();
}

void cPinOptionsPopup::build() {
    setInsets({kPinOptionsPopupInset, kPinOptionsPopupInset, kPinOptionsPopupInset, kPinOptionsPopupInset});
    auto table = std::make_shared<zemUI::cTableLayoutManager>(kPinOptionsTableGap);
    table->addColumns(2);
    auto [content, layout] = zemUI::makePanelWithLayout(table);
    mContent = content;
    insertComponent(content, kAppend);

    // The first two locator numbers pair each heading with its content: (0, 0) heads (0, 1), and
    // (1, 0) heads (1, 1).
    layout->addComponent(makePinOptionsTitle(kPinOptionsPinControlsString),
                         zemUI::cTableLayoutComponentLocator(0, 0, 1), kAppend);
    layout->addComponent(buildCommands(), zemUI::cTableLayoutComponentLocator(0, 1, 1), kAppend);
    layout->addComponent(makePinOptionsTitle(kPinOptionsDefaultPinColorString),
                         zemUI::cTableLayoutComponentLocator(1, 0, 1), kAppend);

    mColorPanel = std::make_shared<cColorSelectionPanel>(kPinOptionsSwatchSize);
    mColorPanel->setColumnCount(kPinOptionsSwatchColumns);
    mColorPanel->setSpacing(kPinOptionsSwatchSpacing);
    mColorPanel->colorSelected.addListener(owner(), [](const zemMath::Color3<unsigned char>& color) {
        // The panel reports bytes while the manager takes floats from 0 to 1, so each channel is
        // divided by 255: 51 becomes 0.2 and 255 becomes 1.
        if (const auto pins = pinOptionsManager())
            pins->setPinColor({color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f});
    });
    layout->addComponent(mColorPanel, zemUI::cTableLayoutComponentLocator(1, 1, 1), kAppend);

    // Bound to the popup: the store outlives it.
    cPropertyStore::instance().connect(KVRProperty::PinManager, this, [this](KVRProperty, const std::any& value) {
        // An empty value means that no manager is published and is passed on as null. A value of
        // another type would make any_cast throw std::bad_any_cast.
        followPinManager(value.has_value() ? std::any_cast<std::shared_ptr<zemVolumeApp::cPinManager>>(value)
                                           : nullptr);
    });
    fitToContent();
}

// Stacks the row of commands, a heading and the row of label toggles in one column. It also fills
// the five button members, which the getters and showNameMethod rely on.
std::shared_ptr<zemUI::cPanel> cPinOptionsPopup::buildCommands() {
    auto column = std::make_shared<zemUI::cColumnLayoutManager>(kPinOptionsCommandsGap);
    column->setDistribution(zemUI::cColumnLayoutManager::kPreferredHeights);
    auto [commands, commandsLayout] = zemUI::makePanelWithLayout(column);

    auto [buttons, buttonsLayout] =
        zemUI::makePanelWithLayout(std::make_shared<zemUI::cRowLayoutManager>(kPinOptionsButtonsGap));
    // buttonsLayout is a structured binding, which a C++17 lambda cannot capture by a default
    // capture; the init-capture gives it a name of its own. Passing the command as a member
    // pointer lets one lambda make all three buttons.
    const auto makeCommand = [&, layout = buttonsLayout](std::int32_t stringId, const char* image,
                                                        void (zemVolumeApp::cPinManager::*command)()) {
        const zemCore::cString& title = zemCore::getLocalizedString(stringId);
        auto button = std::make_shared<zemUI::cImageButton>(title);
        button->setImageSet(zemUI::makeTemplateButtonImageSet(zemCore::cString(image)));
        dressPinOptionsButton(*button, title);
        // The product pin manager makes each command one undo step.
        button->actionPerformed.addListener(owner(), [command] {
            // The member pointer is captured by value because the listener outlives this call. The
            // parentheses around the left part are needed, as a function call binds tighter than
            // the .* operator.
            if (const auto pins = pinOptionsManager()) ((*pins).*command)();
        });
        layout->addComponent(button, 0.0f, kAppend);
        return button;
    };
    mClearPinsButton = makeCommand(kPinOptionsClearPinsString, "HidePinsIcon40", &zemVolumeApp::cPinManager::clearPins);
    mHideLabelsButton =
        makeCommand(kPinOptionsHideLabelsString, "HidePinLabelsIcon40", &zemVolumeApp::cPinManager::hidePinLabels);
    mShowLabelsButton =
        makeCommand(kPinOptionsShowLabelsString, "ShowPinLabelsIcon40", &zemVolumeApp::cPinManager::showPinLabels);
    commandsLayout->addComponent(buttons, 0.0f, kAppend);

    commandsLayout->addComponent(makePinOptionsTitle(kPinOptionsDefaultPinLabelString), 0.0f, kAppend);

    auto [toggles, togglesLayout] =
        zemUI::makePanelWithLayout(std::make_shared<zemUI::cRowLayoutManager>(kPinOptionsButtonsGap));
    // Both toggles join this one group, so showNameMethod has to select only the toggle that
    // applies and leaves clearing the other to the group.
    auto group = std::make_shared<zemUI::cToggleButtonGroup>();
    const auto makeToggle = [&, layout = togglesLayout](std::int32_t titleId, std::int32_t toolTipId, const char* image,
                                                       PinNameMethod method) {
        auto toggle = std::make_shared<zemUI::cImageToggleButton>(zemCore::getLocalizedString(titleId), false);
        toggle->setImageSet(zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(image)));
        dressPinOptionsButton(*toggle, zemCore::getLocalizedString(toolTipId));
        toggle->setGroup(group);
        toggle->selectedChanged.addListener(owner(), [method](bool selected) {
            // The toggle being cleared reports false and is passed over. Going from anatomy to
            // number thus writes Number once and nothing for StructureName.
            if (!selected) return;
            if (const auto pins = pinOptionsManager()) pins->setPinNameMethod(method);
        });
        layout->addComponent(toggle, 0.0f, kAppend);
        return toggle;
    };
    mAnatomyToggle = makeToggle(kPinOptionsAnatomyString, kPinOptionsAnatomyNameString, "PinStructureNameIcon40",
                                PinNameMethod::StructureName);
    mNumberToggle =
        makeToggle(kPinOptionsNumberString, kPinOptionsNumberString, "PinNumberIcon40", PinNameMethod::Number);
    commandsLayout->addComponent(toggles, 0.0f, kAppend);
    return commands;
}

void cPinOptionsPopup::followPinManager(const std::shared_ptr<zemVolumeApp::cPinManager>& pins) {
    // The former manager must be left before mPinManager is overwritten, as afterwards there would
    // be no way to reach it.
    if (const auto previous = mPinManager.lock()) previous->pinNameMethodChanged.removeListener(owner());
    mPinManager = pins;
    // Without a manager the popup follows nothing, and its controls keep what they last showed.
    if (!pins) return;
    mColorPanel->setPalette(pins->getPalette());
    // Truncated: a colour the palette holds is reported back and becomes the
    // default exactly as the palette has it.
    const zemMath::Color3<float>& color = pins->getPinColor();
    // A channel of 0.5 gives 127.5 and is stored as 127. Channels have to lie between 0 and 1,
    // because C++ leaves the conversion undefined when the product does not fit the byte.
    mColorPanel->setSelectedColor({static_cast<unsigned char>(color.red * 255.0f),
                                   static_cast<unsigned char>(color.green * 255.0f),
                                   static_cast<unsigned char>(color.blue * 255.0f)});
    // Two toggles stand for the whole enumeration: whatever is not StructureName counts as
    // numbered, here and in the listener below.
    showNameMethod(pins->getPinNameMethod() != PinNameMethod::StructureName);
    pins->pinNameMethodChanged.addListener(
        owner(), [this](PinNameMethod method) { showNameMethod(method != PinNameMethod::StructureName); });
}

void cPinOptionsPopup::showNameMethod(bool numbered) {
    (numbered ? mNumberToggle : mAnatomyToggle)->setSelected(true);
}

// The popup is as large as its content asks; a column's minimum may exceed
// what the table prefers.
void cPinOptionsPopup::fitToContent() {
    const zemMath::Dimension2<int> preferred = getPreferredSize();
    const zemMath::Dimension2<int> minimum = getMinimumSize();
    const zemMath::Rectangle<int>& bounds = getBounds();
    // Width and height are decided separately and the position is kept: a preferred 200 by 300
    // with a minimum of 240 by 280 gives 240 by 300.
    setBounds(
        {bounds.x, bounds.y, std::max(preferred.width, minimum.width), std::max(preferred.height, minimum.height)});
}

}  // namespace Lumivor
