// Placed objects, models and skinned hierarchies: textured, lit by the sun and the ambient
// light, fogged, and shadowed in the techniques "...WithShadows...".
//
// Vertices: position, normal, texture coordinates (set 0); with bump maps the tangent in set 1;
// skinned hierarchies add up to four blend weights and four byte bone indices.
#include "Common.fxh"
#include "Shadows.fxh"
#include "Skinning.fxh"

uniform mat4 g_mWorldViewProjection;
uniform vec4 g_LightDiffuse = vec4(1.0, 1.0, 1.0, 1.0);
uniform vec4 g_LightAmbient = vec4(0.5, 0.5, 0.5, 1.0);
uniform vec3 g_LightDirInObjectSpace = vec3(0.0, 1.0, 0.0);   // toward the sun
uniform vec3 g_EyePosInObjectSpace = vec3(0.0, 0.0, 0.0);
uniform vec4 g_MaterialAmbientColor = vec4(1.0, 1.0, 1.0, 0.0);
uniform vec4 g_MaterialDiffuseColor = vec4(1.0, 1.0, 1.0, 1.0);
uniform float g_fAlphaScalar = 1.0;
uniform vec4 g_NoTextureColour = vec4(0.8, 0.8, 0.8, 1.0);
uniform float g_fMirrorDrawDistance = 100000.0;

texture g_txObjectTexture;
texture g_txBumpTexture;
texture g_txSpecularTexture;

sampler2D ObjectSampler = sampler_state
{
    Texture = <g_txObjectTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR;
};
sampler2D BumpSampler = sampler_state
{
    Texture = <g_txBumpTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR;
};
sampler2D SpecularSampler = sampler_state
{
    Texture = <g_txSpecularTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR;
};

// The light a surface of that normal receives, with its share of sunlight.
vec3 Lighting(vec3 normal, float sunlight)
{
    float d = Diffuse(SafeNormalize(normal), SafeNormalize(g_LightDirInObjectSpace));
    return g_LightAmbient.rgb * g_MaterialAmbientColor.rgb + g_LightDiffuse.rgb * g_MaterialDiffuseColor.rgb * d * sunlight;
}

// --- Vertex shaders -------------------------------------------------------------------------

vertexshader ObjectVS
{
    out vec2 vTexCoord;
    out vec3 vNormal;
    out vec3 vPosition;
    out float vFog;
    out float vViewDepth;
    out vec4 vShadow1;
    out vec4 vShadow2;
    out vec4 vShadow3;
    out vec3 vTangent;

    void main()
    {
        vec4 clip = g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy;
        vNormal = vzNormal;
        vTangent = vzTexCoord1.xyz;
        vPosition = vzPosition.xyz;
        vViewDepth = clip.w;
        vFog = FogFactor(clip.w);
        ShadowCoordinates(vzPosition.xyz, vShadow1, vShadow2, vShadow3);
    }
}

vertexshader HierarchyVS
{
    out vec2 vTexCoord;
    out vec3 vNormal;
    out vec3 vPosition;
    out float vFog;
    out float vViewDepth;
    out vec4 vShadow1;
    out vec4 vShadow2;
    out vec4 vShadow3;
    out vec3 vTangent;

    void main()
    {
        vec3 position, normal;
        SkinVertex(vzBlendWeight, vzBlendIndices, vzPosition.xyz, vzNormal, position, normal);
        vec4 clip = g_mWorldViewProjection * vec4(position, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy;
        vNormal = normal;
        vTangent = vzTexCoord1.xyz;
        vPosition = position;
        vViewDepth = clip.w;
        vFog = FogFactor(clip.w);
        ShadowCoordinates(position, vShadow1, vShadow2, vShadow3);
    }
}

// --- Pixel shaders --------------------------------------------------------------------------

#define OBJECT_PIXEL_INPUTS \
    in vec2 vTexCoord; in vec3 vNormal; in vec3 vPosition; in float vFog; in float vViewDepth; \
    in vec4 vShadow1; in vec4 vShadow2; in vec4 vShadow3; in vec3 vTangent;

// The surface colour under the light, fogged, with the object's alpha.
#define OBJECT_FINISH(base, light)                                                           \
    vzColour = vec4(ApplyFog((base).rgb * (light), vFog),                                    \
                    (base).a * g_MaterialDiffuseColor.a * g_fAlphaScalar);

pixelshader TexturedPS
{
    OBJECT_PIXEL_INPUTS
    void main()
    {
        vec4 base = texture(ObjectSampler, vTexCoord);
        OBJECT_FINISH(base, Lighting(vNormal, 1.0))
    }
}

// Highlighted (picked) objects lean to yellow, selected ones to red.
pixelshader HighlightPS
{
    OBJECT_PIXEL_INPUTS
    void main()
    {
        vec4 base = texture(ObjectSampler, vTexCoord);
        base.rgb = mix(base.rgb, vec3(1.0, 0.9, 0.2), 0.4);
        OBJECT_FINISH(base, Lighting(vNormal, 1.0))
    }
}

pixelshader SelectedPS
{
    OBJECT_PIXEL_INPUTS
    void main()
    {
        vec4 base = texture(ObjectSampler, vTexCoord);
        base.rgb = mix(base.rgb, vec3(1.0, 0.15, 0.1), 0.5);
        OBJECT_FINISH(base, Lighting(vNormal, 1.0))
    }
}

pixelshader NoTexturePS
{
    OBJECT_PIXEL_INPUTS
    void main()
    {
        OBJECT_FINISH(g_NoTextureColour, Lighting(vNormal, 1.0))
    }
}

pixelshader ShadowedPS
{
    OBJECT_PIXEL_INPUTS
    void main()
    {
        vec4 base = texture(ObjectSampler, vTexCoord);
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth);
        OBJECT_FINISH(base, Lighting(vNormal, sunlight))
    }
}

// The normal from the bump map (tangent space: red along the tangent, blue along the normal).
vec3 BumpedNormal(vec3 normal, vec3 tangent, vec2 uv)
{
    vec3 n = SafeNormalize(normal);
    vec3 t = SafeNormalize(tangent - n * dot(n, tangent));
    vec3 b = cross(n, t);
    vec3 m = texture(BumpSampler, uv).rgb * 2.0 - 1.0;
    return SafeNormalize(m.x * t + m.y * b + m.z * n);
}

pixelshader ShadowedBumpPS
{
    OBJECT_PIXEL_INPUTS
    void main()
    {
        vec4 base = texture(ObjectSampler, vTexCoord);
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth);
        OBJECT_FINISH(base, Lighting(BumpedNormal(vNormal, vTangent, vTexCoord), sunlight))
    }
}

pixelshader ShadowedBumpSpecularPS
{
    OBJECT_PIXEL_INPUTS
    void main()
    {
        vec4 base = texture(ObjectSampler, vTexCoord);
        float sunlight = ShadowFactor(vShadow1, vShadow2, vShadow3, vViewDepth);
        vec3 n = BumpedNormal(vNormal, vTangent, vTexCoord);
        vec3 toEye = SafeNormalize(g_EyePosInObjectSpace - vPosition);
        vec3 halfway = SafeNormalize(toEye + SafeNormalize(g_LightDirInObjectSpace));
        float shine = pow(max(dot(n, halfway), 0.0), 24.0) * sunlight;
        vec3 specular = texture(SpecularSampler, vTexCoord).rgb * g_LightDiffuse.rgb * shine;
        vzColour = vec4(ApplyFog(base.rgb * Lighting(n, sunlight) + specular, vFog),
                        base.a * g_MaterialDiffuseColor.a * g_fAlphaScalar);
    }
}

// Objects seen in the water's mirror stop at the mirror's draw distance.
pixelshader MirrorPS
{
    OBJECT_PIXEL_INPUTS
    void main()
    {
        if (vViewDepth > g_fMirrorDrawDistance) discard;
        vec4 base = texture(ObjectSampler, vTexCoord);
        OBJECT_FINISH(base, Lighting(vNormal, 1.0))
    }
}

// --- Techniques -----------------------------------------------------------------------------

technique RenderObj { pass P0 { VertexShader = ObjectVS; PixelShader = TexturedPS; } }
technique RenderObjHighlight { pass P0 { VertexShader = ObjectVS; PixelShader = HighlightPS; } }
technique RenderObjSelected { pass P0 { VertexShader = ObjectVS; PixelShader = SelectedPS; } }
technique RenderObjNoTexture { pass P0 { VertexShader = ObjectVS; PixelShader = NoTexturePS; } }
technique RenderObjWithShadows { pass P0 { VertexShader = ObjectVS; PixelShader = ShadowedPS; } }
technique RenderObjWithShadowsAndBump { pass P0 { VertexShader = ObjectVS; PixelShader = ShadowedBumpPS; } }
technique RenderObjWithShadowsAndBumpAndSpecular
{
    pass P0 { VertexShader = ObjectVS; PixelShader = ShadowedBumpSpecularPS; }
}
technique RenderObjMirror { pass P0 { VertexShader = ObjectVS; PixelShader = MirrorPS; } }

technique RenderHierNormal { pass P0 { VertexShader = HierarchyVS; PixelShader = TexturedPS; } }
technique RenderHierHighlight { pass P0 { VertexShader = HierarchyVS; PixelShader = HighlightPS; } }
technique RenderHierSelected { pass P0 { VertexShader = HierarchyVS; PixelShader = SelectedPS; } }
technique RenderHierWithShadows { pass P0 { VertexShader = HierarchyVS; PixelShader = ShadowedPS; } }
technique RenderHierWithShadowsAndBump { pass P0 { VertexShader = HierarchyVS; PixelShader = ShadowedBumpPS; } }
technique RenderHierWithShadowsAndBumpAndSpecular
{
    pass P0 { VertexShader = HierarchyVS; PixelShader = ShadowedBumpSpecularPS; }
}
