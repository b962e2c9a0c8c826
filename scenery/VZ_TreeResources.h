// The tree engine's part in a course's Resources section: tree files packed on publishing
// (repacked with smaller textures for play-by-mail) and registered with the engine on loading.
// The course sits below the scenery, so the program (or a tool) installs these into the course at
// start-up. Main thread.
#pragma once

namespace VZR {

void InstallTreeResourceHooks();

// Whether a member of a tree archive goes into the play-by-mail copy: composite maps
// ("COMPOSITEMAP_") and billboards ("BILLBOARDS") stay behind (case ignored).
bool TravelsWithPlayMail(const char* storedName);

}  // namespace VZR
