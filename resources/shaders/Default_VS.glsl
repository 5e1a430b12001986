#version 450
// The default vertex program: every layout's plain transform.
#include "Standard_VS.hlsl"

VertexOutLNT ShaderLNT(VertexInLNT vertexIn) {
    return transformLNT(vertexIn);
}

VertexOutLN ShaderLN(VertexInLN vertexIn) {
    return transformLN(vertexIn);
}

VertexOutLT ShaderLT(VertexInLT vertexIn) {
    return transformLT(vertexIn);
}

VertexOutL ShaderL(VertexInL vertexIn) {
    return transformL(vertexIn);
}

VertexOutLNTT ShaderLNTT(VertexInLNTT vertexIn) {
    return transformLNTT(vertexIn);
}

VertexOutLNC ShaderLNC(VertexInLNC vertexIn) {
    return transformLNC(vertexIn);
}
