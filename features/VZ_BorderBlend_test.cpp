// Border and blend lines derived from a source line: their outlines, band strip, links after
// loading, picking and records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/VZ_BlendLine.h"
#include "features/VZ_BlendLine_SaveData.h"
#include "features/VZ_Border.h"
#include "features/VZ_Border_SaveData2.h"
#include "features/VZ_LineTestSupport.h"
#include "features/VZ_AreaPopulation.h"
#include "features/VZ_OutlinePolygon.h"
#include "foundation/VZ_ResourceList.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZTestFolders.h"

namespace VZR {
namespace {
using LineTest::AddPoints;

// The walk is bounded by the point count, not by a null link, so it ends even if the chain is
// circular.
std::vector<VZ_Vector3> Points(const VZ_Line& xLine)
{
    std::vector<VZ_Vector3> av;
    const VZ_LinePoint* p = xLine.GetFirstPoint();
    for (UINT i = 0; i < xLine.GetPointCount(); ++i, p = p->next) av.push_back(p->Position());
    return av;
}

// Heights are not compared, only x and z. The size check comes first because a mismatch leaves
// this helper before the loop can index past the shorter list; the calling test still carries on.
void ExpectPoints(const VZ_Line& xLine, const std::vector<VZ_Vector3>& avExpected)
{
    const std::vector<VZ_Vector3> av = Points(xLine);
    ASSERT_EQ(av.size(), avExpected.size());
    for (size_t i = 0; i < av.size(); ++i) {
        EXPECT_NEAR(av[i].x, avExpected[i].x, 1e-4f) << i;
        EXPECT_NEAR(av[i].z, avExpected[i].z, 1e-4f) << i;
    }
}

// An open source of n points gives 2n: one side in source order, then the other side backwards. At
// the corner (10, 0) the inner side meets at (9, 1) and the outer at (11, -1).
TEST(Border, OutlinesOfOpenAndClosedSources)
{
    // A unit step along the averaged normal of two perpendicular edges has components of
    // sqrt(0.5), about 0.707, so corner (0, 0) moves to (-0.707, -0.707); a mitre would reach (-1,
    // -1).
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* what;
        int closed;
        std::vector<std::pair<float, float>> source;
        std::vector<VZ_Vector3> expected;
    } cases[] = {
        {"segment", 0, {{0, 0}, {10, 0}}, {{0, 0, 1}, {10, 0, 1}, {10, 0, -1}, {0, 0, -1}}},
        {"collinear",
         0,
         {{0, 0}, {5, 0}, {10, 0}},
         {{0, 0, 1}, {5, 0, 1}, {10, 0, 1}, {10, 0, -1}, {5, 0, -1}, {0, 0, -1}}},
        {"mitred corner",
         0,
         {{0, 0}, {10, 0}, {10, 10}},
         {{0, 0, 1}, {9, 0, 1}, {9, 0, 10}, {11, 0, 10}, {11, 0, -1}, {0, 0, -1}}},
        // A closed square of winding 1 grows along its diagonals (not mitred).
        {"square",
         1,
         {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
         {{-r, 0, -r}, {-r, 0, 10 + r}, {10 + r, 0, 10 + r}, {10 + r, 0, -r}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VZ_Line xSource(nullptr, c.closed, c.closed);
        for (const auto& p : c.source) xSource.AddPoint(VZ_Vector3(p.first, 0.0f, p.second));
        xSource.Rebuild(0);
        // No Rebuild is called on the border, so its constructor must build the outline. Being
        // declared after the source, it is destroyed first, while the source still exists.
        VZ_Border xBorder(nullptr, &xSource, 1.0f);
        EXPECT_EQ(xBorder.GetType(), VZ_ENTITY_TYPE_BORDER);
        EXPECT_EQ(xSource.GetBorderLine(), &xBorder);
        ExpectPoints(xBorder, c.expected);
    }
}

TEST(Border, PickingScalingAndLinksAfterLoading)
{
    TestSupport::ScopedTempFolder folder("vz-border");
    const std::u16string path = Platform::ToUtf16(folder.Join("b.bin"));
    VZ_EntityRegistry xRegistry(0);
    auto* pxSource = new VZ_Line(&xRegistry, 1, 1);
    AddPoints(*pxSource, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    auto* pxBorder = new VZ_Border(&xRegistry, pxSource, 2.0f);
    // The record's default is 0, so reading back 1 shows that the field went through the file.
    pxBorder->m_iGrassEnabled = 1;

    float t = 0;
    // From y = 10 down to the line at y = 0 gives t = 10. At x = -1 the ray lands between the
    // source's edge at 0 and the outline at about -1.41; at the square's centre it must miss, as
    // the source's inside is not picked.
    EXPECT_EQ(pxBorder->RayIntersect(VZ_Vector3(-1, 10, 5), VZ_Vector3(0, -1, 0), &t, 0), pxBorder);
    EXPECT_FLOAT_EQ(t, 10.0f);
    EXPECT_EQ(pxBorder->RayIntersect(VZ_Vector3(5, 10, 5), VZ_Vector3(0, -1, 0), &t, 0), nullptr);

    // Moving a source point rebuilds the border through the source's notification.
    pxSource->GetFirstPoint()->x = -4;
    // The coordinate was written directly, so the test rebuilds the source and sends the
    // notification itself. The averaged normal is now about (-0.83, -0.56); at width 2 it takes x
    // from -4 to about -5.66.
    pxSource->Rebuild(0);
    pxSource->NotifyDependents(LINE_NOTIFY_POINT_MOVED, pxSource, nullptr);
    EXPECT_LT(Points(*pxBorder)[0].x, -5.0f);

    {
        VZ_FileStream xOut;
        ASSERT_TRUE(xOut.OpenWrite(path.c_str()));
        EXPECT_EQ(pxBorder->Save(&xOut), 1);
        ASSERT_TRUE(xOut.Close());
    }
    VZ_FileStream xIn;
    ASSERT_TRUE(xIn.OpenRead(path.c_str()));
    // The source is still only an identifier at this stage, so the loaded border has its width and
    // grass setting but no points.
    VZ_Border* pxLoaded = VZ_Border::Load(&xIn, nullptr);
    ASSERT_NE(pxLoaded, nullptr);
    EXPECT_EQ(pxLoaded->GetPointCount(), 0u);
    EXPECT_EQ(pxLoaded->GetBorderSource(), nullptr);
    EXPECT_FLOAT_EQ(pxLoaded->m_fWidth, 2.0f);
    EXPECT_EQ(pxLoaded->m_iGrassEnabled, 1);
    delete pxBorder;  // the source's back-link is cut
    EXPECT_EQ(pxSource->GetBorderLine(), nullptr);
    xRegistry.Add(pxLoaded);
    pxLoaded->ResolveSourceLink(&xRegistry);
    EXPECT_EQ(pxLoaded->GetBorderSource(), pxSource);
    pxSource->NotifyDependents(LINE_NOTIFY_REBUILT, pxSource, nullptr);
    EXPECT_EQ(pxLoaded->GetPointCount(), 4u);

    pxLoaded->ScaleAboutCentroid(2.0f);
    EXPECT_FLOAT_EQ(pxLoaded->m_fWidth, 4.0f);

    // A null source identifier leaves the border without a source.
    VZ_Border_SaveData2 xRecord;
    VZ_Border xOrphan(nullptr, xRecord);
    xOrphan.ResolveSourceLink(&xRegistry);
    EXPECT_EQ(xOrphan.GetBorderSource(), nullptr);
    // Rebuilding without a source has to end in an empty outline, not in a read through the null
    // pointer.
    xOrphan.Rebuild(0);
    EXPECT_EQ(xOrphan.GetPointCount(), 0u);
}

TEST(Border, ABorderThatEmptiesTellsItsOwnBorder)
{
    // A border of a border: when the first loses its source's outline, the second follows.
    VZ_Line xSource(nullptr, 0, 0);
    AddPoints(xSource, {{0, 0}, {10, 0}});
    VZ_Border xInner(nullptr, &xSource, 1.0f);
    VZ_Border xOuter(nullptr, &xInner, 1.0f);
    ASSERT_EQ(xInner.GetPointCount(), 4u);
    ASSERT_GT(xOuter.GetPointCount(), 0u);

    // One point is left, which spans no segment, so the inner border has nothing to surround. Only
    // the source notifies here; the outer border has to learn of the change through the inner one.
    xSource.RemovePoint(xSource.GetLastPoint());
    xSource.NotifyDependents(LINE_NOTIFY_REBUILT, &xSource, nullptr);
    EXPECT_EQ(xInner.GetPointCount(), 0u);
    EXPECT_EQ(xOuter.GetPointCount(), 0u);
}

TEST(Border, LinksThatFormARingDoNotRecurse)
{
    VZ_Border a(nullptr), b(nullptr);
    LineTest::AddPoints(a, {{0, 0}, {0, 10}, {10, 10}});
    a.SetSourceLine(&b);
    b.SetSourceLine(&a);
    // Success means only that both calls return: if each rebuild set off the other without a stop,
    // the stack would run out.
    a.Rebuild(0);
    b.Rebuild(0);
    SUCCEED();
}

TEST(BlendLine, BandAroundAClosedSource)
{
    VZ_Line xSource(nullptr, 1, 1);
    AddPoints(xSource, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    VZ_BlendLine xBlend(nullptr, &xSource, 2.0f);
    EXPECT_EQ(xBlend.GetType(), VZ_ENTITY_TYPE_BLEND_LINE);
    EXPECT_EQ(xSource.GetBlendLine(), &xBlend);
    // Each ring repeats its first corner to close the strip: 4 + 1 outer and 4 + 1 inner points
    // make 10. The four sides are quads of two triangles each, hence 24 indices.
    EXPECT_EQ(xBlend.GetPointCount(), 10u);
    EXPECT_EQ(xBlend.GetOuterCount(), 5u);
    EXPECT_EQ(xBlend.GetBandIndices().size(), 24u);  // 8 triangles
    const std::vector<VZ_Vector3> av = Points(xBlend);
    // Inner ring: the source's first point, then its last, ..., and the first again.
    EXPECT_EQ(av[5].x, 0.0f);
    EXPECT_EQ(av[5].z, 0.0f);
    EXPECT_EQ(av[6].x, 10.0f);
    EXPECT_EQ(av[6].z, 0.0f);
    EXPECT_EQ(av[9].x, 0.0f);
    // Outside of the band v = 1, on the source v = 0; L = 40, k = 41: u ends at 41.
    const auto& band = xBlend.GetBandVertices();
    EXPECT_EQ(band[0].v, 1.0f);
    EXPECT_EQ(band[7].v, 0.0f);
    // This case and the 2.5 m one below both fit k = floor(L) + 1: 40 gives 41 and 2.5 gives 3.
    EXPECT_NEAR(band[9].u, 41.0f, 1e-3f);
    // The rings run in opposite directions, so outer vertex i faces inner vertex 9 - i: 0 shares
    // its u with 9, and 4 with 5.
    EXPECT_NEAR(band[0].u, 41.0f, 1e-3f);  // opposite the last inner vertex
    EXPECT_NEAR(band[4].u, 0.0f, 1e-6f);

    // The band's triangles near a box, for the terrain's area meshes.
    VZ_OutlinePolygon xPolygon;
    xPolygon.m_pxOwnerLine = &xBlend;
    VZ_OutlineTriangleSet xSet;
    xPolygon.SetBlendUV(VZ_AABB(VZ_Vector3(-5, -1, -5), VZ_Vector3(15, 1, 15)), xSet);
    EXPECT_EQ(xSet.m_pxOwnerLine, &xBlend);
    EXPECT_EQ(xSet.m_xTriangles.size(), 8u);
    VZ_OutlineTriangleSet xNear;
    // The box spans x from -1.2 to -1 and z from 4 to 6, beside one side of the square only, so
    // just that side's two triangles are expected.
    xPolygon.SetBlendUV(VZ_AABB(VZ_Vector3(-1.2f, -1, 4), VZ_Vector3(-1, 1, 6)), xNear);
    EXPECT_EQ(xNear.m_xTriangles.size(), 2u);
    // The plain source has no band of its own, so nothing is collected although a blend line is
    // attached to it.
    xPolygon.m_pxOwnerLine = &xSource;
    VZ_OutlineTriangleSet xNone;
    xPolygon.SetBlendUV(VZ_AABB(VZ_Vector3(-5, -1, -5), VZ_Vector3(15, 1, 15)), xNone);
    EXPECT_TRUE(xNone.m_xTriangles.empty());

    float t = 0;
    EXPECT_EQ(xBlend.RayIntersect(VZ_Vector3(-1, 5, 5), VZ_Vector3(0, -1, 0), &t, 0), &xBlend);
    EXPECT_EQ(xBlend.RayIntersect(VZ_Vector3(5, 5, 5), VZ_Vector3(0, -1, 0), &t, 0), nullptr);
    xBlend.ScaleAboutCentroid(0.5f);
    EXPECT_FLOAT_EQ(xBlend.m_fWidth, 1.0f);
}

TEST(BlendLine, WholeRepeatsAndOpenSources)
{
    // A source of length 2.5 m: k = 3, u runs 0 to 3 around the inner ring.
    VZ_Line xSource(nullptr, 1, 1);
    AddPoints(xSource, {{0, 0}, {0, 1}, {0.5f, 0.5f}});
    // This triangle serves only to measure: 1 + 2 * 0.7071 is about 2.414. Scaling it by s, about
    // 1.036, keeps the shape and gives the length 2.5.
    const float L = xSource.GetLength();
    VZ_Line xTriangle(nullptr, 1, 1);
    const float s = 2.5f / L;
    AddPoints(xTriangle, {{0, 0}, {0, s}, {0.5f * s, 0.5f * s}});
    ASSERT_NEAR(xTriangle.GetLength(), 2.5f, 1e-4f);
    VZ_BlendLine xBlend(nullptr, &xTriangle, 0.2f);
    const auto& band = xBlend.GetBandVertices();
    EXPECT_NEAR(band[xBlend.GetPointCount() - 1].u, 3.0f, 1e-3f);

    VZ_Line xOpen(nullptr, 0, 0);
    AddPoints(xOpen, {{0, 0}, {10, 0}, {10, 10}});
    VZ_BlendLine xNone(nullptr, &xOpen, 1.0f);
    EXPECT_EQ(xNone.GetPointCount(), 0u);
}

TEST(BlendLine, RecordAndSourceAfterLoading)
{
    TestSupport::ScopedTempFolder folder("vz-blend");
    const std::u16string path = Platform::ToUtf16(folder.Join("b.bin"));
    VZ_EntityRegistry xRegistry(0);
    auto* pxSource = new VZ_Line(&xRegistry, 1, 1);
    AddPoints(*pxSource, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    // The source has to be in the registry, where the loaded line looks it up; the blend line is
    // saved without being in one.
    VZ_BlendLine xBlend(nullptr, pxSource, 1.5f);
    {
        VZ_FileStream xOut;
        ASSERT_TRUE(xOut.OpenWrite(path.c_str()));
        EXPECT_EQ(xBlend.Save(&xOut), 1);
        ASSERT_TRUE(xOut.Close());
    }
    VZ_FileStream xIn;
    ASSERT_TRUE(xIn.OpenRead(path.c_str()));
    std::unique_ptr<VZ_BlendLine> pxLoaded(VZ_BlendLine::Load(&xIn, nullptr));
    ASSERT_NE(pxLoaded, nullptr);
    EXPECT_EQ(pxLoaded->GetID(), xBlend.GetID());
    EXPECT_FLOAT_EQ(pxLoaded->m_fWidth, 1.5f);
    EXPECT_EQ(std::u16string(pxLoaded->m_awcBlendTexture), u"Default Blend.tga");
    pxLoaded->ResolveSourceLink(&xRegistry);
    EXPECT_EQ(pxLoaded->GetBlendSource(), pxSource);
    pxLoaded->Rebuild(0);
    EXPECT_EQ(pxLoaded->GetPointCount(), 10u);
    pxLoaded->SetSourceLine(nullptr);
}
// A published course carries what a line needs beyond its template: the blend texture of a
// blend line, and the model of the grass objects its area grows at play.
TEST(BlendLine, ResourcesTravelWithTheLine)
{
    VZ_Line xSource(nullptr, 1, 1);
    AddPoints(xSource, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    VZ_BlendLine xBlend(nullptr, &xSource, 2.0f);
    VZ_ResourceList xList;
    xBlend.CollectResources(&xList);
    const auto& xTextures = xList.Entries(VZ_ResourceList::kTextures);
    ASSERT_EQ(xTextures.size(), 1u);
    EXPECT_EQ(std::u16string(xTextures[0].path), u"Default Blend.tga");

    const VZ_PopulateTreeHooks xSaved = PopulateTreeHooks();
    PopulateTreeHooks().pfnFind = [](const WCHAR*) -> void* { return nullptr; };
    Platform::WideCopy(xSource.m_szGrassObjectPath, MAX_PATH, u"Trees\\OAK.VZM");
    // The path is already set while grass objects are off, so the empty list shows that the switch
    // decides, not the path.
    VZ_ResourceList xOff;
    xSource.CollectResources(&xOff);
    EXPECT_TRUE(xOff.Entries(VZ_ResourceList::kTrees).empty());  // grass objects off
    xSource.m_iGrassObjectsEnabled = 1;
    VZ_ResourceList xOn;
    xSource.CollectResources(&xOn);
    const auto& xTrees = xOn.Entries(VZ_ResourceList::kTrees);
    ASSERT_EQ(xTrees.size(), 1u);
    const std::u16string sTree(xTrees[0].path);
    // Only the last 13 characters, the length of the name set above, are compared, so a folder in
    // front of it is allowed.
    EXPECT_EQ(sTree.substr(sTree.size() - 13), u"Trees\\OAK.VZM");
    PopulateTreeHooks() = xSaved;
    xBlend.SetSourceLine(nullptr);
}
}  // namespace
}  // namespace VZR
