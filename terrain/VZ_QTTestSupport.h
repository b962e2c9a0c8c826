// Helpers for the terrain quadtree's tests, benchmark and fuzz target: small trees, a checker
// of the tree's invariants, live counts of the pools, and the terrain sections as bytes.
// Not used by the game.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TerrainSection.h"

namespace VZR::QTTest {
// A single-leaf root from -fHalf to fHalf, flat at height fY.
inline VZ_QTNode* MakeLeafRoot(float fHalf, float fY = 0.0f)
{
    // The four corners and the centre each fill one slot, so CheckTree expects a use count of 1 on
    // all five. North is +z, which puts the NW corner at (-fHalf, fHalf).
    VZ_QTNode* pxRoot = VZ_QTNode::NewNode();
    pxRoot->m_apxVertices[VZ_QT_NW] = VZ_QTNode::NewVertex({-fHalf, fY, fHalf});
    pxRoot->m_apxVertices[VZ_QT_NE] = VZ_QTNode::NewVertex({fHalf, fY, fHalf});
    pxRoot->m_apxVertices[VZ_QT_SE] = VZ_QTNode::NewVertex({fHalf, fY, -fHalf});
    pxRoot->m_apxVertices[VZ_QT_SW] = VZ_QTNode::NewVertex({-fHalf, fY, -fHalf});
    pxRoot->m_apxVertices[VZ_QT_CENTRE] = VZ_QTNode::NewVertex({0.0f, fY, 0.0f});
    return pxRoot;
}

template <class T> int LiveCount(VZ_ObjectPool<T>& xPool)
{
    return xPool.LiveCount();
}

template <class Node, class Visit> void ForEachNode(Node* pxNode, const Visit& fnVisit)
{
    // Parents are visited before their children, and children in index order 0 to 3. Children are
    // looked up after the visit, so a visitor that splits a node has its new children visited too.
    fnVisit(pxNode);
    if (pxNode->HasChildren()) {
        for (Node* pxChild : pxNode->m_apxChildren) ForEachNode(pxChild, fnVisit);
    }
}

inline std::vector<const VZ_QTVertex*> DistinctVertices(const VZ_QTNode* pxRoot)
{
    // Neighbouring cells share vertices, so the map filters repeats. The result keeps the order of
    // first sight in the walk, which makes it the same for two walks of one unchanged tree.
    std::vector<const VZ_QTVertex*> apxOut;
    std::unordered_map<const VZ_QTVertex*, bool> xSeen;
    ForEachNode(pxRoot, [&](const VZ_QTNode* pxNode) {
        for (const VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
            if (!xSeen[pxVertex]) {
                xSeen[pxVertex] = true;
                apxOut.push_back(pxVertex);
            }
        }
    });
    return apxOut;
}

// Empty when the tree keeps every rule; otherwise what is wrong first.
inline std::string CheckTree(const VZ_QTNode* pxRoot)
{
    // Directions run north, east, south, west as 0 to 3, so the opposite of d is (d + 2) % 4.
    // Children run NW, NE, SE, SW.
    static constexpr int kOpposite[4] = {2, 3, 0, 1};
    // For each direction: the child of a neighbour touching the edge (two of them).
    static constexpr int kTouching[4][2] = {{3, 2}, {0, 3}, {0, 1}, {1, 2}};
    std::string sError;
    std::unordered_map<const VZ_QTVertex*, int> xReferences;
    // Keyed by x and z without the height: cells meeting at a point must share one vertex, even if
    // two separate ones happened to have equal heights.
    std::map<std::pair<float, float>, const VZ_QTVertex*> xByPlace;
    const VZ_Vector3 vRootSW = pxRoot->Corner(VZ_QT_SW);
    const VZ_Vector3 vRootNE = pxRoot->Corner(VZ_QT_NE);
    // Later faults are dropped because one broken link tends to set off several other checks. The
    // south-west corner and level in the text identify the node.
    auto fnFail = [&](const std::string& sWhat, const VZ_QTNode* pxNode) {
        if (sError.empty())
            sError = sWhat + " at level " + std::to_string(pxNode->m_sLevel) + " (" +
                     std::to_string(pxNode->Corner(VZ_QT_SW).x) + ", " + std::to_string(pxNode->Corner(VZ_QT_SW).z) +
                     ")";
    };
    ForEachNode(pxRoot, [&](const VZ_QTNode* pxNode) {
        for (const VZ_QTVertex* pxVertex : pxNode->m_apxVertices) {
            if (!pxVertex) return fnFail("null vertex", pxNode);
            // Counts slots, not nodes, to match the meaning of m_iUseCount; the totals are
            // compared after the walk.
            ++xReferences[pxVertex];
            auto xKey = std::make_pair(pxVertex->m_vPosition.x, pxVertex->m_vPosition.z);
            auto [it, bNew] = xByPlace.emplace(xKey, pxVertex);
            if (!bNew && it->second != pxVertex) fnFail("two vertices at one place", pxNode);
        }
        const int iChildren = (pxNode->m_apxChildren[0] != nullptr) + (pxNode->m_apxChildren[1] != nullptr) +
                              (pxNode->m_apxChildren[2] != nullptr) + (pxNode->m_apxChildren[3] != nullptr);
        if (iChildren != 0 && iChildren != 4) fnFail("some children missing", pxNode);
        if (pxNode->m_sLevel > VZ_QTNode::kMaxLevel) fnFail("too deep", pxNode);
        if (pxNode->HasChildren()) {
            for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) {
                if (pxChild->m_sLevel != pxNode->m_sLevel + 1) fnFail("child level", pxNode);
            }
            // Two samples stand for the sharing rule: child 0 keeps the parent's NW corner, and
            // child 2, the south-east one, has the parent's centre as its NW corner.
            if (pxNode->m_apxChildren[0]->m_apxVertices[VZ_QT_NW] != pxNode->m_apxVertices[VZ_QT_NW] ||
                pxNode->m_apxChildren[2]->m_apxVertices[VZ_QT_NW] != pxNode->m_apxVertices[VZ_QT_CENTRE])
                fnFail("corners not handed down", pxNode);
        }
        const VZ_Vector3 vSW = pxNode->Corner(VZ_QT_SW);
        const VZ_Vector3 vNE = pxNode->Corner(VZ_QT_NE);
        // Exact float comparison is intended: a node on the rim must have the very coordinates of
        // the root's corners there.
        const bool abOnBoundary[4] = {vNE.z == vRootNE.z, vNE.x == vRootNE.x, vSW.z == vRootSW.z, vSW.x == vRootSW.x};
        for (int d = 0; d < 4; ++d) {
            const VZ_QTNode* pxNeighbour = pxNode->m_apxNeighbours[d];
            if (!pxNeighbour) {
                if (!abOnBoundary[d]) fnFail("missing neighbour", pxNode);
                continue;
            }
            if (abOnBoundary[d]) fnFail("neighbour beyond the boundary", pxNode);
            const VZ_Vector3 vNSW = pxNeighbour->Corner(VZ_QT_SW);
            const VZ_Vector3 vNNE = pxNeighbour->Corner(VZ_QT_NE);
            // The facing sides must lie on one line, and the neighbour's side must cover the
            // node's whole side. A node spanning x 0 to 8 may have a northern neighbour spanning 0
            // to 16, but not one spanning 4 to 12.
            const bool bAdjacent = (d == 0 && vNSW.z == vNE.z && vNSW.x <= vSW.x && vNNE.x >= vNE.x) ||
                                   (d == 1 && vNSW.x == vNE.x && vNSW.z <= vSW.z && vNNE.z >= vNE.z) ||
                                   (d == 2 && vNNE.z == vSW.z && vNSW.x <= vSW.x && vNNE.x >= vNE.x) ||
                                   (d == 3 && vNNE.x == vSW.x && vNSW.z <= vSW.z && vNNE.z >= vNE.z);
            if (!bAdjacent) fnFail("neighbour not adjacent", pxNode);
            // A link leads to a node of the same level or a coarser one. At the same level it must
            // be mutual; a coarser neighbour must be a leaf, since otherwise the link should have
            // moved down to its child.
            if (pxNeighbour->m_sLevel > pxNode->m_sLevel) fnFail("neighbour finer than the node", pxNode);
            else if (pxNeighbour->m_sLevel == pxNode->m_sLevel) {
                if (pxNeighbour->m_apxNeighbours[kOpposite[d]] != pxNode)
                    fnFail("neighbour does not link back", pxNode);
            } else if (pxNeighbour->HasChildren()) fnFail("coarser neighbour with children", pxNode);
            if (!pxNode->HasChildren()) {
                // The limit applies to leaves: a level 5 leaf may border a level 4 leaf but not a
                // level 3 one.
                if (pxNeighbour->m_sLevel < pxNode->m_sLevel - 1) fnFail("leaves two levels apart", pxNode);
                if (pxNeighbour->HasChildren() && pxNeighbour->m_sLevel == pxNode->m_sLevel) {
                    // The same limit seen from the coarse side. The neighbour may be split once,
                    // but its two children along the shared edge must be leaves. For a northern
                    // neighbour those are children 3 and 2, its southern pair.
                    for (int iTouch : kTouching[d]) {
                        if (pxNeighbour->m_apxChildren[iTouch]->HasChildren())
                            fnFail("finer leaves two levels apart", pxNode);
                    }
                }
            }
        }
    });
    // A count above the slots found means a vertex that would not return to the pool when the tree
    // is freed; a count below means one released while still in use. The map has no fixed order,
    // so which bad vertex is reported can vary.
    for (const auto& [pxVertex, iCount] : xReferences) {
        if (pxVertex->m_iUseCount != iCount) {
            if (sError.empty())
                sError = "use count " + std::to_string(pxVertex->m_iUseCount) + " for " + std::to_string(iCount) +
                         " references";
        }
    }
    return sError;
}

// A scratch file per process and name.
inline std::string ScratchPath(const std::string& sName)
{
    // The process id keeps test programs running side by side apart. Within one process, the same
    // name gives the same file.
    return (std::filesystem::temp_directory_path() / ("vz_terrain_" + std::to_string(::getpid()) + "_" + sName))
        .string();
}

inline std::vector<BYTE> ReadFileBytes(const std::string& sPath)
{
    // An empty result stands for a missing file as well as an empty one.
    std::vector<BYTE> auBytes;
    std::FILE* pFile = std::fopen(sPath.c_str(), "rb");
    if (!pFile) return auBytes;
    BYTE auChunk[65536];
    size_t uGot;
    while ((uGot = std::fread(auChunk, 1, sizeof auChunk, pFile)) > 0)
        auBytes.insert(auBytes.end(), auChunk, auChunk + uGot);
    std::fclose(pFile);
    return auBytes;
}

inline bool WriteFileBytes(const std::string& sPath, const BYTE* puData, size_t uSize)
{
    std::FILE* pFile = std::fopen(sPath.c_str(), "wb");
    if (!pFile) return false;
    const bool bOk = uSize == 0 || std::fwrite(puData, 1, uSize, pFile) == uSize;
    // fclose stands first so that the file is closed even after a short write. It also flushes
    // buffered data, so a full disk may show up only here.
    return std::fclose(pFile) == 0 && bOk;
}

// The current section of the tree as bytes, written through the file stream.
inline std::vector<BYTE> SectionBytes(const VZ_QTNode* pxRoot, const std::string& sScratch)
{
    VZ_FileStream xStream;
    INT iWritten = 0;
    if (!xStream.OpenWrite(Platform::ToUtf16(sScratch).c_str()) ||
        !VZ_TerrainSection::Write(xStream, pxRoot, iWritten) || !xStream.Close())
        return {};
    // The stream has been closed by now, so the file is complete when it is read back.
    std::vector<BYTE> auBytes = ReadFileBytes(sScratch);
    std::remove(sScratch.c_str());
    return auBytes;
}

// Reads a whole section (header included) from the bytes as the course loader would: the
// header through the container's reader, then the terrain reader for its identifier.
inline bool ReadSection(const std::vector<BYTE>& auBytes, const std::string& sScratch, VZ_QTNode*& pxRoot)
{
    // Cleared first, so the caller does not see an old pointer when the file cannot be written or
    // opened, or the identifier is neither of the two known ones.
    pxRoot = nullptr;
    if (!WriteFileBytes(sScratch, auBytes.data(), auBytes.size())) return false;
    VZ_FileStream xStream;
    bool bOk = false;
    if (xStream.OpenRead(Platform::ToUtf16(sScratch).c_str())) {
        FileSectionHeader xHeader;
        if (xHeader.Read(&xStream)) {
            if (xHeader.dwID == VZ_TerrainSection::kSectionID)
                bOk = VZ_TerrainSection::Read(xStream, xHeader.dwLength, nullptr, pxRoot);
            else if (xHeader.dwID == VZ_TerrainSection::kOldSectionID)
                bOk = VZ_TerrainSection::ReadOld(xStream, xHeader.dwLength, nullptr, pxRoot);
        }
        xStream.Close();
    }
    std::remove(sScratch.c_str());
    return bOk;
}

inline void PutWord(std::vector<BYTE>& auBytes, DWORD dwValue)
{
    // Lowest byte first on any host: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) auBytes.push_back(BYTE(dwValue >> (8 * i)));
}

inline void PutFloat(std::vector<BYTE>& auBytes, float f)
{
    DWORD dwBits;
    std::memcpy(&dwBits, &f, 4);
    PutWord(auBytes, dwBits);
}

// A section header and the five corners of a root from -fHalf to fHalf at height 0.
inline std::vector<BYTE> SectionStart(DWORD dwID, float fHalf)
{
    std::vector<BYTE> auBytes;
    PutWord(auBytes, kFileSectionMagic);
    PutWord(auBytes, dwID);
    PutWord(auBytes, 0);  // length, patched by FinishSection
    // Same corner order as MakeLeafRoot: NW, NE, SE, SW, centre. With the 12 header bytes, the 15
    // floats bring the start to 72 bytes.
    const float afCorners[5][3] = {
        {-fHalf, 0, fHalf}, {fHalf, 0, fHalf}, {fHalf, 0, -fHalf}, {-fHalf, 0, -fHalf}, {0, 0, 0}};
    for (const auto& afCorner : afCorners) {
        for (float f : afCorner) PutFloat(auBytes, f);
    }
    return auBytes;
}

inline void FinishSection(std::vector<BYTE>& auBytes)
{
    // The length includes the 12-byte header, so a bare SectionStart gets 72. Call this after the
    // last byte is appended, and only on a buffer that begins with a header, because offset 8 is
    // overwritten.
    const DWORD dwLength = static_cast<DWORD>(auBytes.size());
    std::memcpy(auBytes.data() + 8, &dwLength, 4);
}
}  // namespace VZR::QTTest
