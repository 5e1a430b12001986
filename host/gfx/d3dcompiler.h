#pragma once

#include "host/gfx/d3dcommon.h"

// The shader compiler as the renderer calls it. Its input is GLSL 450 text
// written for this stand-in; its "bytecode" is the finished GLSL text that
// the device's Create*Shader calls take. What D3DCompile does to the text:
// - `#include "name"` (and `<name>`) lines are replaced by the text the
//   include handler opens (local and system includes), recursively;
// - the macros become `#define` lines right after the `#version` line;
// - `#extension` lines move, in order, right after the `#version` line,
//   before anything else, since GLSL takes them only ahead of code;
// - "[earlydepthstencil]" attributes go, and the pixel stage gets
//   `layout(early_fragment_tests) in;`;
// - a `main()` is appended that calls the entry `Shader<letters>` of one
//   vertex layout (L, LT, LN, LNT, LNTT, LNC):
//   - vertex stage: the entry takes `VertexIn<letters>`, built from the
//     attributes at their locations (position vec3 at 0, normal vec3 at 1,
//     texture coordinates vec2 or colour vec3 at 2, tangent vec4 at 3) and
//     the instance id (int), in that member order; it returns
//     `VertexOut<letters>`, whose `PixelCoords` is the clip position and
//     which is passed on whole at location 0;
//   - pixel stage: the entry takes that same `VertexOut<letters>` (the
//     pixel position and coverage are `gl_FragCoord` and
//     `gl_SampleMaskIn`), and returns `PixelOut` whose `color` goes to
//     target 0, or returns void;
//   - geometry stage: the text is used as it stands.
// The GL compiler's log is the error blob's text; a text that does not
// compile fails with E_FAIL.
namespace host {

struct D3D_SHADER_MACRO {
    const char* Name;
    const char* Definition;
};

enum D3D_INCLUDE_TYPE : UINT { D3D_INCLUDE_LOCAL = 0, D3D_INCLUDE_SYSTEM = 1 };

inline constexpr UINT D3DCOMPILE_ENABLE_STRICTNESS = 0x800;

inline constexpr IID IID_ID3DBlob{0x8ba5fb08, 0x5195, 0x40e2, {0xac, 0x58, 0x0d, 0x98, 0x9c, 0x3a, 0x01, 0x02}};

class ID3DBlob : public IUnknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual SIZE_T GetBufferSize() = 0;
};

// Serves include files to the compiler; not counted. Open hands out bytes
// that stay valid until Close is called with them.
class ID3DInclude {
public:
    virtual HRESULT Open(D3D_INCLUDE_TYPE includeType, const char* fileName, const void* parentData,
                         const void** data, UINT* bytes) = 0;
    virtual HRESULT Close(const void* data) = 0;

protected:
    ~ID3DInclude() = default;
};

// `target` names the stage by its first two letters ("vs", "ps", "gs");
// the rest (the model) does not matter here. The code and error blobs
// belong to the caller.
HRESULT D3DCompile(const void* sourceData, SIZE_T sourceSize, const char* sourceName,
                   const D3D_SHADER_MACRO* defines, ID3DInclude* include, const char* entryPoint, const char* target,
                   UINT flags1, UINT flags2, ID3DBlob** code, ID3DBlob** errorMessages);

}  // namespace host
