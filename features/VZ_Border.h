// VZ_Border: a course line whose points are derived from another line, its source line, at a
// width: a closed source's outline pushed outward (along the averaged edge normals, not
// mitred), or a closed band of half-width `width` around an open source (mitred at its inner
// corners, squared at its ends). It is a closed, filled area like any other course line and is
// rebuilt whenever its source notifies a change. Entity type 8; saved as one BRD2 record.
//
// Loading leaves the source pointer null until ResolveSourceLink runs after every line is read.
// Owner: the course's entity registry. Thread: main.
#pragma once

#include "features/VZ_Line.h"

namespace VZR {
class VZ_Border_SaveData2;

class VZ_Border : public VZ_Line {
public:
    explicit VZ_Border(VZ_EntityRegistry* pxRegistry);
    VZ_Border(VZ_EntityRegistry* pxRegistry, VZ_Line* pxSource, float fWidth);
    // Takes the other's width, no source: empty until a source is attached.
    VZ_Border(VZ_EntityRegistry* pxRegistry, const VZ_Border& xOther);
    VZ_Border(VZ_EntityRegistry* pxRegistry, const VZ_Border_SaveData2& xRecord);

    // Reads a BRD2 record; null when its header is refused.
    static VZ_Border* Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry);

    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    void Rebuild(INT iFlag) override;
    INT OnNotify(INT iCode, VZ_Line* pxSource, const VZ_Vector3* pvVector) override;
    INT Save(VZ_FileStream* pxStream) override;
    void ResolveSourceLink(VZ_EntityRegistry* pxRegistry) override;
    void ScaleAbout(float fFactor, const VZ_Vector3& vCentre) override;

    void SetSourceLine(VZ_Line* pxSource) { AttachBorderSource(pxSource); }
    void FillRecord(VZ_Border_SaveData2& xRecord) const;

    float m_fWidth = 1.0f;

private:
    bool m_bRebuilding = false;
    void OffsetClosed(const VZ_Line& xSource);
    void OffsetOpen(const VZ_Line& xSource);
};
}  // namespace VZR
