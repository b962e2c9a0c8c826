// VZ_Obj3D: a model placed on the course (a building, a bench, a rock, a bridge). It draws its
// model with the placement of VZ_PlacedEntity, is culled by the object draw distance and the
// view frustum, fades when it stands between the camera and the ball, answers ray tests
// against its model's collision triangles, becomes the static rigid body "Obj3D" while the
// course is played, and is saved as a POBJ record (JXMObj3D).
//
// The model is a counted reference of the model manager: the object holds one reference and
// gives it back when it goes; the model itself stays with the manager. A model that could not
// be found leaves the model null: the object keeps its name and identifier, is saved again
// under that name, draws the placeholder in the editor and nothing in play.
//
// Owner: the course's entity registry (or the moving entity that carries it). Thread: main.
#pragma once

#include "features/VZ_PlacedEntity.h"
#include "features/VZ_StoredName.h"

namespace VZR {
class JXMObj3D;
struct VZ_RenderInstance;

class VZ_Obj3D : public VZ_PlacedEntity {
public:
    // Editor placement: takes over the caller's reference to the model. The name is the
    // model's path under the objects folder ("folder\file" or "file").
    VZ_Obj3D(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Model* pxModel, const WCHAR* szName);
    // Course loading: the model is looked up by the record's name in the objects folder; a name
    // that would leave that folder is not looked up (the object then has no model).
    VZ_Obj3D(VZ_EntityRegistry* pxRegistry, const JXMObj3D& xRecord);
    // Copy: the same model with one more reference, kind 0.
    VZ_Obj3D(VZ_EntityRegistry* pxRegistry, const VZ_Obj3D& xOther);
    ~VZ_Obj3D() override;

    void Render(DWORD dwFlags) override;
    void RenderSecondary(DWORD dwFlags) override { Render(dwFlags); }
    INT RenderToShadowMap() override;
    void SubmitModelFlagged(DWORD dwFlags) override;
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    VZ_SoundWrapper* GetSurfaceSound(const VZ_Vector3& vPoint) override;
    void AddToPhysics(VZ_PhysicsWorld* pxWorld) override;
    INT GetViewFade() override;
    const WCHAR* GetDescription() override;
    void RenderCulled(RenderEffectTechnique* pxTechnique, DWORD dwFlags) override;
    void UpdateBounds() override;
    // The model (with its textures and sound) travels with a published course.
    void CollectResources(VZ_ResourceList* pxList) override;
    // The object's render group takes the model's technique (none without a model).
    void UpdateTechnique() override;
    INT Save(VZ_FileStream* pxStream) override;
    VZ_Model* GetModel() override { return m_pxModel; }
    const WCHAR* GetName() override { return m_awcName; }

    // True when the segment meets the model's collision triangles within [0, 1].
    bool RayIntersectMesh(const VZ_Vector3& vStart, const VZ_Vector3& vEnd);
    // The object when the ray meets its box (t = 0 from inside), else null.
    VZ_Entity* RayIntersectBox(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT);

    // Fills a POBJ record from the object.
    void FillRecord(JXMObj3D& xRecord) const;
    // The world transform: scale, rotation, then the raised position.
    VZ_Matrix BuildWorld() const;
    // A render instance of the object's placement.
    void FillInstance(VZ_RenderInstance& xInstance, DWORD dwFlags);
    float GetDrawAlpha() const { return m_fDrawAlpha; }

    // Draws a model for a placed object after the distance and frustum tests (bit 0 of the
    // instance flags skips the distance test); returns whether it was drawn.
    static bool RenderPlacedModel(VZ_Model* pxModel, VZ_RenderInstance& xInstance, const VZ_AABB& xBox);

protected:
    // The object's model, or the placeholder while the editor is active.
    VZ_Model* ModelOrPlaceholder() const;
    // Hits the ray (in world space) against the model's collision triangles; t on a hit.
    bool HitModel(VZ_Model* pxModel, const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT) const;

    WCHAR m_awcName[StoredName::kLength] = {};
    VZ_Model* m_pxModel = nullptr;
    float m_fDrawAlpha = 1.0f;

private:
    void FollowModelFlags();
};
}  // namespace VZR
