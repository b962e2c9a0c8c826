// The fixed-size records shared by the model files, the model meshes and the skinned
// hierarchy, with their byte layouts. Every number is little-endian; the records are read and
// written by copying their bytes, so their sizes and field offsets are checked here.
//
//   Face (8)            Bone (76)                       Skin (48)
//   0  index a (u16)    0  unused (u16)                 0  influence count (i32)
//   2  index b (u16)    2  parent index (i16)           4  four bone indices (u8)
//   4  index c (u16)    4  name, 32 narrow chars        8  normal (3 floats)
//   6  material (u16)   36 offset from parent (3 f)     20 four blend weights
//                       48 bind rotation x, y, z, w     36 position (3 floats)
//                       64 bind position (3 floats)
//
//   Named point (44): name, 32 narrow characters; position (3 floats).
//
//   Skinned vertex (72): position (3 floats), blend weights 1 to 3, four bone index bytes,
//   normal, u, v, tangent (3 floats), binormal (3 floats). The skinning vertex buffers hold
//   these with the format kSkinnedVertexFVF.
//
// Plain values; any thread.
#pragma once

#include <bit>
#include <cstddef>
#include <type_traits>

#include "VZTypes.h"
#include "foundation/VZ_Quaternion.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

static_assert(std::endian::native == std::endian::little, "model records are copied as little-endian bytes");

struct VZ_FaceRecord {
    WORD awIndex[3];
    WORD wMaterial;  // index into the mesh's diffuse textures (sign-extended where read)
};

struct VZ_BoneRecord {
    WORD wUnused;
    SHORT sParent;  // negative, or not below the bone count: a root bone
    char szName[32];
    VZ_Vector3 vOffset;
    VZ_Quaternion qBindRotation;
    VZ_Vector3 vBindPosition;
};

struct VZ_SkinRecord {
    INT iInfluences;
    BYTE auBones[4];
    VZ_Vector3 vNormal;
    float afWeights[4];
    VZ_Vector3 vPosition;
};

struct VZ_NamedPoint {
    char szName[32];
    VZ_Vector3 vPosition;
};

struct VZ_SkinnedVertex {
    VZ_Vector3 vPosition;
    float afWeights[3];
    BYTE auBones[4];
    VZ_Vector3 vNormal;
    float fU, fV;
    VZ_Vector3 vTangent;
    VZ_Vector3 vBinormal;
};

// XYZB4 | LASTBETA_UBYTE4 | NORMAL | TEX3, sets 1 and 2 of three floats.
constexpr DWORD kSkinnedVertexFVF = 0x14131C;
constexpr UINT kSkinnedVertexStride = 72;

static_assert(sizeof(VZ_FaceRecord) == 8);
static_assert(sizeof(VZ_BoneRecord) == 76 && offsetof(VZ_BoneRecord, qBindRotation) == 48 &&
              offsetof(VZ_BoneRecord, vBindPosition) == 64);
static_assert(sizeof(VZ_SkinRecord) == 48 && offsetof(VZ_SkinRecord, afWeights) == 20 &&
              offsetof(VZ_SkinRecord, vPosition) == 36);
static_assert(sizeof(VZ_NamedPoint) == 44);
static_assert(sizeof(VZ_SkinnedVertex) == kSkinnedVertexStride && offsetof(VZ_SkinnedVertex, auBones) == 24 &&
              offsetof(VZ_SkinnedVertex, fU) == 40 && offsetof(VZ_SkinnedVertex, vBinormal) == 60);
static_assert(std::is_trivially_copyable_v<VZ_BoneRecord> && std::is_trivially_copyable_v<VZ_SkinRecord> &&
              std::is_trivially_copyable_v<VZ_SkinnedVertex>);

}  // namespace VZR
