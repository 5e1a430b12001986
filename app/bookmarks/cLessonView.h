#pragma once

#include "ui/widgets/cPanel.h"

#include "io/cURI.h"

#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>

namespace zemUI {
class cHTMLPane;
class cHyperlinkEvent;
class cWindow;
}  // namespace zemUI

namespace Lumivor {

class cJavascriptAPI;
class cLessonMenuHandler;
class cLessonNavigationPanel;

// Where lesson pages call home from: the legacy lesson server, whose
// "/script?state=" links are refused with a beep, and the product's web
// domain, whose such links are refused too and whose https pages, with the
// lesson index's host, may list and apply the user's bookmarks. Read from the
// program folder's preference store, else the user's ("lessonLegacyHost",
// "productWebDomain"); example hosts under the reserved ".example" name until
// an installation names its own.
struct sLessonSettings {
    zemCore::cString legacyLessonHost;
    zemCore::cString productWebDomain;
};
[[nodiscard]] sLessonSettings defaultLessonSettings();
[[nodiscard]] sLessonSettings readLessonSettings();

// The pane in which the user reads HTML lessons: an HTML pane under the
// navigation bar. Links of the program's "x-kvr" scheme and share links
// apply states instead of loading, bookmark packs are never loaded, links of
// the retired lesson server are refused with a beep, and the program's own
// lesson pages list and apply bookmarks through "getFavorites" and
// "applyFavorite". The children are made when the peer is first made; until
// then every operation that needs the pane does nothing. The UI manager
// makes one and keeps it. Held by a std::shared_ptr; main thread only.
class cLessonView : public zemUI::cPanel, public zemCore::cErrorProducer {
public:
    // The home address is loaded at start and by Home; the fallback (the
    // program's local "lessons/index.html") replaces it when it fails to
    // load, and its folder holds the local pages that may read bookmarks.
    cLessonView(zemIO::cURI home, zemIO::cURI fallback);
    // Removes the published pane (KVRProperty::LessonPane) and every listener
    // the view holds.
    ~cLessonView() override;

    zemCore::EventBase<bool> atHomeChanged;

    void ensurePeer() override;

    // The longest link openURL takes, in UTF-16 units: what a browser's
    // address bar keeps. Links come from outside (pages, the command line,
    // another start), and a longer one is refused with a log line.
    static constexpr std::int32_t kMaxLinkLength = 64 * 1024;

    // The length of the link as it writes itself (scheme, ":", the
    // scheme-specific part and the fragment), which openURL holds to
    // kMaxLinkLength: the composed text may have dropped slashes.
    [[nodiscard]] static std::int32_t writtenLength(const zemIO::cURI& uri);
    // The web address an "x-kvr" link stands for: its text after the
    // leading slashes, whose first segment is taken for the scheme when it
    // starts with "http" or "file" (any case), else an https address.
    [[nodiscard]] static zemIO::cURI programLinkTarget(const zemIO::cURI& uri);

    // True when the link was handed to the pane.
    bool openURL(const zemIO::cURI& uri);
    // The text of the address field: without one of the schemes "http://",
    // "https://", "file://", "x-kvr://", "x-qnt://" (as written) it is taken
    // for an https address; no %-decoding.
    bool openURLText(zemCore::cString text);
    void goHome();
    // Fires atHomeChanged and tells the bar only on a change.
    void setAtHome(bool atHome);
    bool isAtHome() const { return mAtHome; }
    // Asks for a local HTML file and shows it.
    void openLessonFile();

    const zemIO::cURI& getHomeAddress() const { return mHome; }
    const zemIO::cURI& getFallbackAddress() const { return mFallback; }
    // Null until the peer is made.
    const std::shared_ptr<zemUI::cHTMLPane>& getHTMLPane() const { return mPane; }
    const std::shared_ptr<cLessonNavigationPanel>& getNavigationPanel() const { return mNavigation; }

private:
    void build();
    void registerBookmarkFunctions();
    void onAddressEntered(const zemCore::cString& text);
    void onLinkAction(const zemUI::cHyperlinkEvent& event, int& action);
    void onLoadNotice(const zemUI::cHyperlinkEvent& event);
    void onLoadError(const zemIO::cURI& failed, int errorType, zemIO::cURI& replacement);
    void onOpenExternally(const zemIO::cURI& uri, bool& openExternally);
    void onNewWindow(const zemIO::cURI& uri, int& action);
    void onViewDisplayableChanged(bool displayable);
    void onMainWindowScaleFactorChanged(float scaleFactor);

    const zemIO::cURI mHome;
    const zemIO::cURI mFallback;
    const sLessonSettings mSettings;
    std::shared_ptr<zemUI::cHTMLPane> mPane;
    std::shared_ptr<cLessonNavigationPanel> mNavigation;
    std::shared_ptr<cLessonMenuHandler> mMenuHandler;
    std::shared_ptr<cJavascriptAPI> mJavascriptAPI;
    std::weak_ptr<zemUI::cWindow> mMainWindow;
    bool mAtHome = false;
};

}  // namespace Lumivor
