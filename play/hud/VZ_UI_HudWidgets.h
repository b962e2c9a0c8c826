// The captioned boxes of the HUD bar, after its "Menu" entry: the wind with its arrow, the lie
// with its slope, the shot type, the stance (its pad opens above it), the club (a grid of the
// bag's clubs opens above it) and the hole with the distance and height to the pin.
//
// Each is a menu row of the bar (which owns it and deletes it, and its submenu, with the bar)
// and reads the HUD it belongs to. Sizes are fractions of the back buffer's width; the height
// is the menu rows'. Main thread only.
#pragma once

#include <string>

#include "foundation/VZ_Vector3.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {

class VZ_Golfer;
class VZ_GolfBall;
class VZ_HUD;

class VZ_UI_HudWind : public VZ_UI_MenuItem {
public:
    VZ_UI_HudWind();
    void VDraw(int active, int layer) override;
    // "12 mph" or "19 kph" (the speed in m/s, the unit setting: 0 miles an hour, else km/h).
    static void FormatSpeed(WCHAR* out, size_t capacity, float metresPerSecond, int units);
    // The arrow's turn (before its sway) for the camera's forward direction and the wind's:
    // 0 when the wind blows straight ahead, the wind alone when the camera looks straight down.
    static float ArrowAngle(const VZ_Vector3& forward, const VZ_Vector3& wind);
    // The text's scale when it and the arrow's room must share the room.
    static float FitScale(float room, float textWidth, float arrowRoom);
};

class VZ_UI_HudLie : public VZ_UI_MenuItem {
public:
    explicit VZ_UI_HudLie(VZ_HUD& hud);
    void VDraw(int active, int layer) override;
    // The lie as shown: "Tee Peg", or the surface's name and the slope text, title-cased.
    void GetLieText(WCHAR* out, size_t capacity);
    // " (Flat)", " (Uphill 7%)", " (Downhill 3%)" for the ground's normal and the aim.
    static void SlopeText(WCHAR* out, size_t capacity, const VZ_Vector3& normal, float aimAngle);

private:
    VZ_HUD& m_xHUD;
    VZ_Vector3 m_vLastBall{1e30f, 1e30f, 1e30f};
    float m_fLastAim = 1e30f;
    WCHAR m_szSlope[260] = {};
};

class VZ_UI_HudShotType : public VZ_UI_MenuItem {
public:
    struct Row {
        DWORD textId;
        float factor1, factor2;
        uint32_t flags;  // 1 only from a bunker, 2 never from one, 8 never with the putter,
                         // 0x10 only with it, 0x20 only for swing types 0 and 1
        int next;
    };
    static const Row kTable[5];

    explicit VZ_UI_HudShotType(VZ_HUD& hud);
    void VDraw(int active, int layer) override;
    // Builds the rows the ball's lie, the club and the swing type allow (kept while none of
    // them changes).
    void RebuildMenu();
    static bool IsOffered(int type, bool inBunker, int club, int swingType);
    void GetValueText(WCHAR* out, size_t capacity) const;

private:
    static void OnShotTypeChosen(int id, void* data);
    VZ_HUD& m_xHUD;
    const VZ_GolfBall* m_pxBall = nullptr;
    VZ_Vector3 m_vBall{1e30f, 1e30f, 1e30f};
    int m_iClub = 19;
};

class VZ_UI_HudStance : public VZ_UI_MenuItem {
public:
    explicit VZ_UI_HudStance(VZ_HUD& hud);
    void VDraw(int active, int layer) override;
    int VUpdate() override;

private:
    VZ_HUD& m_xHUD;
};

class VZ_UI_HudClubs : public VZ_UI_MenuItem {
public:
    explicit VZ_UI_HudClubs(VZ_HUD& hud);
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    // A grid of the bag's clubs, built again when the golfer changes.
    void RebuildMenu();
    // 0 woods (and ids above 18), 1 irons, 2 wedges, 3 the putter.
    static int ColumnOf(int club);

private:
    static void OnClubChosen(int id, void* data);
    VZ_HUD& m_xHUD;
    const VZ_Golfer* m_pxGolfer = nullptr;
    std::u16string m_asNames[14];
};

class VZ_UI_HudInfo : public VZ_UI_MenuItem {
public:
    explicit VZ_UI_HudInfo(VZ_HUD& hud);
    void VDraw(int active, int layer) override;
    // The arrow's turn for the pin's height above the ball: 0 up, pi down, pi/2 level (below
    // 0.01 m either way).
    static float ArrowTurn(float height);

private:
    VZ_HUD& m_xHUD;
};

}  // namespace VZR
