// The tree engine's part in a course's Resources section: tree files packed on publishing
// (repacked with smaller textures for play-by-mail) and registered with the engine on loading;
// and the course's trees drawn into its preview picture. The course sits below the scenery, so
// the program (or a tool) installs these into the course at start-up. Main thread.
#pragma once

#include <array>
#include <vector>

#include "VZTypes.h"

namespace VZR {
class VZ_Course2;
class Zorvik2SpeedTreeEngine;

void InstallTreeResourceHooks();

// The identifiers of trees planted from a course's records, sorted.
using PlantedTrees = std::vector<std::array<BYTE, 28>>;

// The course's placed trees (and grass trees) as instances of the tree engine, each with its
// record's identifier (a record without one takes its tree's new one), filed in the course's registry, which deletes
// them when the course is reset. Trees whose model cannot be found wait in the engine's missing-model lists. Returns
// how many were planted; their identifiers go into planted when given.
int PlantCourseTrees(VZ_Course2& course, Zorvik2SpeedTreeEngine& engine, PlantedTrees* planted = nullptr);

// Before an edited course is saved: its tree records made again from the tree instances in its
// registry (the trees as placed, moved, scaled or deleted), then the records that were never
// planted (not in planted: an import) after them, so that nothing is lost. planted becomes the
// instances' identifiers.
void StoreCourseTrees(VZ_Course2& course, PlantedTrees& planted);

// Whether a member of a tree archive goes into the play-by-mail copy: composite maps
// ("COMPOSITEMAP_") and billboards ("BILLBOARDS") stay behind (case ignored).
bool TravelsWithPlayMail(const char* storedName);

}  // namespace VZR
