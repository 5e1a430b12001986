#pragma once

#include "host/gfx/d3d11.h"
#include "render/cOcclusionCuller.h"
#include "render/dx11/cComRef.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {

class cNativeContext3DDX;
class cShaderProgram;

// The device side of occlusion culling for cDXRenderer: tests boxes against
// the bound depth buffer with occlusion predicates, one per box, read
// together after the last (one flush of the device), and keeps a copy of
// the bound target's colour and depth for an opaque pass drawn again. Owned
// by its renderer; main thread only.
class cDXOcclusionTester {
public:
    cDXOcclusionTester();
    ~cDXOcclusionTester();

    // Draws the boxes' faces with no colour or depth writes, with a depth
    // test of less or equal and no culling, and gives each box's result
    // (non-zero: a sample passed). The rasterizer, depth and blend states
    // are put back.
    void test(cNativeContext3DDX& context, const std::vector<sOcclusionBox>& boxes, std::vector<std::uint8_t>& visible);
    // Copies the bound target and depth buffer into textures like them
    // (made again for another size or format), and the last saved back. The
    // copies of single-sample and of multisampled targets are kept apart, so
    // that a window switching between its two kinds of buffers (single-sample
    // frames while the camera moves) makes neither again.
    void save(cNativeContext3DDX& context);
    void restore(cNativeContext3DDX& context);

private:
    struct sCopy {
        cComRef<host::ID3D11Texture2D> source;
        cComRef<host::ID3D11Texture2D> copy;
    };
    struct sCopies {
        sCopy color;
        sCopy depth;
    };
    static void keep(host::ID3D11Device& device, host::ID3D11DeviceContext& immediate, host::ID3D11View* view,
                     sCopy& copy);

    std::shared_ptr<cShaderProgram> mProgram;
    std::vector<cComRef<host::ID3D11Query>> mQueries;
    cComRef<host::ID3D11DepthStencilState> mDepthState;
    cComRef<host::ID3D11BlendState> mBlendState;
    // [0] single-sample, [1] multisampled; mSaved the one saved last.
    sCopies mCopies[2];
    sCopies* mSaved = nullptr;
};

}  // namespace zemGraphics
