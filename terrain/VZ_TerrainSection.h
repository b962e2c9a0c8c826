// The terrain sections of the course file: the current section 0x01EAA20F (written and read)
// and the older section 0xD7D09169 (read only). The course's section writer and readers
// (VZ_BaseWorld::WriteTerrain, ReadTerrain, ReadTerrainOld) are these calls.
//
//   current section                              older section
//   0   section header (12 bytes)                0   section header (12 bytes)
//   12  root corners NW, NE, SE, SW, centre:     12  root corners as in the current section
//       x, y, z floats, 60 bytes                 72  split bitstream, n 32-bit words
//   72  node records, depth first from the       72 + 4n  every other vertex height once,
//       root (VZ_QTNode::WriteVertices)                   in the order of ownership
//
// All numbers little-endian. x and z of every vertex below the root follow from the root's
// corners and the shape of the tree.
//
// Outside bytes are never trusted: the readers are bounded by the section's length, so a
// section cut short or a record that runs past the end fails the load; the root's corners must
// form the axis-aligned square (or rectangle) the tree is built on, with the centre at its
// middle, no wider or deeper than kMaxExtent (every grid laid over the terrain stays bounded),
// and every value must be a finite number; refinement stops at level 31 and at the
// node budget. A failed read frees everything it built and gives no root. A section holding
// only its header (written for a course without terrain) reads as no terrain.
//
// Thread: main thread, inside the course's load or save.
#pragma once

#include "VZTypes.h"

namespace VZR {
class VZ_FileStream;
class VZ_LoadProgress;
class VZ_QTNode;

class VZ_TerrainSection {
public:
    static constexpr DWORD kSectionID = 0x01EAA20F;
    static constexpr DWORD kOldSectionID = 0xD7D09169;
    // The widest terrain a course may have, in metres: far beyond any course's drawing, which
    // the editor centres on the origin.
    static constexpr float kMaxExtent = 16384.0f;

    // Writes the current section at the stream's position: header, corners and node records,
    // then patches the length and returns to the end. Without a root only the 12-byte header
    // is written and iWritten is 0, else 1. False when a write failed. The caller clears the
    // height layer's terrain-changed flag.
    static bool Write(VZ_FileStream& xStream, const VZ_QTNode* pxRoot, INT& iWritten);

    // Read the body of a section whose header the container has just read: the stream stands
    // right after the header and the section ends at dwSectionEnd (absolute offset). On success
    // pxRoot is the new tree, or null for a header-only section; on failure pxRoot is null and
    // nothing is left allocated. The progress stages are shown when pxProgress is given. With
    // bLeaveNormals the new tree's normals are left to the caller (RefreshAllNormals, which a
    // VZ_QTNormalsJob can run while the load reads on).
    static bool Read(VZ_FileStream& xStream, DWORD dwSectionEnd, VZ_LoadProgress* pxProgress, VZ_QTNode*& pxRoot,
                     bool bLeaveNormals = false);
    static bool ReadOld(VZ_FileStream& xStream, DWORD dwSectionEnd, VZ_LoadProgress* pxProgress, VZ_QTNode*& pxRoot,
                        bool bLeaveNormals = false);

    // Frees a whole tree: its subtree, then the root node.
    static void FreeTree(VZ_QTNode* pxRoot);
};
}  // namespace VZR
