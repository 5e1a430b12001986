// One frame of the 3D scene with the full sample dataset's models (all
// shown, the skin opaque, the three planes outlined, four labelled pins) drawn offscreen at
// 1920 x 1080 with 4x MSAA, beside the renderer's bare frame of the same
// triangles: every model's mesh written into one PLY, read back and drawn
// as render/dx11/bench/frameRate draws a model. Both use the framing
// camera of the merged mesh; each frame ends once its resolved picture can
// be read.

#include "scenes/c3DScene.h"

#include "scenes/cPlane.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"

#include "render/dx11/testing/ModelFrames.h"
#include "render/dx11/testing/OrganMesh.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/c3DImage.h"
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "geometry/cTriangleMesh.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cUNCPath.h"
#include "host/text/Json.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "termdb/cMorphidex.h"
#include "testing/SampleDataPaths.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class cBenchScene : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

class cBenchDataset : public zemVolumeApp::cVolumeAppDataset {
public:
    using cVolumeAppDataset::cVolumeAppDataset;
    bool isLoaded() const override { return true; }
};

struct sBenchInputs {
    std::shared_ptr<cBenchDataset> dataset;
    std::shared_ptr<ulkGeometry::cTriangleMesh> merged;
};

// The full sample dataset loaded as the application loads it, and its
// models' triangles through one PLY file.
sBenchInputs& benchInputs() {
    static sBenchInputs inputs = [] {
        sBenchInputs made;
        const auto folder =
            zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27", zemTest::SampleSet::Full);
        std::ifstream in(folder / "lumivor-dataset.json");
        std::string error;
        made.dataset = std::make_shared<cBenchDataset>(
            json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error),
            std::make_shared<zemIO::cFileInputStreamProducer>(zemIO::cUNCPath(zemCore::cString(folder.string() + "/"))));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        made.dataset->initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
        made.dataset->loadVolumes(nullptr);
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
        made.dataset->loadModels(nullptr);
        zemVolumeApp::installDatasetObjectFactory(nullptr);

        std::vector<std::shared_ptr<zemVolumeApp::cMeshModel>> models = made.dataset->getModels();
        if (made.dataset->getSkinModel()) models.push_back(made.dataset->getSkinModel());
        auto merged = std::make_shared<ulkGeometry::cTriangleMesh>();
        for (const auto& model : models) {
            model->setVisible(true);
            const auto& mesh = *model->getTriangleMeshNode()->mesh();
            const auto base = static_cast<std::uint32_t>(merged->vertices().count());
            for (std::uint64_t i = 0; i < mesh.vertices().count(); ++i) merged->vertices().append(mesh.vertices().at(i));
            for (std::uint64_t i = 0; i < mesh.triangles().count(); ++i) {
                const auto& t = mesh.triangles().at(i);
                if (t.isDeleted()) continue;
                merged->triangles().append({base + t.index[0], base + t.index[1], base + t.index[2]});
            }
        }
        const auto ply = std::filesystem::temp_directory_path() / "lumivor-scene3d-bench.ply";
        renderBench::writeBinaryPly(*merged, ply.string());
        made.merged = renderBench::readPly(ply.string());
        std::filesystem::remove(ply);
        return made;
    }();
    return inputs;
}

void sceneFrame(benchmark::State& state) {
    sBenchInputs& inputs = benchInputs();
    auto scene = std::make_shared<cBenchScene>();
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> planes;
    for (int axis = 0; axis < 3; ++axis) {
        planes.push_back(std::make_shared<zemVolumeApp::cPlane>(axis, zemVolumeApp::planeColorForAxis(axis),
                                                                zemVolumeApp::axisNameForAxis(axis),
                                                                zemCore::cString()));
        planes.back()->setDrawState(zemVolumeApp::PlaneDrawState::Outlined);
        scene->addPlane(planes.back());
    }
    scene->setDataset(inputs.dataset);
    scene->setSkinOpacity(1.0f);
    // A few user pins with labels about the head.
    auto pins = std::make_shared<zemVolumeApp::cPinSet>("User3DPins", zemVolumeApp::PinSetType::User3D, nullptr,
                                                        inputs.dataset);
    const auto bounds = inputs.merged->bounds(true);
    const zemMath::Vector3<float> centre = (bounds.minimum + bounds.maximum) * 0.5f;
    const zemMath::Vector3<float> size = bounds.maximum - bounds.minimum;
    for (int i = 0; i < 4; ++i) {
        auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 0, nullptr);
        pin->setPosition(centre + zemMath::Vector3<float>((i - 1.5f) * 0.2f * size.x, 0.0f, 0.45f * size.z));
        pin->setLabel(zemCore::cString("Pin ") + zemCore::cString(std::to_string(i + 1)));
        pin->setVisible(true);
        pin->setTextVisible(true);
        pins->addPin(pin);
    }
    pins->addToScene(scene);
    scene->addPinSetGraph(pins);

    constexpr int width = renderBench::cModelFrames::Width, height = renderBench::cModelFrames::Height;
    zemGraphics::cDXTextureRenderTarget target({width, height}, 5, 4, true, false);
    auto renderer = zemGraphics::cDXRenderer::create();
    renderer->setContext(target.context());
    renderer->setHeadlightEnabled(true);
    auto root = zemGraphics::cSeparator::create(zemCore::cString("root"));
    root->addNode(renderBench::framingCamera(*inputs.merged, {width, height}));
    root->addNode(scene->getRootNode());
    renderBench::cPictureWait waitForPicture;
    const auto frame = [&] {
        scene->applyPlaneImages();
        scene->updateClipPlanes(0);
        target.beginRender();
        target.render(*renderer, root);
        target.endRender();
        waitForPicture(target);
    };
    // The first frames upload the meshes and draw the skin once nearly clear.
    frame();
    frame();
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(inputs.merged->triangleCount());
    state.counters["covered"] = renderBench::coveredShare(target.resultImage());
    scene->removePinSetGraph(pins);
    scene->setDataset(nullptr);
}

void bareFrame(benchmark::State& state) {
    sBenchInputs& inputs = benchInputs();
    renderBench::cModelFrames frames(inputs.merged, renderBench::ModelLook::Opaque, 4);
    frames.drawFrame();
    for (auto _ : state) frames.drawFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(inputs.merged->triangleCount());
    state.counters["covered"] = frames.coveredShare();
}

}  // namespace

BENCHMARK(bareFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(sceneFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
