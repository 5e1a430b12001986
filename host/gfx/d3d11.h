/*
 * Declares the enumerations, description structures and abstract interfaces through which callers
 * use the device. The device turns a filled description into a buffer, texture, view, state object
 * or shader; the context binds these to slots, then draws, clears, copies or maps. Lifetime
 * follows COM reference counts, so a pointer handed out by a Create or Get method has to be
 * released by its receiver. The descriptions have no default member values: a caller fills or
 * zeroes them first, and in several of them zero is not a valid choice.
 */
#pragma once

#include "host/gfx/d3dcommon.h"
#include "host/gfx/dxgi.h"

#include <cstdint>

// Direct3D 11 as the renderer calls it, on OpenGL 4.5 core (see README.md
// for the slot map and what each object is in GL terms). One device with
// its immediate context; main thread only.
namespace host {

// Map takes STAGING resources only, so even a DYNAMIC one gets new data through UpdateSubresource
// or a copy. IMMUTABLE contents can be given only at creation.
enum D3D11_USAGE : UINT {
    D3D11_USAGE_DEFAULT = 0,
    D3D11_USAGE_IMMUTABLE = 1,
    D3D11_USAGE_DYNAMIC = 2,
    D3D11_USAGE_STAGING = 3,
};

// Bits to be combined in BindFlags. A kind of view needs its matching bit on the resource: a
// texture that is rendered to and sampled later has 0x20 | 0x8 = 0x28.
enum D3D11_BIND_FLAG : UINT {
    D3D11_BIND_VERTEX_BUFFER = 0x1,
    D3D11_BIND_INDEX_BUFFER = 0x2,
    D3D11_BIND_CONSTANT_BUFFER = 0x4,
    D3D11_BIND_SHADER_RESOURCE = 0x8,
    D3D11_BIND_STREAM_OUTPUT = 0x10,
    D3D11_BIND_RENDER_TARGET = 0x20,
    D3D11_BIND_DEPTH_STENCIL = 0x40,
    D3D11_BIND_UNORDERED_ACCESS = 0x80,
};

enum D3D11_CPU_ACCESS_FLAG : UINT {
    D3D11_CPU_ACCESS_WRITE = 0x10000,
    D3D11_CPU_ACCESS_READ = 0x20000,
};

// GENERATE_MIPS is what Direct3D requires on a texture before GenerateMips may fill its chain.
// BUFFER_STRUCTURED goes together with a StructureByteStride.
enum D3D11_RESOURCE_MISC_FLAG : UINT {
    D3D11_RESOURCE_MISC_GENERATE_MIPS = 0x1,
    D3D11_RESOURCE_MISC_BUFFER_STRUCTURED = 0x40,
};

// Modes, not flags: READ_WRITE happens to equal 1 | 2 = 3, but 5 is a mode of its own and not READ
// combined with WRITE_DISCARD.
enum D3D11_MAP : UINT {
    D3D11_MAP_READ = 1,
    D3D11_MAP_WRITE = 2,
    D3D11_MAP_READ_WRITE = 3,
    D3D11_MAP_WRITE_DISCARD = 4,
    D3D11_MAP_WRITE_NO_OVERWRITE = 5,
};

// Neither enum has a 0, so a zeroed rasterizer description names no valid mode;
// defaultRasterizerDesc() gives a complete one to start from.
enum D3D11_FILL_MODE : UINT { D3D11_FILL_WIREFRAME = 2, D3D11_FILL_SOLID = 3 };
enum D3D11_CULL_MODE : UINT { D3D11_CULL_NONE = 1, D3D11_CULL_FRONT = 2, D3D11_CULL_BACK = 3 };

enum D3D11_COMPARISON_FUNC : UINT {
    D3D11_COMPARISON_NEVER = 1,
    D3D11_COMPARISON_LESS = 2,
    D3D11_COMPARISON_EQUAL = 3,
    D3D11_COMPARISON_LESS_EQUAL = 4,
    D3D11_COMPARISON_GREATER = 5,
    D3D11_COMPARISON_NOT_EQUAL = 6,
    D3D11_COMPARISON_GREATER_EQUAL = 7,
    D3D11_COMPARISON_ALWAYS = 8,
};

// ZERO stops depth writes but not the depth test, so geometry drawn with it is still hidden by
// what is in front.
enum D3D11_DEPTH_WRITE_MASK : UINT { D3D11_DEPTH_WRITE_MASK_ZERO = 0, D3D11_DEPTH_WRITE_MASK_ALL = 1 };

// The SAT forms stop at the ends of the range and the plain ones wrap: from 255, INCR_SAT stays at
// 255 and INCR gives 0. OpenGL names them the other way round, where GL_INCR clamps and
// GL_INCR_WRAP wraps.
enum D3D11_STENCIL_OP : UINT {
    D3D11_STENCIL_OP_KEEP = 1,
    D3D11_STENCIL_OP_ZERO = 2,
    D3D11_STENCIL_OP_REPLACE = 3,
    D3D11_STENCIL_OP_INCR_SAT = 4,
    D3D11_STENCIL_OP_DECR_SAT = 5,
    D3D11_STENCIL_OP_INVERT = 6,
    D3D11_STENCIL_OP_INCR = 7,
    D3D11_STENCIL_OP_DECR = 8,
};

// The values jump from 11 to 14, so a table indexed by them needs 16 entries although there are 13
// factors.
enum D3D11_BLEND : UINT {
    D3D11_BLEND_ZERO = 1,
    D3D11_BLEND_ONE = 2,
    D3D11_BLEND_SRC_COLOR = 3,
    D3D11_BLEND_INV_SRC_COLOR = 4,
    D3D11_BLEND_SRC_ALPHA = 5,
    D3D11_BLEND_INV_SRC_ALPHA = 6,
    D3D11_BLEND_DEST_ALPHA = 7,
    D3D11_BLEND_INV_DEST_ALPHA = 8,
    D3D11_BLEND_DEST_COLOR = 9,
    D3D11_BLEND_INV_DEST_COLOR = 10,
    D3D11_BLEND_SRC_ALPHA_SAT = 11,
    D3D11_BLEND_BLEND_FACTOR = 14,
    D3D11_BLEND_INV_BLEND_FACTOR = 15,
};

// SUBTRACT is source minus destination, REV_SUBTRACT destination minus source: terms of 0.25 and
// 0.75 give -0.5 and 0.5. MIN and MAX compare the plain colours and ignore the blend factors.
enum D3D11_BLEND_OP : UINT {
    D3D11_BLEND_OP_ADD = 1,
    D3D11_BLEND_OP_SUBTRACT = 2,
    D3D11_BLEND_OP_REV_SUBTRACT = 3,
    D3D11_BLEND_OP_MIN = 4,
    D3D11_BLEND_OP_MAX = 5,
};

// Bits: 0x10 linear minification, 0x4 linear magnification, 0x1 linear
// between mip levels.
enum D3D11_FILTER : UINT {
    D3D11_FILTER_MIN_MAG_MIP_POINT = 0,
    D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x1,
    D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x4,
    D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR = 0x5,
    D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT = 0x10,
    D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x11,
    D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
    // All three bits, 0x10 | 0x4 | 0x1 = 0x15, which is trilinear filtering.
    D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
};

// For a coordinate of 1.25, WRAP samples at 0.25, MIRROR at 0.75, CLAMP at the edge texel, and
// BORDER gives the sampler's BorderColor.
enum D3D11_TEXTURE_ADDRESS_MODE : UINT {
    D3D11_TEXTURE_ADDRESS_WRAP = 1,
    D3D11_TEXTURE_ADDRESS_MIRROR = 2,
    D3D11_TEXTURE_ADDRESS_CLAMP = 3,
    D3D11_TEXTURE_ADDRESS_BORDER = 4,
};

// The dimension says which union member of the view description holds the range, so the two must
// be set together.
enum D3D11_SRV_DIMENSION : UINT {
    D3D11_SRV_DIMENSION_UNKNOWN = 0,
    D3D11_SRV_DIMENSION_BUFFER = 1,
    D3D11_SRV_DIMENSION_TEXTURE2D = 4,
    D3D11_SRV_DIMENSION_TEXTURE2DARRAY = 5,
    D3D11_SRV_DIMENSION_TEXTURE2DMS = 6,
    D3D11_SRV_DIMENSION_TEXTURE2DMSARRAY = 7,
};

enum D3D11_RTV_DIMENSION : UINT {
    D3D11_RTV_DIMENSION_UNKNOWN = 0,
    D3D11_RTV_DIMENSION_TEXTURE2D = 4,
    D3D11_RTV_DIMENSION_TEXTURE2DARRAY = 5,
    D3D11_RTV_DIMENSION_TEXTURE2DMS = 6,
    D3D11_RTV_DIMENSION_TEXTURE2DMSARRAY = 7,
};

// TEXTURE2D is 3 here but 4 in the other three view enums, so a dimension must not be cast from
// one enum to another.
enum D3D11_DSV_DIMENSION : UINT {
    D3D11_DSV_DIMENSION_UNKNOWN = 0,
    D3D11_DSV_DIMENSION_TEXTURE2D = 3,
    D3D11_DSV_DIMENSION_TEXTURE2DARRAY = 4,
    D3D11_DSV_DIMENSION_TEXTURE2DMS = 5,
    D3D11_DSV_DIMENSION_TEXTURE2DMSARRAY = 6,
};

// There is no multisampled kind, so an unordered access view cannot describe a multisampled
// texture.
enum D3D11_UAV_DIMENSION : UINT {
    D3D11_UAV_DIMENSION_UNKNOWN = 0,
    D3D11_UAV_DIMENSION_BUFFER = 1,
    D3D11_UAV_DIMENSION_TEXTURE2D = 4,
    D3D11_UAV_DIMENSION_TEXTURE2DARRAY = 5,
};

// APPEND and COUNTER are the flags that give a structured buffer's view its hidden counter, which
// CopyStructureCount reads.
enum D3D11_BUFFER_UAV_FLAG : UINT {
    D3D11_BUFFER_UAV_FLAG_RAW = 0x1,
    D3D11_BUFFER_UAV_FLAG_APPEND = 0x2,
    D3D11_BUFFER_UAV_FLAG_COUNTER = 0x4,
};

// Combine both as 0x3 to clear depth and stencil together; a part left out keeps its contents.
enum D3D11_CLEAR_FLAG : UINT { D3D11_CLEAR_DEPTH = 0x1, D3D11_CLEAR_STENCIL = 0x2 };

enum D3D11_INPUT_CLASSIFICATION : UINT {
    D3D11_INPUT_PER_VERTEX_DATA = 0,
    D3D11_INPUT_PER_INSTANCE_DATA = 1,
};

enum D3D11_CREATE_DEVICE_FLAG : UINT { D3D11_CREATE_DEVICE_BGRA_SUPPORT = 0x20 };
enum D3D11_RLDO_FLAGS : UINT { D3D11_RLDO_SUMMARY = 0x1, D3D11_RLDO_DETAIL = 0x2 };

inline constexpr UINT D3D11_SDK_VERSION = 7;
// Given as AlignedByteOffset, it places an element right after the previous one of the same slot:
// after three floats at offset 0 the next starts at byte 12.
inline constexpr UINT D3D11_APPEND_ALIGNED_ELEMENT = 0xffffffff;
// Also the length of RenderTarget in D3D11_BLEND_DESC, which writes the 8 out; the two have to
// agree.
inline constexpr UINT D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT = 8;
// Given as uavCount, it leaves the bound unordered access views as they are instead of being taken
// as a count.
inline constexpr UINT D3D11_KEEP_UNORDERED_ACCESS_VIEWS = 0xffffffff;

struct D3D11_BUFFER_DESC {
    UINT ByteWidth;
    D3D11_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
    // Bytes per element of a structured buffer: a ByteWidth of 4096 with a stride of 16 holds 256
    // elements.
    UINT StructureByteStride;
};

// A texture takes an array of these, one per subresource, with the mips of a slice side by side:
// index = mip + slice x mip count, so mip 2 of slice 1 with 3 mips is entry 5. Buffers need no
// pitches.
struct D3D11_SUBRESOURCE_DATA {
    const void* pSysMem;
    UINT SysMemPitch;
    UINT SysMemSlicePitch;
};

struct D3D11_MAPPED_SUBRESOURCE {
    void* pData;
    // Bytes from one row to the next. It can exceed the width times the texel size, so walk rows
    // by this value and not by the width.
    UINT RowPitch;
    UINT DepthPitch;
};

// The right, bottom and back edges are exclusive: left 16 and right 32 cover 16 texels. A 2D
// region has front 0 and back 1, and for a buffer left and right are byte offsets.
struct D3D11_BOX {
    UINT left;
    UINT top;
    UINT front;
    UINT right;
    UINT bottom;
    UINT back;
};

// MipLevels 0 asks for the full chain; GetDesc then gives the real count.
struct D3D11_TEXTURE2D_DESC {
    UINT Width;
    UINT Height;
    // A full chain halves the larger side down to 1: 1920 x 1080 has 11 levels, 1920, 960 and so
    // on to 1.
    UINT MipLevels;
    UINT ArraySize;
    DXGI_FORMAT Format;
    DXGI_SAMPLE_DESC SampleDesc;
    D3D11_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

// Both fields count elements, not bytes: FirstElement 8 with a 16-byte stride starts at byte 128.
struct D3D11_BUFFER_SRV {
    UINT FirstElement;
    UINT NumElements;
};
struct D3D11_TEX2D_SRV {
    UINT MostDetailedMip;
    // Counted from MostDetailedMip, with 0xffffffff for the rest of the chain: from mip 2 of 11
    // that is 9 levels.
    UINT MipLevels;
};
struct D3D11_TEX2D_ARRAY_SRV {
    UINT MostDetailedMip;
    UINT MipLevels;
    UINT FirstArraySlice;
    UINT ArraySize;
};
// A multisampled texture has a single mip level, so there is nothing to choose; the field only
// keeps the struct from being empty.
struct D3D11_TEX2DMS_SRV {
    UINT UnusedField_NothingToDefine;
};
struct D3D11_TEX2DMS_ARRAY_SRV {
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_SHADER_RESOURCE_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_SRV_DIMENSION ViewDimension;
    // The members share storage, so writing a second one overwrites the first; fill just the one
    // that ViewDimension names.
    union {
        D3D11_BUFFER_SRV Buffer;
        D3D11_TEX2D_SRV Texture2D;
        D3D11_TEX2D_ARRAY_SRV Texture2DArray;
        D3D11_TEX2DMS_SRV Texture2DMS;
        D3D11_TEX2DMS_ARRAY_SRV Texture2DMSArray;
    };
};

// A target is one mip level, unlike a shader resource view, which spans a range of them.
struct D3D11_TEX2D_RTV {
    UINT MipSlice;
};
struct D3D11_TEX2D_ARRAY_RTV {
    UINT MipSlice;
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_TEX2DMS_RTV {
    UINT UnusedField_NothingToDefine;
};
struct D3D11_TEX2DMS_ARRAY_RTV {
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_RENDER_TARGET_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_RTV_DIMENSION ViewDimension;
    union {
        D3D11_TEX2D_RTV Texture2D;
        D3D11_TEX2D_ARRAY_RTV Texture2DArray;
        D3D11_TEX2DMS_RTV Texture2DMS;
        D3D11_TEX2DMS_ARRAY_RTV Texture2DMSArray;
    };
};

struct D3D11_TEX2D_DSV {
    UINT MipSlice;
};
struct D3D11_TEX2D_ARRAY_DSV {
    UINT MipSlice;
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_TEX2DMS_DSV {
    UINT UnusedField_NothingToDefine;
};
struct D3D11_TEX2DMS_ARRAY_DSV {
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_DEPTH_STENCIL_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_DSV_DIMENSION ViewDimension;
    // Direct3D's read-only bits for depth and stencil, 0 for a writable view. The field sits
    // before the union, so a positional initializer copied from another view description would
    // shift by one.
    UINT Flags;
    union {
        D3D11_TEX2D_DSV Texture2D;
        D3D11_TEX2D_ARRAY_DSV Texture2DArray;
        D3D11_TEX2DMS_DSV Texture2DMS;
        D3D11_TEX2DMS_ARRAY_DSV Texture2DMSArray;
    };
};

struct D3D11_BUFFER_UAV {
    UINT FirstElement;
    UINT NumElements;
    // Takes D3D11_BUFFER_UAV_FLAG bits.
    UINT Flags;
};
struct D3D11_TEX2D_UAV {
    UINT MipSlice;
};
struct D3D11_TEX2D_ARRAY_UAV {
    UINT MipSlice;
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_UNORDERED_ACCESS_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_UAV_DIMENSION ViewDimension;
    union {
        D3D11_BUFFER_UAV Buffer;
        D3D11_TEX2D_UAV Texture2D;
        D3D11_TEX2D_ARRAY_UAV Texture2DArray;
    };
};

struct D3D11_SAMPLER_DESC {
    D3D11_FILTER Filter;
    D3D11_TEXTURE_ADDRESS_MODE AddressU;
    D3D11_TEXTURE_ADDRESS_MODE AddressV;
    D3D11_TEXTURE_ADDRESS_MODE AddressW;
    // Added to the computed level before the clamp to MinLOD and MaxLOD: level 1.5 with a bias of
    // -1 samples at 0.5.
    float MipLODBias;
    // Matters to anisotropic filters, as ComparisonFunc does to comparison filters; D3D11_FILTER
    // lists neither kind.
    UINT MaxAnisotropy;
    D3D11_COMPARISON_FUNC ComparisonFunc;
    float BorderColor[4];
    float MinLOD;
    // A zeroed description has both limits at 0, which pins sampling to the view's most detailed
    // mip. A large value such as FLT_MAX opens the whole chain.
    float MaxLOD;
};

struct D3D11_RASTERIZER_DESC {
    D3D11_FILL_MODE FillMode;
    D3D11_CULL_MODE CullMode;
    // FALSE makes clockwise triangles the front faces, the opposite of OpenGL's initial state.
    BOOL FrontCounterClockwise;
    // Counted in the smallest depth steps of the format, not in depth units: 100 on a 24-bit depth
    // buffer is 100 / 2^24, about 0.000006.
    INT DepthBias;
    float DepthBiasClamp;
    float SlopeScaledDepthBias;
    // FALSE does not let depth run free: fragments beyond the near and far planes are kept, with
    // their depth clamped to the viewport's range.
    BOOL DepthClipEnable;
    BOOL ScissorEnable;
    BOOL MultisampleEnable;
    BOOL AntialiasedLineEnable;
};

// One of the three operations runs per sample: StencilFailOp if the stencil test fails,
// StencilDepthFailOp if it passes but depth fails, StencilPassOp if both pass.
struct D3D11_DEPTH_STENCILOP_DESC {
    D3D11_STENCIL_OP StencilFailOp;
    D3D11_STENCIL_OP StencilDepthFailOp;
    D3D11_STENCIL_OP StencilPassOp;
    D3D11_COMPARISON_FUNC StencilFunc;
};

struct D3D11_DEPTH_STENCIL_DESC {
    BOOL DepthEnable;
    D3D11_DEPTH_WRITE_MASK DepthWriteMask;
    D3D11_COMPARISON_FUNC DepthFunc;
    BOOL StencilEnable;
    // Applied to both the reference and the stored value before they are compared: with mask 0x0F,
    // reference 0x12 equals a stored 0x32, since both become 0x02.
    UINT8 StencilReadMask;
    UINT8 StencilWriteMask;
    D3D11_DEPTH_STENCILOP_DESC FrontFace;
    D3D11_DEPTH_STENCILOP_DESC BackFace;
};

// The result is source x SrcBlend, BlendOp, destination x DestBlend, with alpha computed apart.
// With SRC_ALPHA, INV_SRC_ALPHA and ADD, a source of 0.8 at alpha 0.25 over 0.4 gives 0.2 + 0.3 =
// 0.5.
struct D3D11_RENDER_TARGET_BLEND_DESC {
    BOOL BlendEnable;
    D3D11_BLEND SrcBlend;
    D3D11_BLEND DestBlend;
    D3D11_BLEND_OP BlendOp;
    D3D11_BLEND SrcBlendAlpha;
    D3D11_BLEND DestBlendAlpha;
    D3D11_BLEND_OP BlendOpAlpha;
    // Red 1, green 2, blue 4, alpha 8, so 0xF writes all four. A zeroed description writes no
    // colour at all, even with blending off.
    UINT8 RenderTargetWriteMask;
};

struct D3D11_BLEND_DESC {
    BOOL AlphaToCoverageEnable;
    // While FALSE, entry 0 of RenderTarget governs all the targets and entries 1 to 7 are ignored.
    BOOL IndependentBlendEnable;
    D3D11_RENDER_TARGET_BLEND_DESC RenderTarget[8];
};

// The origin is the top left corner. Depth 0 to 1 maps to MinDepth to MaxDepth, so leaving
// MaxDepth at 0 flattens the whole scene to one depth.
struct D3D11_VIEWPORT {
    float TopLeftX;
    float TopLeftY;
    float Width;
    float Height;
    float MinDepth;
    float MaxDepth;
};

struct D3D11_INPUT_ELEMENT_DESC {
    const char* SemanticName;
    UINT SemanticIndex;
    DXGI_FORMAT Format;
    // The vertex buffer slot of IASetVertexBuffers that the element is read from; elements in one
    // slot share its stride.
    UINT InputSlot;
    UINT AlignedByteOffset;
    D3D11_INPUT_CLASSIFICATION InputSlotClass;
    // How many instances are drawn before the element advances: with 2, instances 0 and 1 read the
    // first entry, 2 and 3 the second. It is 0 for per-vertex data.
    UINT InstanceDataStepRate;
};

// The descriptions a null state stands for.
[[nodiscard]] D3D11_RASTERIZER_DESC defaultRasterizerDesc();
[[nodiscard]] D3D11_DEPTH_STENCIL_DESC defaultDepthStencilDesc();
[[nodiscard]] D3D11_BLEND_DESC defaultBlendDesc();

// An identifier must match the type of the pointer passed with it. The result goes through a
// void**, so the compiler cannot catch a mismatch.
inline constexpr IID IID_ID3D11Device{0xdb6f6ddb, 0xac77, 0x4e88, {0x82, 0x53, 0x81, 0x9d, 0xf9, 0xbb, 0xf1, 0x40}};
inline constexpr IID IID_ID3D11DeviceContext{
    0xc0bfa96c, 0xe089, 0x44fb, {0x8e, 0xaf, 0x26, 0xf8, 0x79, 0x61, 0x90, 0xda}};
inline constexpr IID IID_ID3D11Resource{0xdc8e63f3, 0xd12b, 0x4952, {0xb4, 0x7b, 0x5e, 0x45, 0x02, 0x6a, 0x86, 0x2d}};
inline constexpr IID IID_ID3D11Buffer{0x48570b85, 0xd1ee, 0x4fcd, {0xa2, 0x50, 0xeb, 0x35, 0x07, 0x22, 0xb0, 0x37}};
inline constexpr IID IID_ID3D11Texture2D{0x6f15aaf2, 0xd208, 0x4e89, {0x9a, 0xb4, 0x48, 0x95, 0x35, 0xd3, 0x4f, 0x9c}};
inline constexpr IID IID_ID3D11Debug{0x79cf2233, 0x7536, 0x4948, {0x9d, 0x36, 0x1e, 0x46, 0x92, 0xdc, 0x57, 0x60}};

class ID3D11Device;

class ID3D11DeviceChild : public IUnknown {
public:
    // Adds a reference to the device.
    virtual void GetDevice(ID3D11Device** device) = 0;
};

// Tells the holder of a plain ID3D11Resource which derived interface it may be cast to.
enum D3D11_RESOURCE_DIMENSION : UINT {
    D3D11_RESOURCE_DIMENSION_UNKNOWN = 0,
    D3D11_RESOURCE_DIMENSION_BUFFER = 1,
    D3D11_RESOURCE_DIMENSION_TEXTURE2D = 3,
};

class ID3D11Resource : public ID3D11DeviceChild {
public:
    virtual void GetType(D3D11_RESOURCE_DIMENSION* dimension) = 0;
};

class ID3D11Buffer : public ID3D11Resource {
public:
    virtual void GetDesc(D3D11_BUFFER_DESC* desc) = 0;
};

class ID3D11Texture2D : public ID3D11Resource {
public:
    virtual void GetDesc(D3D11_TEXTURE2D_DESC* desc) = 0;
};

// A view refers to its resource by reference count, so a texture can live on through its views
// after the creator has released it.
class ID3D11View : public ID3D11DeviceChild {
public:
    // Adds a reference to the resource.
    virtual void GetResource(ID3D11Resource** resource) = 0;
};

class ID3D11ShaderResourceView : public ID3D11View {
public:
    virtual void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) = 0;
};

class ID3D11RenderTargetView : public ID3D11View {
public:
    virtual void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) = 0;
};

class ID3D11DepthStencilView : public ID3D11View {
public:
    virtual void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* desc) = 0;
};

class ID3D11UnorderedAccessView : public ID3D11View {
public:
    virtual void GetDesc(D3D11_UNORDERED_ACCESS_VIEW_DESC* desc) = 0;
};

class ID3D11SamplerState : public ID3D11DeviceChild {
public:
    virtual void GetDesc(D3D11_SAMPLER_DESC* desc) = 0;
};

class ID3D11RasterizerState : public ID3D11DeviceChild {
public:
    virtual void GetDesc(D3D11_RASTERIZER_DESC* desc) = 0;
};

class ID3D11DepthStencilState : public ID3D11DeviceChild {
public:
    virtual void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) = 0;
};

class ID3D11BlendState : public ID3D11DeviceChild {
public:
    virtual void GetDesc(D3D11_BLEND_DESC* desc) = 0;
};

// These add no methods, but as separate types they let the compiler refuse a shader set on the
// wrong stage.
class ID3D11InputLayout : public ID3D11DeviceChild {};
class ID3D11VertexShader : public ID3D11DeviceChild {};
class ID3D11PixelShader : public ID3D11DeviceChild {};
class ID3D11GeometryShader : public ID3D11DeviceChild {};
// Present to type the linkage and instance parameters; no method here creates one, so callers pass
// null, with an instance count of 0.
class ID3D11ClassLinkage : public ID3D11DeviceChild {};
class ID3D11ClassInstance : public ID3D11DeviceChild {};

enum D3D11_QUERY : UINT {
    D3D11_QUERY_OCCLUSION = 1,
    D3D11_QUERY_OCCLUSION_PREDICATE = 5,
};

struct D3D11_QUERY_DESC {
    D3D11_QUERY Query;
    UINT MiscFlags;
};

enum D3D11_ASYNC_GETDATA_FLAG : UINT {
    D3D11_ASYNC_GETDATA_DONOTFLUSH = 0x1,
};

class ID3D11Asynchronous : public ID3D11DeviceChild {
public:
    // The bytes GetData writes: a UINT64 sample count, or a BOOL for a predicate.
    virtual UINT GetDataSize() = 0;
};

class ID3D11Query : public ID3D11Asynchronous {
public:
    virtual void GetDesc(D3D11_QUERY_DESC* desc) = 0;
};

// Declared so that a request for it can be answered; no device has one.
class ID3D11Debug : public IUnknown {
public:
    virtual HRESULT ReportLiveDeviceObjects(D3D11_RLDO_FLAGS flags) = 0;
};

// The immediate context. Slots map onto fixed GL bindings: vertex-stage
// constant buffer b0 is uniform binding 0, pixel-stage bN is 1 + N; texture
// tN is texture unit N (a structured buffer at tN is storage binding N);
// sampler sN is unit N, and a unit with a texture but no sampler samples
// through unit 0's sampler; UAV uN is image unit N, or storage binding N with
// its hidden counter at atomic-counter binding N.
class ID3D11DeviceContext : public ID3D11DeviceChild {
public:
    // The slot map gives the vertex stage b0 alone, because uniform binding 1 already belongs to
    // the pixel stage's b0.
    virtual void VSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
    // The arrays of the slot setters hold count entries, from startSlot on: start 1 with count 2
    // sets b1 and b2, uniform bindings 2 and 3. A null entry unbinds its slot.
    virtual void PSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
    // Direct3D does not let a subresource be read and written at once, so a texture has to leave
    // the render targets before it is bound here, and leave here before it is rendered to again.
    virtual void PSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) = 0;
    virtual void PSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const* samplers) = 0;
    virtual void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances,
                             UINT instanceCount) = 0;
    virtual void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances,
                             UINT instanceCount) = 0;
    // A null shader switches the geometry stage off; one left set would go on affecting later
    // draws.
    virtual void GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const* instances,
                             UINT instanceCount) = 0;
    virtual void IASetInputLayout(ID3D11InputLayout* layout) = 0;
    // The three arrays run in parallel, with strides and offsets in bytes.
    virtual void IASetVertexBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                                    const UINT* offsets) = 0;
    virtual void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
    // The topology stays until it is set again (or ClearState).
    virtual void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) = 0;
    virtual void Draw(UINT vertexCount, UINT startVertex) = 0;
    // startIndex counts indices, not bytes. baseVertex is added to each index read and may be
    // negative: index 5 with base 100 fetches vertex 105.
    virtual void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) = 0;
    // startInstance shifts where per-instance data is read, not the instance number the shader
    // sees.
    virtual void DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertex,
                               UINT startInstance) = 0;
    virtual void DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndex,
                                      INT baseVertex, UINT startInstance) = 0;
    virtual void RSSetState(ID3D11RasterizerState* state) = 0;
    // Adds a reference; null when none is set (the defaults then apply).
    virtual void RSGetState(ID3D11RasterizerState** state) = 0;
    virtual void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) = 0;
    // Has an effect only while the rasterizer state has ScissorEnable set.
    virtual void RSSetScissorRects(UINT count, const RECT* rects) = 0;
    // The reference value is passed apart from the state, so one state object serves draws with
    // different references.
    virtual void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) = 0;
    virtual void OMGetDepthStencilState(ID3D11DepthStencilState** state, UINT* stencilRef) = 0;
    // The mask has one bit per sample: 0xffffffff writes them all, and 0 makes draws leave no
    // trace. A null blendFactor means 1 in all four channels.
    virtual void OMSetBlendState(ID3D11BlendState* state, const float blendFactor[4], UINT sampleMask) = 0;
    virtual void OMGetBlendState(ID3D11BlendState** state, float blendFactor[4], UINT* sampleMask) = 0;
    // Replaces the whole set: slots from count up are unbound, and a null depthStencil removes the
    // depth buffer. Count 0 with a depth view gives a depth-only pass.
    virtual void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                                    ID3D11DepthStencilView* depthStencil) = 0;
    // The views returned carry references; a caller that saves and restores targets must release
    // them afterwards, or their textures stay alive.
    virtual void OMGetRenderTargets(UINT count, ID3D11RenderTargetView** views,
                                    ID3D11DepthStencilView** depthStencil) = 0;
    // Targets and unordered access views share one range of output slots in Direct3D, so
    // uavStartSlot is at least rtvCount: with two targets, start at 2. An initial count of
    // 0xffffffff keeps the view's hidden counter, and another value sets it.
    virtual void OMSetRenderTargetsAndUnorderedAccessViews(UINT rtvCount, ID3D11RenderTargetView* const* views,
                                                           ID3D11DepthStencilView* depthStencil, UINT uavStartSlot,
                                                           UINT uavCount,
                                                           ID3D11UnorderedAccessView* const* uavs,
                                                           const UINT* initialCounts) = 0;
    // Clears the whole view in Direct3D, whatever viewport or scissor rectangle is set.
    virtual void ClearRenderTargetView(ID3D11RenderTargetView* view, const float color[4]) = 0;
    virtual void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT clearFlags, float depth,
                                       UINT8 stencil) = 0;
    virtual void ClearUnorderedAccessViewUint(ID3D11UnorderedAccessView* view, const UINT values[4]) = 0;
    // A null box means the whole subresource. data points to the first byte of the region to
    // write, not to where the region would lie in a full image.
    virtual void UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box,
                                   const void* data, UINT rowPitch, UINT depthPitch) = 0;
    // The destination comes first. Both must match in type and size, as nothing is scaled; copying
    // to a staging resource is the way to read a default one with Map.
    virtual void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) = 0;
    // The hidden counter of a buffer view with a counter, as a UINT at a
    // 4-byte aligned offset of the destination.
    virtual void CopyStructureCount(ID3D11Buffer* destination, UINT destinationAlignedByteOffset,
                                    ID3D11UnorderedAccessView* source) = 0;
    // Averages a multisampled source into a single-sample destination, which is needed before the
    // picture can be copied to an ordinary texture.
    virtual void ResolveSubresource(ID3D11Resource* destination, UINT destinationSubresource,
                                    ID3D11Resource* source, UINT sourceSubresource, DXGI_FORMAT format) = 0;
    // Only staging resources can be mapped.
    virtual HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags,
                        D3D11_MAPPED_SUBRESOURCE* mapped) = 0;
    // The pointer from Map is invalid from here on, and the resource should not be used by the
    // context until this call.
    virtual void Unmap(ID3D11Resource* resource, UINT subresource) = 0;
    virtual void GenerateMips(ID3D11ShaderResourceView* view) = 0;
    // Unbinds everything, so shaders, buffers, targets and topology must be set again before the
    // next draw.
    virtual void ClearState() = 0;
    // Submits the queued commands without waiting for them to finish.
    virtual void Flush() = 0;
    // Occlusion queries count the samples that pass the depth and stencil
    // tests between Begin and End. GetData waits for the result (the first
    // wait submits everything before it, so results asked for together cost
    // one flush); with D3D11_ASYNC_GETDATA_DONOTFLUSH it answers S_FALSE
    // while the result is not there yet. A query never ended, or data of
    // the wrong size, gives E_INVALIDARG.
    virtual void Begin(ID3D11Asynchronous* async) = 0;
    virtual void End(ID3D11Asynchronous* async) = 0;
    virtual HRESULT GetData(ID3D11Asynchronous* async, void* data, UINT dataSize, UINT getDataFlags) = 0;
};

class ID3D11Device : public IUnknown {
public:
    // Null initialData leaves the contents undefined, and is not allowed for IMMUTABLE, which
    // could never be filled later.
    virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                 ID3D11Buffer** buffer) = 0;
    virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                    ID3D11Texture2D** texture) = 0;
    // In Direct3D a null desc, here and for the other views, covers the whole resource in its own
    // format; a typeless format needs a description.
    virtual HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                             ID3D11ShaderResourceView** view) = 0;
    virtual HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                           ID3D11RenderTargetView** view) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                           ID3D11DepthStencilView** view) = 0;
    virtual HRESULT CreateUnorderedAccessView(ID3D11Resource* resource,
                                              const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc,
                                              ID3D11UnorderedAccessView** view) = 0;
    // State objects cannot change once made; a different setting takes another object, so they are
    // best created up front and not per draw.
    virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) = 0;
    virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) = 0;
    virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc,
                                            ID3D11DepthStencilState** state) = 0;
    virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) = 0;
    // Occlusion queries and predicates only; other kinds give E_INVALIDARG.
    virtual HRESULT CreateQuery(const D3D11_QUERY_DESC* desc, ID3D11Query** query) = 0;
    // The "bytecode" of every shader is its GLSL 450 text; a text that does
    // not compile and link as a separable program gives E_INVALIDARG.
    virtual HRESULT CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                       ID3D11VertexShader** shader) = 0;
    virtual HRESULT CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                      ID3D11PixelShader** shader) = 0;
    virtual HRESULT CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                         ID3D11GeometryShader** shader) = 0;
    // Semantics stand for attribute locations: POSITION 0, NORMAL 1,
    // TEXCOORD 2 (plus its index), TANGENT 3.
    virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                                      const void* bytecode, SIZE_T length, ID3D11InputLayout** layout) = 0;
    // S_OK with 0 levels for a count the format cannot have.
    virtual HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* levels) = 0;
    virtual D3D_FEATURE_LEVEL GetFeatureLevel() = 0;
    // Adds a reference.
    virtual void GetImmediateContext(ID3D11DeviceContext** context) = 0;
};

// The device and its immediate context on the one adapter. With an adapter
// the driver type must be D3D_DRIVER_TYPE_UNKNOWN, without one
// D3D_DRIVER_TYPE_HARDWARE. The level reached is the first of the list at
// or below 11_0 (a null list asks for the default list).
HRESULT D3D11CreateDevice(IDXGIAdapter1* adapter, D3D_DRIVER_TYPE driverType, void* software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                          ID3D11DeviceContext** immediateContext);

}  // namespace host
