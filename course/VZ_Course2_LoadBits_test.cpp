// Loading the sample course keeps its bits: every terrain vertex (position and normal) and every
// triangle mesh's vertices, indices and batch ranges hash to the figure the field-by-field
// reader and the per-node normal pass run in place gave (the load runs it beside the reading);
// every line's point ring (in order) and every blend band to the figure of the load that rebuilt
// each blend line once per notice. A second load over the first gives the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "features/VZ_BlendLine.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_TriMeshGeometry.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TriMesh.h"

namespace VZR {
namespace {

struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    }
};

void AddNode(const VZ_QTNode* pxNode, Hash& xHash, size_t& uMeshes)
{
    for (const VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
        xHash.Add(&pxVertex->m_vPosition, sizeof(VZ_Vector3));
        xHash.Add(&pxVertex->m_vNormal, sizeof(VZ_Vector3));
    }
    if (pxNode->m_pxTriMesh != nullptr) {
        const VZ_TriMeshGeometry& g = pxNode->m_pxTriMesh->GetGeometry();
        xHash.Add(g.m_xVertices.data(), g.m_xVertices.size() * sizeof(VZ_TriMeshVertex));
        xHash.Add(g.m_xIndices.data(), g.m_xIndices.size() * sizeof(DWORD));
        for (const VZ_TriMeshBatch& b : g.m_xSurfaces) {
            xHash.Add(&b.uStartIndex, 4);
            xHash.Add(&b.uIndexCount, 4);
        }
        ++uMeshes;
    }
    if (pxNode->HasChildren())
        for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) AddNode(pxChild, xHash, uMeshes);
}

void CollectRanges(const VZ_QTNode* pxNode, std::vector<SHORT>& xOut)
{
    xOut.push_back(pxNode->m_sMinHeight);
    xOut.push_back(pxNode->m_sMaxHeight);
    if (pxNode->HasChildren())
        for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) CollectRanges(pxChild, xOut);
}

// Every line's type, point ring from its first point and, for blend lines, band vertices and
// indices: the order matters (which build of a blend line is kept, and whether it was reversed).
uint64_t LineHash(const VZ_Course2& xCourse)
{
    Hash xHash;
    for (const VZ_Line* pxLine : xCourse.GetLines()) {
        const INT iType = pxLine->GetType();
        const UINT uCount = pxLine->GetPointCount();
        xHash.Add(&iType, sizeof iType);
        xHash.Add(&uCount, sizeof uCount);
        const VZ_LinePoint* p = pxLine->GetFirstPoint();
        for (UINT i = 0; i < uCount; ++i, p = p->next) xHash.Add(&p->x, 3 * sizeof(float));
        if (iType == VZ_ENTITY_TYPE_BLEND_LINE) {
            const auto* pxBlend = static_cast<const VZ_BlendLine*>(pxLine);
            xHash.Add(pxBlend->GetBandVertices().data(),
                      pxBlend->GetBandVertices().size() * sizeof(VZ_BlendLine::BandVertex));
            xHash.Add(pxBlend->GetBandIndices().data(), pxBlend->GetBandIndices().size() * sizeof(WORD));
        }
    }
    return xHash.h;
}

TEST(CourseLoadBits, SampleCourseTerrainAndMeshesKeepTheirBits)
{
    VZ_Course2 xCourse;
    // The second load clears the first course as it goes.
    for (const char* pszLoad : {"first load", "over the first"}) {
        SCOPED_TRACE(pszLoad);
        ASSERT_EQ(xCourse.LoadFile(Platform::ToUtf16(VZ_SAMPLE_COURSE).c_str(), COURSE_KIND_PUBLISHED, false),
                  CourseLoadResult::Ok);
        Hash xHash;
        size_t uMeshes = 0;
        AddNode(xCourse.GetTerrain(), xHash, uMeshes);
        EXPECT_GT(uMeshes, 10u);
        EXPECT_EQ(xHash.h, 0x681d175df41db997ull);
        EXPECT_EQ(LineHash(xCourse), 0x2741b740f71c9f12ull);
    }
    // The water markers trace after the load without recomputing the height ranges: every
    // node's range must already be what a fresh pass gives.
    std::vector<SHORT> xLoaded, xFresh;
    CollectRanges(xCourse.GetTerrain(), xLoaded);
    xCourse.GetTerrain()->RecomputeMinMax();
    CollectRanges(xCourse.GetTerrain(), xFresh);
    EXPECT_EQ(xLoaded, xFresh);
}

}  // namespace
}  // namespace VZR
