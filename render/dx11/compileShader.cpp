/*
 * Turns shader text into bytecode with D3DCompile, deriving the target from the stage and the
 * device's feature level and the entry point from the vertex layout. The compiler's text is handed
 * back after a success too, so warnings reach the caller.
 */
#include "render/dx11/compileShader.h"

#include "render/dx11/cDXInclude.h"

#include "core/cExceptionBase.h"

#include "host/system/console.h"

#include <string>

namespace zemGraphics {

const char* shaderTargetSuffix(host::D3D_FEATURE_LEVEL level) {
    switch (level) {
    case host::D3D_FEATURE_LEVEL_11_0:
    // Direct3D 11 compiles for shader model 5.0 at the higher levels too.
    case host::D3D_FEATURE_LEVEL_11_1:
    case host::D3D_FEATURE_LEVEL_12_0:
    case host::D3D_FEATURE_LEVEL_12_1:
        return "_5_0";
    case host::D3D_FEATURE_LEVEL_10_1:
        return "_4_1";
    case host::D3D_FEATURE_LEVEL_10_0:
        return "_4_0";
    case host::D3D_FEATURE_LEVEL_9_3:
        return "_4_0_level_9_3";
    case host::D3D_FEATURE_LEVEL_9_2:
    case host::D3D_FEATURE_LEVEL_9_1:
        return "_4_0_level_9_1";
    default:
        return "";
    }
}

host::ID3DBlob* compileShader(host::ID3D11Device& device, ShaderStage stage, unsigned vertexLayout,
                              const zemCore::cString& source, const host::D3D_SHADER_MACRO* macros,
                              zemCore::cString& messages) {
    const std::string suffix = shaderTargetSuffix(device.GetFeatureLevel());
    const char* prefix = stage == ShaderStage::Pixel ? "ps" : stage == ShaderStage::Vertex ? "vs" : "gs";
    // A pixel shader on level 11_0 gives "ps_5_0", a vertex shader on 9_3 "vs_4_0_level_9_3". A
    // level without a suffix gives an empty target, which the compiler rejects, so it ends in the
    // throw below.
    const std::string target = suffix.empty() ? std::string{} : prefix + suffix;
    // The order is that of the layout numbers: 4 picks "ShaderL". Reordering the names would
    // compile the wrong entry point.
    static const char* const kEntryPoints[] = {"ShaderLT", "ShaderLNT", "ShaderLNTT", "ShaderLN", "ShaderL",
                                               "ShaderLNC"};
    const char* entry = vertexLayout < 6 ? kEntryPoints[vertexLayout] : "ShaderLNT";

    cDXInclude include;
    host::ID3DBlob* code = nullptr;
    host::ID3DBlob* errors = nullptr;
    const host::HRESULT result =
        host::D3DCompile(source.utf8(), host::SIZE_T(source.utf8Length()), nullptr, macros, &include, entry,
                         target.c_str(), host::D3DCOMPILE_ENABLE_STRICTNESS, 0, &code, &errors);
    // The text is copied out before the blob that owns it is released.
    messages = errors ? zemCore::cString(std::string(static_cast<const char*>(errors->GetBufferPointer()),
                                                     errors->GetBufferSize()))
                      : zemCore::cString();
    if (errors)
        errors->Release();
    if (host::FAILED(result)) {
        // The caller gets no pointer when this throws, so any code must be released here.
        if (code)
            code->Release();
        host::console()->writeDebuggerOutput(messages.toStdString());
        throw zemCore::cExceptionBase(messages);
    }
    return code;
}

}  // namespace zemGraphics
