/*
 * Drives the live transform as a requester would, one Step per value and then Finish, and measures
 * the result on the line's control points. Turning is checked through undo, redo and Cancel,
 * scaling through a return to the starting factor.
 */
#include "courseeditor/lines/VZ_LineTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "features/VZ_Border.h"
#include "courseeditor/lines/VZ_LineTestSquare.h"
#include "features/VZ_HybridParams.h"
#include "courseeditor/undo/UndoActionsLine.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
namespace {
// The angle of the first control point about the centroid.
float Heading(VZ_Hybrid& xLine)
{
    const VZ_Vector3 c = xLine.GetCentroid(), p = xLine.GetFirstControlPoint()->GetPosition();
    return std::atan2(p.z - c.z, p.x - c.x);
}

// Wraps the difference to half a turn either way, so crossing the atan2 seam does no harm: from 3
// to -3 rad is -6, wrapped to 0.283 rad, about 16 degrees.
float Turned(float a, float b)
{
    float d = b - a;
    while (d > 3.1415927f) d -= 6.2831855f;
    while (d < -3.1415927f) d += 6.2831855f;
    return d * 180.0f / 3.1415927f;
}

TEST(LineTransform, PlusThirtyTurnsTheLineMinusThirtyUndoAndRedo)
{
    VZ_EntityRegistry xRegistry(0);
    VZ_Hybrid* pxLine = TestSquareLine(xRegistry);
    auto* pxBorder = new VZ_Border(&xRegistry, pxLine, 2.0f);
    ASSERT_EQ(LineTransformTarget(pxBorder), pxLine) << "a border turns through its line";
    const float a0 = Heading(*pxLine);
    VZ_LiveLineTransform xTurn(*pxLine, VZ_LiveLineTransform::kRotate);
    // The values are totals, not increments: the line must end at 30 degrees, not at 10 + 20 + 30.
    for (float v : {10.0f, 20.0f, 30.0f}) xTurn.Step(v);
    EXPECT_NEAR(Turned(a0, Heading(*pxLine)), -30.0f, 1e-2f);
    std::unique_ptr<UndoAction> xUndo(xTurn.Finish(true));
    ASSERT_NE(xUndo, nullptr);
    xUndo->Apply(1);
    EXPECT_NEAR(Turned(a0, Heading(*pxLine)), 0.0f, 1e-2f);
    xUndo->Apply(0);
    EXPECT_NEAR(Turned(a0, Heading(*pxLine)), -30.0f, 1e-2f);
    // Cancel turns it back and leaves no step.
    VZ_LiveLineTransform xCancel(*pxLine, VZ_LiveLineTransform::kRotate);
    xCancel.Step(45.0f);
    // The line was left at -30 by the redo above, so Cancel must return it there and not to its
    // first heading.
    EXPECT_EQ(xCancel.Finish(false), nullptr);
    EXPECT_NEAR(Turned(a0, Heading(*pxLine)), -30.0f, 1e-2f);
}

TEST(LineTransform, ScaleTwoThenBackToOnePushesNothing)
{
    VZ_EntityRegistry xRegistry(0);
    VZ_Hybrid* pxLine = TestSquareLine(xRegistry);
    const VZ_Vector3 p0 = pxLine->GetFirstControlPoint()->GetPosition();
    VZ_LiveLineTransform xScale(*pxLine, VZ_LiveLineTransform::kScale);
    xScale.Step(2.0f);
    EXPECT_NEAR((pxLine->GetFirstControlPoint()->GetPosition() - pxLine->GetCentroid()).Length(),
                2.0f * (p0 - pxLine->GetCentroid()).Length(), 1e-3f);
    // This applies 1 / 2 = 0.5 and leaves the total at exactly 1, which Finish takes for no change
    // even on OK.
    xScale.Step(1.0f);
    EXPECT_EQ(xScale.Finish(true), nullptr);
    EXPECT_NEAR(pxLine->GetFirstControlPoint()->GetPosition().x, p0.x, 1e-4f);
}
}  // namespace
}  // namespace VZR
