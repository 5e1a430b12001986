/*
 * Builds scenes from triangle meshes and draws them offscreen for benchmarks. Models come from a
 * dataset folder or as a single mesh; a scene gets a camera fitted to the bounds, face options,
 * materials and mesh nodes, and cModelFrames renders it into its target. cPictureWait makes the
 * processor wait until the graphics processor has finished a picture, and coveredShare tells how
 * much of a picture was drawn on.
 */
#include "render/dx11/testing/ModelFrames.h"

#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "geometry/cIvMeshIO.h"
#include "geometry/cObjMeshIO.h"
#include "io/cFile.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cURI.h"
#include "io/nativePath.h"
#include "render/dx11/cDXTexture.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "system/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>

using namespace zemGraphics;
using namespace host;

namespace renderBench {

// Places the camera on the +z side of the centre, looking at it with +y up, at the distance where
// the x-y extent fills the view with a 5 % margin.
std::shared_ptr<cCamera> framingCamera(ulkGeometry::cTriangleMesh& mesh,
                                       const zemMath::Dimension2<int>& viewport) {
    const auto bounds = mesh.bounds(false);
    const zemMath::Vector3<float> centre = (bounds.minimum + bounds.maximum) * 0.5f;
    const zemMath::Vector3<float> half = (bounds.maximum - bounds.minimum) * 0.5f;
    auto camera = cCamera::create(ProjectionType::Perspective);
    // The tangent of half the view angle is the half height seen at distance 1; times the aspect
    // ratio it is the half width.
    const float slope = std::tan(camera->perspectiveViewAngle() / 2.0f);
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    // The larger of the two fits decides. With slope 1, aspect 2 and half sizes 3, 1 and 0.5, the
    // width needs 3 / 2 = 1.5 and the height 1, so the distance is 1.05 * 1.5 + 0.5 = 2.075.
    // Adding half.z measures the fit from the face of the box nearest the camera.
    const float distance = 1.05f * std::max(half.y / slope, half.x / (slope * aspect)) + half.z;
    const float radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    camera->setFarDistance(distance + 2.0f * radius);
    // Two radii in front of the centre can lie behind the camera, as in that example (2.075 -
    // 6.4). A perspective projection needs a positive near distance, so it stays at 1 % of the
    // distance or more.
    camera->setNearDistance(std::max(distance - 2.0f * radius, distance * 0.01f));
    camera->setPosition(centre + zemMath::Vector3<float>{0.0f, 0.0f, distance});
    camera->lookAt(centre, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    return camera;
}

namespace {

std::shared_ptr<cNode> modelScene(const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh, ModelLook look) {
    // Qualified: the view benchmark builds this file in one unit with code
    // that also sees the ui's separator widget.
    auto root = zemGraphics::cSeparator::create();
    root->addNode(framingCamera(*mesh, {cModelFrames::Width, cModelFrames::Height}));
    auto faces = cFaceRenderOption::create();
    auto material = cMaterial::create();
    if (look == ModelLook::Opaque) {
        faces->faceCulling = FaceCulling::CW;
        faces->faceLighting = FaceLighting::Front;
        material->setColor({0.8f, 0.45f, 0.4f});
    } else {
        // Through a half-transparent front the back faces can be seen as well, so they are neither
        // culled nor left unlit.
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

// A camera in front of the bounds (on +y) looking at their centre, -z up,
// their x-z extent filling the view with a 5 % margin.
std::shared_ptr<cCamera> frontCamera(const zemMath::cBoundingBox<float>& bounds, const zemMath::Dimension2<int>& viewport) {
    const zemMath::Vector3<float> centre = (bounds.minimum + bounds.maximum) * 0.5f;
    const zemMath::Vector3<float> half = (bounds.maximum - bounds.minimum) * 0.5f;
    auto camera = cCamera::create(ProjectionType::Perspective);
    const float slope = std::tan(camera->perspectiveViewAngle() / 2.0f);
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    // The same fit as in framingCamera with the axes exchanged: z is the height of the picture and
    // y the depth towards the camera.
    const float distance = 1.05f * std::max(half.z / slope, half.x / (slope * aspect)) + half.y;
    const float radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    camera->setFarDistance(distance + 2.0f * radius);
    // Keeps the near distance positive for bounds that are large compared with the distance.
    camera->setNearDistance(std::max(distance - 2.0f * radius, distance * 0.01f));
    camera->setPosition(centre + zemMath::Vector3<float>{0.0f, distance, 0.0f});
    camera->lookAt(centre, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f});
    return camera;
}

std::shared_ptr<cNode> datasetScene(const std::vector<sSceneModel>& models) {
    // The bounds start from the first model, so there must be one.
    if (models.empty()) throw zemCore::cExceptionBase(zemCore::cString("A scene of no models"));
    zemMath::cBoundingBox<float> bounds = models.front().mesh->bounds(false);
    for (const sSceneModel& model : models) {
        const auto box = model.mesh->bounds(false);
        // The box grows to the union of the models' boxes, so that one camera frames them
        // together.
        bounds.minimum = zemMath::Vector3<float>{std::min(bounds.minimum.x, box.minimum.x),
                                                 std::min(bounds.minimum.y, box.minimum.y),
                                                 std::min(bounds.minimum.z, box.minimum.z)};
        bounds.maximum = zemMath::Vector3<float>{std::max(bounds.maximum.x, box.maximum.x),
                                                 std::max(bounds.maximum.y, box.maximum.y),
                                                 std::max(bounds.maximum.z, box.maximum.z)};
    }
    auto root = zemGraphics::cSeparator::create();
    root->addNode(frontCamera(bounds, {cModelFrames::Width, cModelFrames::Height}));
    auto faces = cFaceRenderOption::create();
    faces->faceCulling = FaceCulling::CW;
    faces->faceLighting = FaceLighting::Front;
    root->addNode(faces);
    for (const sSceneModel& model : models) {
        // Each model has a separator of its own, which keeps its material from reaching the models
        // after it. The camera and the face options on the root serve them all.
        auto group = zemGraphics::cSeparator::create();
        auto material = cMaterial::create();
        material->setColor(model.colour);
        material->setSpecularColor({0.3f, 0.3f, 0.3f});
        material->setShininess(0.3f);
        group->addNode(material);
        group->addNode(cTriangleMeshNode::create(model.mesh, zemCore::cString("model")));
        root->addNode(group);
    }
    return root;
}

}  // namespace

// Reads the model files of a folder and gives each a colour; models.json names the id of the skin
// model. Subfolders are not searched.
std::vector<sSceneModel> readDatasetModels(const std::string& folder) {
    const zemIO::cFile description(zemIO::locationFromNativePath((std::filesystem::path(folder) / "models.json").string()));
    const int skinId = zemUtilities::readJsonFile(description)["skinModelId"].int_value();

    struct sFile {
        int id;
        std::string name;
    };
    std::vector<sFile> files;
    // The whole name must match: "m1234.iv" and "m12345.obj" do, "m123.iv" and "m1234.iv.bak" do
    // not. At most five digits also keep std::stoi within range.
    const std::regex modelName(R"(m(\d{4,5})\.(iv|obj))");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, modelName)) files.push_back({std::stoi(match[1].str()), name});
    }
    // The skin first, then the regions by id.
    std::sort(files.begin(), files.end(), [skinId](const sFile& a, const sFile& b) {
        // False sorts before true, so the skin's pair comes first: with skin 1200, the ids 1100,
        // 1200 and 1300 become 1200, 1100, 1300. Sorting also makes the result independent of the
        // order in which the directory lists its entries.
        return std::make_pair(a.id != skinId, a.id) < std::make_pair(b.id != skinId, b.id);
    });

    zemIO::cFileInputStreamProducer producer(zemIO::locationFromNativePath(folder, true));
    std::vector<sSceneModel> models;
    for (const sFile& file : files) {
        auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
        const zemCore::cString name(file.name.c_str());
        if (file.name.ends_with(".iv"))
            ulkGeometry::cIvMeshIO::read(*mesh, producer, name);
        else
            ulkGeometry::cObjMeshIO::read(*mesh, producer, name);
        mesh->unifyVertexIndices();
        // Normals from the file are kept; only a mesh without them gets computed ones.
        if (mesh->normals().count() == 0) mesh->computeVertexNormals();
        // Hues spread by the golden angle, so that neighbouring ids differ.
        const float hue = std::fmod(static_cast<float>(file.id) * 0.618034f, 1.0f);
        const auto channel = [hue](float offset) {
            // The three channels are cosines a third of a turn apart, each between 0.05 and 0.85,
            // so no model comes out black, which coveredShare would take for background.
            return 0.45f + 0.4f * std::cos(6.2831853f * (hue + offset));
        };
        const zemMath::Color3<float> colour = file.id == skinId
                                                  ? zemMath::Color3<float>{0.85f, 0.65f, 0.55f}
                                                  : zemMath::Color3<float>{channel(0.0f), channel(1.0f / 3.0f),
                                                                           channel(2.0f / 3.0f)};
        models.push_back({std::move(mesh), colour});
    }
    return models;
}

cModelFrames::cModelFrames(const std::vector<sSceneModel>& models, int samples)
    : mTarget({Width, Height}, 5, samples, true, false) {
    mRoot = datasetScene(models);
    mRenderer->setContext(mTarget.context());
    mRenderer->setHeadlightEnabled(true);
    // The materials of a dataset scene are given no transparency, so the renderer's handling of it
    // stays off.
    mRenderer->setTransparencyEnabled(false);
}

cModelFrames::cModelFrames(const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh, ModelLook look, int samples)
    : mTarget({Width, Height}, 5, samples, true, false) {
    // This changes the caller's mesh, which is shared and not copied. It comes before modelScene
    // hands the mesh to its node.
    if (mesh->normals().count() == 0) mesh->computeVertexNormals();
    mRoot = modelScene(mesh, look);
    mRenderer->setContext(mTarget.context());
    mRenderer->setHeadlightEnabled(true);
    // Only the OrderIndependent look turns this on, although modelScene gives a half-transparent
    // material to every look except Opaque.
    mRenderer->setTransparencyEnabled(look == ModelLook::OrderIndependent);
}

void cModelFrames::drawFrame() {
    mTarget.beginRender();
    mTarget.render(*mRenderer, mRoot);
    mTarget.endRender();
    // Submitting a frame does not wait for it to be drawn. The wait comes after endRender, so that
    // it covers the whole frame.
    mWaitForPicture(mTarget);
}

// The qualification is needed: inside the class the plain name finds this member and not the free
// function.
double cModelFrames::coveredShare() { return renderBench::coveredShare(mTarget.resultImage()); }

sTransparencyStatistics cModelFrames::transparency() const {
    // Without a transparency renderer the statistics are default ones.
    return mRenderer->transparencyRenderer ? mRenderer->transparencyRenderer->statistics() : sTransparencyStatistics{};
}

double coveredShare(const zemImaging::cImage& picture) {
    std::size_t covered = 0;
    // Widening the width first makes the product a std::size_t, so large pictures do not overflow
    // a 32-bit count.
    for (std::size_t at = 0; at < std::size_t{picture.width()} * picture.height(); ++at) {
        const std::uint8_t* p = picture.data() + at * 4;
        // Any colour other than pure black counts as covered, and the fourth byte is ignored. In a
        // picture of 200 by 100, 5000 such pixels give 0.25.
        if (p[0] != 0 || p[1] != 0 || p[2] != 0) ++covered;
    }
    return static_cast<double>(covered) / (static_cast<double>(picture.width()) * picture.height());
}

// Waits by copying the output into a texture the processor can read and mapping it. The
// dynamic_cast throws std::bad_cast for a target whose context is not a Direct3D one.
void cPictureWait::operator()(cDXTextureRenderTarget& target) {
    auto& native = dynamic_cast<cNativeContext3DDX&>(*target.context());
    ID3D11Texture2D* output = target.outputContextTexture->texture2D.get();
    // The staging texture is made at the first call and then reused. CopyResource needs equal
    // sizes and compatible formats, so one object should serve only targets that match its first.
    if (!mStaging) {
        D3D11_TEXTURE2D_DESC desc{};
        output->GetDesc(&desc);
        desc.Usage = D3D11_USAGE_STAGING;
        // A staging texture may have no bind flags, so those copied from the output are cleared.
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        desc.MiscFlags = 0;
        if (native.device()->CreateTexture2D(&desc, nullptr, mStaging.put()) != S_OK)
            throw zemCore::cExceptionBase(zemCore::cString("CreateTexture2D of the staging copy failed"));
    }
    native.immediateContext()->CopyResource(mStaging.get(), output);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Map without the do-not-wait flag blocks until the copy is done, and with it the drawing
    // queued before it. The mapped data is not read; the wait is all that is wanted.
    if (native.immediateContext()->Map(mStaging.get(), 0, D3D11_MAP_READ, 0, &mapped) != S_OK)
        throw zemCore::cExceptionBase(zemCore::cString("Map of the staging copy failed"));
    native.immediateContext()->Unmap(mStaging.get(), 0);
}

}  // namespace renderBench
