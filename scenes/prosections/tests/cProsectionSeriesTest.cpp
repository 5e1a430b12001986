/*
 * Builds prosection series from JSON files written to a scratch folder and compares what they hold
 * with expected values. SetUp writes the three description files before a test body runs, source()
 * packs their paths into a series description, and threeProsections() constructs the series, which
 * reads the files in its constructor. Tests that need other input first add files with write() and
 * then construct their own series. Bad input shows in two ways: files that cannot be used throw
 * out of the constructor or the later load, while recoverable faults arrive as warnings on the
 * global error event.
 */
#include "scenes/prosections/cProsectionSeries.h"

#include "scenes/cScenesObjectFactory.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"

#include "volume/cDatasetObjectFactory.h"

#include "canvas/image/cImage.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "io/cNEEncryptionKey.h"
#include "io/nativePath.h"
#include "scene/nodes/cSeparator.h"
#include "system/cUUID.h"
#include "termdb/cMorphidex.h"
#include "termdb/cStructure.h"
#include "testing/StringTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>
#include <functional>
#include <openssl/evp.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemVolumeApp::cProsection;
using zemVolumeApp::cProsectionSeries;

// A 2 x 1 RGB picture, red then blue, with its checksums.
const unsigned char seriesTestPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7b, 0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0x00, 0x04, 0xff, 0x01, 0x07, 0x00, 0x01, 0xff,
    0xe2, 0x23, 0x9e, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The three prosection files of a series in a dataset folder "ds", one of
// them reached through "..", and the heart's thumbnail below its folder.
class cProsectionSeriesTest : public testing::Test {
protected:
    // The three descriptions differ on purpose: heart is well formed but for one overlay, while
    // lungs and brain carry members of the wrong JSON type to reach the fallbacks. A fatal failure
    // here makes GoogleTest skip the test body, so no test runs without its folder.
    void SetUp() override {
        ASSERT_TRUE(mScratch.isValid());
        // The overlay 3 is no string; it stays in the list as an empty overlay. The "%20" in the
        // shared state must come back as a space.
        write("ds/heart/heart.json", R"({"identifier": "heart", "name": "Heart", "description": "Four chambers",
            "thumbnail": "thumbs/heart.png", "datasetSharedState": "https://share.example/a%20b",
            "model": {"name": "heart.obj.enc", "overlays": ["vessels", 3]}, "pins": "heart-pins.json"})");
        // The three ids cover the binding outcomes: 12 is in the term database used later, 99 is
        // an id it lacks, and 0 binds to nothing. The first pin also claims an available
        // structure, which reading does not take over.
        write("ds/heart/heart-pins.json", R"({"version": "1.0", "pins": [
            {"pinId": "AbCd-0001", "structureId": 12, "isStructureAvailable": true, "visible": true},
            {"pinId": "ef-2", "structureId": 99},
            {"pinId": "free-3", "structureId": 0}]})");
        // With both members present, "models" wins over "model", so "ignored.ply" must not turn
        // up. Its second entry has no name and an overlay list of the wrong type, and still counts
        // as a model.
        write("ds/lungs.json", R"({"identifier": "lungs", "name": "Lungs", "thumbnail": 5,
            "datasetSharedState": {"url": "x"},
            "models": [{"name": "left.ply"}, {"overlays": "none"}], "model": {"name": "ignored.ply"}})");
        // A "models" member that is a plain string yields one model without name or overlays, not
        // the name "brain.iv".
        write("ds/brain.json", R"({"identifier": "brain", "name": 7, "models": "brain.iv", "datasetSharedState": 3})");
        // The string is built from an iterator range because the picture contains zero bytes;
        // building it from a bare pointer would stop at the first of them, after 8 bytes.
        write("ds/heart/thumbs/heart.png", std::string(std::begin(seriesTestPng), std::end(seriesTestPng)));
    }

    // Replaces a file that is already there. The stream is a temporary, closed at the end of its
    // statement, so the text is on disk before the caller goes on to read it. Binary mode keeps
    // the PNG bytes and line ends unchanged.
    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = mScratch / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Expected folders go through the same conversion as the series' own folder, so both sides of
    // a comparison are in the same form.
    zemIO::cUNCPath folder(const std::string& name) const {
        return zemIO::locationFromNativePath(mScratch / name, true);
    }

    // The default directory text "null" parses to a JSON null, which stands for no arrangement.
    // The parse error is not looked at, and json11 returns null for malformed text too, so a typo
    // in a test's directory text would act like the default.
    zemVolumeApp::sProsectionSeriesSource source(std::vector<zemIO::cUNCPath> paths,
                                                 const std::string& directory = "null") const {
        std::string error;
        return {"ds-id",
                zemCore::cVersion(zemCore::cString("1.2")),
                "Thorax",
                "Specimens",
                zemIO::cURI(),
                std::move(paths),
                folder("ds"),
                json11::Json::object{{"directory", json11::Json::parse(directory, error)}}};
    }

    // The order of the paths is the order of getProsections(), and tests index by it: 0 is heart,
    // 1 is lungs, 2 is brain. Each call reads the files again and makes new prosection objects, so
    // pointers from two calls never match.
    std::unique_ptr<cProsectionSeries> threeProsections(const std::string& directory = "null") const {
        return std::make_unique<cProsectionSeries>(
            source({zemIO::cUNCPath("heart/heart.json"), zemIO::cUNCPath("lungs.json"),
                    zemIO::cUNCPath("heart/../brain.json")},
                   directory));
    }

    lumivorTesting::cScratchFolder mScratch;
};

// Flattens the models into one string so that a table row can state them. Each overlay is followed
// by ";", which keeps an empty one visible: heart gives "heart.obj.enc(vessels;;)", and lungs,
// with a named and an unnamed model, gives "left.ply()()".
std::string seriesModelsText(const cProsection& prosection) {
    std::string text;
    for (const auto& model : prosection.getModels()) {
        text += std::string(model.name.utf8()) + "(";
        for (const auto& overlay : model.overlays) text += std::string(overlay.utf8()) + ";";
        text += ")";
    }
    return text;
}

TEST_F(cProsectionSeriesTest, ReadsEveryProsectionFileWithItsFallbacks) {
    // One row for each prosection, matched by index, so the rows must stay in the order of the
    // paths in threeProsections(). An empty string is the expected fallback for an absent or
    // mistyped member.
    struct sFieldCase {
        const char* identifier;
        const char* name;
        const char* description;
        const char* sharedStatePath;
        const char* models;
        const char* folder;
    };
    // The brain row expects "ds" although its path starts in "heart/", because
    // "heart/../brain.json" is resolved before the folder is taken.
    const sFieldCase cases[] = {
        {"heart", "Heart", "Four chambers", "/a b", "heart.obj.enc(vessels;;)", "ds/heart"},
        {"lungs", "Lungs", "", "", "left.ply()()", "ds"},
        {"brain", "", "", "", "()", "ds"},
    };
    const auto series = threeProsections();
    // Fatal, because the loop below indexes three entries without checking.
    ASSERT_EQ(series->getProsections().size(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        const sFieldCase& expected = cases[index];
        SCOPED_TRACE(expected.identifier);
        const cProsection& prosection = *series->getProsections()[index];
        EXPECT_EQ(prosection.getIdentifier(), expected.identifier);
        EXPECT_EQ(prosection.getName(), expected.name);
        EXPECT_EQ(prosection.getDescription(), expected.description);
        // The decoded path, escaped again only when written out.
        EXPECT_EQ(prosection.getDatasetSharedState().getPath().toString(), expected.sharedStatePath);
        // The comparison with 0 tests for the empty string: where no path is expected, the whole
        // URI must be empty, not just its path.
        EXPECT_EQ(prosection.getDatasetSharedState().isEmpty(), *expected.sharedStatePath == 0);
        EXPECT_EQ(seriesModelsText(prosection), expected.models);
        EXPECT_EQ(prosection.getFolder(), folder(expected.folder));
        // The node is named after the folder and not the identifier, so lungs and brain, both in
        // "ds", have root nodes of the same name.
        EXPECT_EQ(prosection.getRootNode()->name(), "Prosection " + folder(expected.folder).getPath().toString());
        EXPECT_FALSE(prosection.getRootNode()->isEnabled());
    }
    EXPECT_EQ(series->getIdentifier(), "ds-id");
    EXPECT_EQ(series->getName(), "Thorax");
    EXPECT_EQ(series->getDescription(), "Specimens");
    EXPECT_EQ(series->getVersion().toString(2), "1.2");
}

// The lookup is case-sensitive and returns the series' own object. An identifier that no
// prosection has, the empty one included, gives null instead of throwing.
TEST_F(cProsectionSeriesTest, FindsProsectionsByExactIdentifier) {
    const auto series = threeProsections();
    EXPECT_EQ(series->findProsection("lungs"), series->getProsections()[1]);
    EXPECT_FALSE(series->findProsection("Lungs"));
    EXPECT_FALSE(series->findProsection(""));
}

// The factory returns a more general type, so the cast is needed to reach the prosections.
TEST_F(cProsectionSeriesTest, TheScenesFactoryMakesTheSeriesTheDatasetManagerAsksAbout) {
    const auto made = zemVolumeApp::cScenesObjectFactory().makeProsectionSeries(
        source({zemIO::cUNCPath("heart/heart.json"), zemIO::cUNCPath("lungs.json")}));
    const auto* series = dynamic_cast<cProsectionSeries*>(made.get());
    ASSERT_TRUE(series);
    EXPECT_EQ(made->getIdentifier(), "ds-id");
    ASSERT_EQ(series->getProsections().size(), 2u);
    EXPECT_TRUE(made->holdsProsection(*series->getProsections()[1]));
    // Membership goes by object, not by identifier: this lungs was read from the same file but
    // belongs to another series. That series is a temporary which lives until the end of the
    // statement, so the reference stays valid during the call.
    EXPECT_FALSE(made->holdsProsection(*threeProsections()->getProsections()[1]));
}

// A prosection may be listed in several directories: brain is named by the root and by "Chest" and
// appears in both, as the same object.
TEST_F(cProsectionSeriesTest, ArrangesTheProsectionsByTheDescriptionsDirectory) {
    const auto series = threeProsections(R"({"name": "All", "prosections": ["brain"], "directories": [
        {"name": "Chest", "prosections": ["lungs", "brain"]}]})");
    const auto& tree = series->getDirectoryTree();
    ASSERT_TRUE(tree);
    const auto& prosections = series->getProsections();
    EXPECT_EQ(tree->root->name, "All");
    // heart is listed nowhere: an orphan before the root's own.
    EXPECT_EQ(tree->root->objects, (std::vector{prosections[0], prosections[2]}));
    ASSERT_EQ(tree->root->directories.size(), 1u);
    EXPECT_EQ(tree->root->directories[0]->objects, (std::vector{prosections[1], prosections[2]}));

    // Without a directory description the tree is a single unnamed root that holds the prosections
    // in series order.
    const auto flat = threeProsections();
    ASSERT_TRUE(flat->getDirectoryTree());
    EXPECT_TRUE(flat->getDirectoryTree()->root->name.isEmpty());
    EXPECT_EQ(flat->getDirectoryTree()->root->objects, flat->getProsections());

    // With no prosections and no directory description there is no tree at all, so callers must
    // test for null.
    EXPECT_FALSE(cProsectionSeries(source({})).getDirectoryTree());
}

// The node is made on demand and then kept. An empty series has none, and asking a second time
// must not change that.
TEST_F(cProsectionSeriesTest, MakesTheSceneNodeOnceOverEveryRootNode) {
    cProsectionSeries empty(source({}));
    EXPECT_FALSE(empty.getSceneNode());
    EXPECT_FALSE(empty.getSceneNode());

    const auto series = threeProsections();
    const auto node = series->getSceneNode();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name(), "Prosection Series - Thorax");
    // Masked with the flag itself, so that other export flags may be set without failing the test.
    EXPECT_EQ(node->exportFlags & zemGraphics::ExportCollapsed, zemGraphics::ExportCollapsed);
    ASSERT_EQ(node->childCount(), 3u);
    for (std::uint64_t index = 0; index < 3; ++index)
        EXPECT_EQ(node->child(index), series->getProsections()[index]->getRootNode());
    // A repeated call must return the same node and must not append the root nodes again, which
    // the unchanged child count shows.
    EXPECT_EQ(series->getSceneNode(), node);
    EXPECT_EQ(node->childCount(), 3u);
}

// Follows the pins through their two stages: reading stores the structure ids alone, and
// bindPinStructures later looks the structures up in a term database. Until then getStructure() is
// null for each pin.
TEST_F(cProsectionSeriesTest, ReadsThePinsAsProsectionPinsAndBindsTheirStructures) {
    using zemVolumeApp::PinSetType;
    const auto series = threeProsections();
    const auto& heart = *series->getProsections()[0];
    const auto& pinSet = heart.getPinSet();
    ASSERT_TRUE(pinSet);
    EXPECT_EQ(pinSet->getName(), "ProsectionPins");
    EXPECT_EQ(pinSet->getPinSetType(), PinSetType::Prosection);
    EXPECT_FALSE(pinSet->getDataset());
    std::vector<std::shared_ptr<zemVolumeApp::cPin>> pins;
    // The pins come in file order, so index 0 is the pin with structure 12, 1 the one with 99 and
    // 2 the one with 0. The vector shares ownership, and the same pins are checked again after
    // binding.
    pinSet->forEachPin([&](const auto& pin) { pins.push_back(pin); });
    ASSERT_EQ(pins.size(), 3u);
    for (const auto& pin : pins) {
        SCOPED_TRACE(pin->getPinId().utf8());
        EXPECT_EQ(pin->getPinSetType(), PinSetType::Prosection);
        // False even for the first pin, whose file entry says true.
        EXPECT_FALSE(pin->isStructureAvailable());
        // The file gives no orientation, so these are the defaults: y up and x to the side.
        EXPECT_EQ(pin->getNormalSpaceUp(), (zemMath::Vector3<float>(0.0f, 1.0f, 0.0f)));
        EXPECT_EQ(pin->getNormalSpaceX(), (zemMath::Vector3<float>(1.0f, 0.0f, 0.0f)));
        EXPECT_FALSE(pin->getStructure());
    }

    // Holds structure 12 alone, so just the first pin can be bound.
    const auto termDatabase = zemMorphidex::cMorphidex::create(
        json11::Json::array{json11::Json::object{{"id", 12}, {"name", "Left atrium"}}});
    series->bindPinStructures(termDatabase);
    EXPECT_EQ(pins[0]->getStructure(), termDatabase->getStructure(12));
    // The label comes from the bound structure's name, since the pins file has none.
    EXPECT_EQ(pins[0]->getLabel(), "Left atrium");
    EXPECT_FALSE(pins[1]->getStructure());
    EXPECT_FALSE(pins[2]->getStructure());
    // Binding sets the structure but leaves this flag as it was, even for the pin that found its
    // structure.
    for (const auto& pin : pins) EXPECT_FALSE(pin->isStructureAvailable());

    // Pin ids match regardless of case, unlike prosection identifiers.
    EXPECT_EQ(heart.findPin(zemUtilities::cUUID(zemCore::cString("aBcD-0001"))), pins[0]);
    EXPECT_FALSE(heart.findPin(zemUtilities::cUUID(zemCore::cString("AbCd-0002"))));
    // Searches by the id read from the file, so it finds the pin with 99 although no structure is
    // bound to it.
    EXPECT_EQ(heart.findPinByStructure(99), pins[1]);
    EXPECT_FALSE(heart.findPinByStructure(5));
    // lungs names no pins file: it has no pin set, and both lookups must give null rather than
    // rely on one.
    const auto& lungs = *series->getProsections()[1];
    EXPECT_FALSE(lungs.getPinSet());
    EXPECT_FALSE(lungs.findPin(zemUtilities::cUUID(zemCore::cString("AbCd-0001"))));
    EXPECT_FALSE(lungs.findPinByStructure(12));

    // Hiding a prosection's pins hides them; they stay in the set.
    pinSet->applyState(zemVolumeApp::PinStateCommand::HidePins);
    EXPECT_FALSE(pins[0]->isVisible());
    std::size_t count = 0;
    pinSet->forEachPin([&](const auto&) { ++count; });
    EXPECT_EQ(count, 3u);
}

// Derives the expected key through OpenSSL, apart from the code under test: PBKDF2 with
// HMAC-SHA-256 and a 32-byte result. The iteration count is shared with cNEEncryptionKey, so a
// change there alters both sides and does not fail the test.
std::vector<unsigned char> seriesOpenSslKey(const std::string& keyText, const std::vector<unsigned char>& salt) {
    std::vector<unsigned char> key(32);
    const auto rounds = static_cast<int>(zemCrypto::cNEEncryptionKey::iterationCount);
    // A non-fatal check, because GoogleTest's ASSERT macros can be used only in functions that
    // return void. OpenSSL returns 1 on success.
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(keyText.data(), static_cast<int>(keyText.size()), salt.data(),
                                static_cast<int>(salt.size()), rounds, EVP_sha256(), static_cast<int>(key.size()),
                                key.data()),
              1);
    return key;
}

// The resize must come before the copy, which writes straight into the buffer's memory.
zemCore::cBuffer<unsigned char, int> seriesSalt(const std::vector<unsigned char>& bytes) {
    zemCore::cBuffer<unsigned char, int> salt;
    EXPECT_TRUE(salt.resize(static_cast<int>(bytes.size())));
    std::copy(bytes.begin(), bytes.end(), salt.data());
    return salt;
}

TEST_F(cProsectionSeriesTest, SharesOneDerivedKeyAndForgetsItsText) {
    const std::vector<unsigned char> salt = {9, 8, 7, 6, 5, 4, 3, 2};
    // Ends in a two-byte UTF-8 character, so the text has 8 characters but 9 bytes. The derivation
    // must run over the 9 bytes whichever overload receives them.
    const std::string keyText = "id:part\xC3\xA9";
    const auto expected = seriesOpenSslKey(keyText, salt);
    for (const bool fromBytes : {false, true}) {
        SCOPED_TRACE(fromBytes ? "UTF-8 bytes" : "text");
        const auto series = threeProsections();
        if (fromBytes)
            series->setEncryptionKey(keyText.data(), keyText.data() + keyText.size(), seriesSalt(salt));
        else
            series->setEncryptionKey(zemCore::cString(keyText), seriesSalt(salt));
        const auto& key = series->getEncryptionKey();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->getKey(), expected);
        EXPECT_EQ(key->getSalt(), salt);
        // The derived key is kept but the text it came from is not.
        EXPECT_TRUE(key->getPassPhrase().isEmpty());
        ASSERT_EQ(series->getProsections().size(), 3u);
        // The prosections hold the series' own key object, so the costly derivation runs once and
        // not once for each of them.
        for (const auto& prosection : series->getProsections()) EXPECT_EQ(prosection->getEncryptionKey(), key);
    }
}

// A derivation that fails does not throw. It leaves the series and its prosections without a key
// and sends one warning.
TEST_F(cProsectionSeriesTest, AFailedDerivationGivesNoKeyAndWarnsNamingTheDataset) {
    std::vector<std::shared_ptr<zemCore::cError>> reports;
    // The address of the local vector serves as the listener's id, and the same value must be
    // given to remove it.
    zemCore::cErrorProducer::globalErrorEvent().addListener(
        reinterpret_cast<std::uintptr_t>(&reports),
        [&](std::shared_ptr<zemCore::cError> error) { reports.push_back(std::move(error)); });
    const auto series = threeProsections();
    // The salt is not of the one length a key is derived with.
    series->setEncryptionKey("content key", seriesSalt({1, 2, 3, 4}));
    // Removed before the first ASSERT: a failed one returns at once, and a listener left behind
    // would write into a vector that no longer exists.
    zemCore::cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(&reports));

    EXPECT_FALSE(series->getEncryptionKey());
    ASSERT_EQ(series->getProsections().size(), 3u);
    for (const auto& prosection : series->getProsections()) EXPECT_FALSE(prosection->getEncryptionKey());
    // The series was built while the listener was active, so a count of one also shows that the
    // mistyped members of lungs and brain are passed over without a warning.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->severity(), 1);
    EXPECT_TRUE(reports[0]->message().contains("'Thorax' (ds-id)")) << reports[0]->message().utf8();
}

// A loaded picture is kept and returned again as the same object. A failed load throws and is not
// remembered, so a later call tries again.
TEST_F(cProsectionSeriesTest, LoadsThumbnailsOnceAndRetriesAFailedLoad) {
    const auto series = threeProsections();
    const auto& heart = series->getProsections()[0];
    // The thumbnail's name is resolved against the prosection's own folder, "ds/heart", not
    // against the series' folder.
    EXPECT_EQ(heart->getThumbnailURI(), folder("ds/heart/thumbs").concatenate(zemIO::cUNCPath("heart.png")).toURI());
    const auto image = heart->getThumbnailImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size().width, 2u);
    EXPECT_EQ(heart->getThumbnailImage(), image);
    // A thumbnail that is no text is none, and none is never looked for.
    EXPECT_FALSE(series->getProsections()[1]->getThumbnailImage());
    EXPECT_FALSE(series->getThumbnailImage());

    auto withThumbnail = source({});
    withThumbnail.thumbnail = folder("ds").concatenate(zemIO::cUNCPath("series.png")).toURI();
    cProsectionSeries pictured(withThumbnail);
    // The file does not exist yet. It is written next, and the same series object must then load
    // it.
    EXPECT_ANY_THROW(pictured.getThumbnailImage());
    write("ds/series.png", std::string(std::begin(seriesTestPng), std::end(seriesTestPng)));
    const auto seriesImage = pictured.getThumbnailImage();
    ASSERT_TRUE(seriesImage);
    EXPECT_EQ(pictured.getThumbnailImage(), seriesImage);
}

// One unusable file refuses the whole series: the good lungs.json comes first in each case and
// does not save it.
TEST_F(cProsectionSeriesTest, RefusesFilesThatAreNoObjectNamingThem) {
    write("ds/list.json", "[1, 2]");
    write("ds/broken.json", "{\"identifier\": ");
    // The pins cases point at the same two bad files as the prosection cases, so the message has
    // to name the file at fault and not the prosection that refers to it. For listpins.json that
    // is list.json.
    write("ds/listpins.json", R"({"pins": "list.json"})");
    write("ds/brokenpins.json", R"({"pins": "broken.json"})");
    struct sBadCase {
        const char* prosection;
        const char* file;
        const char* message;
    };
    for (const sBadCase& example : {sBadCase{"list.json", "list.json", "Prosection file"},
                                    sBadCase{"broken.json", "broken.json", "Failed to parse file"},
                                    sBadCase{"listpins.json", "list.json", "Pins file"},
                                    sBadCase{"brokenpins.json", "broken.json", "Failed to parse file"}}) {
        SCOPED_TRACE(example.prosection);
        try {
            cProsectionSeries series(source({zemIO::cUNCPath("lungs.json"), zemIO::cUNCPath(example.prosection)}));
            // Reached only when the constructor does not throw. Without it a series that accepted
            // the file would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& error) {
            const std::string message = error.message.utf8();
            EXPECT_NE(message.find(example.message), std::string::npos) << message;
            EXPECT_NE(message.find(mScratch / (std::string("ds/") + example.file)), std::string::npos) << message;
        }
    }
}

// A name in a prosection file that leaves the prosection's folder, or a
// prosection path that leaves the series' folder, is refused naming it, even
// where the file it names is there to read.
TEST_F(cProsectionSeriesTest, RefusesNamesThatLeaveTheirFolder) {
    write("outside.json", R"({"identifier": "outside"})");
    write("outside-pins.json", R"({"version": "1.0", "pins": []})");
    // A complete, empty mesh, so that a refusal cannot come from a malformed model file.
    write("outside.ply", "ply\nformat ascii 1.0\nelement vertex 0\nelement face 0\nend_header\n");
    write("outside.png", std::string(std::begin(seriesTestPng), std::end(seriesTestPng)));
    const zemIO::cUNCPath heart = folder("ds/heart");
    // The use is a function so that nothing is built until the loop calls it inside its try block;
    // run while the table is filled, the exception would escape the test.
    struct sCase {
        const char* name;
        std::function<void()> use;
        std::string entry;
    };
    // The pins and series cases need only construct their object. The model and thumbnail cases go
    // on to ask for the file.
    const sCase cases[] = {
        {"pins", [&] { cProsection(json11::Json::object{{"pins", "../../outside-pins.json"}}, heart); },
         "../../outside-pins.json"},
        {"absolute pins",
         [&] {
             // An absolute path to an existing file, which must be refused just like one that
             // climbs out with "..".
             cProsection(json11::Json::object{{"pins", (mScratch / "outside-pins.json")}}, heart);
         },
         mScratch / "outside-pins.json"},
        {"model", [&] { cProsection(json11::Json::object{{"model", json11::Json::object{{"name", "../../outside.ply"}}}}, heart).load(nullptr, true); },
         "../../outside.ply"},
        {"thumbnail", [&] { (void)cProsection(json11::Json::object{{"thumbnail", "../../outside.png"}}, heart).getThumbnailImage(); },
         "../../outside.png"},
        {"prosection", [&] { cProsectionSeries series(source({zemIO::cUNCPath("../outside.json")})); }, "../outside.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.use();
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& error) {
            const std::string message = error.message.utf8();
            // The message must quote the name as it was written in the JSON or the path list, not
            // the location it resolves to.
            EXPECT_NE(message.find("'" + c.entry + "' names a file outside its folder"), std::string::npos) << message;
        }
    }
}

// Faults inside a readable pins file cost just the faulty entries: the series is still built. This
// differs from a pins file that is no JSON object, which throws.
TEST_F(cProsectionSeriesTest, SkipsMistypedPinsWithAWarningNamingTheFile) {
    write("ds/a.json", R"({"identifier": "a", "pins": "a-pins.json"})");
    write("ds/a-pins.json", R"({"pins": {"pinId": "p"}})");
    write("ds/b.json", R"({"identifier": "b", "pins": "b-pins.json"})");
    // The first and last elements are no objects and are skipped. The one between them must
    // survive, so reading goes on after a bad element.
    write("ds/b-pins.json", R"({"pins": [5, {"pinId": "kept", "structureId": 3}, null]})");
    write("ds/c.json", R"({"identifier": "c", "pins": "c-pins.json"})");
    write("ds/c-pins.json", R"({"version": "1.0"})");
    std::vector<std::string> warnings;
    // Added before the series is built, because the pins are read, and the warnings sent, during
    // construction.
    zemCore::cErrorProducer::globalErrorEvent().addListener(
        reinterpret_cast<std::uintptr_t>(&warnings), [&](std::shared_ptr<zemCore::cError> error) {
            EXPECT_EQ(error->severity(), 1);
            warnings.push_back(error->message().utf8());
        });
    const cProsectionSeries series(
        source({zemIO::cUNCPath("a.json"), zemIO::cUNCPath("b.json"), zemIO::cUNCPath("c.json")}));
    zemCore::cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(&warnings));

    std::vector<std::size_t> counts;
    for (const auto& prosection : series.getProsections()) {
        // Naming a pins file is enough to get a pin set, even when no pin could be read from it.
        ASSERT_TRUE(prosection->getPinSet());
        std::size_t count = 0;
        prosection->getPinSet()->forEachPin([&](const auto&) { ++count; });
        counts.push_back(count);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 0}));
    // One for a's member, one for each of b's two elements; c has no member.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find(mScratch / "ds/a-pins.json"), std::string::npos) << warnings[0];
    // Warnings arrive in the order of the paths, so the first belongs to a and the next two to b.
    for (std::size_t index : {1u, 2u})
        EXPECT_NE(warnings[index].find(mScratch / "ds/b-pins.json"), std::string::npos) << warnings[index];
}

}  // namespace
