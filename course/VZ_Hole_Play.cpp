// A hole's play-time objects: cups cut into the ground and the flagsticks.
#include <vector>

#include "course/VZ_BaseWorld.h"
#include "course/VZ_Cup.h"
#include "course/VZ_CupRing.h"
#include "course/VZ_Hole.h"
#include "features/VZ_OutlinePolygon.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_TriangleList.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Log.h"
#include "physics/VZ_RigidBody.h"
#include "terrain/OutlineCellGrid.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
// Makes, cuts, shows and removes the objects that stand for a hole's pins during play, keeping
// them in the pin records. CutCups first has the cups and flagsticks created, then replaces the
// ground round each cup with a patch that has the hole cut out; RebuildPinFlags completes the
// flagsticks afterwards. Creation fills only empty pointers, so repeating it makes no second
// object, and the two removal methods clear the pointers again. Taking the pin out and putting it
// back goes through SetPinIn, which changes the flagstick's visibility and its collision body
// together.
VZ_Cup* VZ_Hole::CreateCups(VZ_EntityRegistry* pxRegistry, const VZ_QTNode* pxTerrain)
{
    // The flagsticks are made here too, so that the play layer's object tree, built next, files
    // them for the ball; their flags and bodies follow with RebuildPinFlags.
    ForPlayedPins([&](PinRecord& p) {
        if (!p.pxCup) p.pxCup = new VZ_Cup(pxRegistry, p.vPosition, pxTerrain);
        if (!p.pxPin && s_pfnPinFactory) {
            VZ_Vector3 vAt = p.vPosition;
            if (pxTerrain) vAt.y = pxTerrain->GetHeight(vAt.x, vAt.z);
            p.pxPin = s_pfnPinFactory(pxRegistry, vAt, this);
        }
    });
    return GetCurrentCup();
}

namespace {
// The node's ground less the cup: its outline minus the exact ring, triangulated, then each
// triangle less the cup's own triangles, so that no sliver of ground is left over the hole.
void CutNode(VZ_QTNode& xNode, const VZ_SimpleLine& xHole, const std::vector<VZ_OutlineTriangle>& xCupTriangles,
             VZ_TriangleList& xOut)
{
    std::vector<VZ_OutlinePoint> xOutline;
    BuildOutline(xNode, xOutline, 0);
    VZ_SimpleLine xRing;
    for (const VZ_OutlinePoint& p : xOutline) xRing.AddPoint(p.x, p.z);
    // The loop below reads only the ring's pieces, so after a failed clip the uncut outline has to
    // be added as a piece itself; otherwise the patch could end up without ground.
    if (!xRing.Clip(xHole)) {
        // The ground stays whole rather than leaving a gap where the node was.
        LogMessage(u"   Cup could not be cut from the ground\n");
        xRing.NewPiece()->CopyPointsFrom(xRing);
    }

    VZ_TriangleList xFirst;
    for (size_t i = 0; i < xRing.GetPieceCount(); ++i) {
        VZ_SimpleLine xPiece(*xRing.GetPiece(i));
        if (xPiece.GetWinding() == 2) xPiece.Reverse();
        VZ_SimpleLine::Triangulate(xPiece, xFirst, 0);
    }

    VZ_OutlinePolygonList xPieces;
    for (const VZ_TriangleRecord* t = xFirst.GetFirst(); t; t = t->next) {
        auto pxPolygon = std::make_unique<VZ_OutlinePolygon>();
        for (const VZ_Vector3& c : t->corners) pxPolygon->AddVertex(c);
        xPieces.push_back(std::move(pxPolygon));
    }
    // The second cut works on triangles, so one piece of ground may be split into several or
    // vanish; the loop below takes whatever is left.
    ClipOutlinePolygons(xPieces, xCupTriangles, nullptr, false);
    for (auto& pxPiece : xPieces) {
        // Repeated corners go first, so that the winding test and the triangulation work on
        // distinct ones.
        pxPiece->RemoveDuplicates();
        if (pxPiece->GetWinding() == 2) pxPiece->Reverse();
        VZ_OutlineTriangleSet xSet;
        pxPiece->Triangulate(xSet);
        for (const VZ_OutlineTriangle& t : xSet.m_xTriangles)
            xOut.AddTriangle(t.vertices[0].position, t.vertices[1].position, t.vertices[2].position);
    }
}
}  // namespace

void VZ_Hole::CutCups(VZ_BaseWorld& xWorld)
{
    VZ_QTNode* pxTerrain = xWorld.GetTerrain();
    CreateCups(xWorld.GetRegistry(), pxTerrain);
    if (!pxTerrain) return;
    // Walks all the records and lets the cup pointer decide, so pins that are not played are
    // skipped.
    for (PinRecord& p : m_xPins) {
        if (!p.pxCup) continue;
        VZ_Vector3 P = p.vPosition;
        P.y = pxTerrain->GetHeight(P.x, P.z);
        VZ_AABB xBox;
        // The box is flat, with both corners at ground height; only its extent in x and z, one cup
        // radius to each side, selects nodes.
        xBox.m_vMin = P + VZ_Vector3(-kCupRadius, 0.0f, -kCupRadius);
        xBox.m_vMax = P + VZ_Vector3(kCupRadius, 0.0f, kCupRadius);
        int iCount = 0;
        // A box less than a metre wide crosses at most one border between metre nodes per axis, so
        // a cup on a node corner touches 2 x 2 = 4 nodes, which is all the array holds.
        VZ_QTNode* apxNodes[4] = {};
        pxTerrain->CollectNodesInBox(xBox, iCount, apxNodes, 1.0f);

        VZ_SimpleLine xHole;
        AddCupRing(P, xHole);
        // The ring is needed in both directions: as built for clipping the node outlines, and
        // reversed for the cup's own triangles. Both are made once per cup and serve all its
        // nodes.
        VZ_SimpleLine xOutline(xHole);
        xOutline.Reverse();
        VZ_OutlinePolygon xCup;
        xCup.AddFromIntegers(xOutline);
        VZ_OutlineTriangleSet xCupSet;
        xCup.Triangulate(xCupSet);

        for (int i = 0; i < iCount; ++i) {
            VZ_TriangleList xPatch;
            CutNode(*apxNodes[i], xHole, xCupSet.m_xTriangles, xPatch);
            xWorld.AddCollisionPatch(apxNodes[i], xPatch);
        }
    }
    // Runs once after the loop, when the nodes round all the cups have been split.
    pxTerrain->PropagateVariance();
}

void VZ_Hole::DeletePinObjects(VZ_PhysicsWorld* pxWorld)
{
    // Goes through all the records rather than the played pins, because the current pin may have
    // changed since its cup was made. The cup leaves the physics world before it is deleted, so
    // that the world is not left holding a freed object.
    for (PinRecord& p : m_xPins) {
        if (!p.pxCup) continue;
        p.pxCup->RemoveFromPhysics(pxWorld);
        delete p.pxCup;
        p.pxCup = nullptr;
    }
}

void VZ_Hole::RebuildPinFlags(VZ_EntityRegistry* pxRegistry, bool bNoFlag, VZ_PhysicsWorld* pxWorld)
{
    ForPlayedPins([&](PinRecord& p) {
        // A flagstick from CreateCups is kept with the ground height it was given; one made here
        // gets the pin's stored position. With neither a flagstick nor a factory the pin is passed
        // over.
        if (!p.pxPin && s_pfnPinFactory) p.pxPin = s_pfnPinFactory(pxRegistry, p.vPosition, this);
        if (p.pxPin) p.pxPin->RebuildFlag(bNoFlag, pxWorld);
    });
}

void VZ_Hole::ReleasePinObjects(VZ_PhysicsWorld* pxWorld)
{
    for (PinRecord& p : m_xPins) {
        if (!p.pxPin) continue;
        // The flag objects are released while the flagstick still exists, since the call goes
        // through it.
        p.pxPin->ReleaseFlagObjects(pxWorld);
        delete p.pxPin;
        p.pxPin = nullptr;
    }
}

VZ_Cup* VZ_Hole::GetCurrentCup() const
{
    if (m_iCurrentPin < 0 || m_iCurrentPin >= static_cast<INT>(m_xPins.size())) return nullptr;
    return m_xPins[static_cast<size_t>(m_iCurrentPin)].pxCup;
}

VZ_Vector3 VZ_Hole::GetPinPosition() const
{
    if (m_iCurrentPin < 0 || m_iCurrentPin >= static_cast<INT>(m_xPins.size())) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    return m_xPins[static_cast<size_t>(m_iCurrentPin)].vPosition;
}

bool VZ_Hole::IsCurrentPin(const VZ_Entity* pxPin) const
{
    if (IsPracticeRange()) return true;
    if (m_iCurrentPin < 0 || m_iCurrentPin >= static_cast<INT>(m_xPins.size())) return false;
    const VZ_PinObject* pxObject = m_xPins[static_cast<size_t>(m_iCurrentPin)].pxPin;
    // Testing the flagstick first keeps a null argument from matching a pin that has none. The
    // cast is there because GetEntity is not const.
    return pxObject && const_cast<VZ_PinObject*>(pxObject)->GetEntity() == pxPin;
}
// --- The pin in or out ---

VZ_Entity* VZ_Hole::CurrentPinEntity() const
{
    // The null result on a practice range is what makes SetPinIn and ToggleFlagstick do nothing
    // there and IsPinShown answer true.
    if (IsPracticeRange() || m_iCurrentPin < 0 || m_iCurrentPin >= static_cast<INT>(m_xPins.size())) return nullptr;
    VZ_PinObject* pxPin = m_xPins[static_cast<size_t>(m_iCurrentPin)].pxPin;
    return pxPin ? pxPin->GetEntity() : nullptr;
}

void VZ_Hole::SetPinIn(bool bIn)
{
    VZ_Entity* pxEntity = CurrentPinEntity();
    if (!pxEntity) return;
    const DWORD dwFlags = pxEntity->GetFlags();
    // Only the hidden bit changes; the entity's other flags are written back as read.
    pxEntity->SetFlags(bIn ? dwFlags & ~static_cast<DWORD>(VZ_ENTITY_HIDDEN) : dwFlags | VZ_ENTITY_HIDDEN);
    // The body follows the visibility, so that a hidden flagstick does not go on colliding. An
    // entity without a body is only hidden or shown.
    if (VZ_RigidBody* pxBody = pxEntity->GetRigidBody(0)) {
        if (bIn) pxBody->ClearBodyFlags(VZ_BODY_DISABLED);
        else pxBody->SetBodyFlags(VZ_BODY_DISABLED);
    }
}

void VZ_Hole::EnablePinBody()
{
    SetPinIn(true);
}
void VZ_Hole::DisablePinBody()
{
    SetPinIn(false);
}

bool VZ_Hole::IsPinShown() const
{
    const VZ_Entity* pxEntity = CurrentPinEntity();
    return !pxEntity || !pxEntity->IsHidden();
}

void VZ_Hole::ToggleFlagstick(bool bBallOnGreen)
{
    if (bBallOnGreen || !CurrentPinEntity()) return;
    // Shown means in, so the negated answer is the new state: a shown pin gets SetPinIn(false), a
    // hidden one SetPinIn(true).
    SetPinIn(!IsPinShown());
}

}  // namespace VZR
