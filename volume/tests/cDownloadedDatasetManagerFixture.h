#pragma once

// What the downloaded dataset manager's tests share: the manager over the
// recording application in a scratch folder, the content server's manifests
// signed as it signs, and the file helpers.

#include "volume/cDownloadedDatasetManager.h"

#include "volume/DatasetLoadSwitches.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "volume/tests/RecordingApplication.h"
#include "volume/tests/RecordingDatasetObjectFactory.h"

#include "core/cError.h"
#include "core/cVersion.h"
#include "core/text/Base64.h"
#include "core/text/LocalizedString.h"
#include "host/crypto/crypto.h"
#include "host/files/drives.h"
#include "io/SpecialFolder.h"
#include "net/NetworkSwitches.h"
#include "system/PreferenceLocations.h"
#include "system/cConcreteProgress.h"
#include "system/cPreferencesJSON.h"
#include "system/cThreadedProgress.h"
#include "system/cThreadedProgressAction.h"
#include "termdb/cMorphidex.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/overlay/cProgressTimeEstimation.h"

#include "testing/MainLoopTestSupport.h"
#include "testing/SampleDataTestSupport.h"
#include "host/testing/cScopedEnvironment.h"
#include "host/testing/cScratchFolder.h"
#include "host/testing/cryptoTestSupport.h"
#include "testing/loopback/cLoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cDownloadedDatasetManagerTesting {

namespace fs = std::filesystem;
using Lumivor::cDownloadedDatasetManager;
using zemCore::cString;
using zemIO::cUNCPath;
using namespace LumivorTest;
using zemImagingTest::cScopedRecordingFactory;

inline const std::string kPlain = "org.lumivor.sample.colin27";
inline const std::string kPacked = "org.lumivor.sample.colin27.packed";
inline const std::string kEnciphered = "org.lumivor.sample.colin27.enciphered";
inline const std::string kProsections = "org.lumivor.sample.prosections";

inline std::string downloadedTestText(std::int32_t id) {
    return zemCore::getLocalizedString(id)
        .replaceAll(cString(u"<SUPPORT_EMAIL>"), cString(LUMIVOR_TEST_SUPPORT_EMAIL))
        .utf8();
}

inline std::string downloadedReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the folder, its parent made first.
inline void downloadedCopyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
}

inline void downloadedWriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline fs::path sampleDatasets() { return zemTest::sampleDataFile("datasets"); }

inline std::string downloadedBase64Url(std::string_view bytes) {
    return zemCore::encodeBase64({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                                 {.alphabet = zemCore::Base64Alphabet::UrlSafe, .padding = ""});
}

// The manifest of what the dataset folder holds now, signed (RS512) by the
// identity as the content server signs.
inline std::string downloadedSignedManifest(const fs::path& folder,
                                     const host::testing_support::cTestSigningIdentity& identity) {
    json11::Json::array files;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "manifest.jwt") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        const std::string bytes = downloadedReadFile(path);
        host::cDigest digest(host::DigestKind::Sha1);
        (void)digest.add({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
        files.push_back(
            json11::Json::object{{"url", fs::relative(path, folder).generic_string()},
                                 {"size", static_cast<double>(bytes.size())},
                                 {"hash", zemCore::encodeBase64(digest.finish(), zemCore::base64Standard)}});
    }
    std::string error;
    const json11::Json description = json11::Json::parse(downloadedReadFile(folder / "lumivor-dataset.json"), error);
    const std::string payload =
        json11::Json(json11::Json::object{{"name", description["name"].string_value()}, {"files", files}}).dump();
    const std::string input =
        downloadedBase64Url(R"({"alg":"RS512","typ":"JWT"})") + "." + downloadedBase64Url(payload);
    const auto signature = identity.signSha512({reinterpret_cast<const unsigned char*>(input.data()), input.size()});
    return input + "." + downloadedBase64Url({reinterpret_cast<const char*>(signature.data()), signature.size()});
}

// Answers the folder dialog with a scripted folder, or cancels without one.
class cScriptedFolderPeer : public zemUI::cFileChooserPeer {
public:
    cScriptedFolderPeer(std::weak_ptr<zemUI::cFileChooser> chooser, std::optional<fs::path> folder,
                        std::vector<std::string>& titles)
        : mChooser(std::move(chooser)), mFolder(std::move(folder)), mTitles(titles) {}

    zemCore::ExitStatus runOpenDialog(zemUI::cWindow*) override { return 3; }
    zemCore::ExitStatus runSaveDialog(zemUI::cWindow*, const cUNCPath&) override { return 3; }
    zemCore::ExitStatus runFolderDialog(const cString& title, zemUI::cWindow*) override {
        mTitles.push_back(title.utf8());
        if (!mFolder) return 3;
        mChooser.lock()->addSelectedFile(zemIO::cFile(cUNCPath(cString(mFolder->string()))));
        return 4;
    }
    int getSelectedFilterIndex() const override { return -1; }

private:
    std::weak_ptr<zemUI::cFileChooser> mChooser;
    std::optional<fs::path> mFolder;
    std::vector<std::string>& mTitles;
};

// A manager over the recording application, with the dataset root and the
// Trash in a scratch folder, the sample certificate in the application's
// preferences, no dataset disk and the proxy in use; every switch is put
// back when a test ends.
class cDownloadedDatasetManagerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(zemTest::sampleDataPresent());
        ASSERT_TRUE(scratch.isValid());
        environment.set("XDG_DATA_HOME", (fs::path(scratch.path()) / "data").c_str());
        previousPreferences = zemUtilities::getPreferences(zemIO::SpecialFolder::None);
        preferences = std::dynamic_pointer_cast<zemUtilities::cPreferencesJSON>(
            zemUtilities::openPreferences(zemIO::SpecialFolder::None, cUNCPath("downloaded-test.json")));
        ASSERT_TRUE(preferences);
        zemUtilities::setPreferences(zemIO::SpecialFolder::None, preferences);
        (void)preferences->setPreference(cString(u"secureDocumentCertificateKey"),
                                         cString(downloadedReadFile(sampleDatasets() / "certificate.txt")));
        root = zemIO::getSpecialFolder(zemIO::SpecialFolder::ApplicationProgramData).toString().utf8();
        ASSERT_FALSE(root.empty());
        ASSERT_EQ(root.rfind(scratch.path(), 0), 0u) << root;
        (void)host::setRemovableMountPoints(std::vector<std::string>{});
        app.application->termDatabase = zemMorphidex::cMorphidex::create(zemImagingTest::parseFixtureJson("[]"));
        app.application->datasetsLoaded = true;
        renewManager();
    }
    // A manager of its own for a row whose results would add up.
    void renewManager() {
        manager = std::make_unique<cDownloadedDatasetManager>();
        manager->errorEvent.addListener(
            1, [this](std::shared_ptr<zemCore::cError> error) { errors.push_back(error->message().utf8()); });
    }
    void TearDown() override {
        settle();
        manager.reset();
        zemUI::installFileChooserPeerMaker({});
        zemNetworking::setProxyBypassed(false);
        Lumivor::setOverrideManifests(false);
        Lumivor::setVerboseDatasetLoad(false);
        Lumivor::setVerifyDatasetHashes(false);
        Lumivor::setHashProgress(nullptr);
        (void)host::setRemovableMountPoints(std::nullopt);
        zemUtilities::setPreferences(zemIO::SpecialFolder::None, previousPreferences);
    }

    // Serves the sample datasets' content-server tree below a fresh folder
    // of the loopback server; its base address. Copies, so that a test may
    // change what is served.
    std::string publish(const std::vector<std::string>& identifiers) {
        auto& server = zemTest::cLoopbackServer::instance();
        EXPECT_TRUE(server.isRunning());
        const std::string tag = zemTest::freshTag("datasets");
        for (const auto& id : identifiers)
            downloadedCopyFolder(sampleDatasets() / "server" / "v3.6" / id,
                                 fs::path(server.filesFolder()) / tag / "v3.6" / id);
        servedFolder = fs::path(server.filesFolder()) / tag / "v3.6";
        return server.url("/files/" + tag + "/");
    }
    // The store lives in memory: it keeps the value but cannot save it.
    void setReferences(const json11::Json::array& references) {
        (void)preferences->setJSON(cString(u"datasets"), references);
    }
    // The references of the identifiers, all below one base address.
    void setReferences(const std::vector<std::string>& identifiers, const std::string& base) {
        json11::Json::array references;
        for (const auto& id : identifiers) references.push_back(json11::Json::object{{"id", id}, {"baseUrl", base}});
        setReferences(references);
    }
    // The sample dataset as if fetched before: files and local manifest.
    fs::path putLocal(const std::string& identifier) {
        downloadedCopyFolder(sampleDatasets() / identifier, folderOf(identifier));
        return folderOf(identifier);
    }
    fs::path folderOf(const std::string& identifier) const { return fs::path(root) / identifier; }

    // Waits for the background clean-up of an earlier load, which removes
    // files below the dataset root: before a test changes them itself, and
    // before the next load.
    void settle() {
        EXPECT_TRUE(lumivorTesting::pumpUntil([] { return !zemUtilities::cThreadedProgressAction::isRunning(); }))
            << "the clean-up of the last load did not end";
    }
    int load() {
        settle();
        return manager->loadDatasets(progress);
    }
    void forgetQuestions() {
        app.application->questions.clear();
        app.application->questionActivities.clear();
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& question : app.application->questions) texts.push_back(question->getMessage().utf8());
        return texts;
    }
    std::vector<int> optionSets() const {
        std::vector<int> sets;
        for (const auto& question : app.application->questions) sets.push_back(question->getOptionSet());
        return sets;
    }
    std::vector<std::string> identifiers() const {
        std::vector<std::string> ids;
        for (const auto& dataset : manager->getDatasets())
            ids.push_back(dataset->getReference().getIdentifier().utf8());
        return ids;
    }

    std::string listingLine(const std::string& name, std::int64_t remaining, std::int64_t total) const {
        return "\r\n   " + name + " - " + cDownloadedDatasetManager::formatListingSize(remaining).utf8() + " " +
               downloadedTestText(446) + " " + cDownloadedDatasetManager::formatListingSize(total).utf8();
    }

    // The folder dialog answers with the folder, or cancels without one.
    void chooseFolder(std::optional<fs::path> folder) {
        zemUI::installFileChooserPeerMaker([this, folder](std::weak_ptr<zemUI::cFileChooser> chooser) {
            return std::make_shared<cScriptedFolderPeer>(std::move(chooser), folder, dialogTitles);
        });
    }

    lumivorTesting::cScratchFolder scratch;
    cScopedEnvironment environment;
    cScopedRecordingApplication app;
    cScopedRecordingFactory factory;
    std::shared_ptr<zemUtilities::cPreferences> previousPreferences;
    std::shared_ptr<zemUtilities::cPreferencesJSON> preferences;
    std::string root;
    fs::path servedFolder;
    std::unique_ptr<cDownloadedDatasetManager> manager;
    std::shared_ptr<zemUtilities::cConcreteProgress> progress =
        std::make_shared<zemUtilities::cConcreteProgress>(cString(), 1);
    std::vector<std::string> errors;
    std::vector<std::string> dialogTitles;
};

}  // namespace cDownloadedDatasetManagerTesting
