// SpeedTreeInstance: one tree standing on the course, a placed entity (position, bounds, flags,
// identifier, kind, rotation, scale, height offset and trunk body from VZ_PlacedEntity). It
// refers to a shared tree model and adds its level-of-detail state, wind phase and crown body.
// A grass tree is the same with list 1 and kind 11 (SpeedTreeGrassInstance).
//
// The instance joins its model's list for its kind when it has a model, or waits in the
// engine's missing-model list of its name; it leaves either on destruction.
// Owned by the course's entity registry (or by the caller for previews); main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/VZ_PlacedEntity.h"
#include "foundation/VZ_Vector3.h"
#include "platform/d3dx/VZD3DXMathTypes.h"
#include "scenery/trees/JXMPlacedSPT.h"

namespace VZR {

class SpeedTreeEngine;
class SpeedTreeObject;
class VZ_CollisionMesh;
class VZ_FileStream;
class VZ_PhysicsWorld;
class VZ_ResourceList;
class VZ_RigidBody;

class SpeedTreeInstance : public VZ_PlacedEntity {
public:
    // The entity flags the tree passes read: hidden, selected (the editor's pick) and
    // highlighted (the editor's selection in its surface and height modes).
    enum : DWORD {
        kFlagHidden = VZ_ENTITY_HIDDEN,
        kFlagSelected = VZ_ENTITY_PICKED,
        kFlagHighlighted = VZ_ENTITY_SELECTED
    };
    enum { kKindTree = PLACED_TREE, kKindGrassTree = PLACED_GRASS_TREE };

    // From a record (course loading, placement) into list iList (0 course, 1 grass, 6 preview),
    // filed in the registry when one is given.
    SpeedTreeInstance(SpeedTreeEngine* pxEngine, VZ_EntityRegistry* pxRegistry, const JXMPlacedSPT& xRecord, int iList,
                      int iKind = kKindTree);
    // The same without a registry (tests, tools).
    SpeedTreeInstance(SpeedTreeEngine* pxEngine, const JXMPlacedSPT& xRecord, int iList, int iKind = kKindTree)
        : SpeedTreeInstance(pxEngine, nullptr, xRecord, iList, iKind)
    {
    }
    // A bare instance at a position: no registry, no model, no name (previews).
    SpeedTreeInstance(SpeedTreeEngine* pxEngine, const float afPosition[3]);
    ~SpeedTreeInstance() override;

    // --- Entity operations ---------------------------------------------------------------------
    // Hidden trees never hit; a ray outside the bounds that misses them does not hit. Without
    // collision objects the bounds are the hit (t = 0 from inside); otherwise the first of the
    // model's collision objects (feet, scaled per axis, in the tree's frame) that the ray meets.
    // t is along the given direction, which need not have unit length. Returns this or null.
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    bool HitsRay(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT) const;
    // World position and rotation matrix from position, height offset and rotation.
    void UpdateWorldMatrix() override;
    // Course trees in the physics world: a static "SpeedTree" body over the model's collision
    // triangles (scaled, turned and moved here) and a "SpeedTree Leaf" sphere round the crown
    // that reports contacts without answering them. Each is made once; the instance owns them
    // and must be taken out of the world (RemoveFromPhysics) before the world goes.
    void AddToPhysics(VZ_PhysicsWorld* pxWorld) override;
    void RemoveFromPhysics(VZ_PhysicsWorld* pxWorld) override;
    INT IsPlaced() override { return 2; }
    // The leaf body when iLeaves is non-zero, else the trunk body; null when there is none.
    VZ_RigidBody* GetRigidBody(INT iLeaves) override { return iLeaves ? m_pxLeafBody.get() : m_pxRigidBody.get(); }
    // With a model, its tree file under the objects folder with the kit's integer of the model.
    void CollectResources(VZ_ResourceList* pxList) override;
    // The placed objects' view fade: the fade alpha (returns 1) when view fading is on, the
    // bounds overlap the fade box and the probe segment, when set, meets a collision object;
    // else 1.0 (returns 0). Kept in m_fViewFade.
    INT GetViewFade() override;
    // The file-name part of the model's stored name; empty without a model.
    const WCHAR* GetDescription() override;
    // The model's bounds (the editor's placeholder's without one) scaled, rotated and moved to
    // the world position.
    void UpdateBounds() override;
    // The "PSPT" record of this instance; 1 when written.
    INT Save(VZ_FileStream* pxStream) override;
    // The one-instance draw, blended with the view fade.
    void RenderSecondary(DWORD dwFlags) override;
    // The model name, upper-cased.
    const WCHAR* GetName() override { return m_strName.c_str(); }

    // --- Tree operations -----------------------------------------------------------------------
    // Level of detail 0..1 (see the engine): chooses levels or the billboard.
    void SetLod(float x);
    void AddToList(int n);
    // Fills a record from this instance.
    void Fill(JXMPlacedSPT& xRecord) const;
    // The model name (placement), stored upper-cased.
    void SetName(const std::u16string& strName);
    // Attaches a model (placement, previews); the instance then joins list iList (none when
    // iList is negative: a model lent to a preview).
    void SetModel(SpeedTreeObject* pxModel, int iList);
    // Leaves the current list without a model (before a preview is destroyed).
    void DetachModel();

    SpeedTreeObject* GetTreeModel() const { return m_pxModel; }
    const std::u16string& GetTreeName() const { return m_strName; }
    VZ_CollisionMesh* GetCollisionMesh() const { return m_pxCollisionMesh.get(); }

    // List membership (lists 0, 1 and 6 only).
    int m_iListNumber = 0;
    int m_iListIndex = -1;

    // LOD state.
    float m_fLod = 1.0f;
    float m_afAlpha[4] = {84.0f, 84.0f, 84.0f, 84.0f};
    uint8_t m_abLevels[4] = {};
    float m_fBillboardFade = 0.0f;
    int m_iBillboard = 0;
    int m_iLodStamp = 0;

    float m_fViewFade = 1.0f;
    float m_afWorldPosition[3] = {};
    D3DXMATRIX m_xRotation{};
    float m_fWindPhase = 0.0f;

protected:
    SpeedTreeEngine* m_pxEngine;
    SpeedTreeObject* m_pxModel = nullptr;
    std::u16string m_strName;  // upper-cased
    std::u16string m_strDescription;
    std::unique_ptr<VZ_RigidBody> m_pxLeafBody;

    void Start(const JXMPlacedSPT& xRecord, int iList);
    void Leave();
};

class SpeedTreeGrassInstance : public SpeedTreeInstance {
public:
    SpeedTreeGrassInstance(SpeedTreeEngine* pxEngine, VZ_EntityRegistry* pxRegistry, const JXMPlacedSPT& xRecord);
    SpeedTreeGrassInstance(SpeedTreeEngine* pxEngine, const JXMPlacedSPT& xRecord)
        : SpeedTreeGrassInstance(pxEngine, nullptr, xRecord)
    {
    }
    // "%s (%s)": the model's file name and the editor's "Grass Obj"; empty without a model.
    const WCHAR* GetDescription() override;
    // Grass trees have no bodies and are never faded.
    void AddToPhysics(VZ_PhysicsWorld*) override {}
    INT GetViewFade() override { return 0; }
};

}  // namespace VZR
