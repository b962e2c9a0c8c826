// The Surface popup's commands on an area line that these dialogs serve: "Rotate And Scale
// Texture", "Grass" and "Grass Objects". Each runs its dialog modally on the line under the
// menu; the dialog's OK writes the line. Main thread only.
#pragma once

namespace VZR {
class VZ_Entity;

bool HandlesLineVegetationCommand(int iCommand);
// True when the command is one of them (run when the entity is a line).
bool RunLineVegetationCommand(int iCommand, VZ_Entity* pxEntity);
} // namespace VZR
