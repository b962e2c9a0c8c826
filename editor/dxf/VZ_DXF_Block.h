// One block of the BLOCKS section: its header groups, the groups of its ENDBLK record, and the
// entities defined in it, which INSERT entities place in the drawing.
//
// After reading, the drawing links the blocks (VZ_DXF_Document::LinkBlocks): an INSERT whose
// block would reach itself again, or lie too deep, loses its block, and every block learns how
// many segments, points and face triangles its entities give in all, capped so that no sum can
// overflow. The counts are then fixed, since nothing changes a drawing after it is read.
//
// Owner: the drawing's block list; the block owns its entities. Thread: main.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_DXF_BaseDrawingEntity;
class VZ_DXF_PointBuffer;
struct VZ_DXF_Placement;

class VZ_DXF_Block {
public:
    static constexpr int kNameSize = 64;
    static constexpr int kOwnerSize = 32;

    VZ_DXF_Block();
    ~VZ_DXF_Block();
    VZ_DXF_Block(const VZ_DXF_Block&) = delete;
    VZ_DXF_Block& operator=(const VZ_DXF_Block&) = delete;

    DWORD m_dwEndHandle = 0;                                             // ENDBLK group 5
    char m_szEndOwner[kOwnerSize] = {};                                  // ENDBLK group 330
    char m_szEndLayer[kNameSize] = {};                                   // ENDBLK group 8
    DWORD m_dwHandle = 0;                                                // BLOCK group 5
    char m_szName[kNameSize] = {};                                       // group 2
    DWORD m_dwNameKey = 0;                                               // DXFNameKey of the name, set as it is read
    char m_szSecondName[kNameSize] = {};                                 // group 3
    char m_szOwner[kOwnerSize] = {};                                     // group 330
    char m_szLayer[kNameSize] = {};                                      // group 8
    char m_szXrefPath[kNameSize] = {};                                   // group 1
    int m_iFlags = 0;                                                    // group 70
    int m_iGroup71 = 0;                                                  // group 71
    VZ_Vector3 m_vBasePoint{0, 0, 0};                                    // groups 10/20/30; kept, not applied by INSERT
    std::vector<std::unique_ptr<VZ_DXF_BaseDrawingEntity>> m_xEntities;  // in file order

    // Sums over every entity of the block (an INSERT among them gives its whole block).
    size_t CountLineVertices() const { return m_uSegmentCount; }
    size_t CountSecondVertices() const { return m_uPointCount; }
    size_t CountFaceTriangles() const { return m_uTriangleCount; }
    // Every entity's segments, or points, or face triangles, each entity placed by the
    // placement, in block order; stops once the buffer is full.
    void EmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const;
    void EmitSecondVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const;
    void EmitFaceTriangles(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement, float drawingScale) const;

private:
    friend class VZ_DXF_Document;

    // Set by VZ_DXF_Document::LinkBlocks.
    int m_iLinkState = 0;   // 0 not visited, 1 being linked, 2 linked
    int m_iNestHeight = 0;  // 0 without INSERTs, else 1 + the highest inserted block's
    size_t m_uSegmentCount = 0;
    size_t m_uPointCount = 0;
    size_t m_uTriangleCount = 0;
};

}  // namespace VZR
