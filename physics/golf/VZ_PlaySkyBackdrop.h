// Test support of the play frames: the game's sky from Sky.QXV (dome and clouds) drawn behind
// a frame, with the depth and stencil cleared after it so the sky lies behind everything.
// Main thread, on the headless device; built into the test binary only.
#pragma once

#include <string>

#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_PointSpriteManager.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkyDesc.h"
#include "scenery/sky/VZ_SkySettings.h"

namespace VZR::PlayTest {
class SkyBackdrop {
public:
    // The sky of the game folder at the hour of the day; false when it cannot be set up.
    bool Initialise(const std::string& sGameFolder, float fHour)
    {
        g_xSkyEffect.LoadFromArchive(u"Sky.FX", 0);
        if (g_xSkyEffect.Technique(VZ_SkyEffect::kRenderSky).IsEmpty() || !VZ_PointSpriteManager::Initialise())
            return false;
        m_bManager = true;
        m_xDesc.SetDefaults();
        const std::u16string sSky = Platform::ToUtf16(sGameFolder + "/Sys/Sky.QXV");
        std::char_traits<char16_t>::copy(m_xDesc.szArchivePath, sSky.c_str(), sSky.size() + 1);
        m_xSky.SetSettings(&m_xSettings);
        if (!m_xSky.Initialise(m_xDesc)) return false;
        m_bSky = true;
        VZ_CloudLayer::LoadTexture(m_xDesc.szArchivePath, u"Clouds_Cloudy01.png");
        m_xSky.SetTimeOfDay(fHour);
        m_xSky.Update(0.0f);
        return true;
    }
    void Release()
    {
        if (m_bSky) {
            VZ_CloudLayer::ReleaseTexture();
            m_xSky.Release();
            m_bSky = false;
        }
        g_xSkyEffect.Release();
        if (m_bManager) VZ_PointSpriteManager::Shutdown();
        m_bManager = false;
    }
    // Clears the frame, draws the dome and clouds, then clears depth and stencil and turns the
    // depth test and writes on for what follows.
    void Draw()
    {
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF86B4E4, 1.0f, 0);
        m_xSky.RenderSkyDome();
        m_xSky.RenderClouds();
        VZ_Rendering::FlushQuads();
        ClearDevice(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
    }

private:
    VZ_SkyDesc m_xDesc;
    VZ_SkySettings m_xSettings;
    VZ_Sky m_xSky;
    bool m_bSky = false;
    bool m_bManager = false;
};
} // namespace VZR::PlayTest
