// The tree engine's part in a course's Resources section: tree files packed on publishing
// (repacked with smaller textures for play-by-mail) and registered with the engine on loading.
// The course sits below the scenery, so the program (or a tool) installs these into the course at
// start-up. Main thread.
#pragma once

namespace VZR {
class VZ_Course2;
class Zorvik2SpeedTreeEngine;

void InstallTreeResourceHooks();

// The course's placed trees (and grass trees) as instances of the tree engine, filed in the
// course's registry, which deletes them when the course is reset. Trees whose model cannot be
// found wait in the engine's missing-model lists. Returns how many were planted.
int PlantCourseTrees(VZ_Course2& course, Zorvik2SpeedTreeEngine& engine);

// The course's tree records made again from the trees standing in its registry, so that a save
// keeps the trees planted, moved or taken away since the load; the grass trees a line scatters
// at play start are made again from the line and are left out. With none standing the records
// stay: they were never planted. Returns how many records the course holds then.
int GatherCourseTrees(VZ_Course2& course);

// Whether a member of a tree archive goes into the play-by-mail copy: composite maps
// ("COMPOSITEMAP_") and billboards ("BILLBOARDS") stay behind (case ignored).
bool TravelsWithPlayMail(const char* storedName);

}  // namespace VZR
