// VZ_ShotMeter: the human player's swing input, embedded in the HUD.
//
// Click swings (types 0 and 1): a band drawn in 3D beside the golfer along the path the club
// head takes on the downswing of the golfer's own swing animation; the animation is the clock.
// The first timed click fixes the power where the club head is, the second, on the way down,
// the accuracy by how close it comes to the sweet spot. Mouse swings (types 2 and 3): the
// mouse drives the swing animation's time; power and direction come from the speed and
// straightness of the mouse path. Nothing is drawn in 3D for them.
//
// Meter positions are integers 0..255 along the band: 255 the club at the ball, 0 the top of
// the backswing; 0..24 overswing, 25..230 the power zone, 230 - w .. 230 the sweet spot,
// 231..255 past the bottom.
//
// Timing: clicks come from the swing input's recorded events (VZ_SwingInput), never from the
// frame. The click swing's clock is stepped in fixed steps of the input's clock (kStep, the
// recorder's own 10 ms). The figure is posed at the meter's animation time every frame.
// A click takes what the screen showed when it was made: every drawn frame's fill is noted
// with the time it was presented, and a click takes the fill of the frame on screen at its
// time (a frame is drawn from the state at its update and reaches the screen a frame's work
// later, which at a few frames a second is a long way along the band). The swing also ends
// (abandoned, or late without an accuracy click) only once the screen has shown its bottom,
// so that a click on the last frames before it still counts. While the meter is not drawn
// (the HUD hidden, no device) a click is placed between the two steps around it, so the same
// recorded clicks give the same power and spin at any frame rate. An abandoned swing fades the
// meter out and in again: the player sees that it was dropped.
//
// Sound behaviour where the plain rules fail:
// - a mouse swing's downswing start is reset at every swing; a downswing of 0 seconds (the
//   start and the strike in one recorder batch) counts as one recorder step; a backswing below
//   0.01 gives its own fraction as power (the clamp's bounds would cross); a swing whose
//   backswing or downswing line holds fewer than two points is cancelled, never turned into
//   NaN;
// - a click step always spans kStep of input time, so a click is never placed by 0 / 0.
//
// Owner: the HUD. Reads the HUD, the golfer and the screen through its context (borrowed).
// Main thread only.
#pragma once

#include <vector>

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"
#include "play/hud/VZ_ShotMeterContext.h"
#include "play/hud/VZ_SwingFigure.h"
#include "play/hud/VZ_SwingInput.h"
#include "render/VZ_DeviceRef.h"
#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_Texture;

class VZ_ShotMeter : public VZ_UI_Item {
public:
    static constexpr int kPositions = 255;  // 0..254 band samples; 255 the start
    static constexpr int kStartPosition = 255;
    static constexpr int kPowerTop = 25;      // full power
    static constexpr int kPowerBottom = 230;  // the bottom of the power zone
    static constexpr int kNoAnimation = 50;
    static constexpr float kStep = 0.01f;      // seconds of input time per click-swing step
    static constexpr int kVertexCount = 1020;  // band strip 0..509, fill strip 510..1019
    static constexpr int kIndexCount = 510;

    enum State : int { kIdle = 0, kBackswing = 1, kDownswing = 2, kFinishing = 3, kDone = 4 };
    enum Side : int { kOuter = 0, kInner = 1 };

    // One row of a swing table: animation time, club head (animation space), meter position.
    struct TableRow {
        float time = 0.0f;
        VZ_Vector3 head{0.0f, 0.0f, 0.0f};
        int position = 0;
    };
    using Table = std::vector<TableRow>;  // exactly 300 rows once built

    // A mouse path point in trace space (x 0..200 along the swing, y across).
    struct TracePoint {
        float x = 0.0f, y = 0.0f;
        bool operator==(const TracePoint& o) const { return x == o.x && y == o.y; }
    };

    explicit VZ_ShotMeter(VZ_ShotMeterContext& context);
    ~VZ_ShotMeter() override;

    // --- UI item slots.
    void VDraw(int active, int layer) override;
    // Each of the draws VDraw makes, unseen (no alpha), so that the device has made what they
    // need before the first address.
    void DrawForWarmUp();
    // 1 when the meter used this frame's mouse input.
    int VUpdate() override;

    // Rebuilds the band, the tables and the vertex buffer for the current golfer's club, the
    // HUD's shot type and power scale; nothing without a golfer or figure.
    void BuildArc();
    // Sweet-spot width from the golfer's power/accuracy and the HUD's power scale.
    void UpdateSweetSpot();
    bool IsSwinging() const { return m_xSwing.state != kIdle || m_bMouseSwing; }
    // The round engine at every line-up.
    void Reset();

    // The managed buffers and the textures (the HUD forwards device loss and return).
    void InvalidateDeviceObjects();
    void RestoreDeviceObjects();

    // --- Results (the HUD's launch reads them).
    float GetPower() const { return m_xSwing.power; }
    float GetSpin() const { return m_xSwing.spin; }
    float GetSwingPath() const { return m_fSwingPath; }
    // A swing's results as the meter gives them, for a swing played outside the meter (tests).
    void SetResult(float power, float spin, float swingPath)
    {
        m_xSwing.power = power;
        m_xSwing.spin = spin;
        m_fSwingPath = swingPath;
    }
    int GetState() const { return m_xSwing.state; }
    int GetPowerPosition() const { return m_xSwing.powerPosition; }
    int GetAccuracyPosition() const { return m_xSwing.accuracyPosition; }
    int GetSweetSpotWidth() const { return m_iSweetSpotWidth; }
    int GetSwingAnimation() const { return m_iSwingAnimation; }
    int GetCurrentPosition() const { return m_xSwing.current; }
    float GetSpeed() const { return m_xSwing.speed; }
    float GetAnimationTime() const { return m_xSwing.animTime; }
    // The fade-in state, 0..0.25 seconds.
    float GetFade() const { return m_fFade; }
    bool IsMouseSwing() const { return m_bMouseSwing; }
    const Table& GetBackswingTable() const { return m_axBack; }
    const Table& GetDownswingTable() const { return m_axDown; }
    const VZ_Vector3* GetOuterEdge() const { return m_avOuter; }
    const VZ_Vector3* GetMidpoints() const { return m_avMid; }
    const VZ_Vector3* GetInnerEdge() const { return m_avInner; }
    const VZ_Matrix& GetWorld() const { return m_xWorld; }
    const std::vector<TracePoint>& GetBackswingLine() const { return m_axBackLine; }
    const std::vector<TracePoint>& GetDownswingLine() const { return m_axDownLine; }
    // The meter's power (0..1) at the power guide's mark: the HUD's suggested power, which is
    // already a fraction of the meter's swing under the power scale (the launch applies the
    // scale to the meter's power), so it is not divided by the scale again.
    float GetGuidePower() const;

    // The time of the swing input's clock (seconds) at which a click would be placed at the
    // position, the fill going on from where the last update left it: on the backswing, up the
    // band to the power click's position, or with a power click at powerClick (the time of the
    // swing input's clock a click is made at) down it to the accuracy click's; on the downswing,
    // down the band. Negative when the swing ends first or none is under way. What a player
    // watching the fill anticipates: a test's player times its clicks by it.
    float ForecastClickTime(int position, float powerClick = -1.0f) const;
    // Whether the swing's clicks are placed where the screen showed the fill: the meter was drawn
    // since the swing began, on the game's own clock.
    bool IsFollowingScreen() const { return m_bFollowScreen; }

    // --- Lookups (pure).
    static int SweetSpotWidth(float strength, float powerScale);
    static float PowerAtPosition(int pos);
    static float SpinAtPosition(int pos, int sweetSpotWidth);
    static int PositionAtTime(const Table& table, float t);
    static float TimeAtPosition(const Table& table, int pos);
    static int NearestArcPoint(const VZ_Vector3* outer, const VZ_Vector3& q);
    // ARGB.
    static DWORD BandColour(int pos, int side, int sweetSpotWidth, float powerScale);
    static DWORD FillColour(int pos, int side);
    static int QuantiseSwingPercent(float x);
    // Power and spin of a finished mouse swing from its two lines (trace space), the backswing
    // length 0..200, the downswing's time and the golfer's power/accuracy. False when a line
    // holds fewer than two points (the swing is then cancelled).
    struct MouseResult {
        float power = 0.0f, spin = 0.0f, swingPath = 0.0f;
    };
    static bool ComputeMouseSwingResult(const std::vector<TracePoint>& back, const std::vector<TracePoint>& down,
                                        float backswingLength, float downswingTime, float strength, bool chip,
                                        bool vertical, MouseResult* out);

private:
    // What a click-swing step reads and changes: the meter's own swing, or a forecast's copy.
    struct ClickSwing {
        int state = kIdle;
        int current = kStartPosition, previous = kStartPosition;
        int powerPosition = -1, accuracyPosition = -1;
        float power = 0.0f, spin = 0.0f;
        float speed = 1.0f;     // last swing speed factor set
        float animRate = 1.0f;  // animation seconds per input second
        float animTime = 0.0f;  // the swing animation's time
        bool jumpPending = false;
        float jumpTime = 0.0f;
        float crossFade = 0.0f;  // the jump to the downswing blends at the next pose
    };
    // Where a step's clicks come from, and what the screen showed of the swing.
    class ClickSource {
    public:
        virtual ~ClickSource() = default;
        // As TakeClick, ShownAt and ScreenShowedImpact.
        virtual float Take(float t1, bool release) = 0;
        virtual int Shown(float t) const = 0;
        virtual bool ImpactShown(float t) const = 0;
    };
    class OwnClicks;       // the recorded events and the frames shown
    class ForecastClicks;  // at most a power click at a given time, the screen not followed
    enum class StepEnd { kGoOn, kAbandon, kStrike };

    // Click swing.
    int UpdateClickSwing(const VZ_MeterGolfer& golfer);
    bool TryStartClickSwing(const VZ_MeterGolfer& golfer);
    // One step of kStep input seconds ending at t1.
    void StepClickSwing(const VZ_MeterGolfer& golfer, float t1);
    // The step itself, on the swing s with its clicks from clicks: the caller abandons or ends
    // the swing as the result says. The swing and its forecast share it.
    StepEnd StepClick(ClickSwing& s, const VZ_MeterGolfer& golfer, float t1, ClickSource& clicks) const;
    // The first event in the list at or before t1 that is a press (or, for a type 0 power click,
    // a release); earlier events are dropped; -1 when none.
    float TakeClick(float t1, bool release);
    void SetSwingSpeed(ClickSwing& s, float x) const;
    // Animation seconds per input second at the speed factor x, that animation time and power,
    // before or after the accuracy click.
    float AnimationRate(float x, float animTime, float power, bool accuracyTaken) const;
    // The backswing's speed factor with the fill at that position.
    static float BackswingSpeed(int current, float strength);
    int PositionOfAnimationTime(float t) const;
    // Notes the frame the last draw put on screen, once it was presented; true when the meter
    // was drawn since the previous update (the screen follows the swing).
    bool NoteShownFrame(float now);
    // The fill on screen at input time t; -1 when the swing has not been on screen.
    int ShownAt(float t) const;
    // The screen has shown the swing at its impact by input time t (always, while not drawn).
    bool ScreenShowedImpact(float t) const;
    void AbandonClickSwing();
    void EndClickSwing();

    // Mouse swing.
    void BeginMouseSwing(const VZ_MeterGolfer& golfer);
    void UpdateMouseSwing(const VZ_MeterGolfer& golfer);
    // Reads one recorded event; false when the swing ended on it (struck or cancelled).
    bool ReadMouseEvent(const VZ_MeterGolfer& golfer, const SwingEvent& e, bool* struck);
    void FinishMouseSwing();
    void CancelMouseSwing();
    void EndMouseCapture();
    void PoseMouseSwing();

    // Drawing.
    void UpdatePlacement(const VZ_MeterGolfer& golfer);
    void CreateBuffers();
    // The band's draw state, and the previous states to put back.
    struct MeterState {
        DWORD alphaTest = 0, cull = 0, zFunc = 0;
    };
    MeterState BeginMeterState(DWORD factorAlpha);
    void SetClickStages();
    void EndMeterState(const MeterState& saved);
    void WriteVertices();
    void DrawClickMarker(int pos);
    void DrawPowerGuide(const VZ_MeterGolfer& golfer);
    bool ProjectSample(int pos, float* ax, float* ay, float* bx, float* by) const;

    VZ_ShotMeterContext& m_xContext;

    bool m_bMouseSwing = false;
    int m_iSwingAnimation = kNoAnimation;
    int m_iSwingClub = 19;
    bool m_bActive = false;
    int m_iSweetSpotWidth = 1;
    ClickSwing m_xSwing;
    float m_fSwingPath = 0.0f;
    VZ_SwingEvents m_xEvents;  // of the swing animation
    float m_fFade = 0.0f;
    UINT m_uFadeFrame = 0;         // the game clock's frame of the last draw
    float m_fClock = 0.0f;         // input time the click swing has been stepped to
    float m_fPowerScale = 1.0f;    // the band's colours were built for this
    bool m_bindingIsMouse = true;  // the swing button, read at the swing's start
    int m_iBindingCode = 1;
    std::vector<SwingEvent> m_axEvents;
    // The click swing as the screen showed it: each presented frame's fill from its present.
    struct ShownFrame {
        float time = 0.0f;  // input clock
        int position = kStartPosition;
        bool atImpact = false;
    };
    std::vector<ShownFrame> m_axShown;
    ShownFrame m_xDrawn;           // the last draw, not yet noted (time: when it was drawn)
    bool m_bDrawn = false;         // a draw since the last update
    bool m_bFollowScreen = false;  // the meter was drawn since the previous update

    // Mouse swing.
    bool m_bVertical = false;
    float m_fClubPos = 0.0f;          // p: 0 the ball, 1 the top; negative on the downswing
    float m_fBackswingLength = 0.0f;  // 0..200
    TracePoint m_xTrace;
    float m_fDownswingStart = 0.0f, m_fImpactTime = 0.0f;
    bool m_bFirstFrame = false;
    float m_fBallScreenX = 0.0f, m_fBallScreenY = 0.0f;
    float m_fTraceScale = 0.0f;  // 0.15 of the back buffer's width (horizontal) or height
    std::vector<TracePoint> m_axBackLine, m_axDownLine;
    std::vector<TracePoint> m_axBackScreen, m_axDownScreen;

    // Band.
    bool m_bBuilt = false;
    Table m_axBack, m_axDown;
    VZ_Vector3 m_avOuter[kPositions] = {};
    VZ_Vector3 m_avInner[kPositions] = {};
    VZ_Vector3 m_avMid[kPositions] = {};
    VZ_Vector3 m_vPivot{0.0f, 0.0f, 0.0f};
    DWORD m_adwBandColour[kVertexCount] = {};
    VZ_Vector3 m_avVertex[kVertexCount] = {};

    // Placement: translation, rotation, putter scaling, mirror (frozen while active); world.
    VZ_Matrix m_xTranslation, m_xRotation, m_xPutterScale, m_xMirror, m_xWorld;

    VertexBufferRef m_pxVertices;
    IndexBufferRef m_pxIndices;
    VZ_Texture* m_pxDisc = nullptr;    // "Disc.PNG", one reference
    VZ_Texture* m_pxMarker = nullptr;  // "Marker.png", one reference
};

}  // namespace VZR
