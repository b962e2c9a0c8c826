// VZ_BaseEffectUsesShadow: the base of every effect that receives the sun's shadows. It
// compiles with the shadow definitions ("USE_NVIDIA_HW_SHADOWMAPPING" on the hardware path,
// "NUM_SHADOW_MAPS", "SMAP_SIZE"), looks up the twelve shadow records, and keeps every such
// effect in a second program-wide list, so the shadow-map pass can push its maps, light
// matrices and depth ranges into all of them at once.
//
// An effect is in the shadow list from each successful Load until its Release (a reload does
// not change membership). Subclasses keep Load, Reload, AddDefines and Release and replace
// GetHandles with their own lookup, which calls this one first. Main thread; no locks.
#pragma once

#include <vector>

#include "render/RenderEffect.h"

namespace VZR {

class VZ_BaseEffectUsesShadow : public RenderEffect {
public:
    enum ShadowRecord {
        kShadowDepthMap1,  // "g_GlobalShadowDepthMap"
        kLightMatrix1,     // "g_GlobalWorld2LightSpaceMat"
        kShadowScalar,     // "g_GlobalShadowScalar"
        kMaxShadowZ1,      // "g_MaxShadowZ"
        kFadeStart,        // "g_FadeStartShadowZ"
        kFadeScale,        // "g_FadeScalarShadowZ"
        kShadowDepthMap2,  // "g_GlobalShadowDepthMap2", with more than one map
        kLightMatrix2,     // "g_GlobalWorld2LightSpaceMat2"
        kMaxShadowZ2,      // "g_MaxShadowZ2"
        kShadowDepthMap3,  // "g_GlobalShadowDepthMap3", with more than two maps
        kLightMatrix3,     // "g_GlobalWorld2LightSpaceMat3"
        kMaxShadowZ3,      // "g_MaxShadowZ3"
        kShadowRecordCount
    };

    bool Load(const WCHAR* path, const WCHAR* entryName, DWORD flags) override;
    void AddDefines() override;
    void GetHandles() override;
    void Release() override;

    RenderEffectParameter& Shadow(ShadowRecord record) { return m_axShadow[record]; }

    // For every listed effect: depth map 1, and maps 2 and 3 as far as the map count reaches.
    static void SetShadowMapsAll(IDirect3DBaseTexture9* map1, IDirect3DBaseTexture9* map2, IDirect3DBaseTexture9* map3);
    static void SetShadowScalarAll(float scalar);
    // Maximum depths by the map count; shadows fade out over the last quarter of the
    // farthest map's range.
    static void SetMaxShadowZAll(float z1, float z2, float z3);
    static const std::vector<VZ_BaseEffectUsesShadow*>& GetShadowEffectList();

protected:
    ~VZ_BaseEffectUsesShadow() = default;

private:
    RenderEffectParameter m_axShadow[kShadowRecordCount];
};

}  // namespace VZR
