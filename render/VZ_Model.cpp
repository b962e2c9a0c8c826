/*
 * Draws a model, casts its shadow and keeps the data attached to it: impact sound, animations and
 * named points. Drawing and technique choice use the first mesh, and a model without meshes draws
 * nothing and has no technique. The caller's render instance supplies the placement, whose
 * rotation is refreshed before a normal draw. Shadow casting instead builds the world matrix
 * itself and hands it, with each batch's texture, to the installed shadow hooks.
 */
#include "render/VZ_Model.h"

#include <algorithm>
#include <cstring>

#include "foundation/VZ_SoundWrapper.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_ModelDrawing.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"

namespace VZR {

using namespace Platform;

VZ_Model::VZ_Model()
{
    m_xBounds.Reset();
}

VZ_Model::~VZ_Model()
{
    SetImpactSound(nullptr);
}

void VZ_Model::SetImpactSound(VZ_SoundWrapper* sound)
{
    // The model takes over the caller's reference and adds none of its own. The old reference is
    // released even when the same sound is passed again, so each call must bring its own.
    if (m_pxImpactSound != nullptr) m_pxImpactSound->ReleaseReference();
    m_pxImpactSound = sound;
}

void VZ_Model::Render(VZ_RenderInstance& instance)
{
    if (m_apxMeshes.empty()) return;
    GeometryBuffer::RefreshRotation(instance);
    m_apxMeshes[0]->Render(instance);
}

void VZ_Model::RenderWithTechnique(VZ_RenderInstance& instance, RenderEffectTechnique& technique)
{
    if (m_apxMeshes.empty()) return;
    GeometryBuffer::RefreshRotation(instance);
    m_apxMeshes[0]->RenderWithTechnique(instance, technique);
}

void VZ_Model::RenderShadow(VZ_RenderInstance& instance)
{
    if (m_apxMeshes.empty()) return;
    GeometryBuffer& mesh = *m_apxMeshes[0];
    // Mirroring reverses the triangle winding, so the culled side changes too. A negative x scale
    // and the mirror flag together still give D3DCULL_CW; they do not cancel out.
    VZ_Rendering::SetCullMode(instance.xScale.x < 0.0f || instance.iMirrored != 0 ? D3DCULL_CW : instance.dwCullMode);
    VZ_Matrix world;
    GeometryBuffer::BuildWorldMatrix(instance, world);
    const ModelDrawing::ShadowHooks& hooks = ModelDrawing::GetShadowHooks();
    if (hooks.setCasterWorld != nullptr) hooks.setCasterWorld(world, 0);
    const std::vector<VZ_Texture*>& textures = mesh.GetDiffuseTextures();
    for (const VZ_MeshBatch& batch : mesh.GetBatches()) {
        // A batch without a texture casts whole: the previous caster's cut-out must not stay.
        const VZ_Texture* texture = batch.iMaterial >= 0 && static_cast<size_t>(batch.iMaterial) < textures.size()
                                        ? textures[static_cast<size_t>(batch.iMaterial)]
                                        : nullptr;
        if (hooks.setCasterAlphaTexture != nullptr) hooks.setCasterAlphaTexture(texture, texture != nullptr ? 1 : 0);
        mesh.Draw(GeometryBuffer::kTriangles, batch.uFirstIndex, static_cast<INT>(batch.uIndexCount), true);
    }
}

std::u16string VZ_Model::GetRelativePath(const WCHAR* resourcesFolder) const
{
    const size_t length = resourcesFolder != nullptr ? WideLength(resourcesFolder) : 0;
    // The folder must come without a trailing backslash, and a whole folder name has to match.
    // With C:\GAME (7 characters), C:\GAME\A.VQ2 gives A.VQ2, while C:\GAMES\A.VQ2 has an S at
    // index 7 and is returned in full.
    if (length > 0 && m_sKeyPath.size() > length && m_sKeyPath[length] == u'\\' &&
        WideCompareNoCase(m_sKeyPath.substr(0, length).c_str(), resourcesFolder) == 0)
        return m_sKeyPath.substr(length + 1);
    return m_sKeyPath;
}

RenderEffectTechnique* VZ_Model::GetShadowedTechnique() const
{
    if (m_apxMeshes.empty()) return nullptr;
    return &g_xObjectsEffect.GetShadowedObjectTechnique(m_apxMeshes[0]->HasTangentFrame(),
                                                        m_apxMeshes[0]->HasSpecularMap());
}

RenderEffectTechnique* VZ_Model::GetHierarchyTechnique() const
{
    if (m_apxMeshes.empty()) return nullptr;
    return IsSkinned() ? &g_xObjectsEffect.GetHierarchyTechnique(0) : &g_xObjectsEffect.GetObjectTechnique(0);
}

void VZ_Model::CollectResources(VZ_ResourceList* list) const
{
    if (list == nullptr) return;
    if (m_pxImpactSound != nullptr)
        list->AddFile(m_pxImpactSound->GetName(), static_cast<INT>(m_pxImpactSound->GetFlags()));
    // Covers every mesh, not just the first one that is drawn. A texture shared by several slots
    // is passed to the list once for each.
    for (const auto& mesh : m_apxMeshes)
        for (const auto* textures :
             {&mesh->GetDiffuseTextures(), &mesh->GetBumpTextures(), &mesh->GetSpecularTextures()})
            for (const VZ_Texture* texture : *textures)
                if (texture != nullptr) list->AddTexture(texture->GetPath(), texture->GetKind());
}

const VZ_NamedPoint* VZ_Model::FindNamedRecord(const char* name) const
{
    if (name == nullptr) return nullptr;
    for (const VZ_NamedPoint& point : m_axNamedPoints)
        if (std::strncmp(point.szName, name, sizeof(point.szName)) == 0) return &point;
    return nullptr;
}

VZ_Animation* VZ_Model::GetAnimation(size_t n) const
{
    return n < m_axAnimations.size() ? m_axAnimations[n].animation.get() : nullptr;
}

bool VZ_Model::AddAnimation(const BYTE* block, size_t size, const WCHAR* name, DWORD value)
{
    auto animation = std::make_unique<VZ_Animation>();
    // Parsed before it is added, so a bad block leaves the animation list unchanged.
    if (!animation->Parse(block, size)) return false;
    m_axAnimations.push_back({value, name != nullptr ? std::u16string(name) : std::u16string(), std::move(animation)});
    return true;
}

void VZ_Model::AddNamedPoint(const char* name, const VZ_Vector3& position)
{
    // Zeroed first, so a short name ends in zeros and a null name becomes an empty one.
    VZ_NamedPoint point{};
    if (name != nullptr) std::memcpy(point.szName, name, std::min(std::strlen(name), sizeof(point.szName)));
    point.vPosition = position;
    m_axNamedPoints.push_back(point);
}

}  // namespace VZR
