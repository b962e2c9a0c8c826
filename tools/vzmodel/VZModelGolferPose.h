// The golfer's pose solver: a key pose in terms an animator thinks in (where the pelvis is and
// how the hips and chest turn, where the feet stand, where the club is in its swing plane or
// where the hands go) turned into one local rotation per bone of the golfer's skeleton, with
// the legs and arms reaching their targets (two-bone solutions) and the hands on the grip.
//
// Angles in radians. Hip and chest yaw turn away from the target (+ is the backswing turn),
// pitch bends forward, roll tilts the upper body toward the target. Plain values; any thread.
#pragma once

#include <vector>

#include "foundation/VZ_Quaternion.h"
#include "foundation/VZ_Vector3.h"
#include "tools/vzmodel/VZModelContent.h"

namespace VZR::VZModel {

// Everything a key pose says; interpolated field by field, so every member is a float.
struct GolferPose {
    VZ_Vector3 pelvis{0.0f, 0.97f, 0.0f};
    float hipYaw = 0.0f, hipPitch = 0.0f, hipRoll = 0.0f;
    float chestYaw = 0.0f, chestPitch = 0.0f, chestRoll = 0.0f;
    VZ_Vector3 look{0.0f, 1.6f, 3.0f};                        // what the eyes look at
    float lookWeight = 1.0f;                                  // 0: the head follows the chest
    float headYaw = 0.0f, headPitch = 0.0f, headRoll = 0.0f;  // added to the look
    // Feet: the ankle's ground spot (x, z), the foot's yaw, the heel lifted about the ball of
    // the foot, and the ankle's rise off the ground (a step).
    float leftFootX = -0.1f, leftFootZ = 0.0f, leftFootYaw = 0.0f, leftHeel = 0.0f, leftLift = 0.0f;
    float rightFootX = 0.1f, rightFootZ = 0.0f, rightFootYaw = 0.0f, rightHeel = 0.0f, rightLift = 0.0f;
    float kneesIn = 0.0f;  // knee direction turned toward the other leg
    // The club in its swing: the grip end on a circle about the hub (arc angle, radius, the
    // hands' plane), the shaft's angle in the club's plane (0 down to the ball, + back, - through),
    // the face turned about the shaft, and a shift of the whole club.
    float arc = 0.0f, radius = 0.5f, shaft = 0.0f, face = 0.0f;
    VZ_Vector3 clubShift{0.0f, 0.0f, 0.0f};
    // How far each hand holds the club (1) rather than going to its free target (0).
    float leftOnClub = 1.0f, rightOnClub = 1.0f;
    // Free hands: the wrist and the hand's yaw, pitch and roll (a hanging hand is 0, 0, 0).
    VZ_Vector3 leftWrist{-0.21f, 0.87f, 0.0f}, rightWrist{0.21f, 0.87f, 0.0f};
    VZ_Vector3 leftHandTurn{0.0f, 0.0f, 0.0f}, rightHandTurn{0.0f, 0.0f, 0.0f};
    VZ_Vector3 leftElbow{-0.4f, -0.2f, -1.0f}, rightElbow{0.4f, -0.2f, -1.0f};  // where the elbows point
};

GolferPose Mix(const GolferPose& a, const GolferPose& b, float t);

// The club's geometry at the ball: its planes, its hub, and the end point the solver places.
struct ClubSetup {
    Club club = Club::Driver;
    float clubPlane = 0.85f;  // shaft plane above the ground
    float handPlane = 1.1f;   // the hands' plane above the ground
    VZ_Vector3 hub{0.0f, 1.2f, -0.5f};
};

// Where the club is: grip end, and its frame (rows: images of the club's x, y, z).
struct ClubPlacement {
    VZ_Vector3 grip;
    VZ_Vector3 axes[3];
    VZ_Vector3 head;  // the end point
};

ClubPlacement PlaceClub(const GolferPose& pose, const ClubSetup& setup);

struct SolvedPose {
    std::vector<VZ_Quaternion> rotations;  // local, one per bone
    std::vector<VZ_Vector3> positions;     // model space, as the hierarchy places them
    ClubPlacement club;                    // where the grip bone puts the club
    float armStretch[2] = {};              // shoulder to wrist over arm length, left and right
};

SolvedPose SolvePose(const GolferPose& pose, const ClubSetup& setup);

// The bind positions of the bones (the skeleton the model files carry).
const VZ_Vector3* GolferBindPositions();
const int* GolferBoneParents();
const char* const* GolferBoneNames();

// A pose at the ball for the club: the club shifted so its head is on the ball (just above the
// origin). With stance, the pelvis and feet move along z until the arms reach the grip with the
// given stretch; without, the pelvis alone moves back only when the arms cannot reach.
GolferPose ReachBall(GolferPose pose, const ClubSetup& setup, float stretch, bool stance);

}  // namespace VZR::VZModel
