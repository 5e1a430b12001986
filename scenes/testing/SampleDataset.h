#pragma once

#include "scenes/testing/cPinlessDatasetObjectFactory.h"

#include "volume/cDatasetObjectFactory.h"
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"

#include "termdb/cMorphidex.h"

#include "io/cFileInputStreamProducer.h"
#include "io/cUNCPath.h"

#include "host/text/Json.h"

#include "testing/SampleDataPaths.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace zemVolumeAppTest {

// The sample dataset as a loaded one, for benchmarks and tests that draw it.
class cLoadedSampleDataset : public zemVolumeApp::cVolumeAppDataset {
public:
    using cVolumeAppDataset::cVolumeAppDataset;
    bool isLoaded() const override { return true; }
};

// The sample dataset of the set, with its volumes and models loaded as the
// application loads them (without dataset pins), every model shown; null
// when its description cannot be read.
inline std::shared_ptr<cLoadedSampleDataset> loadSampleDataset(zemTest::SampleSet set) {
    const auto folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27", set);
    std::ifstream in(folder / "lumivor-dataset.json");
    std::string error;
    const json11::Json description = json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
    if (!error.empty()) return nullptr;
    auto made = std::make_shared<cLoadedSampleDataset>(
        description,
        std::make_shared<zemIO::cFileInputStreamProducer>(zemIO::cUNCPath(zemCore::cString(folder.string() + "/"))));
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    made->initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
    made->loadVolumes(nullptr);
    zemVolumeApp::installDatasetObjectFactory(std::make_shared<cPinlessDatasetObjectFactory>());
    made->loadModels(nullptr);
    zemVolumeApp::installDatasetObjectFactory(nullptr);
    for (const auto& model : made->getModels()) model->setVisible(true);
    return made;
}

}  // namespace zemVolumeAppTest
