#pragma once

#include "render/cContextShaderProgram.h"
#include "render/dx11/cComRef.h"

#include "core/cArray.h"
#include "core/text/cString.h"

#include "host/gfx/d3d11.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zemGraphics {

struct ShaderArgument;

// The compiled form of a shader program node for the Direct3D device. The
// node's pixel text is an insert expanded into the pixel text of the program
// that was in force when the node was met (its partner), so each partner
// gives one code permutation; each permutation compiles once per vertex
// layout drawn with it. Also uploads the node's arguments to register b2 and
// binds its textures. Holds its node weakly; main thread only.
class cDXShaderProgram : public cContextShaderProgram {
public:
    // Compiled objects of one vertex layout; a null pixel shader means not
    // compiled.
    struct sShaderStageSet {
        cComRef<host::ID3D11PixelShader> pixelShader;
        cComRef<host::ID3D11VertexShader> vertexShader;
        cComRef<host::ID3D11GeometryShader> geometryShader;
        cComRef<host::ID3D11InputLayout> inputLayout;
    };

    struct sCodePermuation {
        // Case-insensitive hash of pixelSource.
        int key = 0;
        // The partner permutation's key when this one was built; 0 without
        // a partner.
        int partnerKey = 0;
        zemCore::cString pixelSource;
        // The texts later programs expand against; only pixelSource is
        // compiled from an expansion.
        zemCore::cString vertexSource;
        zemCore::cString geometrySource;
        std::array<sShaderStageSet, 6> stages;
        std::uint32_t argumentBytes = 0;
        cComRef<host::ID3D11Buffer> argumentBuffer;
        // The argument change last uploaded into argumentBuffer; -1 while
        // the buffer holds no values.
        std::int64_t uploadedRevision = -1;
    };

    static std::unique_ptr<cDXShaderProgram> create(const std::shared_ptr<cShaderProgram>& node);
    ~cDXShaderProgram() override;

    void release(int contextKey) override;
    void bind(cContext3D& context, RenderState& state, unsigned vertexLayout) override;
    void unbind(cContext3D& context) override;
    void setPartner(cContextShaderProgram* previous) override;

    // The permutation in use, built (with its partner's) when none is chosen.
    sCodePermuation& currentPermutation();

    const zemCore::cArray<std::shared_ptr<sCodePermuation>>& permutations() const { return mPermutations; }
    std::int64_t currentIndex() const { return mCurrentIndex; }

private:
    explicit cDXShaderProgram(const std::shared_ptr<cShaderProgram>& node);

    void onArgumentChanged(const ShaderArgument& argument);
    void compileLayout(cShaderProgram& node, sCodePermuation& permutation, host::ID3D11Device& device,
                       const cContext3D& context, unsigned layout);

    // Counts the node's argument changes; a permutation whose buffer has not
    // seen the latest one uploads at its next bind. Starts at 0 so that new
    // buffers (at -1) are always filled.
    std::int64_t mArgumentRevision = 0;
    // Shared so that a permutation keeps its place while others are added.
    zemCore::cArray<std::shared_ptr<sCodePermuation>> mPermutations;
    std::int64_t mCurrentIndex = -1;
    int mCurrentKey = -1;
    cDXShaderProgram* mPartner = nullptr;
};

}  // namespace zemGraphics
