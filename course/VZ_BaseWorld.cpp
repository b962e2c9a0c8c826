/*
 * Keeps the world's ordered line list and its terrain root, and tears both down. The list owns its
 * lines: the teardown deletes what AddEntity put in, while RemoveEntity and the two moves only
 * change the list. Order matters, since the first line gives the world its bounds. Replacing or
 * freeing the terrain first waits for the normals job, which may still be working on the nodes.
 */
#include "course/VZ_BaseWorld.h"

#include <algorithm>

#include "features/VZ_Line.h"
#include "features/VZ_ParticleSystemTemplate.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_TerrainSection.h"

namespace VZR {
VZ_BaseWorld::VZ_BaseWorld() = default;

VZ_BaseWorld::~VZ_BaseWorld()
{
    VZ_BaseWorld::DeleteAllEntities();
}

void VZ_BaseWorld::DeleteAllEntities()
{
    m_xNormals.Wait();
    std::vector<VZ_Line*> xLines;
    // The list is emptied before the deletes, so a RemoveEntity call made during one finds nothing
    // to erase and cannot upset the loop.
    xLines.swap(m_xLines);
    for (VZ_Line* pxLine : xLines) delete pxLine;
    SetTerrain(nullptr);
    m_xRegistry.Clear();
    m_xParticleTemplates.clear();
    m_xTrees.clear();
    m_xGrassTrees.clear();
    m_xBluePrint = VZ_BluePrintSaveData::Defaults();
}

void VZ_BaseWorld::SetTerrain(VZ_QTNode* pxRoot)
{
    m_xNormals.Wait();
    if (m_pxTerrain && m_pxTerrain != pxRoot) VZ_TerrainSection::FreeTree(m_pxTerrain);
    m_pxTerrain = pxRoot;
}

void VZ_BaseWorld::KeepShowingProgress()
{
    if (m_pxProgress) m_pxProgress->KeepShowing();
}

void VZ_BaseWorld::AddEntity(VZ_Line* pxLine)
{
    if (pxLine) m_xLines.push_back(pxLine);
}

void VZ_BaseWorld::RemoveEntity(VZ_Entity* pxEntity)
{
    m_xLines.erase(std::remove(m_xLines.begin(), m_xLines.end(), pxEntity), m_xLines.end());
}

void VZ_BaseWorld::UpdateWorldBounds()
{
    if (!m_xLines.empty()) SetBounds(m_xLines.front()->GetOwnBounds());
}

VZ_Line* VZ_BaseWorld::FindEntityByID(const VZ_UniqueID& xID) const
{
    for (VZ_Line* pxLine : m_xLines)
        if (pxLine->GetID() == xID) return pxLine;
    return nullptr;
}

VZ_Line* VZ_BaseWorld::PreviousEntity(const VZ_Line* pxLine) const
{
    for (size_t i = 1; i < m_xLines.size(); ++i)
        if (m_xLines[i] == pxLine) return m_xLines[i - 1];
    return nullptr;
}

void VZ_BaseWorld::MoveEntityBefore(VZ_Line* pxLine, VZ_Line* pxReference)
{
    RemoveEntity(pxLine);
    // The search follows the removal because erasing shifts later positions: in A B C, moving A
    // before C leaves B C, then gives B A C.
    auto it = std::find(m_xLines.begin(), m_xLines.end(), pxReference);
    if (it != m_xLines.end()) m_xLines.insert(it, pxLine);
}

void VZ_BaseWorld::MoveEntityAfter(VZ_Line* pxLine, VZ_Line* pxReference)
{
    RemoveEntity(pxLine);
    auto it = std::find(m_xLines.begin(), m_xLines.end(), pxReference);
    if (it != m_xLines.end()) m_xLines.insert(it + 1, pxLine);
}
}  // namespace VZR
