// VZ_HUD: the in-play overlay of a golf round and the owner of what the player uses to prepare a
// shot: the aim angle, the shot type, the power scale, the line-up camera's height and offset,
// the placement of the golfer at the ball, the shot meter, the stance pair (through the stance
// control) and the launch of the shot (VZ_HUD_Launch.cpp).
//
// The round has the application create one (Zorvik2GameApplication::CreateHUD makes the
// VZ_HUD2010 subclass and calls RebuildMenus), keeps it as the global HUD
// (TGlobal<VZ_HUD>), adds it to the UI manager as a top-level item, and deletes it when the
// round ends. While it exists it is the application's HUD view (SetHUD) and the club table's
// shot meter host (VZ_Clubs::SetShotMeterHost).
//
// It reads the round, the cameras and the screen through VZ_HUDRound (borrowed); a missing
// golfer, ball, figure, hole or terrain makes each step do nothing (heights read 0).
//
// Units: metres; angles in radians; the shot direction of aim a is (sin a, 0, cos a).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/TGlobal.h"
#include "foundation/VZ_Vector3.h"
#include "golfphysics/VZ_ShotMeterHost.h"
#include "play/hud/VZ_HUDRound.h"
#include "play/hud/VZ_ShotMeter.h"
#include "play/hud/VZ_ShotMeterContext.h"
#include "ui/core/IVZ_HUDView.h"
#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_GolfBall;
class VZ_Golfer;
class VZ_UI_HudStanceControl;
class VZ_UI_Menu;
struct VZ_HUDShow;
struct VZ_ClubGolfer;
struct VZ_ShotSetup;
struct VZ_LaunchResult;
struct VZ_ShotInputs;
struct VZ_ShotOutcome;

class VZ_HUD : public VZ_UI_Item,
               public TGlobal<VZ_HUD>,
               public IVZ_HUDView,
               public VZ_ShotMeterHost,
               public VZ_ShotMeterContext {
public:
    // Flags word bits.
    enum Flag : uint32_t {
        kFlagShown = 0x1,    // HUD shown for the current turn (round engine)
        kFlagTee = 0x2,      // the ball sits on a tee
        kFlagMiniMap = 0x4,  // mini map wanted
        kFlagGridsPlaced = 0x8,
        kFlagFollowAim = 0x20,  // the character follows the aim
        kFlagPlayerInfo = 0x40,
        kFlagGridsWanted = 0x80,
        kFlagGridsOn = 0x100,  // switched on by the player
        kFlagMiniMapAllowed = 0x200,
        kFlagDisplay = 0x4000,  // Toggle HUD
        kFlagMessages = 0x8000,
        kFlagWaiting = 0x10000,
        kFlagMeterDrawn = 0x20000,
        kFlagBallTrail = 0x40000,
        kFlagAimMarker = 0x80000,
    };
    static constexpr int kClubPutter = 16;
    static constexpr int kNoClub = 19;
    static constexpr float kChipRange = 27.432f;  // 30 yards

    explicit VZ_HUD(VZ_HUDRound& round);
    ~VZ_HUD() override;

    // --- UI item.
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    int VHandleKeys() override;

    // --- The HUD's own virtual operations.
    // Once a frame at the start of PreUpdate, after the round's phases set the flags.
    virtual void FollowFlags() {}
    virtual void InvalidateDeviceObjects();
    virtual void RestoreDeviceObjects();
    virtual void GetAimPoint(VZ_Vector3* out);
    virtual float GetAimMarkerFade() { return 1.0f; }
    virtual bool ShowsMarkerDistance();
    virtual float GetMarkerNearSize() { return 0.2f; }
    virtual float GetMarkerFarSize() { return 3.0f; }
    virtual void RebuildMenus();
    virtual bool IsAimMarkerEnabled() const { return (m_uFlags & kFlagAimMarker) != 0; }
    virtual void CreateWidgets() {}
    virtual void UpdateMenuBar() {}
    virtual void OnMenuCommand(int id) {}

    // Once a frame from the round controller, after the phase machine and the world.
    void PreUpdate();

    // --- Aim, camera and character.
    void SetAimFromDirection(VZ_Vector3 v);
    // Turns v by the aim about the vertical; with spread, one random draw widens it by up to
    // width either way.
    void RotateByAim(VZ_Vector3* v, bool spread, float width) const;
    VZ_Vector3 GetAimCameraPosition() const;
    void ComputeStancePoints(VZ_Vector3* position, float* yaw, bool leftHanded) const;
    bool PlaceCharacterAtBall(bool stopAnimation, bool snapToGround);
    void AlignToGroundPlane(VZ_Vector3* v) const;
    void CycleAimView();
    bool ResetCameraHeight();
    void ClampCameraHeight();
    // The first-person walker's position and view into the current golfer's record.
    void StoreFirstPersonView();

    // --- Shot preparation.
    void SetShotType(int type);
    void ChooseShotType();
    void RevalidateShotType();
    void CyclePowerScale();
    void SetPowerScale(float value);
    void OnClubChanged();
    void SetToggleTee(bool on);

    // --- Launch (VZ_HUD_Launch.cpp).
    // The start velocity (m/s, world) and spin of the shot; overrides replace the meter's
    // power and spin; spread draws one random value; prediction leaves the strike's stance and
    // lie luck out.
    void GetVel(float* spin, const float* powerOverride, VZ_Vector3* velocity, bool spread, const float* spinOverride,
                bool prediction);
    // Everything the launch rule reads for the current golfer's swing, as GetVel reads it (the
    // golfer, the shot set-up, the ball's lie, the meter's power and spin unless overridden, the
    // aim, and for a mouse swing its path).
    VZ_ShotInputs ShotInputs(const float* powerOverride, const float* spinOverride, bool spread, bool prediction) const;
    // The player's swing struck as the meter gave it: GetVel with spread and the strike with the
    // golfer's error and the swing's own strike point, once (each call draws its numbers).
    VZ_ShotOutcome StrikeShot();
    // A clean launch of the current club at that power (meter spin 0, no spread, no error): the
    // aim marker's (simpleStart: the loft-only strike point) and the suggested power's trials.
    VZ_ShotOutcome PredictShot(float power, bool prediction, bool simpleStart);
    // The full-power distance of the current set-up (cached by club, shot type, golfer,
    // stance, ball position and power scale); updates the suggested power.
    float GetPredictedDistance();
    // The full-power distance the aim marker stands at: worked out in the line-up, where the
    // ball lies still; the last worked out otherwise. A prediction steps the ball, and one run
    // beside a moving ball whenever a frame is drawn changed where the ball came to rest.
    float MarkerDistance();
    void GetStrikePoint(VZ_Vector3* out) const;
    float GetSwingTypeValue() const;
    // The suggested power's parts: the second trial's power from the full-power distance and
    // the first trial (p1, d1); the blend of two trials for a pin at that distance (two trials
    // at one distance take the lower power, never 0 / 0); a chip's share for the pin's distance.
    static float SecondTrialPower(float pin, float full, float p1, float d1);
    static float BlendTrials(float pin, float pA, float dA, float pB, float dB);
    static float ChipFactor(float pin);
    // The putter's suggested power for a pin short of the full-power roll: trials between the
    // powers whose rolls stop short of the pin and beyond it, each where the line between the
    // two crosses the pin's distance (the first two are the other clubs' trials), until one
    // stops within 2% + 2 cm of the pin. A roll grows far from evenly with the power on a real
    // green, so two trials' blend can be twice too short or too long.
    static float SearchPuttPower(float pin, float full, const std::function<float(float)>& rollAt);
    // The last-shot record's power.
    float GetLastShotPower() const { return m_fLastShotPower; }
    // The player's last swing off the meter (no power given from outside): its power as a
    // fraction of full power, club head speed and ball speed (m/s), for the swing information.
    float GetSwingPower() const { return m_fSwingPower; }
    float GetSwingHeadSpeed() const { return m_fSwingHeadSpeed; }
    float GetSwingBallSpeed() const { return m_fSwingBallSpeed; }
    void SetLastSwing(float power, float headSpeed, float ballSpeed)
    {
        m_fSwingPower = power;
        m_fSwingHeadSpeed = headSpeed;
        m_fSwingBallSpeed = ballSpeed;
    }

    // --- State.
    uint32_t GetFlags() const { return m_uFlags; }
    // The word the menu's toggles bind their ticks to.
    uint32_t* FlagsWord() { return &m_uFlags; }
    void SetFlags(uint32_t on) { m_uFlags |= on; }
    void ClearFlags(uint32_t off) { m_uFlags &= ~off; }
    float GetAimAngle() const { return m_fAimAngle; }
    void SetAimAngle(float a) { m_fAimAngle = a; }
    int GetShotType() const { return m_iShotType; }
    float GetPowerScale() const { return m_fPowerScale; }
    float GetSuggestedPower() const { return m_fSuggestedPower; }
    // The shortest and longest of the putt guide's rolls at the suggested power (metres; both 0
    // for the other clubs, or when no trial was rolled at that power). Close together on most
    // greens; far apart where a break carries some of them onto ground too steep to rest on.
    float GetPuttRollShortest() const { return m_fPuttRollShortest; }
    float GetPuttRollLongest() const { return m_fPuttRollLongest; }
    float GetAimSpeed() const { return m_fAimSpeed; }
    float GetCameraHeight() const { return m_fCameraHeight; }
    float GetCameraOffset() const { return m_fCameraOffset; }
    void SetCameraOffset(float d) { m_fCameraOffset = d; }
    int GetAimView() const { return s_iAimView; }
    void SetMeterActive(bool on) { m_bMeterActive = on; }
    void RequestAimLeft() { m_bAimLeftRequest = true; }
    void RequestAimRight() { m_bAimRightRequest = true; }
    VZ_ShotMeter& GetMeter() { return m_xMeter; }
    VZ_HUDRound& GetRound() const { return m_xRound; }
    // The stance pair (x draw/fade, y low/high) of the stance control; (0, 0) without one.
    void SetStanceControl(VZ_UI_HudStanceControl* control) { m_pxStance = control; }
    VZ_UI_HudStanceControl* GetStanceControl() const { return m_pxStance; }
    float GetStanceX() const;
    float GetStanceY() const;
    void SetStance(float x, float y);
    // How many times the prediction was computed (a key change).
    int GetPredictionCount() const { return m_iPredictions; }

    // --- IVZ_HUDView.
    bool VIsShown() const override { return (m_uFlags & kFlagDisplay) != 0; }
    void VSetShown(bool shown) override;
    bool VIsAimMarkerOnScreen() const override;
    void VDrawAimMarker() override;
    void VDrawGreenGrids() override;
    // The course's logo at the top left while a fly-by plays: at its own size, scaled down
    // so that its larger side is a seventh of the screen's width at most.
    void VDrawRoundPicture() override;
    // The logo's rectangle for a texture of that size on a screen of that width.
    static void RoundPictureRect(float textureWidth, float textureHeight, float screenWidth, float* w, float* h);

    // --- VZ_ShotMeterHost: the club hint was refreshed; the meter's sweet spot follows.
    void UpdateMeterSpeed() override;

    // --- VZ_ShotMeterContext (what the meter reads).
    bool VGetGolfer(VZ_MeterGolfer* out) const override;
    VZ_SwingFigure* VGetFigure() const override;
    VZ_SwingInput& VGetInput() override;
    float VGetPowerScale() const override { return m_fPowerScale; }
    int VGetShotType() const override { return m_iShotType; }
    float VGetSuggestedPower() const override { return m_fSuggestedPower; }
    VZ_Vector3 VGetAimSide() const override;
    VZ_Vector3 VGetBallPosition() const override;
    float VGetScreenWidth() const override;
    float VGetScreenHeight() const override;
    float VGetFrameTime() const override;
    bool VSwingButtonPressed() const override;
    bool VSwingButtonReleased() const override;
    void VGetSwingBinding(bool* isMouse, int* code) const override;
    void VCaptureMouse(bool on) override { m_xRound.CaptureMouse(on); }
    void VSetTerrainRefresh(bool on) override { m_xRound.SetTerrainRefresh(on); }
    void VPlaceCharacterAtBall() override { PlaceCharacterAtBall(false, false); }
    void VResetLineUpCamera() override;
    void VSetPendingPhase(int phase) override;
    bool VProject(const VZ_Vector3& world, float* x, float* y) const override;
    bool VGetBallScreen(float* x, float* y) const override;
    float VGetPuttingSensitivity() const override { return m_xRound.GetPuttingSensitivity(); }
    bool VIsPractice() const override { return m_xRound.IsPracticePlay(); }

    // --- What the HUD shows: the messages (VZ_HUD_Messages.cpp), the aim marker and the green
    // grids, the bar's widgets and the panels (VZ_HUD_Show.cpp).
    static constexpr int kMessageLength = 256;
    // After the ball came to rest: the distance to go, the hazard, the score name or a
    // challenge record; kept in the golfer's last-shot record.
    virtual void BuildResultMessage();
    // When a player's hole begins: "Hole %d" and its par and length, or the practice area.
    void SetHoleCaption();
    void DrawMessageLines(int layer);
    const WCHAR* GetMessageLine1() const { return m_szMessage1; }
    const WCHAR* GetMessageLine2() const { return m_szMessage2; }
    void SetMessageLines(const WCHAR* line1, const WCHAR* line2);
    // 0 a hole in one, 1 eagle ... 6 triple bogey, 7 any other score; difference = strokes
    // on the hole - par.
    int GetScoreNameIndex(int* difference) const;
    // "<distance> To Go", or "< 1\" To Go" below an inch in imperial units.
    static void FormatDistanceToGo(WCHAR* out, size_t capacity, float metres, int flags, int units);
    // The aim marker's scale at that distance from the camera.
    static float MarkerSize(float nearSize, float farSize, float distance);
    // The coarse grid round the shot's target and the fine grid under the ball.
    virtual void PlaceGreenGrids();
    // The bar's item widgets appended to the HUD's menu bar, each unless the mode data's
    // flags leave it out.
    void AddItemWidgets(VZ_UI_Menu& bar);
    // The bar's rows from `first` on shrink alike when the last would run past the right edge
    // of a screen that wide (a narrow screen, a long text in the bar's own rows); the gaps stay.
    static void FitBarWidgets(VZ_UI_Menu& bar, size_t first, float screenWidth);
    VZ_HUDShow& GetShow() const { return *m_pxShow; }
    // The mini map is drawn and takes the mouse: wanted, allowed in this phase, offered by
    // the mode, and no replay playing.
    bool IsMiniMapShown() const;
    // The mini map's picture of the current hole made again (a hole begins, a resume, a new wind):
    // the one rendered ahead is taken when it still holds.
    void RenderMiniMap();
    // The mini map's picture rendered ahead of the hole's start, behind the loading screen
    // (which may show a frame at each pause).
    void RenderMiniMapAhead(const std::function<void()>& pause = {});
    // The aim marker's model drawn once at that point, as the aim marker is drawn, with no
    // golfer or hole needed: the round's warm-up draw behind the loading screen, so that the
    // first line-up does not wait for the graphics driver. Inside a scene.
    void WarmUpAimMarker(const VZ_Vector3& at);
    // The panels' pictures a human's line-up shows, queued once unseen with the quads' states:
    // each golfer's picture in the player panel, the mini map's picture and its marks. The
    // round's warm-up draw behind the loading screen.
    void QueueWarmUpQuads();
    // How many times an aim marker's model has been drawn.
    static int GetAimMarkerDraws() { return s_iAimMarkerDraws; }
    // Text of the HUD's own, with the unit setting.
    const WCHAR* FormatDistance(float metres, int flags) const;

protected:
    VZ_Golfer* CurrentGolfer() const { return m_xRound.GetCurrentGolfer(); }
    VZ_GolfBall* CurrentBall() const;
    int CurrentClub() const;
    int CurrentPhase() const { return m_xRound.GetPhase(); }
    // Refreshes the club hint (the club table calls back UpdateMeterSpeed) and the meter.
    void RefreshClubHintAndMeter();

public:
    // The bound keys held this frame that turn the aim and move the line-up camera.
    struct AimKeys {
        bool left = false, right = false, up = false, down = false, forwards = false, back = false;
    };
    // The aim and camera keys and the course boundary, for the current human golfer lining up
    // outside a swing. Frame time: the game clock's scaled seconds.
    void HandleAimAndCamera(const AimKeys& held, float frameTime);
    // The aim's motion this frame becomes the last frame's (the start of VHandleKeys).
    void EndInputFrame()
    {
        m_bAimMovedLastFrame = m_bAimMovedThisFrame;
        m_bAimMovedThisFrame = false;
    }

protected:
private:
    // The spinning marker model at p, that size and alpha, with its effect and render states.
    void DrawAimMarkerModel(const VZ_Vector3& p, float size, float alpha);
    // The full-power putt or the roll prediction at a given power; spinOverride 0. For the
    // putter, shortest and longest (when given) receive the extremes of the guide's rolls.
    float DistanceAtPower(float power, bool prediction, float* shortest = nullptr, float* longest = nullptr);
    float ViewMinimumHeight() const;

    VZ_HUDRound& m_xRound;
    static inline int s_iAimMarkerDraws = 0;
    bool m_bMeterActive = false;
    float m_fAimAngle = 0.0f;
    float m_fCameraOffset = 0.0f;
    float m_fCameraHeight = 1.5f;
    float m_fAimSpeed = 0.01f;
    // The line-up view 0, 1, 2: one for the program, so a round starts in the view the last one
    // left.
    static inline int s_iAimView = 0;
    VZ_ShotMeter m_xMeter;
    bool m_bAimMovedThisFrame = false;
    bool m_bAimMovedLastFrame = false;
    VZ_UI_HudStanceControl* m_pxStance = nullptr;  // inside the HUD bar; not owned
    uint32_t m_uFlags = 0;
    VZ_Golfer* m_pxLastGolfer = nullptr;

    // The prediction cache.
    struct PredictionKey {
        int club = 19;
        int shotType = 5;
        const VZ_Golfer* golfer = nullptr;
        float stanceX = 0.0f, stanceY = 0.0f;
        VZ_Vector3 ball{0.0f, 0.0f, 0.0f};
        float powerScale = 1.0f;
        bool operator==(const PredictionKey& o) const;
    };
    PredictionKey m_xKey;
    float m_fCachedDistance = 0.0f;
    int m_iPredictions = 0;
    float m_fSuggestedPower = 1.0f;
    float m_fPuttRollShortest = 0.0f;
    float m_fPuttRollLongest = 0.0f;
    float m_fLastShotPower = 0.0f;
    // The last launch into the swing information and the debugger's output (players: the
    // meter's own swing, not a trial's).
    void NoteLaunch(const VZ_LaunchResult& launch, bool players);
    float m_fSwingPower = 0.0f;
    float m_fSwingHeadSpeed = 0.0f;
    float m_fSwingBallSpeed = 0.0f;

    std::unique_ptr<VZ_HUDShow> m_pxShow;
    WCHAR m_szMessage1[kMessageLength] = {};
    WCHAR m_szMessage2[kMessageLength] = {};
    mutable WCHAR m_szDistance[64] = {};

    bool m_bAimLeftRequest = false;
    bool m_bAimRightRequest = false;
    int m_iShotType = 0;
    float m_fPowerScale = 1.0f;
};

}  // namespace VZR
