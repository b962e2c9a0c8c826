// The round's weather. The round controller reaches no scenery, so the application runs it for
// the round: the round world's weather step begins it with the set-up's type (after the
// controller logged the type and "Init weather system"), the round's frame steps it after the
// sound listener and then the sun's cloud cover, the round's world draws its rain last, and
// the round world's end releases it (loops stopped, clouds gone, fog off).
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameClock.h"

namespace VZR {

void Zorvik2GameApplication::BeginRoundWeather(int type, const std::function<void()>& between)
{
    EndRoundWeather();  // a round that never reached its end gives its weather back first
    m_xWeather.Begin(type, between);
    m_pxWeather = &m_xWeather;
}

void Zorvik2GameApplication::UpdateRoundWeather()
{
    if (m_pxWeather == nullptr) return;
    m_pxWeather->Update();
    // The clouds the weather brought may now cover the sun.
    m_xSky.UpdateSunVisibility();
}

void Zorvik2GameApplication::RenderRoundRain()
{
    if (m_pxWeather == nullptr) return;
    VZ_Vector3 wind;
    m_pxWeather->UpdateRain(VZ_GameClock::GetTotalTime(), wind);
}

void Zorvik2GameApplication::EndRoundWeather()
{
    if (m_pxWeather == nullptr) return;
    m_pxWeather->Release();
    m_pxWeather = nullptr;
}

void Zorvik2GameApplication::RefreshSceneryVolumes()
{
    m_xAmbiencePlayer.RefreshVolume();
    if (m_pxWeather != nullptr) m_pxWeather->RefreshSoundVolumes();
}

}  // namespace VZR
