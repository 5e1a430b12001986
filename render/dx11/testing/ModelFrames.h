#pragma once

#include "core/math/Dimension2.h"
#include "geometry/cTriangleMesh.h"
#include "render/cTransparencyRenderer.h"
#include "render/dx11/cComRef.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"

#include <memory>

namespace zemGraphics {
class cCamera;
class cNode;
}  // namespace zemGraphics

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

    void drawFrame();
    // Share of the pixels that are not the clear colour, to tell a frame
    // that drew nothing from a fast one.
    double coveredShare();
    zemGraphics::sTransparencyStatistics transparency() const;

private:
    void waitForPicture();

    zemGraphics::cDXTextureRenderTarget mTarget;
    std::unique_ptr<zemGraphics::cDXRenderer> mRenderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<zemGraphics::cNode> mRoot;
    zemGraphics::cComRef<host::ID3D11Texture2D> mStaging;
};

}  // namespace renderBench
