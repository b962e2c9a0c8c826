// Terrain quadtree: the node records of the course file's terrain sections.
//
// Current section, one record per node, depth first (children 0 to 3):
//   kind 4 (root)  centre, NW, NE, SE, SW heights   then 1 byte: 1 split, 0 leaf   21 bytes
//   kind 0 and 2   centre, NE, SW                   the same byte                  13 bytes
//   kind 1 and 3   centre, NW, SE                   the same byte                  13 bytes
// A child's two corners are the parent's edge midpoints it touches; its other corners were
// written with the parent. Heights are little-endian 32-bit floats.
//
// Older section: one split bit per node (depth first), then every vertex height once, in the
// order of ownership (ReadHeights).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/VZ_BitReader.h"
#include "foundation/VZ_FileStream.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTSectionCursor.h"

namespace VZR {
namespace {
struct RecordLayout {
    int iCount;
    int aiSlots[5];
};

const RecordLayout& LayoutOf(int iKind)
{
    static constexpr RecordLayout kRoot = {5, {VZ_QT_CENTRE, VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW}};
    static constexpr RecordLayout kEvenChild = {3, {VZ_QT_CENTRE, VZ_QT_NE, VZ_QT_SW}};
    static constexpr RecordLayout kOddChild = {3, {VZ_QT_CENTRE, VZ_QT_NW, VZ_QT_SE}};
    if (iKind == 4) return kRoot;
    return (iKind & 1) ? kOddChild : kEvenChild;
}

void PutFloat(BYTE* puAt, float f)
{
    uint32_t uBits;
    std::memcpy(&uBits, &f, sizeof uBits);
    puAt[0] = BYTE(uBits);
    puAt[1] = BYTE(uBits >> 8);
    puAt[2] = BYTE(uBits >> 16);
    puAt[3] = BYTE(uBits >> 24);
}
}  // namespace

bool VZ_QTNode::WriteVertices(VZ_FileStream& xStream, int iKind) const
{
    const RecordLayout& xLayout = LayoutOf(iKind);
    BYTE auRecord[21];
    for (int i = 0; i < xLayout.iCount; ++i) {
        // A height the reader would refuse is never written: the file must open again.
        const float fHeight = Corner(xLayout.aiSlots[i]).y;
        if (!std::isfinite(fHeight)) return false;
        const float fMax = VZ_QTSectionCursor::kMaxMagnitude;
        PutFloat(auRecord + 4 * i, fHeight > fMax ? fMax : fHeight < -fMax ? -fMax : fHeight);
    }
    const DWORD dwSize = static_cast<DWORD>(4 * xLayout.iCount + 1);
    auRecord[dwSize - 1] = HasChildren() ? 1 : 0;
    if (xStream.Write(auRecord, dwSize) != dwSize) return false;
    if (!HasChildren()) return true;
    for (int i = 0; i < 4; ++i) {
        if (!m_apxChildren[i]->WriteVertices(xStream, i)) return false;
    }
    return true;
}

bool VZ_QTNode::ReadVertices(VZ_QTSectionCursor& xCursor, int iKind)
{
    const RecordLayout& xLayout = LayoutOf(iKind);
    float afHeights[5];
    BYTE uSplit = 0;
    if (!xCursor.ReadRecord(afHeights, xLayout.iCount, uSplit)) return false;
    for (int i = 0; i < xLayout.iCount; ++i) m_apxVertices[xLayout.aiSlots[i]]->m_vPosition.y = afHeights[i];
    if (uSplit == 0) return true;
    // A neighbour's balancing may have split the node already: then this only finds it split.
    if (!Split(xCursor.NodeBudget())) {
        // At the deepest level the split is refused and no children's records follow; anything
        // else (the node budget spent, the pools dry) fails the load.
        return m_sLevel >= kMaxLevel ? true : xCursor.Fail();
    }
    for (int i = 0; i < 4; ++i) {
        if (!m_apxChildren[i]->ReadVertices(xCursor, i)) return false;
    }
    return true;
}

bool VZ_QTNode::ReadSplits(VZ_BitReader& xBits, VZ_QTSectionCursor& xCursor)
{
    int iBit = 0;
    if (!xCursor.ReadBit(xBits, iBit)) return false;
    if (iBit == 0) return true;
    if (!xCursor.ClaimSplit()) return false;
    if (!Split(xCursor.NodeBudget())) return m_sLevel >= kMaxLevel ? true : xCursor.Fail();
    for (VZ_QTNode* pxChild : m_apxChildren) {
        if (!pxChild->ReadSplits(xBits, xCursor)) return false;
    }
    return true;
}

bool VZ_QTNode::ReadHeights(VZ_QTSectionCursor& xCursor)
{
    // The vertex at the middle of each edge: this node's child's corner, or the neighbour's.
    static constexpr int kOwnChild[4][2] = {{0, VZ_QT_NE}, {1, VZ_QT_SE}, {2, VZ_QT_SW}, {3, VZ_QT_NW}};
    static constexpr int kNeighbourChild[4][2] = {{3, VZ_QT_SE}, {0, VZ_QT_SW}, {1, VZ_QT_NW}, {2, VZ_QT_NE}};

    if (!xCursor.ReadFloats(&m_apxVertices[VZ_QT_CENTRE]->m_vPosition.y, 1)) return false;
    for (int iDirection = 0; iDirection < 4; ++iDirection) {
        const VZ_QTNode* pxNeighbour = m_apxNeighbours[iDirection];
        const bool bOwns =
            !pxNeighbour || pxNeighbour->m_sLevel < m_sLevel ||
            (pxNeighbour->m_sLevel == m_sLevel && (iDirection == VZ_QT_EAST || iDirection == VZ_QT_SOUTH));
        if (!bOwns) continue;
        VZ_QTVertex* pxMidpoint = nullptr;
        if (HasChildren())
            pxMidpoint = m_apxChildren[kOwnChild[iDirection][0]]->m_apxVertices[kOwnChild[iDirection][1]];
        else if (pxNeighbour && pxNeighbour->HasChildren())
            pxMidpoint = pxNeighbour->m_apxChildren[kNeighbourChild[iDirection][0]]
                             ->m_apxVertices[kNeighbourChild[iDirection][1]];
        if (pxMidpoint && !xCursor.ReadFloats(&pxMidpoint->m_vPosition.y, 1)) return false;
    }
    if (!HasChildren()) return true;
    for (VZ_QTNode* pxChild : m_apxChildren) {
        if (!pxChild->ReadHeights(xCursor)) return false;
    }
    return true;
}
}  // namespace VZR
