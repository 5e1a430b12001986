#pragma once

#include "app/core/cLumivorUI.h"

#include "core/cApplication.h"
#include "core/cVersion.h"
#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace Lumivor {

// The application object of the desktop program, made once by the
// application factory (makeApplication): the product's identity, the
// desktop start-up (cInitializerDesktop), the updater's settings, the
// windows shown and hidden together, the exit, and the links and bookmark
// packs named on the command line.
//
// Main thread, but for the managers' setters, which the start-up thread
// calls while it runs.
class cLumivorDesktop : public cLumivorUI {
public:
    // The application factory the program's main installs.
    [[nodiscard]] static std::unique_ptr<zemCore::cApplication> makeApplication();

    cLumivorDesktop();
    ~cLumivorDesktop() override;

    // The start before the message loop: initialize, then the desktop
    // initializer. A failure initialize lets pass (an invalid option value)
    // is logged and shown, and the start ends with status 2.
    std::int32_t start() override;
    // The updater's settings (the feed address of a non-empty `updateURL`, the
    // forced check of KVRProperty::ForceUpdateCheck, automatic checks unless
    // KVRProperty::DisableUpdates), then the UI application's start.
    int startInitializer(std::shared_ptr<cInitializer> initializer) override;
    void exit(int status) override;
    void setWindowsDisplayable(bool displayable) override;
    void setWindowsShown(bool shown) override;
    // "-url" (any case) takes the rest of the line as a link for the lesson
    // view; a path ending in ".kbm" (any case) offers to import the pack;
    // then the UI application's handling.
    void handleArgument(std::vector<zemCore::cString>::const_iterator& position,
                        std::vector<zemCore::cString>::const_iterator end) override;

    const zemCore::cString& getIdentifier() const { return mIdentifier; }
    // The executable's version to its third component, and the product's.
    // The executable's version to two components. Read when asked, not while
    // this object is made: reading it makes the platform application, which
    // registers the single-instance messages under this application's name,
    // and the name is not there before this object is.
    zemCore::cVersion getFileVersion();
    const zemCore::cVersion& getProductVersion() const { return mProductVersion; }

private:
    void openLink(const zemCore::cString& link);
    void offerPack(const zemCore::cString& path);

    zemCore::cString mIdentifier;
    zemCore::cVersion mProductVersion;
};

}  // namespace Lumivor
