// SpeedTreeRenderEffect: the tree effect "VZSpeedTree.fx". It hands the wind sizes to the
// shader compiler as macros, looks up the techniques and parameters the tree passes use, sets
// their defaults and switches between technique sets (0 normal, 1 simple, 2 selected, 3
// highlighted, 4 shadow). Receives the sun's shadows like every shadow-sampling effect.
// Held by the tree engine; main thread only.
#pragma once

#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_EffectHandleTable.h"

namespace VZR {

struct SpeedTreeRenderEffectIds {
    enum TechniqueId {
        kBranches,
        kBranchesSimple,
        kBranchesSelected,
        kBranchesHighlighted,
        kShadowBranches,
        kFronds,
        kFrondsSimple,
        kFrondsSelected,
        kFrondsHighlighted,
        kShadowFronds,
        kLeafCards,
        kLeafCardsSimple,
        kLeafCardsSelected,
        kLeafCardsHighlighted,
        kShadowLeafCards,
        kLeafMeshes,
        kLeafMeshesSimple,
        kLeafMeshesSelected,
        kLeafMeshesHighlighted,
        kShadowLeafMeshes,
        kBillboard,
        kBillboardSimple,
        kBillboardSelected,
        kBillboardHighlighted,
        kShadowBillboard,
        kTechniqueCount
    };
    enum ParameterId {
        kBillboardDiffuseTexture,
        kBillboardNormalTexture,
        kBillboardLightAdjust,
        kBillboardSpecialAzimuth,
        kBillboardTexureCoords,
        kBillboardNormals,
        kBillboardBinormals,
        kBillboardTangents,
        kBillboardNumImages,
        kBranchDiffuseTexture,
        kBranchNormalTexture,
        kFrondDiffuseTexture,
        kLeafDiffuseTexture,
        kTreePos,
        kTreeScale,
        kTreeRot,
        kModelViewProj,
        kLightDir,
        kLightDiffuse,
        kMaterialAmbient,
        kMaterialDiffuse,
        kDiffuseScale,
        kAlphaScalar,
        kCameraAngles,
        kWindMatrices,
        kWindMatrixOffset,
        kAlphaRef,
        kLeafAngles,
        kLeafAngleScalars,
        kShadowEpsilon,
        kParameterCount
    };
    // Kinds of geometry: each has five variants in the technique table.
    enum Kind { kKindBranches, kKindFronds, kKindLeafCards, kKindLeafMeshes, kKindBillboards, kKindCount };
    static const char* const kTechniqueNames[kTechniqueCount];
    static const char* const kParameterNames[kParameterCount];
};

class SpeedTreeRenderEffect : public VZ_EffectHandleTable<VZ_BaseEffectUsesShadow, SpeedTreeRenderEffectIds> {
public:
    // Loads the named member of the effects archive with the wind's sizes as macros.
    bool Load(const WCHAR* fileName, DWORD flags, int iWindMatrices, int iMaxLeafAngles);
    using VZ_BaseEffectUsesShadow::Load;
    void AddDefines() override;
    void GetHandles() override;

    // Variant v (0..4) becomes current for every kind.
    void ApplyTechniqueSet(int v);
    // Non-zero: the normal set, else the simple one.
    void SelectTechniqueSet(int iFull);
    RenderEffectTechnique& Current(Kind k) { return m_axTechniques[k * 5 + m_aiCurrent[k]]; }
    RenderEffectTechnique& Variant(Kind k, int v) { return m_axTechniques[k * 5 + v]; }
    int GetCurrentVariant(Kind k) const { return m_aiCurrent[k]; }
    // The kit camera's angles into "gCameraAngles" (radians, azimuth 0..2 pi).
    void SetCameraAngles();

private:
    int m_aiCurrent[kKindCount] = {1, 1, 1, 1, 1};
    bool m_bSetSelected = false;
    int m_iWindMatrices = 3;
    int m_iMaxLeafAngles = 3;
};

}  // namespace VZR
