/*
 * Runs pins through the real writer and the dataset's reader, and checks the round trip, the
 * refusal of other versions and a save that breaks off. The fixture installs a factory whose pin
 * set records what the reader loads, so readBack can hand those pins to the test. Reading needs
 * that factory in place before the dataset creates its pins. The failure test instead puts a
 * stream that throws partway between writePinFile and the atomic file stream.
 */
#include "scenes/pins/writePinFile.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/tests/PinTestSupport.h"

#include "volume/cDatasetObjectFactory.h"
#include "volume/cVolumeAppDataset.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cUNCPath.h"
#include "core/cExceptionBase.h"
#include "core/text/JsonText.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using zemVolumeApp::cPin;
using zemVolumeApp::PinSetType;
using namespace zemVolumeAppTest;

namespace {

// The dataset's pin set as the pins subsystem fills it: one pin per element.
class cPinFileTestSet : public zemVolumeApp::cMorphidexPinSetInterface {
public:
    void loadPins(const json11::Json& pins) override {
        for (const json11::Json& element : pins.array_items())
            this->pins.push_back(cPin::constructFromJson(PinSetType::Dataset, element));
    }
    std::vector<std::shared_ptr<cPin>> pins;
};

// Keeps the last pin set it made, so a test can inspect it after readBack's dataset has gone out
// of scope; set is null until the first request.
class cPinFileTestFactory : public zemVolumeApp::cDatasetObjectFactory {
public:
    std::shared_ptr<zemVolumeApp::cMorphidexPinSetInterface> makeDatasetPinSet(
        const zemCore::cString&, int, std::shared_ptr<zemVolumeApp::cVolumeAppDataset>) override {
        set = std::make_shared<cPinFileTestSet>();
        return set;
    }
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> makeProsectionSeries(
        const zemVolumeApp::sProsectionSeriesSource&) override {
        return nullptr;
    }
    std::shared_ptr<cPinFileTestSet> set;
};

class cPinFileTest : public testing::Test {
protected:
    void SetUp() override { zemVolumeApp::installDatasetObjectFactory(mFactory); }
    void TearDown() override { zemVolumeApp::installDatasetObjectFactory(nullptr); }

    // The pins that the dataset's reader makes of the value.
    std::vector<std::shared_ptr<cPin>> readBack(const json11::Json& value, const std::string& source) {
        auto dataset = std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
        // Has the factory make the set that readPinFile fills; without it mFactory->set would
        // still be null at the return below.
        dataset->createDatasetPins();
        zemVolumeApp::readPinFile(*dataset, value, zemCore::cString(source));
        return mFactory->set->pins;
    }

    // Binary mode keeps line endings as written, so comparisons are byte for byte. A file that
    // cannot be opened yields an empty string.
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::shared_ptr<cPinFileTestFactory> mFactory = std::make_shared<cPinFileTestFactory>();
    lumivorTesting::cScratchFolder mFolder;
};

std::vector<std::shared_ptr<cPin>> samplePins() {
    auto first = cPin::constructFromJson(
        PinSetType::User3D, parsePinTestJson(R"({"pinId": "one", "id": 5, "position": [1, 2, 3],
            "direction": [0, 1, 0], "color": [10, 20, 30], "label": {"name": "Femur", "isStructureText": true}})"));
    auto second = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    second->setLabel(zemCore::cString("Free"));
    second->setTextVisible(true);
    return {first, second};
}

}  // namespace

TEST_F(cPinFileTest, SavedFileReadsBackThroughTheDatasetReader) {
    const std::vector<std::shared_ptr<cPin>> pins = samplePins();
    const std::string path = mFolder / "pins.json";
    zemVolumeApp::savePinFile(zemIO::cUNCPath(zemCore::cString(path)), pins);

    const json11::Json value = zemCore::parseJsonUtf8(fileText(path));
    EXPECT_EQ(value["version"], json11::Json("1.0"));
    const auto back = readBack(value, path);
    ASSERT_EQ(back.size(), pins.size());
    for (std::size_t index = 0; index < pins.size(); ++index) {
        SCOPED_TRACE(index);
        // The samples are User3D pins; the type comes from the set that loads them, not from the
        // file.
        EXPECT_EQ(back[index]->getPinSetType(), PinSetType::Dataset);
        EXPECT_EQ(back[index]->toJson(true), pins[index]->toJson(true));
    }
}

TEST_F(cPinFileTest, ReaderRefusesOtherVersionsOfTheWrittenEnvelope) {
    for (const char* version : {"1.1", "0.9"}) {
        SCOPED_TRACE(version);
        // Starts from the writer's own output and changes just the version, so nothing else can
        // cause the refusal.
        json11::Json::object envelope = zemVolumeApp::makePinFileJson(samplePins()).object_items();
        envelope["version"] = version;
        try {
            readBack(envelope, "dev/pins.json");
            ADD_FAILURE() << "nothing thrown";
        } catch (const zemCore::cExceptionBase& error) {
            EXPECT_EQ(error.message.toStdString(), std::string("Invalid pin file version: expecting 1.0 - 1.0, found ") +
                                                        version + ". dev/pins.json");
        }
        // The set was made before readPinFile threw, so it can still be inspected; its emptiness
        // shows that the version is checked before any pin is loaded.
        EXPECT_TRUE(mFactory->set->pins.empty());
    }
}

namespace {

// Passes bytes on to the atomic stream until the limit, then fails as a
// full disk would.
class cFailingPinStream : public zemIO::cOutputStream {
public:
    cFailingPinStream(zemIO::cOutputStream& target, std::size_t limit) : mTarget(target), mLimit(limit) {}
    void close() override { mTarget.close(); }
    void flush() override {}
    std::size_t write(const unsigned char* bytes, std::size_t count) override {
        // With a limit of 20, a 300-byte write passes on 20 bytes and throws; a write of exactly
        // 20 succeeds and leaves 0, so the next non-empty one throws.
        if (count > mLimit) {
            mTarget.write(bytes, mLimit);
            throw std::runtime_error("disk full");
        }
        mLimit -= count;
        return mTarget.write(bytes, count);
    }
    std::int64_t getPosition() override { return -1; }
    std::int64_t setPosition(std::int64_t) override { return -1; }
    bool canSeek() const override { return false; }

private:
    zemIO::cOutputStream& mTarget;
    std::size_t mLimit;
};

}  // namespace

TEST_F(cPinFileTest, FailedSaveLeavesThePreviousFile) {
    const std::string path = mFolder / "pins.json";
    // One pin now, two in the failing save, so the two texts differ and a replaced file would be
    // noticed.
    zemVolumeApp::savePinFile(zemIO::cUNCPath(zemCore::cString(path)), {samplePins()[0]});
    const std::string previous = fileText(path);

    zemIO::cAtomicFileOutputStream atomic{zemIO::cUNCPath(zemCore::cString(path))};
    cFailingPinStream failing(atomic, 20);
    // The throw comes before writePinFile reaches close, so the atomic stream is never closed and
    // its target is not replaced; the stream is still alive at the comparison below.
    EXPECT_THROW(zemVolumeApp::writePinFile(failing, samplePins()), std::runtime_error);
    EXPECT_EQ(fileText(path), previous);
}
