// The transforms of the vertex layouts, shared by every vertex program.
#include "ShaderTypeDefines.hlsl"

// Index 0 is the view drawn without instanced stereo.
layout(std140, binding = 0) uniform MatrixBuffer {
    mat4 ProjectionMatrix[2];
    mat4 ModelViewMatrix[2];
    mat4 NormalMatrix[2];
};

int viewIndex(int instanceId) {
#if InstancedStereo
    return instanceId;
#else
    return 0;
#endif
}

#if InstancedStereo
#define PASS_VIEW_ID(result, view) result.ViewId = float(view);
#else
#define PASS_VIEW_ID(result, view)
#endif

VertexOutLT transformLT(VertexInLT vertexIn) {
    const int view = viewIndex(vertexIn.InstanceId);
    VertexOutLT result;
    result.PixelCoords = (ProjectionMatrix[view] * ModelViewMatrix[view]) * vec4(vertexIn.Position, 1.0);
    result.TexCoord = vertexIn.TexCoord;
    PASS_VIEW_ID(result, view)
    return result;
}

VertexOutLNT transformLNT(VertexInLNT vertexIn) {
    const int view = viewIndex(vertexIn.InstanceId);
    VertexOutLNT result;
    result.PositionCS = ModelViewMatrix[view] * vec4(vertexIn.Position, 1.0);
    result.PixelCoords = ProjectionMatrix[view] * result.PositionCS;
    result.NormalCS = mat3(NormalMatrix[view]) * vertexIn.Normal;
    result.TexCoord = vertexIn.TexCoord;
    PASS_VIEW_ID(result, view)
    return result;
}

VertexOutLNTT transformLNTT(VertexInLNTT vertexIn) {
    const int view = viewIndex(vertexIn.InstanceId);
    VertexOutLNTT result;
    result.PositionCS = ModelViewMatrix[view] * vec4(vertexIn.Position, 1.0);
    result.PixelCoords = ProjectionMatrix[view] * result.PositionCS;
    result.NormalCS = mat3(NormalMatrix[view]) * vertexIn.Normal;
    result.TexCoord = vertexIn.TexCoord;
    result.Tangent = mat3(NormalMatrix[view]) * vertexIn.Tangent.xyz;
    // w carries the handedness of the texture space.
    result.BiTangent = cross(result.Tangent, result.NormalCS) * vertexIn.Tangent.w;
    PASS_VIEW_ID(result, view)
    return result;
}

VertexOutLN transformLN(VertexInLN vertexIn) {
    const int view = viewIndex(vertexIn.InstanceId);
    VertexOutLN result;
    result.PositionCS = ModelViewMatrix[view] * vec4(vertexIn.Position, 1.0);
    result.PixelCoords = ProjectionMatrix[view] * result.PositionCS;
    result.NormalCS = mat3(NormalMatrix[view]) * vertexIn.Normal;
    PASS_VIEW_ID(result, view)
    return result;
}

VertexOutL transformL(VertexInL vertexIn) {
    const int view = viewIndex(vertexIn.InstanceId);
    VertexOutL result;
    result.PixelCoords = (ProjectionMatrix[view] * ModelViewMatrix[view]) * vec4(vertexIn.Position, 1.0);
    PASS_VIEW_ID(result, view)
    return result;
}

VertexOutLNC transformLNC(VertexInLNC vertexIn) {
    const int view = viewIndex(vertexIn.InstanceId);
    VertexOutLNC result;
    result.PositionCS = ModelViewMatrix[view] * vec4(vertexIn.Position, 1.0);
    result.PixelCoords = ProjectionMatrix[view] * result.PositionCS;
    result.NormalCS = mat3(NormalMatrix[view]) * vertexIn.Normal;
    result.TexCoord = vertexIn.TexCoord;
    PASS_VIEW_ID(result, view)
    return result;
}
