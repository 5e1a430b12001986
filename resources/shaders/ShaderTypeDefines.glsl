// The types every shader text shares: the constant buffer layouts of the
// renderer and, per vertex layout, what a vertex takes and gives and what a
// pixel takes and gives. The program defines InstancedStereoMacro as 1 when
// both eyes are drawn in one pass, each as one instance.

#ifndef InstancedStereoMacro
#define InstancedStereoMacro 0
#endif
#define InstancedStereo InstancedStereoMacro

// "MaterialBuffer", 96 bytes.
struct MaterialAttributes {
    vec3 ambientColor;
    float padding1;
    vec3 diffuseColor;
    float padding2;
    vec3 specularColor;
    float padding3;
    vec3 emissiveColor;
    float padding4;
    vec4 highlightColor;
    float shininess;
    float transparency;
    uint lightingMode;
    float gammaCorrection;
};

// "LightBuffer", 64 bytes.
struct LightAttributes {
    vec4 position;
    vec3 color;
    float diffuseIntensity;
    vec3 spotDirection;
    float specularIntensity;
    float spotCutoff;
    float spotExponent;
    vec2 padding;
};

// The view index travels as a float: a fragment input that is a whole
// structure cannot hold a flat integer member.
#if InstancedStereo
#define VIEW_ID_MEMBER float ViewId;
#else
#define VIEW_ID_MEMBER
#endif

struct VertexInLT {
    vec3 Position;
    vec2 TexCoord;
    int InstanceId;
};

struct VertexInLNT {
    vec3 Position;
    vec3 Normal;
    vec2 TexCoord;
    int InstanceId;
};

struct VertexInLNTT {
    vec3 Position;
    vec3 Normal;
    vec2 TexCoord;
    vec4 Tangent;
    int InstanceId;
};

struct VertexInLN {
    vec3 Position;
    vec3 Normal;
    int InstanceId;
};

struct VertexInL {
    vec3 Position;
    int InstanceId;
};

// The colour arrives where the texture coordinates would.
struct VertexInLNC {
    vec3 Position;
    vec3 Normal;
    vec3 TexCoord;
    int InstanceId;
};

struct VertexOutLT {
    vec2 TexCoord;
    vec4 PixelCoords;
    VIEW_ID_MEMBER
};

struct VertexOutLNT {
    vec4 PositionCS;
    vec3 NormalCS;
    vec2 TexCoord;
    vec4 PixelCoords;
    VIEW_ID_MEMBER
};

struct VertexOutLNTT {
    vec4 PositionCS;
    vec3 NormalCS;
    vec2 TexCoord;
    vec4 PixelCoords;
    vec3 Tangent;
    vec3 BiTangent;
    VIEW_ID_MEMBER
};

struct VertexOutLN {
    vec4 PositionCS;
    vec3 NormalCS;
    vec4 PixelCoords;
    VIEW_ID_MEMBER
};

struct VertexOutL {
    vec4 PixelCoords;
    VIEW_ID_MEMBER
};

struct VertexOutLNC {
    vec4 PositionCS;
    vec3 NormalCS;
    vec3 TexCoord;
    vec4 PixelCoords;
    VIEW_ID_MEMBER
};

// A pixel takes what its vertex gave; the coverage mask is gl_SampleMaskIn.
#define PixelInLT VertexOutLT
#define PixelInLNT VertexOutLNT
#define PixelInLNTT VertexOutLNTT
#define PixelInLN VertexOutLN
#define PixelInL VertexOutL
#define PixelInLNC VertexOutLNC

struct PixelOut {
    vec4 color;
};
