// The golfer: a skeleton of 19 bones, a body of lathed limbs each following its bone, the
// painted atlas regions they use, and the idle and swing clips.
#include <cmath>

#include "tools/vzmodel/VZModelContent.h"
#include "tools/vzmodel/VZModelMesh.h"

namespace VZR::VZModel {

namespace {

enum Bone {
    kRoot, kPelvis, kSpine, kSpine1, kNeck, kHead, kLUpperArm, kLForearm, kLHand, kRUpperArm, kRForearm, kRHand,
    kGrip, kLThigh, kLCalf, kLFoot, kRThigh, kRCalf, kRFoot, kBoneCount
};

struct BoneDef {
    const char* name;
    int parent;
    VZ_Vector3 position;  // model space, standing with the arms hanging
};

const BoneDef kBones[kBoneCount] = {
    {"Bip01", -1, {0.0f, 0.0f, 0.0f}},
    {"Bip01 Pelvis", kRoot, {0.0f, 0.95f, 0.0f}},
    {"Bip01 Spine", kPelvis, {0.0f, 1.04f, 0.0f}},
    {"Bip01 Spine1", kSpine, {0.0f, 1.27f, 0.0f}},
    {"Bip01 Neck", kSpine1, {0.0f, 1.47f, 0.0f}},
    {"Bip01 Head", kNeck, {0.0f, 1.56f, 0.0f}},
    {"Bip01 L UpperArm", kSpine1, {-0.19f, 1.43f, 0.0f}},
    {"Bip01 L Forearm", kLUpperArm, {-0.21f, 1.14f, 0.0f}},
    {"Bip01 L Hand", kLForearm, {-0.22f, 0.88f, 0.0f}},
    {"Bip01 R UpperArm", kSpine1, {0.19f, 1.43f, 0.0f}},
    {"Bip01 R Forearm", kRUpperArm, {0.21f, 1.14f, 0.0f}},
    {"Bip01 R Hand", kRForearm, {0.22f, 0.88f, 0.0f}},
    {"DUM_RightHand", kRHand, {0.22f, 0.81f, 0.0f}},
    {"Bip01 L Thigh", kPelvis, {-0.1f, 0.92f, 0.0f}},
    {"Bip01 L Calf", kLThigh, {-0.1f, 0.5f, 0.0f}},
    {"Bip01 L Foot", kLCalf, {-0.1f, 0.08f, 0.0f}},
    {"Bip01 R Thigh", kPelvis, {0.1f, 0.92f, 0.0f}},
    {"Bip01 R Calf", kRThigh, {0.1f, 0.5f, 0.0f}},
    {"Bip01 R Foot", kRCalf, {0.1f, 0.08f, 0.0f}},
};

// Regions of the painted atlas "Male 01.PNG".
const UVRect kSkin{0.0f, 0.0f, 0.25f, 0.5f};
const UVRect kFace{0.0f, 0.5f, 0.5f, 1.0f};
const UVRect kShirt{0.25f, 0.0f, 0.5f, 0.5f};
const UVRect kTrousers{0.5f, 0.0f, 0.75f, 0.5f};
const UVRect kShoes{0.75f, 0.0f, 1.0f, 0.25f};
const UVRect kGlove{0.75f, 0.25f, 1.0f, 0.5f};
const UVRect kCap{0.5f, 0.5f, 0.75f, 0.75f};
const UVRect kBelt{0.75f, 0.5f, 1.0f, 0.75f};

constexpr float kPi = 3.14159265358979f;

VZ_Matrix Scaling(float x, float y, float z)
{
    VZ_Matrix m;
    return VZ_Matrix::Scaling(m, x, y, z);
}

VZ_Matrix Translation(const VZ_Vector3& p)
{
    VZ_Matrix m;
    return VZ_Matrix::Translation(m, p.x, p.y, p.z);
}

// A limb from a to b: a lathe of unit height with the radii, flattened in depth by squash.
VZ_MeshSource Limb(const VZ_Vector3& a, const VZ_Vector3& b, std::vector<ProfilePoint> profile, float squash = 1.0f)
{
    VZ_MeshSource part = Lathe(profile, 14, true);
    Transform(part, Scaling(1.0f, 1.0f, squash) * Between(a, b));
    return part;
}

// A round end for a limb: radius r at height 0 and 1, closed.
std::vector<ProfilePoint> Capsule(float r0, float r1)
{
    return {{0.0f, -0.02f}, {r0 * 0.7f, -0.01f}, {r0, 0.05f}, {r1, 0.95f}, {r1 * 0.7f, 1.01f}, {0.0f, 1.02f}};
}

VZ_Vector3 At(Bone b)
{
    return kBones[b].position;
}

VZ_Quaternion AxisAngle(const VZ_Vector3& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

VZ_Quaternion Combine(const VZ_Quaternion& first, const VZ_Quaternion& then)
{
    VZ_Quaternion q;
    return QuaternionMultiply(q, first, then);
}

VZ_Quaternion Euler(float x, float y, float z)
{
    return Combine(Combine(AxisAngle({0, 0, 1}, z), AxisAngle({1, 0, 0}, x)), AxisAngle({0, 1, 0}, y));
}

}  // namespace

VZ_MeshSource MakeGolfer()
{
    VZ_MeshSource mesh;
    for (int b = 0; b < kBoneCount; ++b) {
        VZ_BoneRecord bone{};
        bone.sParent = static_cast<SHORT>(kBones[b].parent);
        for (size_t i = 0; kBones[b].name[i] != 0; ++i) bone.szName[i] = kBones[b].name[i];
        bone.vOffset = kBones[b].parent >= 0 ? kBones[b].position - kBones[kBones[b].parent].position : VZ_Vector3(0, 0, 0);
        bone.qBindRotation = VZ_Quaternion::Identity();
        bone.vBindPosition = kBones[b].position;
        mesh.bones.push_back(bone);
    }
    auto add = [&mesh](const VZ_MeshSource& part, const UVRect& uv, Bone bone) { Append(mesh, part, 0, uv, bone); };

    // Legs and shoes.
    for (int side : {-1, 1}) {
        const Bone thigh = side < 0 ? kLThigh : kRThigh, calf = side < 0 ? kLCalf : kRCalf, foot = side < 0 ? kLFoot : kRFoot;
        add(Limb(At(thigh), At(calf), Capsule(0.085f, 0.062f)), kTrousers, thigh);
        add(Limb(At(calf), At(foot), Capsule(0.062f, 0.048f)), kTrousers, calf);
        VZ_MeshSource shoe = Sphere(0.1f, 8, 14);
        Transform(shoe, Scaling(0.45f, 0.38f, 1.15f) * Translation(At(foot) + VZ_Vector3(0.0f, -0.035f, 0.055f)));
        add(shoe, kShoes, foot);
    }
    // Hips, belt, waist and chest.
    add(Limb({0, 0.84f, 0}, {0, 1.0f, 0}, {{0.0f, 0.0f}, {0.15f, 0.02f}, {0.165f, 0.5f}, {0.155f, 1.0f}, {0.0f, 1.0f}}, 0.72f),
        kTrousers, kPelvis);
    add(Limb({0, 0.99f, 0}, {0, 1.04f, 0}, {{0.158f, 0.0f}, {0.16f, 1.0f}}, 0.72f), kBelt, kPelvis);
    add(Limb({0, 1.03f, 0}, {0, 1.28f, 0}, {{0.152f, 0.0f}, {0.155f, 0.6f}, {0.165f, 1.0f}}, 0.68f), kShirt, kSpine);
    add(Limb({0, 1.27f, 0}, {0, 1.50f, 0},
             {{0.165f, 0.0f}, {0.19f, 0.45f}, {0.185f, 0.75f}, {0.13f, 0.95f}, {0.05f, 1.0f}, {0.0f, 1.0f}}, 0.66f),
        kShirt, kSpine1);
    // Neck and head with its cap.
    add(Limb({0, 1.45f, 0}, {0, 1.6f, 0}, {{0.048f, 0.0f}, {0.045f, 1.0f}}), kSkin, kNeck);
    VZ_MeshSource head = Sphere(0.105f, 12, 18);
    // Turn the head's seam to the back so the painted face (u = 0.25 of the lathe) looks along +z.
    Transform(head, Scaling(0.88f, 1.08f, 1.0f) * Translation({0.0f, 1.665f, 0.0f}));
    add(head, kFace, kHead);
    VZ_MeshSource crown = Lathe({{0.0f, 0.0f}, {0.1f, 0.0f}, {0.104f, 0.03f}, {0.09f, 0.075f}, {0.05f, 0.105f}, {0.0f, 0.112f}},
                                18, true);
    Transform(crown, Scaling(0.92f, 1.0f, 1.02f) * Translation({0.0f, 1.7f, -0.004f}));
    add(crown, kCap, kHead);
    VZ_MeshSource visor = Sphere(0.1f, 4, 12);
    Transform(visor, Scaling(0.75f, 0.1f, 0.75f) * Translation({0.0f, 1.705f, 0.075f}));
    add(visor, kCap, kHead);
    // Arms: sleeves, forearms, hands (a glove on the left).
    for (int side : {-1, 1}) {
        const Bone upper = side < 0 ? kLUpperArm : kRUpperArm, fore = side < 0 ? kLForearm : kRForearm,
                   hand = side < 0 ? kLHand : kRHand;
        const VZ_Vector3 elbow = At(fore), wrist = At(hand), shoulder = At(upper);
        const VZ_Vector3 sleeveEnd = shoulder + (elbow - shoulder) * 0.55f;
        add(Limb(shoulder + VZ_Vector3(0, 0.03f, 0), sleeveEnd, {{0.0f, 0.0f}, {0.07f, 0.08f}, {0.066f, 1.0f}, {0.064f, 1.0f}}),
            kShirt, upper);
        add(Limb(sleeveEnd, elbow, Capsule(0.047f, 0.042f)), kSkin, upper);
        add(Limb(elbow, wrist, Capsule(0.042f, 0.032f)), kSkin, fore);
        VZ_MeshSource palm = Sphere(0.045f, 8, 12);
        Transform(palm, Scaling(0.7f, 1.35f, 0.95f) * Translation(wrist + VZ_Vector3(0.0f, -0.06f, 0.005f)));
        add(palm, side < 0 ? kGlove : kSkin, hand);
    }
    ComputeTangents(mesh);
    mesh.diffuse = {"Male 01.PNG"};
    mesh.bump = {"Male 01 Normal.PNG"};
    mesh.specular = {"Male 01 Spec.PNG"};
    return mesh;
}

std::vector<VZ_Quaternion> AddressPose()
{
    std::vector<VZ_Quaternion> pose(kBoneCount, VZ_Quaternion::Identity());
    // Bent forward from the hips, knees flexed, arms hanging to the hands together in front.
    pose[kPelvis] = Euler(0.12f, 0.0f, 0.0f);
    pose[kSpine] = Euler(0.3f, 0.0f, 0.0f);
    pose[kNeck] = Euler(-0.25f, 0.0f, 0.0f);
    pose[kHead] = Euler(0.15f, 0.0f, 0.0f);
    pose[kLThigh] = Euler(-0.32f, 0.0f, -0.05f);
    pose[kRThigh] = Euler(-0.32f, 0.0f, 0.05f);
    pose[kLCalf] = Euler(0.42f, 0.0f, 0.0f);
    pose[kRCalf] = Euler(0.42f, 0.0f, 0.0f);
    pose[kLFoot] = Euler(-0.22f, 0.0f, 0.0f);
    pose[kRFoot] = Euler(-0.22f, 0.0f, 0.0f);
    pose[kLUpperArm] = Euler(-0.62f, 0.0f, 0.36f);
    pose[kRUpperArm] = Euler(-0.58f, 0.0f, -0.30f);
    pose[kLForearm] = Euler(-0.05f, 0.0f, 0.06f);
    pose[kRForearm] = Euler(-0.12f, 0.0f, -0.06f);
    pose[kLHand] = Euler(-0.25f, 0.0f, 0.0f);
    pose[kRHand] = Euler(-0.3f, 0.0f, 0.2f);
    return pose;
}

namespace {

// Each bone's rotation the weighted blend between two poses.
std::vector<VZ_Quaternion> Blend(const std::vector<VZ_Quaternion>& a, const std::vector<VZ_Quaternion>& b, float t)
{
    std::vector<VZ_Quaternion> out(a.size());
    for (size_t i = 0; i < a.size(); ++i) QuaternionSlerp(out[i], a[i], b[i], t);
    return out;
}

float Ease(float t)
{
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

VZ_AnimationSource MakeIdleClip()
{
    // Two seconds of standing at address, breathing and settling: a loop.
    VZ_AnimationSource clip;
    clip.iBoneCount = kBoneCount;
    clip.dwFramesPerSecond = 30;
    const std::vector<VZ_Quaternion> address = AddressPose();
    for (int f = 0; f <= 60; ++f) {
        const float phase = 2.0f * kPi * static_cast<float>(f) / 60.0f;
        VZ_AnimationSource::Frame frame;
        frame.rotations = address;
        frame.rotations[kSpine1] = Euler(0.02f * std::sin(phase), 0.0f, 0.0f);
        frame.rotations[kHead] = Combine(address[kHead], Euler(0.0f, 0.04f * std::sin(phase * 0.5f), 0.0f));
        frame.vRootPosition = VZ_Vector3(0.004f * std::sin(phase), 0.0f, 0.0f);
        clip.frames.push_back(frame);
    }
    return clip;
}

VZ_AnimationSource MakeSwingClip()
{
    // Address, takeaway (backswing start 0x2 at 0.3 s), top of the swing (0x4 at 1.1 s), impact
    // (0x1 at 1.4 s), follow-through to a held finish at 2.2 s. The root steps through a little
    // towards the target.
    VZ_AnimationSource clip;
    clip.iBoneCount = kBoneCount;
    clip.dwFramesPerSecond = 30;
    clip.bEvents = true;
    const std::vector<VZ_Quaternion> address = AddressPose();
    std::vector<VZ_Quaternion> top = address, finish = address;
    top[kSpine] = Combine(address[kSpine], Euler(0.0f, 1.1f, 0.0f));
    top[kSpine1] = Euler(0.0f, 0.45f, 0.0f);
    top[kPelvis] = Combine(address[kPelvis], Euler(0.0f, 0.35f, 0.0f));
    top[kLUpperArm] = Euler(-1.55f, 0.0f, 0.55f);
    top[kRUpperArm] = Euler(-1.2f, 0.0f, 0.2f);
    top[kRForearm] = Euler(-1.3f, 0.0f, 0.0f);
    top[kLHand] = Euler(-0.9f, 0.0f, 0.0f);
    top[kRHand] = Euler(-1.0f, 0.0f, 0.3f);
    finish[kSpine] = Combine(address[kSpine], Euler(-0.25f, -1.2f, 0.0f));
    finish[kSpine1] = Euler(0.0f, -0.5f, 0.0f);
    finish[kPelvis] = Combine(Euler(0.0f, 0.0f, 0.0f), Euler(0.0f, -0.8f, 0.0f));
    finish[kLUpperArm] = Euler(-1.3f, 0.0f, -0.3f);
    finish[kRUpperArm] = Euler(-1.6f, 0.0f, -0.6f);
    finish[kLForearm] = Euler(-1.2f, 0.0f, 0.0f);
    finish[kRHand] = Euler(-1.0f, 0.0f, -0.3f);
    finish[kRCalf] = Euler(0.6f, 0.0f, 0.0f);
    finish[kRFoot] = Euler(0.5f, 0.0f, 0.0f);

    const int frames = 67;  // 0 .. 2.2 s
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / 30.0f;
        VZ_AnimationSource::Frame frame;
        if (t <= 0.3f) frame.rotations = address;
        else if (t <= 1.1f) frame.rotations = Blend(address, top, Ease((t - 0.3f) / 0.8f));
        else if (t <= 1.4f) frame.rotations = Blend(top, address, ((t - 1.1f) / 0.3f) * ((t - 1.1f) / 0.3f));
        else frame.rotations = Blend(address, finish, Ease((t - 1.4f) / 0.6f));
        if (f == 9) frame.dwEvents = 0x2;
        if (f == 33) frame.dwEvents = 0x4;
        if (f == 42) frame.dwEvents = 0x1;
        frame.vRootPosition = VZ_Vector3(-0.05f * Ease((t - 1.3f) / 0.6f), 0.0f, 0.0f);
        frame.fRootYaw = -0.15f * Ease((t - 1.4f) / 0.8f);
        clip.frames.push_back(frame);
    }
    return clip;
}

}  // namespace VZR::VZModel
