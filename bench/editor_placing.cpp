// The editor's Delete All Of Type over 5,000 objects of one model among 1,000 of another, with
// the Undo that brings every one back (one step), as a user clears a course of one tree or
// bush and thinks better of it: once over 3D objects, once over the tree engine's trees.
#include <benchmark/benchmark.h>

#include <memory>

#include "course/VZ_Course2.h"
#include "features/VZ_Obj3D.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Random.h"
#include "render/VZ_Model.h"
#include "scenery/trees/SpeedTreeEngine.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/VZ_TreeArchiveTestSupport.h"

namespace {
using namespace VZR;

struct Unasked : VZ_CreateSurfaceMenuCommands {
    using VZ_CreateSurfaceMenuCommands::VZ_CreateSurfaceMenuCommands;
    bool VConfirmDelete() override { return true; }
};

std::unique_ptr<VZ_Model> BoxModel()
{
    auto pxModel = std::make_unique<VZ_Model>();
    pxModel->m_xBounds = VZ_AABB(VZ_Vector3(-1, 0, -1), VZ_Vector3(1, 6, 1));
    return pxModel;
}

VZ_Vector3 SomewhereOnTheCourse()
{
    return VZ_Vector3(RandomFloat(-1000, 1000), 0, RandomFloat(-500, 500));
}

// Six thousand things placed by fnPlace (every sixth the other kind), then the timed Delete All
// Of Type on the first and its Undo.
template <class Place> void DeleteAllOfType5000AndUndo(benchmark::State& state, VZ_Course2& xCourse, Place fnPlace)
{
    VZ_UndoStack xStack;
    VZ_CreateStateSurfaceHeight xState;
    Unasked xCommands(xState, &xCourse);
    SeedRandom(5);
    VZ_Entity* pxPopup = nullptr;
    for (int i = 0; i < 6000; ++i) {
        VZ_Entity* pxPlaced = fnPlace(i % 6 == 5);
        if (!pxPopup) pxPopup = pxPlaced;
    }
    for (auto _ : state) {
        VZ_Entity* pxEntity = pxPopup;
        xCommands.DeleteAllOfType(pxEntity);
        xStack.Undo();
    }
    state.counters["deleted"] = 5000;
    xStack.ClearAll();
    xCourse.GetRegistry()->DeleteAll();
}

void BM_DeleteAllOfType5000AndUndo(benchmark::State& state)
{
    CreateEntityDestroyCallbacks();
    {
        VZ_Course2 xCourse;
        auto pxPine = BoxModel(), pxBirch = BoxModel();
        DeleteAllOfType5000AndUndo(state, xCourse, [&](bool bOther) -> VZ_Entity* {
            VZ_Model* pxModel = bOther ? pxBirch.get() : pxPine.get();
            pxModel->AddReference();
            return new VZ_Obj3D(xCourse.GetRegistry(), SomewhereOnTheCourse(), pxModel, u"PINE.VZO");
        });
    }
    FreeEntityDestroyCallbacks();
}
BENCHMARK(BM_DeleteAllOfType5000AndUndo)->Unit(benchmark::kMillisecond);

// The same over trees of the tree engine (the kind a course holds by the thousand).
void BM_DeleteAllOfType5000TreesAndUndo(benchmark::State& state)
{
    CreateEntityDestroyCallbacks();
    {
        TreeTest::PopulationTrees xTrees({"PINE.VZM", "BIRCH.VZM"});
        SpeedTreeObject* pxPine = xTrees.Engine().FindOrLoadModel(u"PINE.VZM");
        SpeedTreeObject* pxBirch = xTrees.Engine().FindOrLoadModel(u"BIRCH.VZM");
        if (!xTrees.Ready() || !pxPine || !pxBirch) {
            state.SkipWithError("the tree engine did not load the trees");
        } else {
            VZ_Course2 xCourse;
            DeleteAllOfType5000AndUndo(state, xCourse, [&](bool bOther) -> VZ_Entity* {
                TreePlacement xPlacement;
                xPlacement.pxRegistry = xCourse.GetRegistry();
                const VZ_Vector3 v = SomewhereOnTheCourse();
                xPlacement.afPosition[0] = v.x;
                xPlacement.afPosition[2] = v.z;
                return xTrees.Engine().PlaceTree(bOther ? pxBirch : pxPine, xPlacement);
            });
        }
    }
    FreeEntityDestroyCallbacks();
}
BENCHMARK(BM_DeleteAllOfType5000TreesAndUndo)->Unit(benchmark::kMillisecond);
}  // namespace
