// The full-screen passes of the post-processing: copies, the down and up filters of the bloom,
// the bright pass, the bloom and Gaussian blurs, depth of field, and the final brightness and
// contrast. Quads are pre-transformed; texture set 0 reads the source image, set 1 runs over
// the whole target (0..1).
uniform vec2 TexelCoordsDownFilter[16];
uniform vec2 BloomPixelKernelHoriz[13];
uniform float BloomScale = 0.8;
uniform float g_ContrastScalar = 1.4;
uniform float g_ContrastBrightness = 0.6;
uniform vec2 DOFpixelSizeHigh = vec2(0.001, 0.001);
texture g_txSrcColor;
texture g_txOriginalColor;
texture g_txDepth;

sampler2D SourceSampler = sampler_state
{
    Texture = <g_txSrcColor>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = NONE; AddressU = CLAMP; AddressV = CLAMP;
};
sampler2D OriginalSampler = sampler_state
{
    Texture = <g_txOriginalColor>;
    MinFilter = LINEAR; MagFilter = LINEAR; MipFilter = NONE; AddressU = CLAMP; AddressV = CLAMP;
};
sampler2D DepthSampler = sampler_state
{
    Texture = <g_txDepth>;
    MinFilter = POINT; MagFilter = POINT; MipFilter = NONE; AddressU = CLAMP; AddressV = CLAMP;
};

// Weights of the 13-tap bloom kernel, a Gaussian of deviation 3 texels.
float BloomWeight(int i)
{
    float x = float(i - 6);
    return exp(-x * x / 18.0) / 7.52;
}

// The kernel's vertical offsets, from the horizontal ones and the texel's aspect.
vec2 VerticalOffset(int i)
{
    return vec2(0.0, BloomPixelKernelHoriz[i].x * DOFpixelSizeHigh.y / max(DOFpixelSizeHigh.x, 1e-9));
}

pixelshader CopyPS
{
    in vec4 vzInTexCoord0;
    void main() { vzColour = texture(SourceSampler, vzInTexCoord0.xy); }
}

// A quarter of the size: the mean of the 4 x 4 texels under each new texel.
pixelshader DownFilterPS
{
    in vec4 vzInTexCoord0;
    void main()
    {
        vec4 sum = vec4(0.0);
        for (int i = 0; i < 16; ++i) sum += texture(SourceSampler, vzInTexCoord0.xy + TexelCoordsDownFilter[i]);
        vzColour = sum / 16.0;
    }
}

pixelshader UpFilterPS
{
    in vec4 vzInTexCoord0;
    void main() { vzColour = texture(SourceSampler, vzInTexCoord0.xy); }
}

pixelshader CombinePS
{
    in vec4 vzInTexCoord0;
    in vec4 vzInTexCoord1;
    void main()
    {
        vec4 original = texture(OriginalSampler, vzInTexCoord1.xy);
        vec4 bloom = texture(SourceSampler, vzInTexCoord0.xy);
        vzColour = vec4(original.rgb + bloom.rgb * max(BloomScale, 0.0), 1.0);
    }
}

// What is brighter than 60 % grey, kept for the glow.
pixelshader BrightPassPS
{
    in vec4 vzInTexCoord0;
    void main()
    {
        vec3 c = texture(SourceSampler, vzInTexCoord0.xy).rgb;
        vzColour = vec4(max(c - vec3(0.6), vec3(0.0)) * 2.5, 1.0);
    }
}

pixelshader BloomHorizPS
{
    in vec4 vzInTexCoord0;
    void main()
    {
        vec4 sum = vec4(0.0);
        for (int i = 0; i < 13; ++i) sum += texture(SourceSampler, vzInTexCoord0.xy + BloomPixelKernelHoriz[i] * 4.0) * BloomWeight(i);
        vzColour = sum;
    }
}

pixelshader BloomVertPS
{
    in vec4 vzInTexCoord0;
    void main()
    {
        vec4 sum = vec4(0.0);
        for (int i = 0; i < 13; ++i) sum += texture(SourceSampler, vzInTexCoord0.xy + VerticalOffset(i) * 4.0) * BloomWeight(i);
        vzColour = sum;
    }
}

pixelshader GaussianBlurHorizPS
{
    in vec4 vzInTexCoord0;
    void main()
    {
        vec4 sum = vec4(0.0);
        for (int i = 0; i < 13; ++i) sum += texture(SourceSampler, vzInTexCoord0.xy + BloomPixelKernelHoriz[i]) * BloomWeight(i);
        vzColour = sum;
    }
}

pixelshader GaussianBlurVertPS
{
    in vec4 vzInTexCoord0;
    void main()
    {
        vec4 sum = vec4(0.0);
        for (int i = 0; i < 13; ++i) sum += texture(SourceSampler, vzInTexCoord0.xy + VerticalOffset(i)) * BloomWeight(i);
        vzColour = sum;
    }
}

// The depth-of-field quads carry (depth, blur weight) in both texture sets: the blur amount is
// written where the scene lies behind the quad's depth.
pixelshader CalcDoFBlurPS
{
    in vec4 vzInTexCoord0;
    void main()
    {
        vzColour = vec4(vzInTexCoord0.y, vzInTexCoord0.y, vzInTexCoord0.y, 1.0);
    }
}

pixelshader DoFCombinePS
{
    in vec4 vzInTexCoord0;
    in vec4 vzInTexCoord1;
    void main()
    {
        vec4 sharp = texture(OriginalSampler, vzInTexCoord1.xy);
        vec4 blurred = texture(SourceSampler, vzInTexCoord0.xy);
        float amount = clamp(texture(DepthSampler, vzInTexCoord1.xy).r, 0.0, 1.0);
        vzColour = vec4(mix(sharp.rgb, blurred.rgb, amount), 1.0);
    }
}

// Contrast about middle grey, then brightness as a gamma; the settings' defaults (1.4, 0.6)
// leave the picture as it is.
pixelshader AdjustBrightnessContrastPS
{
    in vec4 vzInTexCoord0;
    void main()
    {
        vec3 c = texture(SourceSampler, vzInTexCoord0.xy).rgb;
        c = clamp((c - 0.5) * (g_ContrastScalar / 1.4) + 0.5, 0.0, 1.0);
        c = pow(c, vec3(0.6 / max(g_ContrastBrightness, 0.01)));
        vzColour = vec4(c, 1.0);
    }
}

#define FULL_SCREEN ZEnable = FALSE; ZWriteEnable = FALSE; CullMode = NONE; AlphaBlendEnable = FALSE; AlphaTestEnable = FALSE;

technique PostProcessCopy { pass P0 { PixelShader = CopyPS; FULL_SCREEN } }
technique PostProcessDownFilter { pass P0 { PixelShader = DownFilterPS; FULL_SCREEN } }
technique PostProcessUpFilter { pass P0 { PixelShader = UpFilterPS; FULL_SCREEN } }
technique PostProcessCombine { pass P0 { PixelShader = CombinePS; FULL_SCREEN } }
technique PostProcessBrightPass { pass P0 { PixelShader = BrightPassPS; FULL_SCREEN } }
technique PostProcessBloomHoriz { pass P0 { PixelShader = BloomHorizPS; FULL_SCREEN } }
technique PostProcessBloomVert { pass P0 { PixelShader = BloomVertPS; FULL_SCREEN } }
technique PostProcessGaussianBlurHoriz { pass P0 { PixelShader = GaussianBlurHorizPS; FULL_SCREEN } }
technique PostProcessGaussianBlurVert { pass P0 { PixelShader = GaussianBlurVertPS; FULL_SCREEN } }
technique PostProcessDoFCombine { pass P0 { PixelShader = DoFCombinePS; FULL_SCREEN } }
technique PostProcessCalcDoFBlur { pass P0 { PixelShader = CalcDoFBlurPS; FULL_SCREEN AlphaBlendEnable = TRUE; SrcBlend = ONE; DestBlend = ONE; } }
technique PostProcessAdjustBrightnessContrast { pass P0 { PixelShader = AdjustBrightnessContrastPS; FULL_SCREEN } }
