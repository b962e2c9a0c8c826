// The terrain: the ground drawn through the clip-map levels of the multi-level terrain texture,
// and the course's triangle meshes with their surfaces, blends and overlays.
//
// The ground's texture coordinates run 0..1 over the terrain's square (centred on the world
// origin); a level of half size s (in those units) maps a point to (uv - 0.5) / (2 s) + 0.5,
// wrapped, which is where the level's toroidal update wrote it. The world-texture ring has its
// centre at 0.5 and s = 0.5, so the same formula gives uv itself.
#include "Common.fxh"
#include "Shadows.fxh"

uniform mat4 g_mWorldViewProjection;
uniform vec3 g_LightDir = vec3(0.3, 0.8, -0.5);      // toward the sun
uniform vec4 g_LightAmbient = vec4(0.25, 0.25, 0.28, 1.0);
uniform float g_aCentreUVs[6];
uniform vec3 g_ClipMapDims = vec3(0.0, 0.5, 0.5);
uniform float g_fSafetyScalar = 0.95;
uniform float g_SafetyClipMapDimSM1 = 0.475;
uniform vec4 g_BlendTextureRotScale = vec4(1.0, 0.0, 0.0, 1.0);
uniform mat4 g_mOverlayTransformation = mat4(1.0);
uniform float g_OverlayBlend = 0.0;
uniform float g_NewOverlayBlend = 0.0;
uniform float g_fZeroHeight = 0.0;
texture g_ClipMap0;
texture g_Overlay;
texture g_TerrainTex;
texture g_MaskTex;

sampler2D ClipSampler = sampler_state
{
    Texture = <g_ClipMap0>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};
sampler2D OverlaySampler = sampler_state
{
    Texture = <g_Overlay>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = CLAMP; AddressV = CLAMP;
};
sampler2D TerrainSampler = sampler_state
{
    Texture = <g_TerrainTex>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};
sampler2D MaskSampler = sampler_state
{
    Texture = <g_MaskTex>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};

// Sun and sky on a surface: the ambient share lights every side, the sun the sides facing it,
// scaled by the share of sunlight the shadow maps leave (1 in the open).
vec3 LitShadowed(vec3 colour, vec3 normal, float sunlight)
{
    vec3 n = SafeNormalize(normal);
    float sun = Diffuse(n, SafeNormalize(g_LightDir)) * sunlight;
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = g_LightAmbient.rgb * (0.6 + 0.8 * sky) + vec3(1.0, 0.97, 0.9) * sun * 0.85;
    return colour * light;
}

vec3 Lit(vec3 colour, vec3 normal)
{
    return LitShadowed(colour, normal, 1.0);
}

vertexshader GroundVS
{
    out vec2 vCourseUV;
    out vec3 vNormal;
    out vec3 vWorld;
    out float vFog;
    void main()
    {
        vec4 clip = g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip);
        vCourseUV = vzTexCoord0.xy;
        vNormal = vzNormal;
        vWorld = vzPosition.xyz;
        vFog = FogFactor(clip.w);
    }
}

#define GROUND_INPUTS in vec2 vCourseUV; in vec3 vNormal; in vec3 vWorld; in float vFog;

// Outside the level's safe square a pixel is left (alpha 0, cut by the alpha test) to the
// next coarser ring; the world-texture ring keeps everything.
float InLevel(vec2 courseUV)
{
    vec2 d = abs(courseUV - vec2(g_aCentreUVs[2], g_aCentreUVs[3]));
    return (g_ClipMapDims.y >= 0.5 || max(d.x, d.y) < g_SafetyClipMapDimSM1) ? 1.0 : 0.0;
}

vec3 ClipColour(vec2 courseUV)
{
    float s = max(g_ClipMapDims.y, 1e-6);
    vec2 levelUV = (courseUV - 0.5) / (2.0 * s) + 0.5;
    return texture(ClipSampler, levelUV).rgb;
}

pixelshader GroundPS
{
    GROUND_INPUTS
    void main()
    {
        vzColour = vec4(ApplyFog(Lit(ClipColour(vCourseUV), vNormal), vFog), InLevel(vCourseUV));
    }
}

pixelshader GroundOverlayPS
{
    GROUND_INPUTS
    void main()
    {
        vec3 colour = ClipColour(vCourseUV);
        vec4 overlayUV = g_mOverlayTransformation * vec4(vWorld, 1.0);
        vec3 overlay = texture(OverlaySampler, overlayUV.xy).rgb;
        colour = mix(colour, overlay, clamp(g_OverlayBlend + g_NewOverlayBlend, 0.0, 1.0));
        vzColour = vec4(ApplyFog(Lit(colour, vNormal), vFog), InLevel(vCourseUV));
    }
}

// The ground in the sun's shadows: the positions are world positions, so the slices' texture
// matrices apply as they are.
vertexshader ShadowedGroundVS
{
    out vec2 vCourseUV;
    out vec3 vNormal;
    out vec3 vWorld;
    out float vFog;
    out float vViewDepth;
    out vec4 vShadow1;
    out vec4 vShadow2;
    out vec4 vShadow3;
    void main()
    {
        vec4 clip = g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip);
        vCourseUV = vzTexCoord0.xy;
        vNormal = vzNormal;
        vWorld = vzPosition.xyz;
        vFog = FogFactor(clip.w);
        vViewDepth = clip.w;
        ShadowCoordinates(vzPosition.xyz, vShadow1, vShadow2, vShadow3);
    }
}

pixelshader ShadowedGroundPS
{
    GROUND_INPUTS
    in float vViewDepth;
    in vec4 vShadow1;
    in vec4 vShadow2;
    in vec4 vShadow3;
    void main()
    {
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth);
        vzColour = vec4(ApplyFog(LitShadowed(ClipColour(vCourseUV), vNormal, sunlight), vFog), InLevel(vCourseUV));
    }
}

pixelshader WireframePS
{
    GROUND_INPUTS
    void main()
    {
        vzColour = vec4(0.9, 0.95, 0.9, 1.0);
    }
}

// Triangle meshes: the surface texture repeats by the mesh's own coordinates. They receive the
// sun's shadows like the ground when the draw has shadow maps (g_fMeshShadows 1).
uniform float g_fMeshShadows = 0.0;

vertexshader MeshVS
{
    out vec2 vTexCoord;
    out vec3 vNormal;
    out vec3 vWorld;
    out float vFog;
    out float vViewDepth;
    out vec4 vShadow1;
    out vec4 vShadow2;
    out vec4 vShadow3;
    void main()
    {
        vec4 clip = g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy;
        vNormal = vzNormal;
        vWorld = vzPosition.xyz;
        vFog = FogFactor(clip.w);
        vViewDepth = clip.w;
        ShadowCoordinates(vzPosition.xyz, vShadow1, vShadow2, vShadow3);
    }
}

#define MESH_INPUTS in vec2 vTexCoord; in vec3 vNormal; in vec3 vWorld; in float vFog; \
    in float vViewDepth; in vec4 vShadow1; in vec4 vShadow2; in vec4 vShadow3;

vec3 MeshLit(vec3 colour, vec3 normal, vec4 shadow1, vec4 shadow2, vec4 shadow3, float viewDepth)
{
    float sunlight = g_fMeshShadows > 0.5 ? ShadowFactor(shadow1, shadow2, shadow3, viewDepth) : 1.0;
    return LitShadowed(colour, normal, sunlight);
}
#define MESH_LIT(colour) MeshLit(colour, vNormal, vShadow1, vShadow2, vShadow3, vViewDepth)

pixelshader MeshPS
{
    MESH_INPUTS
    void main()
    {
        vec3 colour = texture(TerrainSampler, vTexCoord).rgb;
        vzColour = vec4(ApplyFog(MESH_LIT(colour), vFog), 1.0);
    }
}

pixelshader MeshHeightPS
{
    MESH_INPUTS
    void main()
    {
        float h = clamp((vWorld.y - g_fZeroHeight) * 0.05 + 0.5, 0.0, 1.0);
        vzColour = vec4(h, h, h, 1.0);
    }
}

pixelshader MeshBlendPS
{
    MESH_INPUTS
    void main()
    {
        vec2 turned = vec2(dot(g_BlendTextureRotScale.xy, vWorld.xz), dot(g_BlendTextureRotScale.zw, vWorld.xz));
        vec3 colour = texture(TerrainSampler, turned).rgb;
        float alpha = texture(MaskSampler, vTexCoord).a;
        vzColour = vec4(ApplyFog(MESH_LIT(colour), vFog), alpha);
    }
}

pixelshader MeshOverlayPS
{
    MESH_INPUTS
    void main()
    {
        vec4 colour = texture(TerrainSampler, vTexCoord);
        vzColour = vec4(ApplyFog(MESH_LIT(colour.rgb), vFog), colour.a);
    }
}

technique RenderSceneWith1LightAndOverlay { pass P0 { VertexShader = GroundVS; PixelShader = GroundOverlayPS; } }
technique RenderSceneWith1Light { pass P0 { VertexShader = GroundVS; PixelShader = GroundPS; } }
technique RenderSceneWith1LightWireframe { pass P0 { VertexShader = GroundVS; PixelShader = WireframePS; } }
technique RenderTriMesh { pass P0 { VertexShader = MeshVS; PixelShader = MeshPS; } }
technique RenderTriMeshHeight { pass P0 { VertexShader = MeshVS; PixelShader = MeshHeightPS; } }
technique RenderTriMeshBlends { pass P0 { VertexShader = MeshVS; PixelShader = MeshBlendPS; } }
technique RenderTriMeshOverlays { pass P0 { VertexShader = MeshVS; PixelShader = MeshOverlayPS; } }
technique RenderSceneWith1LightShadowMap { pass P0 { VertexShader = ShadowedGroundVS; PixelShader = ShadowedGroundPS; } }
