/*
 * Turns overlapping painted outlines into triangles that follow the terrain, one mesh per node,
 * and streams the meshes out and back in. BuildNodeMesh walks down to nodes of the mesh size, and
 * CutNode clips the outlines square by square from there. ClipToNode narrows the list at each
 * level, and CutLeaf settles what hides what on a leaf. List order is drawing order and has to
 * survive each step, because the covering shortcut and the leaf cut both depend on it.
 * ReadNodeMeshes repeats the writer's walk, passing the current record header, remaining count and
 * byte budget along by reference.
 */
#include "features/VZ_AreaMeshBuilder.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "features/VZ_BlendLine.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformSystem.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TriMesh.h"
#include "terrain/VZ_TriMesh_SaveData.h"

namespace VZR {
namespace {
// Clipped pieces below this area are dropped as slivers.
constexpr float kMinPieceArea = 0.000001f;
// Slack on each axis when a clipped corner is matched with a node corner, since clipping can leave
// rounding differences.
constexpr float kCornerTolerance = 0.0001f;

// Blend lines and overlays are drawn over what lies below them and hide nothing.
bool DrawnOver(const VZ_Entity* pxOwner)
{
    return pxOwner && (pxOwner->GetType() == VZ_ENTITY_TYPE_BLEND_LINE || pxOwner->GetType() == VZ_ENTITY_TYPE_OVERLAY);
}

VZ_OutlineVertex OutlineVertex(const VZ_QTVertex& xVertex)
{
    VZ_OutlineVertex x{};
    x.position = xVertex.m_vPosition;
    x.normal = xVertex.m_vNormal;
    return x;
}

// The corners run in the same slot order that CoversSquare steps through. All four corner vertices
// must exist.
VZ_OutlinePolygon NodeSquare(const VZ_QTNode& xNode)
{
    VZ_OutlinePolygon xSquare;
    for (int iSlot : {VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW})
        xSquare.m_xVertices.push_back(OutlineVertex(*xNode.m_apxVertices[iSlot]));
    return xSquare;
}

// The piece is exactly the node's square: its four corners in cyclic order from any corner.
bool CoversSquare(const VZ_OutlinePolygon& xPiece, const VZ_QTNode& xNode)
{
    // A full square with an extra vertex on an edge fails here too; it is then cut like any other
    // piece instead of taking the shortcut.
    if (xPiece.m_xVertices.size() != 4) return false;
    const int aiSlots[4] = {VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW};
    // A piece that starts at the south-east corner matches at iStart 2, where it is compared with
    // SE, SW, NW, NE. Only this direction of travel is tried, so a square running the other way
    // matches no start.
    for (int iStart = 0; iStart < 4; ++iStart) {
        bool bAll = true;
        for (int k = 0; k < 4 && bAll; ++k) {
            const VZ_Vector3& p = xPiece.m_xVertices[k].position;
            const VZ_Vector3& c = xNode.Corner(aiSlots[(iStart + k) % 4]);
            // Height is left out: the outline lies over the terrain, and only its x and z decide
            // coverage.
            bAll = std::fabs(p.x - c.x) <= kCornerTolerance && std::fabs(p.z - c.z) <= kCornerTolerance;
        }
        if (bAll) return true;
    }
    return false;
}

VZ_TriMeshCorner Corner(const VZ_OutlineVertex& x)
{
    return {x.position, x.normal, x.u, x.v};
}

// Takes positions and normals straight from the tree's vertices, so the triangles lie on the
// terrain surface and not on the outline's own heights.
void AddFan(const VZ_QTNode& xNode, VZ_OutlineTriangleSet& xSet)
{
    std::vector<std::array<const VZ_QTVertex*, 3>> xFans;
    xNode.CollectLeafFans(xFans);
    for (const auto& xFan : xFans)
        xSet.AddTriangle(OutlineVertex(*xFan[0]), OutlineVertex(*xFan[1]), OutlineVertex(*xFan[2]));
}
}  // namespace

// xOut must not be the same vector as xAreas, because it is cleared before the areas are read.
void VZ_AreaMeshBuilder::ClipToNode(const VZ_QTNode& xNode, const std::vector<VZ_AreaPolygon>& xAreas,
                                    std::vector<VZ_AreaPolygon>& xOut)
{
    xOut.clear();
    const VZ_OutlinePolygon xSquare = NodeSquare(xNode);
    for (const VZ_AreaPolygon& xArea : xAreas) {
        VZ_AreaPolygon xPiece;
        xPiece.pxOwner = xArea.pxOwner;
        VZ_OutlinePolygon xSource;
        // Works on a copy, since the outline may have to be reversed while the caller's list stays
        // as it is for the sibling nodes.
        xSource.CopyFrom(xArea.xPolygon);
        if (xSource.GetWinding() == 2) xSource.Reverse();
        xSource.ClipAgainst(xSquare, xPiece.xPolygon);
        xPiece.xPolygon.RemoveDuplicates();
        // Tested after RemoveDuplicates, so an outline that only touches the square and collapses
        // to a point or an edge is dropped here.
        if (xPiece.xPolygon.GetVertexCount() < 3 || xPiece.xPolygon.GetArea() < kMinPieceArea) continue;
        // Clearing before the push leaves the covering area as the first piece, with later areas
        // stacked on top of it.
        if (!DrawnOver(xArea.pxOwner) && CoversSquare(xPiece.xPolygon, xNode)) xOut.clear();
        xOut.push_back(std::move(xPiece));
    }
}

// Descends only as far as needed: it stops where no area reaches the node or where a single area
// fills it, and otherwise goes on to the leaves. Results are appended to xVisible, so one owner
// can appear in several entries.
void VZ_AreaMeshBuilder::CutNode(const VZ_QTNode& xNode, const std::vector<VZ_AreaPolygon>& xAreas,
                                 std::vector<VZ_AreaPiece>& xVisible)
{
    std::vector<VZ_AreaPolygon> xPieces;
    ClipToNode(xNode, xAreas, xPieces);
    if (xPieces.empty()) return;
    // One area fills the square and nothing is drawn over it, so the terrain's own triangles serve
    // uncut and the children need no visit.
    if (xPieces.size() == 1 && !DrawnOver(xPieces[0].pxOwner) && CoversSquare(xPieces[0].xPolygon, xNode)) {
        xVisible.emplace_back();
        xVisible.back().pxOwner = xPieces[0].pxOwner;
        AddFan(xNode, xVisible.back().xTriangles);
        return;
    }
    if (xNode.HasChildren()) {
        // The children get the clipped pieces, not the full list, so areas already dropped or
        // hidden here are not clipped again further down.
        for (const VZ_QTNode* pxChild : xNode.m_apxChildren) CutNode(*pxChild, xPieces, xVisible);
        return;
    }
    CutLeaf(xNode, xPieces, xVisible);
}

// Starts from the leaf's whole fan as uncovered region and lets the areas claim it from the last
// drawn to the first. What a surface takes is gone for the areas beneath it.
void VZ_AreaMeshBuilder::CutLeaf(const VZ_QTNode& xNode, std::vector<VZ_AreaPolygon>& xPieces,
                                 std::vector<VZ_AreaPiece>& xVisible)
{
    // Each piece as triangles; a blend line's are its band's quads over the leaf, with the
    // band's texture coordinates (its outline, the band's two rings joined, carries none).
    VZ_AABB xLeafBox;
    xNode.GetBounds(xLeafBox);
    std::vector<VZ_AreaPiece> xRecords;
    for (VZ_AreaPolygon& xPiece : xPieces) {
        VZ_AreaPiece xRecord;
        xRecord.pxOwner = xPiece.pxOwner;
        // The cast of a null owner gives null, so a cut without a surface is triangulated from its
        // outline.
        if (const auto* pxBlend = dynamic_cast<const VZ_BlendLine*>(xPiece.pxOwner))
            pxBlend->CollectBandTriangles(xLeafBox, xRecord.xTriangles);
        else xPiece.xPolygon.Triangulate(xRecord.xTriangles);
        if (!xRecord.xTriangles.m_xTriangles.empty()) xRecords.push_back(std::move(xRecord));
    }
    VZ_OutlineTriangleSet xFan;
    AddFan(xNode, xFan);
    if (xFan.m_xTriangles.empty()) return;
    // The region nothing drawn later covers yet, as polygons.
    VZ_OutlinePolygonList xUncovered;
    for (const VZ_OutlineTriangle& xTriangle : xFan.m_xTriangles) {
        auto pxPolygon = std::make_unique<VZ_OutlinePolygon>();
        pxPolygon->m_xVertices.assign(std::begin(xTriangle.vertices), std::end(xTriangle.vertices));
        xUncovered.push_back(std::move(pxPolygon));
    }
    // Backwards, because the topmost area has first claim. With a 15 by 15 green over a rough that
    // fills a 32 by 32 leaf, the green takes 225 and the rough gets the remaining 799.
    for (auto it = xRecords.rbegin(); it != xRecords.rend(); ++it) {
        if (!it->pxOwner) {
            // A cut with no surface (a cup ring): what it takes away is given back at once, so the
            // region is only split along its outline and the areas below follow that outline.
            VZ_OutlineTriangleSet xTaken;
            ClipOutlinePolygons(xUncovered, it->xTriangles.m_xTriangles, &xTaken, false);
            for (const VZ_OutlineTriangle& xTriangle : xTaken.m_xTriangles) {
                auto pxPolygon = std::make_unique<VZ_OutlinePolygon>();
                pxPolygon->m_xVertices.assign(std::begin(xTriangle.vertices), std::end(xTriangle.vertices));
                xUncovered.push_back(std::move(pxPolygon));
            }
            continue;
        }
        VZ_AreaPiece xShown;
        xShown.pxOwner = it->pxOwner;
        const bool bTakeUV = it->pxOwner->GetType() == VZ_ENTITY_TYPE_BLEND_LINE;
        if (DrawnOver(it->pxOwner)) {
            // An owner that hides nothing is clipped from a copy, so xUncovered stays whole for
            // the areas below.
            VZ_OutlinePolygonList xCopy;
            for (const auto& pxPolygon : xUncovered) {
                auto pxNew = std::make_unique<VZ_OutlinePolygon>();
                pxNew->CopyFrom(*pxPolygon);
                xCopy.push_back(std::move(pxNew));
            }
            ClipOutlinePolygons(xCopy, it->xTriangles.m_xTriangles, &xShown.xTriangles, bTakeUV);
        } else {
            ClipOutlinePolygons(xUncovered, it->xTriangles.m_xTriangles, &xShown.xTriangles, bTakeUV);
        }
        if (!xShown.xTriangles.m_xTriangles.empty()) xVisible.push_back(std::move(xShown));
    }
}

bool VZ_AreaMeshBuilder::BuildNodeMesh(VZ_QTNode& xNode, const std::vector<VZ_AreaPolygon>& xAreas, float fMeshSize,
                                       VZ_LoadProgress* pxProgress, int iTotal, int& iWritten, VZ_FileStream& xStream)
{
    // The width is rounded to a whole number before the comparison. With a mesh size of 32 a node
    // of 64 is split further and one of 32 is built; a larger node without children is built as it
    // stands.
    if (std::floor(xNode.GetWidth() + 0.5f) > fMeshSize && xNode.HasChildren()) {
        bool bOk = true;
        for (VZ_QTNode* pxChild : xNode.m_apxChildren)
            bOk = BuildNodeMesh(*pxChild, xAreas, fMeshSize, pxProgress, iTotal, iWritten, xStream) && bOk;
        return bOk;
    }
    // Counted before the box test, so nodes outside the course advance the progress line as well.
    ++s_iBuilt;
    char acLine[32];
    std::snprintf(acLine, sizeof(acLine), "%d of %d\n", s_iBuilt, iTotal);
    WCHAR acWide[32] = {};
    for (int i = 0; acLine[i]; ++i) acWide[i] = static_cast<WCHAR>(acLine[i]);
    Platform::DebugOutput(acWide);
    if (pxProgress) pxProgress->SetMessage("Tri Mesh");
    const VZ_Vector3& vSW = xNode.Corner(VZ_QT_SW);
    const VZ_Vector3& vNE = xNode.Corner(VZ_QT_NE);
    // The comparisons are strict: a node that merely touches the course box is still built.
    if (vNE.x < m_xCourseBox.m_vMin.x || vSW.x > m_xCourseBox.m_vMax.x || vNE.z < m_xCourseBox.m_vMin.z ||
        vSW.z > m_xCourseBox.m_vMax.z)
        return true;
    std::vector<VZ_AreaPiece> xVisible;
    CutNode(xNode, xAreas, xVisible);
    delete xNode.m_pxTriMesh;  // a mesh read with the course gives way to the one built now
    xNode.m_pxTriMesh = new VZ_TriMesh(vSW, vNE);
    VZ_TriMesh& xMesh = *xNode.m_pxTriMesh;
    for (const VZ_AreaPiece& xPiece : xVisible) {
        const bool bBlend = xPiece.pxOwner && xPiece.pxOwner->GetType() == VZ_ENTITY_TYPE_BLEND_LINE;
        for (const VZ_OutlineTriangle& t : xPiece.xTriangles.m_xTriangles) {
            if (bBlend)
                xMesh.AddTexturedTriangle(Corner(t.vertices[0]), Corner(t.vertices[1]), Corner(t.vertices[2]),
                                          xPiece.pxOwner);
            else xMesh.AddTriangle(Corner(t.vertices[0]), Corner(t.vertices[1]), Corner(t.vertices[2]), xPiece.pxOwner);
        }
    }
    bool bOk = true;
    // A node without visible triangles writes no record and is not counted, so iWritten matches
    // the number of records attempted.
    if (xMesh.GetTriangleCount() > 0) {
        xMesh.Build(m_xCourse);
        ++iWritten;
        bOk = xMesh.Write(xStream, xNode, m_xCourse);
    }
    delete xNode.m_pxTriMesh;
    xNode.m_pxTriMesh = nullptr;
    return bOk;
}

// Returns false only for a failed read. A record whose node has not turned up stays in xRecord
// while the walk moves on, and iRemaining tells the caller how many were left unattached.
bool VZ_AreaMeshBuilder::ReadNodeMeshes(VZ_QTNode& xNode, VZ_FileStream& xStream, int& iRemaining,
                                        VZ_TriMesh_SaveData& xRecord, DWORD& uBytesLeft, VZ_LoadProgress* pxProgress)
{
    if (iRemaining <= 0) return true;
    const int iWidth = static_cast<int>(std::floor(xNode.GetWidth() + 0.5f));
    if (iWidth == xRecord.m_xPayload.iExtent) {
        // Right size but another place: the record belongs to a later node, so this one is passed
        // over. The origins are compared exactly.
        if (xNode.Corner(VZ_QT_SW).x != xRecord.m_xPayload.fOriginX ||
            xNode.Corner(VZ_QT_SW).z != xRecord.m_xPayload.fOriginZ)
            return true;
        if (pxProgress) pxProgress->SetMessage("Tri Mesh");
        delete xNode.m_pxTriMesh;
        xNode.m_pxTriMesh = new VZ_TriMesh(xNode.Corner(VZ_QT_SW), xNode.Corner(VZ_QT_NE));
        if (!xNode.m_pxTriMesh->Read(xStream, xRecord, m_xCourse, uBytesLeft, &m_xReadScratch)) return false;
        // The next header is read as soon as a mesh is attached, so the following node finds it in
        // xRecord. After the last mesh nothing more is read. The size check comes first because
        // uBytesLeft is unsigned and would wrap on subtraction.
        if (--iRemaining > 0) {
            if (uBytesLeft < static_cast<DWORD>(VZ_TriMesh_SaveData::kSize) || !xRecord.Read(&xStream)) return false;
            uBytesLeft -= VZ_TriMesh_SaveData::kSize;
        }
        return true;
    }
    // Children are smaller still, so a node narrower than the record's extent cannot hold the
    // match further down.
    if (!xNode.HasChildren() || iWidth < xRecord.m_xPayload.iExtent) return true;
    for (VZ_QTNode* pxChild : xNode.m_apxChildren) {
        if (!ReadNodeMeshes(*pxChild, xStream, iRemaining, xRecord, uBytesLeft, pxProgress)) return false;
    }
    return true;
}
}  // namespace VZR
