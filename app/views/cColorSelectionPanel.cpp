/*
 * Lays a palette out as a grid of toggle buttons and keeps their selection in step with
 * mSelectedColor. Changes of palette, column count or spacing go through rebuild, which does
 * nothing until ensurePeer has made the table layout. A click reaches the button's listener, which
 * stores and reports the colour; a colour set by code reaches the buttons through syncSelection,
 * which raises mUpdating so that those same listeners stay quiet.
 */
#include "app/views/cColorSelectionPanel.h"

#include "ui/layout/cTableLayoutManager.h"
#include "ui/overlay/cColorPalette.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cToggleButtonGroup.h"

#include "core/math/Color4.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Lumivor {

namespace {

// Maps 0 to 255 onto 0 to 1, so 51 becomes 0.2. The buttons' colours and the one syncSelection
// looks for both come from here, so equal bytes give equal floats and an exact comparison can find
// the button.
zemMath::Color3<float> asFloats(const zemMath::Color3<unsigned char>& color) {
    return {static_cast<float>(color.red) / 255.0f, static_cast<float>(color.green) / 255.0f,
            static_cast<float>(color.blue) / 255.0f};
}

}  // namespace

cColorSelectionPanel::cColorSelectionPanel(int buttonSize)
    : mButtonSize(buttonSize), mToggleGroup(std::make_shared<zemUI::cToggleButtonGroup>()) {
    visibleChanged.connect(this, &cColorSelectionPanel::onVisibleChanged);
}

cColorSelectionPanel::~cColorSelectionPanel() {
    visibleChanged.disconnect(this, &cColorSelectionPanel::onVisibleChanged);
    leaveButtons();
}

void cColorSelectionPanel::ensurePeer() {
    cPanel::ensurePeer();
    if (mTableLayout) return;
    mTableLayout = std::make_shared<zemUI::cTableLayoutManager>(mSpacing);
    setLayoutManager(mTableLayout);
    rebuild();
}

void cColorSelectionPanel::setPalette(std::shared_ptr<zemUI::cColorPalette> palette) {
    mPalette = std::move(palette);
    rebuild();
    syncSelection();
}

void cColorSelectionPanel::setColumnCount(int count) {
    if (count == mColumnCount) return;
    mColumnCount = count;
    rebuild();
}

void cColorSelectionPanel::setSpacing(int spacing) {
    if (spacing == mSpacing) return;
    mSpacing = spacing;
    rebuild();
}

void cColorSelectionPanel::setSelectedColor(const zemMath::Color3<unsigned char>& color) {
    if (color == mSelectedColor) return;
    mSelectedColor = color;
    // Fired before the buttons are synced: a listener already reads the new colour from
    // getSelectedColor while the buttons may still show the old pick.
    if (mPalette && mPalette->containsColor({color.red, color.green, color.blue, 255})) colorSelected.fire(mSelectedColor);
    syncSelection();
}

// Buttons can outlive this list through pointers taken from getButtons, so the listener holding a
// raw this and the link to the group are removed before the list is cleared.
void cColorSelectionPanel::leaveButtons() {
    const auto listener = reinterpret_cast<std::uint64_t>(this);
    for (const auto& button : mButtons) {
        button->selectedChanged.removeListener(listener);
        button->setGroup(nullptr);
    }
    mButtons.clear();
}

void cColorSelectionPanel::rebuild() {
    // syncSelection walks mButtons while mUpdating is set; clearing the list then would invalidate
    // its iterators.
    if (mUpdating || !mTableLayout) return;
    removeAllComponents();
    mTableLayout->clearColumns();
    mTableLayout->setGap(mSpacing);
    leaveButtons();
    if (!mPalette) return;
    const auto& entries = mPalette->getEntries();
    // A palette shorter than the column count gets one column per entry: 5 entries with a count of
    // 8 make 5 columns.
    for (int column = 0; column < std::min(static_cast<int>(entries.size()), mColumnCount); ++column)
        mTableLayout->addColumn(mButtonSize);
    const auto listener = reinterpret_cast<std::uint64_t>(this);
    int column = 0;
    int row = 0;
    for (const auto& entry : entries) {
        auto button = std::make_shared<zemUI::cCircularColorButton>(zemMath::Color3<float>(1.0f, 1.0f, 1.0f));
        const zemMath::Color3<unsigned char> colour(entry.color.red, entry.color.green, entry.color.blue);
        button->setColor(asFloats(colour));
        if (!entry.name.isEmpty()) button->setToolTipText(entry.name);
        button->setMinimumSize({mButtonSize, mButtonSize});
        button->setMaximumSize({mButtonSize, mButtonSize});
        button->setGroup(mToggleGroup);
        button->setToggleMode(zemUI::cToggleButton::kClickSelects);
        mTableLayout->addComponent(button, zemUI::cTableLayoutComponentLocator(column, row, 1), kAppend);
        mButtons.push_back(button);
        button->selectedChanged.addListener(listener, [this, colour](bool selected) {
            if (!selected || mUpdating) return;
            // A pick of the colour already stored is reported too: the
            // group's selection may have moved to an owner's button or been
            // cleared since it was stored.
            mSelectedColor = colour;
            if (mPalette && mPalette->containsColor({colour.red, colour.green, colour.blue, 255}))
                colorSelected.fire(mSelectedColor);
        });
        // Fills the grid row by row: with 3 columns the fourth entry goes to column 0 of row 1.
        if (++column == mColumnCount) {
            column = 0;
            ++row;
        }
    }
}

void cColorSelectionPanel::onVisibleChanged(bool visible) {
    // The group may have moved its selection to a button of the owner in the meantime, so the
    // stored colour is matched again on showing.
    if (visible) syncSelection();
}

void cColorSelectionPanel::syncSelection() {
    mUpdating = true;
    const zemMath::Color3<float> wanted = asFloats(mSelectedColor);
    const auto found = std::find_if(mButtons.begin(), mButtons.end(),
                                    [&](const auto& button) { return button->getColor() == wanted; });
    if (found != mButtons.end())
        (*found)->setSelected(true);
    else
        for (const auto& button : mButtons) button->setSelected(false);
    mUpdating = false;
}

}  // namespace Lumivor
