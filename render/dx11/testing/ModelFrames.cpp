#include "render/dx11/testing/ModelFrames.h"

#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "render/dx11/cDXTexture.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <algorithm>
#include <cmath>

using namespace zemGraphics;
using namespace host;

namespace renderBench {

std::shared_ptr<cCamera> framingCamera(ulkGeometry::cTriangleMesh& mesh,
                                       const zemMath::Dimension2<int>& viewport) {
    const auto bounds = mesh.bounds(false);
    const zemMath::Vector3<float> centre = (bounds.minimum + bounds.maximum) * 0.5f;
    const zemMath::Vector3<float> half = (bounds.maximum - bounds.minimum) * 0.5f;
    auto camera = cCamera::create(ProjectionType::Perspective);
    const float slope = std::tan(camera->perspectiveViewAngle() / 2.0f);
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    const float distance = 1.05f * std::max(half.y / slope, half.x / (slope * aspect)) + half.z;
    const float radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    camera->setFarDistance(distance + 2.0f * radius);
    camera->setNearDistance(std::max(distance - 2.0f * radius, distance * 0.01f));
    camera->setPosition(centre + zemMath::Vector3<float>{0.0f, 0.0f, distance});
    camera->lookAt(centre, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    return camera;
}

namespace {

std::shared_ptr<cNode> modelScene(const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh, ModelLook look) {
    auto root = cSeparator::create();
    root->addNode(framingCamera(*mesh, {cModelFrames::Width, cModelFrames::Height}));
    auto faces = cFaceRenderOption::create();
    auto material = cMaterial::create();
    if (look == ModelLook::Opaque) {
        faces->faceCulling = FaceCulling::CW;
        faces->faceLighting = FaceLighting::Front;
        material->setColor({0.8f, 0.45f, 0.4f});
    } else {
        faces->faceCulling = FaceCulling::None;
        faces->faceLighting = FaceLighting::Both;
        material->setColor({0.9f, 0.6f, 0.5f});
        material->setTransparency(0.5f);
    }
    material->setSpecularColor({0.3f, 0.3f, 0.3f});
    material->setShininess(0.3f);
    root->addNode(faces);
    root->addNode(material);
    root->addNode(cTriangleMeshNode::create(mesh, zemCore::cString("model")));
    return root;
}

}  // namespace

cModelFrames::cModelFrames(const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh, ModelLook look, int samples)
    : mTarget({Width, Height}, 5, samples, true, false) {
    if (mesh->normals().count() == 0) mesh->computeVertexNormals();
    mRoot = modelScene(mesh, look);
    mRenderer->setContext(mTarget.context());
    mRenderer->setHeadlightEnabled(true);
    mRenderer->setTransparencyEnabled(look == ModelLook::OrderIndependent);
}

void cModelFrames::drawFrame() {
    mTarget.beginRender();
    mTarget.render(*mRenderer, mRoot);
    mTarget.endRender();
    waitForPicture();
}

double cModelFrames::coveredShare() {
    const zemImaging::cImage& image = mTarget.resultImage();
    std::size_t covered = 0;
    for (std::size_t at = 0; at < std::size_t{image.width()} * image.height(); ++at) {
        const std::uint8_t* p = image.data() + at * 4;
        if (p[0] != 0 || p[1] != 0 || p[2] != 0) ++covered;
    }
    return static_cast<double>(covered) / (static_cast<double>(image.width()) * image.height());
}

sTransparencyStatistics cModelFrames::transparency() const {
    return mRenderer->transparencyRenderer ? mRenderer->transparencyRenderer->statistics() : sTransparencyStatistics{};
}

void cModelFrames::waitForPicture() {
    auto& native = dynamic_cast<cNativeContext3DDX&>(*mTarget.context());
    ID3D11Texture2D* output = mTarget.outputContextTexture->texture2D.get();
    if (!mStaging) {
        D3D11_TEXTURE2D_DESC desc{};
        output->GetDesc(&desc);
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        desc.MiscFlags = 0;
        if (native.device()->CreateTexture2D(&desc, nullptr, mStaging.put()) != S_OK)
            throw zemCore::cExceptionBase(zemCore::cString("CreateTexture2D of the staging copy failed"));
    }
    native.immediateContext()->CopyResource(mStaging.get(), output);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (native.immediateContext()->Map(mStaging.get(), 0, D3D11_MAP_READ, 0, &mapped) != S_OK)
        throw zemCore::cExceptionBase(zemCore::cString("Map of the staging copy failed"));
    native.immediateContext()->Unmap(mStaging.get(), 0);
}

}  // namespace renderBench
