// The goose a moving object carries along its path: a skinned Canada goose with its walking,
// grazing and wing-flapping clips, and its painted plumage.
#include <cmath>
#include <string>

#include "foundation/VZ_Quaternion.h"
#include "tools/vzmodel/VZModelCourseObjects.h"
#include "tools/vzmodel/VZModelImage.h"
#include "tools/vzmodel/VZModelMesh.h"
#include "foundation/VZ_Maths.h"

namespace VZR::VZModel {

namespace {

// The root stands on the ground under the body, where the moving object puts the goose.
enum Bone {
    kGooseRoot,
    kGooseBody,
    kGooseNeck,
    kGooseHead,
    kGooseWingLeft,
    kGooseWingRight,
    kGooseLegLeft,
    kGooseLegRight,
    kGooseBones
};
const VZ_Vector3 kBonePlaces[kGooseBones] = {{0.0f, 0.0f, 0.0f},     {0.0f, 0.42f, 0.0f},   {0.0f, 0.5f, 0.2f},
                                             {0.0f, 0.78f, 0.27f},   {-0.12f, 0.52f, 0.1f}, {0.12f, 0.52f, 0.1f},
                                             {-0.06f, 0.36f, 0.02f}, {0.06f, 0.36f, 0.02f}};
const SHORT kParents[kGooseBones] = {-1,         kGooseRoot, kGooseBody, kGooseNeck,
                                     kGooseBody, kGooseBody, kGooseBody, kGooseBody};
const char* const kBoneNames[kGooseBones] = {"Root", "Body", "Neck", "Head", "Wing L", "Wing R", "Leg L", "Leg R"};

// Goose.PNG: back and flanks, breast and belly, black neck and head with the white chinstrap,
// wing feathers, tail and legs.
const UVRect kPlumage{0.0f, 0.0f, 0.5f, 1.0f}, kNeckBlack{0.5f, 0.0f, 0.75f, 0.5f},
    kHeadRegion{0.75f, 0.0f, 1.0f, 0.5f};
const UVRect kWing{0.5f, 0.5f, 0.75f, 1.0f}, kDark{0.75f, 0.5f, 1.0f, 1.0f};

// A local rotation: pitch about x (+ tips up towards +z), then roll about z, then yaw about y.
VZ_Quaternion Turn(float pitch, float yaw = 0.0f, float roll = 0.0f)
{
    VZ_Matrix rx, ry, rz;
    VZ_Matrix::RotationX(rx, pitch);
    VZ_Matrix::RotationY(ry, yaw);
    VZ_Matrix::RotationZ(rz, roll);
    VZ_Quaternion q;
    return QuaternionRotationMatrix(q, rx * rz * ry);
}

// A folded wing opened out on the side (-1 right, 1 left): turned flat about its length,
// swung out from the back, then beaten up by the angle.
VZ_Quaternion Spread(float side, float beat)
{
    VZ_Matrix flat, out, up;
    VZ_Matrix::RotationZ(flat, side * 0.5f * VZ_PI);
    VZ_Matrix::RotationY(out, side * 1.35f);
    VZ_Matrix::RotationZ(up, -side * beat);
    VZ_Quaternion q;
    return QuaternionRotationMatrix(q, flat * out * up);
}

// A looping clip of the frames, each bone's rotation from pose(t, bone) over one period.
template <class Pose> VZ_AnimationSource Clip(float seconds, Pose pose)
{
    VZ_AnimationSource clip;
    clip.iBoneCount = kGooseBones;
    clip.dwFramesPerSecond = 30;
    const int frames = static_cast<int>(seconds * 30.0f) + 1;
    for (int f = 0; f < frames; ++f) {
        VZ_AnimationSource::Frame frame;
        const float t = static_cast<float>(f) / static_cast<float>(frames - 1);
        for (int b = 0; b < kGooseBones; ++b) frame.rotations.push_back(pose(t, b));
        clip.frames.push_back(std::move(frame));
    }
    return clip;
}

}  // namespace

VZ_MeshSource MakeGoose()
{
    VZ_MeshSource mesh;
    for (int b = 0; b < kGooseBones; ++b)
        mesh.bones.push_back(MakeBone(kParents[b], kBoneNames[b], kBonePlaces[b],
                                      kParents[b] >= 0 ? kBonePlaces[kParents[b]] : VZ_Vector3(0, 0, 0)));
    VZ_Matrix lengthwise, tilt;
    VZ_Matrix::RotationX(lengthwise, 0.5f * VZ_PI);  // the sphere's poles to tail and breast
    VZ_Matrix::RotationX(tilt, 0.12f);               // the tail a little higher than the breast
    // The body, the tail, the neck, the head and its bill.
    Append(
        mesh,
        Placed(Sphere(1.0f, 12, 16), Scaling(0.16f, 0.37f, 0.15f) * lengthwise * tilt * Translation(0, 0.44f, -0.02f)),
        0, kPlumage, kGooseBody);
    VZ_Matrix backwards;
    VZ_Matrix::RotationX(backwards, -0.45f * VZ_PI);
    Append(mesh, Placed(Cone(0.07f, 0.16f, 10), Scaling(1.0f, 1.0f, 0.5f) * backwards * Translation(0, 0.5f, -0.33f)),
           0, kDark, kGooseBody);
    Append(mesh,
           Tube({{0.0f, 0.47f, 0.26f}, {0.0f, 0.6f, 0.29f}, {0.0f, 0.72f, 0.28f}, {0.0f, 0.79f, 0.28f}}, 0.035f, 10), 0,
           kNeckBlack, kGooseNeck);
    Append(mesh, Placed(Sphere(1.0f, 8, 12), Scaling(0.045f, 0.05f, 0.075f) * Translation(0.0f, 0.8f, 0.31f)), 0,
           kHeadRegion, kGooseHead);
    VZ_Matrix forward;
    VZ_Matrix::RotationX(forward, 0.5f * VZ_PI);
    Append(mesh, Placed(Cone(0.02f, 0.065f, 8), Scaling(1.0f, 1.0f, 0.6f) * forward * Translation(0.0f, 0.79f, 0.36f)),
           0, kDark, kGooseHead);
    // Folded wings along the back, pivoting at the shoulders.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.11f : 0.11f;
        VZ_Matrix back;
        VZ_Matrix::RotationX(back, -0.5f * VZ_PI + 0.1f);
        Append(mesh, Placed(Sphere(1.0f, 8, 12), Scaling(0.035f, 0.27f, 0.1f) * back * Translation(x, 0.52f, -0.12f)),
               0, kWing, side == 0 ? kGooseWingLeft : kGooseWingRight);
    }
    // Legs and webbed feet.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.06f : 0.06f;
        const int bone = side == 0 ? kGooseLegLeft : kGooseLegRight;
        Append(mesh, Placed(Cylinder(0.012f, 0.36f, 6, false), Translation(x, 0.0f, 0.02f)), 0, kDark, bone);
        Append(mesh, Placed(Box(0.07f, 0.012f, 0.08f), Translation(x, 0.006f, 0.05f)), 0, kDark, bone);
    }
    mesh.diffuse = {"Goose.PNG"};
    mesh.physics = {0.3f, 0.2f, 0.05f};

    // Walk: the legs swing in turn, the body rocks and the head bobs twice a stride.
    mesh.animations.push_back({u"Walk", Clip(1.0f, [](float t, int b) {
                                   const float s = std::sin(2.0f * VZ_PI * t), bob = std::sin(4.0f * VZ_PI * t);
                                   switch (b) {
                                   case kGooseBody:
                                       return Turn(0.03f * bob, 0.0f, 0.07f * s);
                                   case kGooseNeck:
                                       return Turn(0.12f + 0.1f * bob);
                                   case kGooseHead:
                                       return Turn(-0.12f - 0.1f * bob);
                                   case kGooseLegLeft:
                                       return Turn(0.45f * s);
                                   case kGooseLegRight:
                                       return Turn(-0.45f * s);
                                   default:
                                       return VZ_Quaternion::Identity();
                                   }
                               })});
    // Graze: the neck down to the grass, the bill pecking.
    mesh.animations.push_back({u"Graze", Clip(2.0f, [](float t, int b) {
                                   const float peck = std::fmax(0.0f, std::sin(6.0f * VZ_PI * t));
                                   switch (b) {
                                   case kGooseBody:
                                       return Turn(0.25f);
                                   case kGooseNeck:
                                       return Turn(2.0f + 0.12f * peck);
                                   case kGooseHead:
                                       return Turn(-0.9f + 0.2f * peck);
                                   case kGooseLegLeft:
                                   case kGooseLegRight:
                                       return Turn(-0.25f);
                                   default:
                                       return VZ_Quaternion::Identity();
                                   }
                               })});
    // Flap: the wings opened out sideways and beating, the neck stretched.
    mesh.animations.push_back({u"Flap", Clip(1.0f, [](float t, int b) {
                                   const float beat = 0.35f + 0.6f * std::sin(4.0f * VZ_PI * t);
                                   switch (b) {
                                   case kGooseBody:
                                       return Turn(-0.15f);
                                   case kGooseNeck:
                                       return Turn(-0.1f);
                                   case kGooseWingLeft:
                                       return Spread(1.0f, beat);
                                   case kGooseWingRight:
                                       return Spread(-1.0f, beat);
                                   default:
                                       return VZ_Quaternion::Identity();
                                   }
                               })});
    ComputeTangents(mesh);
    return mesh;
}

void PaintGoose(Image& image)
{
    // Back and flanks brown-grey with pale feather edges in rows, the breast and belly paler,
    // white under the tail (u: once round the body, the belly at u = 0.25; v: tail to breast).
    Paint(image, kPlumage.u0, kPlumage.v0, kPlumage.u1, kPlumage.v1, [](float u, float v, int x, int y) {
        const float down = std::sin(2.0f * VZ_PI * u);  // 1 under the belly
        const float row = v * 26.0f, across = u * 30.0f + (static_cast<int>(row) % 2) * 0.5f;
        const float edge =
            Smooth(0.7f, 0.95f, row - std::floor(row)) * (0.6f + 0.4f * std::fabs(std::sin(across * VZ_PI)));
        const float n = 0.9f + 0.15f * ValueNoise(x * 0.7f, y * 0.7f, 151);
        Colour back = Mix(Colour{0.36f, 0.29f, 0.22f}, Colour{0.62f, 0.55f, 0.45f}, edge * 0.6f);
        const Colour belly = Mix(Colour{0.78f, 0.74f, 0.66f}, Colour{0.9f, 0.88f, 0.84f}, v);
        Colour c = Mix(back, belly, Smooth(0.1f, 0.6f, down));
        if (v < 0.12f) c = Mix(Colour{0.95f, 0.95f, 0.93f}, c, Smooth(0.05f, 0.12f, v));
        return Shade(c, n);
    });
    Paint(image, kNeckBlack.u0, kNeckBlack.v0, kNeckBlack.u1, kNeckBlack.v1, [](float, float, int x, int y) {
        return Shade({0.07f, 0.07f, 0.07f}, 0.8f + 0.4f * ValueNoise(x * 0.5f, y * 0.5f, 152));
    });
    // The head: black, the white chinstrap on both cheeks below the eye (u round the head from
    // its right side, v from the throat up).
    Paint(image, kHeadRegion.u0, kHeadRegion.v0, kHeadRegion.u1, kHeadRegion.v1, [](float u, float v, int, int) {
        const float side = std::fabs(std::cos(2.0f * VZ_PI * u));
        const bool strap = side > 0.55f && v > 0.2f && v < 0.55f;
        const bool eye = side > 0.75f && std::fabs(v - 0.62f) < 0.04f && std::sin(2.0f * VZ_PI * u) > 0.2f;
        if (eye) return Colour{0.02f, 0.02f, 0.02f};
        return strap ? Colour{0.95f, 0.94f, 0.92f} : Colour{0.08f, 0.08f, 0.08f};
    });
    // Wings: long dark-brown feathers with pale edges, black tips.
    Paint(image, kWing.u0, kWing.v0, kWing.u1, kWing.v1, [](float u, float v, int x, int y) {
        const float feather = std::fabs(std::sin(u * 18.0f * VZ_PI));
        const Colour base = v < 0.2f ? Colour{0.12f, 0.1f, 0.09f} : Colour{0.33f, 0.26f, 0.2f};
        const Colour c = Mix(base, Colour{0.6f, 0.52f, 0.42f}, Smooth(0.85f, 1.0f, feather) * 0.7f);
        return Shade(c, 0.9f + 0.15f * ValueNoise(x * 0.6f, y * 0.6f, 153));
    });
    Paint(image, kDark.u0, kDark.v0, kDark.u1, kDark.v1, [](float, float, int x, int y) {
        return Shade({0.08f, 0.08f, 0.08f}, 0.8f + 0.3f * ValueNoise(x * 0.5f, y * 0.5f, 154));
    });
}

}  // namespace VZR::VZModel
