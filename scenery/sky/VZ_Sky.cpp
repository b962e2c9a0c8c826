/*
 * Keeps the sky's clock, turns it into the sun's direction, and loads and releases the sky's model
 * and textures. Update gathers scaled frame time, moves the clock on by whole seconds and
 * publishes the sun to the settings, the sky effect and the scene light. UpdateSunVisibility reads
 * that scene light to set the cloud cover, and GetGlareColour dims the glare by that cover, so the
 * three build on each other in this order.
 */
#include "scenery/sky/VZ_Sky.h"

#include <cmath>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Geometry.h"
#include "platform/VZPlatformTime.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_PointSprite.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/sky/VZ_SolarPosition.h"

namespace VZR {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
}

VZ_Sky::VZ_Sky()
{
    m_xDesc.SetDefaults();
    // The system clock supplies the date and the seconds; only the hour and minute are fixed, at
    // 09:00.
    Platform::GetSystemTimeUtc(m_xTime);
    m_xTime.wHour = 9;
    m_xTime.wMinute = 0;
}

VZ_Sky::~VZ_Sky()
{
    Release();
}

// Each resource is loaded only into an empty slot, so a repeated call keeps what is already held,
// even if the new description names other files. The description is replaced even when the call
// then fails.
bool VZ_Sky::Initialise(const VZ_SkyDesc& desc)
{
    m_xDesc = desc;
    if (m_xDesc.iDome != 0 || m_xDesc.iClouds != 0) {
        VZ_ModelManager* models = TGlobal<VZ_ModelManager>::Get();
        if (m_pxModel == nullptr && models != nullptr)
            m_pxModel = models->GetFromArchive(m_xDesc.szArchivePath, m_xDesc.pszModel, VZ_ModelManager::kNoCollision);
        if (m_pxModel == nullptr) return false;
    }
    if (m_xDesc.iSun != 0) {
        VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get();
        auto load = [&](const WCHAR* name) -> VZ_Texture* {
            if (textures == nullptr || name == nullptr) return nullptr;
            return textures->GetFromArchive(m_xDesc.szArchivePath, name, 0);
        };
        if (m_pxSun == nullptr) {
            m_pxSun = new VZ_PointSprite(0.0f, 100.0f, 0.0f, 0xFFFFFFFFu, load(m_xDesc.pszSunTexture));
            // Equal size limits cancel the distance scaling, so the sun stays the same size on
            // screen.
            m_pxSun->m_fSize = m_pxSun->m_fMinSize = m_pxSun->m_fMaxSize = 50.0f;
        }
        for (int i = 0; i < 4; ++i)
            if (m_apxFlares[i] == nullptr) m_apxFlares[i] = load(m_xDesc.apszFlareTextures[i]);
        if (m_pxGlare == nullptr) m_pxGlare = load(m_xDesc.pszGlareTexture);
        if (m_xDesc.iOcclusion != 0) {
            // Counts and pending marks start afresh, so no earlier result is taken for a new one.
            m_dwTotalPixels = m_dwVisiblePixels = 0;
            m_bTotalPending = m_bVisiblePending = false;
        }
    }
    m_fTimeScale = 1.0f;
    return true;
}

void VZ_Sky::Release()
{
    VZ_CloudLayer::ReleaseTexture();
    if (m_pxGlare != nullptr) ReleaseTextureRef(m_pxGlare);
    for (VZ_Texture*& flare : m_apxFlares)
        if (flare != nullptr) ReleaseTextureRef(flare);
    // The sprite's destructor drops its texture reference and takes it off the manager's list.
    delete m_pxSun;
    m_pxSun = nullptr;
    if (m_pxModel != nullptr) {
        m_pxModel->ReleaseReference();
        m_pxModel = nullptr;
    }
}

// --- Time of day -----------------------------------------------------------------------------------

void VZ_Sky::AddHours(UINT n)
{
    m_xTime.wHour = static_cast<WORD>(m_xTime.wHour + n);
}

// Whole hours are carried on: minute 50 plus 75 is 125, which adds 2 hours and leaves minute 5.
void VZ_Sky::AddMinutes(UINT n)
{
    const UINT t = m_xTime.wMinute + n;
    if (t / 60 != 0) {
        AddHours(t / 60);
        m_xTime.wMinute = static_cast<WORD>(t % 60);
    } else {
        m_xTime.wMinute = static_cast<WORD>(t);
    }
}

void VZ_Sky::AddSeconds(UINT n)
{
    const UINT t = m_xTime.wSecond + n;
    if (t / 60 != 0) {
        AddMinutes(t / 60);
        m_xTime.wSecond = static_cast<WORD>(t % 60);
    } else {
        m_xTime.wSecond = static_cast<WORD>(t);
    }
}

// Splits the step before adding it: 3725 seconds become 1 hour, 2 minutes and 5 seconds. Exactly
// 3600 or 60 is not split at its own level but reaches the same time through the carry in
// AddMinutes or AddSeconds.
void VZ_Sky::AdvanceTime(UINT seconds)
{
    if (seconds > 3600) {
        AddHours(seconds / 3600);
        seconds %= 3600;
    }
    if (seconds > 60) {
        AddMinutes(seconds / 60);
        seconds %= 60;
    }
    AddSeconds(seconds);
}

float VZ_Sky::GetTimeOfDay() const
{
    return m_xTime.wHour + m_xTime.wMinute / 60.0f;
}

void VZ_Sky::SetTimeOfDay(float hours)
{
    // Negative or absurd values would wrap the 16-bit fields: kept to what the clock can hold.
    if (!(hours >= 0.0f)) hours = 0.0f;
    // The negated test above also catches NaN, which fails every comparison, so the cast below
    // always gets a value a WORD can hold.
    if (hours > 65535.0f) hours = 65535.0f;
    const WORD hour = static_cast<WORD>(hours);
    m_xTime.wHour = hour;
    // The fraction is cut to whole minutes: 9.75 gives 9:45.
    m_xTime.wMinute = static_cast<WORD>((hours - hour) * 60.0f);
}

void VZ_Sky::GetSunDirection(VZ_Vector3& out) const
{
    // Set here because SunDirectionFromTime writes only y and z.
    out.x = 1.0f;
    SunDirectionFromTime(m_xTime, out);
}

// Only the hour, minute and second of the given time are used; its date is ignored, so the same
// clock time gives the same sun on any day.
void VZ_Sky::SunDirectionFromTime(const SYSTEMTIME& time, VZ_Vector3& out)
{
    VZ_SolarPosition p;
    p.year = 2007;
    p.month = 6;
    p.day = 21;
    p.hour = time.wHour;
    p.minute = time.wMinute;
    p.second = time.wSecond;
    p.interval = 0;
    p.latitude = 50.0f;
    p.longitude = 2.0f;
    p.timezone = 0.0f;
    p.press = 1006.0f;
    p.temp = 27.0f;
    p.tilt = 50.0f;
    p.aspect = 135.0f;
    p.Compute();
    // The zenith angle is measured down from straight overhead: an elevation of 60 degrees gives
    // 30, about 0.524 radians.
    out.y = (90.0f - p.elevref) * kDegreesToRadians;
    out.z = p.azim * kDegreesToRadians;
}

// --- Per frame -------------------------------------------------------------------------------------

void VZ_Sky::Update()
{
    Update(VZ_GameClock::GetFrameTime());
}

void VZ_Sky::Update(float dt)
{
    if (m_xDesc.iTime != 0) {
        // Nothing runs backwards: a negative or broken frame time adds nothing.
        if (dt > 0.0f) m_fAccumulator += m_fTimeScale * dt;
        // The clock takes whole seconds, so the fraction waits for later frames: at time scale 60,
        // a frame of 0.03 s adds 1.8, moves the clock by 1 and keeps 0.8.
        if (m_fAccumulator > 1.0f) {
            const UINT n = static_cast<UINT>(std::floor(m_fAccumulator));
            AdvanceTime(n);
            m_fAccumulator -= static_cast<float>(n);
        }
        // The sun is published on every timed frame, even when no whole second has passed, so a
        // time set from outside shows at the next update.
        VZ_Vector3 sun{1.0f, 0.0f, 0.0f};
        GetSunDirection(sun);
        if (m_pxSettings != nullptr) m_pxSettings->vSunPosition = sun;
        VZ_Vector3 v;
        SphericalToVector(v, 1.0f, sun.y, sun.z);
        g_xSkyEffect.Parameter(VZ_SkyEffect::kSunPos).SetFloat3(v.x, v.y, v.z);
        // The effect takes the direction towards the sun, the scene light the direction in which
        // light travels, hence the sign.
        VZ_Vector3 light = -v;
        light.Normalise();
        SetSceneLightDirection(light);
    }
    if (m_pfnAmbienceStep != nullptr) m_pfnAmbienceStep();
}

// --- Sun values --------------------------------------------------------------------------------------

void VZ_Sky::ResetSunGlobals()
{
    s_dwGlareBaseColour = 0xFFFFFFFFu;
    SetSceneAmbientColour(0xFF808080u);
    SetSceneLightDirection(VZ_Vector3{0.0f, -1.0f, 0.0f});
    SetSceneCloudCover(0.0f);
}

DWORD VZ_Sky::GetGlareColour()
{
    float m = 1.0f - GetSceneCloudCover();
    // The floor keeps a fifth of the glare under full cloud.
    if (m < 0.2f) m = 0.2f;
    DWORD out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Each byte is scaled by itself and rounded: at cover 0.5, 255 becomes 128; at cover 0.9
        // the floor applies and it becomes 51.
        const float product = ((s_dwGlareBaseColour >> shift) & 0xFF) / 255.0f * m;
        DWORD byte;
        if (product >= 1.0f) byte = 255;
        else if (product <= 0.0f) byte = 0;
        else byte = static_cast<DWORD>(product * 255.0f + 0.5f);
        out |= byte << shift;
    }
    return out;
}

void VZ_Sky::UpdateSunVisibility()
{
    const VZ_Vector3& light = GetSceneLightDirection();
    // The light points away from the sun, so the negative factor puts the ray's start on the sun's
    // side: light straight down gives (0, 1000, 0). The density, 0 to 255, then becomes a cover of
    // 0 to 1.
    const VZ_Vector3 towardsSun = light * -1000.0f;
    SetSceneCloudCover(VZ_CloudLayer::DensityAt(towardsSun, light) / 255.0f);
}

}  // namespace VZR
