#pragma once

#include "app/views/cApplicationSceneServices.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cPlaneManager.h"
#include "app/views/testing/FullSampleDataset.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cQuietApplicationInterface.h"

#include "scenes/cKVR3DScene.h"
#include "scenes/cPlane.h"
#include "scenes/cSceneServices.h"
#include "volume/cApplicationInterface.h"
#include "volume/cLumivorDataset.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "render/dx11/testing/ModelFrames.h"
#include "scene/nodes/cStereoscopicCamera.h"
#include "geometry/cTriangleMesh.h"
#include "ui/testing/RecordingPeers.h"
#include "core/math/Color4.h"

#include "host/window/handles.h"

#include <memory>
#include <vector>

// The full sample's 3D view as the benchmarks that paint it set it up: what
// the view finds in the program, and the view itself, framed. The render
// benchmarks' framing camera (render/dx11/testing/ModelFrames.cpp) is
// compiled into their executables.
namespace LumivorTest {

// A quiet application interface, the label colours, the scene services, a
// plane manager with every plane outlined and the full sample dataset as the
// active one, in the store; the dataset. endFullSampleScene takes them back.
inline std::shared_ptr<Lumivor::cLumivorDataset> startFullSampleScene(Lumivor::cPropertyStore& store) {
    Lumivor::installApplicationInterface(std::make_shared<cQuietApplicationInterface>());
    store.setValue(Lumivor::KVRProperty::LabelBackgroundColor, zemMath::Color4<float>{0.4f, 0.4f, 0.4f, 0.8f});
    store.setValue(Lumivor::KVRProperty::LabelBorderColor, zemMath::Color4<float>{0.1f, 0.1f, 0.1f, 0.8f});
    Lumivor::installSceneServices(std::make_shared<Lumivor::cApplicationSceneServices>());
    const auto planes = std::make_shared<Lumivor::cPlaneManager>();
    store.setValue(Lumivor::KVRProperty::PlaneManager, planes);
    for (const auto& plane : planes->getPlanes()) plane->setDrawState(zemVolumeApp::PlaneDrawState::Outlined);
    const auto dataset = loadFullSampleDataset();
    store.setValue(Lumivor::KVRProperty::ActiveDataset, dataset);
    return dataset;
}

inline void endFullSampleScene(Lumivor::cPropertyStore& store) {
    store.remove(Lumivor::KVRProperty::ActiveDataset);
    Lumivor::installSceneServices(nullptr);
    Lumivor::installApplicationInterface(nullptr);
}

// The dataset's 3D view (the skin opaque) filling width x height in the
// shown root, its swap chain on the window, its camera framing every model.
inline std::shared_ptr<Lumivor::cModelSceneView> showFullSampleView(
    zemUITest::cTestContainer& root, const std::shared_ptr<Lumivor::cLumivorDataset>& dataset, int width, int height,
    host::HWND window) {
    auto view = std::make_shared<Lumivor::cModelSceneView>(
        std::vector<zemVolumeApp::PinSetType>{zemVolumeApp::PinSetType::Dataset, zemVolumeApp::PinSetType::User3D});
    view->setDataset(dataset);
    view->getScene()->setSkinOpacity(1.0f);
    root.insertComponent(view, zemUI::cContainer::kAppend);
    view->setBounds({0, 0, width, height});
    root.setDisplayable(true);
    dynamic_cast<zemUITest::cRecordingPeer&>(*view->getPeer()).giveWindow(96);
    auto& context = *view->getRenderContext();
    context.createSwapChain(window);
    context.setViewportSize({width, height});

    ulkGeometry::cTriangleMesh vertices = allModelVertices(*dataset);
    const auto framing = renderBench::framingCamera(vertices, {width, height});
    view->getStereoCamera()->setPerspectiveViewAngle(framing->perspectiveViewAngle());
    view->setCameraPose(framing->position(), framing->orientation(), framing->focalDistance);
    return view;
}

}  // namespace LumivorTest
