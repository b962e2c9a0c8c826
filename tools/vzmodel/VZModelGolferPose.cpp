/*
 * Turns a golfer key pose into world rotations and joint positions, then into one local quaternion
 * per bone. SolvePose works outward from the ground: the root and stance links carry the pelvis,
 * the torso and head follow, then the legs reach the feet and the arms reach a club that PlaceClub
 * has placed from the pose alone. The limbs share one recipe: Joint finds the bend, Aim turns the
 * bind offset onto it, and place fixes the next joint. ReachBall solves the pose repeatedly while
 * it searches for a pelvis position from which the arms reach.
 */
#include "tools/vzmodel/VZModelGolferPose.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Matrix.h"
#include "tools/vzmodel/VZModelGolfer.h"

namespace VZR::VZModel {

namespace {

using V = VZ_Vector3;

// A rotation as the images of the x, y and z axes (rows, used with row vectors like VZ_Matrix).
struct Rot {
    V r[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

float PoseDot(const V& a, const V& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

V PoseCross(const V& a, const V& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

V PoseUnit(V v, const V& fallback = {0, 1, 0})
{
    // A vector too short to have a direction gives the fallback, so the callers below choose
    // fallbacks that match the bind pose.
    return v.Normalise() > 1e-7f ? v : fallback;
}

V Apply(const V& v, const Rot& m)
{
    return m.r[0] * v.x + m.r[1] * v.y + m.r[2] * v.z;
}

// a, then b.
Rot operator*(const Rot& a, const Rot& b)
{
    return {{Apply(a.r[0], b), Apply(a.r[1], b), Apply(a.r[2], b)}};
}

// For a pure rotation the transpose is the inverse, which Aim, the hand on the club and the final
// local rotations all rely on. The rows must stay orthonormal for that.
Rot Transposed(const Rot& m)
{
    return {{{m.r[0].x, m.r[1].x, m.r[2].x}, {m.r[0].y, m.r[1].y, m.r[2].y}, {m.r[0].z, m.r[1].z, m.r[2].z}}};
}

// A positive angle tips +y toward +z, the way the golfer faces, so positive pitch leans forward.
Rot RotX(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}

Rot RotY(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

Rot RotZ(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

// Turn about the body's own axis, then bend forward, then tilt toward the target.
Rot Torso(float yaw, float pitch, float roll)
{
    return RotY(yaw) * RotX(pitch) * RotZ(roll);
}

// The frame whose first axis is p and second the part of s across it.
Rot Frame(const V& p, const V& s)
{
    const V e0 = PoseUnit(p);
    V e1 = s - e0 * PoseDot(s, e0);
    // When s runs along p nothing is left across it, so any perpendicular will do. It comes from
    // the world's y, or from x once p is within about 26 degrees of vertical, where the cross
    // product with y would fade out.
    e1 = PoseUnit(e1,
                  std::fabs(e0.y) < 0.9f ? PoseUnit(PoseCross(V(0, 1, 0), e0)) : PoseUnit(PoseCross(V(1, 0, 0), e0)));
    return {{e0, e1, PoseCross(e0, e1)}};
}

// The rotation taking the bind directions (p, s) to the wanted ones (q, t).
Rot Aim(const V& p, const V& s, const V& q, const V& t)
{
    // The transpose takes p to the first axis and the second frame takes that axis to q. So p
    // lands exactly on q, while s follows t only as far as t lies across q.
    return Transposed(Frame(p, s)) * Frame(q, t);
}

VZ_Quaternion ToQuaternion(const Rot& m)
{
    const VZ_Matrix matrix(m.r[0].x, m.r[0].y, m.r[0].z, 0, m.r[1].x, m.r[1].y, m.r[1].z, 0, m.r[2].x, m.r[2].y,
                           m.r[2].z, 0, 0, 0, 0, 1);
    VZ_Quaternion q;
    QuaternionRotationMatrix(q, matrix);
    QuaternionNormalize(q, q);
    return q;
}

Rot FromQuaternion(const VZ_Quaternion& q)
{
    VZ_Matrix m;
    MatrixRotationQuaternion(m, q);
    return {{{m.m[0][0], m.m[0][1], m.m[0][2]}, {m.m[1][0], m.m[1][1], m.m[1][2]}, {m.m[2][0], m.m[2][1], m.m[2][2]}}};
}

Rot Slerp(const Rot& a, const Rot& b, float t)
{
    VZ_Quaternion q;
    QuaternionSlerp(q, ToQuaternion(a), ToQuaternion(b), t);
    return FromQuaternion(q);
}

// The skeleton, standing with the arms hanging; 1.80 m tall.
const V kBind[kGolferBoneCount] = {
    {0.0f, 0.0f, 0.0f},      {0.0f, 0.485f, -0.8f},   {0.0f, 0.97f, 0.0f},    {0.0f, 1.06f, 0.0f},
    {0.0f, 1.28f, 0.0f},     {0.0f, 1.49f, 0.0f},     {0.0f, 1.575f, 0.0f},   {-0.185f, 1.445f, 0.0f},
    {-0.2f, 1.125f, 0.0f},   {-0.21f, 0.865f, 0.0f},  {0.185f, 1.445f, 0.0f}, {0.2f, 1.125f, 0.0f},
    {0.21f, 0.865f, 0.0f},   {0.21f, 0.91f, -0.063f}, {-0.095f, 0.93f, 0.0f}, {-0.095f, 0.5f, 0.0f},
    {-0.095f, 0.085f, 0.0f}, {0.095f, 0.93f, 0.0f},   {0.095f, 0.5f, 0.0f},   {0.095f, 0.085f, 0.0f},
};
// Indexed by bone like kBind and kNames, so the three tables must change together. The root's -1
// is no index: Offset must not be called for it.
const int kParent[kGolferBoneCount] = {-1,      kRoot,      kStance,   kPelvis, kSpine,     kSpine1,   kNeck,
                                       kSpine1, kLUpperArm, kLForearm, kSpine1, kRUpperArm, kRForearm, kRHand,
                                       kPelvis, kLThigh,    kLCalf,    kPelvis, kRThigh,    kRCalf};
const char* const kNames[kGolferBoneCount] = {
    "Bip01",        "Bip01 Stance",     "Bip01 Pelvis",    "Bip01 Spine",  "Bip01 Spine1",     "Bip01 Neck",
    "Bip01 Head",   "Bip01 L UpperArm", "Bip01 L Forearm", "Bip01 L Hand", "Bip01 R UpperArm", "Bip01 R Forearm",
    "Bip01 R Hand", "DUM_RightHand",    "Bip01 L Thigh",   "Bip01 L Calf", "Bip01 L Foot",     "Bip01 R Thigh",
    "Bip01 R Calf", "Bip01 R Foot",
};

// The fist's middle from the wrist, in the hand's frame; the club in the hand's frame (the
// shaft leaves the fist toward the hand's front); where the fists hold it below the grip end.
const V kFist{0.0f, -0.085f, 0.012f};
const Rot kClubInHand{{{1, 0, 0}, {0, 0.8660254f, -0.5f}, {0, 0.5f, 0.8660254f}}};
// The right hand's distance is built into the grip bone's bind offset: fist plus 0.15 along the
// club's y in the hand is (0, -0.085 + 0.13, 0.012 - 0.075), or (0, 0.045, -0.063). Changing it
// means moving that bone in kBind too.
constexpr float kRightFistBelowEnd = 0.15f, kLeftFistBelowEnd = 0.05f;

V Offset(int bone)
{
    return kBind[bone] - kBind[kParent[bone]];
}

float Length(int from, int to)
{
    return (kBind[to] - kBind[from]).Length();
}

// The joint between two bones reaching from a to b, bending toward the pole.
V Joint(const V& a, const V& b, float l1, float l2, const V& pole, V& reached)
{
    V u = b - a;
    float d = u.Length();
    u = PoseUnit(u, V(0, -1, 0));
    // Keeps the triangle solvable: a target too far or too near is pulled along the line to a
    // distance the two bones can span. The caller must then use reached, not b.
    d = std::clamp(d, std::fabs(l1 - l2) + 1e-4f, (l1 + l2) * 0.99995f);
    reached = a + u * d;
    const V v = PoseUnit(pole - u * PoseDot(pole, u), PoseUnit(PoseCross(u, V(1, 0, 0)), V(0, 0, 1)));
    // Law of cosines for the angle at a. With both bones 1 long and d = 1, c is 0.5, so the joint
    // lies 0.5 along the line and 0.866 out toward the pole.
    const float c = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    return a + u * (l1 * c) + v * (l1 * std::sqrt(std::max(0.0f, 1.0f - c * c)));
}

// Angle 0 points down the plane, a quarter turn points to +x (the backswing side) and a half turn
// points up the plane.
V PlaneDirection(float plane, float angle)
{
    const V up(0.0f, std::sin(plane), -std::cos(plane));
    return V(1, 0, 0) * std::sin(angle) - up * std::cos(angle);
}

}  // namespace

const VZ_Vector3* GolferBindPositions()
{
    return kBind;
}

const int* GolferBoneParents()
{
    return kParent;
}

const char* const* GolferBoneNames()
{
    return kNames;
}

GolferPose Mix(const GolferPose& a, const GolferPose& b, float t)
{
    static_assert(sizeof(GolferPose) % sizeof(float) == 0 && std::is_trivially_copyable_v<GolferPose>);
    GolferPose out = a;
    const float* pa = reinterpret_cast<const float*>(&a);
    const float* pb = reinterpret_cast<const float*>(&b);
    float* po = reinterpret_cast<float*>(&out);
    // Walks the pose as a flat array of floats, so a member of another type would be blended as
    // garbage. Angles blend as plain numbers without wrapping, and t outside 0 to 1 extrapolates.
    for (size_t i = 0; i < sizeof(GolferPose) / sizeof(float); ++i) po[i] = pa[i] + (pb[i] - pa[i]) * t;
    return out;
}

ClubPlacement PlaceClub(const GolferPose& pose, const ClubSetup& setup)
{
    ClubPlacement out;
    out.grip = setup.hub + PlaneDirection(setup.handPlane, pose.arc) * pose.radius + pose.clubShift;
    const V down = PlaneDirection(setup.clubPlane, pose.shaft);
    const V normal(0.0f, std::cos(setup.clubPlane), std::sin(setup.clubPlane));
    const V y = -down;
    // With face at 0 the toe points along the plane's normal; face swings it about the shaft. Both
    // vectors are square to the shaft, so Frame keeps the toe as given.
    const V toe = normal * std::cos(pose.face) + PoseCross(y, normal) * std::sin(pose.face);
    const Rot frame = Frame(y, toe);  // rows y, toe, y x toe: reorder to x, y, z
    out.axes[0] = frame.r[2];
    out.axes[1] = frame.r[0];
    out.axes[2] = frame.r[1];
    const V end = ClubEndPoint(setup.club);
    out.head = out.grip + out.axes[0] * end.x + out.axes[1] * end.y + out.axes[2] * end.z;
    return out;
}

SolvedPose SolvePose(const GolferPose& pose, const ClubSetup& setup)
{
    Rot world[kGolferBoneCount];
    V at[kGolferBoneCount];
    at[kRoot] = V(0, 0, 0);
    // Uses the parent's rotation and position as they stand at the time of the call, so the order
    // of the steps below matters.
    auto place = [&](int bone) { at[bone] = at[kParent[bone]] + Apply(Offset(bone), world[kParent[bone]]); };

    // The stance bones carry the pelvis to its place: two equal links from the root.
    {
        const V d1 = Offset(kStance), d2 = Offset(kPelvis);
        V reached;
        const V middle = Joint(V(0, 0, 0), pose.pelvis, d1.Length(), d2.Length(), V(0, 0, -1), reached);
        const V u = PoseUnit(pose.pelvis), v = PoseUnit(middle - u * PoseDot(middle, u), V(0, 0, -1));
        // The cross product is ordered so that the bind pose gives +x, the same side axis handed
        // to Aim; an upright pelvis at its bind height therefore leaves both links unturned.
        const V hinge = PoseUnit(PoseCross(v, u), V(1, 0, 0));
        world[kRoot] = Aim(d1, V(1, 0, 0), middle, hinge);
        world[kStance] = Aim(d2, V(1, 0, 0), reached - middle, hinge);
        place(kStance);
        place(kPelvis);
    }
    world[kPelvis] = Torso(pose.hipYaw, pose.hipPitch, pose.hipRoll);
    // The lower spine takes 45% of the yaw between hips and chest: hips at 0.8 and chest at 1.6
    // give 1.16.
    world[kSpine] = Torso(pose.hipYaw + (pose.chestYaw - pose.hipYaw) * 0.45f,
                          pose.hipPitch + (pose.chestPitch - pose.hipPitch) * 0.5f,
                          pose.hipRoll + (pose.chestRoll - pose.hipRoll) * 0.5f);
    world[kSpine1] = Torso(pose.chestYaw, pose.chestPitch, pose.chestRoll);
    for (int b : {kSpine, kSpine1, kNeck, kHead}) place(b);

    // The head looks at its target, upright against the chest's up and the world's.
    {
        const V eye = at[kHead] + V(0.0f, 0.1f, 0.0f);
        const V forward = PoseUnit(pose.look - eye, V(0, 0, 1));
        const V up = PoseUnit(world[kSpine1].r[1] * 0.4f + V(0, 0.6f, 0));
        const V right = PoseUnit(PoseCross(up, forward), V(1, 0, 0));
        const Rot looking{{right, PoseCross(forward, right), forward}};
        // With no look weight the head rides on the chest, tipped back by 0.2 so the face is
        // slightly raised.
        const Rot following = RotX(-0.2f) * world[kSpine1];
        const Rot head = Slerp(following, looking, std::clamp(pose.lookWeight, 0.0f, 1.0f));
        world[kHead] = Torso(pose.headYaw, pose.headPitch, pose.headRoll) * head;
        world[kNeck] = Slerp(world[kSpine1], world[kHead], 0.5f);
    }

    // Legs: each ankle to its spot, the knee over the toes.
    for (int side = 0; side < 2; ++side) {
        // Relies on thigh, calf and foot being consecutive in the bone order, as the arms do
        // below.
        const int thigh = side == 0 ? kLThigh : kRThigh, calf = thigh + 1, foot = thigh + 2;
        const float fx = side == 0 ? pose.leftFootX : pose.rightFootX,
                    fz = side == 0 ? pose.leftFootZ : pose.rightFootZ;
        const float yaw = side == 0 ? pose.leftFootYaw : pose.rightFootYaw;
        const float heel = side == 0 ? pose.leftHeel : pose.rightHeel,
                    lift = side == 0 ? pose.leftLift : pose.rightLift;
        place(thigh);
        const Rot footTurn = RotX(heel) * RotY(yaw);
        const V ball = V(fx, 0.0f, fz) + Apply(V(0.0f, 0.0f, 0.13f), RotY(yaw));
        // The ankle turns about the ball of the foot, which stays put. Flat, it is 0.085 up; with
        // heel at 0.5 it rises to about 0.137 and moves about 0.057 forward.
        const V ankle = ball + Apply(V(0.0f, 0.085f, -0.13f), footTurn) + V(0.0f, lift, 0.0f);
        const V inward(side == 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
        const V kneePole = Apply(V(0, 0, 1), RotY(yaw)) + inward * pose.kneesIn;
        V reached;
        const V knee = Joint(at[thigh], ankle, Length(thigh, calf), Length(calf, foot), kneePole, reached);
        const V u = PoseUnit(reached - at[thigh]);
        const V hinge = PoseUnit(
            PoseCross(PoseUnit(knee - at[thigh] - u * PoseDot(knee - at[thigh], u), V(0, 0, 1)), u), V(1, 0, 0));
        world[thigh] = Aim(Offset(calf), V(1, 0, 0), knee - at[thigh], hinge);
        place(calf);
        world[calf] = Aim(Offset(foot), V(1, 0, 0), reached - knee, hinge);
        place(foot);
        world[foot] = footTurn;
    }

    // Hands: on the club, free, or between.
    SolvedPose out;
    out.club = PlaceClub(pose, setup);
    const Rot club{{out.club.axes[0], out.club.axes[1], out.club.axes[2]}};
    // The grip bone's rotation is kClubInHand times the hand's, so undoing kClubInHand gives the
    // hand rotation that puts the club exactly in its planned frame.
    const Rot onClub = Transposed(kClubInHand) * club;
    const V down = -out.club.axes[1];
    const V gripEnd = Offset(kGrip);
    // Both wrists are worked back from the club: the left from its fist's middle on the shaft, the
    // right so that the grip bone lands on the grip end.
    const V clubWrist[2] = {out.club.grip + down * kLeftFistBelowEnd - Apply(kFist, onClub),
                            out.club.grip - Apply(gripEnd, onClub)};
    for (int side = 0; side < 2; ++side) {
        const int upper = side == 0 ? kLUpperArm : kRUpperArm, fore = upper + 1, hand = upper + 2;
        const float held = std::clamp(side == 0 ? pose.leftOnClub : pose.rightOnClub, 0.0f, 1.0f);
        const V freeTurn = side == 0 ? pose.leftHandTurn : pose.rightHandTurn;
        // The turn's x, y and z hold yaw, pitch and roll, not angles about those axes; roll is
        // applied first and yaw last.
        const Rot free = RotZ(freeTurn.z) * RotX(freeTurn.y) * RotY(freeTurn.x);
        const Rot handWorld = Slerp(free, onClub, held);
        const V freeWrist = side == 0 ? pose.leftWrist : pose.rightWrist;
        const V wrist = freeWrist + (clubWrist[side] - freeWrist) * held;
        place(upper);
        const float l1 = Length(upper, fore), l2 = Length(fore, hand);
        // Measured to the wanted wrist, before Joint shortens the reach, so it passes 1 when the
        // arm is too short. ReachBall needs that to tell how far off a pose is.
        out.armStretch[side] = (wrist - at[upper]).Length() / (l1 + l2);
        V reached;
        const V elbowPole = side == 0 ? pose.leftElbow : pose.rightElbow;
        const V elbow = Joint(at[upper], wrist, l1, l2, elbowPole, reached);
        const V u = PoseUnit(reached - at[upper]);
        const V v = PoseUnit(elbow - at[upper] - u * PoseDot(elbow - at[upper], u), V(0, 0, -1));
        const V hinge = PoseUnit(PoseCross(v, u), V(-1, 0, 0));
        world[upper] = Aim(Offset(fore), V(-1, 0, 0), elbow - at[upper], hinge);
        place(fore);
        // The forearm takes half the hand's twist so the wrist does not wring.
        const V foreDir = PoseUnit(reached - elbow);
        V handHinge = -handWorld.r[0];
        handHinge = handHinge - foreDir * PoseDot(handHinge, foreDir);
        // Halves the twist by taking the direction midway between elbow and hand hinges. Near
        // opposite directions that midpoint is unstable and could flip, so past roughly a right
        // angle the forearm keeps the elbow's hinge.
        const V twist = PoseDot(handHinge, hinge) > -0.2f ? PoseUnit(PoseUnit(handHinge, hinge) + hinge, hinge) : hinge;
        world[fore] = Aim(Offset(hand), V(-1, 0, 0), reached - elbow, twist);
        place(hand);
        world[hand] = handWorld;
    }
    // The club hangs from the right hand alone; if that hand lets go, the club goes with it.
    world[kGrip] = kClubInHand * world[kRHand];
    place(kGrip);
    // The club goes where the grip bone really is (it differs from the plan when an arm
    // cannot reach).
    const V drift = at[kGrip] - out.club.grip;
    out.club.grip = at[kGrip];
    out.club.head += drift;
    for (int i = 0; i < 3; ++i) out.club.axes[i] = world[kGrip].r[i];

    out.rotations.resize(kGolferBoneCount);
    out.positions.assign(at, at + kGolferBoneCount);
    // With row vectors a bone's world rotation is local times parent, so multiplying by the
    // parent's inverse on the right leaves the local one.
    for (int b = 0; b < kGolferBoneCount; ++b)
        out.rotations[static_cast<size_t>(b)] =
            ToQuaternion(kParent[b] < 0 ? world[b] : world[b] * Transposed(world[kParent[b]]));
    return out;
}

GolferPose ReachBall(GolferPose pose, const ClubSetup& setup, float stretch, bool stance)
{
    // The head on the ball: the club moves, not the swing.
    const V ball(0.0f, 0.025f, 0.0f);
    // The head moves one for one with clubShift, so a single correction is exact. The search below
    // never touches what PlaceClub reads, so the head stays on the ball.
    pose.clubShift = pose.clubShift + (ball - PlaceClub(pose, setup).head);
    auto stretchAt = [&](const GolferPose& base, float dz) {
        GolferPose p = base;
        p.pelvis.z += dz;
        if (stance) p.leftFootZ += dz, p.rightFootZ += dz;
        const SolvedPose s = SolvePose(p, setup);
        return std::max(s.armStretch[0], s.armStretch[1]);
    };
    if (!stance) {
        // Keep the body where the caller put it when the arms reach; else bend the right side
        // down (as a golfer does through impact) until moving back along z lets them.
        if (stretchAt(pose, 0.0f) <= 0.99f) return pose;
        // Without stance the caller's stretch is not used; the limit is 0.99, matching the test
        // above.
        stretch = 0.99f;
    }
    // Each failed try adds bend before the next. If all 40 fail, the pose comes back with
    // chestRoll down by 0.48 and the pelvis 0.12 lower, but not moved along z.
    for (int bend = 0; bend < 40; ++bend, pose.chestRoll -= 0.012f, pose.pelvis.y -= 0.003f) {
        // From far behind, the first place the arms reach.
        float farther = -0.8f, nearer = 1.0f;
        for (float dz = farther; dz <= 0.6f; dz += 0.02f) {
            if (stretchAt(pose, dz) <= stretch) {
                nearer = dz;
                break;
            }
            farther = dz;
        }
        if (nearer > 0.9f) continue;
        // Halves the last 0.02 step, keeping farther out of reach and nearer within it, so the
        // result taken from nearer meets the limit. If the very first place reached, the two are
        // equal and the loop is skipped.
        for (int i = 0; i < 30 && nearer > farther; ++i) {
            const float mid = 0.5f * (nearer + farther);
            (stretchAt(pose, mid) > stretch ? farther : nearer) = mid;
        }
        pose.pelvis.z += nearer;
        if (stance) pose.leftFootZ += nearer, pose.rightFootZ += nearer;
        return pose;
    }
    return pose;
}

}  // namespace VZR::VZModel
