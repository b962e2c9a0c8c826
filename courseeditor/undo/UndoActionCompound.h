// UndoActionCompound: the actions one editor command recorded, taken back and made again as one
// step (Duplicate of a group, Delete Selected, Delete and Replace All Of Type, Paste): Undo runs
// them newest first, Redo oldest first. The parts are owned.
//
// VZ_UndoRecording gathers what a command records while it runs and pushes it as one step when
// it ends: nothing when nothing was recorded, the action itself when there was one.
//
// Owner: the undo histories. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "courseeditor/undo/UndoAction.h"

namespace VZR {
class UndoActionCompound : public UndoAction {
public:
    void Add(UndoAction* pxAction) { m_xParts.emplace_back(pxAction); }
    void Apply(int iUndo) override;
    size_t GetCount() const { return m_xParts.size(); }
    UndoAction* GetPart(size_t i) const { return m_xParts[i].get(); }

private:
    std::vector<std::unique_ptr<UndoAction>> m_xParts;
};

class VZ_UndoRecording {
public:
    VZ_UndoRecording() = default;
    ~VZ_UndoRecording() { Finish(); }
    VZ_UndoRecording(const VZ_UndoRecording&) = delete;
    VZ_UndoRecording& operator=(const VZ_UndoRecording&) = delete;

    void Record(UndoAction* pxAction);
    // Pushes what was recorded (once).
    void Finish();

private:
    std::vector<UndoAction*> m_xActions;
};
}  // namespace VZR
