// Test support of the round engine (tests only): a scripted course and scripted presentation,
// so rounds run headless with no course file and no device.
//
// ScriptWorld: holes with a tee, a pin, a round green and a straight route; each strike takes
// the next scripted outcome (where the ball comes to rest, holed, in water, in a hazard, out of
// bounds) and the ball settles there after kFlightSeconds of physics steps.
// ScriptView: records the camera and HUD calls; the test sets the frame's input (click, press,
// held buttons and actions), queues the drop-or-rehit answers, and reads what was shown.
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "gameplay/IVZ_RoundView.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR::RoundTest {

// Replaces the course and the presentation of a round with data a test can set and read. A strike
// moves the next Outcome into the ball's pending result, the physics steps count the flight down,
// and the landing copies that result onto the ball, where the lie queries find it. The view keeps
// what the round tells it and hands back the input the test has set. World time passes only in
// VStepPhysics and the view's clocks advance only in Frame, so a test has to drive both. Most hole
// queries need a current hole and otherwise answer false or zero.
struct Outcome {
    VZ_Vector3 rest{};
    bool holed = false;
    bool water = false;
    bool hazard = false;
    bool outOfBounds = false;
    VZ_Vector3 waterEntry{};
};

// With the default pin and radius the green reaches from z 285 to z 315 on the pin's line.
struct Hole {
    int number = 1;
    int par = 4;
    VZ_Vector3 tee{};
    VZ_Vector3 pin{0.0f, 0.0f, 300.0f};
    float greenRadius = 15.0f;
    std::vector<VZ_Vector3> route;  // empty: tee to pin in a straight line
};

// Balls are keyed by the golfer's address, so a golfer must stay where it is while its ball is in
// use. Changes go through BallOf, which makes a missing record; most const queries go through Get,
// which reads a default ball and adds nothing.
class ScriptWorld : public IVZ_RoundWorld {
public:
    // With steps of 0.5 a struck ball settles on the fourth one.
    static constexpr float kFlightSeconds = 2.0f;

    // The flight and asleep fields change together: a ball at rest is asleep with a flight of -1,
    // a struck one is awake with time left.
    struct Ball {
        VZ_Vector3 pos{};
        VZ_Vector3 shotStart{};
        VZ_Vector3 waterEntry{};
        bool asleep = true, inCup = false, water = false, hazard = false, outOfBounds = false;
        // Here only VCreateBall sets exists, so a record that BallOf made on the way leaves it
        // false.
        bool teed = false, struckFromTee = false, shown = true, exists = false;
        bool turned = false;
        VZ_Matrix turn{};      // the ball's orientation, when turned
        float flight = -1.0f;  // seconds left in the air; below 0 at rest
        Outcome pending;
    };

    std::vector<Hole> holes;
    // An index into holes, not a hole number; -1 means no hole is chosen.
    int current = -1;
    int flyBys = 0;
    bool pinOut = false;
    // While this is set the flight time stands still and a struck ball stays awake, for tests of a
    // shot that does not end.
    bool neverSettles = false;
    // One queue for all golfers, used up in the order of the strikes.
    std::deque<Outcome> outcomes;
    std::map<const VZ_Golfer*, Ball> balls;
    std::vector<VZ_RoundStartStep> steps;
    int endRounds = 0;
    int strikes = 0;
    std::vector<VZ_MovingEntityState> movingNow;       // what the course's moving objects hold
    std::vector<VZ_MovingEntityState> movingRestored;  // what the last replay put back
    std::function<float(float, float)> slope = [](float, float) { return 0.0f; };
    std::function<bool(const VZ_Vector3&)> dropValid = [](const VZ_Vector3&) { return true; };
    std::function<bool(const VZ_Vector3&)> fairway = [](const VZ_Vector3&) { return true; };
    std::function<bool(const VZ_Vector3&, float)> chipClear = [](const VZ_Vector3&, float) { return true; };
    std::function<int(const VZ_Vector3&)> feature = [](const VZ_Vector3&) { return 0; };  // surface under a point

    // The pointer leads into the vector, so it must not be kept across a change to holes.
    const Hole* CurrentHole() const { return current >= 0 ? &holes[current] : nullptr; }
    Ball& BallOf(const VZ_Golfer& g) { return balls[&g]; }

    void VBeginRoundStep(VZ_RoundStartStep e, const VZ_BaseGameModeData&) override { steps.push_back(e); }
    void VEndRound() override { ++endRounds; }
    void VStepPhysics(float dt) override
    {
        for (auto& [g, b] : balls) {
            if (b.flight < 0.0f || neverSettles) continue;
            b.flight -= dt;
            // A flight of exactly 0 has landed. Until then the ball keeps the position it was
            // struck from, as nothing here moves it through the air.
            if (b.flight > 0.0f) continue;
            // It has to go below 0: a flight left at 0 would pass the test at the top of the loop
            // and land again on every step, undoing any later change to the ball.
            b.flight = -1.0f;
            b.asleep = true;
            b.pos = b.pending.rest;
            b.inCup = b.pending.holed;
            b.water = b.pending.water;
            b.hazard = b.pending.hazard;
            b.outOfBounds = b.pending.outOfBounds;
            b.waterEntry = b.pending.waterEntry;
        }
    }
    int VCountCourseFlyBys() const override { return flyBys; }
    bool VHasCurrentHole() const override { return current >= 0; }
    int VGetCurrentHoleNumber() const override { return current >= 0 ? holes[current].number : 0; }
    int VGetCurrentHolePar() const override { return current >= 0 ? holes[current].par : 0; }
    bool VSetCurrentHole(int n) override
    {
        for (size_t i = 0; i < holes.size(); ++i)
            if (holes[i].number == n) {
                current = static_cast<int>(i);
                return true;
            }
        // An unknown number also drops the hole that was current, so later queries report number 0
        // and par 0.
        current = -1;
        return false;
    }
    bool VHasHole(int n) const override
    {
        for (const Hole& h : holes)
            if (h.number == n) return true;
        return false;
    }
    void VSetUpHole() override { pinOut = false; }
    bool VIsInsideGreen(const VZ_Vector3& p) const override
    {
        const Hole* h = CurrentHole();
        // Measured on the ground plane with the edge included: for a pin at z 300 and a radius of
        // 15, the point (9, 0, 312) lies exactly 15 away and is inside. Height plays no part.
        return h && std::hypot(p.x - h->pin.x, p.z - h->pin.z) <= h->greenRadius;
    }
    bool VGetPinPosition(VZ_Vector3* out) const override
    {
        const Hole* h = CurrentHole();
        *out = h ? h->pin : VZ_Vector3{};
        return h != nullptr;
    }
    bool VHasPin() const override { return current >= 0; }
    void VSetPinOut(bool out) override { pinOut = out; }
    bool VIsPinOut() const override { return pinOut; }
    bool VBuildRoute(const VZ_Vector3& from, bool, std::vector<VZ_Vector3>* route) override
    {
        const Hole* h = CurrentHole();
        if (!h) return false;
        *route = h->route;
        // A successful route therefore has at least one point, and the starting point is not added
        // to it.
        if (route->empty()) route->push_back(h->pin);
        (void)from;
        return true;
    }
    float VTerrainHeight(float, float) const override { return 0.0f; }
    float VTerrainSlope(float x, float z) const override { return slope(x, z); }
    bool VIsValidDropPoint(const VZ_Vector3& p) const override { return dropValid(p); }
    bool VGetTeeCentre(const VZ_Golfer&, VZ_Vector3* out) const override
    {
        const Hole* h = CurrentHole();
        *out = h ? h->tee : VZ_Vector3{};
        return h != nullptr;
    }
    // The fresh record replaces an old one completely, including its turn and any pending outcome.
    void VCreateBall(VZ_Golfer& g) override { BallOf(g) = Ball{}, BallOf(g).exists = true; }
    // Afterwards the queries see the default ball: asleep, not in the cup and without a tee.
    void VDeleteBall(VZ_Golfer& g) override { balls.erase(&g); }
    void VGetBallRecord(const VZ_Golfer& g, VZ_GolfBallRecord* out) const override
    {
        // The base fills the record first, so that the scripted orientation, if there is one, has
        // the last word.
        IVZ_RoundWorld::VGetBallRecord(g, out);
        if (auto it = balls.find(&g); it != balls.end() && it->second.turned) out->m_xOrientation = it->second.turn;
    }
    VZ_Vector3 VGetBallPosition(const VZ_Golfer& g) const override
    {
        auto it = balls.find(&g);
        return it == balls.end() ? VZ_Vector3{} : it->second.pos;
    }
    // Placing a ball ends its flight as well. The pending outcome stays in the record but can't
    // land, since the steps pass over a flight below 0. The spot also becomes the shot's start,
    // while struckFromTee, waterEntry and turn keep their values.
    void VPlaceBall(VZ_Golfer& g, VZ_BallPlacement kind, const VZ_Vector3& p) override
    {
        Ball& b = BallOf(g);
        b.pos = p;
        b.asleep = true;
        b.flight = -1.0f;
        b.inCup = b.water = b.hazard = b.outOfBounds = false;
        b.teed = kind == VZ_BallPlacement::OnTee || kind == VZ_BallPlacement::TeedAtHeight;
        b.shotStart = p;
        b.shown = true;
    }
    void VShowBall(VZ_Golfer& g, bool shown) override { BallOf(g).shown = shown; }
    const VZ_Golfer* trailBall = nullptr;  // whose ball's flight trails are drawn
    void VSetTrailBall(const VZ_Golfer* g) override { trailBall = g; }
    bool VIsBallAsleep(const VZ_Golfer& g) const override { return Get(g).asleep; }
    bool VIsBallInCup(const VZ_Golfer& g) const override { return Get(g).inCup; }
    void VSetBallInCup(VZ_Golfer& g) override { BallOf(g).inCup = true; }
    bool VIsBallInWater(const VZ_Golfer& g) const override { return Get(g).water; }
    bool VIsBallInHazard(const VZ_Golfer& g) const override { return Get(g).hazard; }
    bool VIsBallOutOfBounds(const VZ_Golfer& g) const override { return Get(g).outOfBounds; }
    bool VIsBallOnFairway(const VZ_Golfer& g) const override { return fairway(Get(g).pos); }
    bool VIsBallTeed(const VZ_Golfer& g) const override { return Get(g).teed; }
    VZ_Vector3 VGetShotStart(const VZ_Golfer& g) const override { return Get(g).shotStart; }
    bool VWasStruckFromTee(const VZ_Golfer& g) const override { return Get(g).struckFromTee; }
    VZ_Vector3 VGetWaterEntry(const VZ_Golfer& g) const override { return Get(g).waterEntry; }
    void VCheckWater(VZ_Golfer& g) override
    {
        Ball& b = BallOf(g);
        // Only a ball in water moves. The water flag stays set, so the round can still ask about
        // it, and a second call changes nothing.
        if (b.water) b.pos = b.waterEntry;
    }
    void VDeleteTee(VZ_Golfer& g) override { BallOf(g).teed = false; }
    bool VIsChipSpotClear(const VZ_Vector3& p, float radius) const override { return chipClear(p, radius); }
    bool VGetGreenBounds(float* minX, float* minZ, float* maxX, float* maxZ) const override
    {
        const Hole* h = CurrentHole();
        // The bounds are the square around the round green: a pin at x 0, z 300 with a radius of
        // 15 gives x from -15 to 15 and z from 285 to 315. Without a hole the outputs are not
        // written.
        if (!h) return false;
        *minX = h->pin.x - h->greenRadius, *maxX = h->pin.x + h->greenRadius;
        *minZ = h->pin.z - h->greenRadius, *maxZ = h->pin.z + h->greenRadius;
        return true;
    }
    VZ_ClubLie VGetClubLie(const VZ_Golfer& g) const override
    {
        VZ_ClubLie lie;
        lie.OnGreen = VIsInsideGreen(Get(g).pos);
        lie.Feature = feature(Get(g).pos);
        lie.OnTeePeg = Get(g).teed;
        VZ_Vector3 pin;
        // The result can be ignored because pin is written even when there is no current hole.
        VGetPinPosition(&pin);
        lie.DistanceToPin = std::hypot(Get(g).pos.x - pin.x, Get(g).pos.z - pin.z);
        return lie;
    }
    // The script's moving objects: one state a test sets, and what the last replay restored.
    void VCollectMovingObjects(std::vector<VZ_MovingEntityState>& xOut) const override { xOut = movingNow; }
    void VRestoreMovingObjects(const std::vector<VZ_MovingEntityState>& xStates) override { movingRestored = xStates; }
    // The two vectors are ignored: where the ball ends up comes from the script alone.
    void VStrikeBall(VZ_Golfer& g, const VZ_Vector3&, const VZ_Vector3&) override
    {
        Ball& b = BallOf(g);
        ++strikes;
        b.shotStart = b.pos;
        // Has to be read before the next line clears teed, or no stroke would count as struck from
        // the tee.
        b.struckFromTee = b.teed;
        b.teed = false;
        b.asleep = false;
        // Clears what the last shot left behind, so a ball in the air isn't reported as holed, wet
        // or out of bounds.
        b.inCup = b.water = b.hazard = b.outOfBounds = false;
        b.flight = kFlightSeconds;
        if (!outcomes.empty()) {
            b.pending = outcomes.front();
            outcomes.pop_front();
        } else {
            // With the script used up the ball still flies its full time, then rests where it was
            // struck, with no flag set.
            b.pending = Outcome{b.pos};
        }
    }

private:
    const Ball& Get(const VZ_Golfer& g) const
    {
        // A static default lets this return a reference for a golfer without a ball. It is asleep,
        // so code waiting for balls to settle isn't held up by such a golfer.
        static const Ball kNone{};
        auto it = balls.find(&g);
        return it == balls.end() ? kNone : it->second;
    }
};

// Nothing here clears the input after it is read: a click left set is seen again in the next frame
// until the test takes it back.
class ScriptView : public IVZ_RoundView {
public:
    // The frame's input, set by the test before an Update.
    bool leftClicked = false, pressed = false, held = false;
    bool hasRay = false;  // the pointer's ray below
    VZ_Vector3 rayOrigin, rayDirection;
    bool hasPressRay = false;  // the press's own ray below; else the pointer's
    VZ_Vector3 pressOrigin, pressDirection;
    std::map<VZ_RoundAction, bool> actions;
    std::deque<int> dialogAnswers;
    int dialogsShown = 0;
    bool lastDialogMulligan = false;
    // The log of every camera set or pushed, in order; pops leave no entry. What is on now is the
    // back of cameraStack.
    std::vector<VZ_RoundCamera> cameras;
    std::vector<VZ_RoundCamera> cameraStack;
    DWORD hud = 0;
    bool hudExists = false;
    bool cursor = true;
    float aim = 0.0f;
    float predictedDistance = 200.0f;
    float timeScale = 1.0f;
    float restTime = 0.0f;  // advanced by Frame()
    float reaction = 0.0f;  // advanced by Frame()
    std::vector<int> sounds;
    // With 3, three calls of VRunComputerTurn answer false and the fourth delivers the shot.
    int computerReadyAfter = 0;  // frames of a computer turn before its shot is ready
    int computerFrames = 0;
    VZ_ShotLaunch meter{VZ_Vector3(0.0f, 20.0f, 60.0f), {}, 0.95f};

    // The test calls this itself. Without it the rest camera's time and the reaction's progress
    // stand still, however often the round is updated.
    void Frame(float dt)
    {
        restTime += dt;
        reaction += dt;
    }

    void VSetCamera(VZ_RoundCamera e) override
    {
        cameras.push_back(e);
        // Setting replaces the top camera, pushing covers it: set A, push B, set C and pop leaves
        // A on.
        if (cameraStack.empty()) cameraStack.push_back(e);
        else cameraStack.back() = e;
        // Only setting this camera restarts the rest clock; pushing it does not.
        if (e == VZ_RoundCamera::EstablishBallPos) restTime = 0.0f;
    }
    void VPushCamera(VZ_RoundCamera e) override { cameras.push_back(e), cameraStack.push_back(e); }
    void VPopCamera() override
    {
        // A pop too many is ignored. Once the stack is empty, VIsCameraOn is false for every
        // camera.
        if (!cameraStack.empty()) cameraStack.pop_back();
    }
    bool VIsCameraOn(VZ_RoundCamera e) const override { return !cameraStack.empty() && cameraStack.back() == e; }
    float VGetRestCameraTime() const override { return restTime; }
    int flyByLoops = 0;
    int VGetFlyByLoops() const override { return flyByLoops; }
    void VCreateHUD() override { hudExists = true; }
    void VDestroyHUD() override { hudExists = false; }
    // Clearing comes first, so a bit named in both masks ends up set: hud 6 with set 1 and clear 2
    // becomes 5.
    void VSetHudBits(DWORD set, DWORD clear) override { hud = (hud & ~clear) | set; }
    DWORD VGetHudBits() const override { return hud; }
    void VSetHumanTurn(int) override {}
    void VRebuildMiniMap() override {}
    int lineUpCameraResets = 0;
    void VResetLineUpCamera() override { ++lineUpCameraResets; }
    int lineUpOffsetResets = 0;
    void VResetLineUpOffset() override { ++lineUpOffsetResets; }
    void VSetAim(float a) override { aim = a; }
    float VGetAim() const override { return aim; }
    float VGetPredictedClubDistance() const override { return predictedDistance; }
    int meterShots = 0;  // launches asked of the meter
    // Reads the same launch as VGetMeterShot but isn't counted, so meterShots tells how often a
    // shot was really taken.
    bool VGetMeterPower(const VZ_Golfer&, float* power) override
    {
        *power = meter.fPower;
        return true;
    }
    bool VGetMeterShot(const VZ_Golfer&, VZ_ShotLaunch* out) override
    {
        ++meterShots;
        *out = meter;
        return true;
    }
    void VShowCursor(bool shown) override { cursor = shown; }
    std::map<const VZ_Golfer*, bool> figureShown;
    void VShowGolfer(const VZ_Golfer& g, bool shown) override { figureShown[&g] = shown; }
    void VAddressBall(const VZ_Golfer&, const VZ_Vector3&, float) override {}
    void VPlaySwing(const VZ_Golfer&, float) override {}
    // There is no animation to wait for, so the strike is due the first time the round asks.
    bool VIsStrikeFrame(const VZ_Golfer&) const override { return true; }
    std::vector<float> golferSpeeds;  // each change of the figure's animation speed
    void VSetGolferAnimationSpeed(const VZ_Golfer&, float speed) override
    {
        // Logs changes only: speeds of 1, 1, 0.5 and 1 are kept as 1, 0.5, 1. The golfers share
        // one log.
        if (golferSpeeds.empty() || golferSpeeds.back() != speed) golferSpeeds.push_back(speed);
    }
    void VPlayReaction(const VZ_Golfer&, bool, bool, bool) override { reaction = 0.0f; }
    // A reaction is complete after 2 seconds of Frame, and the value goes on past 1 if the test
    // continues.
    float VGetReactionProgress(const VZ_Golfer&) const override { return reaction / 2.0f; }
    bool VRunComputerTurn(VZ_Golfer&, VZ_ShotLaunch* out) override
    {
        if (++computerFrames <= computerReadyAfter) return false;
        // Starts the count again, so the next computer turn has the same wait.
        computerFrames = 0;
        *out = meter;
        return true;
    }
    int VAskDropOrRehit(const VZ_Golfer&, bool, bool mulligan) override
    {
        ++dialogsShown;
        lastDialogMulligan = mulligan;
        // With no answer queued the reply is 2, and the dialog has been counted by then.
        if (dialogAnswers.empty()) return 2;
        const int a = dialogAnswers.front();
        dialogAnswers.pop_front();
        return a;
    }
    bool VLeftClicked() const override { return leftClicked; }
    bool VButtonPressed() const override { return pressed; }
    bool VButtonHeld() const override { return held; }
    bool VGetMouseRay(VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const override
    {
        *pvOrigin = rayOrigin;
        *pvDirection = rayDirection;
        // The ray is written in either case; only the result says whether it is valid.
        return hasRay;
    }
    bool VGetPressRay(VZ_Vector3* pvOrigin, VZ_Vector3* pvDirection) const override
    {
        // A test that sets no ray for the press gets the pointer's, along with its hasRay result.
        if (!hasPressRay) return VGetMouseRay(pvOrigin, pvDirection);
        *pvOrigin = pressOrigin;
        *pvDirection = pressDirection;
        return true;
    }
    bool VIsActionHeld(VZ_RoundAction a) const override
    {
        auto it = actions.find(a);
        return it != actions.end() && it->second;
    }
    void VSetTimeScale(float s) override { timeScale = s; }
    int moviesStopped = 0;
    void VStopMovie() override { ++moviesStopped; }
    void VSkipNextRender() override {}
    void VClearLineUpView() override { lineUpView = false; }
    void VToggleLineUpView() override { lineUpView = !lineUpView; }
    bool lineUpView = false;
    int lineUpViewCycles = 0;
    void VCycleLineUpView() override { ++lineUpViewCycles; }
    void VPlaySound(int e) override { sounds.push_back(e); }
    bool practice = false;
    int scoreNameIndex = -1;
    // Independent of practiceType: VSetPracticeType only records its value, and a test that wants
    // practice play sets this flag itself.
    bool VIsPracticePlay() const override { return practice; }
    int VGetScoreNameIndex() const override { return scoreNameIndex; }

    // The HUD's shot set-up and the keys held.
    int shotType = 0, practiceType = -1, shotTypeChoices = 0;
    float stance[2] = {};
    bool teeToggle = false;
    std::map<int, bool> keys;
    int VGetShotType() const override { return shotType; }
    void VSetShotType(int t) override { shotType = t; }
    // Counts the request and leaves shotType alone; the test makes the choice.
    void VChooseShotType() override { ++shotTypeChoices; }
    void VGetStance(float* x, float* y) const override { *x = stance[0], *y = stance[1]; }
    void VSetStance(float x, float y) override { stance[0] = x, stance[1] = y; }
    void VSetPracticeType(int t) override { practiceType = t; }
    void VSetTeeToggle(bool on) override { teeToggle = on; }
    void VShowStatusText(int id) override { statusText = id; }
    int statusText = 0;
    // The hole choice: counted, answered by the test's chooser (none: cancelled).
    std::function<bool()> chooseHole;
    int holeChoices = 0;
    // The increment stands first and its comparison is always true, so a request is counted even
    // when there is no chooser to call.
    bool VShowSelectHoleDialog() override { return ++holeChoices > 0 && chooseHole && chooseHole(); }
    int leaderboards = 0;
    void VShowLeaderboard() override { ++leaderboards; }
    bool VIsKeyDown(int k) const override
    {
        auto it = keys.find(k);
        return it != keys.end() && it->second;
    }
    // The walker: how many were made and deleted, whether it walks, the frames it was steered.
    int walkersMade = 0, walkersDeleted = 0, steered = 0;
    bool walking = false;
    void VCreateWalker() override { ++walkersMade; }
    void VDeleteWalker() override { ++walkersDeleted; }
    void VSetWalking(bool on) override { walking = on; }
    void VSteerWalker() override { ++steered; }
};

}  // namespace VZR::RoundTest
