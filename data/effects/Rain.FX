// Falling rain round the camera: a streak or mist texture scrolled down the nested rain cones
// and scaled by the layer, tinted and faded by g_Diffuse, blended over the scene. The rain
// falls between the camera and whatever it sees, so it is drawn over the scene without a depth
// test (the ground would otherwise cut the cones' rims into it). The cones are seen from
// inside, so both faces are drawn.
#include "Common.fxh"

uniform mat4 g_mWorldViewProjection;
uniform vec2 g_OffsetUV = vec2(0.0, 0.0);
uniform vec2 g_ScaleUV = vec2(1.0, 1.0);
uniform vec4 g_Diffuse = vec4(0.6, 0.6, 0.6, 0.5);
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
    out float vEnds;
    void main()
    {
        vec4 clip = g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip);
        vTexCoord = vzTexCoord0.xy * g_ScaleUV + g_OffsetUV;
        vFog = FogFactor(clip.w);
        // The cones run from -1.6 to 2.4 along their axis: the rain fades out towards both
        // open ends, so neither rim shows.
        vEnds = smoothstep(-1.6, -0.7, vzPosition.y) * (1.0 - smoothstep(1.5, 2.4, vzPosition.y));
    }
}

pixelshader RainPS
{
    in vec2 vTexCoord;
    in float vFog;
    in float vEnds;
    void main()
    {
        vec4 texel = texture(RainSampler, vTexCoord);
        float alpha = texel.a * g_Diffuse.a * vEnds;
        // The caller's alpha test (greater than 0): empty texels cost no blending.
        if (alpha <= 0.0) discard;
        // Lit like the overcast sky: the texture's tint scaled by the diffuse level.
        vec3 colour = texel.rgb * (g_Diffuse.rgb + vec3(0.25));
        vzColour = vec4(ApplyFog(colour, vFog), alpha);
    }
}

technique RenderRain
{
    pass P0
    {
        VertexShader = RainVS; PixelShader = RainPS;
        AlphaBlendEnable = TRUE; SrcBlend = SRCALPHA; DestBlend = INVSRCALPHA; ZEnable = FALSE; ZWriteEnable = FALSE; CullMode = NONE;
    }
}
