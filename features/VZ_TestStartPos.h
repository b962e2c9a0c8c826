// VZ_TestStartPos: where the editor's test play puts the ball. The editor draws it as a sphere
// and picks it; play neither draws nor picks it.
//
// Kind 9, scale 1. Saved as a TSTP record (VZ_TestStartPos_SaveData) in its own section; a
// loaded one gets a new identifier. Owner: the course's entity registry. Thread: main.
#pragma once

#include "features/VZ_PlacedEntity.h"

namespace VZR {
class VZ_TestStartPos_SaveData;

class VZ_TestStartPos : public VZ_PlacedEntity {
public:
    VZ_TestStartPos(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition);
    VZ_TestStartPos(VZ_EntityRegistry* pxRegistry, const VZ_TestStartPos_SaveData& xRecord);

    void Render(DWORD dwFlags) override;
    // In the editor only: the sphere of radius x scale about the position.
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    INT Save(VZ_FileStream* pxStream) override;
};

}  // namespace VZR
