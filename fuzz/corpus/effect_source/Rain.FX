// Falling rain: a streak texture scrolled and scaled over the rain geometry, blended over the
// scene without writing depth.
#include "Common.fxh"

uniform mat4 g_mWorldViewProjection;
uniform vec2 g_OffsetUV = vec2(0.0, 0.0);
uniform vec2 g_ScaleUV = vec2(1.0, 1.0);
uniform vec4 g_Diffuse = vec4(0.8, 0.85, 0.9, 0.5);
texture g_txRain;

sampler2D RainSampler = sampler_state
{
    Texture = <g_txRain>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};

vertexshader RainVS
{
    out vec2 vTexCoord;
    out float vFog;
    void main()
    {
        vec4 clip = g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy * g_ScaleUV + g_OffsetUV;
        vFog = FogFactor(clip.w);
    }
}

pixelshader RainPS
{
    in vec2 vTexCoord;
    in float vFog;
    void main()
    {
        vec4 streak = texture(RainSampler, vTexCoord) * g_Diffuse;
        vzColour = vec4(ApplyFog(streak.rgb, vFog), streak.a * vFog);
    }
}

technique RenderRain
{
    pass P0
    {
        VertexShader = RainVS; PixelShader = RainPS;
        AlphaBlendEnable = TRUE; SrcBlend = SRCALPHA; DestBlend = INVSRCALPHA; ZWriteEnable = FALSE;
    }
}
