// UndoAction and UndoActionBase: one change of the course made in the editor, recorded after
// it was made so that the undo histories (VZ_UndoStack) can take it back and make it again.
//
// An action never keeps a pointer to the entity it changed: it keeps the entity's identifier and
// registry and looks the entity up when applied, so that a deleted and rebuilt entity (which
// gets its old identifier back) is found again. An action whose entity is gone does nothing.
// Actions that hold objects out of the course (lines, placed objects, height splines) own them
// while they hold them.
//
// Owner: the history that holds it (VZ_UndoHistory). Main thread only.
#pragma once

#include "foundation/VZ_UniqueID.h"

namespace VZR {
class VZ_Entity;
class VZ_EntityRegistry;

class UndoAction {
public:
    virtual ~UndoAction() = default;
    void Undo() { Apply(1); }
    void Redo() { Apply(0); }
    // iUndo 1 takes the change back, 0 makes it again.
    virtual void Apply(int iUndo) = 0;
};

class UndoActionBase : public UndoAction {
public:
    // A fresh identifier, no registry, value 0.
    UndoActionBase();
    // The entity's identifier and registry (a fresh identifier when the entity is null).
    UndoActionBase(VZ_Entity* pxEntity, int iValue);

    const VZ_UniqueID& GetEntityID() const { return m_xID; }
    VZ_EntityRegistry* GetEntityRegistry() const { return m_pxRegistry; }

protected:
    // The entity by identifier in the stored registry, or null.
    VZ_Entity* FindEntity() const;

    VZ_UniqueID m_xID;
    VZ_EntityRegistry* m_pxRegistry = nullptr;
    int m_iValue = 0;
};

// Deletes the object through its virtual destructor and nulls the pointer; nothing for null.
template <class T> void DeleteAndNull(T*& pxObject)
{
    if (pxObject) {
        delete pxObject;
        pxObject = nullptr;
    }
}
}  // namespace VZR
