// The area population law: one seed gives one set of objects, its draw order, grid, bounds,
// placing along a stroke, and a line's grass objects scattered and removed.
#include "features/VZ_AreaPopulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/VZ_GrassObj3D.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineTestSupport.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_StoredName.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Random.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_ModelTestSupport.h"
#include "render/VZ_ModelWriter.h"

namespace VZR {
namespace {
// A closed ring of the points (metres) in millimetres.
std::unique_ptr<VZ_SimpleLine> Ring(std::initializer_list<std::pair<float, float>> xPoints)
{
    auto p = std::make_unique<VZ_SimpleLine>(1);
    for (const auto& [x, z] : xPoints) p->AddPoint(static_cast<INT>(x * 1000.0f), static_cast<INT>(z * 1000.0f));
    return p;
}

// A model of a 1 m box footprint (no meshes: the law reads only its bounds).
std::unique_ptr<VZ_Model> BoxModel(float fHalf)
{
    auto m = std::make_unique<VZ_Model>();
    m->m_xBounds = VZ_AABB(VZ_Vector3(-fHalf, 0, -fHalf), VZ_Vector3(fHalf, 2 * fHalf, fHalf));
    m->AddReference();
    return m;
}

struct Made {
    float x, z, scale, yaw;
};

std::vector<Made> Fill(const VZ_PopulateParams& x)
{
    std::vector<Made> xOut;
    PopulateArea(x, [&](VZ_Entity* e) {
        auto* p = static_cast<VZ_PlacedEntity*>(e);
        xOut.push_back({p->GetPosition().x, p->GetPosition().z, p->GetScale().x, p->GetRotationAngles().y});
    });
    return xOut;
}

// The generator's state after n draws from a seed.
uint32_t After(uint32_t uSeed, int64_t n)
{
    for (int64_t i = 0; i < n; ++i) RandomStep(uSeed);
    return uSeed;
}

class Population : public ::testing::Test {
protected:
    // The model outlives the registry: the objects it holds give their model back when it goes.
    std::unique_ptr<VZ_Model> model = BoxModel(0.5f);
    std::unique_ptr<VZ_SimpleLine> triangle = Ring({{0, 0}, {10, 0}, {0, 8}});
    VZ_EntityRegistry registry{0};

    VZ_PopulateParams Params()
    {
        VZ_PopulateParams x;
        x.pxOutline = triangle.get();
        x.pxRegistry = &registry;
        x.pxModel = model.get();
        x.pszModelName = u"Tuft.VQ2";
        x.fSpacingMin = 2.0f;
        x.fSpacingMax = 3.0f;
        x.fScaleMin = 0.75f;
        x.fScaleMax = 1.25f;
        return x;
    }
};

TEST_F(Population, OneSeedGivesTheGoldenObjectsAndLeavesTheGeneratorAsItWas)
{
    VZ_PopulateParams x = Params();
    x.iUseRunningGenerator = 0;
    x.iSeed = 1234;
    SeedRandom(777);
    const std::vector<Made> xFirst = Fill(x);
    EXPECT_EQ(GetRandomSeed(), 777u);
    // Worked out apart from the code, in single precision, from the seed.
    const std::vector<Made> xGolden = {
        {0.122196f, 2.428297f, 0.915380f, 0.920800f}, {2.782586f, 2.424619f, 0.817232f, 3.548589f},
        {4.638142f, 2.969817f, 0.783204f, 5.006875f}, {7.018723f, 2.003845f, 0.976966f, 0.277276f},
        {0.145634f, 5.162404f, 0.783860f, 3.072466f}, {2.570574f, 4.528306f, 0.936834f, 2.893368f},
    };
    ASSERT_EQ(xFirst.size(), xGolden.size());
    for (size_t i = 0; i < xGolden.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(xFirst[i].x, xGolden[i].x, 1e-4f);
        EXPECT_NEAR(xFirst[i].z, xGolden[i].z, 1e-4f);
        EXPECT_NEAR(xFirst[i].scale, xGolden[i].scale, 1e-5f);
        EXPECT_NEAR(xFirst[i].yaw, xGolden[i].yaw, 1e-5f);
    }
    // Every object stands inside its outline; a second run repeats the first.
    for (const Made& m : xFirst) EXPECT_TRUE(triangle->ContainsPoint(INT(m.x * 1000), INT(m.z * 1000)));
    const std::vector<Made> xSecond = Fill(x);
    ASSERT_EQ(xSecond.size(), xFirst.size());
    for (size_t i = 0; i < xFirst.size(); ++i) EXPECT_EQ(xSecond[i].x, xFirst[i].x);
}

TEST_F(Population, FourDrawsPerCellInsideOrOutPlusTwoPerObject)
{
    VZ_PopulateParams x = Params();
    const VZ_PopulateGrid g = PopulateGridFor(x);
    EXPECT_FLOAT_EQ(g.fCell, 2.5f);
    EXPECT_FLOAT_EQ(g.fJitter, 0.5f);
    EXPECT_EQ(g.iColumns, 5);  // trunc(10 / 2.5) + 1
    EXPECT_EQ(g.iRows, 4);     // trunc(8 / 2.5) + 1
    SeedRandom(99);
    const int iMade = PopulateArea(x);
    EXPECT_GT(iMade, 0);
    EXPECT_LT(iMade, 20);  // the triangle leaves cells outside
    EXPECT_EQ(GetRandomSeed(), After(99, 4 * 20 + 2 * iMade));
}

TEST_F(Population, ANarrowOutlineGetsOneColumnAtItsJitteredMinimum)
{
    auto narrow = Ring({{5, 0}, {5.4f, 0}, {5.4f, 20}, {5, 20}});
    VZ_PopulateParams x = Params();
    x.pxOutline = narrow.get();
    x.fSpacingMin = 1.5f;
    x.fSpacingMax = 2.5f;  // cell 2, jitter 0.5 either way
    EXPECT_EQ(PopulateGridFor(x).iColumns, 1);
    const std::vector<Made> xMade = Fill(x);
    EXPECT_GE(xMade.size(), 3u);
    for (const Made& m : xMade) {
        EXPECT_GE(m.x, 5.0f);
        EXPECT_LE(m.x, 5.4f);
    }
}

TEST_F(Population, SizeRelativeSpacingFollowsTheFootprintAndDoublesWithTheScales)
{
    VZ_PopulateParams x = Params();
    x.iSizeRelative = 1;
    x.fSpacingMin = 1.0f;
    x.fSpacingMax = 2.0f;
    x.fScaleMin = 1.0f;
    x.fScaleMax = 1.0f;
    const VZ_PopulateGrid g1 = PopulateGridFor(x);
    const float R = 0.5f * std::sqrt(2.0f);  // half the diagonal of the 1 m footprint
    EXPECT_NEAR(g1.fCell, 1.5f * R, 1e-5f);
    EXPECT_NEAR(g1.fJitter, 2 * R - 1.5f * R + 0.25f * R, 1e-5f);
    x.fScaleMin = x.fScaleMax = 2.0f;
    EXPECT_NEAR(PopulateGridFor(x).fCell, 2 * g1.fCell, 1e-5f);
}

TEST_F(Population, BoundsCellOfZeroFlooredSpacingAndTheCellCap)
{
    struct Case {
        float fMin, fMax;
        float fCell;  // 0: nothing placed
    } const xCases[] = {{0, 0, 0}, {-1, 1, 0}, {0.001f, 0.001f, VZ_PopulateParams::kMinCell}, {4, 6, 5}};
    for (const Case& c : xCases) {
        VZ_PopulateParams x = Params();
        x.fSpacingMin = c.fMin;
        x.fSpacingMax = c.fMax;
        SCOPED_TRACE(c.fMax);
        const VZ_PopulateGrid g = PopulateGridFor(x);
        EXPECT_FLOAT_EQ(g.fCell, c.fCell);
        if (c.fCell == 0) {
            EXPECT_EQ(g.iColumns * g.iRows, 0);
            EXPECT_EQ(PopulateArea(x), 0);
        }
    }
    // A 10 km square at 1 m would be 10^8 cells: the fill stops at the cap, a defined cell.
    auto huge = Ring({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
    VZ_PopulateParams x = Params();
    x.pxOutline = huge.get();
    x.pxModel = nullptr;  // nothing made: draws only for the cells
    x.fSpacingMin = x.fSpacingMax = 1.0f;
    SeedRandom(5);
    EXPECT_EQ(PopulateArea(x), 0);
    EXPECT_EQ(GetRandomSeed(), After(5, 4 * VZ_PopulateParams::kMaxCells));
}

TEST_F(Population, ObjectsAlongStartAtTheStartNoneOnZeroLengthAndAlwaysAdvance)
{
    auto along = [](float fX) { return VZ_Vector3(fX, 0, 3); };
    std::vector<float> xAt;
    auto record = [&](VZ_Entity* e) { xAt.push_back(e->GetPosition().x); };
    VZ_PopulateParams x = Params();
    EXPECT_EQ(PlaceObjectsAlong(x, 0.0f, along, record), 0);
    const int iMade = PlaceObjectsAlong(x, 10.0f, along, record);
    EXPECT_EQ(iMade, static_cast<int>(xAt.size()));
    ASSERT_FALSE(xAt.empty());
    EXPECT_EQ(xAt.front(), 0.0f);
    for (size_t i = 1; i < xAt.size(); ++i) {
        EXPECT_GE(xAt[i] - xAt[i - 1], 2.0f - 1e-4f);
        EXPECT_LE(xAt[i] - xAt[i - 1], 3.0f + 1e-4f);
    }
    // Spacings of 0 (or reversed) still reach the end.
    x.fSpacingMin = 0.0f;
    x.fSpacingMax = -1.0f;
    xAt.clear();
    EXPECT_EQ(PlaceObjectsAlong(x, 1.0f, along, record), 10);
}

// The tuft model in a manager, as the objects folder holds it.
class GrassLine : public LineTest::DeviceFixture {
protected:
    void TearDown() override
    {
        registry.Clear();
        models.reset();
        LineTest::DeviceFixture::TearDown();
    }
    bool Load()
    {
        StartDevice();
        if (!started) return false;
        models = std::make_unique<VZ_ModelManager>();
        const std::vector<BYTE> image = VZ_ModelWriter::WriteContainer(ModelTest::Cube());
        return models->LoadFromImage(u"Objects\\Tuft.VQ2", nullptr, image.data(), image.size(), 0) != nullptr;
    }
    VZ_Line* Square(float x0)
    {
        auto* pxLine = new VZ_Line(&registry, 1, 1);
        LineTest::AddPoints(*pxLine, {{x0, 0}, {x0 + 12, 0}, {x0 + 12, 12}, {x0, 12}});
        pxLine->m_iGrassObjectsEnabled = 1;
        StoredName::Copy(pxLine->m_szGrassObjectPath, u"Tuft.VQ2");
        pxLine->m_iGrassObjectSeed = 4242;
        return pxLine;
    }
    int CountOwnedBy(VZ_Line* pxLine)
    {
        int n = 0;
        for (VZ_Entity* e : registry.GetEntities())
            if (auto* g = dynamic_cast<VZ_GrassObj3D*>(e); g && g->m_pxOwnerLine == pxLine) ++n;
        return n;
    }
    VZ_EntityRegistry registry{0};
    std::unique_ptr<VZ_ModelManager> models;
};

TEST_F(GrassLine, ScatterFollowsTheLawOnTheSeedAndRemoveTakesOnlyTheLinesOwn)
{
    if (!Load()) return;
    VZ_Line* pxA = Square(0);
    VZ_Line* pxB = Square(100);
    SeedRandom(31);
    const int iA = pxA->ScatterGrassObjects();
    EXPECT_EQ(GetRandomSeed(), 31u);
    EXPECT_GT(iA, 10);
    EXPECT_EQ(CountOwnedBy(pxA), iA);
    std::vector<VZ_Vector3> xFirst;
    for (VZ_Entity* e : registry.GetEntities())
        if (auto* g = dynamic_cast<VZ_GrassObj3D*>(e)) xFirst.push_back(g->GetPosition());
    EXPECT_GT(pxB->ScatterGrassObjects(), 10);

    // Play end removes A's; B's stay. Scattering again gives A the same places.
    EXPECT_EQ(pxA->RemoveGrassObjects(), iA);
    EXPECT_EQ(CountOwnedBy(pxA), 0);
    EXPECT_GT(CountOwnedBy(pxB), 10);
    EXPECT_EQ(pxA->ScatterGrassObjects(), iA);
    std::vector<VZ_Vector3> xAgain;
    for (VZ_Entity* e : registry.GetEntities())
        if (auto* g = dynamic_cast<VZ_GrassObj3D*>(e); g && g->m_pxOwnerLine == pxA) xAgain.push_back(g->GetPosition());
    ASSERT_EQ(xAgain.size(), xFirst.size());
    for (size_t i = 0; i < xFirst.size(); ++i) EXPECT_EQ(xAgain[i].x, xFirst[i].x);

    // Disabled, a missing model or a path leaving the folder scatter nothing.
    struct Case {
        INT iEnabled;
        const char16_t* szPath;
    } const xCases[] = {{0, u"Tuft.VQ2"}, {1, u"Missing.VQ2"}, {1, u"..\\Tuft.VQ2"}};
    for (const Case& c : xCases) {
        pxB->m_iGrassObjectsEnabled = c.iEnabled;
        StoredName::Copy(pxB->m_szGrassObjectPath, c.szPath);
        EXPECT_EQ(pxB->ScatterGrassObjects(), 0);
    }
}
}  // namespace
}  // namespace VZR
