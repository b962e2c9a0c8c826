// The sky dome, its underside, the photo dome, the scenery panorama at the horizon and the
// cloud layer. The dome's vertices are a unit hemisphere around the eye: their height picks
// the colour between the horizon and the zenith, and the sun brightens the sky around it.
#include "Common.fxh"

uniform mat4 g_mWorldViewProjection;
uniform vec3 g_SunPos = vec3(0.0, 1.0, 0.0);              // direction of the sun from the eye
uniform vec3 g_EyeInDome = vec3(0.0, 0.0, 0.0);           // the eye in the dome's own units
uniform vec4 g_SceneryColour = vec4(1.0, 1.0, 1.0, 1.0);
uniform float g_fGreySky = 0.0;                           // 0 clear, 1 overcast
uniform vec3 g_LightDirInObjectSpace = vec3(0.0, 1.0, 0.0);
uniform float g_fCloudTextureOffsetX = 0.0;
texture g_txSceneryTexture;
texture g_txCloudTexture;
texture g_txPhotoTexture;

sampler2D ScenerySampler = sampler_state
{
    Texture = <g_txSceneryTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = CLAMP;
};
sampler2D CloudSampler = sampler_state
{
    Texture = <g_txCloudTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP;
};
sampler2D PhotoSampler = sampler_state
{
    Texture = <g_txPhotoTexture>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = CLAMP;
};

const vec3 kZenith = vec3(0.20, 0.42, 0.78);
const vec3 kHorizon = vec3(0.68, 0.80, 0.92);
const vec3 kOvercast = vec3(0.62, 0.64, 0.67);

// How far the day has faded: 1 with the sun well up, falling through dusk to night.
float Daylight() { return smoothstep(-0.12, 0.3, SafeNormalize(g_SunPos).y); }

// Evening and morning warmth: strongest with the sun at the horizon.
float SunsetWarmth() { float h = SafeNormalize(g_SunPos).y; return smoothstep(0.35, 0.02, h) * smoothstep(-0.2, 0.0, h); }

vec3 SkyColour(vec3 direction)
{
    vec3 d = SafeNormalize(direction);
    vec3 s = SafeNormalize(g_SunPos);
    float height = clamp(d.y, 0.0, 1.0);
    vec3 sky = mix(kHorizon, kZenith, pow(height, 0.6));
    // The glow is seen from the eye, as the sun's sprite is: the dome stays at the ground while
    // the eye may stand high above it.
    float sun = max(dot(SafeNormalize(direction - g_EyeInDome), s), 0.0);
    // Low sun: an orange band along the horizon, deepest towards the sun, and a dimmer zenith.
    float warmth = SunsetWarmth();
    float band = pow(1.0 - height, 3.0) * (0.35 + 0.65 * pow(sun, 2.0));
    sky = mix(sky, vec3(1.0, 0.55, 0.28), warmth * band);
    sky = mix(sky, sky * vec3(0.55, 0.5, 0.75), warmth * height * 0.6);
    sky *= mix(0.18, 1.0, Daylight());
    vec3 sunColour = mix(vec3(1.0, 0.92, 0.75), vec3(1.0, 0.6, 0.3), warmth);
    sky += sunColour * (pow(sun, 400.0) * 2.0 + pow(sun, 8.0) * 0.25);
    return mix(sky, kOvercast * mix(0.25, 1.0, Daylight()), clamp(g_fGreySky, 0.0, 1.0));
}

vertexshader DomeVS
{
    out vec3 vDirection;
    out vec2 vTexCoord;
    void main()
    {
        // Drawn at the far plane: depth 1 wherever the dome is.
        vec4 clip = g_mWorldViewProjection * vec4(vzPosition.xyz, 1.0);
        gl_Position = vzOutputPosition(clip.xyww);
        vDirection = vzPosition.xyz;
        vTexCoord = vzTexCoord0.xy;
    }
}

pixelshader SkyPS
{
    in vec3 vDirection;
    in vec2 vTexCoord;
    void main() { vzColour = vec4(SkyColour(vDirection), 1.0); }
}

// The editor's sky: the same colours without the sun's glare.
pixelshader SkyEditorPS
{
    in vec3 vDirection;
    in vec2 vTexCoord;
    void main()
    {
        float height = clamp(SafeNormalize(vDirection).y, 0.0, 1.0);
        vzColour = vec4(mix(kHorizon, kZenith, pow(height, 0.6)), 1.0);
    }
}

pixelshader SkyBottomPS
{
    in vec3 vDirection;
    in vec2 vTexCoord;
    void main()
    {
        vec3 below = mix(mix(kHorizon, vec3(1.0, 0.6, 0.35), SunsetWarmth() * 0.5), kOvercast, clamp(g_fGreySky, 0.0, 1.0));
        vzColour = vec4(below * 0.9 * mix(0.18, 1.0, Daylight()), 1.0);
    }
}

pixelshader PhotoDomePS
{
    in vec3 vDirection;
    in vec2 vTexCoord;
    void main() { vzColour = texture(PhotoSampler, vTexCoord); }
}

// The panorama: its texture lit by the sun from the side and tinted by the scenery colour.
pixelshader SceneryPS
{
    in vec3 vDirection;
    in vec2 vTexCoord;
    void main()
    {
        vec4 c = texture(ScenerySampler, vTexCoord) * g_SceneryColour;
        float light = 0.75 + 0.25 * clamp(SafeNormalize(g_LightDirInObjectSpace).y, 0.0, 1.0);
        c.rgb = mix(c.rgb * light, kOvercast * light, 0.5 * clamp(g_fGreySky, 0.0, 1.0));
        vzColour = c;
    }
}

pixelshader CloudsPS
{
    in vec3 vDirection;
    in vec2 vTexCoord;
    void main()
    {
        vec4 c = texture(CloudSampler, vTexCoord + vec2(g_fCloudTextureOffsetX, 0.0));
        float height = clamp(SafeNormalize(vDirection).y * 4.0, 0.0, 1.0);
        // Clouds take the evening light: warm where the sun reaches them, dim as the day fades.
        vec3 lit = mix(vec3(1.0), vec3(1.0, 0.68, 0.5), SunsetWarmth()) * mix(0.22, 1.0, Daylight());
        vzColour = vec4(mix(vec3(1.0), kOvercast, clamp(g_fGreySky, 0.0, 1.0)) * c.rgb * lit, c.a * height);
    }
}

technique RenderSky { pass P0 { VertexShader = DomeVS; PixelShader = SkyPS; ZWriteEnable = FALSE; CullMode = NONE; } }
technique RenderSkyEditor { pass P0 { VertexShader = DomeVS; PixelShader = SkyEditorPS; ZWriteEnable = FALSE; CullMode = NONE; } }
technique RenderSkyBottom { pass P0 { VertexShader = DomeVS; PixelShader = SkyBottomPS; ZWriteEnable = FALSE; CullMode = NONE; } }
technique RenderPhotoDome { pass P0 { VertexShader = DomeVS; PixelShader = PhotoDomePS; ZWriteEnable = FALSE; CullMode = NONE; } }
technique RenderScenery
{
    pass P0
    {
        VertexShader = DomeVS; PixelShader = SceneryPS; ZWriteEnable = FALSE; CullMode = NONE;
        AlphaBlendEnable = TRUE; SrcBlend = SRCALPHA; DestBlend = INVSRCALPHA;
    }
}
technique RenderClouds
{
    pass P0
    {
        VertexShader = DomeVS; PixelShader = CloudsPS; ZWriteEnable = FALSE; CullMode = NONE;
        AlphaBlendEnable = TRUE; SrcBlend = SRCALPHA; DestBlend = INVSRCALPHA;
    }
}
