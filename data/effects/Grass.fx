// Grass: 3D blades near the eye and textured slices farther away. Each blade vertex carries
// its place in a patch (texture set 0: u across the blade, v up it) and the patch's element
// position; the tip bends with the wind, the blade turns to face the camera's side vector,
// and its colour and height follow the four corner values of the terrain cell it grows in.
#include "Common.fxh"
#include "Shadows.fxh"

uniform mat4 g_mWorldViewProjection;
uniform vec3 g_CameraSideVec = vec3(1.0, 0.0, 0.0);
uniform vec4 g_WindDirAndStrength = vec4(1.0, 0.0, 0.0, 0.0);      // xyz direction, w strength
uniform vec4 g_WindSideVecAndStrength = vec4(0.0, 0.0, 1.0, 0.0);
uniform vec3 g_EyePos = vec3(0.0, 0.0, 0.0);
uniform float g_GlobalBladeWidthScalar = 1.0;
uniform vec3 g_ElementOrigin = vec3(0.0, 0.0, 0.0);
uniform float g_ElementDensity = 1.0;
uniform float g_fMirrorX = 1.0;
uniform float g_fMirrorZ = 1.0;
uniform vec3 g_LightDirn = vec3(0.0, 1.0, 0.0);                   // toward the sun
uniform float g_fHeightScalar = 1.0;
uniform vec4 g_fCornerYValues = vec4(0.0);                        // ground height at the corners
uniform vec4 g_fCornerColourValues = vec4(1.0);                   // brightness at the corners
texture g_DiffuseTexture;
texture g_NormalTexture;

sampler2D DiffuseSampler = sampler_state
{
    Texture = <g_DiffuseTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = CLAMP; AddressV = CLAMP;
};
sampler2D NormalSampler = sampler_state
{
    Texture = <g_NormalTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = CLAMP; AddressV = CLAMP;
};

// Bilinear mix of four corner values at (s, t) in 0..1.
float Corners(vec4 values, vec2 st)
{
    return mix(mix(values.x, values.y, st.x), mix(values.w, values.z, st.x), st.y);
}

vertexshader BladeVS
{
    out vec2 vTexCoord;
    out float vShade;
    out float vFog;
    out float vViewDepth;
    out vec4 vShadow1;
    out vec4 vShadow2;
    out vec4 vShadow3;
    void main()
    {
        // Element position in the cell (set 1), mirrored per patch.
        vec2 cell = vzTexCoord1.xy * vec2(g_fMirrorX, g_fMirrorZ);
        vec2 st = fract(cell);
        vec3 root = g_ElementOrigin + vec3(cell.x, 0.0, cell.y) / max(g_ElementDensity, 1e-3);
        root.y += Corners(g_fCornerYValues, st);
        float up = vzTexCoord0.y;
        float across = vzTexCoord0.x - 0.5;
        vec3 p = root + g_CameraSideVec * across * 0.08 * g_GlobalBladeWidthScalar;
        p.y += up * 0.25 * g_fHeightScalar;
        p += (g_WindDirAndStrength.xyz * g_WindDirAndStrength.w + g_WindSideVecAndStrength.xyz * g_WindSideVecAndStrength.w) *
             0.1 * up * up;
        vec4 clip = g_mWorldViewProjection * vec4(p, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vec2(vzTexCoord0.x, 1.0 - up);
        vShade = Corners(g_fCornerColourValues, st);
        vViewDepth = clip.w;
        vFog = FogFactor(clip.w);
        ShadowCoordinates(p, vShadow1, vShadow2, vShadow3);
    }
}

vertexshader SliceVS
{
    out vec2 vTexCoord;
    out float vShade;
    out float vFog;
    out float vViewDepth;
    out vec4 vShadow1;
    out vec4 vShadow2;
    out vec4 vShadow3;
    void main()
    {
        vec3 p = vzPosition.xyz;
        float up = 1.0 - vzTexCoord0.y;
        p += g_WindDirAndStrength.xyz * g_WindDirAndStrength.w * 0.05 * up;
        vec4 clip = g_mWorldViewProjection * vec4(p, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy;
        vShade = vzDiffuse.r;
        vViewDepth = clip.w;
        vFog = FogFactor(clip.w);
        ShadowCoordinates(p, vShadow1, vShadow2, vShadow3);
    }
}

pixelshader GrassPS
{
    in vec2 vTexCoord;
    in float vShade;
    in float vFog;
    in float vViewDepth;
    in vec4 vShadow1;
    in vec4 vShadow2;
    in vec4 vShadow3;
    void main()
    {
        vec4 c = texture(DiffuseSampler, vTexCoord);
        vec3 n = SafeNormalize(texture(NormalSampler, vTexCoord).rgb * 2.0 - 1.0);
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth);
        float light = 0.45 + 0.55 * Diffuse(vec3(n.x, abs(n.z), n.y), SafeNormalize(g_LightDirn)) * sunlight;
        vzColour = vec4(ApplyFog(c.rgb * light * vShade, vFog), c.a);
    }
}

technique RenderBlade3D
{
    pass P0 { VertexShader = BladeVS; PixelShader = GrassPS; CullMode = NONE; AlphaTestEnable = TRUE; AlphaRef = 96; AlphaFunc = GREATER; }
}
technique RenderSlice
{
    pass P0 { VertexShader = SliceVS; PixelShader = GrassPS; CullMode = NONE; AlphaTestEnable = TRUE; AlphaRef = 96; AlphaFunc = GREATER; }
}
