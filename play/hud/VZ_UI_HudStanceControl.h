// VZ_UI_HudStanceControl: the stance pad, the only row of the stance widget's submenu. Left and
// right set draw or fade, up and down a low or a high shot. The offsets are the knob's offset
// from the pad's centre in units of (P - K) (x to the right, y downwards), never longer than 1;
// the HUD reads and writes them (a shot type, the computer golfer's plan). The pad itself reads
// only the round's current golfer (its hand and club), so it sits below the HUD it serves.
//
// Size: 150 x 150 of a 1024 x 768 design; pad half-size P = min(0.3 w, 0.3 h), knob K = P / 4.
// Owner: the stance widget's submenu. Main thread only.
#pragma once

#include "VZTypes.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {

class VZ_HUDRound;

class VZ_UI_HudStanceControl : public VZ_UI_MenuItem {
public:
    explicit VZ_UI_HudStanceControl(const VZ_HUDRound& round);

    void VDraw(int active, int layer) override;
    int VUpdate() override;

    float GetStanceX() const { return m_fStanceX; }
    float GetStanceY() const { return m_fStanceY; }
    void SetStance(float x, float y)
    {
        m_fStanceX = x;
        m_fStanceY = y;
    }
    bool IsDragging() const { return m_bDragging; }
    float PadHalfSize() const;
    float KnobHalfSize() const { return PadHalfSize() / 4.0f; }

    // Dragging with the cursor at (cx, cy) and the left button: the knob follows; the cursor is
    // kept inside the control (written back). Returns the cursor as kept.
    void Drag(float* cx, float* cy);
    // One frame of a drag: the cursor at (cx, cy) is first kept inside the control (written
    // back), then the drag ends when the interface holds the mouse or the button is up, else the
    // knob follows. Returns whether the drag goes on.
    bool DragFrame(float* cx, float* cy, bool interfaceHoldsMouse, bool leftDown);

    // The stance as the stance widget shows it (256 characters at most): "Normal", or one of the
    // eight directions ("Low", "Low Fade", ...); the right-hand word is "Fade", "Draw" for a
    // left-handed golfer. noStance: no golfer, no control or the putter.
    static void GetStanceText(WCHAR* out, size_t capacity, float x, float y, bool leftHanded, bool noStance);

private:
    void Clamp(float* cx, float* cy) const;

    const VZ_HUDRound& m_xRound;
    bool m_bDragging = false;
    float m_fStanceX = 0.0f, m_fStanceY = 0.0f;
};

}  // namespace VZR
