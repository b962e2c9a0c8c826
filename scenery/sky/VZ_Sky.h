// VZ_Sky: the one sky of the program. Owns the dome model (one reference), the sun sprite and
// the flare and glare textures (one reference each); keeps the time of day and turns it into
// the sun's place (VZ_SolarPosition at a fixed date and place), which it hands to the sky
// effect and, as the global light direction, to every renderer. Draws the dome, the clouds
// (VZ_CloudLayer), the sun with its occlusion queries, the glare and the lens flares.
//
// The application holds one, initialises it at start-up and gives it the course's sky settings
// (VZ_SkySettings, may be null); the round sets the time and steps it every frame. The clock
// never wraps at 24: hours past midnight keep counting, and the sun carries on into the next
// day. The renderer-wide sun values (glare base colour, ambient colour, light direction, cloud
// cover) live in VZ_SceneLighting / VZ_SceneView and here. Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"
#include "scenery/sky/VZ_SkyDesc.h"

namespace VZR {

class VZ_Model;
class VZ_PointSprite;
class VZ_Texture;
struct VZ_SkySettings;

class VZ_Sky {
public:
    VZ_Sky();
    ~VZ_Sky();
    VZ_Sky(const VZ_Sky&) = delete;
    VZ_Sky& operator=(const VZ_Sky&) = delete;

    // False when the dome model is needed (dome or clouds) and cannot be loaded; missing
    // textures only leave their quads untextured.
    bool Initialise(const VZ_SkyDesc& desc);
    void Release();

    // --- Time of day ---------------------------------------------------------------------------
    void AddHours(UINT n);
    void AddMinutes(UINT n);
    void AddSeconds(UINT n);
    void AdvanceTime(UINT seconds);
    float GetTimeOfDay() const;      // hour + minute / 60
    void SetTimeOfDay(float hours);  // seconds untouched
    const SYSTEMTIME& GetTime() const { return m_xTime; }
    void SetTime(const SYSTEMTIME& time) { m_xTime = time; }
    float GetTimeScale() const { return m_fTimeScale; }
    void SetTimeScale(float scale) { m_fTimeScale = scale; }

    // (1, zenith, azimuth) of the sun for the current time (radians; azimuth from north
    // clockwise through east). out.x is left as the caller set it.
    void GetSunDirection(VZ_Vector3& out) const;
    // The sun for the clock time alone: 21 June 2007, 50 degrees north, 2 degrees east, UTC.
    static void SunDirectionFromTime(const SYSTEMTIME& time, VZ_Vector3& out);

    // The per-frame step with the game clock's frame time (or the given seconds): advances the
    // clock when the time flag is set and publishes the sun; then the course ambience step.
    void Update();
    void Update(float dt);
    // The course ambience player's per-frame step, run by Update whatever the time flag.
    void SetAmbienceStep(void (*step)()) { m_pfnAmbienceStep = step; }
    void SetSettings(VZ_SkySettings* settings) { m_pxSettings = settings; }
    VZ_SkySettings* GetSettings() const { return m_pxSettings; }

    // --- Drawing -------------------------------------------------------------------------------
    // Round the camera at ground level, 1000 across, lit by the settings' sun.
    void RenderSkyDome();
    // The dome of that radius round the centre, lit by a sun in that direction (unit vector
    // towards the sun): the editor's sky over its course model.
    void RenderSkyDome(const VZ_Vector3& centre, float size, const VZ_Vector3& sun);
    void RenderClouds();
    // The sky behind a frame of the world: the dome, the sun (its occlusion queries issued when
    // asked), the clouds, then the depth and stencil cleared, so all drawn after stands in front.
    void RenderBackdrop(bool issue);
    // The sun at the far plane; with issue, query A counts all its pixels.
    void RenderSun(bool issue);
    void RenderSunSprite();
    // The sun again with query B (its visible pixels), then the glare and the flares.
    void RenderLensFlares(bool issue);
    float GetFlareIntensity() const;
    void RenderGlare(float intensity);
    void RenderFlareSprites(float intensity);

    // --- Renderer-wide sun values ----------------------------------------------------------------
    static void ResetSunGlobals();
    // The glare base colour scaled by max(1 - cover, 0.2), alpha included.
    static DWORD GetGlareColour();
    static DWORD GetGlareBaseColour() { return s_dwGlareBaseColour; }
    static void SetGlareBaseColour(DWORD argb) { s_dwGlareBaseColour = argb; }
    // The cloud cover in front of the sun, from the cloud layer's density towards it.
    void UpdateSunVisibility();

    // For tests and the editor.
    const VZ_SkyDesc& GetDesc() const { return m_xDesc; }
    VZ_Model* GetModel() const { return m_pxModel; }
    VZ_PointSprite* GetSunSprite() const { return m_pxSun; }
    bool IsSunInFront() const { return m_bSunInFront; }
    DWORD GetTotalPixels() const { return m_dwTotalPixels; }
    DWORD GetVisiblePixels() const { return m_dwVisiblePixels; }
    float GetSunScreenX() const { return m_fSunX; }
    float GetSunScreenY() const { return m_fSunY; }
    void SetSunScreenPosition(float x, float y, bool inFront)
    {
        m_fSunX = x;
        m_fSunY = y;
        m_bSunInFront = inFront;
    }
    void SetPixelCounts(DWORD total, DWORD visible)
    {
        m_dwTotalPixels = total;
        m_dwVisiblePixels = visible;
    }

private:
    void SetSunTextureStages() const;

    DWORD m_dwTotalPixels = 0;
    DWORD m_dwVisiblePixels = 0;
    bool m_bTotalPending = false;
    bool m_bVisiblePending = false;
    bool m_bSunInFront = false;
    VZ_Model* m_pxModel = nullptr;
    VZ_PointSprite* m_pxSun = nullptr;
    VZ_Texture* m_apxFlares[4] = {};
    VZ_Texture* m_pxGlare = nullptr;
    float m_fSunX = 0.0f, m_fSunY = 0.0f;
    VZ_SkyDesc m_xDesc;
    SYSTEMTIME m_xTime{};
    float m_fAccumulator = 0.0f;
    float m_fTimeScale = 1.0f;
    VZ_SkySettings* m_pxSettings = nullptr;
    void (*m_pfnAmbienceStep)() = nullptr;

    static inline DWORD s_dwGlareBaseColour = 0xFFFFFFFFu;
};

}  // namespace VZR
