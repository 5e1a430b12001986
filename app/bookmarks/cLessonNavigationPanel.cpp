/*
 * Builds a browser-style bar and links it to a navigation handler in both directions: clicks call
 * the handler, and the handler's change events enable or disable the buttons. Address and home
 * requests are only fired as events, so the owner decides what to load and then reports back
 * through setAddressText and setAtHome. Those two values are stored apart from the widgets, which
 * lets them be set before the widgets exist and lets a typed address be undone.
 */
#include "app/bookmarks/cLessonNavigationPanel.h"

#include "html/cNavigationHandler.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cTextField.h"

#include "core/text/LocalizedString.h"

#include <cstdint>

namespace Lumivor {

namespace {

using zemUI::cBorderLayoutManager;
using zemUI::cContainer;

constexpr int kLessonBarGap = 4;
constexpr int kLessonButtonSize = 25;
constexpr int kCentredText = 2;
// Ids of localized strings, resolved in makeLessonButton when the bar is built.
constexpr std::int32_t kBackText = 615;
constexpr std::int32_t kForwardText = 616;
constexpr std::int32_t kHomeText = 618;
constexpr std::int32_t kReloadText = 758;

// A picture-only button whose label stays its text.
std::shared_ptr<zemUI::cImageButton> makeLessonButton(std::int32_t textId, const char16_t* templateName) {
    auto button = std::make_shared<zemUI::cImageButton>(zemCore::getLocalizedString(textId));
    button->setImageSet(zemUI::makeTemplateButtonImageSet(zemCore::cString(templateName)));
    button->setTextLocation(zemUI::TextLocation::ImageOnly);
    button->setMinimumSize({kLessonButtonSize, kLessonButtonSize});
    return button;
}

}  // namespace

// The connections are made before there are any buttons, so a change event may arrive early; the
// two handlers below then find a null button and do nothing. A null handler is allowed and leaves
// Back and Forward disabled.
cLessonNavigationPanel::cLessonNavigationPanel(std::shared_ptr<zemUI::cNavigationHandler> handler)
    : mHandler(std::move(handler)) {
    if (mHandler) {
        mHandler->canGoBackChanged.connect(this, &cLessonNavigationPanel::onCanGoBackChanged);
        mHandler->canGoForwardChanged.connect(this, &cLessonNavigationPanel::onCanGoForwardChanged);
    }
}

// The handler belongs to the pane's peer, which may outlive the bar.
cLessonNavigationPanel::~cLessonNavigationPanel() {
    if (mHandler) {
        mHandler->canGoBackChanged.disconnect(this, &cLessonNavigationPanel::onCanGoBackChanged);
        mHandler->canGoForwardChanged.disconnect(this, &cLessonNavigationPanel::onCanGoForwardChanged);
    }
}

void cLessonNavigationPanel::ensurePeer() {
    cPanel::ensurePeer();
    // The address field doubles as the mark that the bar is built, so a repeated ensurePeer adds
    // no second set of children.
    if (!mAddressField) build();
}

void cLessonNavigationPanel::build() {
    auto layout = std::make_shared<cBorderLayoutManager>(kLessonBarGap);
    layout->setStretchToFill(false);
    setLayoutManager(layout);

    auto left = std::make_shared<zemUI::cPanel>();
    auto leftLayout = std::make_shared<zemUI::cRowLayoutManager>(0);
    left->setLayoutManager(leftLayout);
    mBack = makeLessonButton(kBackText, u"BackTemplate");
    // Asks for the present state, because a change fired before this button existed was dropped by
    // onCanGoBackChanged.
    mBack->setEnabled(mHandler && mHandler->canGoBack());
    mBack->actionPerformed.addListener(reinterpret_cast<std::uintptr_t>(this), [this] {
        if (mHandler) mHandler->goBack();
    });
    leftLayout->addComponent(mBack, 0.0f, cContainer::kAppend);
    mForward = makeLessonButton(kForwardText, u"ForwardTemplate");
    mForward->setEnabled(mHandler && mHandler->canGoForward());
    mForward->actionPerformed.addListener(reinterpret_cast<std::uintptr_t>(this), [this] {
        if (mHandler) mHandler->goForward();
    });
    leftLayout->addComponent(mForward, 0.0f, cContainer::kAppend);
    layout->addComponent(left, cBorderLayoutManager::kLeft, cContainer::kAppend);

    mAddressField = std::make_shared<zemUI::cTextField>();
    // Brings in a text that setAddressText stored before the field was made.
    mAddressField->setText(mAddressText);
    mAddressField->setAlignment(kCentredText);
    mAddressField->setSelectAllOnFocus(true);
    mAddressField->keyEvent.connect(this, &cLessonNavigationPanel::onAddressKey);
    layout->addComponent(mAddressField, cBorderLayoutManager::kCentre, cContainer::kAppend);

    auto right = std::make_shared<zemUI::cPanel>();
    auto rightLayout = std::make_shared<zemUI::cRowLayoutManager>(kLessonBarGap);
    right->setLayoutManager(rightLayout);
    mReload = makeLessonButton(kReloadText, u"RefreshTemplate");
    mReload->actionPerformed.addListener(reinterpret_cast<std::uintptr_t>(this), [this] {
        if (mHandler) mHandler->reload(true);
    });
    rightLayout->addComponent(mReload, 0.0f, cContainer::kAppend);
    mHome = makeLessonButton(kHomeText, u"HomeTemplate");
    // Uses the stored flag for the same reason: setAtHome may have run before the button was made.
    mHome->setEnabled(!mAtHome);
    mHome->actionPerformed.addListener(reinterpret_cast<std::uintptr_t>(this), [this] { homeRequested.fire(); });
    rightLayout->addComponent(mHome, 0.0f, cContainer::kAppend);
    layout->addComponent(right, cBorderLayoutManager::kRight, cContainer::kAppend);
}

void cLessonNavigationPanel::setAtHome(bool atHome) {
    mAtHome = atHome;
    if (mHome) mHome->setEnabled(!atHome);
}

// Storing the text even when there is a field is what gives restoreAddressText something to go
// back to.
void cLessonNavigationPanel::setAddressText(const zemCore::cString& text) {
    mAddressText = text;
    if (mAddressField) mAddressField->setText(text);
}

// What the user types never reaches mAddressText, so putting the stored text back discards the
// typed one.
void cLessonNavigationPanel::restoreAddressText() {
    if (mAddressField) mAddressField->setText(mAddressText);
}

// The field handles every key as usual: the key is never consumed here.
void cLessonNavigationPanel::onAddressKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction&) {
    // Other event kinds of the Enter key are passed over, so only the typed event fires
    // addressEntered. The stored text stays as it was: it changes when the owner calls
    // setAddressText.
    if (event.action() == zemUI::KeyEventKind::Typed && event.keyType() == zemUI::kEnterKey)
        addressEntered.fire(mAddressField->getText());
}

void cLessonNavigationPanel::onCanGoBackChanged(bool canGoBack) {
    if (mBack) mBack->setEnabled(canGoBack);
}

void cLessonNavigationPanel::onCanGoForwardChanged(bool canGoForward) {
    if (mForward) mForward->setEnabled(canGoForward);
}

}  // namespace Lumivor
