// Trees: branches, fronds, leaf cards, leaf meshes and 360-degree billboards, each placed per
// instance (gTreePos, gTreeRot, gTreeScale) and swayed by one of the wind matrices picked by the
// vertex's wind index plus the instance's phase, so neighbouring trees move out of step.
// Leaf cards turn to face the camera and rock and rustle by the wind's leaf angles.
// Billboards pick the image nearest the camera's azimuth round the tree.
// Compiled with NUM_WIND_MATRICES, MAX_NUM_LEAF_ANGLES and NUM_360_IMAGES from the engine.
#include "Common.fxh"
#include "Shadows.fxh"

#ifndef NUM_WIND_MATRICES
#define NUM_WIND_MATRICES 3
#endif
#ifndef MAX_NUM_LEAF_ANGLES
#define MAX_NUM_LEAF_ANGLES 3
#endif
#ifndef NUM_360_IMAGES
#define NUM_360_IMAGES 32
#endif

uniform mat4 gModelViewProj;
uniform vec3 gTreePos = vec3(0.0, 0.0, 0.0);
uniform vec3 gTreeScale = vec3(1.0, 1.0, 1.0);
uniform mat4 gTreeRot;
uniform vec3 gLightDir = vec3(0.0, 0.0, -1.0);
uniform vec3 gLightDiffuse = vec3(1.0, 1.0, 1.0);
uniform vec3 gMaterialAmbient = vec3(1.0, 1.0, 1.0);
uniform vec3 gMaterialDiffuse = vec3(1.0, 1.0, 1.0);
uniform float gfDiffuseScale = 1.0;
uniform float gfAlphaScalar = 1.0;
uniform vec2 gCameraAngles = vec2(0.0, 0.0);
uniform mat4 gWindMatrices[NUM_WIND_MATRICES];
uniform float gfWindMatrixOffset = 0.0;
uniform int gAlphaRef = 84;
uniform vec4 leafAngles[MAX_NUM_LEAF_ANGLES];
uniform vec2 leafAngleScalars = vec2(1.0, 1.0);
uniform float g_fShadowEpsilon = 0.0;
uniform float gBillboardLightAdjust = 0.5;
uniform float gBillboardSpecialAzimuth = 0.0;
uniform vec4 gBillboardTexureCoords[NUM_360_IMAGES];
uniform int gBillboardNumImages = 1;
uniform mat4 gBillboardNormals;
uniform mat4 gBillboardBinormals;
uniform mat4 gBillboardTangents;
texture gBranchDiffuseTexture;
texture gBranchNormalTexture;
texture gFrondDiffuseTexture;
texture gLeafDiffuseTexture;
texture gBillboardDiffuseTexture;
texture gBillboardNormalTexture;

sampler2D BranchSampler = sampler_state
{
    Texture = <gBranchDiffuseTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};
sampler2D FrondSampler = sampler_state
{
    Texture = <gFrondDiffuseTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = CLAMP; AddressV = CLAMP;
};
sampler2D LeafSampler = sampler_state
{
    Texture = <gLeafDiffuseTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = CLAMP; AddressV = CLAMP;
};
sampler2D BillboardSampler = sampler_state
{
    Texture = <gBillboardDiffuseTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = CLAMP; AddressV = CLAMP;
};

// The wind: the matrix of the vertex's index shifted by the instance's phase, blended in by
// the vertex's weight (0 at the root, 1 at the tips).
vec3 Sway(vec3 p, vec4 wind)
{
    int i = int(mod(floor(wind.x + gfWindMatrixOffset), float(NUM_WIND_MATRICES)));
    vec3 bent = (gWindMatrices[i] * vec4(p, 0.0)).xyz;
    return mix(p, bent, clamp(wind.y, 0.0, 1.0));
}

vec3 Place(vec3 p) { return gTreePos + (gTreeRot * vec4(p * gTreeScale, 0.0)).xyz; }

vec3 PlaceNormal(vec3 n) { return SafeNormalize((gTreeRot * vec4(n, 0.0)).xyz); }

// The camera's right and up from its azimuth and pitch (radians).
vec3 CameraRight() { return vec3(sin(gCameraAngles.x), 0.0, -cos(gCameraAngles.x)); }
vec3 CameraUp()
{
    float p = gCameraAngles.y;
    return vec3(sin(p) * cos(gCameraAngles.x), cos(p), sin(p) * sin(gCameraAngles.x));
}

float Lit(vec3 n, float sunlight)
{
    return max(dot(n, -gLightDir), 0.0) * sunlight * gfDiffuseScale;
}

#define TREE_VARYINGS \
    out vec2 vTexCoord; out vec3 vNormal; out float vShade; out float vFog; out float vViewDepth; \
    out vec4 vShadow1; out vec4 vShadow2; out vec4 vShadow3; out float vDepth;

#define TREE_INPUTS \
    in vec2 vTexCoord; in vec3 vNormal; in float vShade; in float vFog; in float vViewDepth; \
    in vec4 vShadow1; in vec4 vShadow2; in vec4 vShadow3; in float vDepth;

#define FINISH_VERTEX(world)                                   \
    vec4 clip = gModelViewProj * vec4(world, 1.0);             \
    gl_Position = vzOutputPosition(clip);                      \
    vViewDepth = clip.w;                                       \
    vDepth = clip.z / max(clip.w, 1e-6);                       \
    vFog = FogFactor(clip.w);                                  \
    ShadowCoordinates(world, vShadow1, vShadow2, vShadow3);

vertexshader BranchVS
{
    TREE_VARYINGS
    void main()
    {
        vec3 world = Place(Sway(vzPosition.xyz, vzTexCoord1));
        vTexCoord = vzTexCoord0.xy;
        vNormal = PlaceNormal(vzNormal);
        vShade = 1.0;
        FINISH_VERTEX(world)
    }
}

vertexshader FrondVS
{
    TREE_VARYINGS
    void main()
    {
        vec3 world = Place(Sway(vzPosition.xyz, vzTexCoord1));
        vTexCoord = vzTexCoord0.xy;
        vNormal = PlaceNormal(vzNormal);
        vShade = 1.0;
        FINISH_VERTEX(world)
    }
}

// Leaf card: tc0 (width, height, pivot x, pivot y), tc1 wind, tc2 (corner x, corner y, corner),
// tc3 (angle offsets x, y in radians, leaf-angle index, dimming).
vertexshader LeafCardVS
{
    TREE_VARYINGS
    void main()
    {
        int a = int(mod(vzTexCoord3.z, float(MAX_NUM_LEAF_ANGLES)));
        float rock = leafAngles[a].x * leafAngleScalars.x + vzTexCoord3.x;
        float rustle = leafAngles[a].y * leafAngleScalars.y;
        vec2 corner = (vzTexCoord2.xy - vzTexCoord0.zw) * vzTexCoord0.xy * gTreeScale.x;
        float c = cos(rock + rustle * 0.2), s = sin(rock + rustle * 0.2);
        corner = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
        vec3 centre = Place(Sway(vzPosition.xyz, vzTexCoord1));
        vec3 world = centre + CameraRight() * corner.x + CameraUp() * corner.y;
        vTexCoord = vec2(vzTexCoord2.x + 0.5, 0.5 - vzTexCoord2.y);
        vNormal = PlaceNormal(vzNormal);
        vShade = vzTexCoord3.w;
        FINISH_VERTEX(world)
    }
}

// Leaf mesh: position and normal in the leaf's own frame; tc0 (u, v, leaf-angle index,
// dimming), tc1 wind, tc2..tc4 the leaf's frame (tangent, binormal, normal), tc5 the leaf
// position. The mesh rocks about its tangent and rustles about its normal, then sways with its
// leaf.
vec3 LeafMeshTurn(vec3 v, float rock, float rustle)
{
    float cu = cos(rustle), su = sin(rustle);
    v = vec3(cu * v.x - su * v.y, su * v.x + cu * v.y, v.z);
    float cr = cos(rock), sr = sin(rock);
    return vec3(v.x, cr * v.y - sr * v.z, sr * v.y + cr * v.z);
}

vertexshader LeafMeshVS
{
    TREE_VARYINGS
    void main()
    {
        int a = int(mod(vzTexCoord0.z, float(MAX_NUM_LEAF_ANGLES)));
        float rock = leafAngles[a].x * leafAngleScalars.x;
        float rustle = leafAngles[a].y * leafAngleScalars.y * 0.3;
        mat3 frame = mat3(vzTexCoord2.xyz, vzTexCoord3.xyz, vzTexCoord4.xyz);
        vec3 local = vzTexCoord5.xyz + frame * LeafMeshTurn(vzPosition.xyz, rock, rustle);
        vec3 world = Place(Sway(local, vzTexCoord1));
        vTexCoord = vzTexCoord0.xy;
        vNormal = PlaceNormal(frame * LeafMeshTurn(vzNormal, rock, rustle));
        vShade = vzTexCoord0.w;
        FINISH_VERTEX(world)
    }
}

// Billboard: position xyz and corner number; tc0 (width, height, yaw); tc1 corner texture
// values (u, v across the image).
vertexshader BillboardVS
{
    TREE_VARYINGS
    void main()
    {
        vec3 world = vzPosition.xyz + CameraRight() * vzTexCoord0.x + vec3(0.0, vzTexCoord0.y, 0.0);
        float images = float(max(gBillboardNumImages, 1));
        float turn = mod(gBillboardSpecialAzimuth - vzTexCoord0.z + 6.2831853 / images * 0.5, 6.2831853);
        int image = int(mod(floor(turn / 6.2831853 * images), images));
        vec4 rect = gBillboardTexureCoords[image];
        vTexCoord = rect.xy + vzTexCoord1.xy * rect.zw;
        vNormal = vec3(0.0, 1.0, 0.0);
        vShade = 0.75 + 0.25 * gBillboardLightAdjust;
        FINISH_VERTEX(world)
    }
}

vec4 Shade(vec4 texel, vec3 normal, float shade, float vShadowDepth, vec4 s1, vec4 s2, vec4 s3, float fog, bool twoSided)
{
    float sunlight = ShadowFactor(s1, s2, s3, vShadowDepth);
    vec3 n = normal;
    float lit = twoSided ? max(Lit(n, sunlight), 0.6 * Lit(-n, sunlight)) : Lit(n, sunlight);
    vec3 colour = texel.rgb * (gMaterialAmbient + gMaterialDiffuse * gLightDiffuse * lit) * shade;
    return vec4(ApplyFog(colour, fog), texel.a * gfAlphaScalar);
}

#define ALPHA_TEST(c) if (c.a * 255.0 < float(gAlphaRef)) discard;

pixelshader BranchPS
{
    TREE_INPUTS
    void main()
    {
        vec4 c = texture(BranchSampler, vTexCoord);
        vzColour = Shade(vec4(c.rgb, 1.0), SafeNormalize(vNormal), vShade, vViewDepth, vShadow1, vShadow2, vShadow3, vFog, false);
    }
}

pixelshader FrondPS
{
    TREE_INPUTS
    void main()
    {
        vec4 c = texture(FrondSampler, vTexCoord);
        ALPHA_TEST(c)
        vzColour = Shade(c, SafeNormalize(vNormal), vShade, vViewDepth, vShadow1, vShadow2, vShadow3, vFog, true);
    }
}

pixelshader LeafPS
{
    TREE_INPUTS
    void main()
    {
        vec4 c = texture(LeafSampler, vTexCoord);
        ALPHA_TEST(c)
        // Leaves scatter light: the side away from the sun still glows a little.
        vec4 lit = Shade(c, SafeNormalize(vNormal), vShade, vViewDepth, vShadow1, vShadow2, vShadow3, vFog, true);
        vzColour = vec4(lit.rgb, lit.a);
    }
}

pixelshader BillboardPS
{
    TREE_INPUTS
    void main()
    {
        vec4 c = texture(BillboardSampler, vTexCoord);
        ALPHA_TEST(c)
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth);
        vec3 colour = c.rgb * (gMaterialAmbient + gLightDiffuse * (0.55 * sunlight * gfDiffuseScale)) * vShade;
        vzColour = vec4(ApplyFog(colour, vFog), c.a * gfAlphaScalar);
    }
}

pixelshader SelectedPS
{
    TREE_INPUTS
    void main() { vzColour = vec4(0.9, 0.2, 0.2, 1.0); }
}

pixelshader HighlightedPS
{
    TREE_INPUTS
    void main() { vzColour = vec4(0.95, 0.85, 0.3, 1.0); }
}

// Shadow maps: hardware maps keep the depth buffer; R32F maps take the depth in red.
pixelshader ShadowSolidPS
{
    TREE_INPUTS
    void main() { vzColour = vec4(vDepth + g_fShadowEpsilon, 0.0, 0.0, 1.0); }
}

pixelshader ShadowLeafPS
{
    TREE_INPUTS
    void main()
    {
        if (texture(LeafSampler, vTexCoord).a * 255.0 < float(gAlphaRef)) discard;
        vzColour = vec4(vDepth + g_fShadowEpsilon, 0.0, 0.0, 1.0);
    }
}

pixelshader ShadowFrondPS
{
    TREE_INPUTS
    void main()
    {
        if (texture(FrondSampler, vTexCoord).a * 255.0 < float(gAlphaRef)) discard;
        vzColour = vec4(vDepth + g_fShadowEpsilon, 0.0, 0.0, 1.0);
    }
}

pixelshader ShadowBillboardPS
{
    TREE_INPUTS
    void main()
    {
        if (texture(BillboardSampler, vTexCoord).a * 255.0 < float(gAlphaRef)) discard;
        vzColour = vec4(vDepth + g_fShadowEpsilon, 0.0, 0.0, 1.0);
    }
}

#define SOLID CullMode = NONE; ZEnable = TRUE; ZWriteEnable = TRUE; AlphaBlendEnable = FALSE;

technique Branches { pass P0 { VertexShader = BranchVS; PixelShader = BranchPS; CullMode = CCW; ZEnable = TRUE; ZWriteEnable = TRUE; } }
technique BranchesSimple { pass P0 { VertexShader = BranchVS; PixelShader = BranchPS; CullMode = CCW; ZEnable = TRUE; ZWriteEnable = TRUE; } }
technique BranchesSimpleSelected { pass P0 { VertexShader = BranchVS; PixelShader = SelectedPS; SOLID } }
technique BranchesSimpleHighlighted { pass P0 { VertexShader = BranchVS; PixelShader = HighlightedPS; SOLID } }
technique ShadowBranches { pass P0 { VertexShader = BranchVS; PixelShader = ShadowSolidPS; SOLID } }

technique Fronds { pass P0 { VertexShader = FrondVS; PixelShader = FrondPS; SOLID } }
technique FrondsSimple { pass P0 { VertexShader = FrondVS; PixelShader = FrondPS; SOLID } }
technique FrondsSimpleSelected { pass P0 { VertexShader = FrondVS; PixelShader = SelectedPS; SOLID } }
technique FrondsSimpleHighlighted { pass P0 { VertexShader = FrondVS; PixelShader = HighlightedPS; SOLID } }
technique ShadowFronds { pass P0 { VertexShader = FrondVS; PixelShader = ShadowFrondPS; SOLID } }

technique LeafCards { pass P0 { VertexShader = LeafCardVS; PixelShader = LeafPS; SOLID } }
technique LeafCardsSimple { pass P0 { VertexShader = LeafCardVS; PixelShader = LeafPS; SOLID } }
technique LeafCardsSimpleSelected { pass P0 { VertexShader = LeafCardVS; PixelShader = SelectedPS; SOLID } }
technique LeafCardsSimpleHighlighted { pass P0 { VertexShader = LeafCardVS; PixelShader = HighlightedPS; SOLID } }
technique ShadowLeafCards { pass P0 { VertexShader = LeafCardVS; PixelShader = ShadowLeafPS; SOLID } }

technique LeafMeshes { pass P0 { VertexShader = LeafMeshVS; PixelShader = LeafPS; SOLID } }
technique LeafMeshesSimple { pass P0 { VertexShader = LeafMeshVS; PixelShader = LeafPS; SOLID } }
technique LeafMeshesSimpleSelected { pass P0 { VertexShader = LeafMeshVS; PixelShader = SelectedPS; SOLID } }
technique LeafMeshesSimpleHighlighted { pass P0 { VertexShader = LeafMeshVS; PixelShader = HighlightedPS; SOLID } }
technique ShadowLeafMeshes { pass P0 { VertexShader = LeafMeshVS; PixelShader = ShadowLeafPS; SOLID } }

technique Billboard { pass P0 { VertexShader = BillboardVS; PixelShader = BillboardPS; SOLID } }
technique BillboardSelected { pass P0 { VertexShader = BillboardVS; PixelShader = SelectedPS; SOLID } }
technique BillboardHighlighted { pass P0 { VertexShader = BillboardVS; PixelShader = HighlightedPS; SOLID } }
technique ShadowBillboard { pass P0 { VertexShader = BillboardVS; PixelShader = ShadowBillboardPS; SOLID } }
