/*
 * Writes two small prosection datasets to a scratch folder, loads them through a caller's dataset
 * manager and keeps the resulting series for tests to look things up in. The constructor does all
 * the work in a fixed order: model, description, pin and thumbnail files first, then the dataset
 * files that name them, then opening and loading, and last the binding of pins to structures,
 * which needs the loaded pins. The series are shared with the manager, and their order follows the
 * order of insertion.
 */
#pragma once

#include "scenes/cScenesObjectFactory.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/prosections/cProsectionSeries.h"
#include "volume/cDatasetManager.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cLumivorDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "termdb/cMorphidex.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "io/cUNCPath.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest {

// A picture of the size, shaded from the colour at the left to black at the
// right, written as a PNG.
inline void writeThumbnail(const std::filesystem::path& path, unsigned width, unsigned height, std::uint8_t red,
                           std::uint8_t green, std::uint8_t blue) {
    // The picture may be the first file in its folder, so the folder is made here.
    std::filesystem::create_directories(path.parent_path());
    zemImaging::cImage image(zemImaging::RowOrder::TopDown, {width, height}, zemImaging::PixelFormat::BGRA, 0);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // Rows are addressed through rowBytes, which may be larger than width * 4.
            std::uint8_t* pixel = image.data() + y * image.rowBytes() + x * 4;
            // Multiplying before dividing keeps the integer steps fine. For a width of 320 the
            // shade is 255 at x = 0, 175 at x = 160 and 96 at x = 319, so the right edge still
            // keeps over a third of the colour.
            const unsigned shade = 255 - 160 * x / width;
            // BGRA puts blue first. The product is at most 255 * 255, so each result fits a byte:
            // a red of 200 at shade 175 becomes 137.
            pixel[0] = static_cast<std::uint8_t>(blue * shade / 255);
            pixel[1] = static_cast<std::uint8_t>(green * shade / 255);
            pixel[2] = static_cast<std::uint8_t>(red * shade / 255);
            pixel[3] = 255;
        }
    zemImaging::writeImageToPath(image, zemCore::cString(path.string().c_str()), 0);
}

// Two prosection datasets read through a dataset manager, as the program
// reads them. Series 0 "Thorax" (a 640 x 360 thumbnail):
//   /             Overview ("The whole chest")
//   /Heart/       Heart ("Four chambers", a 320 x 180 thumbnail, two pins),
//                 Valves ("Of the heart: ...", long enough to wrap and trim)
//   /Heart/Vessels/  Aorta ("Great artery", a thumbnail file that is missing)
//   /Lungs/       Left Lung ("Two lobes")
// The heart's pins stand on 12 "Left Ventricle" and 40 "Right Atrium".
// Series 1 "Limbs" (no thumbnail, no directory tree): Arm ("Upper limb"),
// Palm ("Heart line").
class cProsectionSeriesFixture {
public:
    // The manager should come without prosection series of its own: everything it lists is
    // collected below, so earlier ones would shift the indices and break the final count of two.
    explicit cProsectionSeriesFixture(Lumivor::cDatasetManager& manager) {
        using zemImagingTest::writeFixtureFile;
        const std::filesystem::path thorax = mScratch / "thorax";
        // One triangle in OBJ form, whose face indices count from 1. Each prosection gets its own
        // copy, named after its identifier.
        const std::string triangle = "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n";
        // Writes the model and the description of one prosection. The texts go into the JSON
        // unescaped, so they must not contain quotes or backslashes. The extra part lands behind
        // the model's closing brace and has to be empty or start with a comma.
        const auto prosection = [&](const std::filesystem::path& folder, const std::string& id, const std::string& name,
                                    const std::string& description, const std::string& extra) {
            writeFixtureFile(folder / (id + ".obj"), triangle);
            writeFixtureFile(folder / (id + ".json"),
                             R"({"identifier": ")" + id + R"(", "name": ")" + name + R"(", "description": ")" +
                                 description + R"(", "model": {"name": ")" + id + R"(.obj"})" + extra + "}");
        };
        prosection(thorax, "overview", "Overview", "The whole chest", "");
        // Of the three files named here, the thumbnail and the pins are written below, while
        // shared/heart.json is only named.
        prosection(thorax, "heart", "Heart", "Four chambers",
                   R"(, "thumbnail": "heart.png", "pins": "heart-pins.json", "datasetSharedState": "shared/heart.json")");
        writeThumbnail(thorax / "heart.png", 320, 180, 200, 60, 60);
        // Neither label has a name, so the names have to come from structures 12 and 40 once the
        // pins are bound. One label is visible and one hidden, which covers both cases.
        writeFixtureFile(thorax / "heart-pins.json", std::string(R"({"version": "1.0", "pins": [
            {"pinId": "H-1", "structureId": 12, "label": {"visible": true}, "visible": true},
            {"pinId": "H-2", "structureId": 40, "label": {"visible": false}, "visible": true}]})"));
        prosection(thorax, "valves", "Valves",
                   "Of the heart: the mitral, tricuspid, aortic and pulmonary valves seen from above with their cusps, "
                   "chordae tendineae and papillary muscles, once both atria and the great arteries are removed; the "
                   "coronary arteries are traced from their origins over the surface of both ventricles down to "
                   "the apex, and the conduction system is marked in colour along the septum",
                   "");
        prosection(thorax, "aorta", "Aorta", "Great artery", R"(, "thumbnail": "missing.png")");
        prosection(thorax, "lung", "Left Lung", "Two lobes", "");
        writeThumbnail(thorax / "thorax.png", 640, 360, 60, 120, 200);
        // The flat list names description files, while the directory tree refers to prosections by
        // identifier, without .json. All five appear once in each, so a prosection added to one
        // belongs in the other too.
        writeFixtureFile(thorax / "lumivor-dataset.json", std::string(R"({"identifier": "org.thorax", "name": "Thorax",
            "description": "Prepared specimens of the chest", "version": "1.0", "thumbnail": "thorax.png",
            "prosections": ["overview.json", "heart.json", "valves.json", "aorta.json", "lung.json"],
            "directory": {"prosections": ["overview"], "directories": [
                {"name": "Heart", "prosections": ["heart", "valves"],
                 "directories": [{"name": "Vessels", "prosections": ["aorta"]}]},
                {"name": "Lungs", "prosections": ["lung"]}]}})"));

        const std::filesystem::path limbs = mScratch / "limbs";
        prosection(limbs, "arm", "Arm", "Upper limb", "");
        // This description shares the word Heart with the first series, while the name does not,
        // so a search for it matches here by description alone.
        prosection(limbs, "palm", "Palm", "Heart line", "");
        writeFixtureFile(limbs / "lumivor-dataset.json", std::string(R"({"identifier": "org.limbs", "name": "Limbs",
            "description": "The arm and the hand", "version": "1.0", "prosections": ["arm.json", "palm.json"]})"));

        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeApp::cScenesObjectFactory>());
        // Each dataset is inserted at the current count, that is at the end, which makes Thorax
        // series 0 and Limbs series 1.
        for (const auto& folder : {thorax, limbs})
            manager.insertDataset(std::shared_ptr<Lumivor::cLumivorDataset>(Lumivor::cLumivorDataset::open(
                                      zemIO::cUNCPath(zemCore::cString((folder / "lumivor-dataset.json").string())))),
                                  manager.getDatasets().size());
        // A failure is recorded but does not stop the constructor, so the global factory is still
        // cleared on the next line.
        EXPECT_EQ(manager.loadDatasets(nullptr), 0);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        // The pins take their names from the term database's structures.
        const auto terms = zemMorphidex::cMorphidex::create(zemImagingTest::parseFixtureJson(
            R"([{"id": 12, "name": "Left Ventricle"}, {"id": 40, "name": "Right Atrium"}])"));
        for (const auto& each : manager.getProsectionSeries()) {
            // A series of another type would be kept as null, so the indices stay in step with the
            // manager's list.
            series.push_back(std::dynamic_pointer_cast<zemVolumeApp::cProsectionSeries>(each));
            each->bindPinStructures(terms);
        }
        EXPECT_EQ(series.size(), 2u);
    }

    // An index past the end throws std::out_of_range, which fails the test at the lookup.
    std::shared_ptr<zemVolumeApp::cProsection> prosection(std::size_t index, const char* identifier) const {
        return series.at(index)->findProsection(zemCore::cString(identifier));
    }

    // Declared before series and so destroyed after it, which keeps the folder for as long as the
    // fixture holds the series.
    lumivorTesting::cScratchFolder mScratch;
    std::vector<std::shared_ptr<zemVolumeApp::cProsectionSeries>> series;
};

}  // namespace LumivorTest
