// Particle systems: emission limits, ageing, forces, fades, one-shot deletion and the batches
// the shared buffer is drawn in.
#include <gtest/gtest.h>

#include <cmath>

#include "features/VZ_ParticleHooks.h"
#include "features/VZ_ParticleTemplateLibrary.h"
#include "features/VZ_PlacedPS.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "scenery/particles/VZ_ParticleSystem.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"

namespace VZR {
namespace {

void Range(float (&r)[2], float a, float b)
{
    r[0] = a;
    r[1] = b;
}

// A template whose particles are all alike (every range a single value).
void Fix(VZ_ParticleSystemTemplate& t, int iMax, float fRate, int iRegenerate, float fLife)
{
    ParticleSystemParams& p = t.GetParams();
    p.MaxParticles = iMax;
    p.CreationRate = fRate;
    p.Regenerate = iRegenerate;
    Range(p.LifeExpectancy, fLife, fLife);
    Range(p.InitDirectionY, 1, 1);
    Range(p.InitSpeed, 0, 0);
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SeedRandom(7);
        VZ_Environment& e = VZ_Environment::Get();
        fKeptAngle = e.m_fWindAngle;
        fKeptSpeed = e.m_fWindSpeed;
        e.SetWindAngle(0.0f);
        e.SetWindSpeed(0.0f);
    }
    void TearDown() override
    {
        VZ_ParticleSystemManager::Shutdown();
        VZ_Environment::Get().SetWindAngle(fKeptAngle);
        VZ_Environment::Get().SetWindSpeed(fKeptSpeed);
    }
    float fKeptAngle = 0.0f, fKeptSpeed = 0.0f;
};

TEST_F(ParticleSystemTest, EmissionCaps)
{
    struct Case {
        const char* name;
        int iMax;
        float fRate;
        int iRegenerate;
        float fDt;
        int iFrames;
        size_t uLive;  // after the frames
        DWORD dwAllocated;
    } const cases[] = {
        // All at once, and never again without regeneration (lives outlast the frames).
        {"rate 0, no regenerate", 50, 0.0f, 0, 0.05f, 10, 50, 50},
        // One particle every 0.1 s: 5 frames of 0.1 s make 5.
        {"rate 0.1", 50, 0.1f, 1, 0.1f, 5, 5, 5},
        // The live limit holds even when the rate asks for more.
        {"live limit", 8, 0.01f, 1, 0.1f, 5, 8, 8},
        // A remainder is dropped: 0.15 s makes one particle, not one and a half.
        {"remainder dropped", 50, 0.1f, 1, 0.15f, 4, 4, 4},
        // A negative limit from a damaged template emits nothing.
        {"negative limit", -5, 0.0f, 1, 0.1f, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VZ_ParticleSystemTemplate t;
        Fix(t, c.iMax, c.fRate, c.iRegenerate, 100.0f);
        VZ_ParticleEmitterDesc d;
        d.pxTemplate = &t;
        VZ_ParticleSystem s(d);
        for (int i = 0; i < c.iFrames; ++i) s.Update(c.fDt);
        EXPECT_EQ(s.GetParticles().size(), c.uLive);
        EXPECT_EQ(s.GetAllocatedCount(), c.dwAllocated);
    }
}

TEST_F(ParticleSystemTest, WithoutRegenerationDeadParticlesAreNotReplaced)
{
    VZ_ParticleSystemTemplate t;
    Fix(t, 20, 0.0f, 0, 0.25f);
    VZ_ParticleEmitterDesc d;
    d.pxTemplate = &t;
    VZ_ParticleSystem s(d);
    s.Update(0.05f);
    EXPECT_EQ(s.GetParticles().size(), 20u);
    for (int i = 0; i < 10; ++i) s.Update(0.05f);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetSpareCount(), 20u);
    EXPECT_EQ(s.GetAllocatedCount(), 20u);

    // With regeneration the spare records come back, no new ones are made.
    VZ_ParticleSystemTemplate r;
    Fix(r, 20, 0.0f, 1, 0.25f);
    d.pxTemplate = &r;
    VZ_ParticleSystem again(d);
    for (int i = 0; i < 12; ++i) again.Update(0.05f);
    EXPECT_EQ(again.GetParticles().size(), 20u);
    EXPECT_EQ(again.GetAllocatedCount(), 20u);
}

TEST_F(ParticleSystemTest, FrameTimeIsClampedAndZeroAgesNothing)
{
    VZ_ParticleSystemTemplate t;
    Fix(t, 1, 0.0f, 0, 10.0f);
    t.GetParams().ParticleMass[0] = t.GetParams().ParticleMass[1] = 0.0f;
    Range(t.GetParams().InitSpeed, 1, 1);
    VZ_ParticleEmitterDesc d;
    d.pxTemplate = &t;
    VZ_ParticleSystem s(d);
    s.Update(0.01f);  // emits
    ASSERT_EQ(s.GetParticles().size(), 1u);
    s.Update(0.5f);
    EXPECT_FLOAT_EQ(s.GetParticles().front().fAge, 0.1f);
    EXPECT_NEAR(s.GetParticles().front().vPosition.y, 0.1f, 1e-6f);
    s.Update(0.0f);
    s.Update(-1.0f);
    EXPECT_FLOAT_EQ(s.GetParticles().front().fAge, 0.1f);
}

TEST_F(ParticleSystemTest, MasslessParticlesDriftWithTheWindOnly)
{
    VZ_Environment& e = VZ_Environment::Get();
    e.SetWindAngle(0.0f);
    e.SetWindSpeed(e.m_fMaxWindSpeed);  // full wind
    VZ_Vector3 w;
    e.GetWindDirection(&w);
    for (float fMass : {0.0f, 1.0f}) {
        SCOPED_TRACE(fMass);
        VZ_ParticleSystemTemplate t;
        Fix(t, 1, 0.0f, 0, 10.0f);
        ParticleSystemParams& p = t.GetParams();
        Range(p.ParticleMass, fMass, fMass);
        p.WindScalar = 2.0f;
        VZ_ParticleEmitterDesc d;
        d.pxTemplate = &t;
        VZ_ParticleSystem s(d);
        s.Update(0.05f);
        s.Update(0.1f);
        const VZ_Particle& q = s.GetParticles().front();
        EXPECT_NEAR(q.vVelocity.x, w.x * 2.0f * 0.1f, 1e-5f);
        EXPECT_NEAR(q.vVelocity.z, w.z * 2.0f * 0.1f, 1e-5f);
        EXPECT_NEAR(q.vVelocity.y, fMass == 0.0f ? 0.0f : -0.981f, 1e-5f);
    }
}

TEST_F(ParticleSystemTest, DefaultTemplateGrowsFromNothingToTen)
{
    VZ_ParticleSystemTemplate t;  // birth size 0, death size 10, life 1
    t.GetParams().MaxParticles = 1;
    t.GetParams().CreationRate = 0.0f;
    VZ_ParticleEmitterDesc d;
    d.pxTemplate = &t;
    VZ_ParticleSystem s(d);
    s.Update(0.05f);
    ASSERT_EQ(s.GetParticles().size(), 1u);
    EXPECT_FLOAT_EQ(s.GetParticles().front().fSize, 0.0f);
    for (int i = 0; i < 5; ++i) s.Update(0.1f);
    EXPECT_NEAR(s.GetParticles().front().fSize, 5.0f, 1e-4f);
    for (int i = 0; i < 4; ++i) s.Update(0.1f);
    s.Update(0.0999f);
    EXPECT_NEAR(s.GetParticles().front().fSize, 9.999f, 1e-3f);
    s.Update(0.1f);
    EXPECT_EQ(s.GetParticles().size(), 1u);  // a new one replaced it
    EXPECT_LT(s.GetParticles().front().fAge, 0.5f);
}

TEST_F(ParticleSystemTest, FadesOverNoTimeStayFinite)
{
    struct Case {
        const char* name;
        float fFade, fLife;
        size_t uAliveAfterOneFrame;
    } const cases[] = {
        {"fade starts at death", 1.0f, 1.0f, 1},
        {"life of zero", 0.5f, 0.0f, 0},
        {"negative life", 0.5f, -2.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VZ_ParticleSystemTemplate t;
        Fix(t, 1, 0.0f, 0, c.fLife);
        ParticleSystemParams& p = t.GetParams();
        Range(p.FadeAlpha, c.fFade, c.fFade);
        Range(p.BirthAlpha, 1, 1);
        Range(p.DeathAlpha, 0, 0);
        VZ_ParticleEmitterDesc d;
        d.pxTemplate = &t;
        VZ_ParticleSystem s(d);
        s.Update(0.02f);  // emitted
        s.Update(0.0f);   // a zero frame ages nothing and divides by nothing
        s.Update(0.05f);
        EXPECT_EQ(s.GetParticles().size(), c.uAliveAfterOneFrame);
        for (const VZ_Particle& q : s.GetParticles()) {
            EXPECT_TRUE(std::isfinite(q.fAlpha));
            EXPECT_TRUE(std::isfinite(q.fSize));
            EXPECT_FLOAT_EQ(q.fAlpha, 1.0f);  // the fade has not begun
        }
    }
    // At the very end of life the fade over no time is a step to the death alpha.
    VZ_ParticleSystemTemplate t;
    Fix(t, 1, 0.0f, 0, 0.5f);
    Range(t.GetParams().FadeAlpha, 1, 1);
    Range(t.GetParams().DeathAlpha, 0.25f, 0.25f);
    VZ_ParticleEmitterDesc d;
    d.pxTemplate = &t;
    VZ_ParticleSystem s(d);
    s.Update(0.1f);
    for (int i = 0; i < 5; ++i) s.Update(0.1f);  // age 0.5 = life = fade start
    ASSERT_EQ(s.GetParticles().size(), 1u);
    EXPECT_FLOAT_EQ(s.GetParticles().front().fAlpha, 0.25f);
}

TEST_F(ParticleSystemTest, PrewarmIsBoundedForHugeRates)
{
    VZ_ParticleSystemTemplate t;
    Fix(t, 1000, 1e30f, 1, 1.0f);
    t.GetParams().CreateAllAtInit = 1;
    VZ_ParticleEmitterDesc d;
    d.pxTemplate = &t;
    VZ_ParticleSystem s(d);  // returns instead of stepping for ever
    EXPECT_TRUE(s.IsEmpty());

    VZ_ParticleSystemTemplate warm;
    Fix(warm, 10, 0.1f, 1, 100.0f);
    // 10 x 0.1 s = 1 s = 25 steps of 0.04 s; every third step emits one (the remainder is
    // dropped each time), so 8.
    warm.GetParams().CreateAllAtInit = 1;
    d.pxTemplate = &warm;
    VZ_ParticleSystem w(d);
    EXPECT_EQ(w.GetParticles().size(), 8u);
}

TEST_F(ParticleSystemTest, OneShotSystemsAreDeletedAfterTheirLastParticle)
{
    VZ_ParticleSystemManager::Initialise();
    VZ_ParticleSystemTemplate t;
    Fix(t, 5, 0.0f, 0, 0.25f);
    VZ_ParticleEmitterDesc d;
    d.pxTemplate = &t;
    void* one = ParticleHooks().pfnSpawn(d, true);
    void* kept = ParticleHooks().pfnSpawn(d, false);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(VZ_ParticleSystemManager::GetSystems().size(), 2u);
    VZ_ParticleSystemManager::Update(0.1f);  // emitted, age 0 after emission
    VZ_ParticleSystemManager::Update(0.1f);
    VZ_ParticleSystemManager::Update(0.1f);
    EXPECT_EQ(VZ_ParticleSystemManager::GetSystems().size(), 2u);  // age 0.2 of 0.25: alive
    VZ_ParticleSystemManager::Update(0.1f);                        // all died in this update
    ASSERT_EQ(VZ_ParticleSystemManager::GetSystems().size(), 1u);
    EXPECT_EQ(VZ_ParticleSystemManager::GetSystems().front(), kept);
    ParticleHooks().pfnRemove(kept);
    EXPECT_TRUE(VZ_ParticleSystemManager::GetSystems().empty());
}

TEST_F(ParticleSystemTest, PlacedSystemStartsOnceAndStops)
{
    VZ_ParticleSystemManager::Initialise();
    VZ_ParticleTemplateLibrary manager;
    VZ_EntityRegistry registry(0);
    auto* placed = new VZ_PlacedPS(&registry, VZ_Vector3(3, 1, 4), manager.GetDefault());
    EXPECT_EQ(manager.GetDefault()->GetRefCount(), 2);
    placed->StopEmitter();  // nothing runs: nothing happens
    placed->StartEmitter();
    void* first = placed->GetRunningSystem();
    placed->StartEmitter();
    EXPECT_EQ(placed->GetRunningSystem(), first);
    EXPECT_EQ(VZ_ParticleSystemManager::GetSystems().size(), 1u);
    placed->StopEmitter();
    EXPECT_EQ(placed->GetRunningSystem(), nullptr);
    EXPECT_TRUE(VZ_ParticleSystemManager::GetSystems().empty());
    delete placed;
    EXPECT_EQ(manager.GetDefault()->GetRefCount(), 1);
}

class ParticleBatches : public RenderTest::RenderingFixture {
protected:
    void TearDown() override
    {
        VZ_ParticleSystemManager::Shutdown();
        RenderingFixture::TearDown();
    }
    // A system with exactly n particles (all made at once, long lives).
    void Make(int n)
    {
        static VZ_ParticleSystemTemplate t;
        Fix(t, 1, 0.0f, 0, 100.0f);
        t.GetParams().MaxParticles = n;
        VZ_ParticleEmitterDesc d;
        d.pxTemplate = &t;
        VZ_ParticleSystem* s = VZ_ParticleSystemManager::Spawn(d);
        s->Update(0.01f);
        ASSERT_EQ(s->GetParticles().size(), size_t(n));
    }
    std::vector<std::pair<DWORD, DWORD>> Draws() const
    {
        std::vector<std::pair<DWORD, DWORD>> out;
        for (const auto& c : calls)
            if (c.kind == RenderTest::RecordedCall::Draw) out.emplace_back(c.b, c.c);
        return out;
    }
};

TEST_F(ParticleBatches, BlocksOfThreeHundredVerticesWrapAfterTheBuffer)
{
    SetUpModule(true, 64, 64);
    if (real == nullptr) return;
    VZ_ParticleSystemManager::Initialise();
    ASSERT_NE(VZ_ParticleSystemManager::GetVertexBuffer(), nullptr);
    Make(60);  // 360 vertices: 100 triangles from 0, 20 from 300
    Make(0);   // nothing drawn, no block used
    Make(50);  // exactly one block: 100 triangles from 600
    Make(10);  // 20 triangles from 900
    Make(1);   // wraps: 2 triangles from 0
    calls.clear();
    real->BeginScene();
    VZ_ParticleSystemManager::Render();
    real->EndScene();
    using D = std::pair<DWORD, DWORD>;
    EXPECT_EQ(Draws(), (std::vector<D>{{0, 100}, {300, 20}, {600, 100}, {900, 20}, {0, 2}}));

    // Lost and restored: the buffer comes back once; drawing without it does nothing.
    VZ_ParticleSystemManager::InvalidateDeviceObjects();
    EXPECT_EQ(VZ_ParticleSystemManager::GetVertexBuffer(), nullptr);
    calls.clear();
    VZ_ParticleSystemManager::Render();
    EXPECT_TRUE(Draws().empty());
    VZ_ParticleSystemManager::RestoreDeviceObjects();
    EXPECT_NE(VZ_ParticleSystemManager::GetVertexBuffer(), nullptr);
}

// The particles test alpha in their own way; the draws after them find the alpha test as it was
// before particles were drawn.
TEST_F(ParticleBatches, TheAlphaTestIsPutBack)
{
    SetUpModule(true, 64, 64);
    if (real == nullptr) return;
    VZ_ParticleSystemManager::Initialise();
    Make(3);
    VZ_Rendering::SetAlphaTest(TRUE);
    VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
    real->BeginScene();
    VZ_ParticleSystemManager::Render();
    real->EndScene();
    EXPECT_EQ(VZ_Rendering::SetAlphaTest(TRUE), DWORD(TRUE));
    EXPECT_EQ(VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER), DWORD(D3DCMP_GREATER));
}

}  // namespace
}  // namespace VZR
