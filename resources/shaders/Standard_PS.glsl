// What every pixel program shares: the textures, the material and light
// of the draw, the colour-space conversions, the lighting model and the
// colour of each vertex layout.
#include "ShaderTypeDefines.hlsl"

// Both textures sample through sampler unit 0, the renderer's one sampler.
layout(binding = 0) uniform sampler2D ColorTexture;
layout(binding = 10) uniform sampler2D NormalTexture;

layout(std140, binding = 1) uniform MaterialBuffer {
    MaterialAttributes material;
};

layout(std140, binding = 2) uniform LightBuffer {
    LightAttributes light;
};

// The entry functions fill it and return it. "output" is reserved in GLSL,
// so the name stands for another.
#define output pixelOutput
PixelOut output;

vec4 sRGBToLinear(vec4 color) {
    const vec3 s = color.rgb;
    const vec3 linear = mix(pow((s + 0.055) / 1.055, vec3(2.4)), s / 12.92, lessThanEqual(s, vec3(0.0404482362771082)));
    return vec4(linear, color.a);
}

vec4 linearToSRGB(vec4 color) {
    const vec3 l = color.rgb;
    const vec3 s = mix(1.055 * pow(l, vec3(1.0 / 2.4)) - 0.055, l * 12.92, lessThanEqual(l, vec3(0.00313066844250063)));
    return vec4(s, color.a);
}

vec4 mixHighlight(vec4 color) {
    const float a = material.highlightColor.a;
    return vec4(a * material.highlightColor.rgb + (1.0 - a) * color.rgb, color.a);
}

vec4 lightSurface(vec3 positionCS, vec3 normalCS, vec4 textureColor) {
    vec3 surface = material.ambientColor;
    vec3 specular = vec3(0.0);
    if (material.lightingMode != 0u) {
        surface += material.emissiveColor;
        const vec3 N = normalize(normalCS);
        const vec3 L = light.position.w == 0.0 ? normalize(light.position.xyz)
                                                : normalize(light.position.xyz - positionCS);
        float diffuse = dot(L, N);
        float spot = 1.0;
        if (light.position.w != 0.0 && light.spotCutoff > 0.0) {
            spot = -dot(light.spotDirection, L);
            spot = spot > light.spotCutoff ? pow(abs(spot), light.spotExponent) : 0.0;
            diffuse *= spot;
        }
        if (material.lightingMode == 2u && diffuse < 0.0)
            diffuse = -diffuse;
        surface += max(diffuse, 0.0) * light.diffuseIntensity * light.color * material.diffuseColor;
        if (material.shininess > 0.0) {
            const float facing = max(dot(-reflect(L, N), -normalize(positionCS)), 0.0);
            specular += pow(facing, (1.0 - material.shininess) * 128.0) * spot * light.specularIntensity * light.color;
        }
        surface = clamp(surface, 0.0, 1.0);
        specular = clamp(specular, 0.0, 1.0);
    }
    const float alpha = (1.0 - material.transparency) * textureColor.a;
    surface *= textureColor.rgb;
    vec4 color = material.lightingMode != 0u ? vec4(min(surface + specular * material.specularColor, 1.0), alpha)
                                             : vec4(surface, alpha);
    if (material.highlightColor.a > 0.0)
        color = mixHighlight(color);
    return color;
}

vec4 colorLNT(PixelInLNT pixelIn) {
    const vec4 texel = linearToSRGB(texture(ColorTexture, pixelIn.TexCoord));
    return lightSurface(pixelIn.PositionCS.xyz, pixelIn.NormalCS, texel);
}

vec4 colorLNC(PixelInLNC pixelIn) {
    return lightSurface(pixelIn.PositionCS.xyz, pixelIn.NormalCS, vec4(pixelIn.TexCoord, 1.0));
}

vec4 colorLNTT(PixelInLNTT pixelIn) {
    const vec4 texel = linearToSRGB(texture(ColorTexture, pixelIn.TexCoord));
    const vec3 n = 2.0 * texture(NormalTexture, pixelIn.TexCoord).xyz - 1.0;
    const vec3 normal = normalize(normalize(pixelIn.Tangent) * n.x + normalize(pixelIn.BiTangent) * n.y +
                                  normalize(pixelIn.NormalCS) * n.z);
    return lightSurface(pixelIn.PositionCS.xyz, normal, texel);
}

vec4 colorLN(PixelInLN pixelIn) {
    return lightSurface(pixelIn.PositionCS.xyz, pixelIn.NormalCS, vec4(1.0));
}

// Unlit: the ambient colour stands for the whole surface.
vec4 colorLT(PixelInLT pixelIn) {
    const vec4 texel = linearToSRGB(texture(ColorTexture, pixelIn.TexCoord));
    return mixHighlight(vec4(material.ambientColor * texel.rgb, (1.0 - material.transparency) * texel.a));
}

vec4 colorL(PixelInL pixelIn) {
    return mixHighlight(vec4(material.ambientColor, 1.0 - material.transparency));
}
