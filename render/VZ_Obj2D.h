// VZ_Obj2D: a flat textured picture placed in the 3D world: a vertical quad standing on its
// position and turned about the vertical axis to face the camera (in the shadow pass, to face
// the sun). The course editor places them, the course file stores them as "OB2D" records
// (JXMObj2D.h) and the round draws them among the placed objects through the 2D object
// batches (VZ_Render2DObjects).
//
// It is a placed entity (type 13, placed kind 2) with a scale (x the width, y the height, z
// kept for the record) and a height offset added to its position's y. It holds one reference
// to its texture, given back by its destructor.
//
// Textures come from the texture manager installed with SetTextureManager (the application's).
// Owner: the course. Units: metres. Main thread.
#pragma once

#include "foundation/VZ_Entity.h"
#include "platform/VZDirectX.h"
#include "render/VZ_Render2DObjects.h"

namespace VZR {

class JXMObj2D;
class VZ_FileStream;
class VZ_Texture;
class VZ_TextureManager;

class VZ_Obj2D : public VZ_Entity {
public:
    static constexpr INT kPlacedKind = 2;
    static constexpr float kDefaultSize = 10.0f;

    static void SetTextureManager(VZ_TextureManager* manager);
    // Set by the course editor while it is the current state: the picked and selected
    // techniques apply then.
    static void SetEditorActive(bool active);

    // At the position with the texture (one reference taken over from the caller).
    VZ_Obj2D(VZ_EntityRegistry* registry, const VZ_Vector3& position, VZ_Texture* texture);
    // From a record: the texture looked up by its path in the textures folder.
    VZ_Obj2D(VZ_EntityRegistry* registry, const JXMObj2D& record);
    // A copy sharing the texture (one more reference).
    VZ_Obj2D(VZ_EntityRegistry* registry, const VZ_Obj2D& other);
    ~VZ_Obj2D() override;

    void Render(DWORD flags) override { Draw(); }
    INT RenderToShadowMap() override;
    void SubmitModelFlagged(DWORD flags) override { Draw(); }
    VZ_Entity* RayIntersect(const VZ_Vector3& origin, const VZ_Vector3& direction, float* t, INT flag) override;
    INT IsPlaced() override { return 1; }
    const WCHAR* GetDescription() override;
    // Its texture travels with a published course.
    void CollectResources(VZ_ResourceList* list) override;
    void UpdateBounds() override;

    // Queues the camera-facing quad unless it is beyond the detail distance or out of view.
    void Draw();
    // The quad facing along the horizontal direction d (from the viewer to the object).
    void BuildQuad(const VZ_Vector3& towards, VZ_Render2DRecord& record) const;
    // Writes the record. True when the stream took every byte.
    bool Save(VZ_FileStream* stream) const;

    VZ_Texture* GetTexture() const { return m_pxTexture; }
    const WCHAR* GetTexturePath() const { return m_szTexturePath; }
    // Another picture (one reference taken over from the caller; null: none, with an empty
    // name); the old one's reference is given back.
    void SetTexture(VZ_Texture* texture);
    const VZ_Vector3& GetScale() const { return m_vScale; }
    void SetScale(const VZ_Vector3& scale);
    float GetHeightOffset() const { return m_fHeightOffset; }
    void SetHeightOffset(float offset);
    bool IsMirrored() const { return m_iMirrored != 0; }
    void SetMirrored(bool mirrored) { m_iMirrored = mirrored ? 1 : 0; }
    INT GetPlacedKind() const { return m_iPlacedKind; }

private:
    void CopyTexturePath();

    INT m_iPlacedKind = kPlacedKind;
    VZ_Vector3 m_vScale{kDefaultSize, kDefaultSize, kDefaultSize};
    float m_fHeightOffset = 0.0f;
    VZ_Texture* m_pxTexture = nullptr;
    WCHAR m_szTexturePath[MAX_PATH] = {};
    INT m_iMirrored = 0;
};

}  // namespace VZR
