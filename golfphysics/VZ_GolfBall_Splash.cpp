// The particle effects of the ball: the ring and spray where it enters water, and the sand
// thrown when it is struck from a bunker. One-shot systems through the particle hooks; without
// a particle manager nothing is spawned.
#include "course/VZ_GolfTemplate.h"
#include "features/VZ_ParticleEmitterDesc.h"
#include "features/VZ_ParticleHooks.h"
#include "features/VZ_ParticleSystemTemplate.h"
#include "foundation/VZ_PathUtils.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {
// Builds particle templates on the stack, fills their low and high ranges, places an emitter in
// metres and hands both to the spawn hook. Entering water gives an optional ring and then a spray;
// a bunker strike gives sand in the colour of its surface. Both paths end in SpawnOneShot, which
// adds the texture and the template pointer just before the hook runs. Because the template is a
// local of the calling method, the pointer in the descriptor is good only during that hook call.
constexpr float kSprayReach = 0.0320025f;  // 1.5 ball radii

void Range(float* pf, float fLow, float fHigh)
{
    pf[0] = fLow;
    pf[1] = fHigh;
}

// A texture of the UI archive of the data root; its count is the caller's.
VZ_Texture* UiTexture(const WCHAR* szName)
{
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    // Without a texture manager the caller gets null and still spawns its effect, with a null
    // texture set on the template.
    if (pxTextures == nullptr) return nullptr;
    WCHAR szArchive[MAX_PATH];
    Platform::FormatWideBuffer(szArchive, MAX_PATH, u"%s\\UI.QXV", GetDataRootFolder());
    return pxTextures->GetFromArchive(szArchive, szName, 0);
}

void SpawnOneShot(VZ_ParticleSystemTemplate& xTemplate, const WCHAR* szTexture, VZ_ParticleEmitterDesc& xDesc)
{
    // Tested before the texture is fetched, so that no archive is opened and no texture count is
    // taken when nothing can be spawned.
    if (ParticleHooks().pfnSpawn == nullptr) return;
    xTemplate.SetTexture(UiTexture(szTexture));
    xDesc.pxTemplate = &xTemplate;
    ParticleHooks().pfnSpawn(xDesc, true);
}
}  // namespace

void VZ_GolfBall::SpawnWaterEffects(const VZ_Vector3& vPoint, bool bWithRing)
{
    // The body's velocity is in world units; dividing by the scale gives metres per second. A ball
    // entering at 10 m/s throws its spray at 0.1 to 3 m/s.
    const float u = GetLinearVelocity().Length() * (1.0f / WorldScale());
    if (bWithRing) {
        VZ_ParticleSystemTemplate xRing;
        ParticleSystemParams& p = xRing.GetParams();
        Range(p.BirthSize, 0.01f, 0.02f);
        Range(p.DeathSize, 0.5f, 2.5f);
        Range(p.ParticleColourRed, 0.2f, 0.35f);
        Range(p.ParticleColourGreen, 0.2f, 0.4f);
        Range(p.ParticleColourBlue, 0.25f, 0.5f);
        Range(p.ParticleColourScalar, 0.6f, 1.0f);
        Range(p.BirthAlpha, 0.24000001f, 0.4f);
        Range(p.DeathAlpha, 0.0f, 0.0f);
        // Mass, speed, direction and wind are all zero for the ring, so its look comes from
        // growing in size while the alpha runs out to 0 within 1 to 3 seconds.
        Range(p.ParticleMass, 0.0f, 0.0f);
        Range(p.InitSpeed, 0.0f, 0.0f);
        Range(p.InitDirectionX, 0.0f, 0.0f);
        Range(p.InitDirectionY, 0.0f, 0.0f);
        Range(p.InitDirectionZ, 0.0f, 0.0f);
        Range(p.LifeExpectancy, 1.0f, 3.0f);
        p.WindScalar = 0.0f;
        p.CreateAllAtInit = 1;
        p.MaxParticles = 20;
        p.CreationRate = 0.005f;
        p.OriginType = 1;  // flat on the water
        p.Regenerate = 0;
        p.OriginKind = 0;
        p.HeightLimits = 0;
        p.NearOffset = 0.004f;
        VZ_ParticleEmitterDesc xDesc;
        xDesc.vPosition = VZ_Vector3(vPoint.x, vPoint.y + 0.01f, vPoint.z);
        SpawnOneShot(xRing, u"RAIN SPLASH.PNG", xDesc);
    }

    VZ_ParticleSystemTemplate xSpray;
    ParticleSystemParams& p = xSpray.GetParams();
    Range(p.BirthSize, 0.005f, 0.01f);
    Range(p.DeathSize, 0.01f, 0.02f);
    Range(p.ParticleColourRed, 0.7f, 1.0f);
    Range(p.ParticleColourGreen, 0.8f, 1.0f);
    Range(p.ParticleColourBlue, 0.9f, 1.0f);
    Range(p.ParticleColourScalar, 0.8f, 1.1f);
    Range(p.BirthAlpha, 0.1f, 1.0f);
    Range(p.DeathAlpha, 0.0f, 0.01f);
    Range(p.ParticleMass, 0.00025f, 0.001f);
    Range(p.InitSpeed, 0.01f * u, 0.3f * u);
    Range(p.InitDirectionX, -0.1f, 0.1f);
    Range(p.InitDirectionY, 0.9f, 1.0f);
    Range(p.InitDirectionZ, -0.1f, 0.1f);
    Range(p.LifeExpectancy, 0.5f, 1.5f);
    p.WindScalar = 0.1f;
    p.CreateAllAtInit = 1;
    p.MaxParticles = 400;
    p.CreationRate = 0.0f;
    p.OriginType = 0;
    p.Regenerate = 0;
    p.OriginKind = 2;  // a random point of the box
    // The lower height limit is the very height the spray is born at: an entry at y = 0.5 gives
    // 0.49 for both.
    p.MinHeight = vPoint.y - 0.01f;
    p.HeightLimits = 1;
    p.NearOffset = 0.0f;
    p.GravityScalar = 0.9f;
    VZ_ParticleEmitterDesc xDesc;
    xDesc.vPosition = vPoint;
    // Both corners share one height, so the box is a flat square about 0.064 m wide, centred on
    // the entry point.
    xDesc.vBoxMin = VZ_Vector3(vPoint.x - kSprayReach, vPoint.y - 0.01f, vPoint.z - kSprayReach);
    xDesc.vBoxMax = VZ_Vector3(vPoint.x + kSprayReach, vPoint.y - 0.01f, vPoint.z + kSprayReach);
    SpawnOneShot(xSpray, u"ALPHAPTCL.PNG", xDesc);
}

void VZ_GolfBall::SandSplash(const VZ_Vector3& vVelocity)
{
    // The velocity comes in metres per second, so no world scale is divided out. A strike of (0,
    // 8, 6) has length 10: the sand flies at 5 to 7.5 m/s, with a y direction between 0.65 and
    // 0.95.
    const float u = vVelocity.Length();
    VZ_Vector3 d = vVelocity;
    d.Normalise();
    // The sand takes the colour of the bunker's texture.
    float afColour[3] = {190.0f, 153.0f, 40.0f};
    const VZ_GolfTemplate* pxTemplate = TemplateOf(GetSurface());
    if (pxTemplate != nullptr && pxTemplate->GetTexture() != nullptr) {
        // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is ignored.
        // 0x00BE9928 would give 190, 153, 40.
        const DWORD dwColour = pxTemplate->GetTexture()->GetAverageColour();
        afColour[0] = static_cast<float>((dwColour >> 16) & 0xFF);
        afColour[1] = static_cast<float>((dwColour >> 8) & 0xFF);
        afColour[2] = static_cast<float>(dwColour & 0xFF);
    }
    VZ_ParticleSystemTemplate xSand;
    ParticleSystemParams& p = xSand.GetParams();
    Range(p.BirthSize, 0.01f, 0.03f);
    Range(p.DeathSize, 0.002f, 0.005f);
    // Equal ends fix the hue; only the colour scalar below varies the brightness between grains.
    Range(p.ParticleColourRed, afColour[0] / 255.0f, afColour[0] / 255.0f);
    Range(p.ParticleColourGreen, afColour[1] / 255.0f, afColour[1] / 255.0f);
    Range(p.ParticleColourBlue, afColour[2] / 255.0f, afColour[2] / 255.0f);
    Range(p.ParticleColourScalar, 0.6f, 1.0f);
    Range(p.BirthAlpha, 0.8f, 1.0f);
    Range(p.DeathAlpha, 0.0f, 0.0f);
    Range(p.ParticleMass, 0.0005f, 0.001f);
    Range(p.InitSpeed, 0.5f * u, 0.75f * u);
    Range(p.InitDirectionX, d.x - 0.15f, d.x + 0.15f);
    Range(p.InitDirectionY, d.y - 0.15f, d.y + 0.15f);
    Range(p.InitDirectionZ, d.z - 0.15f, d.z + 0.15f);
    Range(p.LifeExpectancy, 1.0f, 4.0f);
    p.WindScalar = 0.1f;
    p.CreateAllAtInit = 1;
    p.MaxParticles = 200;
    p.CreationRate = 0.0f;
    p.OriginType = 0;
    p.Regenerate = 0;
    p.OriginKind = 0;
    p.HeightLimits = 0;
    p.NearOffset = 0.0f;
    VZ_ParticleEmitterDesc xDesc;
    // The centre lowered by one radius is the lowest point of the ball, where it meets the sand.
    xDesc.vPosition = VZ_Vector3(m_vPosition.x, m_vPosition.y - kRadius, m_vPosition.z);
    SpawnOneShot(xSand, u"ALPHAPTCL.PNG", xDesc);
}
}  // namespace VZR
