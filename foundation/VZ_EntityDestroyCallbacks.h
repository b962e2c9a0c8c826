// The program-wide list of entity-deletion listeners: holders of plain entity pointers (the
// editor's states keep the picked and selected entities) register a (callback, context) pair
// and are told, from the entity base's destructor, about every entity that goes away.
//
// Start-up creates the list (CreateEntityDestroyCallbacks) and shutdown frees it
// (FreeEntityDestroyCallbacks); outside that span no listener can be added and deletions
// notify nobody. Listeners are called in the order they were added. A listener may add or
// remove listeners (itself included) and delete entities from inside its callback: a listener
// removed during a notification is not called again, one added is called for later entities.
//
// The callback runs from the base destructor, after the entity has left its registries and
// after its subclass parts are gone: it may compare the pointer, never call the entity.
// Thread: main thread only.
#pragma once

namespace VZR {
class VZ_Entity;

using VZ_EntityDestroyCallback = void (*)(VZ_Entity* pxEntity, void* pContext);

// Creates the empty list; nothing when it exists.
void CreateEntityDestroyCallbacks();
// Frees the list and every registration in it.
void FreeEntityDestroyCallbacks();
bool EntityDestroyCallbacksExist();

// Appends a listener. False (nothing registered) when the list does not exist.
bool AddEntityDestroyCallback(VZ_EntityDestroyCallback pfnCallback, void* pContext);
// Removes the first registration of this exact pair; nothing when there is none.
void RemoveEntityDestroyCallback(VZ_EntityDestroyCallback pfnCallback, void* pContext);

// Calls every listener with the entity and its context, in the order added; nothing when the
// list does not exist. Called by the entity base's destructor.
void NotifyEntityDestroyed(VZ_Entity* pxEntity);
}  // namespace VZR
