#version 450
// Order-independent transparency, resolve: one full-screen pass, run for
// every sample, that composites the sample's captured fragments front to
// back and leaves a premultiplied colour for the blend to put over the
// opaque picture.
#include "ShaderTypeDefines.hlsl"
#include "AOIT_List.hlsl"

#define output pixelOutput
PixelOut output;

vec3 AOIT_SRGBToLinear(vec3 s) {
    return mix(pow((s + 0.055) / 1.055, vec3(2.4)), s / 12.92, lessThanEqual(s, vec3(0.0404482362771082)));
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
    output.color = vec4(0.0);
    uint address = texelFetch(gFragmentListFirstNodeAddressSRV, ivec3(ivec2(gl_FragCoord.xy), view), 0).r;
    if (address == FL_NODE_LIST_NULL)
        return output;

    // The nearest fragments that cover this sample, kept sorted; farther
    // ones beyond the limit are dropped.
    float depths[AOIT_MAX_FRAGMENTS];
    uint colors[AOIT_MAX_FRAGMENTS];
    int count = 0;
    const uint sampleBit = 1u << uint(gl_SampleID);
    const uint nodeCount = uint(gFragmentListNodesSRV.length());
    // An address outside the storage ends the walk, as does a list longer
    // than the storage could hold.
    for (uint visited = 0u; address != FL_NODE_LIST_NULL && address < nodeCount && visited < nodeCount; ++visited) {
        const FragmentListNode node = gFragmentListNodesSRV[address];
        address = node.next;
        if ((AOIT_UnpackCoverage(node.depth) & sampleBit) == 0u)
            continue;
        const float depth = AOIT_UnpackDepth(node.depth);
        if (count == AOIT_MAX_FRAGMENTS &&
            !AOIT_Before(depth, node.color, depths[AOIT_MAX_FRAGMENTS - 1], colors[AOIT_MAX_FRAGMENTS - 1]))
            continue;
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
    output.color = vec4(color, 1.0 - transmittance);
    return output;
}
