<FORWARD>
// The clip planes in eye space, one set per view; a plane's normal points
// to the side that stays.
#if InstancedStereo
#define CLIP_PLANE_ENTRIES 10
#else
#define CLIP_PLANE_ENTRIES 5
#endif
// The shader arguments: "clipPlaneCount", then both arrays from byte 16
// on, entry by entry.
layout(std140, binding = 3) uniform CustomBuffer {
    int clipPlaneCount;
    layout(offset = 16) vec4 clipPlanePositions[CLIP_PLANE_ENTRIES];
    vec4 clipPlaneNormals[CLIP_PLANE_ENTRIES];
};

// True when the eye-space position lies in front of one of the planes.
bool insideClipPlanes(vec3 positionCS, int view) {
    for (int i = 0; i < clipPlaneCount; ++i) {
        if (dot(positionCS - clipPlanePositions[i + 5 * view].xyz,
                clipPlaneNormals[i + 5 * view].xyz) > 0.0)
            return true;
    }
    return false;
}

#if InstancedStereo
#define CLIP_VIEW(pixelIn) int(pixelIn.ViewId)
#else
#define CLIP_VIEW(pixelIn) 0
#endif
</FORWARD>
<ShaderLNT>
<EARLY>
    if (clipPlaneCount > 0 && !insideClipPlanes(pixelIn.PositionCS.xyz, CLIP_VIEW(pixelIn)))
        discard;
</EARLY>
</ShaderLNT>
<ShaderLN>
<EARLY>
    if (clipPlaneCount > 0 && !insideClipPlanes(pixelIn.PositionCS.xyz, CLIP_VIEW(pixelIn)))
        discard;
</EARLY>
</ShaderLN>
<ShaderLT>
</ShaderLT>
<ShaderL>
</ShaderL>
