// Drawing shadow casters into the shadow maps. With hardware shadow maps the depth buffer
// holds the map (colour writes are off); the "_32F" techniques write the depth into the red
// channel of an R32F map instead. Casters with alpha (leaves, fences) are cut by their alpha
// map; skinned hierarchies are moved by their bone palette first.
#include "Common.fxh"
#include "Shadows.fxh"
#include "Skinning.fxh"

uniform mat4 g_mWorldViewProj;
uniform float g_fShadowEpsilon = 0.0;
uniform vec2 g_CloudOffset = vec2(0.0, 0.0);

texture ShadowColor;      // the map's colour target
texture ShadowMap;        // the map's sampled depth
texture g_txAlphaMap;

sampler2D AlphaSampler = sampler_state
{
    Texture = <g_txAlphaMap>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR;
};
sampler2D CloudSampler = sampler_state
{
    Texture = <g_txAlphaMap>;
    MinFilter = LINEAR; MagFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};

vertexshader CasterVS
{
    out vec2 vTexCoord;
    out float vDepth;
    void main()
    {
        vec4 clip = g_mWorldViewProj * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy;
        vDepth = clip.z / max(clip.w, 1e-6);
    }
}

vertexshader HierarchyCasterVS
{
    out vec2 vTexCoord;
    out float vDepth;
    void main()
    {
        vec3 position, normal;
        SkinVertex(vzBlendWeight, vzBlendIndices, vzPosition.xyz, vzNormal, position, normal);
        vec4 clip = g_mWorldViewProj * vec4(position, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy;
        vDepth = clip.z / max(clip.w, 1e-6);
    }
}

// Hardware maps keep the depth buffer; the colour is not written.
pixelshader DepthOnlyPS
{
    in vec2 vTexCoord;
    in float vDepth;
    void main() { vzColour = vec4(1.0); }
}

pixelshader AlphaDepthOnlyPS
{
    in vec2 vTexCoord;
    in float vDepth;
    void main()
    {
        if (texture(AlphaSampler, vTexCoord).a < 0.5) discard;
        vzColour = vec4(1.0);
    }
}

pixelshader Depth32FPS
{
    in vec2 vTexCoord;
    in float vDepth;
    void main() { vzColour = vec4(vDepth + g_fShadowEpsilon, 0.0, 0.0, 1.0); }
}

pixelshader AlphaDepth32FPS
{
    in vec2 vTexCoord;
    in float vDepth;
    void main()
    {
        if (texture(AlphaSampler, vTexCoord).a < 0.5) discard;
        vzColour = vec4(vDepth + g_fShadowEpsilon, 0.0, 0.0, 1.0);
    }
}

// The clouds' shadow: the cloud texture scrolled over the map, darkening where it is dense.
pixelshader CloudShadowPS
{
    in vec2 vTexCoord;
    in float vDepth;
    void main()
    {
        float cloud = texture(CloudSampler, vTexCoord + g_CloudOffset).a;
        vzColour = vec4(vec3(1.0 - 0.5 * cloud), 1.0);
    }
}

technique RenderShadowNoAlpha { pass P0 { VertexShader = CasterVS; PixelShader = DepthOnlyPS; } }
technique RenderShadowWithAlpha { pass P0 { VertexShader = CasterVS; PixelShader = AlphaDepthOnlyPS; } }
technique RenderShadowNoAlpha_32F { pass P0 { VertexShader = CasterVS; PixelShader = Depth32FPS; } }
technique RenderShadowWithAlpha_32F { pass P0 { VertexShader = CasterVS; PixelShader = AlphaDepth32FPS; } }
technique RenderHierarchyShadow { pass P0 { VertexShader = HierarchyCasterVS; PixelShader = DepthOnlyPS; } }
technique RenderHierarchyShadow_32F { pass P0 { VertexShader = HierarchyCasterVS; PixelShader = Depth32FPS; } }
technique RenderCloudShadow
{
    pass P0 { VertexShader = CasterVS; PixelShader = CloudShadowPS; AlphaBlendEnable = TRUE; SrcBlend = ZERO; DestBlend = SRCCOLOR; }
}
