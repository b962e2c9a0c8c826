// The golfer's clips: key poses for each row of the animation table, eased between with
// cubic curves through the keys, solved into bone rotations frame by frame.
#include <cmath>
#include <functional>

#include "platform/VZPlatformText.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "tools/vzmodel/VZModelGolfer.h"
#include "tools/vzmodel/VZModelGolferPose.h"
#include "foundation/VZ_Maths.h"

namespace VZR::VZModel {

std::string GolferClipFileName(int row)
{
    return Platform::ToUtf8(GetGolferAnimationFile(row));
}

namespace {

using V = VZ_Vector3;
constexpr int kFps = 30;

// The swing families: how the golfer stands to the ball and swings.
enum class Family { Driver, Iron, Bunker, Chip, Putter };

Club ClubOf(Family f)
{
    return f == Family::Driver ? Club::Driver : (f == Family::Putter ? Club::Putter : Club::Iron);
}

// The times of a swing's events and its end, in whole frames.
struct SwingTimes {
    int backswing, top, impact, end;
};

SwingTimes TimesOf(Family f)
{
    switch (f) {
    case Family::Driver:
        return {9, 35, 44, 80};
    case Family::Iron:
        return {9, 33, 42, 76};
    case Family::Bunker:
        return {9, 34, 43, 76};
    case Family::Chip:
        return {9, 27, 36, 62};
    case Family::Putter:
        return {12, 30, 42, 72};
    }
    return {9, 35, 44, 80};
}

float Seconds(int frame)
{
    return static_cast<float>(frame) / kFps;
}

struct Key {
    float t;
    GolferPose pose;
};

// Cubic through the keys (Catmull-Rom tangents, flat at the ends).
GolferPose Sample(const std::vector<Key>& keys, float t)
{
    if (t <= keys.front().t) return keys.front().pose;
    if (t >= keys.back().t) return keys.back().pose;
    size_t i = 0;
    while (keys[i + 1].t < t) ++i;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float span = b.t - a.t, s = (t - a.t) / span;
    constexpr size_t n = sizeof(GolferPose) / sizeof(float);
    auto field = [](const GolferPose& p, size_t k) { return reinterpret_cast<const float*>(&p)[k]; };
    GolferPose out = a.pose;
    float* po = reinterpret_cast<float*>(&out);
    const float h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s, h01 = -2 * s * s * s + 3 * s * s,
                h11 = s * s * s - s * s;
    for (size_t k = 0; k < n; ++k) {
        const float pa = field(a.pose, k), pb = field(b.pose, k);
        float ma = 0.0f, mb = 0.0f;
        if (i > 0) ma = (pb - field(keys[i - 1].pose, k)) / (b.t - keys[i - 1].t) * span;
        if (i + 2 < keys.size()) mb = (field(keys[i + 2].pose, k) - pa) / (keys[i + 2].t - a.t) * span;
        po[k] = h00 * pa + h10 * ma + h01 * pb + h11 * mb;
    }
    return out;
}

ClubSetup SetupOf(Family f)
{
    ClubSetup s;
    s.club = ClubOf(f);
    switch (f) {
    case Family::Driver:
        s.clubPlane = 0.80f, s.handPlane = 1.05f;
        break;
    case Family::Iron:
        s.clubPlane = 0.92f, s.handPlane = 1.15f;
        break;
    case Family::Bunker:
        s.clubPlane = 0.98f, s.handPlane = 1.2f;
        break;
    case Family::Chip:
        s.clubPlane = 0.98f, s.handPlane = 1.2f;
        break;
    case Family::Putter:
        s.clubPlane = 1.2f, s.handPlane = 1.3f;
        break;
    }
    return s;
}

// The hub: the grip end at the address's arc 0 lies radius down the hands' plane from it, with
// the head on the ball.
ClubSetup WithHub(ClubSetup s, float radius, float shaft)
{
    GolferPose p;
    p.arc = 0.0f;
    p.radius = radius;
    p.shaft = shaft;
    s.hub = V(0, 0, 0);
    const ClubPlacement at = PlaceClub(p, s);
    s.hub = V(0.0f, 0.025f, 0.0f) - at.head;
    return s;
}

// Standing at ease, the club in the right hand resting on its head in front.
GolferPose Standing()
{
    GolferPose p;
    p.pelvis = V(0.0f, 0.965f, 0.0f);
    p.leftFootX = -0.11f, p.rightFootX = 0.11f;
    p.leftFootYaw = -0.12f, p.rightFootYaw = 0.12f;
    p.chestPitch = 0.02f;
    p.look = V(0.0f, 1.55f, 4.0f);
    p.leftOnClub = 0.0f;
    p.leftWrist = V(-0.22f, 0.87f, 0.03f);
    p.leftHandTurn = V(0.0f, 0.0f, 0.05f);
    p.rightOnClub = 0.0f;
    p.rightWrist = V(0.22f, 0.88f, 0.07f);
    p.rightHandTurn = V(0.0f, -0.25f, 0.0f);
    p.rightElbow = V(0.3f, -0.3f, -1.0f);
    return p;
}

struct Stance {
    float width, ballForward, bend, hipBend, knee, stretch, radius, shaft, impactShaft, open;
};

Stance StanceOf(Family f)
{
    switch (f) {
    case Family::Driver:
        return {0.25f, 0.12f, 0.62f, 0.42f, 0.05f, 0.96f, 0.5f, 0.0f, 0.06f, 0.0f};
    case Family::Iron:
        return {0.2f, 0.03f, 0.7f, 0.48f, 0.04f, 0.95f, 0.48f, 0.08f, 0.2f, 0.0f};
    case Family::Bunker:
        return {0.23f, 0.06f, 0.68f, 0.45f, 0.07f, 0.95f, 0.48f, 0.02f, 0.12f, 0.3f};
    case Family::Chip:
        return {0.13f, -0.02f, 0.72f, 0.48f, 0.04f, 0.93f, 0.46f, 0.15f, 0.2f, 0.22f};
    case Family::Putter:
        return {0.17f, 0.06f, 0.82f, 0.55f, 0.03f, 0.86f, 0.42f, 0.02f, 0.02f, 0.0f};
    }
    return {};
}

struct Swinger {
    Family family;
    ClubSetup setup;
    GolferPose address;
};

// The address: feet apart about the ball's spot, knees flexed, bent from the hips, the arms
// hanging to the grip with the head on the ball; the distance from the ball found by reach.
Swinger MakeSwinger(Family f)
{
    const Stance st = StanceOf(f);
    Swinger s{f, WithHub(SetupOf(f), st.radius, st.shaft), {}};
    GolferPose& p = s.address;
    const float x = st.ballForward;
    const float z = -0.6f;
    const float open = st.open;
    p.pelvis = V(x, 0.97f - st.knee - 0.02f * st.bend, z);
    p.hipPitch = st.hipBend;
    p.hipYaw = -open * 0.5f;
    p.chestPitch = st.bend;
    p.chestYaw = -open * 0.3f;
    p.chestRoll = -0.1f;  // right shoulder lower: the right hand is lower on the grip
    p.hipRoll = -0.03f;
    p.leftFootX = x - st.width, p.rightFootX = x + st.width;
    p.leftFootZ = z - 0.04f + open * 0.08f, p.rightFootZ = z - 0.04f - open * 0.08f;
    p.leftFootYaw = -0.35f - open * 0.5f, p.rightFootYaw = 0.12f - open * 0.3f;
    p.kneesIn = 0.25f;
    p.look = V(0.0f, 0.0f, 0.0f);
    p.leftOnClub = p.rightOnClub = 1.0f;
    p.arc = 0.0f, p.radius = st.radius, p.shaft = st.shaft;
    p.leftElbow = V(-0.3f, -0.6f, -0.8f), p.rightElbow = V(0.4f, -0.7f, -0.6f);
    p = ReachBall(p, s.setup, st.stretch, true);
    return s;
}

using FrameRoot = std::function<void(int frame, VZ_AnimationSource::Frame&)>;

// The pose with everything that stands in the world (body, feet, club, hands, gaze) moved by.
GolferPose Shifted(GolferPose p, const V& by)
{
    p.pelvis = p.pelvis + by;
    p.leftFootX += by.x, p.leftFootZ += by.z, p.rightFootX += by.x, p.rightFootZ += by.z;
    p.clubShift = p.clubShift + by;
    p.leftWrist = p.leftWrist + by, p.rightWrist = p.rightWrist + by;
    p.look = p.look + by;
    return p;
}

// Frames from the keys. With bodyAgainstRoot the root's movement is taken out of the body's
// place in the clip, so the golfer stays where the keys put him in the clip's frame.
VZ_AnimationSource Build(const ClubSetup& setup, const std::vector<Key>& keys, int frames,
                         const FrameRoot& root = nullptr, bool bodyAgainstRoot = false)
{
    VZ_AnimationSource clip;
    clip.iBoneCount = kGolferBoneCount;
    clip.dwFramesPerSecond = kFps;
    for (int f = 0; f < frames; ++f) {
        VZ_AnimationSource::Frame frame;
        if (root) root(f, frame);
        const GolferPose pose = Sample(keys, Seconds(f));
        frame.rotations =
            SolvePose(bodyAgainstRoot ? Shifted(pose, frame.vRootPosition * -1.0f) : pose, setup).rotations;
        clip.frames.push_back(std::move(frame));
    }
    return clip;
}

// A breathing hold of a pose: a loop whose last frame is its first.
VZ_AnimationSource Breathing(const ClubSetup& setup, const GolferPose& pose, float depth)
{
    std::vector<Key> keys;
    for (int k = 0; k <= 4; ++k) {
        GolferPose p = pose;
        const float s = std::sin(k * VZ_PI * 0.5f);
        p.chestPitch += depth * 0.02f * s;
        p.pelvis.x += depth * 0.006f * s;
        p.headYaw += depth * 0.03f * std::sin(k * VZ_PI * 0.25f);
        keys.push_back({k * 0.5f, p});
    }
    return Build(setup, keys, 61);
}

// The full swing of a family, address to held finish, with its events.
std::vector<Key> SwingKeys(const Swinger& s, GolferPose& finish)
{
    const SwingTimes times = TimesOf(s.family);
    const Stance st = StanceOf(s.family);
    const GolferPose& a = s.address;
    const bool putt = s.family == Family::Putter, chip = s.family == Family::Chip;
    // How big the swing is: 1 full, less for the chip, the putt a pendulum.
    const float size = putt ? 0.0f : (chip ? 0.4f : (s.family == Family::Driver ? 1.0f : 0.93f));
    std::vector<Key> keys;
    keys.push_back({0.0f, a});
    keys.push_back({Seconds(times.backswing), a});

    if (putt) {
        GolferPose back = a;
        back.arc = 0.2f, back.shaft = a.shaft + 0.2f;
        back.chestRoll = a.chestRoll - 0.06f;
        back.chestYaw = a.chestYaw + 0.08f;
        GolferPose impact = a;
        impact.shaft = st.impactShaft;
        impact = ReachBall(impact, s.setup, st.stretch, false);
        GolferPose through = impact;
        through.arc = -0.24f, through.shaft = -0.22f;
        through.chestRoll = a.chestRoll + 0.07f;
        through.chestYaw = a.chestYaw - 0.1f;
        finish = through;
        finish.look = V(-2.5f, 0.0f, 0.0f);
        finish.lookWeight = 0.8f;
        keys.push_back({Seconds(times.top), back});
        keys.push_back({Seconds(times.impact), impact});
        keys.push_back({Seconds(times.impact + 12), through});
        keys.push_back({Seconds(times.end - 10), finish});
        keys.push_back({Seconds(times.end), finish});
        return keys;
    }

    const float turn = chip ? 0.45f : 1.0f;
    GolferPose take = a;  // club back low, the one-piece takeaway
    take.arc = 0.45f * size + (chip ? 0.1f : 0.0f), take.shaft = a.shaft + 0.9f * size + (chip ? 0.35f : 0.0f);
    take.chestYaw = a.chestYaw + 0.5f * turn, take.hipYaw = a.hipYaw + 0.15f * turn;
    take.pelvis.x += 0.02f * turn;
    GolferPose top = a;  // the top: shoulders turned past 90, hips half that, wrists set
    top.arc = chip ? 0.62f : 2.3f * size, top.shaft = chip ? 1.45f : 4.55f * size;
    top.chestYaw = a.chestYaw + 1.55f * turn, top.hipYaw = a.hipYaw + 0.65f * turn;
    top.chestPitch = a.chestPitch - 0.05f * turn, top.chestRoll = a.chestRoll + 0.25f * turn;
    top.pelvis.x += 0.04f * turn;
    top.leftHeel = chip ? 0.0f : 0.12f;
    top.leftElbow = V(-0.2f, -0.8f, -0.4f), top.rightElbow = V(0.5f, -0.9f, 0.1f);
    top.kneesIn = a.kneesIn + 0.3f * turn;
    top.face = chip ? 0.0f : -0.3f;
    GolferPose down = a;  // the lag: hips lead, wrists still set
    down.arc = chip ? 0.3f : 1.0f * size, down.shaft = chip ? 0.8f : 2.5f * size;
    down.chestYaw = a.chestYaw + 0.75f * turn, down.hipYaw = a.hipYaw - 0.1f * turn;
    down.chestRoll = a.chestRoll + 0.05f;
    down.pelvis.x -= 0.04f * turn;
    down.rightElbow = V(0.4f, -1.0f, -0.2f);
    GolferPose impact = a;  // hips open, hands ahead, weight forward, head behind the ball
    impact.shaft = st.impactShaft;
    impact.arc = -0.04f;
    impact.hipYaw = a.hipYaw - 0.5f * turn, impact.chestYaw = a.chestYaw - 0.12f * turn;
    impact.chestRoll = a.chestRoll - 0.04f;
    impact.pelvis.x -= 0.06f * turn;
    impact.pelvis.y += 0.01f;
    impact.rightHeel = 0.12f * turn;
    impact.kneesIn = a.kneesIn + 0.25f;
    impact = ReachBall(impact, s.setup, st.stretch, false);
    GolferPose release = impact;  // arms extended down the line, the right arm over the left
    release.arc = chip ? -0.45f : -0.95f * size, release.shaft = chip ? -0.7f : -1.7f * size;
    release.hipYaw = a.hipYaw - 0.85f * turn, release.chestYaw = a.chestYaw - 0.75f * turn;
    release.rightHeel = 0.45f * turn;
    release.face = 0.5f;
    release.look = V(-1.0f, 0.0f, 0.0f);
    release.leftElbow = V(-0.4f, -0.9f, 0.3f), release.rightElbow = V(0.2f, -0.8f, -0.6f);
    finish = release;  // balanced on the left side, chest to the target, right foot on its toe
    finish.arc = chip ? -0.75f : -2.65f * size, finish.shaft = chip ? -1.35f : -5.1f * size;
    finish.hipYaw = a.hipYaw - (chip ? 0.6f : 1.35f), finish.chestYaw = a.chestYaw - (chip ? 0.75f : 1.75f);
    finish.hipPitch = chip ? a.hipPitch * 0.8f : 0.08f, finish.chestPitch = chip ? a.chestPitch * 0.7f : 0.12f;
    finish.chestRoll = chip ? a.chestRoll : -0.12f;
    finish.pelvis = a.pelvis + V(chip ? -0.05f : -0.12f, chip ? 0.0f : 0.05f, chip ? 0.0f : 0.05f);
    finish.rightHeel = chip ? 0.35f : 1.05f;
    finish.rightFootYaw = a.rightFootYaw - (chip ? 0.1f : 0.55f);
    finish.kneesIn = chip ? a.kneesIn : 0.9f;
    finish.look = V(-30.0f, chip ? 0.0f : 6.0f, 0.0f);
    finish.lookWeight = 1.0f;
    finish.face = chip ? 0.2f : 1.0f;
    finish.leftElbow = V(-0.6f, -0.6f, 0.4f), finish.rightElbow = V(0.0f, -0.7f, -0.7f);
    finish.clubShift = a.clubShift;
    const float d = Seconds(times.impact) - Seconds(times.top);
    keys.push_back({Seconds(times.backswing) + (Seconds(times.top) - Seconds(times.backswing)) * 0.35f, take});
    keys.push_back({Seconds(times.top), top});
    keys.push_back({Seconds(times.top) + d * 0.55f, down});
    keys.push_back({Seconds(times.impact), impact});
    keys.push_back({Seconds(times.impact) + d * 0.6f, release});
    keys.push_back({Seconds(times.end) - 0.45f, finish});
    keys.push_back({Seconds(times.end), finish});
    return keys;
}

// After impact the body's weight carries a few centimetres toward the target.
// The root follows the weight: toward the trail foot in the backswing, through to the lead
// foot after impact. The body is placed against it, so the feet stay planted and the head
// meets the ball where the key poses put it.
FrameRoot SwingRoot(Family f)
{
    const SwingTimes times = TimesOf(f);
    const float size = f == Family::Putter ? 0.15f : (f == Family::Chip ? 0.4f : 1.0f);
    const std::vector<std::pair<float, float>> weight = {{0.0f, 0.0f},
                                                         {Seconds(times.backswing), 0.0f},
                                                         {Seconds(times.top), 0.025f * size},
                                                         {Seconds(times.impact), -0.035f * size},
                                                         {Seconds(times.end - 12), -0.07f * size},
                                                         {Seconds(times.end), -0.07f * size}};
    return [times, weight](int frame, VZ_AnimationSource::Frame& out) {
        if (frame == times.backswing) out.dwEvents = GOLFER_EVENT_BACKSWING;
        if (frame == times.top) out.dwEvents = GOLFER_EVENT_TOP;
        if (frame == times.impact) out.dwEvents = GOLFER_EVENT_IMPACT;
        const float t = Seconds(frame);
        size_t k = 0;
        while (k + 2 < weight.size() && weight[k + 1].first <= t) ++k;
        float u = (t - weight[k].first) / (weight[k + 1].first - weight[k].first);
        u = std::fmin(std::fmax(u, 0.0f), 1.0f);
        const float x = weight[k].second + (weight[k + 1].second - weight[k].second) * u * u * (3.0f - 2.0f * u);
        out.vRootPosition = V(x, 0.0f, 0.0f);
    };
}

VZ_AnimationSource SwingEdit(Family f)
{
    const Swinger s = MakeSwinger(f);
    GolferPose finish;
    const std::vector<Key> keys = SwingKeys(s, finish);
    VZ_AnimationSource clip = Build(s.setup, keys, TimesOf(f).end + 1, SwingRoot(f), true);
    clip.bEvents = true;
    return clip;
}

VZ_AnimationSource SwingPart(Family f, int part)
{
    const VZ_AnimationSource edit = SwingEdit(f);
    const int impact = TimesOf(f).impact;
    VZ_AnimationSource clip = edit;
    clip.frames.clear();
    if (part == 1) {
        clip.frames.assign(edit.frames.begin(), edit.frames.begin() + impact + 1);
        return clip;
    }
    clip.bEvents = false;
    const VZ_Vector3 at = edit.frames[static_cast<size_t>(impact)].vRootPosition;
    for (size_t i = static_cast<size_t>(impact); i < edit.frames.size(); ++i) {
        VZ_AnimationSource::Frame frame = edit.frames[i];
        frame.dwEvents = 0;
        frame.vRootPosition = frame.vRootPosition - at;
        clip.frames.push_back(frame);
    }
    return clip;
}

GolferPose FinishOf(Family f)
{
    GolferPose finish;
    SwingKeys(MakeSwinger(f), finish);
    return finish;
}

VZ_AnimationSource EndLoop(Family f)
{
    const Swinger s = MakeSwinger(f);
    return Breathing(s.setup, FinishOf(f), 1.0f);
}

// The address: from standing where he stood, the golfer steps into his stance and settles
// over the ball; the root travels to the ball as the body's place in the clip moves back from
// it, so he stays where he stood.
VZ_AnimationSource Address(Family f)
{
    const Swinger s = MakeSwinger(f);
    const GolferPose stand = Standing();
    const GolferPose& a = s.address;
    // Standing where the body will be: the whole clip is drawn from the ball.
    const GolferPose start = Shifted(stand, V(a.pelvis.x, 0.0f, a.pelvis.z));
    GolferPose toBall = start;
    toBall.look = V(0.0f, 0.0f, 0.0f);
    toBall.chestPitch = 0.25f;
    GolferPose rightStep = toBall;
    rightStep.rightFootX = a.rightFootX, rightStep.rightFootZ = a.rightFootZ, rightStep.rightFootYaw = a.rightFootYaw;
    rightStep.pelvis.x = (a.pelvis.x + toBall.pelvis.x) * 0.5f + 0.03f;
    GolferPose rightLift = Mix(toBall, rightStep, 0.5f);
    rightLift.rightLift = 0.06f;
    GolferPose leftStep = rightStep;
    leftStep.leftFootX = a.leftFootX, leftStep.leftFootZ = a.leftFootZ, leftStep.leftFootYaw = a.leftFootYaw;
    leftStep.pelvis.x = a.pelvis.x;
    GolferPose leftLift = Mix(rightStep, leftStep, 0.5f);
    leftLift.leftLift = 0.05f;
    GolferPose settle = a;
    settle.leftOnClub = 0.0f;
    settle.leftWrist = a.pelvis + V(-0.15f, -0.15f, 0.35f);
    std::vector<Key> keys;
    const float total = 2.0f;
    keys.push_back({0.0f, start});
    keys.push_back({0.35f, rightLift});
    keys.push_back({0.6f, rightStep});
    keys.push_back({0.85f, leftLift});
    keys.push_back({1.1f, leftStep});
    keys.push_back({1.45f, Mix(settle, a, 0.4f)});
    keys.push_back({1.75f, a});
    keys.push_back({total, a});
    // The root stands on the ball all along: the body's place in the clip (behind the ball) is
    // where he stood.
    const V off = V(-a.pelvis.x, 0.0f, -a.pelvis.z);
    return Build(s.setup, keys, static_cast<int>(total * kFps) + 1,
                 [off](int, VZ_AnimationSource::Frame& frame) { frame.vRootPosition = off; });
}

VZ_AnimationSource AddressLoop(Family f)
{
    const Swinger s = MakeSwinger(f);
    return Breathing(s.setup, s.address, 0.6f);
}

// At address: the club head lifted and wagged back twice, a look at the target in between.
VZ_AnimationSource Waggle(Family f)
{
    const Swinger s = MakeSwinger(f);
    const GolferPose& a = s.address;
    GolferPose back = a;
    back.arc = 0.12f, back.shaft = a.shaft + 0.45f;
    back.chestYaw = a.chestYaw + 0.08f;
    GolferPose up = Mix(a, back, 0.3f);
    up.clubShift.y += 0.03f;
    GolferPose look = a;
    look.look = V(-25.0f, 0.0f, 0.0f);
    look.headRoll = -0.1f;
    return Build(s.setup,
                 {{0.0f, a},
                  {0.35f, back},
                  {0.7f, up},
                  {1.0f, back},
                  {1.35f, a},
                  {1.7f, look},
                  {2.4f, look},
                  {2.8f, a},
                  {3.0f, a}},
                 91);
}

// A practice swing a stride behind the ball, then back into the stance.
VZ_AnimationSource Practice(Family f)
{
    const Swinger s = MakeSwinger(f);
    const GolferPose& a = s.address;
    auto behind = [&](GolferPose p) {
        p.pelvis.z -= 0.45f, p.leftFootZ -= 0.45f, p.rightFootZ -= 0.45f;
        p.clubShift.z -= 0.45f, p.clubShift.y += 0.02f;
        p.look.z -= 0.45f;
        return p;
    };
    GolferPose step = Mix(a, behind(a), 0.5f);
    step.rightLift = 0.05f;
    step.leftLift = 0.03f;
    const GolferPose b = behind(a);
    GolferPose top = b;
    top.arc = 1.4f, top.shaft = 3.0f, top.chestYaw += 1.2f, top.hipYaw += 0.45f, top.chestRoll += 0.2f;
    top.leftElbow = V(-0.2f, -0.8f, -0.4f), top.rightElbow = V(0.5f, -0.9f, 0.1f);
    GolferPose bottom = b;
    bottom.arc = -0.05f, bottom.shaft = 0.1f, bottom.hipYaw -= 0.35f, bottom.chestYaw -= 0.1f;
    GolferPose through = b;
    through.arc = -1.2f, through.shaft = -2.4f, through.chestYaw -= 1.1f, through.hipYaw -= 0.8f;
    through.rightHeel = 0.5f, through.look = V(-4.0f, 0.0f, -0.45f);
    return Build(s.setup,
                 {{0.0f, a},
                  {0.4f, step},
                  {0.8f, b},
                  {1.6f, top},
                  {1.9f, bottom},
                  {2.2f, through},
                  {2.8f, through},
                  {3.3f, b},
                  {3.7f, step},
                  {4.1f, a},
                  {4.3f, a}},
                 130);
}

// Distracted at address: stands up, looks round over the right shoulder, touches the cap,
// and settles again.
VZ_AnimationSource Distraction(Family f)
{
    const Swinger s = MakeSwinger(f);
    const GolferPose& a = s.address;
    GolferPose up = a;
    up.hipPitch = 0.15f, up.chestPitch = 0.15f;
    up.pelvis.y += 0.03f;
    up.leftOnClub = 0.0f;
    up.leftWrist = a.pelvis + V(-0.2f, -0.05f, 0.12f);
    up.look = a.pelvis + V(2.0f, 0.6f, -4.0f);
    up.chestYaw = 0.35f;
    up.hipYaw = 0.15f;
    GolferPose cap = up;
    cap.leftWrist = a.pelvis + V(-0.12f, 0.72f, 0.18f);
    cap.leftHandTurn = V(0.0f, 2.6f, 0.3f);
    cap.leftElbow = V(-1.0f, 0.2f, 0.2f);
    cap.look = a.pelvis + V(-1.0f, 0.5f, -4.0f);
    return Build(
        s.setup,
        {{0.0f, a}, {0.5f, up}, {1.3f, up}, {1.7f, cap}, {2.3f, cap}, {2.8f, Mix(up, a, 0.5f)}, {3.3f, a}, {3.5f, a}},
        106);
}

// Looking down the line to the target and back, twice (the bunker's look up, the putter's).
VZ_AnimationSource LookUp(Family f, bool lineUp)
{
    const Swinger s = MakeSwinger(f);
    const GolferPose& a = s.address;
    GolferPose look = a;
    look.look = V(-12.0f, 0.0f, 0.0f);
    look.headRoll = -0.12f;
    look.chestYaw = a.chestYaw - 0.05f;
    if (!lineUp)
        return Build(
            s.setup,
            {{0.0f, a}, {0.4f, look}, {1.1f, look}, {1.5f, a}, {1.9f, look}, {2.5f, look}, {2.9f, a}, {3.1f, a}}, 94);
    // Lining up: stands tall off the ball, reads the line along the putter held out, settles.
    GolferPose tall = a;
    tall.hipPitch = 0.12f, tall.chestPitch = 0.12f, tall.pelvis.y += 0.04f;
    tall.leftOnClub = 0.0f;
    tall.leftWrist = a.pelvis + V(-0.2f, -0.05f, 0.1f);
    tall.rightOnClub = 0.0f;
    tall.rightWrist = a.pelvis + V(0.05f, 0.48f, 0.45f);
    tall.rightHandTurn = V(0.0f, -1.45f, 0.0f);
    tall.rightElbow = V(0.6f, -0.6f, -0.3f);
    tall.look = V(-10.0f, 0.0f, 0.0f);
    tall.chestYaw = -0.3f, tall.hipYaw = -0.1f;
    return Build(s.setup, {{0.0f, a}, {0.6f, tall}, {2.0f, tall}, {2.6f, a}, {2.8f, a}}, 85);
}

// Reactions, from the finish of the swing. Each ends standing, facing the target.
enum class Mood { Normal, Bad, Celebrate, NearMiss };

VZ_AnimationSource Reaction(Family f, Mood mood)
{
    const Swinger s = MakeSwinger(f);
    const GolferPose from = FinishOf(f);
    const bool putt = f == Family::Putter;
    // Upright, facing down the line, the club lowered in the right hand by the thigh.
    GolferPose rest = from;
    rest.hipPitch = 0.03f, rest.chestPitch = 0.05f, rest.chestRoll = 0.0f, rest.hipRoll = 0.0f;
    rest.hipYaw = putt ? -0.35f : -1.1f, rest.chestYaw = putt ? -0.4f : -1.15f;
    rest.pelvis = from.pelvis;
    rest.pelvis.y = 0.95f;
    rest.rightHeel = putt ? 0.0f : 0.3f;
    rest.leftHeel = 0.0f;
    rest.kneesIn = 0.1f;
    rest.leftOnClub = 0.0f, rest.rightOnClub = 0.0f;
    V side = V(putt ? 0.0f : -0.9f, 0.0f, putt ? 1.0f : 0.45f);  // where the chest faces, roughly
    side.Normalise();
    const V pelvis = rest.pelvis;
    auto ahead = [&](float forward, float up, float across) {
        // A point in front of the chest: across to its right.
        const V right(-side.z, 0.0f, side.x);
        return pelvis + side * forward + V(0.0f, up, 0.0f) + right * across;
    };
    rest.leftWrist = ahead(0.05f, -0.12f, -0.2f);
    rest.rightWrist = ahead(0.05f, -0.1f, 0.2f);
    rest.rightHandTurn = V(putt ? 0.0f : -1.1f, -0.3f, 0.0f);
    rest.leftHandTurn = V(putt ? 0.0f : -1.1f, 0.0f, 0.0f);
    rest.look = pelvis + side * 30.0f + V(0.0f, 2.0f, 0.0f);
    rest.lookWeight = 1.0f;
    rest.leftElbow = V(-0.3f, -1.0f, -0.2f), rest.rightElbow = V(0.3f, -1.0f, -0.2f);
    std::vector<Key> keys{{0.0f, from}};
    switch (mood) {
    case Mood::Normal: {
        GolferPose watch = Mix(from, rest, 0.4f);
        watch.leftOnClub = 0.4f, watch.rightOnClub = 0.3f;
        GolferPose nod = rest;
        nod.headPitch = 0.25f;
        keys.insert(keys.end(), {{0.6f, watch}, {1.3f, rest}, {1.7f, nod}, {2.0f, rest}, {2.6f, rest}});
        break;
    }
    case Mood::Bad: {
        // The head drops, a hand to the hip, the club hangs, a slow shake of the head.
        GolferPose slump = rest;
        slump.chestPitch = 0.4f, slump.hipPitch = 0.12f, slump.chestYaw = rest.chestYaw + 0.25f;
        slump.headPitch = 0.8f, slump.lookWeight = 0.0f;
        slump.leftWrist = ahead(-0.02f, 0.05f, -0.26f);
        slump.leftHandTurn = V(0.0f, 0.4f, -1.4f);
        slump.leftElbow = V(-1.0f, 0.0f, -0.4f);
        slump.rightWrist = ahead(0.1f, -0.25f, 0.2f);
        slump.rightHandTurn = V(0.0f, 0.3f, 0.0f);
        GolferPose shakeA = slump, shakeB = slump;
        shakeA.headYaw = 0.35f, shakeB.headYaw = -0.35f;
        keys.insert(keys.end(), {{0.5f, Mix(from, slump, 0.6f)},
                                 {0.9f, slump},
                                 {1.25f, shakeA},
                                 {1.6f, shakeB},
                                 {1.95f, shakeA},
                                 {2.3f, slump},
                                 {3.0f, slump}});
        break;
    }
    case Mood::Celebrate: {
        // Both arms up, the club held high, a jump, a fist pumped twice.
        GolferPose up = rest;
        up.chestPitch = -0.1f, up.headPitch = -0.2f, up.lookWeight = 0.5f;
        up.rightWrist = ahead(0.05f, 1.05f, 0.3f);
        up.rightHandTurn = V(0.0f, 3.0f, 0.0f);
        up.rightElbow = V(1.0f, 0.2f, 0.0f);
        up.leftWrist = ahead(0.05f, 1.0f, -0.3f);
        up.leftHandTurn = V(0.0f, 3.0f, 0.0f);
        up.leftElbow = V(-1.0f, 0.2f, 0.0f);
        GolferPose jump = up;
        jump.pelvis.y += 0.1f, jump.leftLift = 0.1f, jump.rightLift = 0.1f;
        GolferPose crouch = up;
        crouch.pelvis.y -= 0.06f;
        crouch.kneesIn = 0.2f;
        GolferPose pump = up;
        pump.leftWrist = ahead(0.15f, 0.38f, -0.18f);
        pump.leftElbow = V(-0.5f, -1.0f, 0.0f);
        pump.leftHandTurn = V(0.0f, 1.6f, 0.0f);
        pump.chestPitch = 0.1f;
        keys.insert(keys.end(), {{0.4f, Mix(from, rest, 0.7f)},
                                 {0.7f, crouch},
                                 {0.95f, jump},
                                 {1.2f, up},
                                 {1.45f, pump},
                                 {1.65f, up},
                                 {1.9f, pump},
                                 {2.4f, rest},
                                 {2.8f, rest}});
        break;
    }
    case Mood::NearMiss: {
        // Hands to the head, leaning back, then a sag of the shoulders.
        GolferPose hands = rest;
        hands.chestPitch = -0.12f, hands.headPitch = -0.3f, hands.lookWeight = 0.3f;
        hands.leftWrist = ahead(0.02f, 0.78f, -0.1f);
        hands.leftHandTurn = V(0.0f, 2.8f, 0.4f);
        hands.leftElbow = V(-1.0f, 0.1f, 0.3f);
        hands.rightWrist = ahead(0.02f, 0.78f, 0.1f);
        hands.rightHandTurn = V(0.0f, 2.8f, -0.4f);
        hands.rightElbow = V(1.0f, 0.1f, 0.3f);
        GolferPose sag = rest;
        sag.chestPitch = 0.2f, sag.headPitch = 0.35f, sag.lookWeight = 0.2f;
        sag.pelvis.y -= 0.03f;
        keys.insert(keys.end(),
                    {{0.45f, Mix(from, hands, 0.6f)}, {0.8f, hands}, {1.6f, hands}, {2.2f, sag}, {2.8f, sag}});
        break;
    }
    }
    const int frames = static_cast<int>(keys.back().t * kFps) + 1;
    return Build(s.setup, keys, frames);
}

// Walking with the club carried in the right hand: a 1.1 s cycle of two steps, the root
// travelling 1.4 m along +z; the feet keep to the ground under the moving root.
VZ_AnimationSource Walk()
{
    const float cycle = 1.1f, stride = 1.4f;
    const ClubSetup carry = SetupOf(Family::Driver);
    const int frames = static_cast<int>(cycle * kFps) + 1;
    VZ_AnimationSource clip;
    clip.iBoneCount = kGolferBoneCount;
    clip.dwFramesPerSecond = kFps;
    for (int f = 0; f < frames; ++f) {
        const float phase = static_cast<float>(f) / static_cast<float>(frames - 1);
        GolferPose p = Standing();
        p.lookWeight = 0.7f;
        // Each foot: planted for 60% of the cycle sliding back under the moving body, then swung.
        auto foot = [&](float offset, float& z, float& lift, float& heel) {
            const float u = std::fmod(phase + offset, 1.0f);
            if (u < 0.6f) {
                z = stride * 0.25f - (u / 0.6f) * stride * 0.5f;
                lift = 0.0f;
                heel = u > 0.45f ? (u - 0.45f) * 3.0f : 0.0f;
            } else {
                const float s = (u - 0.6f) / 0.4f;
                z = -stride * 0.25f + s * stride * 0.5f;
                lift = 0.07f * std::sin(s * VZ_PI);
                heel = 0.0f;
            }
        };
        foot(0.0f, p.leftFootZ, p.leftLift, p.leftHeel);
        foot(0.5f, p.rightFootZ, p.rightLift, p.rightHeel);
        p.leftFootX = -0.09f, p.rightFootX = 0.09f;
        p.leftFootYaw = -0.08f, p.rightFootYaw = 0.08f;
        const float swing = std::sin(phase * 2.0f * VZ_PI);
        p.pelvis = V(0.02f * swing, 0.955f + 0.012f * std::cos(phase * 4.0f * VZ_PI), 0.0f);
        p.hipYaw = 0.12f * swing, p.chestYaw = -0.08f * swing;
        p.chestPitch = 0.06f;
        p.leftWrist = V(-0.21f, 0.87f, -0.18f * swing + 0.03f);
        p.leftElbow = V(-0.3f, -0.3f, -1.0f);
        p.rightWrist = V(0.21f, 0.88f, 0.16f * swing + 0.05f);
        p.rightHandTurn = V(0.0f, -0.6f - 0.1f * swing, 0.0f);
        clip.frames.push_back({});
        clip.frames.back().rotations = SolvePose(p, carry).rotations;
        clip.frames.back().vRootPosition = V(0.0f, 0.0f, stride * phase);
    }
    return clip;
}

VZ_AnimationSource Stand()
{
    return Breathing(SetupOf(Family::Driver), Standing(), 1.0f);
}

}  // namespace

Club GolferClipClub(int row)
{
    if (row >= 13 && row <= 37) return Club::Iron;
    if (row >= 38) return Club::Putter;
    return Club::Driver;
}

bool IsGolferSwingRow(int row)
{
    return row == 7 || row == 11 || row == 17 || row == 20 || row == 25 || row == 28 || row == 30 || row == 36 ||
           row == 42 || row == 48;
}

VZ_AnimationSource MakeGolferClip(int row)
{
    using F = Family;
    switch (row) {
    case 0:
        return Stand();
    case 1:
        return Walk();
    case 2:
        return Address(F::Driver);
    case 3:
        return AddressLoop(F::Driver);
    case 4:
        return Waggle(F::Driver);
    case 5:
        return Practice(F::Driver);
    case 6:
        return Distraction(F::Driver);
    case 7:
        return SwingEdit(F::Driver);
    case 8:
        return EndLoop(F::Driver);
    case 9:
        return Reaction(F::Driver, Mood::Normal);
    case 10:
        return Reaction(F::Driver, Mood::Bad);
    case 11:
        return SwingPart(F::Driver, 1);
    case 12:
        return SwingPart(F::Driver, 2);
    case 13:
        return Address(F::Iron);
    case 14:
        return AddressLoop(F::Iron);
    case 15:
        return Waggle(F::Iron);
    case 16:
        return Practice(F::Iron);
    case 17:
        return SwingEdit(F::Iron);
    case 18:
    case 26:
        return EndLoop(F::Iron);
    case 19:
        return Reaction(F::Iron, Mood::Normal);
    case 20:
        return SwingPart(F::Iron, 1);
    case 21:
        return SwingPart(F::Iron, 2);
    case 22:
        return Address(F::Bunker);
    case 23:
        return AddressLoop(F::Bunker);
    case 24:
        return LookUp(F::Bunker, false);
    case 25:
        return SwingEdit(F::Bunker);
    case 27:
        return Reaction(F::Bunker, Mood::Bad);
    case 28:
        return SwingPart(F::Bunker, 1);
    case 29:
        return SwingPart(F::Bunker, 2);
    case 30:
        return SwingEdit(F::Chip);
    case 31:
        return EndLoop(F::Chip);
    case 32:
        return Reaction(F::Chip, Mood::Normal);
    case 33:
        return Reaction(F::Chip, Mood::NearMiss);
    case 34:
        return Reaction(F::Chip, Mood::Bad);
    case 35:
        return Reaction(F::Chip, Mood::Celebrate);
    case 36:
        return SwingPart(F::Chip, 1);
    case 37:
        return SwingPart(F::Chip, 2);
    case 38:
        return Address(F::Putter);
    case 39:
        return AddressLoop(F::Putter);
    case 40:
        return LookUp(F::Putter, false);
    case 41:
        return LookUp(F::Putter, true);
    case 42:
        return SwingEdit(F::Putter);
    case 43:
        return EndLoop(F::Putter);
    case 44:
        return Reaction(F::Putter, Mood::Normal);
    case 45:
        return Reaction(F::Putter, Mood::Celebrate);
    case 46:
        return Reaction(F::Putter, Mood::Bad);
    case 47:
        return Reaction(F::Putter, Mood::NearMiss);
    case 48:
        return SwingPart(F::Putter, 1);
    case 49:
        return SwingPart(F::Putter, 2);
    default:
        return {};
    }
}

std::vector<VZ_Quaternion> AddressPose()
{
    const Swinger s = MakeSwinger(Family::Driver);
    return SolvePose(s.address, s.setup).rotations;
}

}  // namespace VZR::VZModel
