// The resources built into the program (language tables, the icon): registered with
// the platform's resource table (platform/VZPlatformResources.h) by a function generated at
// build time from the compiled files. The program calls it first thing at start-up; an
// explicit call, because a static library's unreferenced static initialisers are dropped.
//
// It also hands the language tables' build stamp, generated with the tables, to the language
// object, so the program expects exactly the stamp its tables carry.
//
// Thread: main thread, before anything looks a resource up.
#pragma once

namespace VZR {

void RegisterEmbeddedResources();

}  // namespace VZR
