/*
 * Runs the desktop program's start in two stages and serves the links and packs of its command
 * line. start goes from initialize to startInitializer only on status 1, and startInitializer sets
 * up the updater before it hands over to the base class. Arguments come in through handleArgument,
 * where a link goes to the lesson view and a pack, after a question, to the favorites manager.
 * Both need managers that the start-up installs, so these are looked up when needed and checked
 * for null.
 */
#include "app/core/cLumivorDesktop.h"

#include "app/core/ApplicationIdentity.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cInitializerDesktop.h"
#include "app/core/cLumivorError.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"

#include "ui/UserOption.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cWindow.h"

#include "io/cFile.h"
#include "io/cURI.h"

#include "core/caughtFailure.h"
#include "core/cExceptionBase.h"
#include "core/text/LocalizedString.h"

#include <any>

namespace Lumivor {

namespace {

using zemCore::cString;

constexpr std::int32_t importPackText = 1005;
constexpr zemUI::QuestionOptionSet packOptionSet = 2;
constexpr zemUI::QuestionMessageType packIcon = 4;

// The schemes a link from outside may have: a web page can start the
// program with any link, and the lesson view must not open local files or
// run scripts for it.
bool isSchemeHandedOn(const cString& scheme) {
    // The whole scheme is compared, without regard to case: HTTPS passes, while file, javascript
    // or no scheme at all ends in false.
    for (const char16_t* allowed : {u"x-kvr", u"http", u"https"})
        if (scheme.equalsIgnoreCase(cString(allowed))) return true;
    return false;
}

}  // namespace

std::unique_ptr<zemCore::cApplication> cLumivorDesktop::makeApplication() {
    return std::make_unique<cLumivorDesktop>();
}

cLumivorDesktop::cLumivorDesktop()
    : mIdentifier(getApplicationIdentifier()), mProductVersion(getApplicationVersion()) {
    // The per-user folders are named after the company and the full name.
    setName(getApplicationFullName());
    setCompany(getApplicationCompany());
}

zemCore::cVersion cLumivorDesktop::getFileVersion() {
    zemCore::cVersion fileVersion = version();
    fileVersion.keepComponents(0, 2);
    return fileVersion;
}

cLumivorDesktop::~cLumivorDesktop() {
    // The DisableUpdates listener captures this object and must not be called once it is gone.
    cPropertyStore::instance().removeListeners(this);
}

std::int32_t cLumivorDesktop::start() {
    int status = 2;
    try {
        status = initialize();
    } catch (...) {
        // An option value that cannot be used (a background colour that is
        // no colour) ends the start with a message, not with the process.
        const zemCore::cExceptionBase failure = zemCore::caughtFailure();
        // The class matters: the UI class shows a pane for a cLumivorError and only logs other
        // errors. As the detail is empty, the pane takes the product name as its title.
        reportError(std::make_shared<cLumivorError>(3, failure.message, cString()));
        return 2;
    }
    if (status != 1) return status;
    return startInitializer(std::make_shared<cInitializerDesktop>(*this));
}

int cLumivorDesktop::startInitializer(std::shared_ptr<cInitializer> initializer) {
    const cString updateOption(u"updateURL");
    // An option given without a value leaves the feed address as it is.
    if (hasOption(updateOption) && !option(updateOption).isEmpty())
        setUpdateURL(zemIO::cURI(option(updateOption), true));
    cPropertyStore& store = cPropertyStore::instance();
    setForceUpdateCheck(store.getBool(KVRProperty::ForceUpdateCheck));
    store.connect(KVRProperty::DisableUpdates, this, [this](KVRProperty, const std::any& value) {
        // The property is the opposite of the setting: true turns the automatic checks off. A
        // value that is not a bool changes nothing.
        if (const auto* disabled = std::any_cast<bool>(&value)) setAutomaticUpdateChecks(!*disabled);
    });
    return cLumivorUI::startInitializer(std::move(initializer));
}

void cLumivorDesktop::exit(int status) {
    // requestExit takes no status, so the status is stored before the exit is asked for.
    setExitStatus(status);
    requestExit();
}

void cLumivorDesktop::setWindowsDisplayable(bool displayable) {
    // Each window is checked on its own, so a missing main window does not keep the second one
    // from being switched, nor the reverse.
    if (const auto main = getMainWindow()) main->setDisplayable(displayable);
    if (const auto manager = getUIManager())
        if (const auto& second = manager->getSecondWindow()) second->setDisplayable(displayable);
}

void cLumivorDesktop::setWindowsShown(bool shown) {
    if (const auto main = getMainWindow()) main->setVisible(shown);
    if (const auto manager = getUIManager())
        if (const auto& second = manager->getSecondWindow()) second->setVisible(shown);
}

void cLumivorDesktop::handleArgument(std::vector<cString>::const_iterator& position,
                                     std::vector<cString>::const_iterator end) {
    if (position->equalsIgnoreCase(cString(u"-url"))) {
        cString link;
        // The pieces are joined without a space: x-kvr:a followed by b gives x-kvr:ab. Moving the
        // position to the end then keeps them from being taken as arguments of their own.
        for (auto next = position + 1; next != end; ++next) link += *next;
        position = end;
        openLink(link);
        return;
    }
    // The position stays where it is, and the base class is given the pack's path as well.
    if (position->endsWithIgnoreCase(cString(u".kbm"))) offerPack(*position);
    cLumivorUI::handleArgument(position, end);
}

void cLumivorDesktop::openLink(const cString& link) {
    const auto manager = getUIManager();
    // With no lesson view the link is dropped, not kept for later.
    if (!manager || !manager->getLessonView()) return;
    const zemIO::cURI address(link, true);
    if (!isSchemeHandedOn(address.getScheme())) {
        log(1, cString(u"A link of another scheme than x-kvr, http or https is not opened: ") + link);
        return;
    }
    getApplicationParts().openURL(*manager->getLessonView(), address);
}

void cLumivorDesktop::offerPack(const cString& path) {
    const zemIO::cFile pack{zemIO::cUNCPath(path)};
    const auto manager = getUIManager();
    const std::shared_ptr<zemUI::cWindow> owner = manager ? manager->getMainWindow() : nullptr;
    auto question = std::make_shared<zemUI::cOptionPaneOptions>(
        owner, zemCore::getLocalizedString(importPackText).replaceAll(cString(u"<FILENAME>"), pack.getName()),
        getProductDisplayName(), packOptionSet, packIcon);
    // The question has no completion handler, so showQuestion returns the user's own answer. With
    // a handler it would return none, and this test would not see the choice.
    if (!zemUI::isAffirmativeUserOption(showQuestion(question))) return;
    if (const auto favorites = getFavoritesManager()) getApplicationParts().importBookmarkPack(*favorites, pack, owner);
}

}  // namespace Lumivor
