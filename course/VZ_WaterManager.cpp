/*
 * Collects coloured triangles into merged vertex and index lists, and fills one drawable mesh
 * either from those lists or from a stored section. AddTriangle feeds FindOrAddVertex, which keeps
 * the vertex list and the lookup in step. Write rebuilds the mesh through BuildMesh and then
 * stores the lists, while Read goes straight from the stream to the mesh and leaves the lists
 * alone. Neither calls FinishMesh, which is a separate step once the mesh is filled.
 */
#include "course/VZ_WaterManager.h"

#include <cstring>

#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseRecords.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "render/GeometryBuffer.h"

namespace VZR {
namespace {
// Equal as single-precision numbers: +0 and -0 are one value.
DWORD FloatKey(float f)
{
    if (f == 0.0f) f = 0.0f;
    DWORD dw;
    std::memcpy(&dw, &f, 4);
    return dw;
}
}  // namespace

bool VZ_WaterManager::Key::operator==(const Key& o) const
{
    // The key is seven DWORDs without padding, so comparing raw bytes compares exactly the values
    // that KeyHash mixes.
    return std::memcmp(adwBits, o.adwBits, sizeof(adwBits)) == 0;
}

size_t VZ_WaterManager::KeyHash::operator()(const Key& k) const
{
    uint64_t h = 1469598103934665603ull;
    for (DWORD dw : k.adwBits) h = (h ^ dw) * 1099511628211ull;
    return static_cast<size_t>(h);
}

VZ_WaterManager::VZ_WaterManager() = default;
// Defined here because the header only forward-declares GeometryBuffer, and unique_ptr needs the
// complete type to delete it.
VZ_WaterManager::~VZ_WaterManager()
{
    Clear();
}

void VZ_WaterManager::Clear()
{
    ReleaseMesh();
    m_xVertices.clear();
    m_xIndices.clear();
    // The lookup must go with the vertices: an entry left behind would hand out an index into the
    // emptied list.
    m_xLookup.clear();
}

void VZ_WaterManager::ReleaseMesh()
{
    m_pxMesh.reset();
    m_uMeshVertices = 0;
    m_uMeshIndices = 0;
}

void VZ_WaterManager::FinishMesh()
{
    if (!m_pxMesh) return;
    m_pxMesh->FinishVertices();
    m_pxMesh->FinishIndices(2);
}

// Merges only corners whose six floats and colour all match. Two triangles of one colour sharing
// an edge with equal normals give 4 vertices and 6 indices; with different colours they give 6
// vertices.
DWORD VZ_WaterManager::FindOrAddVertex(const float* pfVertex, DWORD dwColour)
{
    Key xKey;
    for (int i = 0; i < 6; ++i) xKey.adwBits[i] = FloatKey(pfVertex[i]);
    xKey.adwBits[6] = dwColour;
    auto it = m_xLookup.find(xKey);
    if (it != m_xLookup.end()) return it->second;
    WaterVertex xVertex;
    std::memcpy(xVertex.afPosition, pfVertex, 12);
    std::memcpy(xVertex.afNormal, pfVertex + 3, 12);
    xVertex.dwColour = dwColour;
    const DWORD dwIndex = static_cast<DWORD>(m_xVertices.size());
    m_xVertices.push_back(xVertex);
    m_xLookup.emplace(xKey, dwIndex);
    return dwIndex;
}

void VZ_WaterManager::AddTriangle(DWORD dwColour, const float* pfA, const float* pfB, const float* pfC)
{
    m_xIndices.push_back(FindOrAddVertex(pfA, dwColour));
    m_xIndices.push_back(FindOrAddVertex(pfB, dwColour));
    m_xIndices.push_back(FindOrAddVertex(pfC, dwColour));
}

void VZ_WaterManager::AddToMesh(const WaterVertex& v)
{
    m_pxMesh->AddPosition({v.afPosition[0], v.afPosition[1], v.afPosition[2]});
    m_pxMesh->AddNormal({v.afNormal[0], v.afNormal[1], v.afNormal[2]});
    m_pxMesh->AddColour(v.dwColour);
    ++m_uMeshVertices;
}

void VZ_WaterManager::BuildMesh()
{
    // AddToMesh counts upwards, so the vertex count has to return to 0 before the vertices are
    // added again.
    ReleaseMesh();
    m_pxMesh = std::make_unique<GeometryBuffer>(256);
    for (const WaterVertex& v : m_xVertices) AddToMesh(v);
    for (DWORD dw : m_xIndices) m_pxMesh->AddIndex(dw);
    m_uMeshIndices = static_cast<UINT>(m_xIndices.size());
}

INT VZ_WaterManager::Write(VZ_FileStream* pxStream)
{
    if (m_xVertices.empty() || m_xIndices.empty()) return 0;
    BuildMesh();
    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kWaterMesh);
    VZ_WaterMeshSaveData xRecord;
    xRecord.m_xData.dwVertexCount = static_cast<DWORD>(m_xVertices.size());
    xRecord.m_xData.dwVertexSize = sizeof(WaterVertex);
    xRecord.m_xData.dwIndexCount = static_cast<DWORD>(m_xIndices.size());
    xRecord.Write(pxStream);
    pxStream->Write(m_xVertices.data(), static_cast<DWORD>(m_xVertices.size() * sizeof(WaterVertex)));
    pxStream->Write(m_xIndices.data(), static_cast<DWORD>(m_xIndices.size() * sizeof(DWORD)));
    WriteSectionEnd(pxStream, dwStart, CourseSection::kWaterMesh);
    return 1;
}

INT VZ_WaterManager::Read(VZ_FileStream* pxStream, DWORD dwEnd)
{
    ReleaseMesh();
    VZ_WaterMeshSaveData xRecord;
    if (!xRecord.Read(pxStream)) return 0;
    const uint64_t uVertices = xRecord.m_xData.dwVertexCount;
    const uint64_t uSize = xRecord.m_xData.dwVertexSize;
    const uint64_t uIndices = xRecord.m_xData.dwIndexCount;
    const DWORD dwPos = pxStream->Tell();
    // Counts are bounded by the section; a vertex needs at least one stored byte.
    if (dwEnd < dwPos || (uVertices && !uSize) || uVertices * uSize + uIndices * 4 > dwEnd - dwPos) return 0;
    m_pxMesh = std::make_unique<GeometryBuffer>(256);
    for (uint64_t i = 0; i < uVertices; ++i) {
        WaterVertex xVertex{};
        // Stored vertices may be shorter or longer than WaterVertex. With a stored size of 24 the
        // position and normal are read and the colour stays 0; with 32, 28 bytes are read and the
        // Seek below passes over the last 4.
        const DWORD dwTake = static_cast<DWORD>(uSize < sizeof(WaterVertex) ? uSize : sizeof(WaterVertex));
        const DWORD dwAt = pxStream->Tell();
        if (pxStream->Read(&xVertex, dwTake) != dwTake) {
            ReleaseMesh();
            return 0;
        }
        // A larger stored vertex: the rest is skipped.
        pxStream->Seek(dwAt + static_cast<DWORD>(uSize));
        AddToMesh(xVertex);
    }
    for (uint64_t i = 0; i < uIndices; ++i) {
        DWORD dwIndex = 0;
        // An index past the vertices would send the drawing outside its buffer.
        if (pxStream->Read(&dwIndex, 4) != 4 || dwIndex >= uVertices) {
            // Drops the half-filled mesh, so a failed read leaves GetMesh null and both counts at
            // 0.
            ReleaseMesh();
            return 0;
        }
        m_pxMesh->AddIndex(dwIndex);
    }
    m_uMeshIndices = static_cast<UINT>(uIndices);
    return 1;
}
}  // namespace VZR
