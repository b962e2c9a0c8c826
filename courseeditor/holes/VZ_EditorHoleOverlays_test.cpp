#include "courseeditor/holes/VZ_EditorHoleOverlays.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {
using HoleOverlays = HoleTest::DialogFixture;

std::unique_ptr<VZ_Hybrid> Box(float x, float z, float fHalf)
{
    VZ_HybridParams xParams;
    xParams.m_uControlPointCount = 4;
    xParams.m_vCornerA = {x - fHalf, 0.0f, z - fHalf};
    xParams.m_vCornerB = {x + fHalf, 0.0f, z + fHalf};
    xParams.m_dwFlags = HYBRID_MAKE_CORNERS;
    xParams.m_iClosed = 1;
    return std::make_unique<VZ_Hybrid>(nullptr, xParams);
}

// Which holes get a label, where, and which a guide line: a guide line needs a tee and an end
// (pins or a green); a label needs any of them, and sits on the guide line's middle when there
// is one, else between what the hole has.
TEST_F(HoleOverlays, LabelsAndGuideLinesFollowWhatEachHoleHas)
{
    struct Case {
        const char* pszWhat;
        int iNumber, iPracticeKind;
        bool bTee, bPin, bGreen, bMarker;
        const char16_t* szLabel;
        bool bLabel;
        float fLabelX, fLabelZ;
        bool bGuide;
    };
    // Tees at (0, 0), pins at (0, 300), greens round (200, 300), the shot marker at (100, 150).
    const Case axCases[] = {
        {"tee and pin", 1, 0, true, true, false, false, u"1", true, 0.0f, 150.0f, true},
        {"tee and green", 2, 0, true, false, true, false, u"2", true, 100.0f, 150.0f, true},
        {"bent by its marker", 3, 0, true, true, false, true, u"3", true, 100.0f, 150.0f, true},
        {"tee only", 4, 0, true, false, false, false, u"4", true, 0.0f, 0.0f, false},
        {"pin only", 5, 0, false, true, false, false, u"5", true, 0.0f, 300.0f, false},
        {"green and pin, no tee", 6, 0, false, true, true, false, u"6", true, 0.0f, 300.0f, false},
        {"nothing yet", 7, 0, false, false, false, false, u"7", false, 0.0f, 0.0f, false},
        {"driving range", -1, 1, true, true, false, false, u"DR", true, 0.0f, 150.0f, true},
        {"putting range", -3, 3, false, true, false, false, u"PR", true, 0.0f, 300.0f, false},
    };
    VZ_Course2 xCourse;
    std::vector<std::unique_ptr<VZ_Hybrid>> xLines;
    for (const Case& c : axCases) {
        VZ_Hole* pxHole = xCourse.AddHole(c.iNumber);
        ASSERT_NE(pxHole, nullptr) << c.pszWhat;
        pxHole->m_iPracticeKind = c.iPracticeKind;
        if (c.bTee) pxHole->AddTee(xLines.emplace_back(Box(0.0f, 0.0f, 2.0f)).get());
        if (c.bPin) pxHole->AddPin({0.0f, 0.0f, 300.0f});
        if (c.bGreen) pxHole->m_pxGreen = xLines.emplace_back(Box(200.0f, 300.0f, 10.0f)).get();
        if (c.bMarker) pxHole->AddShotMarker({100.0f, 0.0f, 150.0f});
    }
    const std::vector<VZ_HoleOverlay> xOverlays = CollectHoleOverlays(xCourse);
    ASSERT_EQ(xOverlays.size(), std::size(axCases));
    for (size_t i = 0; i < xOverlays.size(); ++i) {
        const Case& c = axCases[i];
        const VZ_HoleOverlay& x = xOverlays[i];
        EXPECT_EQ(x.pxHole, xCourse.GetHoles()[i].get()) << c.pszWhat;
        EXPECT_EQ(x.sLabel, c.szLabel) << c.pszWhat;
        EXPECT_EQ(x.bHasLabel, c.bLabel) << c.pszWhat;
        if (c.bLabel) {
            EXPECT_NEAR(x.vLabel.x, c.fLabelX, 1.0f) << c.pszWhat;
            EXPECT_NEAR(x.vLabel.z, c.fLabelZ, 1.0f) << c.pszWhat;
        }
        EXPECT_EQ(x.pxGuideLine != nullptr, c.bGuide) << c.pszWhat;
        if (x.pxGuideLine) {
            EXPECT_EQ(x.pxGuideLine, x.pxHole->GetGuideLine()) << c.pszWhat;
        }
    }
    // The marker bends the line out to it: longer than the straight 300 m.
    EXPECT_GT(xOverlays[2].pxGuideLine->GetLength(), 330.0f);
    // The line follows a moved pin; the label moves to the new middle.
    xCourse.FindHole(1)->m_xPins[0].vPosition = {0.0f, 0.0f, 400.0f};
    EXPECT_NEAR(CollectHoleOverlays(xCourse)[0].vLabel.z, 200.0f, 1.0f);
    for (const auto& pxHole : xCourse.GetHoles()) pxHole->m_pxGreen = nullptr;
    xCourse.Reset();
}
}  // namespace
}  // namespace VZR
