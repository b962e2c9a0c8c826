// Undo actions that take placed objects out of the course and put them back: adding (Add
// Object, Duplicate) and deleting, for every kind of placed entity (3D objects, trees, 2D
// objects, particle systems, moving objects with their model and path, test start positions,
// grass objects and grass trees).
//
// The removed entity itself is kept, out of the course's registry, and filed again when it
// comes back: it keeps its identifier (older actions find it), its model and every setting. A
// held tree alone leaves its model's instance lists (the tree passes draw those whole) and takes
// its model again by name when it comes back.
// The placement record (position, scale, rotation, height offset, file name) is copied at
// construction for callers that describe the action. The entity-destroyed listeners hear of an
// entity when it leaves, so no editor state keeps a pointer to a held entity.
//
// Owner: the undo histories; an action deletes the entity it holds. Main thread only.
#pragma once

#include <string>

#include "courseeditor/undo/UndoAction.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class UndoActionAddObject : public UndoActionBase {
public:
    // After the entity was added to the course.
    explicit UndoActionAddObject(VZ_Entity* pxEntity);
    ~UndoActionAddObject() override;
    void Apply(int iUndo) override;
    bool IsHolding() const { return m_pxHeld != nullptr; }

    VZ_Vector3 m_vPosition{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vScale{1.0f, 1.0f, 1.0f};
    VZ_Vector3 m_vRotation{0.0f, 0.0f, 0.0f};
    float m_fHeightOffset = 0.0f;
    std::u16string m_sFileName;

protected:
    void TakeOut();  // the entity out of its registry, held
    void PutBack();  // the held entity filed again

    VZ_Entity* m_pxHeld = nullptr;
};

// Delete of a placed entity: the constructor takes it out of the course.
class UndoActionDeleteObject : public UndoActionAddObject {
public:
    explicit UndoActionDeleteObject(VZ_Entity* pxEntity);
    void Apply(int iUndo) override { UndoActionAddObject::Apply(!iUndo); }
};

// The grass kinds record the same way; named apart for the commands that push them.
class UndoActionAddGrass3D : public UndoActionAddObject {
public:
    using UndoActionAddObject::UndoActionAddObject;
};
class UndoActionDeleteGrass3D : public UndoActionDeleteObject {
public:
    using UndoActionDeleteObject::UndoActionDeleteObject;
};
class UndoActionAddGrassSPT : public UndoActionAddObject {
public:
    using UndoActionAddObject::UndoActionAddObject;
};
class UndoActionDeleteGrassSPT : public UndoActionDeleteObject {
public:
    using UndoActionDeleteObject::UndoActionDeleteObject;
};
}  // namespace VZR
