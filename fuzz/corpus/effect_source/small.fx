#define F(a, b) ((a) + (b))
#if defined(SM3) && NUM_SHADOW_MAPS > 1
uniform float x[3] = float[](1.0, F(2.0, 0.0), 3.0);
#endif
texture t;
sampler2D s = sampler_state { Texture = <t>; MinFilter = LINEAR; };
pixelshader P { void main() { vzColour = vec4(x[0]); } }
technique T { pass { PixelShader = P; ZEnable = TRUE; ColorWriteEnable = RED | GREEN; } }
