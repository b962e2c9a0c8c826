// Grass: modelled 3D blades next to the eye (RenderBlade3D) and vertical textured slices
// farther away (RenderSlice).
//
// Blade mesh vertex (one modelled blade of "3DBlades.bin", in a local square -0.25..0.25):
//   position  the spine point; normal the face normal at that edge of the blade
//   set 0     (side 0/1, 1 at the root .. 0 at the tip)      the blade texture's u and v
//   set 1     (offset -w/2 or +w/2, B, A, C)  B: light under the neighbours, A: bend with the
//             wind (0 at the root), C: the blade's rank (drawn where the density is above it)
//   set 2     (D, s, t)  D: tint, dry -1 .. lush +1; (s, t) the point in the sample's square
// Per sample the program sets the origin, density, mirror flags, height scale and the ground
// height and colour at the square's four corners ((row, col), (row + 1, col), (row + 1,
// col + 1), (row, col + 1); rows run along z).
//
// Slice vertex (world space): set 0 (u, v) into four bands of tufts; set 1 (density, sway,
// length x 2), the sway non-zero only on the top edge; set 2 the ground colour. The normal
// map's alpha is each tuft blade's rank, compared with the density like a blade's C.
#include "Common.fxh"
#include "Shadows.fxh"

uniform mat4 g_mWorldViewProjection;
uniform vec3 g_CameraSideVec = vec3(1.0, 0.0, 0.0);
uniform vec4 g_WindDirAndStrength = vec4(1.0, 0.0, 0.0, 0.0);      // xyz direction, w strength
uniform vec4 g_WindSideVecAndStrength = vec4(0.0, 0.0, 1.0, 0.0);  // xyz across the wind, w time
uniform vec3 g_EyePos = vec3(0.0, 0.0, 0.0);
uniform float g_GlobalBladeWidthScalar = 1.0;
uniform vec3 g_ElementOrigin = vec3(0.0, 0.0, 0.0);
uniform float g_ElementDensity = 1.0;
uniform float g_fMirrorX = 0.0;
uniform float g_fMirrorZ = 0.0;
uniform vec3 g_LightDirn = vec3(0.0, 1.0, 0.0);                   // toward the sun
uniform float g_fHeightScalar = 1.0;
uniform vec4 g_fCornerYValues = vec4(0.0);
uniform vec4 g_fCornerColourValues[3];                            // four RGB corners, packed
texture g_DiffuseTexture;
texture g_NormalTexture;

sampler2D DiffuseSampler = sampler_state
{
    Texture = <g_DiffuseTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = CLAMP;
};
sampler2D NormalSampler = sampler_state
{
    Texture = <g_NormalTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = POINT; AddressU = WRAP; AddressV = CLAMP;
};

// The grass colour is the ground's sample colour; the textures carry light and shape around a
// mid grey-green, so the product is scaled back up.
const float kColourScale = 2.4;

// The wind's push at a point: a slow gust along the wind and a quick flutter across it.
vec3 WindPush(vec3 at, float phase)
{
    float t = g_WindSideVecAndStrength.w;
    float wave = phase + dot(at.xz, vec2(0.71, 0.37));
    float gust = g_WindDirAndStrength.w * (0.65 + 0.35 * sin(t * 2.3 + wave)) + 0.04 * sin(t * 1.1 + wave * 0.5);
    float flutter = 0.03 * sin(t * 5.3 + wave * 3.0);
    return g_WindDirAndStrength.xyz * gust + g_WindSideVecAndStrength.xyz * flutter;
}

vertexshader BladeVS
{
    out vec2 vTexCoord;
    out vec3 vColour;
    out vec3 vNormal;
    out float vShade;
    out float vFog;
    out float vViewDepth;
    out vec4 vShadow1;
    out vec4 vShadow2;
    out vec4 vShadow3;
    void main()
    {
        vec3 local = vzPosition.xyz;
        vec3 n = vzNormal;
        if (g_fMirrorX > 0.5) { local.x = -local.x; n.x = -n.x; }
        if (g_fMirrorZ > 0.5) { local.z = -local.z; n.z = -n.z; }
        // Blades ranked above the sample's density are not grown: folded to nothing.
        float grown = vzTexCoord1.w < g_ElementDensity * clamp((g_fHeightScalar - 0.1) / 0.4, 0.0, 1.0) ? 1.0 : 0.0;
        float height = g_fHeightScalar * grown;
        vec2 st = clamp((local.xz + 0.25) * 2.0, 0.0, 1.0);
        float ground = mix(mix(g_fCornerYValues.x, g_fCornerYValues.w, st.x),
                           mix(g_fCornerYValues.y, g_fCornerYValues.z, st.x), st.y);
        vec3 p = g_ElementOrigin + vec3(local.x + 0.25, ground + local.y * height, local.z + 0.25);
        // Width: across the blade's own face, turned halfway to the camera so no blade is
        // ever seen edge-on as a line.
        vec3 own = vec3(n.z, 0.0, -n.x);
        own = dot(own, own) > 1e-6 ? normalize(own) : g_CameraSideVec;
        vec3 side = dot(own, g_CameraSideVec) < 0.0 ? -own : own;
        side = SafeNormalize(side + g_CameraSideVec);
        p += side * vzTexCoord1.x * g_GlobalBladeWidthScalar * grown;
        p += WindPush(g_ElementOrigin, vzTexCoord1.w * 6.2831853) * vzTexCoord1.z * height * 0.45;
        vec4 clip = g_mWorldViewProjection * vec4(p, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy;
        vec3 c0 = g_fCornerColourValues[0].xyz;
        vec3 c1 = vec3(g_fCornerColourValues[0].w, g_fCornerColourValues[1].xy);
        vec3 c2 = vec3(g_fCornerColourValues[1].zw, g_fCornerColourValues[2].x);
        vec3 c3 = g_fCornerColourValues[2].yzw;
        vec3 colour = mix(mix(c0, c3, st.x), mix(c1, c2, st.x), st.y);
        // Tint: dry blades yellow a little, lush ones deepen.
        float tint = vzTexCoord2.x;
        colour *= tint < 0.0 ? mix(vec3(1.0), vec3(1.22, 1.08, 0.72), -tint * 0.6) : mix(vec3(1.0), vec3(0.88, 1.04, 0.9), tint);
        vColour = colour;
        vNormal = n;
        vShade = vzTexCoord1.y;
        vViewDepth = clip.w;
        vFog = FogFactor(clip.w);
        ShadowCoordinates(p, vShadow1, vShadow2, vShadow3);
    }
}

pixelshader BladePS
{
    in vec2 vTexCoord;
    in vec3 vColour;
    in vec3 vNormal;
    in float vShade;
    in float vFog;
    in float vViewDepth;
    in vec4 vShadow1;
    in vec4 vShadow2;
    in vec4 vShadow3;
    void main()
    {
        vec4 c = texture(DiffuseSampler, vTexCoord);
        vec3 toSun = SafeNormalize(g_LightDirn);
        vec3 n = SafeNormalize(vNormal);
        float facing = dot(n, toSun);
        // Thin leaves: lit from either face, and glowing a little when the sun is behind them.
        float direct = abs(facing) * 0.75 + max(-facing, 0.0) * 0.25;
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth) * max(toSun.y, 0.0);
        float light = vShade * (0.42 + 0.75 * direct * sunlight);
        vzColour = vec4(ApplyFog(c.rgb * vColour * kColourScale * light, vFog), c.a);
    }
}

vertexshader SliceVS
{
    out vec2 vTexCoord;
    out vec3 vColour;
    out float vDensity;
    out float vFog;
    out float vViewDepth;
    out vec4 vShadow1;
    out vec4 vShadow2;
    out vec4 vShadow3;
    void main()
    {
        vec3 p = vzPosition.xyz;
        float sway = vzTexCoord1.y;
        float top = abs(sway) > 1e-6 ? 1.0 : 0.0;
        p += WindPush(p, sway * 25.0) * vzTexCoord1.z * 0.22 * top;
        vec4 clip = g_mWorldViewProjection * vec4(p, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy;
        vColour = vzTexCoord2.xyz;
        // Short grass (the first cut at an area's edge) thins out rather than standing as a
        // solid fringe.
        vDensity = vzTexCoord1.x * clamp((vzTexCoord1.z - 0.1) / 0.4, 0.0, 1.0);
        vViewDepth = clip.w;
        vFog = FogFactor(clip.w);
        ShadowCoordinates(p, vShadow1, vShadow2, vShadow3);
    }
}

pixelshader SlicePS
{
    in vec2 vTexCoord;
    in vec3 vColour;
    in float vDensity;
    in float vFog;
    in float vViewDepth;
    in vec4 vShadow1;
    in vec4 vShadow2;
    in vec4 vShadow3;
    void main()
    {
        vec4 c = texture(DiffuseSampler, vTexCoord);
        vec4 nm = texture(NormalSampler, vTexCoord);
        // Tufts ranked above the ground's density are left out.
        float alpha = nm.a < vDensity ? c.a : 0.0;
        vec3 n = SafeNormalize(nm.rgb * 2.0 - 1.0);  // x across the slice, y up, z out of it
        vec3 toSun = SafeNormalize(g_LightDirn);
        float direct = clamp(n.y * toSun.y + abs(n.z) * length(toSun.xz) * 0.8 + n.x * 0.15, 0.0, 1.0);
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth) * max(toSun.y, 0.0);
        float light = 0.42 + 0.75 * direct * sunlight;
        vzColour = vec4(ApplyFog(c.rgb * vColour * kColourScale * light, vFog), alpha);
    }
}

technique RenderBlade3D
{
    pass P0 { VertexShader = BladeVS; PixelShader = BladePS; }
}
technique RenderSlice
{
    pass P0 { VertexShader = SliceVS; PixelShader = SlicePS; }
}
