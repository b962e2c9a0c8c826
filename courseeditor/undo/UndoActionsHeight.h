// Undo actions on the height layer's two height splines and its raise and lower, and the
// history adapter through which the layer reports the splines it adds and drops.
//
// The spline actions work on the layer's slots (slot 0 the red spline, slot 1 the yellow), not
// on identifiers: Undo of an added spline takes whatever spline sits in its slot. A spline held
// by an action is owned by it. Slot moves made while an action applies go through the layer's
// silent slot access, so applying never records anything.
//
// Owner: the undo histories. Main thread only.
#pragma once

#include "courseeditor/undo/UndoAction.h"
#include <vector>

#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_HeightSpline.h"

namespace VZR {

// The layer put a spline into the slot.
class UndoActionAddHeightSpline : public UndoActionBase {
public:
    UndoActionAddHeightSpline(VZ_HeightLayer* pxLayer, int iSlot) : m_pxLayer(pxLayer), m_iSlot(iSlot & 1) {}
    ~UndoActionAddHeightSpline() override { DeleteAndNull(m_pxHeld); }
    void Apply(int iUndo) override;
    VZ_HeightSpline* GetHeld() const { return m_pxHeld; }

protected:
    VZ_HeightLayer* m_pxLayer;
    int m_iSlot;
    VZ_HeightSpline* m_pxHeld = nullptr;
};

// The layer dropped the spline from the slot; the action holds it from construction.
class UndoActionDeleteHeightSpline : public UndoActionAddHeightSpline {
public:
    UndoActionDeleteHeightSpline(VZ_HeightLayer* pxLayer, VZ_HeightSpline* pxSpline, int iSlot)
        : UndoActionAddHeightSpline(pxLayer, iSlot)
    {
        m_pxHeld = pxSpline;
    }
    void Apply(int iUndo) override { UndoActionAddHeightSpline::Apply(!iUndo); }
};

// Swap Red & Yellow.
class UndoActionSwapHeightSplines : public UndoActionBase {
public:
    explicit UndoActionSwapHeightSplines(VZ_HeightLayer* pxLayer) : m_pxLayer(pxLayer) {}
    void Apply(int iUndo) override;

private:
    VZ_HeightLayer* m_pxLayer;
};

// The height slider or a wheel step raised or lowered the selection by the delta with the
// fall-off type. Undo and Redo put back exactly the heights recorded (a vertex merged away
// since is skipped), not the delta added again.
class UndoActionHeightLyrChangeHeight : public UndoActionBase {
public:
    UndoActionHeightLyrChangeHeight(VZ_HeightLayer* pxLayer, float fDelta = 0.0f, int iFallOff = 4,
                                    std::vector<VZ_HeightLayer::HeightChange> xChanges = {})
        : m_pxLayer(pxLayer), m_fDelta(fDelta), m_iFallOff(iFallOff), m_xChanges(std::move(xChanges))
    {
    }
    void Apply(int iUndo) override;
    float GetDelta() const { return m_fDelta; }
    int GetFallOff() const { return m_iFallOff; }

private:
    VZ_HeightLayer* m_pxLayer;
    float m_fDelta;
    int m_iFallOff;
    std::vector<VZ_HeightLayer::HeightChange> m_xChanges;
};

// Installed on the height layer while the editor runs: every spline the layer adds or drops
// becomes an action on the stack.
class VZ_EditorHeightSplineHistory : public VZ_HeightSplineHistory {
public:
    explicit VZ_EditorHeightSplineHistory(VZ_HeightLayer* pxLayer) : m_pxLayer(pxLayer) {}
    void OnSplineAdded(VZ_HeightSpline* pxSpline, int iSlot) override;
    void OnSplineDeleted(VZ_HeightSpline* pxSpline, int iSlot) override;

private:
    VZ_HeightLayer* m_pxLayer;
};
}  // namespace VZR
