/*
 * Times binding and unbinding a clip-plane shader program, with or without an argument change
 * before each bind. Two program nodes get their texts from resources, the default program becomes
 * the partner of the measured one, and the loop then works on that single pair.
 */
#include "render/dx11/cDXShaderProgram.h"

#include "render/dx11/cNativeContext3DDX.h"

#include "render/RenderState.h"

#include "scene/nodes/cShaderProgram.h"

#include "system/ResourceText.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace zemGraphics;

namespace {

// The encoding that the reader asks for is dropped here.
zemCore::cString resourceText(const char* name) {
    zemIO::TextEncoding encoding{};
    return zemUtilities::readResourceText(zemCore::cString(name), encoding);
}

}  // namespace

// One frame of the clip-plane program: the scene changes the plane count
// and the planes, then the program binds for one layout. Argument 0: 1 when
// the arguments change every frame, 0 when they stay.
static void bindClipPlanesPerFrame(benchmark::State& state) {
    auto context = std::make_shared<cNativeContext3DDX>();
    auto defaultNode = std::make_shared<cShaderProgram>("");
    defaultNode->setPixelShaderText(resourceText("Default_PS.hlsl"));
    defaultNode->setVertexShaderText(resourceText("Default_VS.hlsl"));
    auto node = std::make_shared<cShaderProgram>("planeClipping");
    node->setPixelShaderText(resourceText("PlaneClipping_PS.hlsl"));
    node->setVertexShaderText(resourceText("Default_VS.hlsl"));
    node->addArgument(zemCore::cString("clipPlaneCount"), ShaderArgumentType::Int, 1, 1);
    node->addArgument(zemCore::cString("clipPlanePositions"), ShaderArgumentType::Float, 3, 5);
    node->addArgument(zemCore::cString("clipPlaneNormals"), ShaderArgumentType::Float, 3, 5);
    const auto defaultProgram = cDXShaderProgram::create(defaultNode);
    const auto program = cDXShaderProgram::create(node);
    // The partner is passed as a raw pointer; defaultProgram holds it until after the loop.
    program->setPartner(defaultProgram.get());
    RenderState renderState;
    // Binding once before the loop keeps first-bind work out of the timing.
    program->bind(*context, renderState, 1);
    std::int32_t words = 0;
    ShaderArgument* count = node->argument(zemCore::cString("clipPlaneCount"), words);
    std::uint32_t frame = 0;
    for (auto _ : state) {
        if (state.range(0) != 0) {
            // Runs 1, 2, 3, 4, 0, 1, so the count differs from the previous frame's each time.
            count->values[0] = ++frame % 5;
            // Fired after the write, so that listeners find the new value.
            node->argumentChanged.fire(*count);
        }
        program->bind(*context, renderState, 1);
        program->unbind(*context);
    }
    // One item is one frame.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(bindClipPlanesPerFrame)->Arg(0)->Arg(1);
