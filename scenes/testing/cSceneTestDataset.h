#pragma once

#include "volume/cDatasetObjectFactory.h"
#include "volume/cVolumeAppDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "core/math/Quaternion.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zemVolumeAppTest {

// The dataset class of the scene tests: whether its models count as loaded
// is the test's to say (a product dataset answers from its load state).
class cSceneTestVolumeAppDataset : public zemVolumeApp::cVolumeAppDataset {
public:
    using cVolumeAppDataset::cVolumeAppDataset;
    bool isLoaded() const override { return modelsLoaded; }
    bool modelsLoaded = false;
};

// A small dataset for the scene tests, written to a scratch folder and
// loaded as the application loads one: a 16^3 signed 16-bit colour volume
// (voxel value x + 16 y + 256 z), a 16^3 mask of eight 8^3 octants labelled
// 1 to 8 (x fastest), two cube models (object 1, structure 12, a cube of
// edge 4 centred at (4, 4, 4); object 2, structure 40, centred at (12, 12,
// 12)), and the planes' transform given. The factory makes the dataset's
// pin set; it is installed while the dataset loads. The identifier names the
// dataset; with a skin, a third model (object 3, a cube of edge 14 about
// (8, 8, 8)) is the dataset's skin.
class cSceneTestDataset {
public:
    cSceneTestDataset(std::shared_ptr<zemVolumeApp::cDatasetObjectFactory> factory,
                      const zemVolumeApp::cVolumeAppDataset::Transform& planes,
                      const std::string& identifier = "scene-test", bool withSkin = false) {
        using namespace zemImagingTest;
        std::vector<std::int16_t> colours;
        for (int z = 0; z < 16; ++z)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) colours.push_back(static_cast<std::int16_t>(x + 16 * y + 256 * z));
        writeFixtureFile(mFolder / "color.vol", signed16VolumeFile(colours, 16, 16, 16));

        sHeaderFields mask;
        mask.version = 2;
        mask.size[0] = mask.size[1] = mask.size[2] = 16;
        Bytes maskFile = typedHeader(mask);
        for (std::uint16_t label = 1; label <= 8; ++label) appendWords(maskFile, {0, label}, true);
        writeFixtureFile(mFolder / "labels.vol", maskFile);

        writeFixtureFile(mFolder / "models/m0001.iv", cubeModelText(4.0f));
        writeFixtureFile(mFolder / "models/m0002.iv", cubeModelText(12.0f));
        if (withSkin) writeFixtureFile(mFolder / "models/m0003.iv", cubeModelText(8.0f, 14.0f));
        writeFixtureFile(mFolder / "models/models.json", std::string(withSkin ? R"({"skinModelId": 3})" : "{}"));
        writeFixtureFile(mFolder / "map.json", std::string(R"({"12": 1, "40": 2})"));

        dataset = std::make_shared<cSceneTestVolumeAppDataset>(
            parseFixtureJson(R"({"identifier": ")" + identifier + R"(", "colorVolumes": ["color.vol"],
                                 "maskVolume": "labels.vol", "models": "models/models.json",
                                 "structureIdentifiableObjectIdMap": "map.json"})"),
            folderProducer(mFolder.path()));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        dataset->initStateModels(zemMorphidex::cMorphidex::create(parseFixtureJson(
                                     R"([{"id": 12, "name": "Femur"}, {"id": 40, "name": "Tibia"}])")),
                                 objects, false);
        EXPECT_TRUE(dataset->loadVolumes(nullptr));
        zemVolumeApp::installDatasetObjectFactory(std::move(factory));
        dataset->loadModels(nullptr);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        dataset->setPlaneTransform(planes);
    }

    // An Inventor-style cube of the edge about (c, c, c).
    static std::string cubeModelText(float c, float edge = 4.0f) {
        const float lo = c - edge / 2.0f, hi = c + edge / 2.0f;
        char text[512];
        std::snprintf(text, sizeof text,
                      "#Inventor V2.1 ascii\n\nSeparator {\n  Coordinate3 { point [ %g %g %g, %g %g %g, %g %g %g, "
                      "%g %g %g, %g %g %g, %g %g %g, %g %g %g, %g %g %g ] }\n"
                      "  IndexedFaceSet { coordIndex [ 0, 2, 1, -1, 0, 3, 2, -1, 4, 5, 6, -1, 4, 6, 7, -1, "
                      "0, 1, 5, -1, 0, 5, 4, -1, 3, 7, 6, -1, 3, 6, 2, -1, 0, 4, 7, -1, 0, 7, 3, -1, "
                      "1, 2, 6, -1, 1, 6, 5, -1 ] }\n}\n",
                      lo, lo, lo, hi, lo, lo, hi, hi, lo, lo, hi, lo, lo, lo, hi, hi, lo, hi, hi, hi, hi, lo, hi, hi);
        return text;
    }

    lumivorTesting::cScratchFolder mFolder;
    std::shared_ptr<cSceneTestVolumeAppDataset> dataset;
};

}  // namespace zemVolumeAppTest
