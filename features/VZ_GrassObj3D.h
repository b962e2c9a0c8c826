// VZ_GrassObj3D: a placed 3D object used for a grass clump that a line scatters. It draws like
// a 3D object but casts no shadow, is never submitted to the flagged model pass and has no
// collision body. Kind 10; its owning line is the line that scattered it.
//
// Owner: the course's entity registry. Thread: main.
#pragma once

#include "features/VZ_Obj3D.h"

namespace VZR {
class VZ_GrassObj3D : public VZ_Obj3D {
public:
    VZ_GrassObj3D(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Model* pxModel, const WCHAR* szName);
    VZ_GrassObj3D(VZ_EntityRegistry* pxRegistry, const JXMObj3D& xRecord);
    VZ_GrassObj3D(VZ_EntityRegistry* pxRegistry, const VZ_Obj3D& xOther);

    INT RenderToShadowMap() override { return 0; }
    void SubmitModelFlagged(DWORD) override {}
    void AddToPhysics(VZ_PhysicsWorld*) override {}
    // "<file> (Grass Obj)".
    const WCHAR* GetDescription() override;

private:
    std::u16string m_sDescription;
};
}  // namespace VZR
