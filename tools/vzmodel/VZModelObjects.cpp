// The built-in objects: ball, tee peg, cup, flagsticks, unit shapes, placeholder, panorama.
#include <algorithm>
#include <cmath>

#include "tools/vzmodel/VZModelContent.h"
#include "tools/vzmodel/VZModelMesh.h"
#include "foundation/VZ_Maths.h"

namespace VZR::VZModel {

namespace {

// Pole and flag of a flagstick of that height; the flag is split in three columns of bones when
// skinned.
VZ_MeshSource Flagstick(float height, float flagWidth, float flagHeight, bool skinned)
{
    VZ_MeshSource mesh;
    const UVRect pole{0.0f, 0.0f, 0.25f, 1.0f}, flag{0.25f, 0.0f, 1.0f, 1.0f};
    const float radius = height * 0.0059f;
    Append(mesh, Cylinder(radius, height, 10, true), 0, pole, skinned ? 0 : -1);
    VZ_MeshSource cloth = Placed(Sheet(flagWidth, flagHeight, 6, 3), Translation(radius, height, 0.0f));
    if (!skinned) {
        Append(mesh, cloth, 0, flag);
    } else {
        mesh.diffuse.clear();
        const float columns[3] = {0.0f, flagWidth * 0.5f, flagWidth};
        mesh.bones.push_back(MakeBone(-1, "Pole", {0, 0, 0}, {0, 0, 0}));
        VZ_Vector3 previous(0, 0, 0);
        for (int b = 0; b < 3; ++b) {
            const VZ_Vector3 at(radius + columns[b], height - flagHeight * 0.5f, 0.0f);
            static const char* const names[3] = {"Flag 1", "Flag 2", "Flag 3"};
            mesh.bones.push_back(MakeBone(static_cast<SHORT>(b), names[b], at, previous));
            previous = at;
        }
        const WORD base = static_cast<WORD>(mesh.vertices.size());
        Append(mesh, cloth, 0, flag, 1);
        // Blend each cloth vertex between the two flag bones either side of it.
        for (size_t v = base; v < mesh.vertices.size(); ++v) {
            const float x = (mesh.vertices[v].vPosition.x - radius) / (flagWidth * 0.5f);
            const int first = std::min(static_cast<int>(x), 1);
            const float w = std::clamp(x - static_cast<float>(first), 0.0f, 1.0f);
            VZ_SkinRecord& skin = mesh.skin[v];
            skin.iInfluences = 2;
            skin.auBones[0] = static_cast<BYTE>(1 + first);
            skin.auBones[1] = static_cast<BYTE>(2 + first);
            skin.afWeights[0] = 1.0f - w;
            skin.afWeights[1] = w;
        }
    }
    return mesh;
}

}  // namespace

VZ_MeshSource MakeBall()
{
    VZ_MeshSource mesh;
    Append(mesh, Sphere(0.02135f, 16, 24), 0, UVRect{});
    mesh.diffuse = {"Ball.PNG"};
    mesh.physics = {0.3f, 0.6f, 0.05f};
    return mesh;
}

VZ_MeshSource MakeTee()
{
    VZ_MeshSource mesh;
    // From the point up the stem to the cup that holds the ball: a 5.4 cm peg, stored ten times
    // its size (pegs draw it at a tenth).
    std::vector<ProfilePoint> profile = {{0.0f, 0.0f},      {0.0012f, 0.004f}, {0.0024f, 0.012f},  {0.0026f, 0.040f},
                                         {0.0062f, 0.050f}, {0.0068f, 0.054f}, {0.0045f, 0.0535f}, {0.0f, 0.052f}};
    for (ProfilePoint& p : profile) p = {p.r * 10.0f, p.y * 10.0f};
    Append(mesh, Lathe(profile, 12, true), 0, UVRect{});
    // Its own name: textures are shared by file name, and "Tee.png" is the tee box surface's.
    mesh.diffuse = {"TeePeg.PNG"};
    return mesh;
}

VZ_MeshSource MakeCup()
{
    // The liner seen from inside, a unit high and wide, below the ground; the cup scales it.
    VZ_MeshSource mesh;
    Append(mesh, Lathe({{0.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 0.0f}}, 24, false, true), 0, UVRect{});
    mesh.diffuse = {"Cup.PNG"};
    return mesh;
}

VZ_MeshSource MakeFlagstick()
{
    // A 2.2 m pole on four bones up its length (0.4, 0.95, 1.5 and 2.05 m) so that it bends in
    // the wind; the flag is a cloth the pin hangs from the top two bones. In play the pole wears
    // the stick texture the pin paints (v from 0 at the foot to 1 at the top); the pole strip of
    // Pin.PNG is its texture elsewhere.
    constexpr float kHeight = 2.2f, kRadius = 0.0125f, kFirstBone = 0.4f, kBoneStep = 0.55f;
    std::vector<ProfilePoint> profile = {{0.0f, 0.0f}};
    for (int i = 0; i <= 16; ++i) profile.push_back({kRadius, kHeight * static_cast<float>(i) / 16.0f});
    profile.push_back({0.0f, kHeight});
    VZ_MeshSource mesh;
    Append(mesh, Lathe(profile, 10, false), 0, UVRect{0.0f, 0.0f, 1.0f, 1.0f}, 0);
    for (auto& vertex : mesh.vertices) vertex.fU *= 0.25f;
    static const char* const names[4] = {"Stick 1", "Stick 2", "Stick 3", "Stick 4"};
    for (int b = 0; b < 4; ++b) {
        const VZ_Vector3 at(0.0f, kFirstBone + kBoneStep * static_cast<float>(b), 0.0f);
        const VZ_Vector3 parent(0.0f, kFirstBone + kBoneStep * static_cast<float>(b - 1), 0.0f);
        mesh.bones.push_back(MakeBone(static_cast<SHORT>(b - 1), names[b], at, parent));
    }
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        const float y = mesh.vertices[v].vPosition.y;
        mesh.vertices[v].fV = y / kHeight;
        const float f = std::clamp((y - kFirstBone) / kBoneStep, 0.0f, 3.0f);
        const int first = std::min(static_cast<int>(f), 2);
        const float w = std::clamp(f - static_cast<float>(first), 0.0f, 1.0f);
        VZ_SkinRecord& skin = mesh.skin[v];
        skin.iInfluences = 2;
        skin.auBones[0] = static_cast<BYTE>(first);
        skin.auBones[1] = static_cast<BYTE>(first + 1);
        skin.afWeights[0] = 1.0f - w;
        skin.afWeights[1] = w;
    }
    mesh.diffuse = {"Pin.PNG"};
    mesh.physics = {0.3f, 0.4f, 0.05f};
    return mesh;
}

VZ_MeshSource MakeMiniPin()
{
    VZ_MeshSource mesh = Flagstick(0.3f, 0.12f, 0.08f, false);
    mesh.diffuse = {"Pin.PNG"};
    mesh.dwObjectFlags = ModelFormat::kObjectNoShadow;
    return mesh;
}

VZ_MeshSource MakeShotMarker()
{
    // 4.5 units high at scale 1 (the HUD writes the distance just above): a banded pole, a
    // flag that is a thin box (seen from both sides as the marker spins) and a flat base disc.
    constexpr float kHeight = 4.5f, kRadius = 0.09f;
    VZ_MeshSource mesh;
    Append(mesh, Cylinder(kRadius, kHeight, 12, true), 0, UVRect{0.0f, 0.0f, 0.25f, 1.0f});
    Append(mesh, Placed(Box(1.7f, 1.05f, 0.06f), Translation(kRadius + 0.85f, kHeight - 0.55f, 0.0f)), 0,
           UVRect{0.25f, 0.0f, 0.75f, 1.0f});
    Append(mesh, Cylinder(0.55f, 0.04f, 20, true), 0, UVRect{0.75f, 0.0f, 1.0f, 1.0f});
    mesh.diffuse = {"ShotMarker.PNG"};
    mesh.dwObjectFlags = ModelFormat::kObjectNoShadow;
    return mesh;
}

VZ_MeshSource MakeUnitCylinder()
{
    VZ_MeshSource mesh;
    Append(mesh, Cylinder(1.0f, 1.0f, 24, true), 0, UVRect{});
    mesh.diffuse = {"Unit.PNG"};
    return mesh;
}

VZ_MeshSource MakeUnitCone()
{
    VZ_MeshSource mesh;
    Append(mesh, Cone(1.0f, 1.0f, 24), 0, UVRect{});
    mesh.diffuse = {"Unit.PNG"};
    return mesh;
}

VZ_MeshSource MakeQuestionMark()
{
    // The hook of the mark: three quarters of a circle, then down to the stem; a dot below.
    std::vector<VZ_Vector3> path;
    for (int i = 0; i <= 16; ++i) {
        const float a = VZ_PI * (1.0f - 1.4f * static_cast<float>(i) / 16.0f);
        path.emplace_back(0.25f * std::cos(a), 0.75f + 0.25f * std::sin(a), 0.0f);
    }
    path.emplace_back(0.0f, 0.38f, 0.0f);
    path.emplace_back(0.0f, 0.28f, 0.0f);
    VZ_MeshSource mesh;
    Append(mesh, Tube(path, 0.06f, 10), 0, UVRect{});
    Append(mesh, Placed(Sphere(0.075f, 8, 12), Translation(0.0f, 0.08f, 0.0f)), 0, UVRect{});
    mesh.diffuse = {"QMark.PNG"};
    mesh.dwObjectFlags = ModelFormat::kObjectNeverFaded;
    return mesh;
}

VZ_MeshSource MakePanorama()
{
    // An open band seen from inside; the picture runs once round it.
    VZ_MeshSource mesh;
    Append(mesh, Lathe({{1.0f, 0.0f}, {1.0f, 1.0f}}, 48, false, true), 0, UVRect{0.0f, 1.0f, 1.0f, 0.0f});
    mesh.diffuse = {"Panorama.PNG"};
    mesh.dwObjectFlags = ModelFormat::kObjectNoShadow | ModelFormat::kObjectNeverFaded;
    return mesh;
}

float ClubLength(Club club)
{
    return club == Club::Driver ? 1.12f : (club == Club::Iron ? 0.95f : 0.86f);
}

VZ_Vector3 ClubEndPoint(Club club)
{
    return {0.0f, -ClubLength(club) + 0.01f, club == Club::Driver ? 0.045f : 0.03f};
}

VZ_MeshSource MakeClub(Club club)
{
    // Grip at the origin, the shaft down -y to the head; regions of "Clubs.PNG": grip, shaft,
    // driver head, iron head, putter head.
    const float length = ClubLength(club);
    const UVRect grip{0.0f, 0.0f, 0.2f, 1.0f}, shaft{0.2f, 0.0f, 0.4f, 1.0f};
    const UVRect heads[3] = {{0.4f, 0.0f, 0.6f, 1.0f}, {0.6f, 0.0f, 0.8f, 1.0f}, {0.8f, 0.0f, 1.0f, 1.0f}};
    VZ_MeshSource mesh;
    Append(mesh, Placed(Cylinder(0.0125f, 0.27f, 10, true), Translation(0, -0.27f, 0)), 0, grip);
    Append(mesh, Placed(Cylinder(0.0055f, length - 0.27f, 8, false), Translation(0, -length, 0)), 0, shaft);
    VZ_MeshSource head;
    switch (club) {
    case Club::Driver:
        head = Placed(Sphere(0.06f, 10, 16), Scaling(0.85f, 0.55f, 1.0f) * Translation(0.0f, -length + 0.01f, 0.045f));
        break;
    case Club::Iron:
        head = Placed(Box(0.012f, 0.05f, 0.075f), Translation(0.0f, -length + 0.02f, 0.03f));
        break;
    case Club::Putter:
        head = Placed(Box(0.025f, 0.022f, 0.10f), Translation(0.0f, -length + 0.008f, 0.035f));
        break;
    }
    Append(mesh, head, 0, heads[static_cast<int>(club)]);
    mesh.diffuse = {"Clubs.PNG"};
    mesh.namedPoints.push_back({"EndPoint", ClubEndPoint(club)});
    mesh.dwObjectFlags = ModelFormat::kObjectNeverFaded;
    return mesh;
}

}  // namespace VZR::VZModel
