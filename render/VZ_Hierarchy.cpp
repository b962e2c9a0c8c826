/*
 * Poses and draws a model whose first mesh is skinned to a skeleton. InitialiseSkeleton copies
 * bones and vertices from the mesh and chooses between two paths: with enough matrices in the
 * effect the bone palette is sent along and the vertex buffer stays as it is, otherwise the
 * processor blends the vertices and rewrites the buffer. Callers set the bone rotations, then call
 * Update, then draw, because the colour and shadow passes use the palette or buffer that Update
 * left. Bones are worked through in array order, so a parent has to come before its children.
 */
#include "render/VZ_Hierarchy.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/VZPlatformText.h"
#include "render/GeometryBuffer.h"
#include "render/RenderEffect.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelDrawing.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"

namespace VZR {

namespace {

// Converts only the pointer, so VZ_Matrix must keep the memory layout of D3DMATRIX.
const D3DMATRIX* AsD3D(const VZ_Matrix* m)
{
    return reinterpret_cast<const D3DMATRIX*>(m);
}

VZ_Matrix Identity()
{
    VZ_Matrix m;
    return VZ_Matrix::Identity(m);
}

}  // namespace

// Takes a reference on the model, which the destructor gives back. A null model is accepted and
// leaves an entity without bones or vertex buffer, which draws nothing.
VZ_Hierarchy::VZ_Hierarchy(VZ_EntityRegistry* registry, const VZ_Vector3& position, VZ_Model* model)
    : VZ_Entity(registry, position, 1.0f, 1.0f, 1.0f), m_pxModel(model), m_xExtraMatrix(Identity())
{
    if (m_pxModel != nullptr) m_pxModel->AddReference();
    SetType(VZ_ENTITY_TYPE_HIERARCHY);
    AddFlags(kAnimatedModel);
    InitialiseSkeleton();
}

VZ_Hierarchy::~VZ_Hierarchy()
{
    ReleaseSkeleton();
    m_axAttachments.clear();
    if (m_pxModel != nullptr) m_pxModel->ReleaseReference();
}

// Ends the life of the bones, and with it that of any BoneState pointer obtained from FindBone.
void VZ_Hierarchy::ReleaseSkeleton()
{
    m_pxVertexBuffer.Reset();
    m_axBones.clear();
    m_axRotations.clear();
    m_axPalette.clear();
    m_axVertexCopy.clear();
    m_uVertexCount = 0;
}

void VZ_Hierarchy::InitialiseSkeleton()
{
    if (m_pxModel == nullptr || m_pxModel->m_apxMeshes.empty()) return;
    ReleaseSkeleton();
    const GeometryBuffer& mesh = *m_pxModel->m_apxMeshes[0];
    // A mesh without skin leaves the bones and the vertex buffer empty, and the drawing methods
    // return early when there is no buffer.
    m_bSkinned = mesh.IsSkinned();
    if (!m_bSkinned) return;

    const std::vector<VZ_BoneRecord>& records = mesh.GetBones();
    const int count = static_cast<int>(records.size());
    // The array gets its full size before the loop because the bones store pointers to their
    // parents in it; growing it step by step would move the elements and leave those pointers
    // dangling.
    m_axBones.resize(records.size());
    for (int i = 0; i < count; ++i) {
        const VZ_BoneRecord& r = records[static_cast<size_t>(i)];
        BoneState& bone = m_axBones[static_cast<size_t>(i)];
        // A parent index outside the array marks a root, which is put at the origin without
        // offset. For the others the parent's position must already be known: a parent at height 1
        // and an offset of 0.5 put the child at 1.5.
        if (r.sParent >= 0 && r.sParent < count) {
            bone.pxParent = &m_axBones[static_cast<size_t>(r.sParent)];
            bone.vOffset = r.vOffset;
            bone.vPosition = bone.pxParent->vPosition + r.vOffset;
        } else {
            bone.pxParent = nullptr;
            bone.vOffset = VZ_Vector3(0.0f, 0.0f, 0.0f);
            bone.vPosition = VZ_Vector3(0.0f, 0.0f, 0.0f);
        }
        VZ_Matrix translation, rotation, inverseRotation;
        // Builds the matrix that takes a vertex from the bind pose into the bone's own space:
        // first the bind position moves to the origin, then the bind rotation is undone. Without
        // rotation, a vertex at height 2 on a bone bound at height 1.5 ends at 0.5.
        VZ_Matrix::Translation(translation, -r.vBindPosition.x, -r.vBindPosition.y, -r.vBindPosition.z);
        MatrixRotationQuaternion(rotation, r.qBindRotation);
        if (!VZ_Matrix::Inverse(inverseRotation, nullptr, rotation)) inverseRotation = Identity();
        bone.xInverseBind = translation * inverseRotation;
        std::memcpy(bone.szName, r.szName, sizeof(bone.szName));
        // Forces a terminator, since the name in the record may fill the whole field.
        bone.szName[sizeof(bone.szName) - 1] = 0;
        bone.xWorldRotation = Identity();
        bone.xSkinning = Identity();
    }
    m_axRotations.assign(records.size(), VZ_Quaternion::Identity());
    m_axPalette.assign(records.size(), Identity());
    m_uVertexCount = mesh.GetFileVertexCount();
    // A copy of its own: software blending overwrites it, while the mesh, which other users of the
    // model may share, keeps the original vertices.
    m_axVertexCopy = mesh.GetSkinnedVertices();
    // The whole palette has to fit into the effect's matrix array. One bone too many sends the
    // model down the software path.
    m_bHardware = RenderEffect::GetHierMaxMatrices() >= count;
    PrepareVB();
}

void VZ_Hierarchy::PrepareVB()
{
    m_pxVertexBuffer.Reset();
    const UINT bytes = static_cast<UINT>(m_axVertexCopy.size()) * kSkinnedVertexStride;
    if (bytes == 0) return;
    // The hardware path fills the buffer once. The software path rewrites it at each Update and
    // needs a dynamic buffer, as Direct3D allows a discarding lock only on those.
    const DWORD usage = m_bHardware ? D3DUSAGE_WRITEONLY : (D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC);
    m_pxVertexBuffer.Reset(
        VZ_Rendering::CreateVertexBuffer(bytes, usage, kSkinnedVertexFVF, D3DPOOL_DEFAULT, u"VZ_Hierarchy::PrepareVB"));
    if (m_pxVertexBuffer == nullptr) return;
    void* data = nullptr;
    if (SUCCEEDED(m_pxVertexBuffer->Lock(0, 0, &data, m_bHardware ? 0 : D3DLOCK_DISCARD)) && data != nullptr) {
        std::memcpy(data, m_axVertexCopy.data(), bytes);
        m_pxVertexBuffer->Unlock();
    }
}

// Finds the first bone, in array order, whose name contains the given text, ignoring case: "arm"
// finds "L_UpperArm". An empty text matches the first bone, so callers should pass enough of the
// name to tell bones apart.
VZ_Hierarchy::BoneState* VZ_Hierarchy::FindBone(const char* name)
{
    if (name == nullptr) return nullptr;
    std::string wanted(name, strnlen(name, 256));
    // The character goes through unsigned char because toupper is undefined for negative values,
    // which a plain char above 127 can have.
    std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (BoneState& bone : m_axBones) {
        std::string boneName(bone.szName, strnlen(bone.szName, sizeof(bone.szName)));
        std::transform(boneName.begin(), boneName.end(), boneName.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (boneName.find(wanted) != std::string::npos) return &bone;
    }
    return nullptr;
}

void VZ_Hierarchy::MakeRelativeToRoot()
{
    if (m_axBones.empty()) return;
    // Has to be a copy: the loop moves bone 0 to the origin first, and a reference would then
    // subtract zero from the bones after it.
    const VZ_Vector3 root = m_axBones[0].vPosition;
    for (BoneState& bone : m_axBones) bone.vPosition -= root;
}

// The list owns the attachment; the returned pointer stays valid until RemoveAttachment or the
// destructor. The first world position ignores the bone's rotation, and the next
// UpdateBoneMatrices corrects it.
VZ_Hierarchy::Attachment* VZ_Hierarchy::AddAttachment(BoneState* bone, const VZ_Vector3& offset)
{
    if (bone == nullptr) return nullptr;
    m_axAttachments.push_back(std::make_unique<Attachment>(Attachment{bone, offset, bone->vPosition + offset}));
    return m_axAttachments.back().get();
}

void VZ_Hierarchy::RemoveAttachment(Attachment* attachment)
{
    // Compares addresses only, so null or a pointer that is not in the list removes nothing.
    m_axAttachments.remove_if([attachment](const auto& a) { return a.get() == attachment; });
}

// Turns the rotations in m_axRotations into world rotations, positions and skinning matrices in a
// single pass, which works because a parent's results are finished before its children read them.
void VZ_Hierarchy::UpdateBoneMatrices()
{
    for (size_t i = 0; i < m_axBones.size(); ++i) {
        BoneState& bone = m_axBones[i];
        VZ_Matrix r;
        MatrixRotationQuaternion(r, m_axRotations[i]);
        // With row vectors the left factor acts first: the bone's own rotation, then its parent's.
        // When m_bHierarchical is off, the rotations are used as they are, without the parent's.
        if (bone.pxParent != nullptr && m_bHierarchical) r = r * bone.pxParent->xWorldRotation;
        bone.xWorldRotation = r;
        if (bone.pxParent != nullptr) {
            VZ_Vector3 turned;
            // The offset turns with the parent in both modes. If the parent stands at (0, 1, 0)
            // and its rotation takes (1, 0, 0) to (0, 1, 0), a child with offset (1, 0, 0) lands
            // at (0, 2, 0).
            VZ_Vector3::TransformNormal(turned, bone.vOffset, bone.pxParent->xWorldRotation);
            bone.vPosition = bone.pxParent->vPosition + turned;
        }
        VZ_Matrix translation;
        VZ_Matrix::Translation(translation, bone.vPosition.x, bone.vPosition.y, bone.vPosition.z);
        // Reads from left to right: into the bone's space, turned by the current rotation, moved
        // to the bone's current position.
        bone.xSkinning = bone.xInverseBind * r * translation;
        m_axPalette[i] = bone.xSkinning;
    }
    // Runs after the bone loop, since an attachment may hang on any bone and needs its final
    // rotation and position.
    for (auto& attachment : m_axAttachments) {
        VZ_Vector3 turned;
        VZ_Vector3::TransformNormal(turned, attachment->vOffset, attachment->pxBone->xWorldRotation);
        attachment->vWorldPosition = attachment->pxBone->vPosition + turned;
    }
}

void VZ_Hierarchy::Update()
{
    UpdateBoneMatrices();
    if (!m_bHardware) BlendVertices();
}

// Software skinning: each vertex becomes the weighted sum of its positions under the bones that
// influence it. The input comes from the mesh, not from m_axVertexCopy, which holds the last pose;
// blending that again would pile one pose on top of another.
void VZ_Hierarchy::BlendVertices()
{
    if (m_axVertexCopy.empty() || m_pxModel == nullptr || m_pxModel->m_apxMeshes.empty()) return;
    const GeometryBuffer& mesh = *m_pxModel->m_apxMeshes[0];
    const std::vector<VZ_SkinRecord>& skin = mesh.GetSkin();
    const std::vector<VZ_SkinnedVertex>& original = mesh.GetSkinnedVertices();
    // The shortest of the three arrays sets the limit, so none of them is read past its end.
    const size_t count = std::min({m_axVertexCopy.size(), skin.size(), original.size()});
    for (size_t v = 0; v < count; ++v) {
        const VZ_SkinRecord& s = skin[v];
        VZ_Vector3 position(0, 0, 0), normal(0, 0, 0), tangent(0, 0, 0), binormal(0, 0, 0);
        for (int j = 0; j < s.iInfluences; ++j) {
            const size_t b = s.auBones[j];
            if (b >= m_axBones.size()) continue;  // the reader refuses such models
            const VZ_Matrix& m = m_axBones[b].xSkinning;
            const float w = s.afWeights[j];
            VZ_Vector3 p, n, t, bn;
            // Positions take the matrix's translation; the normal, tangent and binormal are
            // directions and take only its rotation part.
            VZ_Vector3::TransformCoord(p, s.vPosition, m);
            VZ_Vector3::TransformNormal(n, s.vNormal, m);
            VZ_Vector3::TransformNormal(t, original[v].vTangent, m);
            VZ_Vector3::TransformNormal(bn, original[v].vBinormal, m);
            // With weights 0.75 and 0.25 and transformed x values of 2 and 4, the result is 1.5 +
            // 1 = 2.5. The sums are not divided by the total weight, so the weights are expected
            // to add up to 1.
            position += p * w;
            normal += n * w;
            tangent += t * w;
            binormal += bn * w;
        }
        VZ_SkinnedVertex& out = m_axVertexCopy[v];
        out.vPosition = position;
        out.vNormal = normal;
        out.vTangent = tangent;
        out.vBinormal = binormal;
    }
    // The blended copy is kept even when there is no buffer, so a buffer made later by PrepareVB
    // starts with the current pose.
    if (m_pxVertexBuffer == nullptr) return;
    void* data = nullptr;
    // Discarding gives up the old contents, so the whole buffer has to be written again, not just
    // the vertices that changed.
    if (SUCCEEDED(m_pxVertexBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD)) && data != nullptr) {
        std::memcpy(data, m_axVertexCopy.data(), m_axVertexCopy.size() * kSkinnedVertexStride);
        m_pxVertexBuffer->Unlock();
    }
}

// --- Drawing -------------------------------------------------------------------------------------

void VZ_Hierarchy::BuildInstance(VZ_RenderInstance& instance) const
{
    instance.xPosition = m_vPosition + m_vRenderOffset;
    instance.xPosition.y += m_fHeightOffset;
    instance.xAngles = m_vRotation;
    instance.xScale = m_vScale;
    instance.iBlendPreset = 0;
    instance.iMirrored = 0;
    // The angles have just been set, so the rotation matrix must be worked out from them before it
    // is used; BuildWorld does this through RefreshRotation.
    instance.iRotationDirty = 1;
}

void VZ_Hierarchy::BuildWorld(VZ_RenderInstance& instance, VZ_Matrix& world, bool withScale) const
{
    // An explicit matrix replaces position, angles and scale alike, and the rotation is not
    // refreshed.
    if ((instance.dwFlags & kInstanceExplicitMatrix) != 0) {
        world = instance.xWorld;
        return;
    }
    GeometryBuffer::RefreshRotation(instance);
    VZ_Matrix translation;
    VZ_Matrix::Translation(translation, instance.xPosition.x, instance.xPosition.y, instance.xPosition.z);
    world = instance.xRotation * translation;
    if (withScale) {
        VZ_Matrix scaling;
        VZ_Matrix::Scaling(scaling, instance.xScale.x, instance.xScale.y, instance.xScale.z);
        // Scaling goes on the left so that it acts before rotation and translation. With scale 2
        // and position (5, 0, 0), the unturned point (1, 0, 0) lands at (7, 0, 0); scaling last
        // would give (12, 0, 0) and shift the whole object.
        world = scaling * world;
    }
    // The extra matrix acts before scale, rotation and translation, in the model's own space.
    if ((instance.dwFlags & kInstanceExplicitFirst) != 0) world = instance.xWorld * world;
}

void VZ_Hierarchy::Render(DWORD flags)
{
    VZ_RenderInstance instance;
    BuildInstance(instance);
    RenderWithTransform(instance);
}

void VZ_Hierarchy::DrawSkinnedBatches(VZ_RenderInstance& instance, bool shadowPass)
{
    const GeometryBuffer& mesh = *m_pxModel->m_apxMeshes[0];
    const std::vector<VZ_Texture*>& textures = mesh.GetDiffuseTextures();
    VZ_ObjectsEffect& effect = g_xObjectsEffect;
    const ModelDrawing::ShadowHooks& hooks = ModelDrawing::GetShadowHooks();
    const bool overridden = (instance.dwFlags & kInstanceTextureOverride) != 0 && instance.pxTextureOverride != nullptr;
    if (!shadowPass && textures.empty()) VZ_Rendering::SetTexture(0, nullptr);
    // Every batch is drawn, with the texture of its own material: taking texture i for batch i
    // and stopping at the last texture would leave parts of a mesh with fewer textures than
    // material batches undrawn or dressed in another part's texture.
    for (const VZ_MeshBatch& batch : mesh.GetBatches()) {
        // A material number of -1 or beyond the texture list gives null instead of reading outside
        // the vector.
        const VZ_Texture* texture = batch.iMaterial >= 0 && static_cast<size_t>(batch.iMaterial) < textures.size()
                                        ? textures[static_cast<size_t>(batch.iMaterial)]
                                        : nullptr;
        if (shadowPass) {
            // A batch without a texture casts whole: the previous caster's cut-out must not stay.
            if (hooks.setCasterAlphaTexture != nullptr)
                hooks.setCasterAlphaTexture(texture, texture != nullptr ? 1 : 0);
        } else {
            if (overridden) effect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTexture(instance.pxTextureOverride);
            else if (texture != nullptr) effect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTextureOf(texture);
            // The technique has already begun, and a parameter changed during a pass reaches the
            // device only after a commit; without it the batch would be drawn with the previous
            // texture.
            effect.CommitChanges();
        }
        // Direct3D wants the number of triangles: 300 indices make 100. The vertex range is the
        // whole buffer, as a batch may use any part of it.
        DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, m_uVertexCount, batch.uFirstIndex, batch.uIndexCount / 3);
    }
}

// Needs an Update before it for the current pose. Sets device state and effect parameters first,
// then picks the technique, and draws the batches between its Begin and End.
void VZ_Hierarchy::RenderWithTransform(VZ_RenderInstance& instance)
{
    if (m_pxModel == nullptr || m_pxModel->m_apxMeshes.empty() || m_pxVertexBuffer == nullptr) return;
    GeometryBuffer& mesh = *m_pxModel->m_apxMeshes[0];
    VZ_Matrix world;
    BuildWorld(instance, world, true);

    VZ_ObjectsEffect& effect = g_xObjectsEffect;
    // A mesh with no influences is left out, as its count minus one would be -1. Software skinning
    // needs no palette because its vertices are already posed.
    if (m_bHardware && mesh.GetMaxInfluences() != 0) {
        effect.Parameter(VZ_ObjectsEffect::kCurMaxBlendsMinusOne).SetInt(mesh.GetMaxInfluences() - 1);
        effect.Parameter(VZ_ObjectsEffect::kWorldMatrixArray)
            .SetMatrixArray(AsD3D(m_axPalette.data()), static_cast<UINT>(m_axPalette.size()));
    }
    VZ_Rendering::SetBlendMode(instance.iBlendPreset);
    VZ_Rendering::SetCullMode(instance.dwCullMode);
    VZ_Rendering::SetFVF(kSkinnedVertexFVF);
    VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kSkinnedVertexStride);

    ModelDrawing::SetWorldViewProjection(effect, world);
    // An extra matrix that acts first is handed over as well, so that the light direction is also
    // taken back through it.
    ModelDrawing::SetLightInObjectSpace(effect, instance.xRotation,
                                        (instance.dwFlags & kInstanceExplicitFirst) != 0 ? &instance.xWorld : nullptr);
    effect.SetFrameParameters();
    effect.Parameter(VZ_ObjectsEffect::kAlphaScalar).SetFloat(instance.fAlpha);

    RenderEffectTechnique* technique;
    // An editor display mode the caller chose (1 selected, 2 highlighted) wins over shadows.
    if (ModelDrawing::ShadowsActive() && instance.iRenderType == 0) {
        ModelDrawing::SetShadowMatrices(world);
        ModelDrawing::SetSurfaceTextures(effect, mesh, instance, world);
        // Vertices blended by the processor are like those of a rigid model, so the software path
        // uses the plain object techniques and only the hardware path the hierarchy ones.
        technique = m_bHardware ? &effect.GetShadowedHierarchyTechnique(mesh.HasTangentFrame(), mesh.HasSpecularMap())
                                : &effect.GetShadowedObjectTechnique(mesh.HasTangentFrame(), mesh.HasSpecularMap());
    } else {
        // The caller's mode comes first; without one, a picked entity shows as 2 even when it is
        // also selected, and a selected one as 1.
        const int kind = instance.iRenderType != 0
                             ? instance.iRenderType
                             : (HasFlags(VZ_ENTITY_PICKED) ? 2 : (HasFlags(VZ_ENTITY_SELECTED) ? 1 : 0));
        technique = m_bHardware ? &effect.GetHierarchyTechnique(kind) : &effect.GetObjectTechnique(kind);
    }
    if (technique->Begin(0)) {
        VZ_Rendering::SetIndices(mesh.GetIndexBuffer());
        DrawSkinnedBatches(instance, false);
        technique->End();
    }
    // Puts the blend mode back to 0, so that this instance's preset does not carry over to what is
    // drawn next.
    VZ_Rendering::SetBlendMode(0);
}

// Returns 1 when the shadow is still to be drawn by RenderToShadowMapHierarchy, and 0 when it was
// drawn here or there was nothing to draw.
INT VZ_Hierarchy::RenderToShadowMap()
{
    VZ_RenderInstance instance;
    BuildInstance(instance);
    return DrawShadow(instance) != 0 ? 1 : 0;
}

void VZ_Hierarchy::RenderToShadowMapHierarchy()
{
    // The counterpart of RenderToShadowMap: software-skinned models were handled there, so a model
    // casts in one of the two passes and not in both.
    if (!m_bHardware) return;
    VZ_RenderInstance instance;
    BuildInstance(instance);
    DrawShadowHW(instance);
}

int VZ_Hierarchy::DrawShadow(VZ_RenderInstance& instance)
{
    if (m_bHardware) return 1;
    if (m_pxModel == nullptr || m_pxModel->m_apxMeshes.empty() || m_pxVertexBuffer == nullptr) return 0;
    VZ_Matrix world;
    BuildWorld(instance, world, false);
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetAlphaTest(TRUE);
    VZ_Rendering::SetCullMode(instance.dwCullMode);
    VZ_Rendering::SetFVF(kSkinnedVertexFVF);
    VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kSkinnedVertexStride);
    const ModelDrawing::ShadowHooks& hooks = ModelDrawing::GetShadowHooks();
    if (hooks.setCasterWorld != nullptr) hooks.setCasterWorld(world, 0);
    VZ_Rendering::SetIndices(m_pxModel->m_apxMeshes[0]->GetIndexBuffer());
    // With a reference of 128, texels of alpha 129 and above cast a shadow and those up to 128
    // leave a hole, which gives cut-out textures their outline.
    VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
    VZ_Rendering::SetAlphaRef(128);
    DrawSkinnedBatches(instance, true);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetAlphaRef(0);
    return 0;
}

void VZ_Hierarchy::DrawShadowHW(VZ_RenderInstance& instance)
{
    if (m_pxModel == nullptr || m_pxModel->m_apxMeshes.empty() || m_pxVertexBuffer == nullptr) return;
    const GeometryBuffer& mesh = *m_pxModel->m_apxMeshes[0];
    VZ_Matrix world;
    BuildWorld(instance, world, true);
    const ModelDrawing::ShadowHooks& hooks = ModelDrawing::GetShadowHooks();
    // The palette goes to the shadow pass through this hook, since the buffer holds unposed
    // vertices here. Either hook may be null and is then left out.
    if (hooks.setCasterPalette != nullptr)
        hooks.setCasterPalette(m_axPalette.data(), static_cast<int>(m_axPalette.size()), mesh.GetMaxInfluences());
    if (hooks.setCasterWorld != nullptr) hooks.setCasterWorld(world, 1);
    VZ_Rendering::SetBlendMode(instance.iBlendPreset);
    VZ_Rendering::SetCullMode(instance.dwCullMode);
    VZ_Rendering::SetFVF(kSkinnedVertexFVF);
    VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kSkinnedVertexStride);
    VZ_Rendering::SetIndices(mesh.GetIndexBuffer());
    DrawSkinnedBatches(instance, true);
}

// The buffer lives in the default pool, and Direct3D refuses to reset a device while such
// resources exist. Bones and vertex copy stay, so nothing has to be read from the model again.
void VZ_Hierarchy::InvalidateDeviceObjects()
{
    m_pxVertexBuffer.Reset();
}

void VZ_Hierarchy::RestoreDeviceObjects()
{
    // The test keeps a buffer that already exists. For a model without skin PrepareVB finds no
    // vertices and makes none.
    if (m_pxVertexBuffer == nullptr) PrepareVB();
}

}  // namespace VZR
