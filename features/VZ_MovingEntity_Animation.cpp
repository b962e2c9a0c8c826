// The animated model of a moving entity: a skinned model is carried as a plain placed object
// (its placement and its record) with a skeleton beside it (VZ_Hierarchy) that an animation
// controller poses from the entity's clock.
#include <cmath>

#include "features/VZ_MovingEntity.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_ResourceList.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "platform/VZPlatformText.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Animation.h"
#include "render/VZ_AnimationController.h"
#include "render/VZ_Hierarchy.h"
#include "render/VZ_Model.h"
#include "render/VZ_RenderInstance.h"

namespace VZR {
void VZ_MovingEntity::RefreshHierarchy()
{
    m_pxController.reset();
    m_pxHierarchy.reset();
    VZ_Model* pxModel = m_pxModel ? m_pxModel->GetModel() : nullptr;
    if (!pxModel || !pxModel->IsSkinned()) {
        m_iAnimationIndex = -1;
        return;
    }
    // The hierarchy holds its own reference to the model and draws it deformed by the bones.
    m_pxHierarchy = std::make_unique<VZ_Hierarchy>(nullptr, m_pxModel->GetPosition(), pxModel);
    m_pxHierarchy->m_fHeightOffset = m_pxModel->GetHeightOffset();
    m_pxHierarchy->m_vScale = m_pxModel->GetScale();
    m_pxHierarchy->m_vRotation = m_pxModel->GetRotationAngles();
}

void VZ_MovingEntity::SetAnimationIndex(INT iIndex)
{
    m_iAnimationIndex = -1;
    VZ_Model* pxModel = m_pxHierarchy ? m_pxHierarchy->GetModel() : nullptr;
    if (!pxModel || iIndex < 0 || static_cast<size_t>(iIndex) >= pxModel->m_axAnimations.size()) return;
    m_iAnimationIndex = iIndex;
    // Clips are made for the model's proportions: the model keeps its x factor on all sides.
    m_pxModel->SetUniformScale(m_pxModel->GetScale().x);
    m_pxHierarchy->m_vScale = m_pxModel->GetScale();
}

const VZ_Animation* VZ_MovingEntity::SelectedAnimation() const
{
    if (!HasAnimation()) return nullptr;
    return m_pxHierarchy->GetModel()->GetAnimation(static_cast<size_t>(m_iAnimationIndex));
}

float VZ_MovingEntity::GetAnimationLength() const
{
    const VZ_Animation* pxClip = SelectedAnimation();
    return pxClip ? pxClip->GetLength() : 0.0f;
}

void VZ_MovingEntity::StartAnimation()
{
    m_pxController.reset();
    const VZ_Animation* pxClip = SelectedAnimation();
    if (!pxClip) return;
    m_pxController = std::make_unique<VZ_AnimationController>(m_pxHierarchy->GetBoneCount());
    m_pxController->Start(pxClip, m_pxModel->GetPosition(), 0.0f, true);
}

void VZ_MovingEntity::PoseAt(float fAnimationTime, bool bBlendVertices)
{
    if (!m_pxHierarchy) return;
    // The skeleton follows the carried object's placement.
    m_pxHierarchy->SetPosition(m_pxModel->GetPosition());
    m_pxHierarchy->m_vRotation = m_pxModel->GetRotationAngles();
    if (m_pxController) {
        VZ_AnimationController::PlayState& xState = m_pxController->Current();
        xState.fPreviousTime = xState.fTime = fAnimationTime;
        m_pxController->Advance(0.0f);
        VZ_RootMotion xMotion;
        xMotion.iRotationCount = m_pxHierarchy->GetBoneCount();
        xMotion.pxRotations = m_pxHierarchy->GetBoneRotations();
        m_pxController->GetRootMotion(xMotion);
    }
    if (bBlendVertices) m_pxHierarchy->Update();
    else m_pxHierarchy->UpdateBoneMatrices();
}

void VZ_MovingEntity::AddBoneBodies(VZ_PhysicsWorld* pxWorld)
{
    VZ_Model* pxModel = m_pxHierarchy->GetModel();
    if (!pxModel || pxModel->m_apxMeshes.empty()) return;
    GeometryBuffer& xMesh = *pxModel->m_apxMeshes[0];
    const std::vector<VZ_SkinnedVertex>& axVertices = xMesh.GetSkinnedVertices();
    IDirect3DIndexBuffer9* pxIndices = xMesh.GetIndexBuffer();
    const int iWidth = xMesh.GetIndexWidth();
    const UINT uCount = xMesh.GetIndexCount() / 3 * 3;
    if (!pxIndices || uCount == 0 || (iWidth != GeometryBuffer::kIndex16 && iWidth != GeometryBuffer::kIndex32)) return;
    void* pData = nullptr;
    if (FAILED(pxIndices->Lock(0, 0, &pData, D3DLOCK_READONLY)) || !pData) return;
    const auto IndexAt = [&](UINT i) -> DWORD {
        return iWidth == GeometryBuffer::kIndex16 ? static_cast<const WORD*>(pData)[i]
                                                  : static_cast<const DWORD*>(pData)[i];
    };

    // Each triangle goes with the bone of its first corner, into that bone's frame at bind pose,
    // so that placing the body at the posed bone puts the triangle where the skin is drawn.
    const int iBones = m_pxHierarchy->GetBoneCount();
    const float s = m_pxModel->GetScale().x;
    std::vector<std::vector<VZ_CollisionTriangle>> aaxSorted(static_cast<size_t>(iBones));
    for (UINT i = 0; i < uCount; i += 3) {
        const DWORD a[3] = {IndexAt(i), IndexAt(i + 1), IndexAt(i + 2)};
        if (a[0] >= axVertices.size() || a[1] >= axVertices.size() || a[2] >= axVertices.size()) continue;
        const int iBone = axVertices[a[0]].auBones[0];
        if (iBone >= iBones) continue;
        const VZ_Matrix& xToBone = m_pxHierarchy->GetBone(iBone).xInverseBind;
        VZ_CollisionTriangle t;
        for (int k = 0; k < 3; ++k) {
            VZ_Vector3::TransformCoord(t.m_avCorner[k], axVertices[a[k]].vPosition, xToBone);
            t.m_avCorner[k] = t.m_avCorner[k] * s;
        }
        aaxSorted[static_cast<size_t>(iBone)].push_back(t);
    }
    pxIndices->Unlock();

    for (int b = 0; b < iBones; ++b) {
        const std::vector<VZ_CollisionTriangle>& axTris = aaxSorted[static_cast<size_t>(b)];
        if (axTris.empty()) continue;
        BoneBody x;
        x.iBone = b;
        x.pxMesh = std::make_unique<VZ_CollisionMesh>(static_cast<int>(axTris.size()), pxWorld->GetScale());
        for (const VZ_CollisionTriangle& t : axTris) x.pxMesh->AddTri(t);
        // The entity joins the world's substeps once, with its first body.
        x.pxBody = CreateBody(x.pxMesh.get(), pxWorld, m_axBoneBodies.empty());
        m_axBoneBodies.push_back(std::move(x));
    }
}

void VZ_MovingEntity::CollectResources(VZ_ResourceList* pxList)
{
    if (!pxList) return;
    if (m_pxModel) m_pxModel->CollectResources(pxList);
    WCHAR acCall[MAX_PATH];
    Platform::FormatWideBuffer(acCall, MAX_PATH, u"%s\\Anims\\Bear\\roar.VZA", GetDataRootFolder());
    pxList->AddSound(acCall);  // nothing when it is not there
}

void VZ_MovingEntity::RenderAnimated(DWORD dwFlags)
{
    VZ_RenderInstance xInstance;
    m_pxModel->FillInstance(xInstance, PlacedServices().m_bEditorActive ? dwFlags : 0);
    xInstance.xPosition = GetModelPosition();
    xInstance.xRotation = BuildTransform();
    xInstance.iRotationDirty = 0;
    xInstance.xScale = m_iAnimationIndex >= 0
                           ? VZ_Vector3(m_pxModel->GetScale().x, m_pxModel->GetScale().x, m_pxModel->GetScale().x)
                           : m_pxHierarchy->m_vScale;
    xInstance.fAlpha = m_pxModel->GetDrawAlpha();
    m_pxHierarchy->RenderWithTransform(xInstance);
}
}  // namespace VZR
