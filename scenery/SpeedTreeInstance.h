// SpeedTreeInstance: one tree standing on the course. It refers to a shared tree model and
// adds its own place, turn, scale, level-of-detail state and wind phase. A grass tree is the
// same with list 1 (SpeedTreeGrassInstance).
//
// The instance joins its model's list for its kind when it has a model, or waits in the
// engine's missing-model list of its name; it leaves either on destruction.
// Owned by the course's entity registry (or by the caller for previews); main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/VZ_UniqueID.h"
#include "foundation/VZ_Vector3.h"
#include "platform/d3dx/VZD3DXMathTypes.h"
#include "scenery/JXMPlacedSPT.h"

namespace VZR {

class SpeedTreeEngine;
class SpeedTreeObject;
class VZ_CollisionMesh;
class VZ_PhysicsWorld;
class VZ_RigidBody;

class SpeedTreeInstance {
public:
    enum { kFlagHidden = 1, kFlagSelected = 2, kFlagHighlighted = 16 };
    enum { kKindTree = 1, kKindGrassTree = 11 };

    // From a record (course loading, placement) into list iList (0 course, 1 grass, 6 preview).
    SpeedTreeInstance(SpeedTreeEngine* pxEngine, const JXMPlacedSPT& xRecord, int iList, int iKind = kKindTree);
    // A bare instance at a position: no model, no name (previews).
    SpeedTreeInstance(SpeedTreeEngine* pxEngine, const float afPosition[3]);
    virtual ~SpeedTreeInstance();
    SpeedTreeInstance(const SpeedTreeInstance&) = delete;
    SpeedTreeInstance& operator=(const SpeedTreeInstance&) = delete;

    // Level of detail 0..1 (see the engine): chooses levels or the billboard.
    void SetLod(float x);
    void AddToList(int n);
    // World position and rotation matrix from position, height offset and rotation.
    void UpdateWorldMatrix();
    // The model's bounds scaled, rotated and moved to the world position.
    void UpdateBounds();
    // Fills a record from this instance.
    void Fill(JXMPlacedSPT& xRecord) const;
    // The model name (placement), stored upper-cased.
    void SetName(const std::u16string& strName);
    // Attaches a model (placement, previews); the instance then joins list iList (none when
    // iList is negative: a model lent to a preview).
    void SetModel(SpeedTreeObject* pxModel, int iList);
    // Leaves the current list without a model (before a preview is destroyed).
    void DetachModel();

    // Hidden trees never hit; a ray outside the bounds that misses them does not hit. Without
    // collision objects the bounds are the hit (t = 0 from inside); otherwise the first of the
    // model's collision objects (feet, scaled per axis, in the tree's frame) that the ray meets.
    // t is along the given direction, which need not have unit length.
    bool RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT) const;
    // The placed objects' view fade: the fade alpha (returns 1) when view fading is on, the
    // bounds overlap the fade box and the probe segment, when set, meets a collision object;
    // else 1.0 (returns 0). Kept in m_fViewFade.
    int GetViewFade();
    // The one-instance draw, blended with the view fade.
    void RenderSecondary();
    // Course trees in the physics world: a static "SpeedTree" body over the model's collision
    // triangles (scaled, turned and moved here) and a "SpeedTree Leaf" sphere round the crown
    // that reports contacts without answering them. Each is made once; the instance owns them
    // and must be taken out of the world (RemoveFromPhysics) before the world goes.
    void AddToPhysics(VZ_PhysicsWorld* pxWorld);
    void RemoveFromPhysics(VZ_PhysicsWorld* pxWorld);
    // The leaf body when bLeaves, else the trunk body; null when there is none.
    VZ_RigidBody* GetRigidBody(bool bLeaves) const { return bLeaves ? m_pxLeafBody.get() : m_pxTrunkBody.get(); }
    VZ_CollisionMesh* GetCollisionMesh() const { return m_pxCollisionMesh.get(); }

    SpeedTreeObject* GetModel() const { return m_pxModel; }
    const std::u16string& GetName() const { return m_strName; }
    int GetObjectKind() const { return m_iObjectKind; }

    // Placed-entity state.
    float m_afPosition[3] = {};
    float m_afRotation[3] = {}; // pitch, yaw, roll (radians)
    float m_afScale[3] = {1.0f, 1.0f, 1.0f};
    float m_fHeightOffset = 0.0f;
    float m_afBoundsMin[3] = {}, m_afBoundsMax[3] = {};
    uint32_t m_uiFlags = 0;
    VZ_UniqueID m_xID;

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
    std::u16string m_strName; // upper-cased
    int m_iObjectKind = kKindTree;
    std::unique_ptr<VZ_RigidBody> m_pxTrunkBody, m_pxLeafBody;
    std::unique_ptr<VZ_CollisionMesh> m_pxCollisionMesh;

    void Start(const JXMPlacedSPT& xRecord, int iList);
    void Leave();
};

class SpeedTreeGrassInstance : public SpeedTreeInstance {
public:
    SpeedTreeGrassInstance(SpeedTreeEngine* pxEngine, const JXMPlacedSPT& xRecord);
};

} // namespace VZR
