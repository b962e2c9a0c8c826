// The golfer's ball and the tee the golfer plays from.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <vector>

#include "course/VZ_Hole.h"
#include "golfphysics/VZ_GolfBall.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {
namespace {

TEST(GolferBall, TeeChoiceFollowsTheGolferThenTheRound)
{
    int boxes[3] = {};
    auto* first = reinterpret_cast<VZ_Line*>(&boxes[0]);
    auto* second = reinterpret_cast<VZ_Line*>(&boxes[1]);
    auto* third = reinterpret_cast<VZ_Line*>(&boxes[2]);
    VZ_Golfer golfer(VZ_Golfer::kTypeComputer);
    VZ_Hole hole;
    EXPECT_EQ(golfer.GetTee(&hole, 1), nullptr);
    EXPECT_EQ(golfer.GetTee(nullptr, 1), nullptr);
    hole.AddTee(second);
    hole.m_xTees.back().iNumber = 4;
    EXPECT_EQ(golfer.GetTee(&hole, 1), second) << "the only tee, whatever its number";
    hole.AddTee(first);
    hole.m_xTees.back().iNumber = 1;
    hole.AddTee(third);
    hole.m_xTees.back().iNumber = 3;

    struct Row {
        int valid, own, round;
        VZ_Line* expected;
    } rows[] = {
        {0, 0, 3, third},   // the round's tee
        {0, 3, 1, first},   // an own number not in force
        {1, 3, 1, third},   // the golfer's own tee
        {1, 5, 1, second},  // no tee numbered 5: the hole's first tee
        {0, 0, 2, second},
    };
    for (const Row& r : rows) {
        golfer.PlayerTeeValid = r.valid;
        golfer.PlayerTeeNumber = r.own;
        EXPECT_EQ(golfer.GetTee(&hole, r.round), r.expected) << r.valid << " " << r.own << " " << r.round;
    }
}

TEST(GolferBall, CreateBallPaintsItFromTheProfileAndSavesIt)
{
    VZ_Golfer golfer(VZ_Golfer::kTypeComputer);
    golfer.Profile.BallData.BallColour = static_cast<INT>(0xFFFF8000);
    golfer.Profile.BallData.LogoTextures[1][0] = u'Q';
    golfer.Profile.BallData.LogoTextures[1][1] = 0;
    // A round's start makes it under the loading screen: the caller is given a turn between the
    // ball's own painting and the profile's (and, with a device, one inside the first).
    std::vector<DWORD> coloursAtTurns;
    VZ_GolfBall* ball = golfer.CreateBall(
        nullptr, [&] { coloursAtTurns.push_back(golfer.GetBall() ? golfer.GetBall()->GetBallColour() : 0u); });
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(coloursAtTurns, std::vector<DWORD>{0xFFFFFFFFu});
    EXPECT_EQ(golfer.GetBall(), ball);
    EXPECT_TRUE(ball->HasFlags(1));
    EXPECT_EQ(ball->GetBallColour(), 0xFFFF8000u);
    EXPECT_EQ(ball->GetLogoName(1)[0], u'Q');
    EXPECT_EQ(ball->GetLogoName(1)[1], 0);

    TiXmlElement root("Round");
    TiXmlElement* player = golfer.SaveXML(&root);
    ASSERT_NE(player, nullptr);
    const TiXmlElement* last = player->LastChild() ? player->LastChild()->ToElement() : nullptr;
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->Value(), "GolfBall") << "the ball's element comes last";
}

}  // namespace
}  // namespace VZR
