// The same shot run twice gives the same bits: replays and network peers compare them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/VZ_Random.h"
#include "physics/VZ_PhysicsTestSupport.h"
#include "physics/VZ_Tee.h"
#include "golfphysics/VZ_TerrainRigidBody.h"
#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
using namespace PhysicsTest;

// Every float of the ball's and the peg's state after each frame.
void Record(std::vector<float>& afOut, const VZ_RigidBody& xBody)
{
    // Each call adds 29 floats: twelve from the four vectors, sixteen from the orientation and one
    // for the motion type. The position comes first, so the second float is the height. The test
    // below steps through the trace by this layout.
    for (const VZ_Vector3* pv : {&xBody.GetPositionActual(), &xBody.GetLinearVelocity(), &xBody.GetAngularVelocity(),
                                 &xBody.GetRenderPosition()})
        afOut.insert(afOut.end(), {pv->x, pv->y, pv->z});
    for (const auto& row : xBody.GetOrientation().m) afOut.insert(afOut.end(), std::begin(row), std::end(row));
    afOut.push_back(static_cast<float>(xBody.GetMotionType()));
}

class DeterminismTest : public QTTest::TreeTest {
protected:
    // A drive off a tee over rolling terrain into a wall of an object: 12 s of 60 Hz frames.
    std::vector<float> PlayShot()
    {
        VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(256.0f, 0.0f);
        SplitUniform(pxRoot, 4);
        QTTest::ForEachNode(pxRoot, [](VZ_QTNode* pxNode) {
            for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
                const VZ_Vector3& p = pxVertex->m_vPosition;
                pxVertex->m_vPosition.y = 2.0f * Sine(p.x * 0.02f) + 1.5f * Cosine(p.z * 0.03f);
            }
        });
        // The vertices were moved directly, so the height bounds stored in the tree have to be
        // rebuilt before the terrain body uses it.
        pxRoot->RecomputeMinMax();
        std::vector<float> afTrace;
        {
            VZ_PhysicsWorld xWorld(kScale);
            // Set before the peg is built, as the peg is given no world of its own, and reset to
            // null while xWorld still exists.
            VZ_PhysicsWorld::SetGlobal(&xWorld);
            VZ_TerrainRigidBody xTerrain(nullptr, pxRoot, nullptr, nullptr, &xWorld);
            xTerrain.SetRestitution(0.4f);
            xTerrain.SetRolling(0.15f);
            xWorld.AddBody(&xTerrain);
            MeshBody xWall = MakeMeshBody(xWorld, WallAcrossX(140.0f, 30.0f, 40.0f));

            const float fStart = pxRoot->GetHeight(0.0f, 0.0f);
            auto pxBall = MakeSphere(xWorld, VZ_Vector3(0.0f, fStart + 0.05f, 0.0f), kBallRadius, kBallMass, true);
            pxBall->EnableContactHistory(1, 8);
            // Seeded inside the shot so that both runs draw the same random numbers.
            SeedRandom(4242);
            VZ_Tee xTee(nullptr, VZ_Vector3(0.0f, fStart + 0.05f - kBallRadius - 0.05f, 0.0f), nullptr);
            const VZ_Vector3 vLaunch(70.0f * Cosine(0.21f), 70.0f * Sine(0.21f), 3.0f);
            // The ball's velocity is multiplied by the world scale, while the peg's Knock gets the
            // unscaled launch.
            pxBall->SetLinearVelocity(vLaunch * kScale);
            pxBall->SetAngularVelocity(VZ_Vector3(0.0f, 5.0f, -250.0f));
            xTee.Knock(vLaunch);
            for (int iFrame = 0; iFrame < 720; ++iFrame) {
                xWorld.Update(1.0f / 60.0f, 0);
                Record(afTrace, *pxBall);
                Record(afTrace, xTee);
            }
            // The peg has to leave the world before either of them is destroyed.
            xWorld.RemoveBody(&xTee);
            VZ_PhysicsWorld::SetGlobal(nullptr);
        }
        // Freed only after the block has closed, because the terrain body was built on this tree.
        Free(pxRoot);
        return afTrace;
    }
};

TEST_F(DeterminismTest, SameShotTwiceGivesIdenticalBits)
{
    const std::vector<float> afFirst = PlayShot();
    const std::vector<float> afSecond = PlayShot();
    ASSERT_EQ(afFirst.size(), afSecond.size());
    // Comparing bytes is stricter than comparing floats: 0 and -0 differ, and a NaN matches only
    // the same NaN. The size check above keeps the read within both traces.
    EXPECT_EQ(std::memcmp(afFirst.data(), afSecond.data(), afFirst.size() * sizeof(float)), 0);
    // The shot did happen: the ball flew and came down.
    float fHighest = 0.0f;
    // A frame is 2 x 29 = 58 floats with the ball first, so indices 1, 59, 117 and so on are its
    // heights.
    for (size_t i = 1; i < afFirst.size(); i += 2 * 29) fHighest = afFirst[i] > fHighest ? afFirst[i] : fHighest;
    EXPECT_GT(fHighest, 1000.0f);
}
}  // namespace
}  // namespace VZR
