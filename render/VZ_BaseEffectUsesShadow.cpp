/*
 * Keeps a list of loaded shadow-receiving effects and pushes shared shadow values into them. Load
 * enters an effect, GetHandles fills its parameter records by name, and the static setters then
 * walk the list and write through those records; Release takes the effect out again. The shadow
 * map count is asked for anew at each step and decides which records are looked up and which are
 * written.
 */
#include "render/VZ_BaseEffectUsesShadow.h"

#include <algorithm>
#include <cstdio>

#include "render/VZ_Rendering.h"
#include "render/VZ_ShadowMapCount.h"

namespace VZR {

namespace {

std::vector<VZ_BaseEffectUsesShadow*>& ShadowList()
{
    // Built on first use, so an effect loaded during static initialisation already finds a list.
    static std::vector<VZ_BaseEffectUsesShadow*> list;
    return list;
}

// Indexed by ShadowRecord, so the order has to match that enum entry for entry.
const char* const kShadowNames[VZ_BaseEffectUsesShadow::kShadowRecordCount] = {
    "g_GlobalShadowDepthMap",
    "g_GlobalWorld2LightSpaceMat",
    "g_GlobalShadowScalar",
    "g_MaxShadowZ",
    "g_FadeStartShadowZ",
    "g_FadeScalarShadowZ",
    "g_GlobalShadowDepthMap2",
    "g_GlobalWorld2LightSpaceMat2",
    "g_MaxShadowZ2",
    "g_GlobalShadowDepthMap3",
    "g_GlobalWorld2LightSpaceMat3",
    "g_MaxShadowZ3",
};

}  // namespace

bool VZ_BaseEffectUsesShadow::Load(const WCHAR* path, const WCHAR* entryName, DWORD flags)
{
    if (!RenderEffect::Load(path, entryName, flags)) return false;
    // Entered only after a successful load, and without a check for duplicates: a second Load
    // before Release would list the effect twice.
    ShadowList().push_back(this);
    return true;
}

void VZ_BaseEffectUsesShadow::Release()
{
    std::vector<VZ_BaseEffectUsesShadow*>& list = ShadowList();
    // The list holds plain pointers, so Release has to run before the object goes away. For an
    // effect that is not listed this changes nothing.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    RenderEffect::Release();
}

void VZ_BaseEffectUsesShadow::AddDefines()
{
    char count[16];
    char size[32];
    if (VZ_Rendering::HardwareShadowMaps()) AddDefine("USE_NVIDIA_HW_SHADOWMAPPING", "1");
    std::snprintf(count, sizeof(count), "%d", GetShadowMapCount());
    AddDefine("NUM_SHADOW_MAPS", count);
    // One decimal makes the define a floating-point literal in the shader: a size of 1024 would be
    // written as 1024.0.
    std::snprintf(size, sizeof(size), "%.1f", static_cast<double>(kShadowMapSize));
    AddDefine("SMAP_SIZE", size);
}

void VZ_BaseEffectUsesShadow::GetHandles()
{
    const int count = GetShadowMapCount();
    const ShadowRecord order[] = {kShadowDepthMap1, kLightMatrix1, kMaxShadowZ1};
    for (ShadowRecord r : order) GetParameterHandle(kShadowNames[r], m_axShadow[r]);
    // Records of maps beyond the count are emptied, not kept: after a reload they would name the
    // released effect, and a count raised before the next reload would set through them.
    for (ShadowRecord r : {kShadowDepthMap2, kLightMatrix2, kMaxShadowZ2}) {
        if (count > 1) GetParameterHandle(kShadowNames[r], m_axShadow[r]);
        else m_axShadow[r].Clear();
    }
    for (ShadowRecord r : {kShadowDepthMap3, kLightMatrix3, kMaxShadowZ3}) {
        if (count > 2) GetParameterHandle(kShadowNames[r], m_axShadow[r]);
        else m_axShadow[r].Clear();
    }
    for (ShadowRecord r : {kShadowScalar, kFadeStart, kFadeScale}) GetParameterHandle(kShadowNames[r], m_axShadow[r]);
}

void VZ_BaseEffectUsesShadow::SetShadowMapsAll(IDirect3DBaseTexture9* map1, IDirect3DBaseTexture9* map2,
                                               IDirect3DBaseTexture9* map3)
{
    const int count = GetShadowMapCount();
    for (VZ_BaseEffectUsesShadow* effect : ShadowList()) {
        effect->m_axShadow[kShadowDepthMap1].SetTexture(map1);
        if (count > 1) effect->m_axShadow[kShadowDepthMap2].SetTexture(map2);
        if (count > 2) effect->m_axShadow[kShadowDepthMap3].SetTexture(map3);
    }
}

void VZ_BaseEffectUsesShadow::SetShadowScalarAll(float scalar)
{
    for (VZ_BaseEffectUsesShadow* effect : ShadowList()) effect->m_axShadow[kShadowScalar].SetFloat(scalar);
}

void VZ_BaseEffectUsesShadow::SetMaxShadowZAll(float z1, float z2, float z3)
{
    const int count = GetShadowMapCount();
    // The fade depends on the last map in use. With two maps and z2 = 40 it starts at 30 and the
    // scale is 1 / 10 = 0.1, so (depth - start) * scale runs from 0 to 1 over the last 10 units.
    // That farthest depth must not be 0, as the scale divides by it.
    const float farthest = count >= 3 ? z3 : (count == 2 ? z2 : z1);
    for (VZ_BaseEffectUsesShadow* effect : ShadowList()) {
        effect->m_axShadow[kMaxShadowZ1].SetFloat(z1);
        if (count >= 2) effect->m_axShadow[kMaxShadowZ2].SetFloat(z2);
        if (count >= 3) effect->m_axShadow[kMaxShadowZ3].SetFloat(z3);
        effect->m_axShadow[kFadeStart].SetFloat(0.75f * farthest);
        effect->m_axShadow[kFadeScale].SetFloat(1.0f / (0.25f * farthest));
    }
}

const std::vector<VZ_BaseEffectUsesShadow*>& VZ_BaseEffectUsesShadow::GetShadowEffectList()
{
    return ShadowList();
}

}  // namespace VZR
