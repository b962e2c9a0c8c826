// The tree engine's part in a course's Resources section: tree files packed on publishing
// (repacked with smaller textures for play-by-mail) and registered with the engine on loading.
// The course sits beside the scenery, so the application installs these into the course at
// start-up. Main thread.
#pragma once

namespace VZR {

void InstallTreeResourceHooks();

}  // namespace VZR
