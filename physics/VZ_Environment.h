// The play conditions that the ball's flight and the scenery read: gravity, air density, the
// wind (angle, speed, the speed that counts as full wind, and the direction derived from the
// angle), the weather intensity and the two numbers that turn the wind into a strength for the
// swaying trees.
//
// There is exactly one, VZ_Environment::Get(), constant-initialised with the defaults, so it
// exists before any reader runs, and it lives until the process ends. It holds no physics of its
// own: the physics world keeps its own gravity; the ball's aerodynamics read the air density and
// the wind; the tree engine is told of every wind change while one is registered.
//
// Units: gravity m/s^2, air density kg/m^3, wind speeds m/s, the wind angle radians about the
// vertical (0 blows along +z, pi/2 along +x). Main thread only.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_TreeWindSink;

class VZ_Environment {
public:
    static constexpr float kDefaultMaxWindSpeed = 10.728f;  // 24 mph

    constexpr VZ_Environment() = default;
    VZ_Environment(const VZ_Environment&) = delete;
    VZ_Environment& operator=(const VZ_Environment&) = delete;

    // The program's one record.
    static VZ_Environment& Get();

    // Every default of the record (the registered tree engine stays).
    void SetDefaults();

    // Copies the direction into *pvOut and returns pvOut.
    VZ_Vector3* GetWindDirection(VZ_Vector3* pvOut) const;
    // Wind speed / maximum wind speed, clamped to 0..1.
    float GetWindFraction() const;
    // Store, then tell the tree engine.
    void SetWindSpeed(float fSpeed);
    // Stores the angle, derives the direction (sin a, 0, cos a) by the y rotation, then tells
    // the tree engine.
    void SetWindAngle(float fAngle);
    // A direction within +-spread of the wind angle, from one RandomNext draw (r = 32767 gives
    // exactly +spread). Changes nothing in the record.
    VZ_Vector3* RandomWindDirection(VZ_Vector3* pvOut, float fSpread) const;

    // The tree engine registers itself while it exists; null when there is none.
    void SetTreeWindSink(VZ_TreeWindSink* pxSink) { m_pxTreeWind = pxSink; }
    VZ_TreeWindSink* GetTreeWindSink() const { return m_pxTreeWind; }

    // Direct field access, as the readers and writers of the record use it.
    VZ_Vector3 m_vGravity{0.0f, -9.81f, 0.0f};  // written into the shot log; not simulated
    float m_fAirDensity = 1.229f;
    float m_fWindAngle = 0.0f;
    float m_fWindSpeed = 0.0f;
    float m_fMaxWindSpeed = kDefaultMaxWindSpeed;
    VZ_Vector3 m_vWindDirection{0.0f, 0.0f, 1.0f};  // written only by SetWindAngle
    float m_fWeatherIntensity = 0.0f;               // 0..1
    float m_fTreeWindOffset = 0.0f;                 // added after scaling
    float m_fTreeWindScale = 1.0f;                  // multiplies the wind fraction

private:
    static VZ_Vector3 DirectionOfAngle(float fAngle);
    void TellTreeEngine() const;

    VZ_TreeWindSink* m_pxTreeWind = nullptr;
};
}  // namespace VZR
