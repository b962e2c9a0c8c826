// A small course for the golf ball's tests and benchmarks: a 256 m square of terrain (flat at a
// given height, or gently rolling), painted with rectangular areas of each surface feature and
// a water line, a terrain body that answers from them, a course with one hole whose pin lies on
// the green, and a round that the test steers (round flags, club, strength, aim, shot type).
// Not used by the game.
//
// Layout (metres, x east, z north; later areas lie on top):
//   rough      everything                    feature 0
//   fairway    x -60..60,    z -15..15        feature 2
//   green      x 60..90,     z -15..15        feature 3, the pin at (75, 0)
//   bunker     x -90..-60,   z -15..15        feature 4
//   hazard     x -20..0,     z 30..50         feature 5
//   water      x 20..40,     z 30..50         a water line
//   out        z 100..128                     feature 6
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_SurfaceTemplateSource.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_LaunchRule.h"
#include "golfphysics/VZ_TerrainRigidBody.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTTestSupport.h"
#include "terrain/VZ_TerrainSection.h"

namespace VZR::GolfBallTest {
inline constexpr float kScale = 100.0f;
inline constexpr float kHalf = 128.0f;

using Area = PhysicsTest::TestArea;

class Templates : public VZ_SurfaceTemplateSource {
public:
    const VZ_GolfTemplate* GetSurfaceTemplate(VZ_Entity* pxArea) const override
    {
        const auto it = m_xTemplates.find(pxArea);
        return it != m_xTemplates.end() ? it->second : nullptr;
    }
    std::map<const VZ_Entity*, const VZ_GolfTemplate*> m_xTemplates;
};

// The round as the tests steer it.
class Round : public VZ_GolfBallRound {
public:
    DWORD GetRoundFlags() const override { return m_dwFlags; }
    INT GetCurrentClub() const override { return m_iClub; }
    float GetAimAngle() const override { return m_fAim; }
    INT GetShotType() const override { return m_iShotType; }

    // The launch rule's strike of a start velocity v (m/s, aimed) with the accuracy a, for this
    // round's golfer (club, strength, aim, shot type) from the ball's lie, the strike point from
    // the loft: the launch a shot of this round takes.
    VZ_ShotOutcome Strike(const VZ_GolfBall& xBall, const VZ_Vector3& v, float a, bool bApplyError) const
    {
        VZ_ShotInputs in;
        in.Golfer.Club.Bag[0] = m_iClub;
        in.Golfer.Club.CurrClubIndex = 0;
        in.Golfer.Club.Strength = m_fStrength;
        in.Shot.ShotType = m_iShotType;
        in.Lie = VZ_LaunchRule::ReadLie(xBall);
        in.Swing.AimAngle = m_fAim;
        in.Aimed = true;
        in.AimedVelocity = v;
        in.Accuracy = a;
        in.ApplyError = bApplyError;
        return VZ_LaunchRule::Shot(in);
    }

    DWORD m_dwFlags = 0;
    INT m_iClub = 0;
    float m_fStrength = 0.5f;
    float m_fAim = 0.0f;
    INT m_iShotType = VZ_SHOT_NORMAL;
};

// Surface properties of the fixture's features (typical of the game's templates).
inline void SetSurface(VZ_GolfTemplate& xTemplate, INT iFeature)
{
    SurfaceProperties& p = xTemplate.GetNormal();
    xTemplate.SetFeature(iFeature);
    switch (iFeature) {
    case SurfaceFeatureFairway:
        p = {0.35f, 0.4f, 0.12f, 1.0f, 1.0f, 1.0f, 0.25f, 0.9f, 0.5f, 0.8f};
        break;
    case SurfaceFeatureGreen:
        p = {0.25f, 0.3f, 0.07f, 1.0f, 1.0f, 1.0f, 0.4f, 0.85f, 0.5f, 0.7f};
        break;
    case SurfaceFeatureBunker:
        p = {0.8f, 0.1f, 1.5f, 0.6f, 0.8f, 0.5f, 0.9f, 0.3f, 0.0f, 0.3f};
        break;
    default:
        p = {0.5f, 0.3f, 0.35f, 0.8f, 0.95f, 0.7f, 0.4f, 0.7f, 0.5f, 0.6f};
        break;
    }
}

// The whole course in play; one per test. Installs the world, the context and the round.
class Course {
public:
    // bRolling: heights vary by a few metres instead of lying flat at fHeight; fSlope: the
    // ground rises that many metres per metre eastwards.
    explicit Course(float fHeight = 0.0f, bool bRolling = false, float fSlope = 0.0f)
    {
        m_pxTerrain = QTTest::MakeLeafRoot(kHalf, fHeight);
        Split(m_pxTerrain, 4);
        if (bRolling || fSlope != 0.0f) {
            std::vector<VZ_QTNode*> apxStack{m_pxTerrain};
            while (!apxStack.empty()) {
                VZ_QTNode* pxNode = apxStack.back();
                apxStack.pop_back();
                for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
                    const VZ_Vector3& p = pxVertex->m_vPosition;
                    const float fRoll = bRolling ? 2.0f * Sine(p.x * 0.02f) + 1.5f * Cosine(p.z * 0.03f) : 0.0f;
                    pxVertex->m_vPosition.y = fHeight + fRoll + fSlope * p.x;
                }
                for (VZ_QTNode* pxChild : pxNode->m_apxChildren)
                    if (pxChild != nullptr) apxStack.push_back(pxChild);
            }
        }
        m_pxTerrain->RecomputeMinMax();
        m_pxTerrain->RefreshNormals(VZ_AABB(VZ_Vector3(-kHalf, -1e4f, -kHalf), VZ_Vector3(kHalf, 1e4f, kHalf)), true);

        VZ_PhysicsWorld::SetGlobal(&m_xWorld);
        m_pxTerrainBody = std::make_unique<VZ_TerrainRigidBody>(nullptr, m_pxTerrain, nullptr, nullptr, &m_xWorld);
        m_xWorld.AddBody(m_pxTerrainBody.get());

        m_pxTree = AllocSpatialNode();
        m_pxTree->SetSquare(-kHalf, -kHalf, kHalf, kHalf);
        m_pxTree->SetLinks(&m_xLinks);
        AddArea(-kHalf, -kHalf, kHalf, kHalf, SurfaceFeatureOther);
        m_pxFairway = AddArea(-60, -15, 60, 15, SurfaceFeatureFairway);
        m_pxGreen = AddArea(60, -15, 90, 15, SurfaceFeatureGreen);
        AddArea(-90, -15, -60, 15, SurfaceFeatureBunker);
        AddArea(-20, 30, 0, 50, SurfaceFeatureHazard);
        m_pxWater = AddArea(20, 30, 40, 50, SurfaceFeatureHazard, VZ_ENTITY_TYPE_WATER_LINE);
        AddArea(-kHalf, 100, kHalf, kHalf, SurfaceFeatureOutOfBounds);
        m_pxTree->Subdivide(16.0f);
        m_pxTree->RecalculateBounds();
        m_pxTerrainBody->SetSurfaceLookup(m_pxTree, &m_xTemplates);

        m_xCourse.SetBounds(VZ_AABB(VZ_Vector3(-kHalf, -100, -kHalf), VZ_Vector3(kHalf, 100, kHalf)));
        VZ_Hole* pxHole = m_xCourse.AddHole(1);
        pxHole->AddPin(VZ_Vector3(75.0f, m_pxTerrain->GetHeight(75.0f, 0.0f), 0.0f));
        pxHole->m_iCurrentPin = 0;
        m_xCourse.SetCurrentHole(1);

        m_xContext.m_pxCourse = &m_xCourse;
        m_xContext.m_pxTerrain = m_pxTerrain;
        m_xContext.m_pxTerrainBody = m_pxTerrainBody.get();
        m_xContext.m_pxSurfaceTree = m_pxTree;
        m_xContext.m_pxTemplates = &m_xTemplates;
        VZ_GolfBall::SetContext(&m_xContext);
        VZ_GolfBall::SetRound(&m_xRound);
    }

    ~Course()
    {
        VZ_GolfBall::SetRound(nullptr);
        VZ_GolfBall::SetContext(nullptr);
        m_xWorld.RemoveBody(m_pxTerrainBody.get());
        m_pxTerrainBody.reset();
        VZ_PhysicsWorld::SetGlobal(nullptr);
        FreeSpatialNode(m_pxTree);
        VZ_TerrainSection::FreeTree(m_pxTerrain);
    }

    Course(const Course&) = delete;
    Course& operator=(const Course&) = delete;

    float Height(float x, float z) const { return m_pxTerrain->GetHeight(x, z); }

    VZ_PhysicsWorld m_xWorld{kScale};
    VZ_QTNode* m_pxTerrain = nullptr;
    std::unique_ptr<VZ_TerrainRigidBody> m_pxTerrainBody;
    VZ_EntityQuadTree* m_pxTree = nullptr;
    PhysicsTest::TestQuadTreeLinks m_xLinks;
    Templates m_xTemplates;
    std::vector<std::unique_ptr<Area>> m_apxAreas;
    std::vector<std::unique_ptr<VZ_GolfTemplate>> m_apxTemplateStore;
    VZ_Course2 m_xCourse;
    VZ_GolfBallContext m_xContext;
    Round m_xRound;
    Area* m_pxFairway = nullptr;
    Area* m_pxGreen = nullptr;
    Area* m_pxWater = nullptr;

private:
    static void Split(VZ_QTNode* pxNode, int iLevels)
    {
        if (pxNode->m_sLevel >= iLevels || !pxNode->Split()) return;
        for (VZ_QTNode* pxChild : pxNode->m_apxChildren) Split(pxChild, iLevels);
    }

    Area* AddArea(float fMinX, float fMinZ, float fMaxX, float fMaxZ, INT iFeature, INT iType = VZ_ENTITY_TYPE_LINE)
    {
        m_apxAreas.push_back(std::make_unique<Area>(fMinX, fMinZ, fMaxX, fMaxZ, iType));
        m_apxTemplateStore.push_back(std::make_unique<VZ_GolfTemplate>());
        SetSurface(*m_apxTemplateStore.back(), iFeature);
        m_xTemplates.m_xTemplates[m_apxAreas.back().get()] = m_apxTemplateStore.back().get();
        m_pxTree->AddMain(m_apxAreas.back().get());
        return m_apxAreas.back().get();
    }
};
}  // namespace VZR::GolfBallTest
