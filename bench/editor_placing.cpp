// The editor's Delete All Of Type over 5,000 objects of one model among 1,000 of another, with
// the Undo that brings every one back (one step), as a user clears a course of one tree or
// bush and thinks better of it.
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

void BM_DeleteAllOfType5000AndUndo(benchmark::State& state)
{
    CreateEntityDestroyCallbacks();
    {
        VZ_UndoStack xStack;
        VZ_Course2 xCourse;
        VZ_CreateStateSurfaceHeight xState;
        Unasked xCommands(xState, &xCourse);
        auto pxPine = BoxModel(), pxBirch = BoxModel();
        SeedRandom(5);
        VZ_Entity* pxPopup = nullptr;
        for (int i = 0; i < 6000; ++i) {
            VZ_Model* pxModel = i % 6 == 5 ? pxBirch.get() : pxPine.get();
            pxModel->AddReference();
            VZ_Entity* pxObject = new VZ_Obj3D(xCourse.GetRegistry(), VZ_Vector3(RandomFloat(-1000, 1000), 0,
                                                                                  RandomFloat(-500, 500)),
                                               pxModel, u"PINE.VZO");
            if (!pxPopup) pxPopup = pxObject;
        }
        for (auto _ : state) {
            VZ_Entity* pxEntity = pxPopup;
            xCommands.DeleteAllOfType(pxEntity);
            xStack.Undo();
        }
        state.counters["objects deleted"] = 5000;
        xStack.ClearAll();
        xCourse.GetRegistry()->DeleteAll();
    }
    FreeEntityDestroyCallbacks();
}
BENCHMARK(BM_DeleteAllOfType5000AndUndo)->Unit(benchmark::kMillisecond);
} // namespace
