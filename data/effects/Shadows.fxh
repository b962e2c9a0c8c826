// The sun's shadows on a receiving surface: up to three shadow maps (cascades) split by view
// depth, each with the matrix that takes the surface into the map's texture space and depth.
//
// With USE_NVIDIA_HW_SHADOWMAPPING the maps are depth textures sampled with comparison;
// otherwise they hold the depth in their red channel (R32F) and are compared here. Shadows fade
// out over the last quarter of the farthest map's range. Compiled with NUM_SHADOW_MAPS and
// SMAP_SIZE from the engine.
#ifndef SHADOWS_FXH
#define SHADOWS_FXH

#ifndef NUM_SHADOW_MAPS
#define NUM_SHADOW_MAPS 0
#endif
#ifndef SMAP_SIZE
#define SMAP_SIZE 1024.0
#endif
#ifdef NO_TEXADDRESSBORDER
#define SHADOW_ADDRESS CLAMP
#else
#define SHADOW_ADDRESS BORDER
#endif

#ifdef USE_NVIDIA_HW_SHADOWMAPPING
#define SHADOW_SAMPLER sampler2DShadow
#define SHADOW_FILTER LINEAR
#else
#define SHADOW_SAMPLER sampler2D
#define SHADOW_FILTER POINT
#endif

#define SHADOW_SAMPLER_STATES(map) \
    Texture = <map>; MinFilter = SHADOW_FILTER; MagFilter = SHADOW_FILTER; MipFilter = NONE; \
    AddressU = SHADOW_ADDRESS; AddressV = SHADOW_ADDRESS; BorderColor = 0xFFFFFFFF;

uniform float g_GlobalShadowScalar = 1.0;
uniform float g_FadeStartShadowZ = 100000.0;
uniform float g_FadeScalarShadowZ = 0.0;

#if NUM_SHADOW_MAPS > 0
texture g_GlobalShadowDepthMap;
uniform mat4 g_GlobalWorld2LightSpaceMat;
uniform float g_MaxShadowZ = 0.0;
uniform SHADOW_SAMPLER ShadowMapSampler1 = sampler_state { SHADOW_SAMPLER_STATES(g_GlobalShadowDepthMap) };
#endif
#if NUM_SHADOW_MAPS > 1
texture g_GlobalShadowDepthMap2;
uniform mat4 g_GlobalWorld2LightSpaceMat2;
uniform float g_MaxShadowZ2 = 0.0;
uniform SHADOW_SAMPLER ShadowMapSampler2 = sampler_state { SHADOW_SAMPLER_STATES(g_GlobalShadowDepthMap2) };
#endif
#if NUM_SHADOW_MAPS > 2
texture g_GlobalShadowDepthMap3;
uniform mat4 g_GlobalWorld2LightSpaceMat3;
uniform float g_MaxShadowZ3 = 0.0;
uniform SHADOW_SAMPLER ShadowMapSampler3 = sampler_state { SHADOW_SAMPLER_STATES(g_GlobalShadowDepthMap3) };
#endif

// Map coordinates (u, v, depth) of a point in the map's texture space; outside the map
// nothing is shadowed.
#ifdef USE_NVIDIA_HW_SHADOWMAPPING
#define SHADOW_TAP(map, uv, depth) texture(map, vec3(uv, depth))
#else
#define SHADOW_TAP(map, uv, depth) ((depth) <= texture(map, uv).r ? 1.0 : 0.0)
#endif

#define SHADOW_LOOKUP(map, coords, result)                                                      \
    {                                                                                           \
        vec3 c = (coords).xyz / max((coords).w, 1e-6);                                          \
        float texel = 1.0 / SMAP_SIZE;                                                          \
        if (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0 || c.z > 1.0) {                   \
            result = 1.0;                                                                       \
        } else {                                                                                \
            result = 0.25 * (SHADOW_TAP(map, c.xy + vec2(-0.5, -0.5) * texel, c.z) +            \
                             SHADOW_TAP(map, c.xy + vec2(0.5, -0.5) * texel, c.z) +             \
                             SHADOW_TAP(map, c.xy + vec2(-0.5, 0.5) * texel, c.z) +             \
                             SHADOW_TAP(map, c.xy + vec2(0.5, 0.5) * texel, c.z));              \
        }                                                                                       \
    }

// The share of sunlight a point receives (1 in the open, 1 - g_GlobalShadowScalar in full
// shadow): shadow1..3 are its coordinates in the three maps, viewDepth its distance along the
// view.
float ShadowFactor(vec4 shadow1, vec4 shadow2, vec4 shadow3, float viewDepth)
{
    float lit = 1.0;
#if NUM_SHADOW_MAPS > 0
    if (viewDepth <= g_MaxShadowZ) {
        SHADOW_LOOKUP(ShadowMapSampler1, shadow1, lit)
    }
#if NUM_SHADOW_MAPS > 1
    else if (viewDepth <= g_MaxShadowZ2) {
        SHADOW_LOOKUP(ShadowMapSampler2, shadow2, lit)
    }
#endif
#if NUM_SHADOW_MAPS > 2
    else if (viewDepth <= g_MaxShadowZ3) {
        SHADOW_LOOKUP(ShadowMapSampler3, shadow3, lit)
    }
#endif
#endif
    float fade = clamp((viewDepth - g_FadeStartShadowZ) * g_FadeScalarShadowZ, 0.0, 1.0);
    float shadow = (1.0 - lit) * (1.0 - fade) * clamp(g_GlobalShadowScalar, 0.0, 1.0);
    return 1.0 - shadow;
}

// The coordinates of an object-space position in each map (zero for the maps not in use).
void ShadowCoordinates(vec3 position, out vec4 shadow1, out vec4 shadow2, out vec4 shadow3)
{
    shadow1 = vec4(0.0);
    shadow2 = vec4(0.0);
    shadow3 = vec4(0.0);
#if NUM_SHADOW_MAPS > 0
    shadow1 = g_GlobalWorld2LightSpaceMat * vec4(position, 1.0);
#endif
#if NUM_SHADOW_MAPS > 1
    shadow2 = g_GlobalWorld2LightSpaceMat2 * vec4(position, 1.0);
#endif
#if NUM_SHADOW_MAPS > 2
    shadow3 = g_GlobalWorld2LightSpaceMat3 * vec4(position, 1.0);
#endif
}

#endif
