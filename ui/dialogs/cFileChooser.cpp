/*
 * Forwards each dialog request to a peer built by the installed maker, while the chooser itself
 * keeps the filters and the chosen files. The maker has to be installed before the first dialog is
 * shown.
 */
#include "ui/dialogs/cFileChooser.h"

#include "io/cExtensionFileFilter.h"

#include "core/cExceptionBase.h"

namespace zemUI {

namespace {

tFileChooserPeerMaker& installedMaker() {
    static tFileChooserPeerMaker maker;
    return maker;
}

}  // namespace

void installFileChooserPeerMaker(tFileChooserPeerMaker maker) { installedMaker() = std::move(maker); }

cFileChooser::cFileChooser() = default;

cFileChooser::~cFileChooser() = default;

std::shared_ptr<cFileChooser> cFileChooser::create() {
    // The constructor is protected, which std::make_shared could not reach.
    return std::shared_ptr<cFileChooser>(new cFileChooser());
}

// Made at the first dialog and then kept, so a maker installed later affects only choosers that
// have no peer yet. The peer gets a weak pointer because the chooser owns it.
cFileChooserPeer& cFileChooser::peer() {
    if (!mPeer) {
        const auto& maker = installedMaker();
        if (!maker) throw zemCore::cExceptionBase(u"No file chooser peer installed");
        mPeer = maker(weak_from_this());
    }
    return *mPeer;
}

zemCore::ExitStatus cFileChooser::showOpenDialog(cWindow* owner) { return peer().runOpenDialog(owner); }

zemCore::ExitStatus cFileChooser::showSaveDialog(cWindow* owner, const zemIO::cUNCPath& initialPath) {
    return peer().runSaveDialog(owner, initialPath);
}

zemCore::ExitStatus cFileChooser::showFolderDialog(const cString& title, cWindow* owner) {
    return peer().runFolderDialog(title, owner);
}

void cFileChooser::addFilter(std::shared_ptr<zemUtilities::cExtensionFileFilter> filter) {
    if (filter) mFilters.push_back(std::move(filter));
}

// Asks without making a peer, so it works before any dialog.
int cFileChooser::getSelectedFilterIndex() const { return mPeer ? mPeer->getSelectedFilterIndex() : -1; }

}  // namespace zemUI
