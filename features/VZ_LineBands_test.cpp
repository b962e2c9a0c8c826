// A closed line's point-in-area test through its segments filed by z answers as the walk
// around the ring, for every point and after every kind of change of the ring.
#include "features/VZ_LineBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/VZ_Freehand.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineTestSupport.h"

namespace VZR {
namespace {
using LineTest::AddPoints;

// The test as a walk around the whole ring (the box of the last Rebuild first): the answer
// the filed segments must give, bit for bit.
bool WalkContains(const VZ_Line& xLine, float x, float z)
{
    if (!xLine.m_iClosed) return false;
    const VZ_AABB& b = xLine.GetOwnBounds();
    // Written as a negated all-true test so that an x or z that is not a number fails every
    // comparison and counts as out.
    if (!(b.m_vMin.x <= x && x <= b.m_vMax.x && b.m_vMin.z <= z && z <= b.m_vMax.z)) return false;
    // The count may wrap at 256 without harm, because 256 is even and only the lowest bit is read
    // at the end.
    unsigned char uCrossings = 0;
    const VZ_LinePoint* p = xLine.GetFirstPoint();
    for (UINT i = 0; i < xLine.GetPointCount(); ++i, p = p->next) {
        const VZ_LinePoint* q = p->next;
        // An end exactly at the probe's z counts as not below it, so a vertex between a lower and
        // a higher segment is counted once and level segments drop out. For z = 10, a segment from
        // z 0 to 10 counts and one from 10 to 30 does not. It also keeps the divisor below from
        // being zero.
        if ((p->z < z) == (q->z < z)) continue;
        // Settled before the division because the rounded crossing can land a little past the
        // larger end, where the comparison below would answer differently.
        if (x > std::max(p->x, q->x)) continue;
        // Multiplying before dividing fixes how the crossing rounds; another order can differ in
        // the last bit and disagree with probes one float step from an edge. For (0, 0) to (10,
        // 10) and the probe (4, 5), the product is 50, the quotient 5, and 4 <= 5 counts.
        const float fProduct = (z - p->z) * (q->x - p->x);
        const float fQuotient = fProduct / (q->z - p->z);
        if (x <= p->x + fQuotient) ++uCrossings;
    }
    return (uCrossings & 1) != 0;
}

struct Probe {
    float x, z;
};

// Points where the test is easily got wrong: on every vertex and at its z beside every other
// vertex's x, one float step either side of them, on every segment's middle, on a grid over
// the box and past it, and not numbers at all; then scattered points.
std::vector<Probe> Probes(const VZ_Line& xLine)
{
    std::vector<Probe> xOut;
    std::vector<float> xXs, xZs;
    const VZ_LinePoint* p = xLine.GetFirstPoint();
    // The ring is circular, so the last point's next is the first and the closing segment gets its
    // middle probed too.
    for (UINT i = 0; i < xLine.GetPointCount(); ++i, p = p->next) {
        xXs.push_back(p->x);
        xZs.push_back(p->z);
        xOut.push_back({0.5f * (p->x + p->next->x), 0.5f * (p->z + p->next->z)});
    }
    const VZ_AABB& b = xLine.GetOwnBounds();
    for (int i = 0; i <= 24; ++i) {
        // Runs from 0.1 of the box before its low side to 0.1 past its high side in steps of 0.05:
        // i = 2 falls on the low side, i = 12 on the middle and i = 22 on the high side.
        const float t = -0.1f + 1.2f * static_cast<float>(i) / 24.0f;
        xXs.push_back(b.m_vMin.x + t * (b.m_vMax.x - b.m_vMin.x));
        xZs.push_back(b.m_vMin.z + t * (b.m_vMax.z - b.m_vMin.z));
    }
    // Entries below this index are treated as vertices. Those from it on are the 25 grid values,
    // plus the vertices past the 400th on a larger ring.
    const size_t uVertices = std::min<size_t>(xLine.GetPointCount(), 400);
    for (size_t i = 0; i < xZs.size(); ++i)
        for (size_t j = 0; j < xXs.size(); ++j) {
            // Two entries past the vertices give a plain grid probe. A vertex's z is paired only
            // with x entries whose index has the same remainder by 13, which holds the number
            // down: 400 vertices and 425 x entries make about 13,000 pairs instead of 170,000.
            if (i >= uVertices && j >= uVertices) xOut.push_back({xXs[j], xZs[i]});
            else if (i == j || (i < uVertices && j % 13 == i % 13))
                for (const float dz : {-1.0f, 0.0f, 1.0f})
                    for (const float dx : {-1.0f, 0.0f, 1.0f})
                        xOut.push_back({std::nextafter(xXs[j], xXs[j] + dx * INFINITY),
                                        std::nextafter(xZs[i], xZs[i] + dz * INFINITY)});
        }
    // A fixed seed gives the same scattered points on every run, so a failure can be repeated.
    unsigned uSeed = 12345u;
    const auto Next = [&uSeed] {
        uSeed = uSeed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly, so the result stays in [0, 1) and
        // cannot round up to 1.
        return static_cast<float>(uSeed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 2000; ++i)
        xOut.push_back(
            {b.m_vMin.x + Next() * (b.m_vMax.x - b.m_vMin.x), b.m_vMin.z + Next() * (b.m_vMax.z - b.m_vMin.z)});
    // Each odd value is tried in x alone, in z alone and in both, so that neither coordinate's
    // check can hide behind the other's.
    for (const float f : {NAN, INFINITY, -INFINITY}) {
        xOut.push_back({f, 0.5f * (b.m_vMin.z + b.m_vMax.z)});
        xOut.push_back({0.5f * (b.m_vMin.x + b.m_vMax.x), f});
        xOut.push_back({f, f});
    }
    return xOut;
}

// The number of probes whose answer differs from the walk's (each reported).
int Mismatches(const VZ_Line& xLine, const std::vector<Probe>& xProbes, const std::string& sWhat)
{
    int iWrong = 0;
    for (const Probe& c : xProbes) {
        const bool bWalk = WalkContains(xLine, c.x, c.z);
        if (xLine.ContainsPoint(c.x, c.z) == bWalk) continue;
        // Only the first five differences are printed, to keep a broken outline readable, while
        // the returned count covers them all.
        if (++iWrong <= 5)
            ADD_FAILURE() << sWhat << ": (" << c.x << ", " << c.z << ") should be " << (bWalk ? "in" : "out");
    }
    return iWrong;
}

// The subclasses' way of putting a point into the ring (a stroke's cut, a repaired crossing).
class Splicer : public VZ_Line {
public:
    using VZ_Line::VZ_Line;
    // Makes the base's linking step callable from the tests; it works only on a line that was made
    // as a Splicer.
    void LinkAfter(VZ_LinePoint* pxAfter, VZ_LinePoint* pxPoint) { LinkPointAfter(pxAfter, pxPoint); }
};

void Star(VZ_Line& xLine, int iTips, float fCentreX, float fCentreZ, float fInner, float fOuter)
{
    for (int i = 0; i < 2 * iTips; ++i) {
        // Points are pi / iTips apart, so 2 * iTips of them make one full turn, outer and inner in
        // alternation. The added 0.1 turns the whole star, so its first tip is not level with the
        // centre.
        const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(iTips) + 0.1f;
        const float r = i % 2 == 0 ? fOuter : fInner;
        xLine.AddPoint(VZ_Vector3(fCentreX + r * std::cos(a), 0.0f, fCentreZ + r * std::sin(a)));
    }
    // Needed before any probe is built or tested, since both start from the box of the last
    // Rebuild.
    xLine.Rebuild(0);
}

TEST(LineBands, AreaTestsAnswerAsTheWalkAroundTheRing)
{
    struct Outline {
        const char* pszName;
        std::function<void(VZ_Line&)> fnMake;
    } const axOutlines[] = {
        {"square",
         [](VZ_Line& l) {
             AddPoints(l, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
         }},
        {"U with level edges",
         [](VZ_Line& l) {
             AddPoints(l, {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
         }},
        {"star of 200 tips far from the origin", [](VZ_Line& l) { Star(l, 200, -580.613f, -298.775f, 31.3f, 47.9f); }},
        {"comb of long teeth",
         [](VZ_Line& l) {
             for (int i = 0; i < 40; ++i) {
                 // Every fifth tooth stops at 0.7, below its own foot, and the other 32 reach
                 // 100.3. At z = 50 that puts 64 segments across the probe's level, two for each
                 // long tooth.
                 l.AddPoint(VZ_Vector3(3.1f * i, 0, i % 5 == 0 ? 0.7f : 100.3f));
                 l.AddPoint(VZ_Vector3(3.1f * i + 1.7f, 0, i % 5 == 0 ? 0.7f : 100.3f));
                 l.AddPoint(VZ_Vector3(3.1f * i + 1.7f, 0, 2.9f + 0.01f * i));
             }
             // These two points lead back below the teeth and close the comb along z = -5.
             l.AddPoint(VZ_Vector3(130.0f, 0, -5.0f));
             l.AddPoint(VZ_Vector3(0.0f, 0, -5.0f));
             l.Rebuild(0);
         }},
        {"bow tie with repeated points",
         [](VZ_Line& l) {
             // A repeated point makes a segment of no length, whose two ends are on the same side
             // of every z, so it must add no crossing.
             AddPoints(l, {{0, 0}, {0, 0}, {10, 10}, {10, 0}, {10, 0}, {0, 10}, {0, 10}});
         }},
        {"two points",
         [](VZ_Line& l) {
             // The ring runs there and back over the same segment, so a probe well to its left
             // meets two crossings and is out.
             AddPoints(l, {{0, 0}, {10, 10}});
         }},
        {"one point",
         [](VZ_Line& l) {
             // The only point is its own next, so no segment ever crosses a level.
             AddPoints(l, {{3, 4}});
         }},
        {"wider than a float's range",
         [](VZ_Line& l) {
             // Differences such as 3e38 - (-3e38) exceed the largest float and become infinite, so
             // crossings may be infinite or not numbers; the filed segments must still answer as
             // the walk does.
             AddPoints(l, {{-3e38f, -3e38f}, {3e38f, -3e38f}, {1e30f, 2e38f}, {3e38f, 3e38f}, {-3e38f, 3e38f}});
         }},
        {"thinner than a float step",
         [](VZ_Line& l) {
             // The whole outline is two float steps high in z, leaving hardly any distinct levels
             // between its lowest and highest point.
             AddPoints(l, {{0, 1.0f}, {50, std::nextafter(1.0f, 2.0f)}, {100, 1.0f}, {50, std::nextafter(1.0f, 0.0f)}});
         }},
        {"a point not a number",
         [](VZ_Line& l) {
             // Both segments at the bad point get a crossing that is not a number, and since x <=
             // NaN is false the walk counts neither.
             AddPoints(l, {{0, 0}, {10, 0}, {NAN, 5}, {10, 10}, {0, 10}});
         }},
        {"a point at infinity",
         [](VZ_Line& l) {
             // The segment into the infinite point crosses at infinity and counts, while the one
             // out of it computes infinity minus infinity and does not.
             AddPoints(l, {{0, 0}, {10, 0}, {INFINITY, 5}, {0, 10}});
         }},
    };
    for (const Outline& o : axOutlines) {
        VZ_Line xLine(nullptr, 1, 1);
        o.fnMake(xLine);
        const std::vector<Probe> xProbes = Probes(xLine);
        EXPECT_EQ(Mismatches(xLine, xProbes, o.pszName), 0) << o.pszName;
    }
}

TEST(LineBands, FinitePointsAreFiledAndOthersLeftToTheWalk)
{
    VZ_Line xLine(nullptr, 1, 1);
    Star(xLine, 50, 0, 0, 10, 20);
    VZ_LineBands xBands;
    EXPECT_TRUE(xBands.IsCleared());
    xBands.Fill(xLine.GetFirstPoint(), xLine.GetPointCount());
    EXPECT_TRUE(xBands.IsFilled());
    // The centre is inside the inner radius of 10, and z = 25 in the next check lies beyond the
    // outer radius of 20, where no segment reaches.
    EXPECT_TRUE(xBands.OddCrossings(0, 0));
    EXPECT_FALSE(xBands.OddCrossings(0, 25));
    // Written straight into the node, so no ring operation takes part and the filing has to be
    // redone by the explicit Fill below. One such coordinate is enough to refuse the whole ring.
    xLine.GetFirstPoint()->next->z = NAN;
    xBands.Fill(xLine.GetFirstPoint(), xLine.GetPointCount());
    EXPECT_FALSE(xBands.IsFilled());
    EXPECT_FALSE(xBands.IsCleared());  // not tried again until the ring changes
    xBands.Clear();
    EXPECT_TRUE(xBands.IsCleared());
}

// Each change of the ring, made after a test filed its segments, and the tests after it: they
// answer for the new ring (a change that leaves the answers alone would hide a stale filing,
// so each must change some).
TEST(LineBands, AnEditedOutlineAnswersForItsNewShape)
{
    struct Edit {
        const char* pszName;
        std::function<std::unique_ptr<VZ_Line>()> fnMake;
        std::function<void(VZ_Line&)> fnEdit;
        // False only for an edit that keeps the same area, such as reversing the ring.
        bool bChangesAnswers = true;
    };
    const auto StarLine = [] {
        // Made as a Splicer because the edit that links in a point casts the line back to that
        // type.
        std::unique_ptr<VZ_Line> px = std::make_unique<Splicer>(nullptr, 1, 1);
        Star(*px, 30, 5.5f, -7.25f, 20, 40);
        return px;
    };
    const auto HybridOutline = [] {
        auto px = std::make_unique<VZ_Hybrid>(nullptr);
        px->m_iClosed = 1;
        px->m_iFilled = 1;
        px->m_uSegmentSteps = 8;
        px->AddControlPoints(5);
        const VZ_Vector3 axAt[] = {{0, 0, 0}, {40, 0, 5}, {45, 0, 40}, {20, 0, 55}, {-5, 0, 35}};
        VZ_LineControlPt* c = px->GetFirstControlPoint();
        for (const VZ_Vector3& v : axAt) {
            c->SetPosition(v);
            c = c->m_pxNext;
        }
        // Turns the placed control points into the drawn points that the probes and the walk read.
        px->Rebuild(0);
        return std::unique_ptr<VZ_Line>(std::move(px));
    };
    const Edit axEdits[] = {
        // The ring operations, without the Rebuild that would drop the filing anyway.
        {"a point added", StarLine, [](VZ_Line& l) { l.AddPoint(VZ_Vector3(5.5f, 0, 30)); }},
        {"a point removed", StarLine, [](VZ_Line& l) { l.RemovePoint(l.GetFirstPoint()->next->next); }},
        {"scaled", StarLine, [](VZ_Line& l) { l.ScaleAbout(0.5f, VZ_Vector3(5.5f, 0, -7.25f)); }},
        {"cleared", StarLine, [](VZ_Line& l) { l.ClearPoints(); }},
        {"a point linked in after another", StarLine,
         [](VZ_Line& l) {
             // The new node goes between the first point and its successor but sits at the star's
             // centre, so two long segments run to the middle and change answers there.
             VZ_LinePoint* px = LinePointPool().TakeCleared();
             px->x = 5.5f;
             px->z = -7.25f;
             static_cast<Splicer&>(l).LinkAfter(l.GetFirstPoint(), px);
         }},
        {"cleared and drawn again", StarLine,
         [](VZ_Line& l) {
             l.ClearPoints();
             Star(l, 7, 0, 0, 15, 35);
         }},
        {"reversed", StarLine, [](VZ_Line& l) { l.Reverse(); }, false},
        {"notches removed", StarLine, [](VZ_Line& l) { l.RemoveNotches(200.0f); }},
        {"concave points removed", StarLine, [](VZ_Line& l) { l.RemoveConcavePoints(); }},
        {"a crossing cut out",
         [] {
             auto px = std::make_unique<VZ_Line>(nullptr, 1, 1);
             AddPoints(*px, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
             return px;
         },
         [](VZ_Line& l) { l.RemoveSelfIntersections(nullptr, nullptr); }},
        {"a stroke's loop taken out",
         [] {
             auto px = std::make_unique<VZ_Freehand>(nullptr, FREEHAND_NO_SPACING);
             // The fourth segment, from (10, 20) down to (10, -10), crosses the first at (10, 0),
             // closing a loop through (20, 0) and (20, 20).
             for (const VZ_Vector3& v : {VZ_Vector3(0, 0, 0), VZ_Vector3(20, 0, 0), VZ_Vector3(20, 0, 20),
                                         VZ_Vector3(10, 0, 20), VZ_Vector3(10, 0, -10), VZ_Vector3(0, 0, -10)})
                 px->AddStrokePoint(v, 0, 1, 0);
             return std::unique_ptr<VZ_Line>(std::move(px));
         },
         [](VZ_Line& l) { static_cast<VZ_Freehand&>(l).Simplify(); }},
        // The editor's drag of a spline's control point, and a whole-spline move.
        {"a control point dragged", HybridOutline,
         [](VZ_Line& l) { static_cast<VZ_Hybrid&>(l).GetFirstControlPoint()->m_pxNext->Move(VZ_Vector3(-20, 0, 15)); }},
        {"a spline moved", HybridOutline, [](VZ_Line& l) { static_cast<VZ_Hybrid&>(l).Move(VZ_Vector3(7, 0, -3)); }},
        // A point moved in place, then the Rebuild its owner owes.
        {"a point moved in place and rebuilt", StarLine,
         [](VZ_Line& l) {
             // The first point is a tip at about x = 45.3. Moved to 15.3 it lies some 10 m from
             // the centre, inside the inner radius of 20, so the tip becomes a notch.
             l.GetFirstPoint()->x -= 30.0f;
             l.Rebuild(0);
         }},
    };
    for (const Edit& e : axEdits) {
        std::unique_ptr<VZ_Line> pxLine = e.fnMake();
        std::vector<Probe> xProbes = Probes(*pxLine);
        // Besides checking the starting shape, this asks the line for its answers, so the edit
        // meets a line that has already been tested.
        ASSERT_EQ(Mismatches(*pxLine, xProbes, std::string(e.pszName) + ", before"), 0);
        std::vector<bool> xBefore;
        for (const Probe& c : xProbes) xBefore.push_back(pxLine->ContainsPoint(c.x, c.z));
        e.fnEdit(*pxLine);
        int iChanged = 0;
        // The old probes are asked again, because only the same points can show that an answer
        // changed.
        for (size_t i = 0; i < xProbes.size(); ++i)
            iChanged += pxLine->ContainsPoint(xProbes[i].x, xProbes[i].z) != xBefore[i] ? 1 : 0;
        EXPECT_EQ(Mismatches(*pxLine, xProbes, e.pszName), 0) << e.pszName;
        if (e.bChangesAnswers) {
            EXPECT_GT(iChanged, 0) << e.pszName;
        }
        // The first probes hug the old vertices, so the new shape gets its own. After ClearPoints
        // the point count is zero: the vertex loop is skipped without touching the first point,
        // and the grid, scattered and odd-valued probes remain.
        const std::vector<Probe> xNew = Probes(*pxLine);
        EXPECT_EQ(Mismatches(*pxLine, xNew, std::string(e.pszName) + ", new probes"), 0) << e.pszName;
    }
}
}  // namespace
}  // namespace VZR
