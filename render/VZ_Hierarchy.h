// VZ_Hierarchy: a placed object whose model is skinned. It holds a skeleton built from the
// bone records of the model's first mesh, one local rotation per bone that an animation
// controller writes every frame, and draws the mesh deformed by the bones. The golfer, the
// hole's flagstick and skinned models placed on a course are hierarchies.
//
// Two skinning paths: when the bone count fits the objects effect's bone palette
// (RenderEffect::GetHierMaxMatrices, 26 to 50) the vertex buffer holds the bind pose once and
// the vertex shader blends it with the palette (the hardware path); otherwise every Update
// blends the vertices on the processor into a dynamic buffer drawn with the plain object
// techniques (the CPU path).
//
// The hierarchy lies in the rendering layer, below the course's placed objects, so it keeps
// the placement it draws with itself: its model (one reference held), pitch, yaw and roll
// (radians), scale, height offset (metres, added to y) and the object kind (7).
//
// Bones must come parents first. Owner: whoever made it (its registry when it was filed in
// one). Device objects: the skinning buffer is in the default pool, released on device loss
// and made again from the vertex copy on reset. Main thread only.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Quaternion.h"
#include "platform/VZDirectX.h"
#include "render/VZ_ModelRecords.h"
#include "render/VZ_DeviceRef.h"

namespace VZR {

class VZ_Model;
struct VZ_RenderInstance;

class VZ_Hierarchy : public VZ_Entity {
public:
    static constexpr INT kObjectKind = 7;
    static constexpr DWORD kAnimatedModel = VZ_ENTITY_COLLECTED;  // entity flag 0x20

    struct BoneState {
        VZ_Vector3 vPosition;  // model space: bind pose at start, then animated
        BoneState* pxParent;
        VZ_Vector3 vOffset;  // from the parent; zero for a root
        VZ_Matrix xInverseBind;
        char szName[32];
        VZ_Matrix xWorldRotation;
        VZ_Matrix xSkinning;  // inverse bind x world rotation x translation(position)
    };

    struct Attachment {
        BoneState* pxBone;
        VZ_Vector3 vOffset;
        VZ_Vector3 vWorldPosition;
    };

    // Takes one reference on the model (may be null) and builds the skeleton.
    VZ_Hierarchy(VZ_EntityRegistry* registry, const VZ_Vector3& position, VZ_Model* model);
    ~VZ_Hierarchy() override;

    void Render(DWORD flags) override;
    // Hardware path: 1 (the pass then calls RenderToShadowMapHierarchy); CPU path: draws, 0.
    INT RenderToShadowMap() override;
    void InvalidateDeviceObjects() override;
    void RestoreDeviceObjects() override;
    // Bone matrices, and on the CPU path the blended vertices.
    void Update() override;
    void RenderToShadowMapHierarchy() override;
    virtual void RenderWithTransform(VZ_RenderInstance& instance);

    void InitialiseSkeleton();
    void PrepareVB();
    // The first bone whose upper-cased name contains the upper-cased text.
    BoneState* FindBone(const char* name);
    void MakeRelativeToRoot();
    Attachment* AddAttachment(BoneState* bone, const VZ_Vector3& offset);
    void RemoveAttachment(Attachment* attachment);
    void UpdateBoneMatrices();
    // Shadow casting on the CPU path (returns 1 at once on the hardware path) and on the
    // palette path.
    int DrawShadow(VZ_RenderInstance& instance);
    void DrawShadowHW(VZ_RenderInstance& instance);

    VZ_Model* GetModel() const { return m_pxModel; }
    int GetBoneCount() const { return static_cast<int>(m_axBones.size()); }
    BoneState& GetBone(int i) { return m_axBones[static_cast<size_t>(i)]; }
    // The local rotations the animation side writes, one per bone.
    VZ_Quaternion* GetBoneRotations() { return m_axRotations.data(); }
    const VZ_Matrix* GetPalette() const { return m_axPalette.data(); }
    const std::vector<VZ_SkinnedVertex>& GetVertexCopy() const { return m_axVertexCopy; }
    bool IsHardware() const { return m_bHardware; }
    bool IsSkinned() const { return m_bSkinned; }
    IDirect3DVertexBuffer9* GetSkinningBuffer() const { return m_pxVertexBuffer; }

    void SetHierarchical(bool on) { m_bHierarchical = on; }
    VZ_Matrix& ExtraMatrix() { return m_xExtraMatrix; }
    VZ_Vector3 m_vRenderOffset{0.0f, 0.0f, 0.0f};  // added to the position when drawn

    // Placement.
    VZ_Vector3 m_vRotation{0.0f, 0.0f, 0.0f};  // pitch, yaw, roll
    VZ_Vector3 m_vScale{1.0f, 1.0f, 1.0f};
    float m_fHeightOffset = 0.0f;
    INT m_iObjectKind = kObjectKind;

protected:
    // The instance the entity draws itself with.
    void BuildInstance(VZ_RenderInstance& instance) const;
    void BuildWorld(VZ_RenderInstance& instance, VZ_Matrix& world, bool withScale) const;
    void ReleaseSkeleton();
    void BlendVertices();
    void DrawSkinnedBatches(VZ_RenderInstance& instance, bool shadowPass);

    VZ_Model* m_pxModel = nullptr;
    bool m_bSkinned = false;
    std::vector<BoneState> m_axBones;
    std::vector<VZ_Quaternion> m_axRotations;
    std::vector<VZ_Matrix> m_axPalette;
    std::vector<VZ_SkinnedVertex> m_axVertexCopy;
    std::list<std::unique_ptr<Attachment>> m_axAttachments;
    VZ_Matrix m_xExtraMatrix;
    VertexBufferRef m_pxVertexBuffer;
    UINT m_uVertexCount = 0;
    bool m_bHierarchical = true;
    bool m_bHardware = false;
};

}  // namespace VZR
