// Computer golfers play the sample course through the game's own ball, course and physics, with
// no drawing: every hole is holed out within the round's stroke limit at both ends of the
// skill range over ten seeds, and the stronger golfers score lower on average.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_Random.h"
#include "gameplay/ai/VZ_AITestSupport.h"
#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "gameplay/ai/VZ_ShotPlanner.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/VZTestFolders.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZImage.h"
#include "platform/d3dx/VZImageFile.h"

namespace VZR {
namespace {

constexpr int kStrokeLimit = 10;  // the round forfeits a computer golfer's hole there

class ComputerSampleRound : public ::testing::Test {
protected:
    void SetUp() override
    {
        sample = std::make_unique<AITest::SampleCourse>(VZ_GAME_DIR, VZ_SAMPLE_COURSE);
        ASSERT_TRUE(sample->Ok());
    }
    void TearDown() override { sample.reset(); }

    struct HoleResult {
        int strokes = 0;         // penalties counted
        int toGreen = 0;         // strokes until the ball first rests on the green (or is holed)
        bool forfeited = false;  // not holed after the round's stroke limit
    };

    HoleResult PlayHole(int number)
    {
        HoleResult r;
        VZ_Golfer& golfer = sample->golfer;
        VZ_Hole* hole = sample->SetHole(number);
        golfer.ForgetFailedShots();
        sample->PlaceOnTee(*hole);
        VZ_GolfBall& ball = *golfer.GetBall();
        while (true) {
            golfer.ShotsTaken = r.strokes;
            if (!AITest::PlayShot(golfer, *sample->round, *VZ_PlayLayer::GetWorld())) break;
            ++r.strokes;
            if (r.toGreen == 0 && (ball.BallInCup != 0 || ball.IsOnGreen())) r.toGreen = r.strokes;
            if (ball.BallInCup != 0) return r;
            const bool failed = ball.BallInWater != 0 || ball.IsOutOfBounds();
            VZ_ComputerGolfer::RememberShot(golfer);
            if (failed) {
                // Re-hit from where it was struck, a stroke added.
                ++r.strokes;
                sample->Place(VZ_GolfBall::PLACE_ON_GROUND, ball.GetShotStart());
            }
            if (r.strokes >= kStrokeLimit) break;
        }
        r.forfeited = true;
        return r;
    }

    std::unique_ptr<AITest::SampleCourse> sample;
};

// The planner's scored grid over the par 5 from the tee as a heat map: blocked cells dark, the
// rest from blue (worst) to yellow (best); the ball white, the pin black, the target magenta.
TEST_F(ComputerSampleRound, PlannerHeatMapOverTheParFive)
{
    const int number = sample->HoleOfPar(5);
    ASSERT_NE(number, 0);
    VZ_Hole* hole = sample->SetHole(number);
    VZ_Golfer& golfer = sample->golfer;
    AITest::Round& round = *sample->round;
    sample->PlaceOnTee(*hole);
    VZ_GolfBall& ball = *golfer.GetBall();
    golfer.SelectClub(VZ_Golfer::kClubDriver, false);
    round.SetAimFromDirection(hole->GetPinPosition() - ball.GetPos());
    SeedRandom(11);
    VZ_ShotPlanner planner(golfer, round);
    const VZ_Vector3 target = planner.Plan({});
    ASSERT_EQ(planner.Direct, 0);
    ASSERT_TRUE(planner.HasGrid());
    int blocked = 0;
    float best = -1e30f, worst = 1e30f;
    for (int i = 0; i < planner.CellCount; ++i) {
        const float v = planner.CellValue(i);
        if (v <= VZ_ShotPlanner::kBlocked) ++blocked;
        else best = std::max(best, v), worst = std::min(worst, v);
    }
    std::printf("grid %d x %d, %d blocked, scores %.0f .. %.0f, target (%.1f %.1f), %.1f m from the ball\n",
                planner.Columns, planner.Rows, blocked, worst, best, target.x, target.z,
                std::hypot(target.x - ball.GetPos().x, target.z - ball.GetPos().z));
    EXPECT_LT(blocked, planner.CellCount);
    // The target lies ahead, towards the pin, within a drive.
    const VZ_Vector3 toPin = hole->GetPinPosition() - ball.GetPos();
    const VZ_Vector3 toTarget = target - ball.GetPos();
    EXPECT_GT((toPin.x * toTarget.x + toPin.z * toTarget.z) /
                  (std::hypot(toPin.x, toPin.z) * std::hypot(toTarget.x, toTarget.z)),
              0.3f);
    EXPECT_LT(std::hypot(toTarget.x, toTarget.z), 330.0f);

    const int k = 5;  // pixels a cell
    const int w = planner.Columns * k, hgt = planner.Rows * k;
    Platform::VZImage image;
    ASSERT_TRUE(image.Allocate(static_cast<UINT>(w), static_cast<UINT>(hgt)));
    auto put = [&](int px, int py, unsigned char r, unsigned char g, unsigned char b) {
        if (px < 0 || py < 0 || px >= w || py >= hgt) return;
        image.At(static_cast<UINT>(px), static_cast<UINT>(hgt - 1 - py)) =  // north up
            0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
    };
    for (int row = 0; row < planner.Rows; ++row)
        for (int col = 0; col < planner.Columns; ++col) {
            const float v = planner.CellValue(row * planner.Columns + col);
            unsigned char r = 40, g = 20, b = 20;
            if (v > VZ_ShotPlanner::kBlocked) {
                const float t = best > worst ? (v - worst) / (best - worst) : 1.0f;
                r = static_cast<unsigned char>(255 * t), g = static_cast<unsigned char>(60 + 195 * t),
                b = static_cast<unsigned char>(255 * (1.0f - t));
            }
            for (int y = 0; y < k; ++y)
                for (int x = 0; x < k; ++x) put(col * k + x, row * k + y, r, g, b);
        }
    // The outlines of the fairways (cyan), greens (white) and water (blue) over the scores.
    auto world = [&](int px, int py) {
        return VZ_Vector3(planner.GridMin.x + (static_cast<float>(px) + 0.5f) * planner.CellSize / k, 0.0f,
                          planner.GridMin.z + (static_cast<float>(py) + 0.5f) * planner.CellSize / k);
    };
    for (VZ_Line* line : sample->course.GetLines()) {
        const int feature = VZ_ComputerGolfer::FeatureOf(*line);
        const bool water = line->GetType() == VZ_ENTITY_TYPE_WATER_LINE;
        if (!water && feature != SurfaceFeatureFairway && feature != SurfaceFeatureGreen) continue;
        const unsigned char r = feature == SurfaceFeatureGreen && !water ? 255 : 0;
        const unsigned char g = water ? 90 : 255;
        const unsigned char b = 255;
        for (int py = 0; py + 1 < hgt; ++py)
            for (int px = 0; px + 1 < w; ++px) {
                const bool in = line->ContainsPointXZ(world(px, py));
                if (in != line->ContainsPointXZ(world(px + 1, py)) || in != line->ContainsPointXZ(world(px, py + 1)))
                    put(px, py, r, g, b);
            }
    }
    auto mark = [&](const VZ_Vector3& p, int size, unsigned char r, unsigned char g, unsigned char b) {
        const int px = static_cast<int>((p.x - planner.GridMin.x) / planner.CellSize * k);
        const int py = static_cast<int>((p.z - planner.GridMin.z) / planner.CellSize * k);
        for (int d = -size; d <= size; ++d) {
            put(px + d, py, r, g, b), put(px, py + d, r, g, b);
            put(px + d, py + d, r, g, b), put(px + d, py - d, r, g, b);
        }
    };
    mark(ball.GetPos(), 6, 255, 255, 255);
    mark(hole->GetPinPosition(), 6, 0, 0, 0);
    mark(target, 8, 255, 0, 255);
    const std::string path = TestSupport::FramesFolder() + "/ai_planner_par5.png";
    const std::vector<BYTE> png = Platform::WriteImageFile(image, D3DXIFF_PNG);
    ASSERT_FALSE(png.empty());
    ASSERT_TRUE(Platform::WriteFileBytes(Platform::ToUtf16(path).c_str(), png));
}

// Strength lengthens the computer golfer's reach (the planner's and the clubs' expected
// distances); it does not narrow its errors. The stronger golfers reach the greens in fewer
// strokes and score lower. The seeds make every round repeat exactly.
TEST_F(ComputerSampleRound, ComputerGolfersHoleOutAndSkillPays)
{
    const int seeds = 10;
    double average[2] = {}, toGreen[2] = {};
    const float skills[2] = {0.5f, 1.0f};
    // The numbered holes (the practice ranges are not played).
    int par = 0;
    std::vector<int> holes;
    for (const auto& hole : sample->course.GetHoles())
        if (hole->m_iNumber > 0) {
            par += hole->GetPar();
            holes.push_back(hole->m_iNumber);
        }
    for (int s = 0; s < 2; ++s) {
        int total = 0, green = 0;
        sample->golfer.Profile.Personal.PwrAcc = skills[s];
        for (int seed = 1; seed <= seeds; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed * 1009));
            for (const int n : holes) {
                const HoleResult r = PlayHole(n);
                EXPECT_FALSE(r.forfeited) << "skill " << skills[s] << " seed " << seed << " hole " << n;
                total += r.strokes;
                green += r.toGreen;
            }
        }
        average[s] = static_cast<double>(total) / seeds;
        toGreen[s] = static_cast<double>(green) / seeds;
        std::printf("skill %.1f: %.1f strokes a round on average, par %d (%+.1f); %.1f strokes to the greens\n",
                    skills[s], average[s], par, average[s] - par, toGreen[s]);
    }
    EXPECT_LT(toGreen[1], toGreen[0]);
    EXPECT_LT(average[1], average[0]);
}

}  // namespace
}  // namespace VZR
