/*
 * Turns Direct3D 11 context calls into OpenGL calls, mostly by putting the work off until a draw.
 * The setters only record what is bound and raise dirty flags; prepareDraw then runs the apply
 * methods whose flags are up, and the draw methods issue the GL call after it. Clears and
 * transfers act at once, and those that disturb GL state raise the matching flags so that the next
 * draw restores it. Draws with unordered access views bound leave a pending mark, which
 * barrierAfterShaderWrites turns into a memory barrier before later work. A new setter must raise
 * the flag of each apply method that reads what it records.
 */
#include "host/gfx/detail/cDeviceContext.h"

#include "host/gfx/detail/faults.h"

// Must come before the GL header, which otherwise declares only the function pointer types and not
// the functions called here.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace host::gfx {

namespace {

// LESS has no case of its own: it comes out of the default, as does a value outside the
// enumeration, such as the 0 of a zeroed description.
GLenum comparison(D3D11_COMPARISON_FUNC function) {
    switch (function) {
    case D3D11_COMPARISON_NEVER:
        return GL_NEVER;
    case D3D11_COMPARISON_EQUAL:
        return GL_EQUAL;
    case D3D11_COMPARISON_LESS_EQUAL:
        return GL_LEQUAL;
    case D3D11_COMPARISON_GREATER:
        return GL_GREATER;
    case D3D11_COMPARISON_NOT_EQUAL:
        return GL_NOTEQUAL;
    case D3D11_COMPARISON_GREATER_EQUAL:
        return GL_GEQUAL;
    case D3D11_COMPARISON_ALWAYS:
        return GL_ALWAYS;
    default:
        return GL_LESS;
    }
}

// The names cross over between the two interfaces: a plain INCR wraps in Direct3D but clamps in
// GL. With an 8-bit stencil value of 255, INCR_SAT becomes GL_INCR and stays at 255, while INCR
// becomes GL_INCR_WRAP and gives 0. KEEP comes out of the default.
GLenum stencilOp(D3D11_STENCIL_OP op) {
    switch (op) {
    case D3D11_STENCIL_OP_ZERO:
        return GL_ZERO;
    case D3D11_STENCIL_OP_REPLACE:
        return GL_REPLACE;
    case D3D11_STENCIL_OP_INCR_SAT:
        return GL_INCR;
    case D3D11_STENCIL_OP_DECR_SAT:
        return GL_DECR;
    case D3D11_STENCIL_OP_INVERT:
        return GL_INVERT;
    case D3D11_STENCIL_OP_INCR:
        return GL_INCR_WRAP;
    case D3D11_STENCIL_OP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// Serves the colour and the alpha factors alike. GL_CONSTANT_COLOR in an alpha position takes the
// alpha of the constant, so the blend factor needs no second mapping. ONE comes out of the
// default.
GLenum blendFactor(D3D11_BLEND blend) {
    switch (blend) {
    case D3D11_BLEND_ZERO:
        return GL_ZERO;
    case D3D11_BLEND_SRC_COLOR:
        return GL_SRC_COLOR;
    case D3D11_BLEND_INV_SRC_COLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3D11_BLEND_SRC_ALPHA:
        return GL_SRC_ALPHA;
    case D3D11_BLEND_INV_SRC_ALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3D11_BLEND_DEST_ALPHA:
        return GL_DST_ALPHA;
    case D3D11_BLEND_INV_DEST_ALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3D11_BLEND_DEST_COLOR:
        return GL_DST_COLOR;
    case D3D11_BLEND_INV_DEST_COLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3D11_BLEND_SRC_ALPHA_SAT:
        return GL_SRC_ALPHA_SATURATE;
    case D3D11_BLEND_BLEND_FACTOR:
        return GL_CONSTANT_COLOR;
    case D3D11_BLEND_INV_BLEND_FACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

// ADD comes out of the default. MIN and MAX ignore the blend factors in GL, as they do in
// Direct3D.
GLenum blendOp(D3D11_BLEND_OP op) {
    switch (op) {
    case D3D11_BLEND_OP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3D11_BLEND_OP_REV_SUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3D11_BLEND_OP_MIN:
        return GL_MIN;
    case D3D11_BLEND_OP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// An empty result means that the topology has no counterpart here, UNDEFINED included; the draw
// methods then return without drawing.
std::optional<GLenum> drawMode(D3D11_PRIMITIVE_TOPOLOGY topology) {
    switch (topology) {
    case D3D11_PRIMITIVE_TOPOLOGY_POINTLIST:
        return GL_POINTS;
    case D3D11_PRIMITIVE_TOPOLOGY_LINELIST:
        return GL_LINES;
    case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP:
        return GL_LINE_STRIP;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST:
        return GL_TRIANGLES;
    case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    default:
        return std::nullopt;
    }
}

// A negative layer stands for the whole mip level with all its layers; zero or more picks that
// single layer.
void attach(GLuint framebuffer, GLenum attachment, const sTextureSight& sight) {
    if (sight.layer < 0)
        glNamedFramebufferTexture(framebuffer, attachment, sight.texture, sight.level);
    else
        glNamedFramebufferTextureLayer(framebuffer, attachment, sight.texture, sight.level, sight.layer);
}

// Writes a run of slots and leaves those outside it alone. A null array empties the run, and the
// loop stops at the end of the slots: with N = 4, startSlot = 2 and count = 3, slots 2 and 3 are
// written and objects[2] is never read.
template <class T, std::size_t N, class Pointer>
void setSlots(std::array<cRef<T>, N>& slots, UINT startSlot, UINT count, Pointer const* objects) {
    for (UINT i = 0; i < count && startSlot + i < N; ++i)
        slots[startSlot + i].reset(objects ? objects[i] : nullptr);
}

// Follows the COM rule for getters: the caller receives a reference of its own and must release
// it. An empty slot gives null, and a null out pointer is skipped.
template <class T>
void giveOut(const cRef<T>& held, T** out) {
    if (!out)
        return;
    *out = held.get();
    if (*out)
        (*out)->AddRef();
}

}  // namespace

// The transfers get a callback into this object, so that they can have pending shader writes
// finished before they touch the same memory. It captures this, which ties the transfers to this
// very instance. The glCreate calls need a current GL context.
cDeviceContext::cDeviceContext(std::shared_ptr<sDeviceLink> link)
    : cChild<ID3D11DeviceContext>(std::move(link)), mTransfers([this] { barrierAfterShaderWrites(); }) {
    // The device keeps the context without counting: the count is the users'.
    dropReference();
    glCreateFramebuffers(1, &mFramebuffer);
    glCreateProgramPipelines(1, &mPipeline);
    // A core profile refuses to draw with no vertex array bound, so draws without an input layout
    // use this one.
    glCreateVertexArrays(1, &mEmptyVertexArray);
}

// Deleting GL names needs a current GL context, so the last Release must come while one is
// current.
cDeviceContext::~cDeviceContext() {
    glDeleteFramebuffers(1, &mFramebuffer);
    glDeleteProgramPipelines(1, &mPipeline);
    glDeleteVertexArrays(1, &mEmptyVertexArray);
}

// A count of zero does not end the object while the device lives, because the device still points
// to it and can hand it out again. Only when the device is gone does the last user's Release
// delete it.
ULONG cDeviceContext::Release() {
    const ULONG left = dropReference();
    if (left == 0 && mDeviceGone)
        delete this;
    // The count was copied before the delete, so no member is read here from an object that may no
    // longer exist.
    return left;
}

// Only raises the flag; the delete itself happens in a later Release that brings the count to
// zero.
void cDeviceContext::detachDevice() {
    mDeviceGone = true;
}

// The cast matters because the result travels as a void pointer: it must be the address of the
// interface itself, which may differ from that of the whole object.
void* cDeviceContext::findInterface(REFIID riid) {
    if (riid == IID_ID3D11DeviceContext)
        return static_cast<ID3D11DeviceContext*>(this);
    return cChild<ID3D11DeviceContext>::findInterface(riid);
}

// Used when what GL holds can no longer be taken for this context's state: after another context
// drew, and after ClearState.
void cDeviceContext::markAllDirty() {
    mTargetsDirty = mRasterizerDirty = mDepthStencilDirty = mBlendDirty = mSamplersDirty = mVertexInputDirty =
        mProgramsDirty = mConstantsDirty = mResourcesDirty = mUavsDirty = true;
}

void cDeviceContext::VSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) {
    setSlots(mVsConstants, startSlot, count, buffers);
    mConstantsDirty = true;
}

void cDeviceContext::PSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) {
    setSlots(mPsConstants, startSlot, count, buffers);
    mConstantsDirty = true;
}

void cDeviceContext::PSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) {
    setSlots(mPsResources, startSlot, count, views);
    mResourcesDirty = true;
    // applySamplers chooses by the view in the slot as well as by the sampler, so a new view can
    // change the sampler of its unit.
    mSamplersDirty = true;
}

void cDeviceContext::PSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const* samplers) {
    setSlots(mPsSamplers, startSlot, count, samplers);
    mSamplersDirty = true;
}

// The class instances and their count are ignored, here and in the pixel and geometry setters.
void cDeviceContext::VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT) {
    mVertexShader.reset(shader);
    mProgramsDirty = true;
}

void cDeviceContext::PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT) {
    mPixelShader.reset(shader);
    mProgramsDirty = true;
}

void cDeviceContext::GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const*, UINT) {
    mGeometryShader.reset(shader);
    mProgramsDirty = true;
}

void cDeviceContext::IASetInputLayout(ID3D11InputLayout* layout) {
    mInputLayout.reset(layout);
    mVertexInputDirty = true;
}

// Strides and offsets are kept beside the buffers under the same slot numbers and with the same
// upper bound. A null array gives 0 for the slots in the run; a stride of 0 makes GL read the same
// element for every vertex.
void cDeviceContext::IASetVertexBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers,
                                        const UINT* strides, const UINT* offsets) {
    setSlots(mVertexBuffers, startSlot, count, buffers);
    for (UINT i = 0; i < count && startSlot + i < kVertexSlots; ++i) {
        mVertexStrides[startSlot + i] = strides ? strides[i] : 0;
        mVertexOffsets[startSlot + i] = offsets ? offsets[i] : 0;
    }
    mVertexInputDirty = true;
}

// Only the buffer becomes part of the vertex array. Format and offset are read afresh by each
// indexed draw.
void cDeviceContext::IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) {
    mIndexBuffer.reset(buffer);
    mIndexFormat = format;
    mIndexOffset = offset;
    mVertexInputDirty = true;
}

// Needs no dirty flag, since each draw reads the topology and passes its mode straight to GL.
void cDeviceContext::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) {
    mTopology = topology;
}

void cDeviceContext::RSSetState(ID3D11RasterizerState* state) {
    mRasterizer.reset(state);
    mRasterizerDirty = true;
}

void cDeviceContext::RSGetState(ID3D11RasterizerState** state) {
    giveOut(mRasterizer, state);
}

// Only the first viewport is kept. A count of zero or a null array leaves the previous one in
// force.
void cDeviceContext::RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) {
    if (count > 0 && viewports) {
        mViewport = viewports[0];
        mRasterizerDirty = true;
        // applyTargets sizes a framebuffer without attachments from the viewport.
        mTargetsDirty = true;
    }
}

// Keeps the first rectangle only. It takes effect only while the rasterizer state enables the
// scissor test.
void cDeviceContext::RSSetScissorRects(UINT count, const RECT* rects) {
    if (count > 0 && rects) {
        mScissor = rects[0];
        mRasterizerDirty = true;
    }
}

void cDeviceContext::OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) {
    mDepthStencil.reset(state);
    mStencilRef = stencilRef;
    mDepthStencilDirty = true;
}

void cDeviceContext::OMGetDepthStencilState(ID3D11DepthStencilState** state, UINT* stencilRef) {
    giveOut(mDepthStencil, state);
    if (stencilRef)
        *stencilRef = mStencilRef;
}

// A null factor means one in all four channels, the same value that ClearState restores.
void cDeviceContext::OMSetBlendState(ID3D11BlendState* state, const float factor[4], UINT sampleMask) {
    mBlend.reset(state);
    mBlendFactor = factor ? std::array<float, 4>{factor[0], factor[1], factor[2], factor[3]}
                          : std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f};
    mSampleMask = sampleMask;
    mBlendDirty = true;
}

void cDeviceContext::OMGetBlendState(ID3D11BlendState** state, float factor[4], UINT* sampleMask) {
    giveOut(mBlend, state);
    if (factor)
        std::copy(mBlendFactor.begin(), mBlendFactor.end(), factor);
    if (sampleMask)
        *sampleMask = mSampleMask;
}

// Replaces the whole set, unlike the slot setters above: with count = 1, slot 0 takes the view and
// the other slots are emptied, so no target of an earlier pass stays attached.
void cDeviceContext::OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                                        ID3D11DepthStencilView* depthStencil) {
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        mRenderTargets[i].reset(i < count && views ? views[i] : nullptr);
    mDepthStencilView.reset(depthStencil);
    mTargetsDirty = true;
}

void cDeviceContext::OMGetRenderTargets(UINT count, ID3D11RenderTargetView** views,
                                        ID3D11DepthStencilView** depthStencil) {
    for (UINT i = 0; views && i < count; ++i) {
        // Written before the range check, so that entries beyond the last slot come back as null
        // and not as whatever the caller's array held.
        views[i] = nullptr;
        if (i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT)
            giveOut(mRenderTargets[i], &views[i]);
    }
    giveOut(mDepthStencilView, depthStencil);
}

void cDeviceContext::OMSetRenderTargetsAndUnorderedAccessViews(UINT rtvCount, ID3D11RenderTargetView* const* views,
                                                               ID3D11DepthStencilView* depthStencil,
                                                               UINT uavStartSlot, UINT uavCount,
                                                               ID3D11UnorderedAccessView* const* uavs,
                                                               const UINT* initialCounts) {
    OMSetRenderTargets(rtvCount, views, depthStencil);
    // The keep value leaves the bound views and their counters untouched, so initialCounts is not
    // looked at either.
    if (uavCount == D3D11_KEEP_UNORDERED_ACCESS_VIEWS)
        return;
    // Views outside the new range must go too, because the call replaces the set as a whole.
    for (auto& uav : mUavs)
        uav.reset(nullptr);
    setSlots(mUavs, uavStartSlot, uavCount, uavs);
    // A counter still being counted up by an earlier draw must be done
    // before it is set.
    barrierAfterShaderWrites();
    // Sets the counters at once and not at the next draw. A count of UINT(-1) keeps the current
    // value: with uavStartSlot = 1 and counts {5, UINT(-1)}, the counter in slot 1 becomes 5 and
    // the one in slot 2 goes on from where it was.
    for (UINT i = 0; initialCounts && i < uavCount && uavStartSlot + i < kUavSlots; ++i) {
        auto* view = as<cUnorderedAccessView>(mUavs[uavStartSlot + i].get());
        if (view && view->counter && initialCounts[i] != UINT(-1))
            glNamedBufferSubData(view->counter, 0, sizeof(UINT), &initialCounts[i]);
    }
    mUavsDirty = true;
}

void cDeviceContext::applyConstantBuffers() {
    // Only b0 of the vertex stage has a binding (0): no vertex shader of the
    // program reads another.
    auto* vertexBuffer = as<cBuffer>(mVsConstants[0].get());
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, vertexBuffer ? vertexBuffer->name() : 0);
    // The pixel stage follows the single vertex binding, so its b0 lands on binding 1 and its b2
    // on binding 3. The shaders' binding numbers must keep to this shift. An empty slot binds 0,
    // which removes an older buffer.
    for (UINT slot = 0; slot < kConstantSlots; ++slot) {
        auto* buffer = as<cBuffer>(mPsConstants[slot].get());
        glBindBufferBase(GL_UNIFORM_BUFFER, 1 + slot, buffer ? buffer->name() : 0);
    }
}

// Slot n becomes storage binding n for a buffer view and texture unit n for a texture view. A
// buffer view also empties its texture unit, so that no earlier texture lingers there.
void cDeviceContext::applyResources() {
    for (UINT slot = 0; slot < kResourceSlots; ++slot) {
        auto* view = as<cShaderResourceView>(mPsResources[slot].get());
        if (view && view->buffer) {
            glBindBufferRange(GL_SHADER_STORAGE_BUFFER, slot, view->buffer, view->bufferOffset, view->bufferSize);
            glBindTextureUnit(slot, 0);
        } else {
            glBindTextureUnit(slot, view ? view->sight.texture : 0);
        }
    }
}

// After the resources: a buffer UAV and a buffer resource of one number
// share a storage binding, and what is bound for writing wins.
void cDeviceContext::applyUnorderedAccessViews() {
    for (UINT slot = 0; slot < kUavSlots; ++slot) {
        auto* view = as<cUnorderedAccessView>(mUavs[slot].get());
        // An empty slot clears the image and the counter but leaves the storage binding alone,
        // since applyResources may just have put a readable buffer there.
        if (!view) {
            glBindImageTexture(slot, 0, 0, GL_FALSE, 0, GL_READ_WRITE, GL_R32UI);
            glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, slot, 0);
        } else if (view->buffer) {
            // The counter lives in a buffer of its own, bound under the slot's number; a view
            // without one passes 0 and so unbinds the counter.
            glBindBufferRange(GL_SHADER_STORAGE_BUFFER, slot, view->buffer, view->bufferOffset, view->bufferSize);
            glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, slot, view->counter);
        } else {
            // GL takes no negative layer, hence the clamp: layer -1 binds all layers with layer
            // argument 0, while layer 3 binds layer 3 alone.
            glBindImageTexture(slot, view->sight.texture, view->sight.level, view->sight.layer < 0 ? GL_TRUE : GL_FALSE,
                               std::max(view->sight.layer, 0), GL_READ_WRITE, view->imageFormat);
        }
    }
}

// One framebuffer object serves all target sets, so each attachment point is either filled or
// expressly cleared; otherwise a target of the previous set would stay attached.
void cDeviceContext::applyTargets() {
    GLenum drawBuffers[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
    bool any = false;
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        auto* view = as<cRenderTargetView>(mRenderTargets[i].get());
        if (view) {
            attach(mFramebuffer, GL_COLOR_ATTACHMENT0 + i, view->sight);
            drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;
            any = true;
        } else {
            glNamedFramebufferTexture(mFramebuffer, GL_COLOR_ATTACHMENT0 + i, 0, 0);
            // The list keeps its position even for a gap, so that shader output i still reaches
            // target i.
            drawBuffers[i] = GL_NONE;
        }
    }
    glNamedFramebufferDrawBuffers(mFramebuffer, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT, drawBuffers);
    // Depth and stencil are both detached first, because the next view may fill only one of them
    // and the other would keep the old texture.
    glNamedFramebufferTexture(mFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    if (auto* depth = as<cDepthStencilView>(mDepthStencilView.get())) {
        attach(mFramebuffer, depth->attachment(), depth->sight);
        any = true;
    }
    if (!any) {
        // Drawing into unordered access views alone still rasterises the
        // viewport's area.
        glNamedFramebufferParameteri(mFramebuffer, GL_FRAMEBUFFER_DEFAULT_WIDTH,
                                     std::max(1, static_cast<int>(mViewport.TopLeftX + mViewport.Width)));
        // GL uses these sizes only when nothing is attached. A viewport at 10 with a width of 100
        // gives 110, enough to reach its far edge. An empty viewport is raised to 1, since a size
        // of 0 would make the framebuffer incomplete.
        glNamedFramebufferParameteri(mFramebuffer, GL_FRAMEBUFFER_DEFAULT_HEIGHT,
                                     std::max(1, static_cast<int>(mViewport.TopLeftY + mViewport.Height)));
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
}

// With no state object bound the Direct3D defaults apply. The settings here are written in full,
// on or off, because GL keeps whatever the previous state left.
void cDeviceContext::applyRasterizer() {
    const D3D11_RASTERIZER_DESC desc = mRasterizer ? as<cRasterizerState>(mRasterizer.get())->mDesc
                                                   : defaultRasterizerDesc();
    glPolygonMode(GL_FRONT_AND_BACK, desc.FillMode == D3D11_FILL_WIREFRAME ? GL_LINE : GL_FILL);
    if (desc.CullMode == D3D11_CULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(desc.CullMode == D3D11_CULL_FRONT ? GL_FRONT : GL_BACK);
    }
    // With the upper-left origin GL judges winding as seen on screen, as
    // Direct3D does.
    glFrontFace(desc.FrontCounterClockwise ? GL_CCW : GL_CW);
    // The offset is switched for filled and for line drawing alike, as the fill mode above may be
    // either.
    if (desc.DepthBias != 0 || desc.SlopeScaledDepthBias != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        // GL 4.5 has no clamp of the bias; the renderer sets none.
        glPolygonOffset(desc.SlopeScaledDepthBias, static_cast<float>(desc.DepthBias));
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    // The two switches are opposites: clipping at the near and far planes means that clamping is
    // off.
    if (desc.DepthClipEnable)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
    // The rectangle holds edges while GL wants a size: left 10, top 20, right 110, bottom 70
    // becomes a 100 by 50 box at (10, 20).
    if (desc.ScissorEnable) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(mScissor.left, mScissor.top, mScissor.right - mScissor.left, mScissor.bottom - mScissor.top);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // The float form keeps fractional viewport positions and sizes.
    glViewportIndexedf(0, mViewport.TopLeftX, mViewport.TopLeftY, mViewport.Width, mViewport.Height);
    glDepthRangeIndexed(0, mViewport.MinDepth, mViewport.MaxDepth);
}

void cDeviceContext::applyDepthStencil() {
    const D3D11_DEPTH_STENCIL_DESC desc = mDepthStencil ? as<cDepthStencilState>(mDepthStencil.get())->mDesc
                                                        : defaultDepthStencilDesc();
    // Turning the depth test off also stops depth writes in GL, so the depth mask need not be set
    // in the other branch.
    if (desc.DepthEnable) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(comparison(desc.DepthFunc));
        glDepthMask(desc.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (desc.StencilEnable) {
        glEnable(GL_STENCIL_TEST);
        // The two faces have their own functions and operations but share the reference value and
        // both masks. Which face is the front is settled by glFrontFace in applyRasterizer.
        const std::pair<GLenum, const D3D11_DEPTH_STENCILOP_DESC*> faces[] = {{GL_FRONT, &desc.FrontFace},
                                                                              {GL_BACK, &desc.BackFace}};
        for (const auto& [face, op] : faces) {
            glStencilFuncSeparate(face, comparison(op->StencilFunc), static_cast<GLint>(mStencilRef),
                                  desc.StencilReadMask);
            glStencilOpSeparate(face, stencilOp(op->StencilFailOp), stencilOp(op->StencilDepthFailOp),
                                stencilOp(op->StencilPassOp));
            glStencilMaskSeparate(face, desc.StencilWriteMask);
        }
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

void cDeviceContext::applyBlend() {
    const D3D11_BLEND_DESC desc = mBlend ? as<cBlendState>(mBlend.get())->mDesc : defaultBlendDesc();
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        // Without independent blending, entry 0 of the description rules all targets and the other
        // entries are ignored.
        const auto& target = desc.RenderTarget[desc.IndependentBlendEnable ? i : 0];
        if (target.BlendEnable) {
            glEnablei(GL_BLEND, i);
            glBlendFuncSeparatei(i, blendFactor(target.SrcBlend), blendFactor(target.DestBlend),
                                 blendFactor(target.SrcBlendAlpha), blendFactor(target.DestBlendAlpha));
            glBlendEquationSeparatei(i, blendOp(target.BlendOp), blendOp(target.BlendOpAlpha));
        } else {
            glDisablei(GL_BLEND, i);
        }
        // Bits 0 to 3 stand for red, green, blue and alpha: a mask of 7 writes the colour and
        // keeps the target's alpha.
        const UINT8 mask = target.RenderTargetWriteMask;
        glColorMaski(i, mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
    }
    glBlendColor(mBlendFactor[0], mBlendFactor[1], mBlendFactor[2], mBlendFactor[3]);
    if (desc.AlphaToCoverageEnable)
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    // The mask stays enabled at all times; with all bits set it lets every sample through. Word 0
    // covers samples 0 to 31.
    glEnable(GL_SAMPLE_MASK);
    glSampleMaski(0, mSampleMask);
}

// GL ties one sampler to each texture unit, whereas Direct3D shaders pair textures and samplers
// freely. A texture whose own slot has no sampler therefore borrows that of slot 0: with a texture
// in slot 3 and a sampler only in slot 0, unit 3 uses the sampler of slot 0.
void cDeviceContext::applySamplers() {
    auto* fallback = as<cSamplerState>(mPsSamplers[0].get());
    for (UINT unit = 0; unit < kSamplerSlots; ++unit) {
        auto* sampler = as<cSamplerState>(mPsSamplers[unit].get());
        // The check keeps the index inside the resource array should there be more sampler slots
        // than resource slots.
        auto* view = unit < kResourceSlots ? as<cShaderResourceView>(mPsResources[unit].get()) : nullptr;
        if (!sampler && view && !view->buffer)
            sampler = fallback;
        // Integer textures are read texel by texel and cannot be filtered:
        // their own nearest sampling keeps GL from calling them incomplete.
        if (view && !view->buffer) {
            const sFormatInfo* format = formatInfo(view->mDesc.Format);
            if (format && format->clientFormat == GL_RED_INTEGER)
                sampler = nullptr;
        }
        // Sampler 0 makes GL fall back on the parameters stored in the texture itself.
        glBindSampler(unit, sampler ? sampler->name : 0);
    }
}

// The attribute layout comes ready in the layout's vertex array; only the buffers are filled in
// here. As that array belongs to the layout, a change of layout requires buffers and indices to be
// bound anew, which is why one flag covers all three.
void cDeviceContext::applyVertexInput() {
    auto* layout = as<cInputLayout>(mInputLayout.get());
    const GLuint vertexArray = layout ? layout->vertexArray : mEmptyVertexArray;
    if (layout)
        for (UINT slot = 0; slot < kVertexSlots; ++slot) {
            // Slots that the layout does not read are skipped: a mask of binary 101 binds slots 0
            // and 2 only.
            if (!(layout->slotMask & (1u << slot)))
                continue;
            auto* buffer = as<cBuffer>(mVertexBuffers[slot].get());
            glVertexArrayVertexBuffer(vertexArray, slot, buffer ? buffer->name() : 0, mVertexOffsets[slot],
                                      static_cast<GLsizei>(mVertexStrides[slot]));
        }
    // The index buffer binding is part of the vertex array, so it is set on whichever array is
    // about to be used, the empty one included.
    auto* indices = as<cBuffer>(mIndexBuffer.get());
    glVertexArrayElementBuffer(vertexArray, indices ? indices->name() : 0);
    glBindVertexArray(vertexArray);
}

// Program 0 empties a stage, so a shader that was unset, such as a geometry shader, does not live
// on in the pipeline.
void cDeviceContext::applyPrograms() {
    auto* vertex = static_cast<cVertexShader*>(mVertexShader.get());
    auto* pixel = static_cast<cPixelShader*>(mPixelShader.get());
    auto* geometry = static_cast<cGeometryShader*>(mGeometryShader.get());
    glUseProgramStages(mPipeline, GL_VERTEX_SHADER_BIT, vertex ? vertex->program : 0);
    glUseProgramStages(mPipeline, GL_FRAGMENT_SHADER_BIT, pixel ? pixel->program : 0);
    glUseProgramStages(mPipeline, GL_GEOMETRY_SHADER_BIT, geometry ? geometry->program : 0);
    // A program made current with glUseProgram takes precedence over a bound pipeline, so it has
    // to be cleared for the pipeline to count.
    glUseProgram(0);
    glBindProgramPipeline(mPipeline);
}

// GL does not order shader writes to images and storage buffers against later work by itself. The
// flag limits the cost to one barrier after such draws, however many calls ask for it.
void cDeviceContext::barrierAfterShaderWrites() {
    if (!mShaderWritesPending)
        return;
    // All bits, because at this point it is not known whether the data will next be sampled,
    // copied, cleared or drawn to.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    mShaderWritesPending = false;
}

// Brings GL in line with the recorded state; a draw may be issued only if this returns true. A
// false return comes before anything is applied, so the dirty flags stay up for the next try. A
// missing pixel shader is no obstacle, which allows depth-only passes.
bool cDeviceContext::prepareDraw() {
    if (!mVertexShader || mTopology == D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED)
        return false;
    barrierAfterShaderWrites();
    // All contexts share the one GL context: after another one drew, GL
    // holds its state, not ours.
    static const cDeviceContext* lastDrawing = nullptr;
    if (lastDrawing != this) {
        markAllDirty();
        lastDrawing = this;
    }
    // The framebuffer is bound even when its attachments are unchanged, so that a draw framebuffer
    // bound elsewhere since the last draw does not receive this one.
    if (mTargetsDirty)
        applyTargets();
    else
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    if (mRasterizerDirty)
        applyRasterizer();
    if (mDepthStencilDirty)
        applyDepthStencil();
    if (mBlendDirty)
        applyBlend();
    if (mSamplersDirty)
        applySamplers();
    if (mConstantsDirty)
        applyConstantBuffers();
    // Both run if either changed, and in this order: rebinding the resources alone could overwrite
    // a storage binding that a writable buffer must hold.
    if (mResourcesDirty || mUavsDirty) {
        applyResources();
        applyUnorderedAccessViews();
    }
    if (mVertexInputDirty)
        applyVertexInput();
    if (mProgramsDirty)
        applyPrograms();
    // Cleared only now, after the apply methods have read them.
    mTargetsDirty = mRasterizerDirty = mDepthStencilDirty = mBlendDirty = mSamplersDirty = mVertexInputDirty =
        mProgramsDirty = mConstantsDirty = mResourcesDirty = mUavsDirty = false;
    // A bound view counts as written, since it is not known here whether the shader really writes.
    // The mark is for the draw that follows, so it has to be set after the barrier above, which
    // would clear it.
    for (const auto& uav : mUavs)
        if (uav)
            mShaderWritesPending = true;
    return true;
}

// A plain draw is an instanced one with a single instance, so both take the same path.
void cDeviceContext::Draw(UINT vertexCount, UINT startVertex) {
    DrawInstanced(vertexCount, 1, startVertex, 0);
}

void cDeviceContext::DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) {
    DrawIndexedInstanced(indexCount, 1, startIndex, baseVertex, 0);
}

void cDeviceContext::DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertex,
                                   UINT startInstance) {
    const auto mode = drawMode(mTopology);
    // The topology is tested first, so an unsupported one costs no state changes.
    if (!mode || !prepareDraw())
        return;
    glDrawArraysInstancedBaseInstance(*mode, static_cast<GLint>(startVertex),
                                      static_cast<GLsizei>(vertexCountPerInstance),
                                      static_cast<GLsizei>(instanceCount), startInstance);
}

void cDeviceContext::DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndex,
                                          INT baseVertex, UINT startInstance) {
    const auto mode = drawMode(mTopology);
    // Without an index buffer GL would have nothing to read the indices from, so the draw is
    // dropped.
    if (!mode || !mIndexBuffer || !prepareDraw())
        return;
    // Any format other than R16_UINT is read as 32-bit indices.
    const bool wide = mIndexFormat != DXGI_FORMAT_R16_UINT;
    // A byte offset into the index buffer: with mIndexOffset = 12 and startIndex = 6 it is 24 for
    // 16-bit and 36 for 32-bit indices. Widening before the product keeps a large startIndex from
    // overflowing 32 bits on a 64-bit build.
    const std::uintptr_t offset = mIndexOffset + std::uintptr_t(startIndex) * (wide ? 4 : 2);
    glDrawElementsInstancedBaseVertexBaseInstance(*mode, static_cast<GLsizei>(indexCountPerInstance),
                                                  wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                                  reinterpret_cast<const void*>(offset),
                                                  static_cast<GLsizei>(instanceCount), baseVertex, startInstance);
}

// Clears through the view's own framebuffer, so the targets bound for drawing are neither needed
// nor disturbed.
void cDeviceContext::ClearRenderTargetView(ID3D11RenderTargetView* view, const float color[4]) {
    auto* target = as<cRenderTargetView>(view);
    if (!target || !color)
        return;
    barrierAfterShaderWrites();
    // Clears ignore the write mask and the scissor, as in Direct3D.
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    // The mask and the scissor were changed behind the recorded state, so the next draw has to set
    // both again.
    mBlendDirty = mRasterizerDirty = true;
    glClearNamedFramebufferfv(target->clearFramebuffer(), GL_COLOR, 0, color);
}

void cDeviceContext::ClearDepthStencilView(ID3D11DepthStencilView* view, UINT clearFlags, float depth,
                                           UINT8 stencil) {
    auto* target = as<cDepthStencilView>(view);
    if (!target)
        return;
    barrierAfterShaderWrites();
    // GL clears obey the depth mask, the stencil mask and the scissor, so all three are opened
    // first; the flags below have the next draw put them back.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glDisable(GL_SCISSOR_TEST);
    mDepthStencilDirty = mRasterizerDirty = true;
    const GLuint framebuffer = target->clearFramebuffer();
    const bool clearDepth = clearFlags & D3D11_CLEAR_DEPTH;
    // The stencil request is dropped for a format without stencil, so that asking for both still
    // clears the depth.
    const bool clearStencil = (clearFlags & D3D11_CLEAR_STENCIL) && target->hasStencil;
    if (clearDepth && clearStencil) {
        glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, depth, stencil);
    } else if (clearDepth) {
        glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depth);
    } else if (clearStencil) {
        // The GL call reads a GLint through the pointer, so the 8-bit value is widened into a
        // variable of that type.
        const GLint value = stencil;
        glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &value);
    }
}

// Unlike the target clears this touches no mask or scissor, so no dirty flag is raised.
void cDeviceContext::ClearUnorderedAccessViewUint(ID3D11UnorderedAccessView* view, const UINT values[4]) {
    auto* target = as<cUnorderedAccessView>(view);
    if (!target || !values)
        return;
    barrierAfterShaderWrites();
    if (target->buffer) {
        // Only the first value is used, repeated as a 32-bit number over the view's range: a range
        // of 16 bytes receives it four times.
        glClearNamedBufferSubData(target->buffer, GL_R32UI, target->bufferOffset, target->bufferSize, GL_RED_INTEGER,
                                  GL_UNSIGNED_INT, &values[0]);
    } else if (target->sight.layer < 0) {
        glClearTexImage(target->sight.texture, static_cast<GLint>(target->sight.level), GL_RGBA_INTEGER,
                        GL_UNSIGNED_INT, values);
    } else {
        // A view of one layer must not clear its neighbours, so the box is one layer deep and as
        // wide and high as that mip level.
        auto* texture = asTexture(target->resource.get());
        glClearTexSubImage(target->sight.texture, static_cast<GLint>(target->sight.level), 0, 0, target->sight.layer,
                           static_cast<GLsizei>(texture->levelWidth(target->sight.level)),
                           static_cast<GLsizei>(texture->levelHeight(target->sight.level)), 1, GL_RGBA_INTEGER,
                           GL_UNSIGNED_INT, values);
    }
}



// The last argument, the depth pitch, is not passed on.
void cDeviceContext::UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box,
                                       const void* data, UINT rowPitch, UINT) {
    mTransfers.update(resource, subresource, box, data, rowPitch);
}


void cDeviceContext::CopyResource(ID3D11Resource* destination, ID3D11Resource* source) {
    mTransfers.copy(destination, source);
}

void cDeviceContext::ResolveSubresource(ID3D11Resource* destination, UINT destinationSubresource,
                                        ID3D11Resource* source, UINT sourceSubresource, DXGI_FORMAT format) {
    // The blit turns the scissor test off and opens the colour mask.
    if (mTransfers.resolve(destination, destinationSubresource, source, sourceSubresource, format))
        mRasterizerDirty = mBlendDirty = true;
}

void cDeviceContext::CopyStructureCount(ID3D11Buffer* destination, UINT destinationAlignedByteOffset,
                                        ID3D11UnorderedAccessView* source) {
    mTransfers.copyStructureCount(destination, destinationAlignedByteOffset, source);
}

HRESULT cDeviceContext::Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP, UINT,
                            D3D11_MAPPED_SUBRESOURCE* mapped) {
    // Emptied before anything can fail, so the caller never finds an old pointer after an error.
    if (mapped)
        *mapped = {};
    // A fault set for this call is returned in its place, before the resource is touched.
    if (auto failure = takeFault("Map"))
        return *failure;
    return mTransfers.map(resource, subresource, mapped);
}

void cDeviceContext::Unmap(ID3D11Resource*, UINT) {}

void cDeviceContext::GenerateMips(ID3D11ShaderResourceView* view) {
    mTransfers.generateMips(view);
}
// Drops the held references and returns the recorded state to its defaults. With the vertex shader
// gone and the topology undefined, draws do nothing until both are set again.
void cDeviceContext::ClearState() {
    for (auto* slots : {&mVsConstants, &mPsConstants})
        for (auto& slot : *slots)
            slot.reset(nullptr);
    for (auto& slot : mPsResources)
        slot.reset(nullptr);
    for (auto& slot : mPsSamplers)
        slot.reset(nullptr);
    for (auto& slot : mVertexBuffers)
        slot.reset(nullptr);
    for (auto& slot : mRenderTargets)
        slot.reset(nullptr);
    for (auto& slot : mUavs)
        slot.reset(nullptr);
    mVertexShader.reset(nullptr);
    mPixelShader.reset(nullptr);
    mGeometryShader.reset(nullptr);
    mInputLayout.reset(nullptr);
    mIndexBuffer.reset(nullptr);
    mRasterizer.reset(nullptr);
    mDepthStencil.reset(nullptr);
    mBlend.reset(nullptr);
    mDepthStencilView.reset(nullptr);
    mVertexStrides.fill(0);
    mVertexOffsets.fill(0);
    mIndexFormat = DXGI_FORMAT_UNKNOWN;
    mIndexOffset = 0;
    mTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    // The zeroed viewport covers no area, so a viewport must be set again before drawing can show
    // anything.
    mViewport = {};
    mScissor = {};
    mStencilRef = 0;
    mBlendFactor = {1.0f, 1.0f, 1.0f, 1.0f};
    mSampleMask = 0xffffffff;
    markAllDirty();
}

// Hands the queued commands to the driver but does not wait for them to finish.
void cDeviceContext::Flush() {
    barrierAfterShaderWrites();
    glFlush();
}

// The cast turns null and foreign objects alike into null, and these are ignored. GL allows one
// active query per target, so two queries of the same kind must not overlap.
void cDeviceContext::Begin(ID3D11Asynchronous* async) {
    auto* query = dynamic_cast<cQuery*>(async);
    if (!query)
        return;
    // A reused query loses its old result here: GetData rejects it until End is called.
    query->ended = false;
    glBeginQuery(query->mDesc.Query == D3D11_QUERY_OCCLUSION ? GL_SAMPLES_PASSED : GL_ANY_SAMPLES_PASSED,
                 query->name);
}

void cDeviceContext::End(ID3D11Asynchronous* async) {
    auto* query = dynamic_cast<cQuery*>(async);
    if (!query)
        return;
    // GL ends whichever query is active on the target and is given no name, so the target must be
    // chosen exactly as in Begin and the calls must be paired.
    glEndQuery(query->mDesc.Query == D3D11_QUERY_OCCLUSION ? GL_SAMPLES_PASSED : GL_ANY_SAMPLES_PASSED);
    query->ended = true;
}

// Rejects a query that was not ended and a buffer whose size is not exactly that of the result.
// Null data is allowed and only asks whether the result is there.
HRESULT cDeviceContext::GetData(ID3D11Asynchronous* async, void* data, UINT dataSize, UINT getDataFlags) {
    auto* query = dynamic_cast<cQuery*>(async);
    if (!query || !query->ended || (data && dataSize != query->GetDataSize()))
        return E_INVALIDARG;
    // Only with this flag may the answer be not yet, given as S_FALSE. Without it, the read of the
    // result below waits until GL has finished the query.
    if (getDataFlags & D3D11_ASYNC_GETDATA_DONOTFLUSH) {
        GLuint available = GL_FALSE;
        glGetQueryObjectuiv(query->name, GL_QUERY_RESULT_AVAILABLE, &available);
        if (available != GL_TRUE)
            return S_FALSE;
    }
    GLuint64 samples = 0;
    glGetQueryObjectui64v(query->name, GL_QUERY_RESULT, &samples);
    if (!data)
        return S_OK;
    // The result type depends on the query: after 300 visible samples an occlusion query yields
    // the 64-bit number 300, and the other kind a BOOL of 1.
    if (query->mDesc.Query == D3D11_QUERY_OCCLUSION) {
        const UINT64 count = samples;
        std::memcpy(data, &count, sizeof count);
    } else {
        const BOOL any = samples != 0 ? 1 : 0;
        std::memcpy(data, &any, sizeof any);
    }
    return S_OK;
}

}  // namespace host::gfx
