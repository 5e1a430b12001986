/*
 * Turns a shader program node into Direct3D 11 shaders and sets them on the immediate context.
 * setPartner chooses which other program the node's texts are expanded into, and
 * currentPermutation finds or builds the texts for that choice, working back through the partners.
 * bind then compiles those texts the first time a vertex layout is drawn, uploads the arguments if
 * they have changed since the last upload, and sets textures and shader stages. A change of
 * argument only raises a counter, which bind compares with the revision stored beside each buffer.
 */
#include "render/dx11/cDXShaderProgram.h"

#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTexture.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "render/dx11/compileShader.h"
#include "render/dx11/detail/ShaderArgumentPacking.h"
#include "render/dx11/detail/checkResult.h"

#include "render/shaders/expandTemplate.h"

#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTexture.h"

#include "core/cExceptionBase.h"

#include <string>
#include <vector>

namespace zemGraphics {

namespace {

using host::D3D11_APPEND_ALIGNED_ELEMENT;
using host::D3D11_INPUT_PER_VERTEX_DATA;
using host::DXGI_FORMAT_R32G32_FLOAT;
using host::DXGI_FORMAT_R32G32B32_FLOAT;
using host::DXGI_FORMAT_R32G32B32A32_FLOAT;

// One attribute in input slot 0. The append offset places each element straight after the one
// before, so the order in the list is the memory layout: for layout 1 the position is at byte 0,
// the normal at 12 and the texture coordinate at 24, 32 bytes a vertex.
constexpr host::D3D11_INPUT_ELEMENT_DESC element(const char* semantic, host::DXGI_FORMAT format) {
    return {semantic, 0, format, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0};
}

// The vertex attributes of each layout, in buffer order.
std::vector<host::D3D11_INPUT_ELEMENT_DESC> inputElements(unsigned layout) {
    const auto position = element("POSITION", DXGI_FORMAT_R32G32B32_FLOAT);
    const auto normal = element("NORMAL", DXGI_FORMAT_R32G32B32_FLOAT);
    const auto texcoord = element("TEXCOORD", DXGI_FORMAT_R32G32_FLOAT);
    switch (layout) {
    case 0:
        return {position, texcoord};
    case 1:
        return {position, normal, texcoord};
    case 2:
        return {position, normal, texcoord, element("TANGENT", DXGI_FORMAT_R32G32B32A32_FLOAT)};
    case 3:
        return {position, normal};
    case 4:
        return {position};
    // Reached by layout 5 only, since bind turns anything above that into 1. Its texture
    // coordinate has three components instead of two.
    default:
        return {position, normal, element("TEXCOORD", DXGI_FORMAT_R32G32B32_FLOAT)};
    }
}

// Throws the creation failure followed by the compiler's messages.
void throwIfCreateFailed(host::HRESULT result, const char* call, const zemCore::cString& messages) {
    if (host::FAILED(result))
        throw zemCore::cExceptionBase(zemCore::cString::format("%s %08X  ", call, static_cast<unsigned>(result)) +
                                      messages);
}

// Releases the code blob at the end of the scope.
struct sCode {
    // Owned here, so the blob is released on a throw as well. It has to live through the create
    // calls that read its bytecode.
    host::ID3DBlob* blob = nullptr;
    ~sCode() {
        if (blob)
            blob->Release();
    }
};

}  // namespace

// The constructor is private, which std::make_unique cannot reach.
std::unique_ptr<cDXShaderProgram> cDXShaderProgram::create(const std::shared_ptr<cShaderProgram>& node) {
    return std::unique_ptr<cDXShaderProgram>(new cDXShaderProgram(node));
}

cDXShaderProgram::cDXShaderProgram(const std::shared_ptr<cShaderProgram>& node) : cContextShaderProgram(node) {
    if (node)
        node->argumentChanged.connect(this, &cDXShaderProgram::onArgumentChanged);
}

cDXShaderProgram::~cDXShaderProgram() {
    // The node outlives its compiled form when its texts change or its
    // context objects are released; its event must not reach a dead program.
    if (const auto node = mProgram.lock())
        node->argumentChanged.disconnect(this, &cDXShaderProgram::onArgumentChanged);
}

// No device call here: many changes between two binds cost a single upload.
void cDXShaderProgram::onArgumentChanged(const ShaderArgument&) {
    ++mArgumentRevision;
}

// Drops the permutations whatever key is given. The argument revision keeps counting, because a
// rebuilt permutation starts at -1 and so differs from it anyway.
void cDXShaderProgram::release(int) {
    mPermutations.clear();
    mCurrentIndex = -1;
}

void cDXShaderProgram::setPartner(cContextShaderProgram* previous) {
    if (previous == mPartner)
        return;
    // A program of another renderer type becomes null here and counts as no partner.
    mPartner = dynamic_cast<cDXShaderProgram*>(previous);
    mCurrentIndex = -1;
    // Without a partner the permutation is the node's own texts, key 0.
    const int partnerKey = mPartner ? mPartner->mCurrentKey : 0;
    // When nothing matches, the index stays -1 and the next currentPermutation call builds the
    // missing permutation.
    for (std::uint64_t i = 0; i < mPermutations.count(); ++i)
        if (mPermutations.at(i)->partnerKey == partnerKey) {
            mCurrentIndex = std::int64_t(i);
            break;
        }
}

// The reference stays good while further permutations are appended, but not past release(). Throws
// when a permutation has to be built and the node is gone.
cDXShaderProgram::sCodePermuation& cDXShaderProgram::currentPermutation() {
    if (mCurrentIndex == -1) {
        const auto node = mProgram.lock();
        if (!node)
            throw zemCore::cExceptionBase(zemCore::cString("Index outside of array bounds"));
        auto permutation = std::make_shared<sCodePermuation>();
        if (!mPartner || node->unexpandedTexts) {
            permutation->pixelSource = node->pixelShaderText();
            permutation->vertexSource = node->vertexShaderText();
            permutation->geometrySource = node->geometryShaderText;
        } else {
            // Recursive: a partner without a chosen permutation builds its own first. The chain
            // ends at a program that has no partner or keeps its texts unexpanded.
            const sCodePermuation& base = mPartner->currentPermutation();
            permutation->partnerKey = base.key;
            const zemCore::cString name = node->name().isEmpty() ? zemCore::cString("untitled") : node->name();
            permutation->pixelSource =
                expandTemplate(base.pixelSource, ShaderTemplateKind::Pixel, node->pixelShaderText(), name);
            permutation->vertexSource =
                expandTemplate(base.vertexSource, ShaderTemplateKind::Vertex, node->vertexShaderText(), name);
            permutation->geometrySource =
                expandTemplate(base.geometrySource, ShaderTemplateKind::Vertex, node->geometryShaderText, name);
        }
        // Taken after the expansion, so the key reflects the partners' pixel texts as well as the
        // node's own.
        permutation->key = int(permutation->pixelSource.hashCode());
        // Appended only when complete; an exception during expansion leaves the list and the index
        // as they were.
        mPermutations.append(permutation);
        mCurrentIndex = std::int64_t(mPermutations.count() - 1);
    }
    sCodePermuation& current = *mPermutations.at(std::uint64_t(mCurrentIndex));
    // Refreshed on every call because setPartner may have moved the index. Programs that have this
    // one as partner look up their permutation by this key.
    mCurrentKey = current.key;
    return current;
}

void cDXShaderProgram::compileLayout(cShaderProgram& node, sCodePermuation& permutation, host::ID3D11Device& device,
                                     const cContext3D& context, unsigned layout) {
    std::vector<std::string> texts;
    std::vector<host::D3D_SHADER_MACRO> macros;
    texts.reserve(2 * node.defines().size());
    macros.push_back({"InstancedStereoMacro", context.instancedStereo ? "1" : "0"});
    for (const auto& [name, value] : node.defines()) {
        texts.push_back(name.toStdString());
        texts.push_back(value.toStdString());
    }
    // The pointers are taken only once texts has stopped growing. A reallocation would move the
    // strings, and short ones hold their characters inside the object, so earlier pointers would
    // dangle.
    for (std::size_t i = 0; i < texts.size(); i += 2)
        macros.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    // The null pair ends the list; no count is passed to the compiler. Two defines give four
    // entries: the stereo macro, the two defines and this one.
    macros.push_back({nullptr, nullptr});

    // Built aside and kept only whole: a set with a pixel shader but without
    // its vertex stage would count as compiled and never draw.
    sShaderStageSet set;
    zemCore::cString messages;
    {
        sCode code;
        code.blob = compileShader(device, ShaderStage::Pixel, layout, permutation.pixelSource, macros.data(), messages);
        throwIfCreateFailed(device.CreatePixelShader(code.blob->GetBufferPointer(), code.blob->GetBufferSize(),
                                                     nullptr, set.pixelShader.put()),
                            "CreatePixelShader", messages);
    }
    // Replaces the messages of an earlier compile; the later stages append to them. Stored now,
    // the pixel messages remain on the node even if the vertex stage throws.
    node.setCompileMessages(messages);
    {
        sCode code;
        code.blob = compileShader(device, ShaderStage::Vertex, layout, node.vertexShaderText(), macros.data(), messages);
        throwIfCreateFailed(device.CreateVertexShader(code.blob->GetBufferPointer(), code.blob->GetBufferSize(),
                                                      nullptr, set.vertexShader.put()),
                            "CreateVertexShader", messages);
        // Made while the vertex blob is alive, because Direct3D checks the elements against the
        // input signature in that bytecode.
        const auto elements = inputElements(layout);
        throwIfFailed(device.CreateInputLayout(elements.data(), host::UINT(elements.size()),
                                               code.blob->GetBufferPointer(), code.blob->GetBufferSize(),
                                               set.inputLayout.put()),
                      "CreateInputLayout %08X  ");
    }
    node.setCompileMessages(node.compileMessages() + messages);
    if (!node.geometryShaderText.isEmpty()) {
        sCode code;
        code.blob = compileShader(device, ShaderStage::Geometry, layout, node.geometryShaderText, macros.data(),
                                  messages);
        throwIfCreateFailed(device.CreateGeometryShader(code.blob->GetBufferPointer(), code.blob->GetBufferSize(),
                                                        nullptr, set.geometryShader.put()),
                            "CreateGeometryShader", messages);
        node.setCompileMessages(node.compileMessages() + messages);
    }

    // The buffer belongs to the permutation, not to the layout, so compiling a second layout
    // replaces it and forces a new upload. Direct3D accepts constant buffer sizes only in
    // multiples of 16 bytes, which this count must respect.
    const std::uint32_t bytes = detail::shaderArgumentBytes(node.arguments());
    if (bytes != 0) {
        const host::D3D11_BUFFER_DESC desc{bytes, host::D3D11_USAGE_DEFAULT, host::D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        cComRef<host::ID3D11Buffer> buffer;
        throwIfFailed(device.CreateBuffer(&desc, nullptr, buffer.put()), "CreateBuffer-Shader %08X  ");
        permutation.argumentBuffer = std::move(buffer);
        // A new buffer holds nothing yet.
        permutation.uploadedRevision = -1;
    }
    permutation.argumentBytes = bytes;
    // Stored last: bind takes a non-null pixel shader as the sign of a compiled set, so after a
    // failure the slot keeps its old state and the next bind tries again.
    permutation.stages[layout] = std::move(set);
}

void cDXShaderProgram::bind(cContext3D& context, RenderState&, unsigned vertexLayout) {
    const auto node = mProgram.lock();
    if (!node)
        return;
    auto& native = dynamic_cast<cNativeContext3DDX&>(context);
    host::ID3D11Device* const device = native.device();
    host::ID3D11DeviceContext* const immediate = native.immediateContext();
    // Only the low byte selects the layout, and values without a stage set fall back to 1: 0x102
    // gives 2, 0x107 gives 7 and therefore 1.
    const unsigned layout = (vertexLayout & 0xFF) < 6 ? (vertexLayout & 0xFF) : 1;

    sCodePermuation& permutation = currentPermutation();
    if (!permutation.stages[layout].pixelShader.get())
        compileLayout(*node, permutation, *device, context, layout);
    const sShaderStageSet& set = permutation.stages[layout];

    if (permutation.argumentBytes != 0) {
        // A new buffer at -1 differs from revision 0 and is filled. After three more argument
        // changes the revision is 3 against 0, and one upload brings the buffer up to date.
        if (permutation.uploadedRevision != mArgumentRevision) {
            const auto words = detail::packShaderArguments(node->arguments());
            immediate->UpdateSubresource(permutation.argumentBuffer.get(), 0, nullptr, words.data(), 0, 0);
            permutation.uploadedRevision = mArgumentRevision;
        }
        host::ID3D11Buffer* buffers[] = {permutation.argumentBuffer.get()};
        immediate->PSSetConstantBuffers(2, 1, buffers);
    }

    for (const sTextureBinding& binding : node->textureBindings()) {
        if (!binding.texture)
            continue;
        // The cast gives null both for a missing context object and for one of another type. The
        // new texture is stored on its node, so later binds and other programs find it there.
        auto texture = std::dynamic_pointer_cast<cDXTexture>(binding.texture->contextObject());
        if (!texture) {
            texture = makeDXTexture(binding.texture);
            binding.texture->setContextObject(texture);
        }
        texture->apply(context, binding.unit);
    }

    immediate->VSSetShader(set.vertexShader.get(), nullptr, 0);
    immediate->PSSetShader(set.pixelShader.get(), nullptr, 0);
    // Also without one of its own: a geometry stage left by an earlier
    // program would otherwise run on this program's vertices.
    immediate->GSSetShader(set.geometryShader.get(), nullptr, 0);
    // Changes together with the vertex shader, whose signature it was made against.
    immediate->IASetInputLayout(set.inputLayout.get());
}

// Clears the texture units named by the node, including those whose binding has no texture.
// Shaders, input layout and argument buffer stay set until the next program replaces them.
void cDXShaderProgram::unbind(cContext3D& context) {
    const auto node = mProgram.lock();
    if (!node)
        return;
    auto& native = dynamic_cast<cNativeContext3DDX&>(context);
    native.immediateContext();
    for (const sTextureBinding& binding : node->textureBindings())
        cDXTexture::unbind(context, binding.unit);
}

}  // namespace zemGraphics
