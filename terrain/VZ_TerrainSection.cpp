/*
 * Turns a terrain quadtree into a section of the course file and back. Both readers share one
 * path: the five root corners are read and checked, the tree below is filled from the section
 * through a bounded cursor, and heights and then normals are derived from the result. They differ
 * only in the middle, where the current section holds combined node records and the older one a
 * split bitstream followed by heights. The caller's root pointer is set only once a tree is
 * complete, and failures after the root exists free the partial tree.
 */
#include "terrain/VZ_TerrainSection.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/VZ_BitReader.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTSectionCursor.h"

namespace VZR {
namespace {
// Five corners of three 4-byte floats: 60 bytes.
constexpr DWORD kCornerBytes = 5 * 12;
// Root corner order in the section: NW, NE, SE, SW, centre (the slot order).
constexpr int kCornerSlots[5] = {VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW, VZ_QT_CENTRE};

// Pushes a stage of the loading dialog for the length of a read.
class ProgressStage {
public:
    // A null progress is allowed and makes every call here do nothing.
    ProgressStage(VZ_LoadProgress* pxProgress, int iSteps) : m_pxProgress(pxProgress)
    {
        if (m_pxProgress) m_pxProgress->BeginStage(iSteps);
    }
    // Ending the stage here closes it on every return path of a reader, including the failures.
    ~ProgressStage()
    {
        if (m_pxProgress) m_pxProgress->EndStage();
    }
    // A copy would end the same stage twice.
    ProgressStage(const ProgressStage&) = delete;
    ProgressStage& operator=(const ProgressStage&) = delete;
    void Message(const char* pszText)
    {
        if (m_pxProgress) m_pxProgress->SetMessage(pszText);
    }

private:
    VZ_LoadProgress* m_pxProgress;
};

// Stores the float's bits lowest byte first whatever the host's byte order: 1.0f is 0x3F800000 and
// is written as 00 00 80 3F.
void SectionPutFloat(BYTE* puAt, float f)
{
    uint32_t uBits;
    std::memcpy(&uBits, &f, sizeof uBits);
    for (int i = 0; i < 4; ++i) puAt[i] = BYTE(uBits >> (8 * i));
}

// The corners must be the square (or rectangle) the tree divides: west corners on one x, east on
// another to their east, north on one z, south on another to their south, the centre halfway;
// at most kMaxExtent across each way.
bool CornersFormTree(const VZ_Vector3 avCorner[5])
{
    const VZ_Vector3& vNW = avCorner[0];
    const VZ_Vector3& vNE = avCorner[1];
    const VZ_Vector3& vSE = avCorner[2];
    const VZ_Vector3& vSW = avCorner[3];
    const VZ_Vector3& vC = avCorner[4];
    // The comparisons are exact, with no tolerance, and a NaN fails them. Corners at -512 and 512
    // pass with a centre of (512 + -512) * 0.5 = 0 and a width of 1024. z grows to the north, so
    // the south edge must have the smaller z.
    return vNW.x == vSW.x && vNE.x == vSE.x && vNW.x < vNE.x && vNW.z == vNE.z && vSW.z == vSE.z && vSW.z < vNW.z &&
           vC.x == (vNE.x + vSW.x) * 0.5f && vC.z == (vNE.z + vSW.z) * 0.5f &&
           vNE.x - vNW.x <= VZ_TerrainSection::kMaxExtent && vNW.z - vSW.z <= VZ_TerrainSection::kMaxExtent;
}

// Message "Reading QT corners": a root node with the five corner vertices as stored.
VZ_QTNode* ReadRoot(VZ_QTSectionCursor& xCursor)
{
    VZ_Vector3 avCorner[5];
    for (VZ_Vector3& vCorner : avCorner) {
        float afXYZ[3];
        if (!xCursor.ReadFloats(afXYZ, 3)) return nullptr;
        vCorner = VZ_Vector3(afXYZ[0], afXYZ[1], afXYZ[2]);
    }
    // Checked before anything is allocated, so a refusal here has nothing to free.
    if (!CornersFormTree(avCorner)) return nullptr;
    VZ_QTNode* pxRoot = VZ_QTNode::NewNode();
    if (!pxRoot) return nullptr;
    for (int i = 0; i < 5; ++i) {
        pxRoot->m_apxVertices[kCornerSlots[i]] = VZ_QTNode::NewVertex(avCorner[i]);
        if (!pxRoot->m_apxVertices[kCornerSlots[i]]) {
            VZ_QTNode::FreeNode(pxRoot);
            return nullptr;
        }
    }
    pxRoot->m_sLevel = 0;
    return pxRoot;
}

// Runs once all vertices are in place, heights first. With bLeaveNormals it stops before the
// normals, which the caller must then compute.
void FinishTree(VZ_QTNode* pxRoot, ProgressStage& xStage, bool bLeaveNormals)
{
    xStage.Message("Calculating QT variance");
    pxRoot->RecomputeHeights();
    if (bLeaveNormals) return;
    xStage.Message("Calculating QT normals");
    // Far larger than kMaxExtent allows a tree to be, so no node falls outside the refresh.
    const VZ_AABB xEverything(VZ_Vector3(-1e30f, -1e30f, -1e30f), VZ_Vector3(1e30f, 1e30f, 1e30f));
    pxRoot->RefreshNormals(xEverything, true);
}

// Logs the offset where reading stopped, frees the partial tree (null if there is none) and
// returns false, so a reader can fail in one statement.
bool Damaged(DWORD dwID, VZ_FileStream& xStream, VZ_QTNode* pxRoot)
{
    LogMessage(u"   Terrain section %08X is damaged or cut short (offset %u)\n", dwID, xStream.Tell());
    VZ_TerrainSection::FreeTree(pxRoot);
    return false;
}
}  // namespace

// Null is accepted. The subtree and root are freed separately only when FreeWholeTree reports
// false; the root goes last because the subtree is reached through it.
void VZ_TerrainSection::FreeTree(VZ_QTNode* pxRoot)
{
    if (!pxRoot || VZ_QTNode::FreeWholeTree(pxRoot)) return;
    VZ_QTNode::FreeSubtree(pxRoot);
    VZ_QTNode::FreeNode(pxRoot);
}

// Success with iWritten still 0 means a header-only section, which Read takes as no terrain. The
// start offset is kept because WriteSectionEnd needs it after the body is written.
bool VZ_TerrainSection::Write(VZ_FileStream& xStream, const VZ_QTNode* pxRoot, INT& iWritten)
{
    iWritten = 0;
    const DWORD dwStart = xStream.Tell();
    if (!FileSectionHeader(kSectionID).Write(&xStream)) return false;
    if (!pxRoot) return true;

    BYTE auCorners[kCornerBytes];
    for (int i = 0; i < 5; ++i) {
        const VZ_Vector3& vCorner = pxRoot->Corner(kCornerSlots[i]);
        for (float f : {vCorner.x, vCorner.y, vCorner.z}) {
            if (!std::isfinite(f) || std::fabs(f) > VZ_QTSectionCursor::kMaxMagnitude)
                return false;  // the reader would refuse it
        }
        SectionPutFloat(auCorners + 12 * i, vCorner.x);
        SectionPutFloat(auCorners + 12 * i + 4, vCorner.y);
        SectionPutFloat(auCorners + 12 * i + 8, vCorner.z);
    }
    if (xStream.Write(auCorners, kCornerBytes) != kCornerBytes || !pxRoot->WriteVertices(xStream, 4)) return false;
    // The height edits are in the file now.
    if (VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal()) pxLayer->ClearTerrainChanged();
    if (!WriteSectionEnd(&xStream, dwStart, kSectionID) || xStream.HasError()) return false;
    iWritten = 1;
    return true;
}

// The header must already be consumed, since the corners are read from the stream's current
// position.
bool VZ_TerrainSection::Read(VZ_FileStream& xStream, DWORD dwSectionEnd, VZ_LoadProgress* pxProgress,
                             VZ_QTNode*& pxRoot, bool bLeaveNormals)
{
    pxRoot = nullptr;
    VZ_QTSectionCursor xCursor(xStream, dwSectionEnd);
    // Only a stream standing exactly at the section's end counts as an empty section; anything
    // else must hold valid corners.
    if (xCursor.Remaining() == 0 && xStream.Tell() == dwSectionEnd) return true;  // header only: no terrain

    ProgressStage xStage(pxProgress, 5);
    xStage.Message("Reading QT corners");
    VZ_QTNode* pxTree = ReadRoot(xCursor);
    if (!pxTree) return Damaged(kSectionID, xStream, nullptr);
    xStage.Message("Loading QT");
    if (!pxTree->ReadVertices(xCursor, 4)) return Damaged(kSectionID, xStream, pxTree);
    FinishTree(pxTree, xStage, bLeaveNormals);
    pxRoot = pxTree;
    return true;
}

// The splits must come before the heights: they give the tree its shape, and the heights are
// stored without positions, in an order that follows from that shape.
bool VZ_TerrainSection::ReadOld(VZ_FileStream& xStream, DWORD dwSectionEnd, VZ_LoadProgress* pxProgress,
                                VZ_QTNode*& pxRoot, bool bLeaveNormals)
{
    pxRoot = nullptr;
    VZ_QTSectionCursor xCursor(xStream, dwSectionEnd);
    if (xCursor.Remaining() == 0 && xStream.Tell() == dwSectionEnd) return true;

    ProgressStage xStage(pxProgress, 6);
    xStage.Message("Reading QT corners");
    VZ_QTNode* pxTree = ReadRoot(xCursor);
    if (!pxTree) return Damaged(kOldSectionID, xStream, nullptr);
    xStage.Message("Loading QT split bitstream");
    VZ_BitReader xBits;
    xBits.SetStream(&xStream);
    xCursor.BeginBits();
    if (!pxTree->ReadSplits(xBits, xCursor)) return Damaged(kOldSectionID, xStream, pxTree);
    xStage.Message("Loading QT heights");
    if (!pxTree->ReadHeights(xCursor)) return Damaged(kOldSectionID, xStream, pxTree);
    FinishTree(pxTree, xStage, bLeaveNormals);
    pxRoot = pxTree;
    return true;
}
}  // namespace VZR
