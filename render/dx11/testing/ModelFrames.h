#pragma once

#include "core/math/Dimension2.h"
#include "geometry/cTriangleMesh.h"
#include "render/cTransparencyRenderer.h"
#include "render/dx11/cComRef.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"

#include <memory>
#include <string>
#include <vector>

namespace zemGraphics {
class cCamera;
class cNode;
}  // namespace zemGraphics

namespace zemImaging {
class cImage;
}

namespace renderBench {

// How a model is drawn in the frame benchmarks.
enum class ModelLook {
    // One material, back faces culled.
    Opaque,
    // Half transparent, both faces lit, through the fragment lists.
    OrderIndependent,
    // The same through ordinary blending in drawing order.
    Blended,
};

// The camera of the frame benchmarks and of the comparison script beside
// them (render/dx11/bench/vtk_frames.py computes the same): 45 degrees
// high, looking down -z at the centre of the model's bounds, their x-y
// extent filling the view with a 5 % margin.
std::shared_ptr<zemGraphics::cCamera> framingCamera(ulkGeometry::cTriangleMesh& mesh,
                                                    const zemMath::Dimension2<int>& viewport);

// Waits for a frame drawn into the target: returns once a staging copy of
// its resolved picture is mapped. Keeps the staging texture between frames.
class cPictureWait {
public:
    void operator()(zemGraphics::cDXTextureRenderTarget& target);

private:
    zemGraphics::cComRef<host::ID3D11Texture2D> mStaging;
};

// Share of the picture's pixels that are not the clear colour, to tell a
// frame that drew nothing from a fast one.
double coveredShare(const zemImaging::cImage& picture);

// One model of a scene of several, drawn opaque in its own colour.
struct sSceneModel {
    std::shared_ptr<ulkGeometry::cTriangleMesh> mesh;
    zemMath::Color3<float> colour;
};

// The models of a dataset's models folder given by its native path: every
// "m%04d.iv" and "m%04d.obj" file, by the readers and with the unified
// vertices the model loader gives them, in ascending id, the skin (the
// "skinModelId" of the folder's "models.json") first; regions in colours of
// their own, the skin in a skin tone.
std::vector<sSceneModel> readDatasetModels(const std::string& folder);

// Frames of one model drawn offscreen at 1920 x 1080, as a model view
// draws them: the camera above, the headlight, one material. Each frame is
// waited for: drawFrame returns once a staging copy of the resolved
// picture is mapped. Main thread only.
class cModelFrames {
public:
    static constexpr int Width = 1920;
    static constexpr int Height = 1080;

    // Gives the mesh vertex normals when it has none.
    cModelFrames(const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh, ModelLook look, int samples);
    // Several opaque models, back faces culled, seen from the front of a
    // dataset's body (+y, anterior, with -z, superior, up), their x-z
    // extent filling the view with a 5 % margin.
    cModelFrames(const std::vector<sSceneModel>& models, int samples);

    void drawFrame();
    double coveredShare();
    zemGraphics::sTransparencyStatistics transparency() const;
    // On by default, as in a model view.
    void setOcclusionCulling(bool on) { mRenderer->occlusionCulling = on; }
    const zemGraphics::sOcclusionStatistics& occlusion() const { return mRenderer->statistics(); }

private:
    zemGraphics::cDXTextureRenderTarget mTarget;
    std::unique_ptr<zemGraphics::cDXRenderer> mRenderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<zemGraphics::cNode> mRoot;
    cPictureWait mWaitForPicture;
};

}  // namespace renderBench
