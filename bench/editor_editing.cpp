// The course editor's per-frame hover pick over a course of 5,000 placed objects and 500 lines,
// and Undo and Redo of deleting a line of 1,600 drawn points with its border and blend.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "course/VZ_Course2.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Border.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_PlacedEntity.h"
#include "courseeditor/state/VZ_EditorContext.h"
#include "courseeditor/undo/UndoActionsLine.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Random.h"

namespace {
using namespace VZR;

// A placed object whose ray test is its 2 m box.
struct BoxObject : VZ_PlacedEntity {
    BoxObject(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& v) : VZ_PlacedEntity(pxRegistry, v)
    {
        // The position is the middle of the box's base: one metre out each way in x and z, two
        // metres up.
        SetBounds(VZ_AABB({v.x - 1, v.y, v.z - 1}, {v.x + 1, v.y + 2, v.z + 1}));
    }
    VZ_Entity* RayIntersect(const VZ_Vector3& o, const VZ_Vector3& d, float* pfT, INT) override
    {
        return GetOwnBounds().IntersectRay(o, d, pfT) ? this : nullptr;
    }
};

// Makes a flat ellipse whose z radius is 0.6 of r. iClosed also decides whether the line is
// filled. The caller gets a raw pointer and hands it to the course.
VZ_Hybrid* Ring(VZ_EntityRegistry* pxRegistry, float cx, float cz, float r, int iPoints, INT iClosed)
{
    auto* pxLine = new VZ_Hybrid(pxRegistry);
    pxLine->m_iClosed = pxLine->m_iFilled = iClosed;
    pxLine->m_iDrawable = 0;
    pxLine->m_uSegmentSteps = 8;
    pxLine->m_iRole = LINE_ROLE_DERIVED_SHAPE;
    pxLine->AddControlPoints(static_cast<UINT>(iPoints));
    VZ_LineControlPt* c = pxLine->GetFirstControlPoint();
    // The list is walked in step with i, so it must hold at least iPoints control points.
    for (int i = 0; i < iPoints; ++i, c = c->m_pxNext) {
        // Dividing by iPoints, not iPoints - 1, keeps the last point off the first: 12 points
        // stand 30 degrees apart in angle and end at 330.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(iPoints);
        c->SetPosition(VZ_Vector3(cx + r * std::cos(a), 0.0f, cz + r * 0.6f * std::sin(a)));
    }
    pxLine->Rebuild(0);
    return pxLine;
}

void BM_HoverPick5000Objects500Lines(benchmark::State& state)
{
    VZ_Course2 xCourse;
    // The fixed seed repeats the same layout and targets from run to run.
    SeedRandom(11);
    for (int i = 0; i < 5000; ++i)
        new BoxObject(xCourse.GetRegistry(), VZ_Vector3(RandomFloat(-1000, 1000), 0, RandomFloat(-500, 500)));
    for (int i = 0; i < 500; ++i)
        xCourse.AddEntity(
            Ring(xCourse.GetRegistry(), RandomFloat(-950, 950), RandomFloat(-450, 450), RandomFloat(10, 40), 12, 1));
    std::vector<VZ_Vector3> xTargets(1024);
    for (VZ_Vector3& v : xTargets) v = VZ_Vector3(RandomFloat(-1000, 1000), 0, RandomFloat(-500, 500));
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because the target count is a power of two: pick 1024 uses
        // target 0 again. A new count must stay a power of two and change the mask with it.
        const VZ_Vector3& t = xTargets[i++ & 1023];
        // Each ray starts 300 above and 200 behind its target, so all share the direction (0,
        // -0.832, 0.555) after normalising and differ only in origin.
        const VZ_Vector3 vOrigin = t + VZ_Vector3(0, 300, -200);
        VZ_Vector3 vDirection = t - vOrigin;
        vDirection.Normalise();
        benchmark::DoNotOptimize(xCourse.PickEntity(vOrigin, vDirection, 0, 0, EDITOR_FLAGS_AT_START, nullptr));
    }
}
BENCHMARK(BM_HoverPick5000Objects500Lines)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoDeleteLongLineWithBorderAndBlend(benchmark::State& state)
{
    // Declared before the course, so it is destroyed after it; that is why the stack is emptied by
    // hand at the end, while the course still stands.
    VZ_UndoStack xStack;
    VZ_Course2 xCourse;
    xCourse.AddEntity(Ring(xCourse.GetRegistry(), 0, 0, 900, 8, 1));     // the boundary
    VZ_Hybrid* pxLine = Ring(xCourse.GetRegistry(), 0, 0, 600, 200, 1);  // 200 segments of 8
    xCourse.AddEntity(pxLine);
    auto* pxBorder = new VZ_Border(xCourse.GetRegistry(), pxLine, 3.0f);
    xCourse.AddEntity(pxBorder);
    auto* pxBlend = new VZ_BlendLine(xCourse.GetRegistry(), pxLine, 0.2f);
    xCourse.AddEntity(pxBlend);
    state.counters["drawn points"] = static_cast<double>(pxLine->GetPointCount());
    xStack.Push(new UndoActionDeleteLine(&xCourse, pxLine));
    // Redo leaves the delete done again, ready for the next pass's Undo.
    for (auto _ : state) {
        xStack.Undo();
        xStack.Redo();
    }
    // The last Redo left the line deleted; this brings it back before the stack drops its action.
    xStack.Undo();
    xStack.ClearAll();
}
BENCHMARK(BM_UndoRedoDeleteLongLineWithBorderAndBlend)->Unit(benchmark::kMicrosecond);
}  // namespace
