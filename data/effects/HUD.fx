// The HUD's aim marker: its texture lit by a light given in object space (the marker spins,
// the light stays with the camera), with a soft ambient floor so the dark side still reads,
// faded as a whole by the HUD.
#include "Common.fxh"

uniform mat4 g_mWorldViewProjection;
uniform vec3 g_LightDirInObjectSpace = vec3(0.0, -1.0, 0.0);
uniform mat4 g_mTextureRotMat1 = mat4(1.0);
uniform mat4 g_mTextureRotMat2 = mat4(1.0);
uniform float g_ShotMarkerAlpha = 1.0;
texture g_txObjectTexture;

sampler2D MarkerSampler = sampler_state
{
    Texture = <g_txObjectTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};

vertexshader MarkerVS
{
    out vec2 vTexCoord;
    out float vLight;
    void main()
    {
        gl_Position = vzOutputPosition(g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0));
        vTexCoord = vzTexCoord0.xy;
        vLight = 0.45 + 0.55 * max(dot(normalize(vzNormal), -normalize(g_LightDirInObjectSpace)), 0.0);
    }
}

pixelshader MarkerPS
{
    in vec2 vTexCoord;
    in float vLight;
    void main()
    {
        vec4 c = texture(MarkerSampler, vTexCoord);
        vzColour = vec4(c.rgb * vLight, c.a * g_ShotMarkerAlpha);
    }
}

technique RenderHUDShotMarker
{
    pass P0 { VertexShader = MarkerVS; PixelShader = MarkerPS; AlphaBlendEnable = TRUE; SrcBlend = SRCALPHA; DestBlend = INVSRCALPHA; }
}
