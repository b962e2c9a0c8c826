/*
 * Applies spline and height edits directly to a height layer, and turns the layer's reports of
 * added and deleted splines into pushed actions. The actions keep a plain pointer to the layer, so
 * it must outlive them.
 */
#include "courseeditor/undo/UndoActionsHeight.h"

#include "courseeditor/undo/VZ_UndoStack.h"
#include "terrain/VZ_HeightLayer.h"

namespace VZR {
void UndoActionAddHeightSpline::Apply(int iUndo)
{
    if (!m_pxLayer) return;
    if (iUndo) {
        VZ_HeightSpline* pxTaken = m_pxLayer->TakeSpline(m_iSlot);
        // An empty slot leaves a spline already held as it is.
        if (pxTaken) {
            DeleteAndNull(m_pxHeld);
            m_pxHeld = pxTaken;
        }
    } else if (m_pxHeld) {
        m_pxLayer->PlaceSpline(m_iSlot, m_pxHeld);
        // Forgotten here so that the destructor does not delete a spline now in the layer.
        m_pxHeld = nullptr;
    }
}

void UndoActionSwapHeightSplines::Apply(int)
{
    // A swap is its own inverse, so both directions run the same call.
    if (m_pxLayer) m_pxLayer->SwapSplines();
}

void UndoActionHeightLyrChangeHeight::Apply(int iUndo)
{
    if (!m_pxLayer) return;
    m_pxLayer->RestoreHeights(m_xChanges, iUndo != 0);
}

void VZ_EditorHeightSplineHistory::OnSplineAdded(VZ_HeightSpline*, int iSlot)
{
    PushUndoAction(new UndoActionAddHeightSpline(m_pxLayer, iSlot));
}

void VZ_EditorHeightSplineHistory::OnSplineDeleted(VZ_HeightSpline* pxSpline, int iSlot)
{
    // Deleting the action (no stack, or a push while applying) deletes the spline with it.
    PushUndoAction(new UndoActionDeleteHeightSpline(m_pxLayer, pxSpline, iSlot));
}
}  // namespace VZR
