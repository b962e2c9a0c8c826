// The golfer: one skeleton shared by every look, the looks' skinned bodies, and the clips of the
// golfer animation table, all posed from authored key poses through a small solver.
//
// Model space: metres, y up, the golfer faces +z with the target to his left (-x). Standing
// clips (stand, walk) keep the body over the origin. Every clip at the ball keeps the ball at
// the origin and the body behind it, held there by the stance bone ("Bip01 Stance", between the
// root and the pelvis, no vertices). An address clip's root position, the same on every frame,
// is the golfer's address offset (from where he stands to the ball): played from the spot the
// offset gives, the root is on the ball and the body stays where he stood. In the swings the
// root follows the weight a few centimetres and the body is placed against it.
//
// The club is drawn at "DUM_RightHand" turned by that bone: its grip end there, its shaft down
// its -y, its head's named point "EndPoint" (ClubEndPoint) at the toe side (+z).
// Plain functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "play/golfer/VZ_GolferAnimations.h"
#include "render/VZ_ModelSource.h"
#include "tools/vzmodel/VZModelContent.h"

namespace VZR::VZModel {

enum GolferBone {
    kRoot,
    kStance,
    kPelvis,
    kSpine,
    kSpine1,
    kNeck,
    kHead,
    kLUpperArm,
    kLForearm,
    kLHand,
    kRUpperArm,
    kRForearm,
    kRHand,
    kGrip,
    kLThigh,
    kLCalf,
    kLFoot,
    kRThigh,
    kRCalf,
    kRFoot,
    kGolferBoneCount
};

// The looks the tool makes: model file stem ("Male 01") and whether the body is a woman's.
struct GolferLook {
    const char* model;
    bool female;
    float build;  // 0 slim .. 1 broad
};
const std::vector<GolferLook>& GolferLooks();
// The texture sets, each a folder of "Characters\Textures" holding all three pictures of
// every look.
const std::vector<std::string>& GolferTextureSets();

VZ_MeshSource MakeGolfer(const GolferLook& look);
VZ_MeshSource MakeGolfer();  // "Male 01"

// The animation table's rows (the game's table, play/golfer/VZ_GolferAnimations.h) and the
// file each row names; row 26 names row 18's file.
constexpr int kGolferClipRows = GOLFER_ANIM_COUNT;
std::string GolferClipFileName(int row);

// The clip a row's file holds (rows 18 and 26 give the same clip).
VZ_AnimationSource MakeGolferClip(int row);
// The club a row is played with: the swings and their families by their club, the rest the
// driver.
Club GolferClipClub(int row);
// Rows whose clip carries the swing events (swing edits and part 1s).
bool IsGolferSwingRow(int row);

// The golfer's address pose with the driver: one local rotation per bone.
std::vector<VZ_Quaternion> AddressPose();

}  // namespace VZR::VZModel
