#version 450
// Order-independent transparency, resolve: composites each sample's
// captured fragments front to back and leaves a premultiplied colour for
// the blend to put over the opaque picture. Drawn twice over the target:
// first once per pixel with AOIT_RESOLVE_WHOLE_PIXELS defined, for the
// pixels whose every fragment covers all samples (their samples agree),
// marking the lists it resolves; then once per sample for the rest, the
// pixels at the edges of transparent and opaque geometry.
#include "ShaderTypeDefines.hlsl"
#include "AOIT_List.hlsl"

#define output pixelOutput
PixelOut output;

vec3 AOIT_SRGBToLinear(vec3 s) {
    return mix(pow((s + 0.055) / 1.055, vec3(2.4)), s / 12.92, lessThanEqual(s, vec3(0.0404482362771082)));
}

// The fragments of a sample past the nearest AOIT_MAX_FRAGMENTS, blended
// as one layer behind them: their colours' mean weighted by opacity, and
// their transmittance together. Sums are of integers, so the result is the
// same whatever order the list holds them in.
struct AOIT_Rest {
    uvec3 weightedColor; // sum of opacity x linear colour, 1/65535 units
    uint opacity;        // sum of opacity bytes
    uint density;        // sum of -log2(1 - opacity), 1/256 units
    bool opaque;
};

void AOIT_AddToRest(inout AOIT_Rest rest, uint color) {
    const vec4 layer = AOIT_UnpackColor(color);
    const uint opacity = color >> 24;
    rest.weightedColor += uvec3(layer.a * AOIT_SRGBToLinear(layer.rgb) * 65535.0 + 0.5);
    rest.opacity += opacity;
    if (opacity == 255u)
        rest.opaque = true;
    else
        rest.density += uint(-log2(1.0 - layer.a) * 256.0 + 0.5);
}

// Nearer first; equal depths by colour, so that coincident surfaces give
// the same picture whatever order they were drawn in.
bool AOIT_Before(float depth, uint color, float otherDepth, uint otherColor) {
    return depth < otherDepth || (depth == otherDepth && color < otherColor);
}

PixelOut ShaderL(PixelInL pixelIn) {
#if InstancedStereo
    const int view = int(pixelIn.ViewId);
#else
    const int view = 0;
#endif
    const ivec3 texel = ivec3(ivec2(gl_FragCoord.xy), view);
#ifdef AOIT_RESOLVE_WHOLE_PIXELS
    const uint first = imageLoad(gFragmentListFirstNodeAddressUAV, texel).r;
    const uint sampleBits = (1u << uint(min(gl_NumSamples, 4))) - 1u;
#else
    const uint first = texelFetch(gFragmentListFirstNodeAddressSRV, texel, 0).r;
    const uint sampleBits = 1u << uint(gl_SampleID);
#endif
    output.color = vec4(0.0);
    if (first == FL_NODE_LIST_NULL || (first & AOIT_RESOLVED) != 0u || !AOIT_InRegion(gl_FragCoord.y))
        return output;
#ifdef AOIT_RESOLVE_WHOLE_PIXELS
    // Along the diagonal of the full-screen quad each of its triangles
    // meets only some of a pixel's samples.
    if ((uint(gl_SampleMaskIn[0]) & sampleBits) != sampleBits)
        return output;
#endif
    uint address = first;

    // The nearest fragments that cover this sample, kept sorted; farther
    // ones beyond the limit go to the rest.
    float depths[AOIT_MAX_FRAGMENTS];
    uint colors[AOIT_MAX_FRAGMENTS];
    int count = 0;
    AOIT_Rest rest = AOIT_Rest(uvec3(0u), 0u, 0u, false);
    const uint nodeCount = uint(gFragmentListNodesSRV.length());
    // An address outside the storage ends the walk, as does a list longer
    // than the storage could hold.
    for (uint visited = 0u; address != FL_NODE_LIST_NULL && address < nodeCount && visited < nodeCount; ++visited) {
        const FragmentListNode node = gFragmentListNodesSRV[address];
        address = node.next;
        const uint coverage = AOIT_UnpackCoverage(node.depth) & sampleBits;
#ifdef AOIT_RESOLVE_WHOLE_PIXELS
        // Samples that differ are left to the pass per sample; a zero
        // colour leaves the target as it is.
        if (coverage != sampleBits) {
            count = -1;
            break;
        }
#else
        if (coverage == 0u)
            continue;
#endif
        const float depth = AOIT_UnpackDepth(node.depth);
        if (count == AOIT_MAX_FRAGMENTS) {
            if (!AOIT_Before(depth, node.color, depths[AOIT_MAX_FRAGMENTS - 1], colors[AOIT_MAX_FRAGMENTS - 1])) {
                AOIT_AddToRest(rest, node.color);
                continue;
            }
            AOIT_AddToRest(rest, colors[AOIT_MAX_FRAGMENTS - 1]);
        }
        int slot = min(count, AOIT_MAX_FRAGMENTS - 1);
        while (slot > 0 && AOIT_Before(depth, node.color, depths[slot - 1], colors[slot - 1])) {
            depths[slot] = depths[slot - 1];
            colors[slot] = colors[slot - 1];
            --slot;
        }
        depths[slot] = depth;
        colors[slot] = node.color;
        count = min(count + 1, AOIT_MAX_FRAGMENTS);
    }
#ifdef AOIT_RESOLVE_WHOLE_PIXELS
    if (count < 0)
        return output;
    imageStore(gFragmentListFirstNodeAddressUAV, texel, uvec4(first | AOIT_RESOLVED));
#endif

    // Colours were captured before the conversion to linear that an
    // ordinary draw ends with; each layer is converted before it is blended,
    // so one layer looks as it does without this pass.
    vec3 color = vec3(0.0);
    float transmittance = 1.0;
    for (int i = 0; i < count; ++i) {
        const vec4 layer = AOIT_UnpackColor(colors[i]);
        color += transmittance * layer.a * AOIT_SRGBToLinear(layer.rgb);
        transmittance *= 1.0 - layer.a;
    }
    if (rest.opacity != 0u) {
        const float restTransmittance = rest.opaque ? 0.0 : exp2(-float(rest.density) / 256.0);
        const vec3 mean = vec3(rest.weightedColor) / 65535.0 / (float(rest.opacity) / 255.0);
        color += transmittance * (1.0 - restTransmittance) * mean;
        transmittance *= restTransmittance;
    }
    output.color = vec4(color, 1.0 - transmittance);
    return output;
}
