// Shared by every effect: fog, and the light of the sun on a surface.
//
// Matrices are the engine's (row vectors): transform with M * v. Colours are 0..1.
#ifndef COMMON_FXH
#define COMMON_FXH

// Set on every effect at once by the weather and fog set-up (RenderEffect::SetFogAll).
uniform float g_FogDensity = 0.0;
uniform vec3 g_FogColour = vec3(0.72, 0.78, 0.86);

// The share of a surface's own colour left after fog at that distance from the eye.
float FogFactor(float viewDistance)
{
    return clamp(exp(-g_FogDensity * max(viewDistance, 0.0)), 0.0, 1.0);
}

vec3 ApplyFog(vec3 colour, float fogFactor)
{
    return mix(g_FogColour, colour, fogFactor);
}

// Lambert's law for a unit normal and a unit direction toward the light.
float Diffuse(vec3 normal, vec3 towardLight)
{
    return max(dot(normal, towardLight), 0.0);
}

vec3 SafeNormalize(vec3 v)
{
    float len = length(v);
    return len > 1e-6 ? v / len : vec3(0.0, 1.0, 0.0);
}

#endif
