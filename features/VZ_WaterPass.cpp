/*
 * Sets the water effect's shared wind and time inputs and supplies the clip-to-texture matrix;
 * callers add their own textures and camera values.
 */
#include "features/VZ_WaterPass.h"

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Maths.h"
#include "physics/VZ_Environment.h"
#include "render/VZ_StandardEffects.h"

namespace VZR {

D3DXMATRIX VZ_WaterPass::TextureSpace()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._11 = 0.5f;
    m._22 = -0.5f;
    // After the divide by w, x from -1 to 1 becomes 0 to 1, and y is flipped because texture rows
    // run downwards.
    m._41 = 0.5f;
    m._42 = 0.5f;
    return m;
}

void VZ_WaterPass::SetWindParameters()
{
    VZ_WaterEffect& fx = g_xWaterEffect;
    const VZ_Environment& env = VZ_Environment::Get();
    VZ_Vector3 w;
    env.GetWindDirection(&w);
    const float f = env.GetWindFraction();
    const float k = (f + 0.2f) * 0.05f;
    const float ax = -w.x * k, az = -w.z * k;
    const double kTurn = 0.17453294;  // 10 degrees
    const float c = static_cast<float>(CosineDouble(kTurn)), s = static_cast<float>(SineDouble(kTurn));
    fx.Parameter(VZ_WaterEffect::kTextureScalar1).SetFloat2(ax, az);
    // The first scroll turned by 10 degrees and cut to 0.6 of its length: (-0.06, 0) gives about
    // (-0.035, -0.006).
    fx.Parameter(VZ_WaterEffect::kTextureScalar2).SetFloat2((ax * c - az * s) * 0.6f, (ax * s + az * c) * 0.6f);
    fx.Parameter(VZ_WaterEffect::kUnitWindSpeed).SetFloat(0.9f * f + 0.1f);
    const float p = 0.5f * f + 0.5f;
    fx.Parameter(VZ_WaterEffect::kUnitWindSpeedForPixelShader).SetFloat(p);
    fx.Parameter(VZ_WaterEffect::kUnitWindSpeedForPixelShaderComplement).SetFloat(1.0f - p);
    fx.Parameter(VZ_WaterEffect::kTime).SetFloat(0.75f * VZ_GameClock::GetTotalTime());
}

}  // namespace VZR
