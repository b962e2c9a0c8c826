// The reflective water surfaces: the mirror image of the world (drawn into g_txReflection)
// looked up through the water's projected position, rippled by two scrolling normal maps that
// follow the wind, mixed with the water's own colour by the viewing angle, with the sun's
// glint, rain rings in the rain technique, and the sun's shadows.
#include "Common.fxh"
#include "Shadows.fxh"

uniform mat4 g_mWorldViewProjection;
uniform mat4 g_mWorldViewProjViewportScale;   // world to reflection texture coordinates
uniform vec3 g_LightDir = vec3(0.0, 1.0, 0.0);    // toward the sun
uniform vec3 g_EyePos = vec3(0.0, 10.0, 0.0);
uniform float g_fTime = 0.0;
uniform vec2 g_TextureScalar1 = vec2(0.01, 0.0);
uniform vec2 g_TextureScalar2 = vec2(0.0, 0.01);
uniform float g_fUnitWindSpeed = 0.1;
uniform float g_fUnitWindSpeedForPixelShader = 0.5;
uniform float g_fUnitWindSpeedForPixelShaderComplement = 0.5;
uniform float g_fRainHeaviness = 0.0;
texture g_txReflection;
texture g_txBumpMap1;
texture g_txRainDrops;

sampler2D ReflectionSampler = sampler_state
{
    Texture = <g_txReflection>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = NONE; AddressU = CLAMP; AddressV = CLAMP;
};
sampler2D BumpSampler = sampler_state
{
    Texture = <g_txBumpMap1>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};
sampler2D RainSampler = sampler_state
{
    Texture = <g_txRainDrops>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};

const vec3 kWaterColour = vec3(0.05, 0.22, 0.28);

vertexshader WaterVS
{
    out vec4 vReflection;
    out vec2 vRipple1;
    out vec2 vRipple2;
    out vec3 vPosition;
    out float vFog;
    out float vViewDepth;
    out vec4 vShadow1;
    out vec4 vShadow2;
    out vec4 vShadow3;
    void main()
    {
        vec4 clip = g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip);
        vReflection = g_mWorldViewProjViewportScale * vec4(vzPosition.xyz, 1.0);
        vRipple1 = vzPosition.xz * 0.05 + g_TextureScalar1 * g_fTime;
        vRipple2 = vzPosition.xz * 0.083 + g_TextureScalar2 * g_fTime;
        vPosition = vzPosition.xyz;
        vViewDepth = clip.w;
        vFog = FogFactor(clip.w);
        ShadowCoordinates(vzPosition.xyz, vShadow1, vShadow2, vShadow3);
    }
}

#define WATER_INPUTS \
    in vec4 vReflection; in vec2 vRipple1; in vec2 vRipple2; in vec3 vPosition; in float vFog; \
    in float vViewDepth; in vec4 vShadow1; in vec4 vShadow2; in vec4 vShadow3;

// The water's colour at a point with its rippled normal.
vec3 WaterColour(vec3 normal, vec4 reflectionCoords, vec3 position, float sunlight)
{
    vec2 uv = reflectionCoords.xy / max(reflectionCoords.w, 1e-6) + normal.xz * 0.03 * g_fUnitWindSpeed;
    vec3 reflected = texture(ReflectionSampler, uv).rgb;
    vec3 toEye = SafeNormalize(g_EyePos - position);
    float fresnel = 0.15 + 0.85 * pow(1.0 - max(dot(toEye, normal), 0.0), 4.0);
    vec3 colour = mix(kWaterColour * (0.5 + 0.5 * sunlight), reflected, fresnel);
    vec3 halfway = SafeNormalize(toEye + SafeNormalize(g_LightDir));
    colour += vec3(1.0, 0.95, 0.85) * pow(max(dot(normal, halfway), 0.0), 120.0) * sunlight;
    return colour;
}

vec3 RippleNormal(vec2 ripple1, vec2 ripple2)
{
    vec3 a = texture(BumpSampler, ripple1).rgb * 2.0 - 1.0;
    vec3 b = texture(BumpSampler, ripple2).rgb * 2.0 - 1.0;
    vec3 m = a * g_fUnitWindSpeedForPixelShader + b * g_fUnitWindSpeedForPixelShaderComplement;
    return SafeNormalize(vec3(m.x, max(m.z, 0.2), m.y));
}

pixelshader WaterPS
{
    WATER_INPUTS
    void main()
    {
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth);
        vec3 colour = WaterColour(RippleNormal(vRipple1, vRipple2), vReflection, vPosition, sunlight);
        vzColour = vec4(ApplyFog(colour, vFog), 1.0);
    }
}

pixelshader WaterRainPS
{
    WATER_INPUTS
    void main()
    {
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth);
        vec3 n = RippleNormal(vRipple1, vRipple2);
        vec3 drops = texture(RainSampler, vPosition.xz * 0.25).rgb * 2.0 - 1.0;
        n = SafeNormalize(n + vec3(drops.x, 0.0, drops.y) * clamp(g_fRainHeaviness, 0.0, 1.0));
        vec3 colour = WaterColour(n, vReflection, vPosition, sunlight);
        vzColour = vec4(ApplyFog(colour, vFog), 1.0);
    }
}

// The water mesh that follows the terrain under water lines has no mirror of its own: it takes
// a sky tint where the mirror would be.
pixelshader WaterMeshPS
{
    WATER_INPUTS
    void main()
    {
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth);
        vec3 normal = RippleNormal(vRipple1, vRipple2);
        vec3 toEye = SafeNormalize(g_EyePos - vPosition);
        float fresnel = 0.15 + 0.85 * pow(1.0 - max(dot(toEye, normal), 0.0), 4.0);
        vec3 sky = mix(vec3(0.55, 0.68, 0.8), vec3(0.35, 0.5, 0.7), clamp(normal.y, 0.0, 1.0));
        vec3 colour = mix(kWaterColour * (0.5 + 0.5 * sunlight), sky, fresnel * 0.8);
        vec3 halfway = SafeNormalize(toEye + SafeNormalize(g_LightDir));
        colour += vec3(1.0, 0.95, 0.85) * pow(max(dot(normal, halfway), 0.0), 120.0) * sunlight;
        vzColour = vec4(ApplyFog(colour, vFog), 1.0);
    }
}

technique NewTech { pass P0 { VertexShader = WaterVS; PixelShader = WaterPS; } }
technique NewTechRain { pass P0 { VertexShader = WaterVS; PixelShader = WaterRainPS; } }
technique NewTech3D { pass P0 { VertexShader = WaterVS; PixelShader = WaterMeshPS; } }
