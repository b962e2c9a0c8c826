// Where an entity's drawing-unit points are put: turned by an angle counter-clockwise about the
// drawing's z axis, scaled component by component, then moved. An INSERT places its block's
// entities so; the top level of a drawing uses the identity (origin, unit scale, angle 0).
//
// Units: drawing units; the angle in radians. A plain value; any thread.
#pragma once

#include "foundation/VZ_Maths.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

struct VZ_DXF_Placement {
    VZ_Vector3 m_vPosition{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vScale{1.0f, 1.0f, 1.0f};
    float m_fAngle = 0.0f;

    VZ_DXF_Placement() = default;
    VZ_DXF_Placement(const VZ_Vector3& position, const VZ_Vector3& scale, float angle)
        : m_vPosition(position), m_vScale(scale), m_fAngle(angle), m_fCos(Cosine(angle)), m_fSin(Sine(angle))
    {
    }

    // S(scale)(Rz(angle)(p)) + position.
    VZ_Vector3 Apply(const VZ_Vector3& p) const { return TurnAndScale(p) + m_vPosition; }
    // S(scale)(Rz(angle)(p)).
    VZ_Vector3 TurnAndScale(const VZ_Vector3& p) const
    {
        const float x = p.x * m_fCos - p.y * m_fSin;
        const float y = p.x * m_fSin + p.y * m_fCos;
        return {x * m_vScale.x, y * m_vScale.y, p.z * m_vScale.z};
    }

private:
    float m_fCos = 1.0f;
    float m_fSin = 0.0f;
};

}  // namespace VZR
