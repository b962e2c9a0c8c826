/*
 * Turns an arc's centre, radius and two angles into line segments or points. GetSweep first brings
 * the angles to radians with the end not below the start; both emitters divide that sweep by
 * kSegments and pass a start and a step to the free functions at the end, which circles use as
 * well. These place each result by the entity's rule A and stop once the buffer is full.
 */
#include "editor/dxf/VZ_DXF_DrawEntity_Arc.h"

#include <cfloat>
#include <cmath>

#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"
#include "foundation/VZ_Maths.h"

namespace VZR {

void VZ_DXF_DrawEntity_Arc::GetSweep(float& start, float& end) const
{
    // The end only ever moves forward, so equal angles give a sweep of zero, while in degrees 0 to
    // 360 gives a full turn.
    start = ToRadians(m_fStartAngle);
    end = ToRadians(m_fEndAngle);
    // Whole turns one at a time, as the sweep is usually less than one; a wild angle from a
    // drawing is brought past the start in one step instead of spinning.
    for (int turns = 0; start > end && turns < 8; ++turns) end += VZ_TWO_PI;
    // Reached when eight turns were not enough. In degrees, start 3610 and end 0 leave the loop
    // with the end at 2880, which is 730 behind; that rounds up to 3 turns and the end becomes
    // 3960.
    if (start > end) {
        const double behind = static_cast<double>(start) - static_cast<double>(end);
        const double later = static_cast<double>(end) + std::ceil(behind / VZ_TWO_PI) * VZ_TWO_PI;
        end = later <= static_cast<double>(FLT_MAX) ? static_cast<float>(later) : start;
        // Rounding back to float can put the end just under the start; the sweep then becomes zero
        // rather than negative.
        if (start > end) end = start;
    }
}

void VZ_DXF_DrawEntity_Arc::VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const
{
    float start, end;
    GetSweep(start, end);
    EmitDXFArcSegments(*this, buffer, placement, m_vCentre, m_fRadius, start, (end - start) / kSegments, kSegments);
}

void VZ_DXF_DrawEntity_Arc::VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const
{
    if (!buffer) return;
    float start, end;
    GetSweep(start, end);
    EmitDXFArcPoints(*this, *buffer, placement, m_vCentre, m_fRadius, start, (end - start) / kSegments, kSegments);
}

void VZ_DXF_DrawEntity_Arc::VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader&)
{
    if (ReadDXFPointGroup(group, 10, m_vCentre)) return;
    switch (group.m_iCode) {
    case 39:
        m_fThickness = DXFToFloat(group.m_szValue);
        break;
    case 40:
        m_fRadius = DXFToFloat(group.m_szValue);
        break;
    case 50:
        m_fStartAngle = DXFToFloat(group.m_szValue);
        break;
    case 51:
        m_fEndAngle = DXFToFloat(group.m_szValue);
        break;
    default:
        break;
    }
}

void EmitDXFArcPoints(const VZ_DXF_BaseDrawingEntity& entity, VZ_DXF_PointBuffer& buffer,
                      const VZ_DXF_Placement& placement, const VZ_Vector3& centre, float radius, float start,
                      float step, int count)
{
    const float c = Cosine(step), s = Sine(step);
    float ox = radius * Cosine(start), oy = radius * Sine(start);
    // The inclusive bound gives count + 1 points. Each offset is the previous one rotated by the
    // step, so one sine and cosine pair serves the whole run and rounding adds up along it.
    for (int i = 0; i <= count && !buffer.IsFull(); ++i) {
        buffer.Append(entity.PlaceRuleA({centre.x + ox, centre.y + oy, centre.z}, placement));
        // The new x waits in nx because the new y still needs the old x.
        const float nx = ox * c - oy * s;
        oy = ox * s + oy * c;
        ox = nx;
    }
}

void EmitDXFArcSegments(const VZ_DXF_BaseDrawingEntity& entity, VZ_DXF_PointBuffer& buffer,
                        const VZ_DXF_Placement& placement, const VZ_Vector3& centre, float radius, float start,
                        float step, int count)
{
    const float c = Cosine(step), s = Sine(step);
    float angle = start;
    for (int i = 0; i < count && !buffer.IsFull(); ++i) {
        // The first end is worked out afresh from the angle and the second is rotated from it, so
        // neighbouring segments meet up to rounding.
        const float ox = radius * Cosine(angle), oy = radius * Sine(angle);
        const VZ_Vector3 first{centre.x + ox, centre.y + oy, centre.z};
        const VZ_Vector3 second{centre.x + ox * c - oy * s, centre.y + ox * s + oy * c, centre.z};
        buffer.Append(entity.PlaceRuleA(first, placement));
        buffer.Append(entity.PlaceRuleA(second, placement));
        angle += step;
    }
}

}  // namespace VZR
