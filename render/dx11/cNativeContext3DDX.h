#pragma once

#include "host/gfx/d3d11.h"
#include "render/cContext3D.h"

#include "core/text/cString.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zemGraphics {

class cDXAdapter;
class cDXVertexArraySet;
class cShaderProgram;

// The Direct3D 11 surface base of the window context and the offscreen
// target: it holds the adapter through which every call reaches the one
// shared device and immediate context. cContext3D is a virtual base that
// the most derived class constructs. Main thread only.
class cNativeContext3DDX : public virtual cContext3D {
public:
    // An empty adapter takes the default adapter (and creates its device).
    explicit cNativeContext3DDX(std::shared_ptr<cDXAdapter> adapter = {});
    ~cNativeContext3DDX() override;

    // Without an added reference; throw "HRESULT = %08X" when missing.
    host::ID3D11Device* device() const;
    host::ID3D11DeviceContext* immediateContext() const;
    const std::shared_ptr<cDXAdapter>& adapter() const { return mAdapter; }

    // One quad over the whole target through the given pixel text, whose
    // "ShaderL" takes the position-only layout. The quad and each distinct
    // text's program are made on first use and kept with the context.
    // Compilation failures propagate.
    void drawFullScreenPass(const zemCore::cString& pixelShaderSource);
    const std::map<std::uint32_t, std::shared_ptr<cShaderProgram>>& fullScreenPrograms() const {
        return mFullScreenPrograms;
    }

    // Direct3D has no current context.
    bool makeCurrent() override { return true; }
    bool flush(bool submit) override;
    bool finish() override;
    bool setViewport() override;
    void present() override;

private:
    std::shared_ptr<cDXAdapter> mAdapter;
    std::unique_ptr<cDXVertexArraySet> mFullScreenQuad;
    // Keyed by the hash of the pixel text.
    std::map<std::uint32_t, std::shared_ptr<cShaderProgram>> mFullScreenPrograms;
};

}  // namespace zemGraphics
