/*
 * Connects the area population law to the tree engine through three function pointers. The law
 * finds a model by name, may ask for its bounds, and hands the same untyped pointer back to have a
 * tree placed. Finding and placing look the engine up afresh on each call, so the hooks can be
 * installed before it exists.
 */
#include "scenery/trees/VZ_TreePopulation.h"

#include <string_view>

#include "features/VZ_AreaPopulation.h"
#include "foundation/VZ_Random.h"
#include "platform/VZPlatformText.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {
void* FindTree(const WCHAR* szName)
{
    Zorvik2SpeedTreeEngine* pxEngine = TGlobal<Zorvik2SpeedTreeEngine>::Get();
    if (!pxEngine || !IsTreeModelName(szName)) return nullptr;
    return pxEngine->FindOrLoadModel(szName);
}

// Returns null without an engine or a model. The model must be a pointer FindTree gave out, since
// it is cast back unchecked.
VZ_Entity* PlaceTree(void* pxModel, VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, bool bGrass)
{
    Zorvik2SpeedTreeEngine* pxEngine = TGlobal<Zorvik2SpeedTreeEngine>::Get();
    if (!pxEngine || !pxModel) return nullptr;
    TreePlacement xPlacement;
    xPlacement.pxRegistry = pxRegistry;
    xPlacement.afPosition[0] = vPosition.x;
    xPlacement.afPosition[1] = vPosition.y;
    xPlacement.afPosition[2] = vPosition.z;
    // A new instance draws its wind phase; the law's sequence must not see that draw.
    const VZ_RandomSequenceKeeper keepSequence;
    auto* pxTree = static_cast<SpeedTreeObject*>(pxModel);
    return bGrass ? pxEngine->PlaceGrassTree(pxTree, xPlacement) : pxEngine->PlaceTree(pxTree, xPlacement);
}

// A null model leaves the box untouched; otherwise the box is written even when the result is
// false for being empty in x.
bool TreeBounds(void* pxModel, VZ_AABB* pxBox)
{
    const auto* pxTree = static_cast<const SpeedTreeObject*>(pxModel);
    if (!pxTree) return false;
    *pxBox = VZ_AABB(VZ_Vector3(pxTree->m_afMin[0], pxTree->m_afMin[1], pxTree->m_afMin[2]),
                     VZ_Vector3(pxTree->m_afMax[0], pxTree->m_afMax[1], pxTree->m_afMax[2]));
    return !pxBox->IsEmptyX();
}
}  // namespace

bool IsTreeModelName(const WCHAR* szName)
{
    if (!szName) return false;
    const std::u16string_view sName(szName);
    // For a shorter name size() - 4 would wrap round and substr would throw.
    if (sName.size() < 4) return false;
    const std::u16string_view sEnd = sName.substr(sName.size() - 4);
    const char16_t acWanted[] = u".VZM";
    // Compares four characters and leaves out the terminator: "Oak.vzm" passes, "OAK.SPT" fails at
    // the S.
    for (size_t i = 0; i < 4; ++i)
        if (Platform::WideToUpper(sEnd[i]) != acWanted[i]) return false;
    return true;
}

void InstallTreePopulationHooks()
{
    VZ_PopulateTreeHooks& xHooks = PopulateTreeHooks();
    xHooks.pfnFind = &FindTree;
    xHooks.pfnPlace = &PlaceTree;
    xHooks.pfnBounds = &TreeBounds;
}
}  // namespace VZR
