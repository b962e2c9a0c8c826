/*
 * Gives the editor a marker that it can see, pick and save. Both constructors end in the one that
 * takes a position, so a loaded record supplies nothing but its coordinates. Drawing and picking
 * each give up at once unless the placed services report an active editor, and both work from the
 * same position and scale.
 */
#include "features/VZ_TestStartPos.h"

#include "features/VZ_EditorMarker.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_TestStartPos_SaveData.h"
#include "foundation/VZ_Geometry.h"

namespace VZR {

VZ_TestStartPos::VZ_TestStartPos(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition)
    : VZ_PlacedEntity(pxRegistry, vPosition)
{
    m_iKind = PLACED_TEST_START;
    m_vScale = VZ_Vector3(1.0f, 1.0f, 1.0f);
}

VZ_TestStartPos::VZ_TestStartPos(VZ_EntityRegistry* pxRegistry, const VZ_TestStartPos_SaveData& xRecord)
    : VZ_TestStartPos(pxRegistry, VZ_Vector3(xRecord.m_xData.afPosition[0], xRecord.m_xData.afPosition[1],
                                             xRecord.m_xData.afPosition[2]))
{
}

void VZ_TestStartPos::Render(DWORD)
{
    if (!PlacedServices().m_bEditorActive) return;
    VZ_EditorMarker::Style xStyle;
    xStyle.eShape = VZ_EditorMarker::kSphere;
    xStyle.iTechnique = 3;
    const float afSelected[4] = {1, 1, 1, 1}, afFlagged[4] = {1, 0, 0, 0}, afPlain[4] = {0, 1, 1, 1};
    // Flag 0x10 is tested first, so a marker that carries 0x10 and 0x02 together is drawn with the
    // selected values.
    const float* pfExtra = HasFlags(0x10) ? afSelected : (HasFlags(0x02) ? afFlagged : afPlain);
    for (int i = 0; i < 4; ++i) xStyle.afNoTexture[i] = pfExtra[i];
    VZ_EditorMarker::Draw(m_vPosition, m_vScale, xStyle);
}

VZ_Entity* VZ_TestStartPos::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    if (!PlacedServices().m_bEditorActive) return nullptr;
    // Only the x scale serves as the radius, which is 1 as constructed.
    const float t = IntersectRaySphere(vOrigin, vDirection, m_vPosition, m_vScale.x);
    if (t == VZ_NO_HIT) return nullptr;
    // The distance is optional and is written on a hit only; a miss leaves the caller's value
    // alone.
    if (pfT) *pfT = t;
    return this;
}

INT VZ_TestStartPos::Save(VZ_FileStream* pxStream)
{
    VZ_TestStartPos_SaveData xRecord;
    xRecord.m_xData.afPosition[0] = m_vPosition.x;
    xRecord.m_xData.afPosition[1] = m_vPosition.y;
    xRecord.m_xData.afPosition[2] = m_vPosition.z;
    xRecord.m_xData.xID = m_xID;
    return xRecord.Write(pxStream) ? 1 : 0;
}

}  // namespace VZR
