/*
 * Shows an HTML file in a modal dialog and uses a hash of its bytes, kept in the user preferences,
 * to decide whether the user has to accept it again. showIfChanged drives this: it hashes the
 * file, compares the result with the stored one, runs the dialog on the main thread if they
 * differ, and stores the new hash only after an accept. The contents are built through
 * addButtonPanel, which the agreement dialog extends with a save button and its own button texts.
 * Saving a copy is separate from accepting and touches neither the hash nor the preferences.
 */
#include "app/core/cHashedContentDialog.h"

#include "html/cHTMLPane.h"

#include "ui/UserOption.h"
#include "ui/overlay/OptionPane.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/widgets/cButton.h"

#include "system/PreferenceLocations.h"
#include "system/cBase64.h"
#include "system/cPreferences.h"

#include "io/InputStreamProducerFactory.h"
#include "io/SpecialFolder.h"
#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "io/cInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cNEHash.h"
#include "io/cURI.h"
#include "io/nativePath.h"

#include "core/math/Inset.h"
#include "core/text/LocalizedString.h"
#include "core/threads/MainThread.h"
#include "core/threads/cThreadBoundary.h"

#include "host/files/files.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Lumivor {

namespace {

using zemCore::cString;

// Identifiers looked up with getLocalizedString, so each has to stay in step with the localized
// strings.
constexpr std::int32_t saveText = 440;
constexpr std::int32_t agreeText = 441;
constexpr std::int32_t declineText = 442;
constexpr std::int32_t agreementTitleText = 443;
constexpr std::int32_t pdfFilesText = 545;
constexpr zemUI::QuestionOptionSet okButtonOnly = 4;
constexpr zemUI::QuestionMessageType errorMessageIcon = 1;
// The modal frame's result of an accept.
constexpr zemCore::ExitStatus acceptedResult = 1;
constexpr int minimumWidth = 600;
constexpr int minimumHeight = 420;

// Hashing and display both take their address from here, so the bytes that are hashed and the page
// that is shown come from the same location.
zemIO::cURI fileURI(const zemIO::cUNCPath& file) {
    return file.toURI();
}

}  // namespace

cHashedContentDialog::cHashedContentDialog(const cString& hashKey, const cString& title)
    : zemUI::cOKCancelModalFrame(title, nullptr), mHashKey(hashKey) {}

cHashedContentDialog::~cHashedContentDialog() = default;

// Existence is only reported here; showIfChanged tests it again, so a file that appears or
// vanishes in between is handled by its state at that time.
bool cHashedContentDialog::setContentFile(const zemIO::cUNCPath& file) {
    mContentFile = file;
    return zemIO::cFile(file).exists();
}

// Every failure, from a missing producer to a failed digest, gives the empty string, which
// showIfChanged never accepts as a match.
cString cHashedContentDialog::computeContentHash() const {
    const zemIO::cURI uri = fileURI(mContentFile);
    std::shared_ptr<zemIO::cInputStreamProducer> producer;
    if (!zemIO::makeInputStreamProducer(uri, producer) || !producer) return cString();
    const std::unique_ptr<zemIO::cInputStream> stream = producer->open(uri);
    if (!stream) return cString();
    std::vector<unsigned char> bytes;
    std::array<unsigned char, 65536> piece{};
    // A read may fill only part of the buffer, so just the bytes reported are appended. If each
    // read fills the buffer where it can, a file of 150000 bytes arrives as 65536, 65536 and
    // 18928, and the following 0 ends the loop.
    for (std::size_t read = stream->read(piece.data(), piece.size()); read > 0;
         read = stream->read(piece.data(), piece.size()))
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(read));
    stream->close();
    zemCrypto::cNEHash hash(zemCrypto::HashAlgorithm::SHA1);
    // A SHA-1 digest is 20 bytes long; the array has to change along with the algorithm.
    std::array<unsigned char, 20> digest{};
    if (!hash.initialize() || !hash.update(bytes.data(), bytes.size()) || !hash.finish(digest.data(), digest.size()))
        return cString();
    return cString(zemUtilities::base64Encode(digest.data(), digest.size(), false).c_str());
}

bool cHashedContentDialog::showIfChanged() {
    if (mContentFile.isEmpty()) return false;
    if (!zemIO::cFile(mContentFile).exists()) return true;
    // Taken before the dialog opens, and this same value is stored after an accept. If the file
    // changes while the dialog is up, the stored hash no longer fits it and the next call shows it
    // again.
    const cString hash = computeContentHash();
    const auto preferences = zemUtilities::getUserPreferences();
    // An unreadable file gives an empty hash and is therefore shown on every call; without user
    // preferences there is nothing to compare with, and the dialog is shown too.
    if (!hash.isEmpty() && preferences &&
        zemUtilities::compareBase64Text(hash, preferences->getString(mHashKey, cString())))
        return true;

    bool accepted = false;
    if (zemCore::isMainThread()) {
        accepted = showOnMainThread();
    } else {
        // The lambda writes to a local by reference and the result is read right after send, so
        // the call has to have run to its end by then.
        zemCore::cThreadBoundary boundary;
        // A main thread that cannot be reached shows nothing: not accepted.
        if (!boundary.send([&] { accepted = showOnMainThread(); })) return false;
    }
    if (!accepted) return false;
    if (preferences) {
        preferences->setPreference(mHashKey, hash);
        preferences->save();
    }
    return true;
}

// The page is loaded on each showing, so it reflects the file as it is now. Without a pane, that
// is before the contents are built, the dialog runs without the page.
bool cHashedContentDialog::showOnMainThread() {
    enableAutoPlacement();
    setDisplayable(true);
    if (mPane) mPane->loadURL(fileURI(mContentFile));
    return runModal() == acceptedResult;
}

void cHashedContentDialog::addButtonPanel() {
    // Goes through the virtual method, so a derived dialog can choose another size or layout by
    // overriding only that.
    buildContentsWithMinimumSize(zemMath::Dimension2<int>(minimumWidth, minimumHeight));
}

void cHashedContentDialog::buildContentsWithMinimumSize(const zemMath::Dimension2<int>& size) {
    // The qualified call is essential: an unqualified one would dispatch to the override above,
    // which calls this method again without end. It also comes first because the layout used below
    // belongs to the button panel.
    zemUI::cOKCancelModalFrame::addButtonPanel();
    setInsets(zemMath::Inset<int>(20, 8, 20, 16));
    mPane = std::make_shared<zemUI::cHTMLPane>(false);
    mPane->setMinimumSize(size);
    if (const auto layout = getButtonPanelLayout())
        layout->addComponent(mPane, zemUI::cBorderLayoutManager::kCentre, zemUI::cContainer::kAppend);
}

cEULADialog::~cEULADialog() {
    // The listener holds a plain pointer to this dialog, while getSaveButton lets others keep the
    // button alive for longer. The key must be the one used when the listener was added.
    if (mSaveButton) mSaveButton->actionPerformed.removeListener(reinterpret_cast<std::uintptr_t>(this));
}

void cEULADialog::addButtonPanel() {
    // The base builds the row and the two buttons that the rest of this method extends and
    // relabels, so it has to run first.
    cHashedContentDialog::addButtonPanel();
    mSaveButton = std::make_shared<zemUI::cButton>(zemCore::getLocalizedString(saveText));
    mSaveButton->actionPerformed.addListener(reinterpret_cast<std::uintptr_t>(this), [this] { saveAgreementCopy(); });
    addToTabOrder(mSaveButton, 0);
    if (const auto& row = getOKCancelPanel()->getButtonRowLayout())
        row->addComponent(mSaveButton, zemUI::cBorderLayoutManager::kLeft, zemUI::cContainer::kAppend);
    if (const auto& ok = getOKButton()) {
        ok->setText(zemCore::getLocalizedString(agreeText));
        ok->setEnabled(true);
    }
    if (const auto& cancel = getCancelButton()) cancel->setText(zemCore::getLocalizedString(declineText));
}

void cEULADialog::saveAgreementCopy() {
    const auto chooser = zemUI::cFileChooser::create();
    chooser->addFilter(
        std::make_shared<zemUtilities::cExtensionFileFilter>(cString(u"pdf"), zemCore::getLocalizedString(pdfFilesText)));
    // Needs the dialog to be owned by a shared pointer, as makeAgreementDialog arranges. The same
    // pointer serves as parent of the chooser and of the error message.
    const auto self = std::static_pointer_cast<zemUI::cWindow>(zemUI::cComponent::shared_from_this());
    if (!zemUI::isAffirmativeUserOption(chooser->showSaveDialog(self, zemIO::cUNCPath(zemIO::cFile(mCopyLocation).getName()))))
        return;
    if (chooser->getSelectedFiles().empty()) return;
    const zemIO::cFile source(mCopyLocation);
    // Nothing to copy is not worth a message: the dialog stays as it is.
    if (!source.exists()) return;
    const zemIO::cFile destination = chooser->getSelectedFiles().front();
    // The save dialog has asked whether to replace a file that exists; the
    // copy is made beside it and takes its place in one rename, so a failure
    // leaves the old file as it was.
    zemIO::cFile written(zemIO::cUNCPath(destination.getPath().getParent(),
                                         zemIO::cUNCPath(destination.getName() + cString(u".part"))));
    // Clears a partial file left by an earlier attempt. For a choice of "terms.pdf" the working
    // file is "terms.pdf.part" in the same folder.
    written.remove();
    const auto from = zemIO::nativePath(written.getPath());
    const auto to = zemIO::nativePath(destination.getPath());
    // The order matters: the chosen file is replaced only after the copy is complete and both
    // paths have a native form. If any part fails, control falls through to the cleanup and the
    // message.
    if (source.copyTo(written) && from && to && host::replaceFile(*from, *to)) return;
    written.remove();
    zemUI::showOptionPane(self,
                          cString(u"The agreement could not be saved as ") + zemIO::displayPathText(destination.getPath()) +
                              cString(u"."),
                          zemCore::getLocalizedString(agreementTitleText), okButtonOnly, errorMessageIcon);
}

std::shared_ptr<cEULADialog> makeAgreementDialog() {
    auto dialog = std::make_shared<cEULADialog>(cString(u"EULAHash"), zemCore::getLocalizedString(agreementTitleText));
    const zemIO::cUNCPath folder = zemIO::getSpecialFolder(zemIO::SpecialFolder::Application);
    // The result is not checked: when the file is missing, showIfChanged returns true without
    // opening the dialog.
    dialog->setContentFile(zemIO::cUNCPath(folder, zemIO::cUNCPath(cString(u"Korvane, Inc. End User License Agreement.html"))));
    dialog->setCopyLocation(zemIO::cUNCPath(folder, zemIO::cUNCPath(cString(u"Korvane, Inc. End User License Agreement.pdf"))));
    dialog->ensurePeer();
    return dialog;
}

}  // namespace Lumivor
