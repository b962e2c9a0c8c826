// The painted lines of the course: a textured line with its vertex colour and an overall
// alpha, and the blend line, whose alpha comes from a mask texture turned and scaled by its
// own matrix.
#include "Common.fxh"

uniform mat4 g_mWorldViewProjection;
uniform float g_Alpha = 1.0;
uniform mat4 g_BlendRotScaleTextureMat = mat4(1.0);
texture g_txTexture;
texture g_BlendMaskTexture;

sampler2D LineSampler = sampler_state
{
    Texture = <g_txTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};
sampler2D MaskSampler = sampler_state
{
    Texture = <g_BlendMaskTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};

vertexshader LineVS
{
    out vec2 vTexCoord;
    out vec2 vMaskCoord;
    out vec4 vColour;
    out float vFog;
    void main()
    {
        vec4 clip = g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy;
        vMaskCoord = (g_BlendRotScaleTextureMat * vec4(vzTexCoord0.xy, 0.0, 1.0)).xy;
        vColour = vzDiffuse;
        vFog = FogFactor(clip.w);
    }
}

pixelshader OverrideAlphaPS
{
    in vec2 vTexCoord;
    in vec2 vMaskCoord;
    in vec4 vColour;
    in float vFog;
    void main()
    {
        vec4 c = texture(LineSampler, vTexCoord) * vColour;
        vzColour = vec4(ApplyFog(c.rgb, vFog), g_Alpha);
    }
}

pixelshader BlendLinePS
{
    in vec2 vTexCoord;
    in vec2 vMaskCoord;
    in vec4 vColour;
    in float vFog;
    void main()
    {
        vec4 c = texture(LineSampler, vTexCoord) * vColour;
        float mask = texture(MaskSampler, vMaskCoord).a;
        vzColour = vec4(ApplyFog(c.rgb, vFog), c.a * mask * g_Alpha);
    }
}

technique OverrideAlpha
{
    pass P0 { VertexShader = LineVS; PixelShader = OverrideAlphaPS; AlphaBlendEnable = TRUE; SrcBlend = SRCALPHA; DestBlend = INVSRCALPHA; }
}
technique BlendLine
{
    pass P0 { VertexShader = LineVS; PixelShader = BlendLinePS; AlphaBlendEnable = TRUE; SrcBlend = SRCALPHA; DestBlend = INVSRCALPHA; }
}
