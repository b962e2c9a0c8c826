#include "physics/VZ_PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_EntityQuadTree.h"
#include "physics/VZ_CollisionHandlerSet.h"
#include "physics/VZ_CollisionShape.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SubstepListener.h"

namespace VZR {
namespace {
VZ_PhysicsWorld* s_pxGlobalWorld = nullptr;

template <class T> bool EraseAll(std::vector<T*>& apxList, T* pxItem)
{
    const auto it = std::remove(apxList.begin(), apxList.end(), pxItem);
    const bool bFound = it != apxList.end();
    apxList.erase(it, apxList.end());
    return bFound;
}

bool IsAsleep(const VZ_RigidBody* pxBody)
{
    return pxBody->GetMotionType() == VZ_MOTION_ASLEEP;
}

bool IsDisabled(const VZ_RigidBody* pxBody)
{
    return pxBody->HasBodyFlag(VZ_BODY_DISABLED);
}
}  // namespace

VZ_PhysicsWorld::VZ_PhysicsWorld(float fScale)
    : m_vGravity(0.0f, 0.0f, 0.0f), m_pxHandlers(std::make_unique<VZ_CollisionHandlerSet>()), m_fScale(fScale),
      m_fInverseScale(1.0f / fScale)
{
    m_xPairs.Allocate(kPairStorage);
    m_xIndexResults.Presize(kIndexStorage);
    SetGravity(VZ_Vector3(0.0f, -10.0f, 0.0f));
}

VZ_PhysicsWorld::~VZ_PhysicsWorld()
{
    Clear();
    if (s_pxGlobalWorld == this) s_pxGlobalWorld = nullptr;
}

VZ_PhysicsWorld* VZ_PhysicsWorld::GetGlobal()
{
    return s_pxGlobalWorld;
}

void VZ_PhysicsWorld::SetGlobal(VZ_PhysicsWorld* pxWorld)
{
    s_pxGlobalWorld = pxWorld;
}

void VZ_PhysicsWorld::SetGravity(const VZ_Vector3& g)
{
    m_vGravity = g * m_fScale;
}

void VZ_PhysicsWorld::AddBody(VZ_RigidBody* pxBody)
{
    m_apxBodies.push_back(pxBody);
    pxBody->SetWorld(this);
    if (!pxBody->HasBodyFlag(VZ_BODY_STATIC) && !pxBody->HasBodyFlag(VZ_BODY_IMMOVABLE)) m_apxDynamic.push_back(pxBody);
}

void VZ_PhysicsWorld::AddSphereBody(VZ_RigidBody* pxBody)
{
    const VZ_CollisionShape* pxShape = pxBody->GetShape();
    if (pxShape != nullptr && (pxShape->GetType() == VZ_SHAPE_SPHERE || pxShape->GetType() == VZ_SHAPE_CAPSULE))
        m_apxSphereBodies.push_back(pxBody);
}

INT VZ_PhysicsWorld::RemoveBody(VZ_RigidBody* pxBody)
{
    if (pxBody == nullptr) return 0;
    bool bFound = EraseAll(m_apxBodies, pxBody);
    bFound = EraseAll(m_apxDynamic, pxBody) || bFound;
    bFound = EraseAll(m_apxSphereBodies, pxBody) || bFound;
    m_xContacts.remove_if([pxBody](const VZ_Contact& x) { return x.GetBodyA() == pxBody || x.GetBodyB() == pxBody; });
    return bFound ? 1 : 0;
}

void VZ_PhysicsWorld::AddAlwaysTested(VZ_RigidBody* pxBody)
{
    m_apxAlwaysTested.push_back(pxBody);
}

void VZ_PhysicsWorld::RemoveAlwaysTested(VZ_RigidBody* pxBody)
{
    EraseAll(m_apxAlwaysTested, pxBody);
}

void VZ_PhysicsWorld::AddMovingEntity(VZ_SubstepListener* pxMoving)
{
    m_apxMoving.push_back(pxMoving);
}

void VZ_PhysicsWorld::RemoveMovingEntity(VZ_SubstepListener* pxMoving)
{
    EraseAll(m_apxMoving, pxMoving);
}

void VZ_PhysicsWorld::ClearContacts()
{
    m_xContacts.clear();
}

void VZ_PhysicsWorld::Clear()
{
    ClearContacts();
    m_apxBodies.clear();
    m_apxSphereBodies.clear();
}

void VZ_PhysicsWorld::Update(float fDt, int iMaxSubsteps)
{
    if (!std::isfinite(fDt) || fDt < 0.0f) fDt = 0.0f;
    m_fAccumulator += fDt;
    const float fWhole = std::trunc(m_fAccumulator / m_fStep);
    m_fAccumulator -= fWhole * m_fStep;
    if (!(m_fAccumulator > -m_fStep && m_fAccumulator < 2.0f * m_fStep))
        m_fAccumulator = 0.0f;  // a frame time too large to split exactly leaves nothing over

    int iLimit = iMaxSubsteps != 0 ? iMaxSubsteps : m_iMaxSubsteps;
    if (iLimit < 0) iLimit = 0;
    float fFactor = m_fAccumulator / m_fStep;
    m_fInterpolationFactor = fFactor < 0.0f ? 0.0f : (fFactor > 1.0f ? 1.0f : fFactor);
    const int n = fWhole < static_cast<float>(iLimit) ? static_cast<int>(fWhole) : iLimit;

    for (int i = 0; i < n; ++i) SubStep();
    m_iLastSubsteps = n;

    for (VZ_RigidBody* pxBody : m_apxDynamic)
        if (!IsDisabled(pxBody)) pxBody->Interpolate(m_fInterpolationFactor);
    MovingEntitiesPostStep(m_fInterpolationFactor);
}

void VZ_PhysicsWorld::SubStep()
{
    MovingEntitiesPreStep(m_fStep);
    ApplyForces(m_fStep);
    UpdateDynamicBounds();
    FindPairs();
    DispatchPairs();
    SolveContacts(m_fStep);
    DropEmptyContacts();
    for (VZ_RigidBody* pxBody : m_apxDynamic) {
        if (IsDisabled(pxBody)) continue;
        if (!IsAsleep(pxBody) && !pxBody->HasBodyFlag(VZ_BODY_STATIC)) pxBody->Integrate(m_fStep);
        pxBody->CheckRest(m_fStep);
    }
    UpdateDynamicBounds();
    for (size_t i = 0; i < m_apxSphereBodies.size(); ++i) {
        VZ_RigidBody* pxBody = m_apxSphereBodies[i];
        if (!IsAsleep(pxBody) && !IsDisabled(pxBody)) SweepBackToImpact(pxBody);
    }
    for (size_t i = 0; i < m_apxDynamic.size(); ++i) m_apxDynamic[i]->PostStep();
}

void VZ_PhysicsWorld::MovingEntitiesPreStep(float fDt)
{
    for (VZ_SubstepListener* pxMoving : m_apxMoving) pxMoving->StepPath(fDt);
}

void VZ_PhysicsWorld::MovingEntitiesPostStep(float fFraction)
{
    for (VZ_SubstepListener* pxMoving : m_apxMoving) pxMoving->StepModel(fFraction);
}

void VZ_PhysicsWorld::ApplyForces(float fDt)
{
    for (VZ_RigidBody* pxBody : m_apxDynamic) {
        if (pxBody->HasBodyFlag(VZ_BODY_IMMOVABLE) || IsAsleep(pxBody) || IsDisabled(pxBody)) continue;
        pxBody->SavePrevious();
        pxBody->ApplyGravity(fDt, &m_vGravity);
        pxBody->IntegrateVelocity(fDt);
        pxBody->ClearContactCount();
    }
}

void VZ_PhysicsWorld::UpdateDynamicBounds()
{
    for (VZ_RigidBody* pxBody : m_apxDynamic)
        if (!IsAsleep(pxBody) && !IsDisabled(pxBody)) pxBody->UpdateWorldBounds();
}

void VZ_PhysicsWorld::SetSpatialIndex(VZ_EntityQuadTree* pxIndex)
{
    m_pxSpatialIndex = pxIndex;
    for (IndexPath& xPath : m_axIndexPaths) xPath.m_iLength = 0;
}

void VZ_PhysicsWorld::QueryIndex(const VZ_AABB& xWorldBox)
{
    VZ_AABB xMetres;
    xMetres.m_vMin =
        VZ_Vector3(xWorldBox.m_vMin.x / m_fScale, xWorldBox.m_vMin.y / m_fScale, xWorldBox.m_vMin.z / m_fScale);
    xMetres.m_vMax =
        VZ_Vector3(xWorldBox.m_vMax.x / m_fScale, xWorldBox.m_vMax.y / m_fScale, xWorldBox.m_vMax.z / m_fScale);
    m_xIndexResults.Reset();
    if (const VZ_EntityQuadTree* pxStart = IndexWalkStart(xMetres)) CollectIndexed(pxStart, xMetres);
}

namespace {
// The box's x and z inside the node's square with room on every side: the squares of the
// node's siblings and of every node outside it share at most an edge with it, so they cannot
// meet the box.
bool HoldsStrictlyXZ(const VZ_AABB& xNode, const VZ_AABB& xBox)
{
    return xNode.m_vMin.x < xBox.m_vMin.x && xBox.m_vMax.x < xNode.m_vMax.x && xNode.m_vMin.z < xBox.m_vMin.z &&
           xBox.m_vMax.z < xNode.m_vMax.z;
}
}  // namespace

const VZ_EntityQuadTree* VZ_PhysicsWorld::IndexWalkStart(const VZ_AABB& xMetres)
{
    const VZ_EntityQuadTree* pxNode = m_pxSpatialIndex;
    if (!HoldsStrictlyXZ(pxNode->GetBounds(), xMetres)) return pxNode;
    // A path whose deepest square holds the box; else a fresh one.
    int iBest = -1;
    for (int i = 0; i < kIndexPaths && iBest < 0; ++i) {
        const IndexPath& xPath = m_axIndexPaths[i];
        if (xPath.m_iLength > 0 && xPath.m_afSquare[0] < xMetres.m_vMin.x && xMetres.m_vMax.x < xPath.m_afSquare[2] &&
            xPath.m_afSquare[1] < xMetres.m_vMin.z && xMetres.m_vMax.z < xPath.m_afSquare[3])
            iBest = i;
    }
    if (iBest < 0) {
        iBest = m_iNextIndexPath;
        m_iNextIndexPath = (m_iNextIndexPath + 1) % kIndexPaths;
        m_axIndexPaths[iBest].m_iLength = 0;
    }
    IndexPath& xPath = m_axIndexPaths[iBest];
    // A chain checked since the tree last changed its shape is still the tree's.
    const unsigned uReshapes = pxNode->GetReshapeCount();
    const bool bChainKept = xPath.m_uReshapes == uReshapes;
    xPath.m_uReshapes = uReshapes;
    // Most queries end at the same node as the last one from the same place (a ball in the air
    // is above everything below some depth): when the path down to it is still the tree's and the
    // node holds the box but would not be entered, nothing is found, whatever lies above it.
    if (xPath.m_iLength > 1 && xPath.m_apxNode[0] == pxNode) {
        int j = bChainKept ? xPath.m_iLength : 1;
        while (j < xPath.m_iLength && xPath.m_apxNode[j - 1]->GetChild(xPath.m_auSlot[j]) == xPath.m_apxNode[j]) ++j;
        const VZ_EntityQuadTree* pxLast = xPath.m_apxNode[j - 1];
        if (j == xPath.m_iLength && HoldsStrictlyXZ(pxLast->GetBounds(), xMetres) &&
            (!pxLast->GetBounds().Overlaps(xMetres) || pxLast->GetMainList().IsEmpty()))
            return nullptr;
    }
    // Down from the root as the walk goes: it passes a node only if the node meets the box (in
    // height too) and, below the root, holds entities, so the first node that fails ends the
    // query empty. The kept path is followed while it is still the tree's chain of children and
    // holds the box; else the child that holds it is looked for.
    int iKept = xPath.m_iLength > 0 && xPath.m_apxNode[0] == pxNode ? xPath.m_iLength : 0;
    xPath.m_apxNode[0] = pxNode;
    int i = 0;
    const VZ_EntityQuadTree* pxResult = nullptr;
    for (;;) {
        if (!pxNode->GetBounds().Overlaps(xMetres) || (i > 0 && pxNode->GetMainList().IsEmpty())) {
            pxResult = nullptr;
            break;
        }
        pxResult = pxNode;
        if (!pxNode->HasChildren() || i + 1 == IndexPath::kMaxDepth) break;
        const VZ_EntityQuadTree* pxNext = nullptr;
        if (i + 1 < iKept && (bChainKept || pxNode->GetChild(xPath.m_auSlot[i + 1]) == xPath.m_apxNode[i + 1]) &&
            HoldsStrictlyXZ(xPath.m_apxNode[i + 1]->GetBounds(), xMetres)) {
            pxNext = xPath.m_apxNode[i + 1];
        } else {
            int iSlot = 0;
            while (iSlot < 4 && !HoldsStrictlyXZ(pxNode->GetChild(iSlot)->GetBounds(), xMetres)) ++iSlot;
            if (iSlot == 4) break;
            pxNext = pxNode->GetChild(iSlot);
            xPath.m_auSlot[i + 1] = static_cast<unsigned char>(iSlot);
            xPath.m_apxNode[i + 1] = pxNext;
            // Below a node off the kept path, the kept nodes are no one's children.
            iKept = 0;
        }
        ++i;
        pxNode = pxNext;
    }
    // Kept as far as this query checked it against the tree.
    xPath.m_iLength = i + 1;
    const VZ_AABB& xDeepest = xPath.m_apxNode[xPath.m_iLength - 1]->GetBounds();
    xPath.m_afSquare[0] = xDeepest.m_vMin.x;
    xPath.m_afSquare[1] = xDeepest.m_vMin.z;
    xPath.m_afSquare[2] = xDeepest.m_vMax.x;
    xPath.m_afSquare[3] = xDeepest.m_vMax.z;
    return pxResult;
}

void VZ_PhysicsWorld::CollectIndexed(const VZ_EntityQuadTree* pxNode, const VZ_AABB& xMetres)
{
    if (!pxNode->GetBounds().Overlaps(xMetres)) return;
    if (pxNode->HasChildren()) {
        for (int i = 0; i < 4; ++i) {
            const VZ_EntityQuadTree* pxChild = pxNode->GetChild(i);
            if (!pxChild->GetMainList().IsEmpty()) CollectIndexed(pxChild, xMetres);
        }
        return;
    }
    for (VZ_Entity* pxEntity : pxNode->GetMainList()) {
        if (pxEntity->IsPlaced() == 0) continue;
        // An entity filed in several leaves the box meets counts at its first.
        if (std::find(m_xIndexResults.begin(), m_xIndexResults.end(), pxEntity) == m_xIndexResults.end())
            m_xIndexResults.Add(pxEntity);
    }
}

void VZ_PhysicsWorld::FindPairs()
{
    m_xPairs.Reset();
    if (m_pxSpatialIndex == nullptr) {
        for (VZ_RigidBody* c : m_apxDynamic) {
            if (IsDisabled(c)) continue;
            for (VZ_RigidBody* h : m_apxBodies) {
                if (IsDisabled(h) || h == c) continue;
                if (c->HasBodyFlag(VZ_BODY_STATIC) && h->HasBodyFlag(VZ_BODY_STATIC)) continue;
                if (IsAsleep(c) && IsAsleep(h)) continue;
                if (c->GetWorldBox().Overlaps(h->GetWorldBox())) AddPair(c, h);
            }
        }
        return;
    }

    for (VZ_RigidBody* b : m_apxDynamic) {
        if (IsDisabled(b)) continue;
        for (VZ_RigidBody* g : m_apxAlwaysTested) {
            if (g == b || IsDisabled(g) || (IsAsleep(b) && IsAsleep(g))) continue;
            if (b->GetWorldBox().Overlaps(g->GetWorldBox())) AddPair(b, g);
        }
        QueryIndex(b->GetWorldBox());
        for (int i = 0; i < m_xIndexResults.Count(); ++i) {
            VZ_Entity* pxEntity = m_xIndexResults[i];
            for (INT j = 0; j < pxEntity->IsPlaced(); ++j) {
                VZ_RigidBody* v = pxEntity->GetRigidBody(j);
                if (v == nullptr || v == b || IsDisabled(v) || (IsAsleep(b) && IsAsleep(v))) continue;
                if (b->GetWorldBox().Overlaps(v->GetWorldBox())) AddPair(b, v);
            }
        }
    }
}

void VZ_PhysicsWorld::Dispatch(const BodyPair& xPair)
{
    if (xPair.m_pxFirst->GetShape() == nullptr || xPair.m_pxSecond->GetShape() == nullptr)
        return;  // a body without a shape touches nothing
    VZ_CollisionHandler* pxHandler =
        m_pxHandlers->Get(xPair.m_pxFirst->GetShape()->GetType(), xPair.m_pxSecond->GetShape()->GetType());
    if (pxHandler != nullptr) pxHandler->Collide(xPair.m_pxFirst, xPair.m_pxSecond, this);
}

void VZ_PhysicsWorld::DispatchPairs()
{
    for (int i = 0; i < m_xPairs.Count(); ++i) Dispatch(m_xPairs[i]);
}

VZ_Contact* VZ_PhysicsWorld::GetContact(VZ_RigidBody* pxFirst, VZ_RigidBody* pxSecond)
{
    for (VZ_Contact& xContact : m_xContacts)
        if (xContact.GetBodyA() == pxFirst && xContact.GetBodyB() == pxSecond) return &xContact;
    m_xContacts.emplace_back();
    VZ_Contact& xNew = m_xContacts.back();
    xNew.Reset(pxFirst, pxSecond);
    return &xNew;
}

void VZ_PhysicsWorld::DropEmptyContacts()
{
    m_xContacts.remove_if([](const VZ_Contact& x) { return x.GetPointCount() == 0; });
}
}  // namespace VZR
