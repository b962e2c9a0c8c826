// VZ_PlacedPS: a point of the course where a particle emitter runs during play (smoke, a
// fountain, falling leaves). It holds one counted reference to its particle-system template
// and, while play runs, the handle of the live system the particle-system manager made for it.
// The editor draws it as a yellow box marker; play draws nothing of it (the manager draws the
// particles).
//
// Kind 5. Saved as a PLPS record (VZ_PlacedPS_SaveData) in the course's particle-system section.
// The manager lives in the scenery above this layer and is reached through ParticleHooks();
// without them StartEmitter does nothing.
// Owner: the course's entity registry; the live system belongs to the manager. Thread: main.
#pragma once

#include "features/VZ_PlacedEntity.h"

namespace VZR {
class VZ_ParticleSystemTemplate;
class VZ_PlacedPS_SaveData;
class VZ_ParticleTemplateLibrary;

class VZ_PlacedPS : public VZ_PlacedEntity {
public:
    // At the position holding pxTemplate (never null), a 2 m box about the position.
    VZ_PlacedPS(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_ParticleSystemTemplate* pxTemplate);
    // The other's placement and template; no running system.
    VZ_PlacedPS(VZ_EntityRegistry* pxRegistry, const VZ_PlacedPS& xOther);
    // From a record: the manager's default template first, then the record's template when
    // pxManager knows its identifier; the record's identifier unless it is the null one.
    VZ_PlacedPS(VZ_EntityRegistry* pxRegistry, const VZ_PlacedPS_SaveData& xRecord,
                VZ_ParticleTemplateLibrary* pxManager);
    // The template loses its count; the running system is left to the manager.
    ~VZ_PlacedPS() override;

    // Null does nothing; otherwise the old template is let go and the new one held and resolved.
    void SetTemplate(VZ_ParticleSystemTemplate* pxTemplate);
    VZ_ParticleSystemTemplate* GetTemplate() const { return m_pxTemplate; }
    // Spawns the live system when none runs.
    void StartEmitter();
    // Removes and deletes the live system when one runs.
    void StopEmitter();
    void* GetRunningSystem() const { return m_pxRunning; }

    void Render(DWORD dwFlags) override;
    void RenderSecondary(DWORD) override {}
    void SubmitModelFlagged(DWORD) override {}
    INT RenderToShadowMap() override { return 0; }
    void AddToPhysics(VZ_PhysicsWorld*) override {}
    void CollectResources(VZ_ResourceList*) override {}
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    // A 2 m wide, 2 m tall box standing on the raised position.
    void UpdateBounds() override;
    INT Save(VZ_FileStream* pxStream) override;

    void FillRecord(VZ_PlacedPS_SaveData& xRecord) const;

private:
    VZ_ParticleSystemTemplate* m_pxTemplate = nullptr;
    void* m_pxRunning = nullptr;
};

// A hit at t = 1e30 when the origin lies inside the entity's box (behind every other hit);
// else the entering parameter when the ray meets the box; else null.
VZ_Entity* RayIntersectBounds(VZ_Entity& xEntity, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT);

}  // namespace VZR
