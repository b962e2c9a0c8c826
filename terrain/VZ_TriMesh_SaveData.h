// VZ_TriMesh_SaveData: the saved record "TRIM" of a course triangle mesh, version 1, 60 bytes,
// one per mesh node in the course file's triangle-mesh section, followed by the mesh's data
// (VZ_TriMesh::Write).
//
//   offset  size  field
//   0       16    SaveChunkHeader (60, "TRIM", 1, copy of the word at 16)
//   16      4     origin x: the node's minimum x (float)
//   20      4     origin z: the node's minimum z (float)
//   24      4     extent: the node's width plus 0.5, truncated (int32)
//   28      4     A: vertices whose texture coordinates follow from a transform
//   32      4     surface groups
//   36      4     minimum vertex y (float; +1e30 for no vertices)
//   40      4     maximum vertex y (float; -1e30 for no vertices)
//   44      4     texture transforms
//   48      4     blend batches
//   52      4     B: vertices with explicit texture coordinates
//   56      4     overlay batches
//
// Owner: the mesh writer or the node walk that reads meshes. Thread: main.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {
class VZ_QTNode;

class VZ_TriMesh_SaveData : public VZ_SaveData {
public:
    static constexpr INT kSize = 60;
    static constexpr INT kVersion = 1;

    struct Payload {
        float fOriginX;
        float fOriginZ;
        INT iExtent;
        DWORD uTransformedVertices;
        DWORD uSurfaceGroups;
        float fMinY;
        float fMaxY;
        DWORD uTransforms;
        DWORD uBlendBatches;
        DWORD uExplicitVertices;
        DWORD uOverlayBatches;
    };
    static_assert(sizeof(Payload) == kSize - kHeaderSize, "TRIM payload is 44 bytes");

    // A zeroed payload.
    VZ_TriMesh_SaveData();
    // Origin and extent of the node's square; the rest 0.
    explicit VZ_TriMesh_SaveData(const VZ_QTNode& xNode);

    Payload m_xPayload{};

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xPayload); }
};
}  // namespace VZR
