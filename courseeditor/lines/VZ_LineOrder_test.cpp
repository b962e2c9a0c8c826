/*
 * Checks the line order on a small course whose lines have short names, so that the whole list can
 * be compared as one string from bottom to top. One test moves a line whose group starts out
 * scattered and expects the group gathered around it; the other adds borders and blends and takes
 * them through undo and redo.
 */
#include "courseeditor/lines/VZ_LineOrder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "course/VZ_BaseWorld.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Border.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineTestSupport.h"
#include "courseeditor/undo/UndoActionsLine.h"

namespace VZR {
namespace {
// The boundary, A, B, C; B has a border (with its own blend) and a blend, added after C.
struct Course {
    VZ_BaseWorld world;
    std::map<const VZ_Line*, std::string> names;
    // Order() looks names up with at(), which throws for an unknown line, so a line created
    // outside this helper must be named before Order() is called.
    VZ_Line* Add(VZ_Line* p, const char* name)
    {
        world.AddEntity(p);
        names[p] = name;
        return p;
    }
    VZ_Line* Area(const char* name, float x)
    {
        auto* p = new VZ_Line(world.GetRegistry(), 1, 1);
        LineTest::AddPoints(*p, {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}});
        return Add(p, name);
    }
    Course()
    {
        // The boundary must be added first, since the order functions take the front line for it.
        Area("boundary", -100);
        a = Area("A", 0);
        b = Area("B", 20);
        Area("C", 40);
        // Added after C on purpose: the start order is boundary A B C B1 Bx B1x, with B's group
        // away from B.
        VZ_Line* pxBorder = Add(new VZ_Border(world.GetRegistry(), b, 2.0f), "B1");
        Add(new VZ_BlendLine(world.GetRegistry(), b, 0.2f), "Bx");
        Add(new VZ_BlendLine(world.GetRegistry(), pxBorder, 0.2f), "B1x");
    }
    std::string Order() const
    {
        std::string s;
        for (const VZ_Line* p : world.GetLines()) s += (s.empty() ? "" : " ") + names.at(p);
        return s;
    }
    VZ_Line* a = nullptr;
    VZ_Line* b = nullptr;
};

// Every case gets its own course, so no move builds on the one before.
TEST(LineOrder, TheLineMovesWithItsBordersAndBlendsAndTheBoundaryStaysFirst)
{
    struct Case {
        const char* name;
        std::function<bool(Course&)> run;
        bool bMoved;
        const char* order;
    } const axCases[] = {
        {"to top", [](Course& c) { return BringLineToTop(c.world, *c.b); }, true, "boundary A C B1x B1 Bx B"},
        {"to bottom", [](Course& c) { return SendLineToBottom(c.world, *c.b); }, true, "boundary B1x B1 Bx B A C"},
        {"above A", [](Course& c) { return MoveLineAbove(c.world, *c.b, *c.a); }, true, "boundary A B1x B1 Bx B C"},
        {"below A", [](Course& c) { return MoveLineBelow(c.world, *c.b, *c.a); }, true, "boundary B1 Bx B B1x A C"},
        {"above itself", [](Course& c) { return MoveLineAbove(c.world, *c.b, *c.b); }, false,
         "boundary A B C B1 Bx B1x"},
    };
    for (const Case& x : axCases) {
        Course c;
        EXPECT_EQ(x.run(c), x.bMoved) << x.name;
        EXPECT_EQ(c.Order(), x.order) << x.name;
    }
    // The last line brought to top again changes nothing, even with its group out of place.
    Course c;
    // This is B1x, the blend that was added last.
    VZ_Line* pxLast = c.world.GetLines().back();
    EXPECT_FALSE(BringLineToTop(c.world, *pxLast));
    EXPECT_EQ(c.Order(), "boundary A B C B1 Bx B1x");
}

// The border is added to A before the blend, and the blend must still land between the two: A1 Ax
// A.
TEST(LineOrder, BordersAndBlendsAddedBelowTheirLineAndUndone)
{
    Course c;
    VZ_Line* pxBorder = AddLineBorder(c.world, *c.a);
    ASSERT_NE(pxBorder, nullptr);
    c.names[pxBorder] = "A1";
    VZ_Line* pxBlend = AddLineBlend(c.world, *c.a);
    ASSERT_NE(pxBlend, nullptr);
    c.names[pxBlend] = "Ax";
    EXPECT_EQ(AddLineBlend(c.world, *c.a), nullptr) << "one blend a line";
    // B's second border goes round its first, below that one's blend.
    VZ_Line* pxOuter = AddLineBorder(c.world, *c.b);
    // B already has B1, so the new border takes B1 as its source and goes just under B1x, which
    // still stands at the end of the list.
    c.names[pxOuter] = "B2";
    EXPECT_EQ(pxOuter->GetBorderSource(), c.b->GetBorderLine());
    EXPECT_EQ(c.Order(), "boundary A1 Ax A B C B1 Bx B2 B1x");
    // Each is one undo step: undone it leaves the course, redone it comes back in its place.
    UndoActionAddLine xUndoBlend(&c.world, pxBlend);
    // Apply(1) undoes and Apply(0) redoes.
    xUndoBlend.Apply(1);
    EXPECT_EQ(c.a->GetBlendLine(), nullptr);
    EXPECT_EQ(c.Order(), "boundary A1 A B C B1 Bx B2 B1x");
    xUndoBlend.Apply(0);
    EXPECT_EQ(c.Order(), "boundary A1 Ax A B C B1 Bx B2 B1x");
    UndoActionAddLine xUndoBorder(&c.world, pxBorder);
    // The blend is back in the course by now, so the border is undone while A still has its blend.
    xUndoBorder.Apply(1);
    EXPECT_EQ(c.a->GetBorderLine(), nullptr);
}
}  // namespace
}  // namespace VZR
