/*
 * Times the two costs of making a shader permutation: expanding the clip-plane insert into the
 * default pixel text, and compiling one layout's entry point. The main texts are read before the
 * timed loops. Included texts are read through a handler that keeps them, so within a run only the
 * first iteration loads them.
 */
#include "render/shaders/expandTemplate.h"

#include "system/ResourceText.h"

#include "host/gfx/d3dcompiler.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

using zemGraphics::expandTemplate;
using zemGraphics::ShaderTemplateKind;

namespace {

std::string resourceText(const char* name) {
    zemIO::TextEncoding encoding{};
    return zemUtilities::readResourceText(zemCore::cString(name), encoding).toStdString();
}

class cResourceInclude final : public host::ID3DInclude {
public:
    host::HRESULT Open(host::D3D_INCLUDE_TYPE, const char* fileName, const void*, const void** data,
                       host::UINT* bytes) override {
        // A new name gets an empty entry, which marks it as not yet loaded. Map entries do not
        // move, so pointers given out for outer includes stay valid while nested ones are added.
        std::string& text = mTexts[fileName];
        if (text.empty())
            text = resourceText(fileName);
        *data = text.data();
        *bytes = host::UINT(text.size());
        return text.empty() ? host::E_FAIL : host::S_OK;
    }
    host::HRESULT Close(const void*) override { return host::S_OK; }

private:
    std::map<std::string, std::string> mTexts;
};

// The clip-plane program's pixel text, as a permutation is made of it.
std::string clippedPixelText() {
    return expandTemplate(zemCore::cString(resourceText("Default_PS.hlsl")), ShaderTemplateKind::Pixel,
                          zemCore::cString(resourceText("PlaneClipping_PS.hlsl")), zemCore::cString("planeClipping"))
        .toStdString();
}

}  // namespace

static void expandClipPlanes(benchmark::State& state) {
    const zemCore::cString pixel(resourceText("Default_PS.hlsl"));
    const zemCore::cString insert(resourceText("PlaneClipping_PS.hlsl"));
    const zemCore::cString name("planeClipping");
    // The strings are converted above, outside the loop, so that only the expansion is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(expandTemplate(pixel, ShaderTemplateKind::Pixel, insert, name));
}
BENCHMARK(expandClipPlanes);

// One layout's compile of a permutation: argument 0 the layout index,
// argument 1 the stage (0 the default vertex text, 1 the default pixel text,
// 2 the clip-plane pixel text).
static void compileLayout(benchmark::State& state) {
    const std::string texts[] = {resourceText("Default_VS.hlsl"), resourceText("Default_PS.hlsl"), clippedPixelText()};
    const std::string& text = texts[state.range(1)];
    const char* target = state.range(1) == 0 ? "vs_5_0" : "ps_5_0";
    // Layout index 3, for example, gives the letters LN and so the entry ShaderLN.
    const std::string entry = "Shader" + std::string(zemGraphics::kVertexLayoutLetters[std::size_t(state.range(0))]);
    cResourceInclude include;
    for (auto _ : state) {
        host::ID3DBlob* code = nullptr;
        const host::HRESULT result = host::D3DCompile(text.data(), text.size(), "shader", nullptr, &include,
                                                      entry.c_str(), target, 0, 0, &code, nullptr);
        if (host::FAILED(result)) {
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break. It also keeps Release from being called on a null blob.
            state.SkipWithError("the shader does not compile");
            break;
        }
        code->Release();
    }
}
// Six layouts by three texts give 18 benchmarks.
BENCHMARK(compileLayout)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
