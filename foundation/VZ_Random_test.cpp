/*
 * Pins the random generator, its helpers, the node pool and the noise to exact values, so a change
 * in draw order or float evaluation shows up. Tests that depend on the sequence seed it
 * themselves, since the state is shared by the whole program and carries over from one test to the
 * next.
 */
#include "foundation/VZ_Random.h"

#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "foundation/VZ_NodePool.h"

namespace VZR {
namespace {
TEST(VZ_Random, SequenceFromKnownSeeds)
{
    SeedRandom(0);
    EXPECT_EQ(RandomNext(), 0);      // state 12345
    // The state shifted right by 16 is 54236; the mask drops its top bit, 32768, leaving 21468.
    EXPECT_EQ(RandomNext(), 21468);  // state 3554416254
    EXPECT_EQ(RandomNextForwarder(), 9988);
    EXPECT_EQ(RandomNext(), 22117);

    SeedRandom(0xDEADBEEF);
    const int32_t aiExpected[] = {7169, 7993, 27334, 32065};
    for (int32_t i : aiExpected) EXPECT_EQ(RandomNext(), i);

    uint32_t uPrivate = 12345;  // the state after one step from 0
    EXPECT_EQ(RandomStep(uPrivate), 21468);
    EXPECT_EQ(uPrivate, 3554416254u);
}

// Replays the same draws on a private state to know what each convenience saw.
TEST(VZ_Random, ConveniencesFollowTheirDraws)
{
    SeedRandom(777);
    uint32_t uMirror = 777;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(RandomInt(5, 5), 5);
        // RandomInt draws even when only one result is possible, so the mirror has to step too.
        // The mirror's steps must match the calls one for one.
        RandomStep(uMirror);

        const float r = static_cast<float>(RandomStep(uMirror)) / 32767.0f;
        EXPECT_EQ(RandomInt(0, 1), r * 1.99f >= 1.0f ? 1 : 0);

        const int32_t iDraw = RandomStep(uMirror);
        EXPECT_EQ(RandomChance(0.5f), iDraw <= 16383);

        const int32_t iRange = RandomInt(-3, 4);
        RandomStep(uMirror);
        EXPECT_GE(iRange, -3);
        EXPECT_LE(iRange, 4);

        const float f = RandomFloat(2.0f, 6.0f);
        RandomStep(uMirror);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 6.0f);
    }
    // Certain outcomes draw nothing.
    EXPECT_FALSE(RandomChance(0.0f));
    EXPECT_FALSE(RandomChance(-1.0f));
    EXPECT_TRUE(RandomChance(1.0f));
    EXPECT_TRUE(RandomChance(3.0f));
    // The two sequences agree only if the four certain outcomes above took no draw; a single stray
    // one would put them out of step.
    EXPECT_EQ(RandomNext(), RandomStep(uMirror));
}

TEST(VZ_Random, IntegerRangeReachesBothEnds)
{
    SeedRandom(42);
    bool abSeen[6] = {};
    // The result is used directly as an index, so the range must hold at both ends. The fixed seed
    // makes the 500 draws the same on each run.
    for (int i = 0; i < 500; ++i) abSeen[RandomInt(0, 5)] = true;
    for (bool b : abSeen) EXPECT_TRUE(b);
}

TEST(VZ_NodePool, AcquireReleaseAndExhaustion)
{
    VZ_NodePool xPool;
    VZ_NodePool::Node* apxNodes[VZ_NodePool::kCapacity];
    for (int i = 0; i < VZ_NodePool::kCapacity; ++i) {
        apxNodes[i] = xPool.Acquire(100 + i);
        ASSERT_NE(apxNodes[i], nullptr);
        EXPECT_EQ(apxNodes[i]->m_uState, uint32_t(100 + i));
        EXPECT_TRUE(apxNodes[i]->m_bInUse);
    }
    EXPECT_EQ(xPool.Acquire(1), nullptr);  // the 33rd
    EXPECT_EQ(xPool.InUseCount(), 32);

    xPool.Release(apxNodes[7]);
    xPool.Release(apxNodes[7]);  // no longer in use: ignored
    EXPECT_EQ(xPool.InUseCount(), 31);
    EXPECT_FALSE(apxNodes[7]->m_bInUse);
    // The other 31 nodes are still in use, so the one just released is the only node that can come
    // back.
    VZ_NodePool::Node* pxAgain = xPool.Acquire(9);
    EXPECT_EQ(pxAgain, apxNodes[7]);  // front of the free list
    EXPECT_EQ(pxAgain->m_uState, 9u);

    xPool.Reset();
    EXPECT_EQ(xPool.InUseCount(), 0);
    EXPECT_NE(xPool.Acquire(0), nullptr);
}

TEST(VZ_Random, NoiseTablesAndValues)
{
    SeedRandom(20240601);
    InitialiseNoiseTables();
    // That is 6 * 256 + 255 = 1791 draws, so this value is the 1792nd after the seed.
    EXPECT_EQ(RandomNext(), 4217);  // 6 draws per entry and 255 for the shuffle were taken

    // At a lattice point the offsets and both blend weights are 0, so the result is exactly 0
    // whatever the gradients.
    EXPECT_EQ(GradientNoise2D(3, 7), 0.0f);
    EXPECT_EQ(GradientNoise2D(-12, 40), 0.0f);
    // Both x values stay exact after the offset of 4096 is added, so the period can be tested with
    // strict equality.
    EXPECT_EQ(GradientNoise2D(0.25f, 0.5f), GradientNoise2D(256.25f, 0.5f));
    EXPECT_EQ(GradientNoise2D(VZ_Vector2(0.25f, 0.5f)), GradientNoise2D(0.25f, 0.5f));

    // Bit patterns from an independent single-precision model of the same tables.
    struct Case {
        float x, z;
        uint32_t uBits;
    } const aCases[] = {
        {0.25f, 0.5f, 0xbedeccde},
        {17.3f, -4.6f, 0xbd9d4c64},
        {-100.75f, 250.125f, 0x3e49785f},
        {1000.5f, 3.3f, 0xbd91e460},
    };
    // Comparing bits catches even a last-place rounding change. The cases include negative
    // coordinates and one beyond the first period: 1000.5 falls in cell 232.
    for (const Case& c : aCases)
        EXPECT_EQ(std::bit_cast<uint32_t>(GradientNoise2D(c.x, c.z)), c.uBits) << c.x << "," << c.z;

    // The steps do not divide a unit evenly, so the samples land at varying positions within the
    // cells.
    for (float x = -50; x < 50; x += 0.37f)
        for (float z = -50; z < 50; z += 0.41f) {
            const float n = GradientNoise2D(x, z);
            EXPECT_TRUE(std::isfinite(n));
            EXPECT_LE(std::fabs(n), 1.0f);
        }
}

TEST(VZ_Random, InitialiseResetsThePrivateStates)
{
    // Takes a node first, so that a count of 0 afterwards shows the reset happened. The seed here
    // is the clock, so no drawn value can be checked.
    RandomStatePool().Acquire(1);
    InitialiseRandom();
    EXPECT_EQ(RandomStatePool().InUseCount(), 0);
    ShutdownRandom();
}
}  // namespace
}  // namespace VZR
