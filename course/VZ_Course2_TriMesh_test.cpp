// The terrain meshes of a published course: written per 64 m node from the painted areas with
// every pin's cup ring cut in, read back onto their nodes, and cut open at the played cups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_CupRing.h"
#include "course/VZ_GolfTemplate.h"
#include "features/VZ_AreaMeshBuilder.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_HybridParams.h"
#include "features/VZ_LineServices.h"
#include "features/VZ_OutlinePolygon.h"
#include "features/VZ_SimpleLine.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TriMesh.h"
#include "terrain/VZ_TriMesh_SaveData.h"

namespace VZR {
namespace {
using namespace CourseTest;

constexpr float kPi = 3.14159265f;

class CourseTriMesh : public ::testing::Test, public CourseFixture {
protected:
    void SetUp() override
    {
        // As in the game, every new line starts with the default surface (the boundary too).
        SetDefaultLineTemplate(&defaultTemplate);
        course.CreateEmpty();
        // Leaves of 8 m round the hole so that the 64 m mesh nodes hold real fans.
        course.GetTerrain()->RefineUnderBox(VZ_AABB({-200.0f, -1.0f, -100.0f}, {0.0f, 1.0f, 100.0f}), 8.0f);
        VZ_Line* rough = AddArea(-250.0f, -120.0f, 50.0f, 120.0f, Template(u"Rough"));
        VZ_Line* green = AddArea(-100.0f, -10.0f, -70.0f, 20.0f, Template(u"Green"));
        VZ_Line* tee = AddArea(-230.0f, -5.0f, -220.0f, 5.0f, Template(u"Tee"));
        ASSERT_TRUE(rough && green && tee);
        VZ_Hole* hole = course.AddHole(1);
        hole->AddTee(tee);
        hole->m_pxGreen = green;
        hole->AddPin(kPinA);
        hole->AddPin(kPinB)->iDifficulty = 2;
    }

    void TearDown() override { SetDefaultLineTemplate(nullptr); }

    VZ_GolfTemplate* Template(const char16_t* name)
    {
        auto added = std::make_unique<VZ_GolfTemplate>();
        VZ_UniqueID id;
        id.Generate();
        added->SetID(id);
        added->SetName(name);
        return library.Add(std::move(added));
    }

    VZ_Line* AddArea(float x0, float z0, float x1, float z1, VZ_GolfTemplate* surface)
    {
        VZ_HybridParams params;
        params.m_uControlPointCount = 8;
        params.m_vCornerA = {x0, 0.0f, z0};
        params.m_vCornerB = {x1, 0.0f, z1};
        params.m_iClosed = 1;
        params.m_iFilled = 1;
        params.m_iRole = 0;  // a painted area
        params.m_iCanAddRemove = 1;
        auto* line = new VZ_Hybrid(course.GetRegistry(), params);
        course.AddEntity(line);
        line->SetTemplate(surface);
        return line;
    }

    // Surface area (x and z) of the mesh's live triangles whose centroid lies inside the cup
    // ring round p (or anywhere, without a pin).
    static double Area(const VZ_TriMeshGeometry& g, const VZ_Vector3* pin = nullptr)
    {
        std::vector<VZ_Vector3> ring;
        if (pin) {
            VZ_SimpleLine integers;
            AddCupRing(*pin, integers);
            VZ_OutlinePolygon outline;
            outline.AddFromIntegers(integers);
            for (const VZ_OutlineVertex& v : outline.m_xVertices) ring.push_back(v.position);
        }
        auto Inside = [&](float x, float z) {
            bool in = false;
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                if ((ring[i].z > z) != (ring[j].z > z) &&
                    x < (ring[j].x - ring[i].x) * (z - ring[i].z) / (ring[j].z - ring[i].z) + ring[i].x)
                    in = !in;
            return in;
        };
        double area = 0.0;
        for (const VZ_TriMeshBatch& batch : g.m_xSurfaces)
            for (DWORD i = batch.uStartIndex; i + 2 < batch.uStartIndex + batch.uIndexCount; i += 3) {
                const VZ_TriMeshVertex& a = g.m_xVertices[g.m_xIndices[i]];
                const VZ_TriMeshVertex& b = g.m_xVertices[g.m_xIndices[i + 1]];
                const VZ_TriMeshVertex& c = g.m_xVertices[g.m_xIndices[i + 2]];
                if (pin && !Inside((a.x + b.x + c.x) / 3.0f, (a.z + b.z + c.z) / 3.0f)) continue;
                area += 0.5 * std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
            }
        return area;
    }

    const VZ_TriMeshGeometry& MeshAt(VZ_Course2& c, const VZ_Vector3& p)
    {
        VZ_QTNode* node = c.GetTerrain()->FindMeshNode(p.x, p.z);
        EXPECT_NE(node, nullptr);
        EXPECT_EQ(node->GetWidth(), 64.0f);
        return node->m_pxTriMesh->GetGeometry();
    }

    SectionInfo MeshSection(const std::vector<BYTE>& bytes)
    {
        for (const SectionInfo& s : Sections(bytes))
            if (s.dwID == CourseSection::kTriMesh) return s;
        ADD_FAILURE() << "no terrain mesh section";
        return {};
    }

    // Positions are stored to 1/65535 of the node's 64 m: the tiling's area is exact to this.
    static constexpr double kQuantisedArea = 0.2;
    // Both in the mesh node from (-128, 0) to (-64, 64); the second on the edge of two leaves.
    static constexpr VZ_Vector3 kPinA{-86.5f, 0.0f, 3.25f};
    static constexpr VZ_Vector3 kPinB{-80.0f, 0.0f, 5.0f};
    VZ_Course2 course;
};

TEST_F(CourseTriMesh, PublishWritesTheMeshesTheLoadPutsThemBackAndARepublishMatches)
{
    ASSERT_TRUE(course.PublishFile(WidePath("p.VJP").c_str(), 512, 0));
    EXPECT_EQ(course.GetTerrain()->FindMeshNode(kPinA.x, kPinA.z), nullptr);  // a save keeps none
    const std::vector<BYTE> bytes = ReadBytes(Path("p.VJP"));
    const SectionInfo section = MeshSection(bytes);
    const DWORD count = GetWord(bytes, section.dwOffset + 12);
    EXPECT_GT(count, 1u);

    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("p.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    EXPECT_TRUE(loaded.m_bTriMeshesRead);
    std::vector<VZ_QTNode*> nodes;
    loaded.GetTerrain()->CollectMeshNodes(nodes, 0.0f);
    EXPECT_EQ(nodes.size(), count);

    // The node under the green is tiled whole by rough and green, and both cup rings are cut
    // into it: their 18 corners are vertices of the mesh.
    const VZ_TriMeshGeometry& g = MeshAt(loaded, kPinA);
    EXPECT_EQ(g.m_xSurfaces.size(), 2u);  // rough and green
    EXPECT_NEAR(Area(g), 64.0 * 64.0, kQuantisedArea);
    for (const VZ_Vector3& pin : {kPinA, kPinB}) {
        int onRing = 0;
        for (const VZ_TriMeshVertex& v : g.m_xVertices)
            if (std::fabs(std::hypot(v.x - pin.x, v.z - pin.z) - kCupRadius) < 0.002f) ++onRing;
        EXPECT_GE(onRing, 18);
    }

    // Publishing the loaded course cuts the same meshes again, byte for byte.
    ASSERT_TRUE(loaded.PublishFile(WidePath("q.VJP").c_str(), 512, 0));
    const std::vector<BYTE> again = ReadBytes(Path("q.VJP"));
    const SectionInfo second = MeshSection(again);
    ASSERT_EQ(second.dwLength, section.dwLength);
    EXPECT_TRUE(std::equal(bytes.begin() + section.dwOffset, bytes.begin() + section.dwOffset + section.dwLength,
                           again.begin() + second.dwOffset));
    // The editor's file carries none.
    ASSERT_TRUE(course.SaveEditorFile(WidePath("e.VJ2").c_str()));
    for (const SectionInfo& s : Sections(ReadBytes(Path("e.VJ2")))) EXPECT_NE(s.dwID, CourseSection::kTriMesh);
}

// A soft edge round the green: the published meshes carry its band as blend batches over the
// ground beneath (drawn with the green's texture faded by the band's v), the load reads them
// back against the green.
TEST_F(CourseTriMesh, BlendLineBecomesBlendBatchesThatTheLoadReadsBack)
{
    VZ_Hole* hole = course.FindHole(1);
    auto* blend = new VZ_BlendLine(course.GetRegistry(), hole->m_pxGreen, 3.0f);
    course.AddEntity(blend);
    std::vector<VZ_AreaPolygon> areas;
    course.CollectAreaPolygons(areas);
    EXPECT_EQ(areas.back().pxOwner, blend);
    ASSERT_TRUE(course.PublishFile(WidePath("p.VJP").c_str(), 512, 0));

    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("p.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    const VZ_TriMeshGeometry& g = MeshAt(loaded, kPinA);
    ASSERT_EQ(g.m_xBlends.size(), 1u);
    const VZ_TriMeshBlendBatch& batch = g.m_xBlends[0];
    EXPECT_GT(batch.uIndexCount, 0u);
    // Its corners lie on the ground of the node's leaves and carry the band's v from 0 to 1.
    float vMin = 2.0f, vMax = -1.0f;
    for (DWORD i = batch.uStartIndex; i < batch.uStartIndex + batch.uIndexCount; ++i) {
        const VZ_TriMeshVertex& v = g.m_xVertices[g.m_xIndices[i]];
        vMin = std::min(vMin, v.v);
        vMax = std::max(vMax, v.v);
    }
    EXPECT_NEAR(vMin, 0.0f, 0.05f);
    EXPECT_NEAR(vMax, 1.0f, 0.05f);
    // The surfaces beneath still tile the node whole: the band hides nothing.
    EXPECT_NEAR(Area(g), 64.0 * 64.0, kQuantisedArea);
}

TEST_F(CourseTriMesh, TheCupOfThePlayedPinIsAHoleInTheMeshAndOnlyForThatRound)
{
    ASSERT_TRUE(course.PublishFile(WidePath("p.VJP").c_str(), 512, 0));
    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("p.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    VZ_Hole* hole = loaded.FindHole(1);
    ASSERT_NE(hole, nullptr);
    const double ringArea = 0.5 * 18 * kCupRadius * kCupRadius * std::sin(2.0 * kPi / 18);

    for (int played = 0; played < 2; ++played) {
        hole->m_iCurrentPin = played;
        loaded.CutCups();
        loaded.BuildTerrainMeshes();
        EXPECT_GT(loaded.GetTerrainMeshVertexBytes(), 0u);
        EXPECT_GT(loaded.GetTerrainMeshIndexBytes(), 0u);
        const VZ_Vector3 cut = played == 0 ? kPinA : kPinB;
        const VZ_Vector3 kept = played == 0 ? kPinB : kPinA;
        const VZ_TriMeshGeometry& g = MeshAt(loaded, cut);
        EXPECT_EQ(Area(g, &cut), 0.0) << "round " << played;
        EXPECT_NEAR(Area(g, &kept), ringArea, 0.1 * ringArea) << "round " << played;
        EXPECT_NEAR(Area(g), 64.0 * 64.0 - ringArea, kQuantisedArea);
        loaded.ReleaseCollision(nullptr);
    }
}

TEST_F(CourseTriMesh, DamagedMeshSectionsFailTheLoadAndAnEmptyOneReadsAsNone)
{
    ASSERT_TRUE(course.PublishFile(WidePath("p.VJP").c_str(), 512, 0));
    const std::vector<BYTE> bytes = ReadBytes(Path("p.VJP"));
    const SectionInfo section = MeshSection(bytes);
    const DWORD countAt = section.dwOffset + 12, firstRecord = countAt + 4;
    struct Case {
        const char* what;
        DWORD at;
        DWORD value;
        CourseLoadResult result;
    };
    const float nowhere = 12345.0f;
    DWORD nowhereBits = 0;
    std::memcpy(&nowhereBits, &nowhere, 4);
    const Case cases[] = {
        {"a count the section cannot hold", countAt, 100000u, CourseLoadResult::ReaderFailed},
        {"one mesh more than written", countAt, GetWord(bytes, countAt) + 1, CourseLoadResult::ReaderFailed},
        {"a record at no node's corner", firstRecord + 16, nowhereBits, CourseLoadResult::ReaderFailed},
        {"a record of a newer version", firstRecord + 8, 2u, CourseLoadResult::ReaderFailed},
        {"a vertex count beyond the section", firstRecord + 28, 0x40000000u, CourseLoadResult::ReaderFailed},
        {"no meshes", countAt, 0u, CourseLoadResult::Ok},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> damaged = bytes;
        PutWord(damaged, c.at, c.value);
        WriteBytes(Path("d.VJP"), damaged);
        VZ_Course2 loaded;
        EXPECT_EQ(loaded.LoadFile(WidePath("d.VJP").c_str(), COURSE_KIND_PUBLISHED, false), c.result) << c.what;
        EXPECT_FALSE(loaded.m_bTriMeshesRead) << c.what;
    }
}

// The meshes step a stage of their own, one step a mesh, inside the step of their section: on
// the sections' stage they would run the load's bar to its end.
TEST_F(CourseTriMesh, TheLoadReadsTheMeshesInAProgressStageOfTheirOwn)
{
    struct Log : VZ_LoadProgress {
        std::vector<std::string> events;
        void BeginStage(int iSteps) override { events.push_back("begin " + std::to_string(iSteps)); }
        void SetMessage(const char* text) override { events.emplace_back(text); }
        void EndStage() override { events.emplace_back("end"); }
    } progress;
    ASSERT_TRUE(course.PublishFile(WidePath("staged.VJP").c_str(), 512, 0));
    const std::vector<BYTE> bytes = ReadBytes(Path("staged.VJP"));
    const DWORD count = GetWord(bytes, MeshSection(bytes).dwOffset + 12);
    ASSERT_GT(count, 1u);
    VZ_Course2 loaded;
    loaded.SetLoadProgress(&progress);
    ASSERT_EQ(loaded.LoadFile(WidePath("staged.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    loaded.SetLoadProgress(nullptr);
    const std::vector<std::string>& e = progress.events;
    const size_t first = std::find(e.begin(), e.end(), "Tri Mesh") - e.begin();
    ASSERT_GE(first, 2u);
    ASSERT_LT(first + count, e.size());
    EXPECT_EQ(e[first - 2], "Chunk");
    EXPECT_EQ(e[first - 1], "begin " + std::to_string(count));
    EXPECT_EQ(std::count(e.begin() + first, e.begin() + first + count, "Tri Mesh"), static_cast<std::ptrdiff_t>(count));
    EXPECT_EQ(e[first + count], "end");
}
}  // namespace
}  // namespace VZR
