#include "app/core/cHashedContentDialog.h"
#include "app/core/tests/DesktopTestSupport.h"

#include "platform/win32/installNativePeers.h"

#include "ui/dialogs/cFileChooser.h"
#include "ui/widgets/cButton.h"

#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"

#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"

#include "core/text/LocalizedString.h"
#include "core/threads/cThreadBoundary.h"

#include "host/window/headless/cHeadlessDisplay.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

namespace Lumivor {
namespace {

using namespace LumivorDesktopTest;
namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

cString preference() {
    return zemUtilities::getUserPreferences()->getString(cString(u"EULAHash"), cString());
}

// The agreement in the scratch folder, shown by real peers on the headless
// display; the answer is given from inside the dialog's loop, and whether
// the dialog was up when it came is kept.
struct sAgreement {
    explicit sAgreement(sDesktopWorld& world) : html(fs::path(world.folder.path()) / "agreement.html"), pdf(fs::path(world.folder.path()) / "agreement.pdf") {
        static_cast<void>(world.application());
        zemUI::installNativePeers();
        answers = std::make_unique<cAnsweringTaskDialog>();
        writeFile(html, "<html><body>Terms</body></html>\n");
        dialog = std::make_shared<cEULADialog>(cString(u"EULAHash"), cString(u"Agreement"));
        dialog->setContentFile(zemIO::cUNCPath(cString(html.c_str())));
        dialog->setCopyLocation(zemIO::cUNCPath(cString(pdf.c_str())));
        dialog->ensurePeer();
    }
    // Shows the dialog when it must, answering it with the action. The
    // answer comes from another thread through the message queue, which the
    // main thread reads next inside the dialog's loop, or once
    // showIfChanged has returned without showing anything.
    bool show(const std::function<void(cEULADialog&)>& answer) {
        shown = false;
        std::atomic<bool> finished{false};
        std::thread answering([&] {
            boundary.send([&] {
                shown = dialog->isDisplayable();
                if (shown) answer(*dialog);
            });
            finished = true;
        });
        const bool accepted = dialog->showIfChanged();
        LumivorDesktopTest::pumpUntil([&] { return finished.load(); });
        answering.join();
        return accepted;
    }

    host::cHeadlessDisplay display;
    fs::path html;
    fs::path pdf;
    std::unique_ptr<cAnsweringTaskDialog> answers;
    std::shared_ptr<cEULADialog> dialog;
    bool shown = false;
    zemCore::cThreadBoundary boundary;
};

TEST(cHashedContentDialogTest, ShowsTheAgreementOnlyWhenItsContentChanged) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        sAgreement agreement(world);
        std::ostringstream failures;
        const cString hash = agreement.dialog->computeContentHash();
        if (hash.length() != 28) failures << "hash " << hash.toStdString() << "; ";

        // Declined: false and nothing written.
        if (agreement.show([](cEULADialog& dialog) { dialog.cancel(); })) failures << "a decline accepted; ";
        if (!agreement.shown) failures << "not shown at first; ";
        if (!preference().isEmpty()) failures << "a decline wrote the hash; ";
        // Agreed: the hash kept.
        if (!agreement.show([](cEULADialog& dialog) { dialog.accept(); })) failures << "not accepted; ";
        if (preference() != hash) failures << "hash not kept; ";
        // The hash as kept differently, broken in lines and without its "=".
        std::string stored = hash.toStdString();
        stored.erase(stored.find('='));
        stored.insert(10, "\r\n");
        zemUtilities::getUserPreferences()->setPreference(cString(u"EULAHash"), cString(stored.c_str()));
        if (!agreement.show([](cEULADialog& dialog) { dialog.cancel(); }) || agreement.shown)
            failures << "the same hash written otherwise showed it; ";
        // One byte changed: shown again.
        writeFile(agreement.html, "<html><body>Terms</body></html>!");
        if (agreement.show([](cEULADialog& dialog) { dialog.cancel(); }) || !agreement.shown)
            failures << "a changed byte not shown; ";
        // No agreement file counts as accepted; no location does not.
        fs::remove(agreement.html);
        if (!agreement.show([](cEULADialog& dialog) { dialog.cancel(); }) || agreement.shown)
            failures << "a missing file not accepted; ";
        const auto empty = std::make_shared<cHashedContentDialog>(cString(u"EULAHash"), cString(u"t"));
        if (empty->showIfChanged()) failures << "no location accepted; ";

        // The buttons read "Agree", "Decline" and "Save".
        if (agreement.dialog->getOKButton()->getText() != zemCore::getLocalizedString(441) ||
            agreement.dialog->getCancelButton()->getText() != zemCore::getLocalizedString(442) ||
            agreement.dialog->getSaveButton()->getText() != zemCore::getLocalizedString(440))
            failures << "button labels; ";
        return failures.str();
    });
}

// The save dialog's stand-in: it records the filter and answers with the
// destination, or cancels without one.
class cSavingPeer : public zemUI::cFileChooserPeer {
public:
    cSavingPeer(std::weak_ptr<zemUI::cFileChooser> chooser, std::optional<zemIO::cFile> choice, std::string& asked)
        : mChooser(std::move(chooser)), mChoice(std::move(choice)), mAsked(asked) {}
    zemCore::ExitStatus runOpenDialog(zemUI::cWindow*) override { return 3; }
    zemCore::ExitStatus runSaveDialog(zemUI::cWindow* owner, const zemIO::cUNCPath& initial) override {
        const auto chooser = mChooser.lock();
        for (const auto& filter : chooser->getFilters())
            for (const auto& extension : filter->getExtensions())
                mAsked += extension.toStdString() + " " + filter->getDescription().toStdString();
        mAsked += " " + initial.toString().toStdString() + (owner ? " owned" : "");
        if (!mChoice) return 3;
        chooser->addSelectedFile(*mChoice);
        return 4;
    }
    zemCore::ExitStatus runFolderDialog(const zemCore::cString&, zemUI::cWindow*) override { return 3; }
    int getSelectedFilterIndex() const override { return 0; }

private:
    std::weak_ptr<zemUI::cFileChooser> mChooser;
    std::optional<zemIO::cFile> mChoice;
    std::string& mAsked;
};

// The copy takes the chosen file's place only once it is whole: a copy that
// fails (here the agreement's copy is a folder) leaves the old file and says
// so; nothing to copy says nothing.
TEST(cHashedContentDialogTest, SavesTheAgreementsCopyOverTheChosenFileOrSaysItCouldNot) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        sAgreement agreement(world);
        const fs::path destination = fs::path(world.folder.path()) / "mine.pdf";
        enum class Copy { None, File, Folder };
        const struct {
            bool chosen;
            Copy copy;
            const char* left;  // the destination's bytes afterwards
            bool reported;
        } rows[]{{false, Copy::File, "old", false},
                 {true, Copy::None, "old", false},
                 {true, Copy::File, "%PDF-1.4 terms", false},
                 {true, Copy::Folder, "old", true}};
        std::ostringstream failures;
        std::size_t messages = 0;
        for (const auto& row : rows) {
            fs::remove_all(agreement.pdf);
            writeFile(destination, "old");
            if (row.copy == Copy::File) writeFile(agreement.pdf, "%PDF-1.4 terms");
            if (row.copy == Copy::Folder) fs::create_directories(agreement.pdf / "inside");
            std::string asked;
            zemUI::installFileChooserPeerMaker([&](std::weak_ptr<zemUI::cFileChooser> chooser) {
                return std::make_shared<cSavingPeer>(
                    std::move(chooser), row.chosen ? std::optional(zemIO::cFile(zemIO::cUNCPath(cString(destination.c_str()))))
                                                   : std::nullopt,
                    asked);
            });
            agreement.dialog->saveAgreementCopy();
            if (asked != "pdf " + zemCore::getLocalizedString(545).toStdString() + " agreement.pdf owned")
                failures << "asked " << asked << "; ";
            std::ifstream left(destination, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(left), std::istreambuf_iterator<char>()};
            if (bytes != row.left) failures << "left \"" << bytes << "\"; ";
            if (fs::exists(destination.string() + ".part")) failures << "a part left; ";
            const auto shown = agreement.answers->asked();
            if (shown.size() != messages + row.reported) {
                failures << shown.size() - messages << " messages; ";
            } else if (row.reported) {
                const sAsked& message = shown.back();
                if (message.message != "The agreement could not be saved as " + destination.string() + "." ||
                    message.messageType != 1 || !message.owned)
                    failures << "told \"" << message.message << "\" " << message.messageType << "; ";
            }
            messages = shown.size();
        }
        zemUI::installFileChooserPeerMaker(nullptr);
        return failures.str();
    });
}

}  // namespace
}  // namespace Lumivor
