<FORWARD>
// The slice's label image (one label a texel, 0 for none) and, per label,
// its state and highlight colour: tables 256 entries wide, label L at
// (L AND 255, L >> 8). State bit 2 is visible, bit 4 highlighted.
layout(binding = 1) uniform usampler2D maskTexture;
layout(binding = 2) uniform usampler2D maskSelectionTexture;
layout(binding = 3) uniform sampler2D maskColorTableTexture;

// The shader arguments at b2: "highlightAlpha", "showVisibleOnly", the
// unread "highlightOnBlack" and a padding word, then the two level windows,
// each in a register of its own.
layout(std140, binding = 3) uniform SliceVisualizationBuffer {
    float highlightAlpha;
    uint showVisibleOnly;
    uint highlightOnBlackPadding;
    uint sliceVisualizationPadding;
    vec4 lowerColorLevel;
    vec4 upperColorLevel;
};

// Texels outside a texture read as 0, as Direct3D loads them: a table too
// short for a label leaves that label unselected and untinted.
uint loadMaskTexel(usampler2D mask, ivec2 at) {
    if (any(lessThan(at, ivec2(0))) || any(greaterThanEqual(at, textureSize(mask, 0))))
        return 0u;
    return texelFetch(mask, at, 0).r;
}

vec4 loadMaskColor(ivec2 at) {
    if (any(lessThan(at, ivec2(0))) || any(greaterThanEqual(at, textureSize(maskColorTableTexture, 0))))
        return vec4(0.0);
    return texelFetch(maskColorTableTexture, at, 0);
}

// Each channel through its window: 0 below it (and for an empty window),
// 1 above it, linear in between.
vec3 windowColorLevels(vec3 color) {
    vec3 result;
    for (int i = 0; i < 3; ++i) {
        const float c = color[i];
        const float lower = lowerColorLevel[i];
        const float upper = upperColorLevel[i];
        if (c < lower || upper <= lower)
            result[i] = 0.0;
        else if (c > upper)
            result[i] = 1.0;
        else
            result[i] = (c - lower) / (upper - lower);
    }
    return result;
}

// Drops the pixels of structures that are not visible when asked, and
// tints highlighted structures with their table colour.
vec4 applySliceMask(vec4 color, vec2 texCoord) {
    const ivec2 size = textureSize(maskTexture, 0);
    const uint label = loadMaskTexel(maskTexture, ivec2(texCoord * vec2(size)));
    if (label == 0u)
        return color;
    const ivec2 entry = ivec2(int(label & 255u), int(label >> 8));
    const uint state = loadMaskTexel(maskSelectionTexture, entry);
    if (showVisibleOnly != 0u && (state & 2u) == 0u)
        discard;
    if ((state & 4u) == 0u)
        return color;
    // The fragment is already in the template's sRGB space, which the
    // template's final conversion takes to linear light; the table colour is
    // read as the template reads its texel. Converted once more each, the
    // tint would come out darker and weaker than its weight.
    const vec3 table = linearToSRGB(loadMaskColor(entry)).rgb;
    return vec4(highlightAlpha * table + (1.0 - highlightAlpha) * color.rgb, color.a);
}
</FORWARD>
<ShaderLNT>
    // Black slice pixels lie outside the body: never drawn.
    if (texture(ColorTexture, pixelIn.TexCoord).rgb == vec3(0.0))
        discard;
    output.color.rgb = windowColorLevels(output.color.rgb);
    if (highlightAlpha != 0.0 || showVisibleOnly != 0u)
        output.color = applySliceMask(output.color, pixelIn.TexCoord);
</ShaderLNT>
