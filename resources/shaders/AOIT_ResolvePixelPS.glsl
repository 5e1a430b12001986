#version 450
// The resolve's pass over whole pixels (see "AOIT_ResolvePS.hlsl").
#define AOIT_RESOLVE_WHOLE_PIXELS 1
#include "AOIT_ResolvePS.hlsl"
