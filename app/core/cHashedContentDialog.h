#pragma once

#include "ui/dialogs/cOKCancelModalFrame.h"

#include "io/cUNCPath.h"

#include "core/math/Dimension2.h"
#include "core/text/cString.h"

#include <memory>

namespace zemUI {
class cButton;
class cHTMLPane;
}

namespace Lumivor {

// A modal OK/Cancel dialog that shows an HTML file and remembers that the
// user accepted it: the hash of the file's bytes is kept in the user
// preferences under a key of its own, so the dialog is shown again only
// when the file changes.
//
// Held by a std::shared_ptr. showIfChanged may be called on any thread; the
// dialog itself runs on the main thread.
class cHashedContentDialog : public zemUI::cOKCancelModalFrame {
public:
    // Without an owner and without a content file.
    cHashedContentDialog(const zemCore::cString& hashKey, const zemCore::cString& title);
    ~cHashedContentDialog() override;

    // Whether the file exists; the location is kept either way.
    bool setContentFile(const zemIO::cUNCPath& file);
    const zemIO::cUNCPath& getContentFile() const { return mContentFile; }
    const zemCore::cString& getHashKey() const { return mHashKey; }

    // Base64 of the SHA-1 digest of all the file's bytes; empty when the
    // file cannot be opened as a stream.
    [[nodiscard]] zemCore::cString computeContentHash() const;
    // True when nothing had to be shown (a missing file counts as
    // accepted, and so does a content whose hash the preference holds) or
    // the user accepted it, which keeps the hash; false for no content
    // location and for any other end of the dialog, which writes nothing.
    bool showIfChanged();

    // The whole contents, at the minimum size of 600 x 420.
    void addButtonPanel() override;
    // The button panel, the insets and the HTML pane at least the size
    // given, in the panel's centre.
    virtual void buildContentsWithMinimumSize(const zemMath::Dimension2<int>& size);

    // Empty until the contents are built.
    const std::shared_ptr<zemUI::cHTMLPane>& getHTMLPane() const { return mPane; }

private:
    bool showOnMainThread();

    std::shared_ptr<zemUI::cHTMLPane> mPane;
    zemCore::cString mHashKey;
    zemIO::cUNCPath mContentFile;
};

// The end-user agreement: "Agree" and "Decline", and "Save", which stores a
// PDF copy of the agreement where the user chooses.
class cEULADialog : public cHashedContentDialog {
public:
    using cHashedContentDialog::cHashedContentDialog;
    ~cEULADialog() override;

    void addButtonPanel() override;
    // The chooser for a PDF file over this dialog; on a choice the copy is
    // written beside the chosen file and renamed over it. Nothing to copy
    // says nothing; a copy that fails leaves the chosen file as it was and
    // says so in an error message over this dialog.
    void saveAgreementCopy();

    void setCopyLocation(const zemIO::cUNCPath& copy) { mCopyLocation = copy; }
    const zemIO::cUNCPath& getCopyLocation() const { return mCopyLocation; }
    const std::shared_ptr<zemUI::cButton>& getSaveButton() const { return mSaveButton; }

private:
    zemIO::cUNCPath mCopyLocation;
    std::shared_ptr<zemUI::cButton> mSaveButton;
};

// The agreement of the application folder ("EULAHash"), its peer set up.
[[nodiscard]] std::shared_ptr<cEULADialog> makeAgreementDialog();

}  // namespace Lumivor
