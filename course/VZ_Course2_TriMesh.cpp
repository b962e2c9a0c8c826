// The terrain's triangle meshes in the course file and their preparation at play start.
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTriMeshLinks.h"
#include "course/VZ_CupRing.h"
#include "course/VZ_WaterManager.h"
#include "features/VZ_AreaMeshBuilder.h"
#include "features/VZ_SimpleLine.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TriMesh.h"
#include "terrain/VZ_TriMesh_SaveData.h"

namespace VZR {
namespace {
// The cup ring round a pin as an outline of winding 1, at the terrain's height.
void CupOutline(const VZ_QTNode* pxTerrain, const VZ_Vector3& vPin, VZ_OutlinePolygon& xOut)
{
    VZ_Vector3 P = vPin;
    if (pxTerrain) P.y = pxTerrain->GetHeight(P.x, P.z);
    VZ_SimpleLine xRing;
    AddCupRing(P, xRing);
    xOut.AddFromIntegers(xRing);
    if (xOut.GetWinding() == 2) xOut.Reverse();
    for (VZ_OutlineVertex& v : xOut.m_xVertices) {
        v.position.y = P.y;
        v.normal = VZ_Vector3(0.0f, 1.0f, 0.0f);
    }
}
}  // namespace

void VZ_Course2::CollectCupOutlines(std::vector<VZ_AreaPolygon>& xOut) const
{
    // Every pin, not only the played ones: the cup of whichever pin a round chooses must find
    // the ring already cut into the mesh, since play only removes whole triangles.
    for (const auto& pxHole : m_xHoles) {
        for (const PinRecord& xPin : pxHole->m_xPins) {
            VZ_AreaPolygon& xArea = xOut.emplace_back();
            CupOutline(GetTerrain(), xPin.vPosition, xArea.xPolygon);
        }
    }
}

void VZ_Course2::CollectCupCutouts(std::vector<VZ_TriMeshCutPolygon>& xOut) const
{
    for (const auto& pxHole : m_xHoles) {
        for (const PinRecord& xPin : pxHole->m_xPins) {
            if (!xPin.pxCup) continue;
            VZ_OutlinePolygon xRing;
            CupOutline(GetTerrain(), xPin.vPosition, xRing);
            VZ_TriMeshCutPolygon& xCut = xOut.emplace_back();
            for (const VZ_OutlineVertex& v : xRing.m_xVertices) xCut.xPoints.push_back(v.position);
            xCut.xBounds.m_vMin = xPin.vPosition + VZ_Vector3(-kCupRadius, 0.0f, -kCupRadius);
            xCut.xBounds.m_vMax = xPin.vPosition + VZ_Vector3(kCupRadius, 0.0f, kCupRadius);
        }
    }
}

INT VZ_Course2::WriteTriMesh(VZ_FileStream* pxStream)
{
    LogMessage(u"Creating triangle mesh\n");
    VZ_QTNode* pxTerrain = GetTerrain();
    int iTotal = 0;
    if (pxTerrain) pxTerrain->CountMeshNodes(kMeshNodeSize, iTotal);
    if (m_pxProgress) m_pxProgress->BeginStage(iTotal);

    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kTriMesh);
    const DWORD dwCountAt = pxStream->Tell();
    DWORD dwCount = 0;
    pxStream->Write(&dwCount, 4);
    if (pxTerrain) {
        std::vector<VZ_AreaPolygon> xAreas;
        CollectAreaPolygons(xAreas);
        CollectCupOutlines(xAreas);
        // The water lines' triangles come anew from the cutting; a course without water lines
        // keeps the water mesh it was loaded with.
        VZ_WaterManager* pxWater = TGlobal<VZ_WaterManager>::Get();
        for (const VZ_AreaPolygon& xArea : xAreas) {
            if (pxWater && xArea.pxOwner && xArea.pxOwner->GetType() == VZ_ENTITY_TYPE_WATER_LINE) {
                pxWater->Clear();
                break;
            }
        }
        VZ_CourseTriMeshLinks xLinks(*this);
        UpdateWorldBounds();  // the nodes beyond the boundary's box get no mesh
        VZ_AreaMeshBuilder xBuilder(xLinks, GetOwnBounds());
        int iWritten = 0;
        xBuilder.BuildNodeMesh(*pxTerrain, xAreas, kMeshNodeSize, m_pxProgress, iTotal, iWritten, *pxStream);
        dwCount = static_cast<DWORD>(iWritten);
    }
    const DWORD dwEnd = pxStream->Tell();
    pxStream->Seek(dwCountAt);
    pxStream->Write(&dwCount, 4);
    pxStream->Seek(dwEnd);
    WriteSectionEnd(pxStream, dwStart, CourseSection::kTriMesh);
    if (m_pxProgress) m_pxProgress->EndStage();
    // The meshes live in the file only; a course read with meshes no longer holds them.
    if (pxTerrain) pxTerrain->FreeTriMeshes();
    m_bTriMeshesRead = false;
    LogMessage(u"Triangle mesh finished\n");
    return 1;
}

bool VZ_Course2::ReadTriMesh(VZ_FileStream* pxStream, DWORD dwEnd)
{
    if (pxStream->Tell() + 4 > dwEnd) return false;
    DWORD dwCount = 0;
    if (pxStream->Read(&dwCount, 4) != 4) return false;
    if (dwCount == 0) return true;
    DWORD uBytesLeft = dwEnd - pxStream->Tell();
    // Every mesh takes at least its record: a count beyond that is damage.
    if (!m_pxTerrain || dwCount > uBytesLeft / VZ_TriMesh_SaveData::kSize) return false;
    VZ_TriMesh_SaveData xRecord;
    if (!xRecord.Read(pxStream)) return false;
    uBytesLeft -= VZ_TriMesh_SaveData::kSize;
    VZ_CourseTriMeshLinks xLinks(*this);
    VZ_AABB xBox;
    m_pxTerrain->GetBounds(xBox);
    VZ_AreaMeshBuilder xReader(xLinks, xBox);
    int iRemaining = static_cast<int>(dwCount);
    // The meshes step a stage of their own: one step each on the sections' stage would run the
    // load's bar to its end as soon as this section starts.
    if (m_pxProgress) m_pxProgress->BeginStage(static_cast<int>(dwCount));
    const bool bOk = xReader.ReadNodeMeshes(*m_pxTerrain, *pxStream, iRemaining, xRecord, uBytesLeft, m_pxProgress);
    if (m_pxProgress) m_pxProgress->EndStage();
    // A record that matches no node leaves meshes unread: the section does not fit this terrain.
    if (!bOk || iRemaining != 0) {
        m_pxTerrain->FreeTriMeshes();
        return false;
    }
    m_bTriMeshesRead = true;
    return true;
}

void VZ_Course2::BuildTerrainMeshes()
{
    m_uMeshVertexBytes = m_uMeshIndexBytes = 0;
    VZ_QTNode* pxTerrain = GetTerrain();
    if (!pxTerrain) return;
    std::vector<VZ_TriMeshCutPolygon> xCutouts;
    CollectCupCutouts(xCutouts);
    pxTerrain->VisitMeshNodes(kMeshNodeSize, [&](VZ_TriMesh* pxMesh) {
        if (pxMesh) pxMesh->PrepareGeometry(m_uMeshVertexBytes, m_uMeshIndexBytes, &xCutouts);
    });
}
}  // namespace VZR
