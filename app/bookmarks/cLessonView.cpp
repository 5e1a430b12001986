/*
 * Hosts an HTML pane under a navigation bar and decides, for each address, whether the pane loads
 * it, the shared state manager opens it, or it is refused. Typed addresses go through openURLText
 * to openURL, and links that need special handling arrive from the pane's events and end in
 * openURL too. Home and a chosen lesson file go straight to the pane. Load notices flow back to
 * update the bar's address and the at-home flag. The children are made on the first ensurePeer,
 * and the destructor takes the view's listeners and script functions off the pane.
 */
#include "app/bookmarks/cLessonView.h"

#include "app/bookmarks/BookmarksManagers.h"
#include "app/bookmarks/SharedStateLinks.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/cLessonMenuHandler.h"
#include "app/bookmarks/cLessonNavigationPanel.h"
#include "app/bookmarks/cSharedStateManager.h"
#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cJavascriptAPI.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"

#include "html/cHTMLPane.h"
#include "html/cHyperlinkEvent.h"

#include "state/cState.h"

#include "ui/UserOption.h"
#include "ui/cUIApplication.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/overlay/OptionPane.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cWindow.h"

#include "system/cFutureAction.h"
#include "system/cUtilityApplication.h"

#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "io/cPath.h"

#include "core/cApplication.h"
#include "core/text/LocalizedString.h"

#include "host/system/sound.h"
#include "host/text/Json.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Lumivor {

namespace {

using zemCore::cString;
using zemIO::cURI;
using zemUI::cBorderLayoutManager;

constexpr int kLessonViewGap = 4;
constexpr int kClearHttpAuthentication = 4;
constexpr int kClearAllUserData = 15;
// These four are compared with a hyperlink event's type. The constants after them belong to other
// parameters, so the several that equal 1 are not interchangeable: an error type, a link action, a
// new-window action and a message kind.
constexpr int kLinkFollowed = 0;
constexpr int kLoadFinished = 1;
constexpr int kPageLeft = 2;
constexpr int kLoadStarted = 3;
constexpr int kCertificateError = 1;
constexpr int kLinkTaken = 1;
constexpr int kOpenInNewWindow = 1;
constexpr int kOKOptionSet = 4;
constexpr int kErrorMessage = 1;
constexpr std::int32_t kHtmlFilesText = 381;
constexpr std::int32_t kSecurityErrorTitle = 926;
constexpr std::int32_t kSecurityErrorText = 927;

bool hasOption(const char* name) {
    // The cast gives null when there is no application or it is of another kind; every option then
    // counts as not given.
    const auto* options = dynamic_cast<const zemUtilities::cUtilityApplication*>(zemCore::cApplication::instance());
    return options && options->hasOption(cString(name));
}

bool isStateSharingOn() {
    return cPropertyStore::instance().getBool(KVRProperty::StateSharing);
}

bool hasPackExtension(const cURI& uri) {
    const cString name = uri.getPath().getName();
    // The last dot decides and case is ignored: "Set.v2.KBM" has its last dot at 6, leaving "KBM",
    // a match. A name without a dot gives -1 and does not match, even if it is "kbm" itself.
    const std::int32_t dot = name.lastIndexOf(cString("."));
    return dot >= 0 && name.substring(dot + 1).equalsIgnoreCase(cString("kbm"));
}

// The "target" parameter's address, %-decoded; empty without one.
cURI targetOf(const cURI& uri) {
    const cString target = uri.getQueryParameter(cString("target"));
    return target.isEmpty() ? cURI() : cURI(target, true);
}

// A share link, or an address whose "target" parameter holds one.
bool isShareLinkOrTarget(const cURI& uri) {
    return isShareLink(uri) || isShareLink(targetOf(uri));
}

// One id, the view's address, serves all listeners the view adds, so the destructor can remove
// them without keeping handles.
std::uint64_t lessonListener(const cLessonView* view) {
    return reinterpret_cast<std::uintptr_t>(view);
}

}  // namespace

sLessonSettings defaultLessonSettings() {
    // Filled by position, here and in readLessonSettings: the legacy lesson host, then the product
    // domain. Both are strings, so a swapped order would still compile.
    return {cString("lessons.korvane.example"), cString("www.korvane.example")};
}

sLessonSettings readLessonSettings() {
    const sLessonSettings defaults = defaultLessonSettings();
    return {readInstallationSetting(u"lessonLegacyHost", defaults.legacyLessonHost),
            readInstallationSetting(u"productWebDomain", defaults.productWebDomain)};
}

// The settings are read once here; a later change to them does not reach an existing view.
cLessonView::cLessonView(zemIO::cURI home, zemIO::cURI fallback)
    : mHome(std::move(home)), mFallback(std::move(fallback)), mSettings(readLessonSettings()) {}

// The pane may outlive the view in the hands of KVRProperty::LessonPane's
// listeners: nothing of the view stays behind in it.
cLessonView::~cLessonView() {
    const std::uint64_t id = lessonListener(this);
    if (const auto window = mMainWindow.lock()) window->scaleFactorChanged.removeListener(id);
    displayableChanged.removeListener(id);
    // Without a pane, build never ran, and nothing below was published or registered.
    if (!mPane) return;
    cPropertyStore::instance().remove(KVRProperty::LessonPane);
    cPropertyStore::instance().removeListeners(this);
    // The getFavorites callback captures this view, so it must be off the pane before the view is
    // gone.
    mPane->unregisterFunction(cString("getFavorites"));
    mPane->unregisterFunction(cString("applyFavorite"));
    mPane->linkActionEvent.removeListener(id);
    mPane->linkEvent.removeListener(id);
    mPane->loadErrorEvent.removeListener(id);
    mPane->newWindowRequested.removeListener(id);
    mPane->newWindowEvent.removeListener(id);
}

void cLessonView::ensurePeer() {
    cPanel::ensurePeer();
    // The pane marks the view as built, so this runs once however often the peer is ensured.
    if (!mPane) build();
}

void cLessonView::build() {
    const std::uint64_t id = lessonListener(this);
    auto layout = std::make_shared<cBorderLayoutManager>(kLessonViewGap);
    setLayoutManager(layout);
    // shared_from_this needs a std::shared_ptr that already owns the view, so this work cannot
    // move into the constructor. The menu handler keeps only a weak pointer; a strong one would
    // form a cycle, as the view owns the handler.
    mMenuHandler = std::make_shared<cLessonMenuHandler>(std::dynamic_pointer_cast<cLessonView>(shared_from_this()));

    mPane = std::make_shared<zemUI::cHTMLPane>(true);
    if (hasOption("clear-http-auth")) mPane->setUserDataClearingFlags(kClearHttpAuthentication);
    if (hasOption("clear-all-html-user-data")) mPane->setUserDataClearingFlags(kClearAllUserData);
    if (hasOption("verbose-html-navigation")) mPane->setVerboseNavigation(true);
    mJavascriptAPI = std::make_shared<cJavascriptAPI>(mPane);
    layout->addComponent(mPane, cBorderLayoutManager::kCentre, kAppend);
    // The bar drives the navigation handler that the pane's peer brings.
    mPane->ensurePeerIfMissing();

    mNavigation = std::make_shared<cLessonNavigationPanel>(mPane->getNavigationHandler());
    // Both flags are set directly, not through the view's setAtHome, so atHomeChanged does not
    // fire for the initial state.
    mNavigation->setAtHome(true);
    mAtHome = true;
    mNavigation->addressEntered.connect(this, &cLessonView::onAddressEntered);
    mNavigation->homeRequested.connect(this, &cLessonView::goHome);
    layout->addComponent(mNavigation, cBorderLayoutManager::kTop, kAppend);

    mPane->linkActionEvent.addListener(id, [this](const zemUI::cHyperlinkEvent& event, int& action) {
        onLinkAction(event, action);
    });
    mPane->linkEvent.addListener(id, [this](const zemUI::cHyperlinkEvent& event) { onLoadNotice(event); });
    mPane->loadErrorEvent.addListener(id, [this](const cURI& failed, int type, cURI& replacement) {
        onLoadError(failed, type, replacement);
    });
    mPane->newWindowRequested.addListener(id, [this](const cURI& uri, bool& external) { onOpenExternally(uri, external); });
    mPane->newWindowEvent.addListener(id, [this](const cURI& uri, int& action) { onNewWindow(uri, action); });

    // The first load comes after the listeners are in place, so its notices and a failure of the
    // home page are handled, including the switch to the fallback.
    goHome();

    displayableChanged.addListener(id, [this](bool displayable) { onViewDisplayableChanged(displayable); });
    if (auto* application = zemUI::getUIApplication()) {
        if (const auto window = application->getMainWindow()) {
            mMainWindow = window;
            window->scaleFactorChanged.addListener(id, [this](float scale) { onMainWindowScaleFactorChanged(scale); });
        }
    }
    cPropertyStore::instance().setValue(KVRProperty::LessonPane, mPane);
    registerBookmarkFunctions();
}

// Only the program's own lesson pages may read the bookmarks and apply them:
// the local pages of the lessons folder and the https pages of the lesson
// index's host and the product's web site. Any other page the pane shows (a
// site a lesson links to, a page a classroom peer opens) would otherwise
// read the bookmark names and local file paths.
void cLessonView::registerBookmarkFunctions() {
    // The folder that holds the fallback page is the one whose local pages are let in, so moving
    // that page also moves this permission.
    const cString lessonsFolder = mFallback.getPath().getParent().toString();
    std::vector<cString> hosts;
    // The home's origin: its port too, when it is not the default one.
    if (const std::optional<int> port = mHome.getPort(); !mHome.getHost().isEmpty())
        hosts.push_back(port && *port != 443 ? mHome.getHost() + ":" + cString(std::int32_t{*port}) : mHome.getHost());
    if (!mSettings.productWebDomain.isEmpty()) hosts.push_back(mSettings.productWebDomain);

    mPane->registerUserDataFunction(
        cString("getFavorites"),
        [this](const json11::Json&, cString&) {
            json11::Json::array list;
            // The manager is looked up at each call, so one that comes or goes after registration
            // is respected. Without one the page gets an empty array, not null.
            const auto manager = favoritesManager();
            if (!manager) return json11::Json(list);
            // A local file path is for the local pages alone, which the table
            // only lets call from inside the lessons folder.
            const bool localPage =
                mPane->getCallingPage().getScheme().equalsIgnoreCase(cString("file"));
            for (const auto& state : manager->getAllFavorites()) {
                json11::Json::object item{{"id", state->getIdentifier().toStdString()},
                                          {"name", state->getName().toStdString()}};
                // The key is left out, not set empty, when the page is not local or the favorite
                // has no thumbnail file.
                if (localPage && manager->hasThumbnailFile(state))
                    item["thumbnail"] = manager->getThumbnailFile(state).toURI().toString().toStdString();
                list.emplace_back(std::move(item));
            }
            return json11::Json(list);
        },
        lessonsFolder, hosts);
    mPane->registerUserDataFunction(
        cString("applyFavorite"),
        [](const json11::Json& args, cString&) {
            // An argument that is not a string becomes an empty identifier and is still passed on.
            // The page gets a JSON null in every case, so it cannot tell whether a favorite was
            // applied.
            const cString identifier = args.is_string() ? cString(args.string_value()) : cString();
            if (const auto manager = favoritesManager())
                manager->applyFavoriteWithIdentifier(identifier);
            return json11::Json();
        },
        lessonsFolder, hosts);
}

// Adds up the parts without composing the address: a scheme of 5 characters, the colon and a
// scheme-specific part of 20 give 26. The fragment is counted as getFragment returns it.
std::int32_t cLessonView::writtenLength(const zemIO::cURI& uri) {
    return uri.getScheme().length() + 1 + uri.getSchemeSpecificPart().length() + uri.getFragment().length();
}

zemIO::cURI cLessonView::programLinkTarget(const zemIO::cURI& uri) {
    cString rest = uri.getSchemeSpecificPart() + uri.getFragment();
    // Linear: the link comes from outside and may hold any number of them.
    std::int32_t slashes = 0;
    while (slashes < rest.length() && rest.wideChars()[slashes] == u'/') ++slashes;
    rest = rest.substring(slashes);
    const std::int32_t slash = rest.indexOf(u'/');
    if ((rest.startsWithIgnoreCase(cString("http")) || rest.startsWithIgnoreCase(cString("file"))) && slash > 0)
        rest = rest.substring(0, slash - 1) + ":/" + rest.substring(slash);
    else
        rest = cString("https://") + rest;
    return cURI(rest, true);
}

// True only when the pane was told to load the address. A shared state that is opened also gives
// false, because the page shown does not change; callers must not read false as a failure. The
// order matters: length first, then the program's own scheme, then share links, then pack files.
bool cLessonView::openURL(const zemIO::cURI& uri) {
    if (!mPane) return false;
    // A link of exactly kMaxLinkLength characters passes. The check stands before the link is
    // parsed further or logged in full, and the message gives only the length.
    if (const std::int32_t length = writtenLength(uri); length > kMaxLinkLength) {
        reportInformation(cString("The lesson view refused a link of ") + cString(length) +
                          " characters: longer than " + cString(kMaxLinkLength));
        return false;
    }
    if (uri.getScheme().equalsIgnoreCase(cString("x-kvr"))) {
        const cURI link = programLinkTarget(uri);
        // The program's own links come from outside (another start hands
        // them over): the log says what became of each.
        const bool opens = isStateSharingOn() && isShareLink(link);
        reportInformation(cString("The lesson view received the link ") + uri.toString() +
                          (opens ? cString(" and opens the shared state ") + link.toString()
                                 : cString(", which opens nothing: it names no shared state, or state sharing is off")));
        // Recurses at most once: the rewritten link no longer has the program's scheme, so the
        // second call runs the length check again and goes on to the share link branch.
        return opens && openURL(link);
    }
    if (isStateSharingOn() && isShareLink(uri)) {
        // The task copies the address and does not capture the view, so it may run after the view
        // is gone. The manager is looked up when it runs.
        zemUtilities::performLater([uri] {
            if (const auto manager = sharedStateManager())
                manager->openSharedState(uri, StateApplyFlag::Everything, {});
        });
        // The page stays as it is, so the bar goes back to that page's address instead of keeping
        // the share link.
        mNavigation->restoreAddressText();
        return false;
    }
    if (hasPackExtension(uri)) return false;
    mPane->loadURL(uri);
    return true;
}

bool cLessonView::openURLText(zemCore::cString text) {
    static const char* const kSchemes[] = {"http://", "https://", "file://", "x-kvr://", "x-qnt://"};
    bool withScheme = false;
    for (const char* scheme : kSchemes) withScheme = withScheme || text.startsWith(cString(scheme));
    if (!withScheme) text = cString("https://") + text;
    return openURL(cURI(text, false));
}

void cLessonView::goHome() {
    if (mPane) mPane->loadURL(mHome);
}

void cLessonView::setAtHome(bool atHome) {
    // Only a change is passed on, so listeners of atHomeChanged never hear the same value twice in
    // a row.
    if (atHome == mAtHome) return;
    mAtHome = atHome;
    atHomeChanged.fire(atHome);
    if (mNavigation) mNavigation->setAtHome(atHome);
}

void cLessonView::openLessonFile() {
    const auto chooser = zemUI::cFileChooser::create();
    chooser->addFilter(std::make_shared<zemUtilities::cExtensionFileFilter>(
        cString("htm,html"), zemCore::getLocalizedString(kHtmlFilesText)));
    std::shared_ptr<zemUI::cWindow> owner;
    if (const auto manager = uiManager())
        owner = manager->getMainWindow();
    const auto answer = chooser->showOpenDialog(owner);
    // The pane is tested after the dialog, and front() is reached only when the selection is not
    // empty. Of several chosen files the first is loaded.
    if (!zemUI::isAffirmativeUserOption(answer) || chooser->getSelectedFiles().empty() || !mPane) return;
    mPane->loadURL(chooser->getSelectedFiles().front().toURI());
}

void cLessonView::onAddressEntered(const zemCore::cString& text) {
    // The pane exists whenever the bar can fire this, since build makes the pane first. On success
    // the bar's stored text is updated later, when the page has finished loading.
    if (!openURLText(text)) mNavigation->restoreAddressText();
    mPane->requestFocus();
}

void cLessonView::onLinkAction(const zemUI::cHyperlinkEvent& event, int& action) {
    if (event.getType() == kLinkFollowed) {
        // Without an anchor there is no target to judge, so the action is left as the pane set it.
        if (!event.getAnchor()) return;
        const cURI& target = event.getAnchor()->getURI();
        // As the link writes it: the composed text would drop an empty query.
        const cString text = target.getScheme() + ":" + target.getSchemeSpecificPart() + target.getFragment();
        // A link ending in a bare "#" or "?" is taken and nothing is loaded.
        if (text.endsWith(cString("#")) || text.endsWith(cString("?"))) {
            action = kLinkTaken;
            return;
        }
        for (const cString& host : {mSettings.legacyLessonHost, mSettings.productWebDomain}) {
            // Runs before the share link test, so these addresses give a beep and are never
            // opened, whether state sharing is on or off.
            if (text.startsWithIgnoreCase(cString("http://") + host + "/script?state=")) {
                host::playSystemSound(host::SystemSound::SimpleBeep);
                action = kLinkTaken;
                return;
            }
        }
        // The action is set whatever openURL returns, so the pane does not follow the link as
        // well. A pack file that is no share link therefore loads nothing. With sharing off, a
        // share link is left to the pane like any other link.
        if ((isStateSharingOn() && isShareLink(target)) || hasPackExtension(target)) {
            openURL(target);
            action = kLinkTaken;
        }
        return;
    }
    // A page that is itself a share link, shown while sharing is off, is
    // left as any other page: taking it here would load it again while its
    // navigation is cancelled, at every navigation.
    if (event.getType() == kPageLeft && !event.getURI().isEmpty() && isStateSharingOn() &&
        isShareLink(event.getURI())) {
        openURL(event.getURI());
        action = kLinkTaken;
    }
}

void cLessonView::onLoadNotice(const zemUI::cHyperlinkEvent& event) {
    if (event.getType() == kLoadStarted) {
        // Home becomes available as soon as any load starts, even that of the home page; the
        // finished notice then settles the flag by comparing addresses.
        setAtHome(false);
    } else if (event.getType() == kLoadFinished) {
        // The pane tells no address changes of its own: the bar shows the
        // address of each page that finished loading.
        const cURI shown = mPane->getURL();
        mNavigation->setAddressText(shown.toString());
        setAtHome(shown == mHome);
    }
}

void cLessonView::onLoadError(const zemIO::cURI& failed, int errorType, zemIO::cURI& replacement) {
    if (errorType == kCertificateError) {
        const cString message = zemCore::getLocalizedString(kSecurityErrorText)
                                    .replaceAll(cString("<HOSTNAME>"), failed.toString())
                                    .replaceAll(cString("<SUPPORT_EMAIL>"), cString(LUMIVOR_SUPPORT_EMAIL));
        // The dialog is shown later, outside the pane's error event, and the weak pointer drops it
        // if the view has gone by then.
        std::weak_ptr<zemUI::cComponent> owner = shared_from_this();
        zemUtilities::performLater([owner, message] {
            if (const auto view = owner.lock())
                zemUI::showOptionPane(view, message, zemCore::getLocalizedString(kSecurityErrorTitle), kOKOptionSet,
                                      kErrorMessage);
        });
        // Returning here leaves the replacement untouched, so a certificate error on the home page
        // shows the message and does not bring up the fallback.
        return;
    }
    // Only a failed home page is replaced; for any other address the pane's own handling stands.
    if (failed.isSameResource(mHome, true)) replacement = mFallback;
}

void cLessonView::onOpenExternally(const zemIO::cURI& uri, bool& openExternally) {
    // With sharing off, the flag keeps the value it came with.
    if (!isStateSharingOn()) return;
    if (isShareLink(uri)) {
        openURL(uri);
        openExternally = false;
    } else if (const cURI target = targetOf(uri); isShareLink(target)) {
        openURL(target);
        openExternally = false;
    }
}

void cLessonView::onNewWindow(const zemIO::cURI& uri, int& action) {
    // Accepts the same addresses as onOpenExternally, a share link or one in the "target"
    // parameter, so a change to one belongs in the other. Unlike there, the action is written in
    // every case, 0 for all other addresses.
    action = isStateSharingOn() && isShareLinkOrTarget(uri) ? kOpenInNewWindow : 0;
}

void cLessonView::onViewDisplayableChanged(bool displayable) {
    if (!displayable || !mPane) return;
    const auto top = getTopLevelContainer();
    // The scale comes from the window that now holds the view, or from the view itself when it has
    // no top-level container. The page is not reloaded here, as it is when the main window's scale
    // changes.
    mPane->setScaleFactor(top ? top->getScaleFactor() : getScaleFactor());
}

void cLessonView::onMainWindowScaleFactorChanged(float scaleFactor) {
    if (!mPane) return;
    mPane->setScaleFactor(scaleFactor);
    mPane->reload();
}

}  // namespace Lumivor
