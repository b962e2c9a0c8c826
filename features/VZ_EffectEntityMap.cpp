/*
 * Chains entities by technique through their own links, then draws chain by chain, so Begin and
 * End run once per group.
 */
#include "features/VZ_EffectEntityMap.h"

#include "foundation/VZ_Entity.h"
#include "render/RenderEffectTechnique.h"

namespace VZR {
void VZ_EffectEntityMap::Clear()
{
    // The entities keep their old links; Add overwrites them before they are followed again.
    for (auto& xGroup : m_xGroups) xGroup.second = nullptr;
}

void VZ_EffectEntityMap::Add(VZ_Entity* pxEntity)
{
    if (!pxEntity) return;
    RenderEffectTechnique* pxTechnique = pxEntity->GetRenderGroupEffect();
    if (!pxTechnique) return;
    VZ_Entity*& pxHead = m_xGroups[pxTechnique];
    // The old head must be linked before it is replaced; otherwise the entity would point to
    // itself and RenderAll would never end.
    pxEntity->SetRenderGroup(pxTechnique, pxHead);
    pxHead = pxEntity;
}

void VZ_EffectEntityMap::RenderAll(DWORD dwFlags)
{
    for (auto& [pxKey, pxHead] : m_xGroups) {
        if (!pxHead) continue;
        auto* pxTechnique = const_cast<RenderEffectTechnique*>(pxKey);
        pxTechnique->Prepare();
        pxTechnique->Begin(0);
        for (VZ_Entity* pxEntity = pxHead; pxEntity; pxEntity = pxEntity->GetRenderGroupNext())
            pxEntity->RenderCulled(pxTechnique, dwFlags);
        pxTechnique->End();
    }
}

VZ_Entity* VZ_EffectEntityMap::GetHead(const RenderEffectTechnique* pxTechnique) const
{
    const auto it = m_xGroups.find(pxTechnique);
    return it != m_xGroups.end() ? it->second : nullptr;
}
}  // namespace VZR
