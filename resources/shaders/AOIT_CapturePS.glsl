<FORWARD>
// Order-independent transparency, capture: the entry functions write no
// colour; each fragment that passed the opaque depth test is appended to its
// pixel's list instead. The depth test runs before shading, and the coverage
// the fragment records is what is left after it, so samples that opaque
// geometry hides never take a transparent colour.
#extension GL_ARB_post_depth_coverage : require
layout(post_depth_coverage) in;
#define AOIT_CAPTURE 1
#include "AOIT_List.hlsl"

void AOIT_CaptureFragment(vec4 color, int view) {
    if (color.a == 0.0 || !AOIT_InRegion(gl_FragCoord.y))
        return;
    const uint address = atomicCounterIncrement(gFragmentListNodeCounter);
    // Past the storage the fragment is only counted, so that the storage
    // can grow or the frame be cut into bands; the lists stay whole.
    if (address >= gAOITArgs.MaxListNodes)
        return;
    FragmentListNode node;
    node.color = AOIT_PackColor(color);
    node.depth = AOIT_PackDepthAndCoverage(gl_FragCoord.z, uint(gl_SampleMaskIn[0]));
    node.next = imageAtomicExchange(gFragmentListFirstNodeAddressUAV, ivec3(ivec2(gl_FragCoord.xy), view), address);
    gFragmentListNodesUAV[address] = node;
}

#if InstancedStereo
#define AOIT_VIEW(pixelIn) int(pixelIn.ViewId)
#else
#define AOIT_VIEW(pixelIn) 0
#endif
</FORWARD>
<NO_OUTPUT>
[earlydepthstencil]
<Shader*>
    AOIT_CaptureFragment(output.color, AOIT_VIEW(pixelIn));
</Shader*>
