// Model sources for the model tests: a unit cube with a material per face pair, and a small
// skinned strip of two bones. Test binaries only.
#pragma once

#include <cmath>

#include "render/VZ_ModelSource.h"

namespace VZR::ModelTest {

// A unit cube about the origin: 24 vertices, 12 faces; face f has material materials[f / 2]
// (six sides), so the default gives runs 0, 0, 1, 1, 0 over the first five sides.
inline VZ_MeshSource Cube(const std::vector<WORD>& sideMaterials = {0, 0, 1, 1, 0, 0}, float half = 0.5f)
{
    VZ_MeshSource mesh;
    const VZ_Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int side = 0; side < 6; ++side) {
        const VZ_Vector3 n = normals[side];
        // Two axes across the side.
        const VZ_Vector3 u = std::fabs(n.y) > 0.5f ? VZ_Vector3(1, 0, 0) : VZ_Vector3(n.z, 0, -n.x);
        VZ_Vector3 v;
        VZ_Vector3::Cross(v, n, u);
        const WORD base = static_cast<WORD>(mesh.vertices.size());
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners) {
            const VZ_Vector3 p = n * half + u * (c[0] * half) + v * (c[1] * half);
            mesh.vertices.push_back({p, n, (c[0] + 1) * 0.5f, (1 - c[1]) * 0.5f});
        }
        const WORD m = sideMaterials[static_cast<size_t>(side)];
        mesh.faces.push_back({{base, static_cast<WORD>(base + 1), static_cast<WORD>(base + 2)}, m});
        mesh.faces.push_back({{base, static_cast<WORD>(base + 2), static_cast<WORD>(base + 3)}, m});
    }
    return mesh;
}

// A bone record: parent, name, offset from the parent, bind position (identity rotation).
inline VZ_BoneRecord Bone(SHORT parent, const char* name, const VZ_Vector3& offset, const VZ_Vector3& bindPosition)
{
    VZ_BoneRecord bone{};
    bone.sParent = parent;
    for (size_t i = 0; name[i] != 0 && i < sizeof(bone.szName) - 1; ++i) bone.szName[i] = name[i];
    bone.vOffset = offset;
    bone.qBindRotation = VZ_Quaternion::Identity();
    bone.vBindPosition = bindPosition;
    return bone;
}

// The cube skinned to two bones: the lower half to "Root", the upper half to "Bip01 Head".
inline VZ_MeshSource SkinnedCube()
{
    VZ_MeshSource mesh = Cube({0, 0, 0, 0, 0, 0});
    mesh.bones.push_back(Bone(-1, "Root", {0, 0, 0}, {0, 0, 0}));
    mesh.bones.push_back(Bone(0, "Bip01 Head", {0, 0.5f, 0}, {0, 0.5f, 0}));
    for (const auto& v : mesh.vertices) {
        VZ_SkinRecord skin{};
        skin.iInfluences = 1;
        skin.auBones[0] = v.vPosition.y > 0.0f ? 1 : 0;
        skin.afWeights[0] = 1.0f;
        skin.vPosition = v.vPosition;
        skin.vNormal = v.vNormal;
        mesh.skin.push_back(skin);
    }
    return mesh;
}

}  // namespace VZR::ModelTest
