/*
 * Scatters a line's grass objects over its area, removes them again, and reports the files they
 * need to a resource list. The stored path decides between a tree, reached through the tree hooks,
 * and an object model from the model manager. Scattering passes the line along as owner, and
 * removal picks out placed entities by that owner pointer. Both do nothing while grass objects are
 * disabled or the line has no registry.
 */
#include <vector>

#include "features/VZ_AreaPopulation.h"
#include "features/VZ_BaseTemplate.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_StoredName.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"

namespace VZR {

void VZ_Line::CollectResources(VZ_ResourceList* pxList)
{
    if (!pxList) return;
    // The template's resources are added even when the grass objects are off or their path is
    // refused.
    if (m_pxTemplate) m_pxTemplate->CollectResources(pxList);
    // The grass objects are only scattered at play, so their model travels with the line.
    if (!m_iGrassObjectsEnabled || !StoredName::IsBareRelative(m_szGrassObjectPath)) return;
    const size_t uLength = Platform::WideLength(m_szGrassObjectPath);
    // The length test keeps the pointer from starting before the text; case is ignored, so
    // "fern.vzm" also counts as a tree.
    const bool bTreeName = uLength >= 4 && Platform::WideCompareNoCase(m_szGrassObjectPath + uLength - 4, u".VZM") == 0;
    if (bTreeName && PopulateTreeHooks().pfnFind) {
        WCHAR acPath[MAX_PATH];
        Platform::FormatWideBuffer(acPath, MAX_PATH, u"%s\\%s", PlacedServices().m_sObjectsFolder.c_str(),
                                   m_szGrassObjectPath);
        pxList->AddTreeFile(acPath, 0, 0);
        return;
    }
    VZ_ModelManager* pxManager = TGlobal<VZ_ModelManager>::Get();
    if (!pxManager) return;
    VZ_Model* pxModel = pxManager->GetInFolder(m_szGrassObjectPath, PlacedServices().m_sObjectsFolder.c_str(), 0);
    if (!pxModel) return;
    pxList->AddObject(pxModel, 0);
    pxModel->ReleaseReference();  // the look-up's reference
}

int VZ_Line::ScatterGrassObjects()
{
    if (!m_iGrassObjectsEnabled || !GetRegistry() || !StoredName::IsBareRelative(m_szGrassObjectPath)) return 0;
    // A tree name makes grass trees; anything else is an object model.
    const VZ_PopulateTreeHooks& xTrees = PopulateTreeHooks();
    // Here the hook's answer decides, not the file ending: a name it does not find is tried as a
    // model.
    void* pxTree = xTrees.pfnFind ? xTrees.pfnFind(m_szGrassObjectPath) : nullptr;
    VZ_ModelManager* pxManager = TGlobal<VZ_ModelManager>::Get();
    VZ_Model* pxModel = nullptr;
    if (!pxTree && pxManager)
        pxModel = pxManager->GetInFolder(m_szGrassObjectPath, PlacedServices().m_sObjectsFolder.c_str(), 0);
    if (!pxModel && !pxTree) return 0;
    VZ_SimpleLine xOutline(*this);
    // Closed on the separate outline only, so an open line can be populated and keeps its own
    // flag.
    xOutline.m_iClosed = 1;
    VZ_PopulateParams x;
    // Borrowed from this scope, so the outline must outlive the PopulateArea call.
    x.pxOutline = &xOutline;
    x.pxRegistry = GetRegistry();
    x.pxModel = pxModel;
    x.pxTree = pxTree;
    x.pszModelName = m_szGrassObjectPath;
    x.fSpacingMin = m_fGrassObjectMinSpacing;
    x.fSpacingMax = m_fGrassObjectMaxSpacing;
    x.fScaleMin = m_fGrassObjectMinScale;
    x.fScaleMax = m_fGrassObjectMaxScale;
    x.iSizeRelative = 1;
    x.iGrass = 1;
    x.pxOwnerLine = this;
    x.iUseRunningGenerator = 0;
    x.iSeed = m_iGrassObjectSeed;
    const int iMade = PopulateArea(x);
    if (pxModel) pxModel->ReleaseReference();  // the request's reference; each object holds its own
    return iMade;
}

int VZ_Line::RemoveGrassObjects()
{
    VZ_EntityRegistry* pxRegistry = GetRegistry();
    if (!m_iGrassObjectsEnabled || !pxRegistry) return 0;
    VZ_EntityRegistry* pxPlaced = pxRegistry->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false);
    if (!pxPlaced) return 0;
    // Collected first: deleting unfiles the entity from the list being walked.
    std::vector<VZ_Entity*> xOwn;
    const std::vector<VZ_Entity*>& xAll = pxPlaced->GetEntities();
    for (auto it = xAll.rbegin(); it != xAll.rend(); ++it)
        if (auto* pxPlaced = dynamic_cast<VZ_PlacedEntity*>(*it); pxPlaced && pxPlaced->m_pxOwnerLine == this)
            xOwn.push_back(pxPlaced);
    // Only this line's objects were collected, so those of other lines and hand-placed ones stay.
    for (VZ_Entity* pxEntity : xOwn) delete pxEntity;
    return static_cast<int>(xOwn.size());
}
}  // namespace VZR
