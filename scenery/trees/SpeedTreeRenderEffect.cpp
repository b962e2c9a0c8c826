/*
 * Sets up the tree shader effect and chooses which group of techniques it draws with. Load takes
 * the effect from the effects archive, AddDefines passes the array sizes to the shader as macros,
 * and GetHandles looks up the handles and gives the parameters neutral starting values. After
 * that, the technique set and the camera angles can be changed as needed.
 */
#include "scenery/trees/SpeedTreeRenderEffect.h"

#include <cstdio>

#include "platform/treekit/CSpeedTreeRT.h"
#include "render/MyEffectIncludeHandler.h"

namespace VZR {

// One row for each kind of geometry, with the variants in the same order in every row:
// "ShadowFronds" is at 1 * 5 + 4 = 9. "Billboard" stands twice to fill the simple column.
const char* const SpeedTreeRenderEffectIds::kTechniqueNames[kTechniqueCount] = {
    "Branches",   "BranchesSimple",   "BranchesSimpleSelected",   "BranchesSimpleHighlighted",   "ShadowBranches",
    "Fronds",     "FrondsSimple",     "FrondsSimpleSelected",     "FrondsSimpleHighlighted",     "ShadowFronds",
    "LeafCards",  "LeafCardsSimple",  "LeafCardsSimpleSelected",  "LeafCardsSimpleHighlighted",  "ShadowLeafCards",
    "LeafMeshes", "LeafMeshesSimple", "LeafMeshesSimpleSelected", "LeafMeshesSimpleHighlighted", "ShadowLeafMeshes",
    "Billboard",  "Billboard",        "BillboardSelected",        "BillboardHighlighted",        "ShadowBillboard",
};

const char* const SpeedTreeRenderEffectIds::kParameterNames[kParameterCount] = {
    "gBillboardDiffuseTexture",
    "gBillboardNormalTexture",
    "gBillboardLightAdjust",
    "gBillboardSpecialAzimuth",
    "gBillboardTexureCoords",
    "gBillboardNormals",
    "gBillboardBinormals",
    "gBillboardTangents",
    "gBillboardNumImages",
    "gBranchDiffuseTexture",
    "gBranchNormalTexture",
    "gFrondDiffuseTexture",
    "gLeafDiffuseTexture",
    "gTreePos",
    "gTreeScale",
    "gTreeRot",
    "gModelViewProj",
    "gLightDir",
    "gLightDiffuse",
    "gMaterialAmbient",
    "gMaterialDiffuse",
    "gfDiffuseScale",
    "gfAlphaScalar",
    "gCameraAngles",
    "gWindMatrices",
    "gfWindMatrixOffset",
    "gAlphaRef",
    "leafAngles",
    "leafAngleScalars",
    "g_fShadowEpsilon",
};

bool SpeedTreeRenderEffect::Load(const WCHAR* fileName, DWORD flags, int iWindMatrices, int iMaxLeafAngles)
{
    // Stored before the base class loads, so that the values are in place when AddDefines reads
    // them.
    m_iWindMatrices = iWindMatrices;
    m_iMaxLeafAngles = iMaxLeafAngles;
    WCHAR archive[MAX_PATH];
    GetEffectsArchivePath(archive);
    return VZ_BaseEffectUsesShadow::Load(archive, fileName, flags);
}

void SpeedTreeRenderEffect::AddDefines()
{
    VZ_BaseEffectUsesShadow::AddDefines();
    // Three digits at most: the values are written into four-byte buffers.
    char value[4];
    // A longer number is cut, not overrun: 1000 would arrive as "100".
    std::snprintf(value, sizeof value, "%d", m_iWindMatrices);
    AddDefine("NUM_WIND_MATRICES", value);
    std::snprintf(value, sizeof value, "%d", m_iMaxLeafAngles);
    AddDefine("MAX_NUM_LEAF_ANGLES", value);
    AddDefine("NUM_360_IMAGES", "32");
}

void SpeedTreeRenderEffect::GetHandles()
{
    VZ_BaseEffectUsesShadow::GetHandles();
    // The handles have to be found before the starting values below can be set through them.
    LookUpAllHandles();
    Parameter(kTreePos).SetFloat3(0, 0, 0);
    Parameter(kTreeScale).SetFloat3(1, 1, 1);
    Parameter(kLightDir).SetFloat3(0, 0, -1);
    Parameter(kLightDiffuse).SetFloat3(1, 1, 1);
    Parameter(kMaterialAmbient).SetFloat3(1, 1, 1);
    Parameter(kMaterialDiffuse).SetFloat3(1, 1, 1);
    Parameter(kDiffuseScale).SetFloat(1.0f);
    Parameter(kLeafAngleScalars).SetFloat2(1.0f, 1.0f);
    Parameter(kWindMatrixOffset).SetFloat(0.0f);
    Parameter(kAlphaScalar).SetFloat(1.0f);
    Parameter(kShadowEpsilon).SetFloat(0.0f);
    SelectTechniqueSet(1);
}

// Switches every kind of geometry together; a set outside 0 to 4 leaves the current choice as it
// was.
void SpeedTreeRenderEffect::ApplyTechniqueSet(int v)
{
    if (v < 0 || v > 4) return;
    for (int& k : m_aiCurrent) k = v;
}

void SpeedTreeRenderEffect::SelectTechniqueSet(int iFull)
{
    // Any nonzero value picks set 0, the full techniques, and zero picks set 1, the simple ones.
    ApplyTechniqueSet(iFull ? 0 : 1);
    m_bSetSelected = true;
}

void SpeedTreeRenderEffect::SetCameraAngles()
{
    float azimuth = 0.0f, pitch = 0.0f;
    CSpeedTreeRT::GetCameraAngles(azimuth, pitch);
    // Brings a negative azimuth into the positive range before the change to radians: -90 becomes
    // 270, or about 4.712. Pitch keeps its sign.
    if (azimuth < 0.0f) azimuth += 360.0f;
    Parameter(kCameraAngles).SetFloat2(azimuth * 0.017453292f, pitch * 0.017453292f);
}

}  // namespace VZR
