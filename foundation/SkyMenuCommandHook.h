// The command hook of the editor's Sky mode: it claims no command, so the mode's own command
// executor handles every command of its popup menu. Installed by the editor's hook
// registration at start-up.
#pragma once

namespace VZR {

class VZ_Entity;

// Command identifier, the entity the popup menu was opened for, the user value and the
// executor's data; always 0 (not handled).
int SkyMenuCommandHook(int iCommand, VZ_Entity* pxEntity, int iUserValue, void* pExecutorData);

}  // namespace VZR
