// VZ_HUD2010: the HUD a round uses. It keeps everything of the core (VZ_HUD) and changes the
// first-person toggle (Ctrl+F2 on the release of F2), the aim point on the green (half-way to
// the pin) and the aim marker in the short game (putting, chipping, on or at the green).
//
// Made by Zorvik2GameApplication::CreateHUD, which calls RebuildMenus right after the
// constructor. Main thread only.
#pragma once

#include <memory>

#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_HUDMenus.h"

namespace VZR {

class VZ_HUD2010 : public VZ_HUD {
public:
    static constexpr int kKeyF2 = 0x3C;
    static constexpr int kKeyLeftCtrl = 0x1D;
    static constexpr int kKeyRightCtrl = 0x9D;

    explicit VZ_HUD2010(VZ_HUDRound& round);
    ~VZ_HUD2010() override;

    // The menu bars built again (the HUD bar, its widgets, the replay bar).
    void RebuildMenus() override;
    void UpdateMenuBar() override { m_xMenus.UpdateMenuBar(); }
    void OnMenuCommand(int id) override { m_xMenus.OnMenuCommand(id); }
    int VUpdate() override;
    // The bars follow the flags the round set in its update, before the frame is drawn.
    void FollowFlags() override { m_xMenus.RefreshBars(); }
    VZ_HUDMenus& GetMenus() { return m_xMenus; }

    // 1 when it handled the first-person toggle (or swallowed it), else the core's result.
    int VHandleKeys() override;
    void GetAimPoint(VZ_Vector3* out) override;
    float GetAimMarkerFade() override;
    bool ShowsMarkerDistance() override;
    float GetMarkerNearSize() override { return IsShortGame() ? 0.04f : 0.2f; }
    float GetMarkerFarSize() override { return IsShortGame() ? 1.0f : 3.0f; }

    // The putter, a chip (1 or 4), or the ball on the green or its fringe.
    bool IsShortGame() const;
    // The toggle from the keyboard's present and previous polls.
    int HandleFirstPersonToggle(bool f2Now, bool f2Before, bool ctrlNow);

private:
    VZ_HUDMenus m_xMenus;
};

}  // namespace VZR
