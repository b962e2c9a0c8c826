// The course's end-of-round pass, in the one order the round engine and the play tests share:
// the round flags down, particles and moving entities stopped, the play layer shut down (it
// takes every body out of its world first), the lines' grass objects removed, then the water surfaces, flagsticks and
// collision of the course released, and the textures nothing holds any more purged. Main thread.
#pragma once

#include "course/VZ_Course2.h"
#include "course/VZ_Cup.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "render/VZ_TextureManager.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"

namespace VZR {
inline void EndRoundPasses(VZ_Course2& xCourse)
{
    VZ_Cup::SetRoundRunning(false);
    VZ_PlayLayer::SetRoundUnderWay(false);
    xCourse.StopParticleSystems();
    VZ_ParticleSystemManager::Shutdown();
    xCourse.StopMovingEntities();
    VZ_PlayLayer::Shutdown();
    xCourse.StopLineDecorations();
    xCourse.ReleaseWaterSurfaces();
    xCourse.ReleasePinObjects(nullptr);
    xCourse.ReleaseCollision(nullptr);
    // The flag textures, water maps and composite map just let go would otherwise stay loaded
    // until the next course load.
    if (VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get()) pxTextures->PurgeUnreferenced();
}
}  // namespace VZR
