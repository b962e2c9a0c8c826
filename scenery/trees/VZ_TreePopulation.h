// The tree engine's part in the area population law (features/VZ_AreaPopulation): the editor's
// forest fills and a line's grass trees at play start place trees through these. The features
// sit below the scenery, so the program (or a tool) installs them at start-up, beside the tree
// resource hooks. They reach the game's one tree engine and do nothing while there is none.
// Main thread.
#pragma once

#include "VZTypes.h"

#include <string>

namespace VZR {
void InstallTreePopulationHooks();

// Whether a stored object name names a tree (a ".VZM" file, case ignored).
bool IsTreeModelName(const WCHAR* szName);
inline bool IsTreeModelName(const std::u16string& sName)
{
    return IsTreeModelName(sName.c_str());
}
}  // namespace VZR
