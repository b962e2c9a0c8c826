// The byte layouts of the two model file formats, shared by the model manager's readers and the
// model writer (VZ_ModelWriter) so that both sides agree on one description. All numbers are
// little-endian; records are copied as bytes.
//
// Format 1: VZ_Obj1FileHeader, then each mesh: VZ_Obj1MeshHeader, [bone count, bones],
// texture names (260 bytes each), VZ_Obj1Vertex records, [skin records], group sizes (u32),
// faces.
//
// Format 2: VZ_ContainerFileHeader of the section container (magic, section count, first
// section offset, a word), then top-level sections; an object section is a 12-byte section
// header, VZ_Obj3SectionHead (tag "OBJ3", flags, 16 bytes kept), a 16-byte nested container
// header (magic, nested count, two words), then the nested sections.
#pragma once

#include <cstddef>
#include <cstring>

#include "VZTypes.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_Vector3.h"

namespace VZR::ModelFormat {

constexpr DWORD kMagicObj1 = 0x314F5A56;  // "VZO1"
constexpr DWORD kTagObj3 = 0x334A424F;    // "OBJ3"
constexpr DWORD kObjectSection = 0x20d39dc1;
constexpr size_t kNameSize = 260;

// Nested sections of an object section.
enum NestedSection : DWORD {
    kVertices = 0x4426EF42,
    kFaces = 0x10FE44E1,
    kBones = 0x04E888FD,
    kSkin = 0x056D3448,
    kTangentFrames = 0x900D89F6,
    kDiffuseTexture = 0xF9798DD3,
    kBumpTexture = 0xF59A355A,
    kSpecularTexture = 0xD2EDFCD1,
    kNamedPoints = 0xC8710AB0,
    kImpactSound = 0x367157F3,
    kAnimation = 0x50BB82FC,
    kPhysicsValues = 0x7175CB1A,
    kAlphaReference = 0xC61203DF,
};

// Object flags of format 2.
enum ObjectFlags : DWORD {
    kObjectSkinned = 0x4,
    kObjectNeverFaded = 0x8,
    kObjectNoShadow = 0x10,
};

struct VZ_Obj1FileHeader {
    DWORD dwMagic;
    DWORD dwUnused;
    DWORD dwFlags;
    DWORD dwMeshCount;
    char szSound[kNameSize];
};

struct VZ_Obj1MeshHeader {
    DWORD dwUnused0;
    DWORD dwSkinned;
    WORD wVertexCount;
    WORD wTextureCount;
    DWORD dwUnused1;
    DWORD dwGroupCount;
    BYTE abUnused2[16];
};

struct VZ_Obj1Vertex {
    VZ_Vector3 vPosition;
    VZ_Vector3 vNormal;
    float fU, fV;
    DWORD dwUnused;
};

struct VZ_Obj3Vertex {
    VZ_Vector3 vPosition;
    VZ_Vector3 vNormal;
    float fU, fV;
};

struct VZ_TangentFrame {
    VZ_Vector3 vTangent;
    VZ_Vector3 vBinormal;
};

struct VZ_Obj3SectionHead {
    DWORD dwTag;
    DWORD dwFlags;
    BYTE abKept[16];
};

// Nested sections with a count: the count at 12, records from 16. The animation section holds
// a wide name of 260 units at 12 and the block at 532; the physics section a byte count at 12.
constexpr size_t kNestedCountOffset = 12;
constexpr size_t kNestedRecordsOffset = 16;
constexpr size_t kAnimationBlockOffset = 12 + kNameSize * 2;

// A record of the image at p, copied out (the image need not be aligned).
template <class T> T ReadAt(const BYTE* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

static_assert(sizeof(VZ_Obj1FileHeader) == 276);
static_assert(sizeof(VZ_Obj1MeshHeader) == 36 && offsetof(VZ_Obj1MeshHeader, dwGroupCount) == 16);
static_assert(sizeof(VZ_Obj1Vertex) == 36);
static_assert(sizeof(VZ_Obj3Vertex) == 32);
static_assert(sizeof(VZ_TangentFrame) == 24);
static_assert(sizeof(VZ_Obj3SectionHead) == 24);
static_assert(kAnimationBlockOffset == 532);

}  // namespace VZR::ModelFormat
