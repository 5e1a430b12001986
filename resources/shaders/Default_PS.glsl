#version 450
// The default pixel program, and the template that program inserts go into.
#include "Standard_PS.hlsl"
//FORWARD

PixelOut ShaderLNT(PixelInLNT pixelIn) {
    output.color = colorLNT(pixelIn);
//EARLY
//RETURN
    output.color = sRGBToLinear(output.color);
    return output;
}

PixelOut ShaderLN(PixelInLN pixelIn) {
    output.color = colorLN(pixelIn);
//EARLY
//RETURN
    output.color = sRGBToLinear(output.color);
    return output;
}

PixelOut ShaderLT(PixelInLT pixelIn) {
    output.color = colorLT(pixelIn);
//EARLY
//RETURN
    output.color = sRGBToLinear(output.color);
    return output;
}

PixelOut ShaderL(PixelInL pixelIn) {
    output.color = colorL(pixelIn);
//EARLY
//RETURN
    output.color = sRGBToLinear(output.color);
    return output;
}

PixelOut ShaderLNTT(PixelInLNTT pixelIn) {
    output.color = colorLNTT(pixelIn);
//EARLY
//RETURN
    output.color = sRGBToLinear(output.color);
    return output;
}

PixelOut ShaderLNC(PixelInLNC pixelIn) {
    output.color = colorLNC(pixelIn);
//EARLY
//RETURN
    output.color = sRGBToLinear(output.color);
    return output;
}
