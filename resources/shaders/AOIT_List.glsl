// The per-pixel fragment lists of order-independent transparency, shared by
// the capture insert and the resolve pass. A node is 12 bytes: the address
// of the next node (0 ends a list), the depth with the sample coverage in
// its low 4 bits, and the colour as RGBA8 with red in the lowest byte.
// Addresses start at 1, so 0 never names a node. The capture defines
// AOIT_CAPTURE before including this text and writes the lists; the resolve
// reads them (and with AOIT_RESOLVE_WHOLE_PIXELS marks the heads of the
// pixels it has resolved).

#define FL_NODE_LIST_NULL 0u
#define AOIT_COVERAGE_BITS 0xFu
// Set in a head by the resolve once the pixel is composited.
#define AOIT_RESOLVED 0x80000000u
// A sample composites this many of its nearest fragments in order, the rest
// as one layer behind them.
#define AOIT_MAX_FRAGMENTS 32

struct FragmentListNode {
    uint next;
    uint depth;
    uint color;
};

// Rows from RegionTop up to RegionBottom are captured and resolved; the
// rest belongs to other bands of the frame. The scissor rectangle of a band
// is not enough: with several samples a rasteriser may let a row beyond it
// through.
struct AOITArgs {
    uint MaxListNodes;
    uint RegionTop;
    uint RegionBottom;
    uint ignore3;
};

// Pixel b3.
layout(std140, binding = 4) uniform AOITConstBuffer {
    AOITArgs gAOITArgs;
};

bool AOIT_InRegion(float row) {
    return row >= float(gAOITArgs.RegionTop) && row < float(gAOITArgs.RegionBottom);
}

#ifdef AOIT_CAPTURE
// u2: the first node of every pixel, one slice per view.
layout(binding = 2, r32ui) uniform coherent uimage2DArray gFragmentListFirstNodeAddressUAV;
// u3 and its hidden counter, which hands out the node addresses.
layout(std430, binding = 3) writeonly buffer FragmentListNodesUAV {
    FragmentListNode gFragmentListNodesUAV[];
};
layout(binding = 3, offset = 0) uniform atomic_uint gFragmentListNodeCounter;
#else
#ifdef AOIT_RESOLVE_WHOLE_PIXELS
// u2 while whole pixels are resolved.
layout(binding = 2, r32ui) uniform uimage2DArray gFragmentListFirstNodeAddressUAV;
#else
// t2.
layout(binding = 2) uniform usampler2DArray gFragmentListFirstNodeAddressSRV;
#endif
// t3.
layout(std430, binding = 3) readonly buffer FragmentListNodesSRV {
    FragmentListNode gFragmentListNodesSRV[];
};
#endif

uint AOIT_PackColor(vec4 color) {
    const uvec4 bytes = uvec4(clamp(color, 0.0, 1.0) * 255.0 + 0.5);
    return bytes.r | (bytes.g << 8) | (bytes.b << 16) | (bytes.a << 24);
}

vec4 AOIT_UnpackColor(uint word) {
    return vec4(uvec4(word, word >> 8, word >> 16, word >> 24) & 0xFFu) / 255.0;
}

uint AOIT_PackDepthAndCoverage(float depth, uint coverage) {
    return (floatBitsToUint(depth) & ~AOIT_COVERAGE_BITS) | (coverage & AOIT_COVERAGE_BITS);
}

float AOIT_UnpackDepth(uint word) {
    return uintBitsToFloat(word & ~AOIT_COVERAGE_BITS);
}

uint AOIT_UnpackCoverage(uint word) {
    return word & AOIT_COVERAGE_BITS;
}
