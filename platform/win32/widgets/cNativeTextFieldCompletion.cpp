// The text field peer's completion popup: the list pane in an overlay view
// in a popup window below the field, its rows and its keys.

#include "platform/win32/widgets/cNativeTextField.h"

#include "platform/win32/cWIN32Component.h"

#include "ui/cContainer.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/overlay/table/IndexPath.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/widgets/cCompletionList.h"
#include "ui/windows/cPopupWindow.h"

#include <cstdint>
#include <utility>

namespace zemUI {

namespace {

constexpr KeyType kPageDownKey = 47;
constexpr KeyType kPageUpKey = 48;

}  // namespace

zemCore::cString cNativeTextField::cPopupListDataSource::getText(const IndexPath& path, std::int32_t) {
    const auto row = static_cast<std::size_t>(path);
    return row < mRows.size() ? mRows[row] : zemCore::cString();
}

void cNativeTextField::cPopupListDataSource::filter(const zemCore::cString& text) {
    if (mFiltering) return;
    mFiltering = true;
    struct sDone {
        bool& flag;
        ~sDone() { flag = false; }
    } done{mFiltering};
    auto field = mOwner.getField();
    // Copies: the provider may change the field's text or its own provider
    // while it runs, and the text may be the field's own.
    const cTextField::tCompletionProvider provider = field ? field->getCompletionProvider() : nullptr;
    const zemCore::cString asked = text;
    if (provider)
        mRows = provider(asked);
    else
        mRows.clear();
    reloaded.fire();
    if (const auto& pane = mOwner.mPopupPane) {
        pane->clearSelection();
        pane->scrollToRow(0);
    }
}

bool cNativeTextField::hasCompletion() const {
    auto field = getField();
    return field && static_cast<bool>(field->getCompletionProvider());
}

int cNativeTextField::selectedCompletionRow() const {
    if (!mPopupPane) return -1;
    for (const IndexPath& path : mPopupPane->getSelectedPaths())
        if (path.getCount() > 0) return static_cast<int>(path.at(0));
    return -1;
}

bool cNativeTextField::isCompletionPopupShown() const {
    return mPopup && mPopup->isDisplayable() && mPopup->isVisible();
}

void cNativeTextField::buildCompletionList() {
    auto field = getField();
    mPopupPane = std::make_shared<cOverlayControlTableListPane>();
    mPopupPane->setShowsScrollIndicator(true);
    mPopupPane->setShowsBorder(false);
    mPopupPane->setSelectionMode(1);
    mPopupPane->setMinimumRowHeight(cCompletionList::minimumRowHeight(*field));
    mPopupPane->setLinesPerRow(cCompletionList::linesPerRow(*field));
    // A row the user picks (source 0) is the choice; the keys' and the
    // list's own selections only point at a row.
    mPopupPane->selectionChanged.addListener(reinterpret_cast<std::uintptr_t>(this), [this](unsigned source) {
        if (source == 0) chooseCompletion(selectedCompletionRow());
    });
    mPopupDataSource = std::make_shared<cPopupListDataSource>(*this);
    mPopupDataSource->filter(field->getText());
    mPopupPane->setDataSource(mPopupDataSource);
    mPopupView = std::make_shared<cOverlayControlGraphicsView2D>(mPopupPane);
}

void cNativeTextField::buildCompletionPopup() {
    auto field = getField();
    // Never activated and never taking the focus: the field keeps the typing.
    mPopup = cPopupWindow::create(nullptr, true, false, false);
    mPopup->setOwner(field->getTopLevelContainer());
    mPopup->setInsets({4, 4, 4, 4});
    mPopup->setAnchor(field, {0, 0, 0, 0});
    mPopup->setPreferredSide(cPopupWindow::sideBelow);
    if (auto* peer = dynamic_cast<cWIN32Component*>(mPopup->getPeer().get())) peer->setTakesFocus(false);
    mPopup->insertComponent(mPopupView, cContainer::kAppend);
    mPopup->setVisible(false);
    setKeyHook([this](const cKeyEvent& event) { return completionKeyPressed(event); });
}

void cNativeTextField::showCompletionPopup() {
    auto field = getField();
    if (!field || !field->isCompletionEnabled() || !hasCompletion() || isCompletionPopupShown() || mSuppressPopup ||
        !getNativeWindow() || !field->isDisplayable())
        return;
    if (!mPopupPane) buildCompletionList();
    if (!mPopup) buildCompletionPopup();
    placeCompletionPopup();
    mPopupPane->clearSelection();
    mPopupPane->scrollToRow(0);
    mPopup->setDisplayable(true);
    mPopup->setVisible(true);
}

void cNativeTextField::placeCompletionPopup() {
    auto field = getField();
    if (!mPopup || !field) return;
    const sCompletionPlacement placement = cCompletionList::placement(*field);
    mPopup->setBounds(placement.popupBounds);
    mPopup->setAnchor(field, placement.anchor);
    // The bounds above are only the size: the popup window's peer puts it
    // against the anchor, as it does by itself whenever it is shown.
    if (mPopup->isDisplayable()) mPopup->repositionRequested.fire();
}

void cNativeTextField::refreshCompletions() {
    auto field = getField();
    if (!mPopupDataSource || !field) return;
    mPopupDataSource->filter(field->getText());
    placeCompletionPopup();
    if (!mChoosingCompletion) showCompletionPopup();
}

void cNativeTextField::hideCompletionPopup() {
    if (isCompletionPopupShown()) mPopup->setVisible(false);
}

void cNativeTextField::dropCompletionPopup() {
    if (!mPopup) return;
    const auto popup = std::exchange(mPopup, nullptr);
    popup->setDisplayable(false);
    // The view stays with the list, for the next popup.
    popup->removeComponent(mPopupView);
    popup->setOwner(nullptr);
}

void cNativeTextField::chooseCompletion(int row) {
    auto field = getField();
    if (!field || !mPopupDataSource || row < 0 || static_cast<std::size_t>(row) >= mPopupDataSource->numberOfRows())
        return;
    const zemCore::cString text = mPopupDataSource->getText(IndexPath(static_cast<std::uint64_t>(row)), 0);
    const bool choosing = std::exchange(mChoosingCompletion, true);
    const int mode = field->getCompletionAcceptMode();
    if ((mode & cTextField::kAcceptHidesPopup) != 0) hideCompletionPopup();
    if ((mode & cTextField::kAcceptSetsText) != 0) {
        field->setText(text);
        selectAll();
    }
    field->completionChosen.fire(row, text);
    mChoosingCompletion = choosing;
}

void cNativeTextField::selectCompletionRow(std::int64_t row) {
    mPopupPane->selectOnly(mPopupPane->indexPathForRow(row));
    mPopupPane->scrollToRow(row);
}

void cNativeTextField::advanceCompletionSelection(bool byPage) {
    const std::int64_t rows = mPopupPane->numberOfRows();
    if (rows <= 0) return;
    const int selected = selectedCompletionRow();
    if (selected < 0) {
        selectCompletionRow(0);
        return;
    }
    const std::int64_t last = rows - 1;
    std::int64_t target = selected + (byPage ? mPopupPane->getTableItemCapacity() : 1);
    if (target > last) target = selected == last ? 0 : (byPage ? last : 0);
    selectCompletionRow(target);
}

void cNativeTextField::moveCompletionSelection(int delta, bool byPage) {
    if (!mPopup) return;
    if (!isCompletionPopupShown()) {
        showCompletionPopup();
        return;
    }
    if (selectedCompletionRow() >= 0) {
        mPopupPane->moveSelection(delta, byPage);
        return;
    }
    const std::int64_t rows = mPopupPane->numberOfRows();
    if (rows > 0) selectCompletionRow(delta <= 0 ? rows - 1 : 0);
}

KeyEventAction cNativeTextField::completionKeyPressed(const cKeyEvent& event) {
    const KeyType key = event.keyType();
    if (event.action() == KeyEventKind::Typed) {
        if ((key != kEnterKey && key != kEscapeKey) || !isCompletionPopupShown()) return KeyNotConsumed;
        const int selected = selectedCompletionRow();
        if (key == kEnterKey && selected >= 0)
            chooseCompletion(selected);
        else
            hideCompletionPopup();
        return KeyConsumed;
    }
    if (event.action() != KeyEventKind::Pressed) return KeyNotConsumed;
    switch (key) {
        case kDownKey:
        case kPageDownKey:
            // Also while there is no popup (the field is not displayable):
            // the key does nothing then.
            if (!mPopup) return KeyConsumed;
            if (!isCompletionPopupShown())
                showCompletionPopup();
            else
                advanceCompletionSelection(key == kPageDownKey);
            return KeyConsumed;
        case kUpKey:
        case kPageUpKey:
            moveCompletionSelection(-1, key == kPageUpKey);
            return KeyConsumed;
        default:
            return KeyNotConsumed;
    }
}

}  // namespace zemUI
