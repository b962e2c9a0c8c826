// Test helpers of the play layer: a round's start and end passes on a loaded course, in the
// round controller's order.
#pragma once

#include "course/VZ_Course2.h"
#include "course/VZ_Cup.h"
#include "features/VZ_ParticleHooks.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_RoundPasses.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"

namespace VZR::PlayTest {
inline void BeginPlay(VZ_Course2& xCourse, INT iHole)
{
    VZ_Hole::SetPinFactory(&VZ_Pin::Create);
    xCourse.ChoosePins(1, 0);
    xCourse.CutCups();
    VZ_Course2::SetSurfaceConditions(1);
    VZ_PlayLayer::Initialise(xCourse);
    xCourse.CreatePins(false, VZ_PlayLayer::GetWorld());
    xCourse.BuildWaterSurfaces();
    xCourse.StartMovingEntities();
    if (xCourse.HasPlacedEntities()) VZ_ParticleSystemManager::Initialise();
    xCourse.StartParticleSystems();
    xCourse.SetCurrentHole(iHole);
    VZ_PlayLayer::SetUpHole(xCourse.GetCurrentHole());
    VZ_PlayLayer::OnHoleChanged();
    VZ_PlayLayer::SetRoundUnderWay(true);
    VZ_Cup::SetRoundRunning(true);
}

// Also takes away the particle hooks BeginPlay installed: a later test's splash would otherwise
// make a system in the manager that was shut down, which nothing frees.
inline void EndPlay(VZ_Course2& xCourse)
{
    EndRoundPasses(xCourse);
    ParticleHooks().pfnSpawn = nullptr;
    ParticleHooks().pfnRemove = nullptr;
}
}  // namespace VZR::PlayTest
