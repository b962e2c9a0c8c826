// VZ_LineControlPt: one control point of an interactive line (VZ_InteractiveLine), an entity of
// its own (type 7) so that the editor's picking and moving of entities works on it unchanged.
//
// Control points form a circular ring parallel to the line's drawn points. After each rebuild
// of a spline a control point knows the range of drawn points made for the segment that starts
// at it. They come from the program-wide control point pool (blocks of 8192, each constructed
// once when its block is made) and are in no registry: the line's ring and picking reach them.
//
// Owner: the interactive line that took it from the pool. Units: metres. Main thread only.
#pragma once

#include "VZTypes.h"
#include "features/VZ_LinePoint.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_ObjectPool.h"

namespace VZR {
class VZ_InteractiveLine;

class VZ_LineControlPt : public VZ_Entity {
public:
    // At the origin, in no registry, type 7, no links and no owner.
    VZ_LineControlPt();

    // The box (x - 0.5, y, z - 0.5) to (x + 0.5, y, z + 0.5).
    void UpdateBounds() override;
    // No hit while the owner is frozen or its points cannot be moved; otherwise the sphere of
    // ControlPointHandleSize about the point.
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    // A drag by the editor: refused when it would make a clean curve cross itself.
    void Move(const VZ_Vector3& vOffset) override;

    // Prepares a control point handed out again by the pool: origin, flags 0x08, type 7, no
    // links, a fresh identifier (the one given, made by the caller, else a new one); its
    // registry filing is not changed.
    void Reset(const VZ_UniqueID* pxFreshID = nullptr);
    // Sets the position without recomputing the box (insertions during editing).
    void PlaceWithoutBounds(const VZ_Vector3& vPosition) { m_vPosition = vPosition; }

    VZ_LineControlPt* m_pxPrev = nullptr;
    VZ_LineControlPt* m_pxNext = nullptr;
    INT m_iCorner = 0;           // 1: the segment after it is straight
    INT m_iCurvePointCount = 0;  // drawn points of its segment at the last rebuild
    VZ_InteractiveLine* m_pxOwner = nullptr;
    INT m_iFirstCurveIndex = -1;  // drawn-point range of its segment, -1 when none
    INT m_iEndCurveIndex = -1;
    VZ_LinePoint* m_pxFirstCurvePoint = nullptr;
    VZ_PoolLinks<VZ_LineControlPt> m_xPoolLinks;
};

// The pick radius of a handle at that position: about constant on screen, from 0.03 m near
// the camera to 6.0 m a kilometre away.
float ControlPointHandleSize(const VZ_Vector3& vPosition);

// The program-wide control point pool.
VZ_ObjectPool<VZ_LineControlPt>& LineControlPointPool();
// A control point from the pool, reset (with the fresh identifier given, else a new one); null
// when no block can be made.
VZ_LineControlPt* TakeLineControlPoint(const VZ_UniqueID* pxFreshID = nullptr);
// Takes points as TakeLineControlPoint does and hands each to the function, their identifiers
// made together; false when the pool ran dry (the points taken before were handed over).
template <class Receive> bool TakeLineControlPoints(UINT uCount, Receive&& fnReceive)
{
    VZ_UniqueID axIDs[16];
    for (UINT i = 0; i < uCount; ++i) {
        if (i % 16 == 0) VZ_UniqueID::GenerateMany(axIDs, uCount - i < 16 ? uCount - i : 16);
        VZ_LineControlPt* pxPoint = TakeLineControlPoint(&axIDs[i % 16]);
        if (!pxPoint) return false;
        fnReceive(pxPoint, i);
    }
    return true;
}
void GiveLineControlPoint(VZ_LineControlPt* pxPoint);
}  // namespace VZR
