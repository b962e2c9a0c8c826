// The one simulation of the course: it holds the rigid bodies, steps them in fixed substeps of
// 0.01 s, finds the pairs of bodies whose boxes overlap (through the entity quadtree when it has
// one), runs the collision handler of each pair, keeps the contacts from step to step, solves
// them, integrates the bodies, detects rest, sweeps fast spheres back to their first touch and
// interpolates every body between its last two states for drawing. It also offers the probes
// that look at one body at a time (sweeps, what a body touches now, a sphere test, a rest
// prediction and a free-flight simulation).
//
// Owner: the play layer creates one per course in play (world scale 100) and makes it the
// global world (SetGlobal) that the ball, the tee peg, placed objects and game modes use.
// Bodies are borrowed: their owners add, remove and delete them. The contacts, the pair and
// index arrays and the handlers belong to the world.
//
// Units: every position, velocity and length inside is in world units (metres times the world
// scale); times in seconds. The spatial index works in metres: the world divides by the scale
// before it asks it.
//
// Determinism: the substeps are fixed, every list is walked in insertion order, and nothing
// depends on addresses or on the wall clock, so the same inputs give the same bits.
// Sound behaviour: a frame time that is negative or not finite counts as 0; the loops of the
// probes are capped (PredictRest at kMaxProbeSteps substeps, SimulateAlone by its 180 s);
// zero-length and non-finite sweeps find nothing.
//
// Main thread only; no locks.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_EntityList.h"
#include "foundation/VZ_Vector3.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PooledArray.h"
#include "physics/VZ_SweptSphereTest.h"

namespace VZR {
class VZ_CollisionHandlerSet;
class VZ_EntityQuadTree;
class VZ_RigidBody;
class VZ_SubstepListener;

class VZ_PhysicsWorld {
public:
    struct BodyPair {
        VZ_RigidBody* m_pxFirst;
        VZ_RigidBody* m_pxSecond;
    };

    // Called with the body after every step of SimulateAlone; 0 stops.
    using SimulateCallback = INT (*)(VZ_RigidBody* pxBody);

    static constexpr float kStep = 0.01f;   // seconds per substep
    static constexpr int kMaxSubsteps = 4;  // per Update unless the caller gives another limit
    static constexpr int kPairStorage = 128;
    static constexpr int kIndexStorage = 32;
    static constexpr float kSimulateAloneTime = 180.0f;
    // PredictRest simulates at most this many substeps (180 s), whatever time it is given.
    static constexpr int kMaxProbeSteps = 18000;

    // Gravity (0, -10, 0) m/s^2 scaled; pair storage 128, index results 32; the handlers.
    explicit VZ_PhysicsWorld(float fScale);
    ~VZ_PhysicsWorld();
    VZ_PhysicsWorld(const VZ_PhysicsWorld&) = delete;
    VZ_PhysicsWorld& operator=(const VZ_PhysicsWorld&) = delete;

    // The program's world while a course is in play, or null.
    static VZ_PhysicsWorld* GetGlobal();
    static void SetGlobal(VZ_PhysicsWorld* pxWorld);

    // Bodies and lists.
    void SetGravity(const VZ_Vector3& vMetresPerSecondSq);
    const VZ_Vector3& GetGravity() const { return m_vGravity; }
    // Appends to the bodies and sets its world; also to the dynamic bodies unless it is static
    // or immovable now. Adding twice lists twice.
    void AddBody(VZ_RigidBody* pxBody);
    // Appends a sphere or capsule body to the bodies swept for continuous collision.
    void AddSphereBody(VZ_RigidBody* pxBody);
    // Removes every occurrence from the bodies, dynamic and sphere lists and deletes its
    // contacts. The always-tested bodies and moving objects are left alone. 1 when the body was
    // listed, 0 otherwise (also for null).
    INT RemoveBody(VZ_RigidBody* pxBody);
    // Bodies the spatial index does not hold (terrain, water markers, moving objects), tested
    // against every dynamic body when there is an index. Owners add and remove them.
    void AddAlwaysTested(VZ_RigidBody* pxBody);
    void RemoveAlwaysTested(VZ_RigidBody* pxBody);
    // Moving objects stepped around every substep.
    void AddMovingEntity(VZ_SubstepListener* pxMoving);
    void RemoveMovingEntity(VZ_SubstepListener* pxMoving);
    void ClearContacts();
    // Deletes all contacts and empties the bodies and sphere bodies lists.
    void Clear();
    // The kept paths of the index walk are forgotten (a tree built anew may reuse the old root).
    void SetSpatialIndex(VZ_EntityQuadTree* pxIndex);

    // One frame: fixed substeps for the accumulated time, at most iMaxSubsteps (0: the world's
    // own limit); time beyond the limit is dropped. Then every body is interpolated.
    void Update(float fDt, int iMaxSubsteps);

    // For the handlers: the record (first, second) in that order, created empty at the end of
    // the list when there is none.
    VZ_Contact* GetContact(VZ_RigidBody* pxFirst, VZ_RigidBody* pxSecond);
    void AddPair(VZ_RigidBody* pxFirst, VZ_RigidBody* pxSecond) { m_xPairs.Append({pxFirst, pxSecond}); }
    // Runs the handler of the pair's shape types, when there is one.
    void Dispatch(const BodyPair& xPair);
    void DispatchPairs();

    // The contact solver (one substep of dt seconds over every contact).
    void SolveContacts(float fDt);
    // t2 = n x u^, t1 = n x t2, with u^ = u normalised (zero stays zero).
    static void ComputeTangentBasis(const VZ_Vector3& n, const VZ_Vector3& u, VZ_Vector3& t1, VZ_Vector3& t2);
    void DropEmptyContacts();

    // Step pieces.
    void MovingEntitiesPreStep(float fDt);
    void MovingEntitiesPostStep(float fFraction);
    void ApplyForces(float fDt);
    void UpdateDynamicBounds();
    void FindPairs();

    // Probes.
    // Earliest touch of a sphere moving from vFrom to vTo with any candidate body; writes into
    // *pxHit only a hit earlier than its fraction. 1 when any candidate was hit.
    INT SweepTest(VZ_RigidBody* pxBody, const VZ_Vector3& vFrom, const VZ_Vector3& vTo, float fRadius,
                  VZ_SweptHit* pxHit);
    // Puts a sphere or capsule body back to its first touch within the last substep. 1 when it
    // was moved.
    INT SweepBackToImpact(VZ_RigidBody* pxBody);
    // The box of a sphere's move.
    static VZ_AABB SegmentBounds(const VZ_Vector3& vFrom, const VZ_Vector3& vTo, float fRadius);
    // Reports what the body touches now to its own OnCollision, moving nothing; the contacts go
    // to pxList when given. Returns the number of contact records found.
    INT CollideBodyWithWorld(VZ_RigidBody* pxBody, std::list<VZ_Contact>* pxList);
    // The same for a sphere (centre and radius in metres). The probe body no longer exists when
    // this returns: in the contacts handed back its side is null.
    INT SphereTest(const VZ_Vector3& vCentreMetres, float fRadiusMetres, std::list<VZ_Contact>* pxList);
    // Simulates the body alone in the scene until it sleeps, the time runs out (capped at
    // kMaxProbeSteps substeps) or, checked every 20 steps, it leaves the area (metres; null:
    // no area test). *pvRestMetres gets its position in metres.
    void PredictRest(VZ_RigidBody* pxBody, VZ_Vector3* pvRestMetres, INT iSweep, const VZ_AABB* pxArea, float fMaxTime);
    // Free flight of the body from the origin (or, with bFromOrigin false, from where it is)
    // with no collisions, handed to the callback after every step, for at most 180 s. Deletes
    // every contact of the world first.
    void SimulateAlone(VZ_RigidBody* pxBody, SimulateCallback pfnCallback, bool bFromOrigin = true);

    // Accessors.
    float GetScale() const { return m_fScale; }
    float GetInverseScale() const { return m_fInverseScale; }
    float GetStep() const { return m_fStep; }
    float GetAccumulator() const { return m_fAccumulator; }
    float GetInterpolationFactor() const { return m_fInterpolationFactor; }
    int GetLastSubstepCount() const { return m_iLastSubsteps; }
    // Changes whenever a contact solve or a contact probe starts, the two that ask the bodies for
    // their surface values: what a body works out about the course during one (the surface
    // under a contact point) may be kept while the count stays the same, as nothing can edit
    // the course meanwhile.
    uint64_t GetPassCount() const { return m_uPasses; }
    const std::vector<VZ_RigidBody*>& GetBodies() const { return m_apxBodies; }
    const std::vector<VZ_RigidBody*>& GetDynamicBodies() const { return m_apxDynamic; }
    const std::vector<VZ_RigidBody*>& GetSphereBodies() const { return m_apxSphereBodies; }
    const std::vector<VZ_RigidBody*>& GetAlwaysTested() const { return m_apxAlwaysTested; }
    std::list<VZ_Contact>& GetContacts() { return m_xContacts; }
    const VZ_PooledArray<BodyPair>& GetPairs() const { return m_xPairs; }

private:
    // Candidate pairs of one body for the probes: with an index the always-tested bodies and the
    // index's bodies, else every body; each not the body, not disabled, boxes meeting. Pairs are
    // (candidate, body), or (body, candidate) with bBodyFirst.
    void GatherCandidates(VZ_RigidBody* pxBody, const VZ_AABB& xBox, bool bBodyFirst);
    // The spatial index's entities meeting a box in world units: those its own box query gives,
    // in its order. The world walks the tree itself, without the query marks: the tree clears
    // every entity's mark each 255 marked queries, and the world asks twice a substep, so on a
    // course with its grass a shot spent most of its time clearing marks.
    void QueryIndex(const VZ_AABB& xWorldBox);
    void CollectIndexed(const VZ_EntityQuadTree* pxNode, const VZ_AABB& xMetres);
    // Where the walk for a box may start: the deepest node whose square holds the box strictly
    // (no other leaf can meet it) and that the walk from the root would enter; null when the walk
    // would stop above it and find nothing.
    const VZ_EntityQuadTree* IndexWalkStart(const VZ_AABB& xMetres);
    void AddCandidatePair(VZ_RigidBody* pxCandidate, VZ_RigidBody* pxBody, bool bBodyFirst);
    void SubStep();
    // The normal quantities of the solver's set-up of a point, and its normal speed.
    void SetUpNormal(VZ_ContactPoint& xPoint, VZ_RigidBody* pxA, VZ_RigidBody* pxB, float* pfNormalSpeed) const;
    float TargetVelocity(float fNormalSpeed, float fRestitution) const;
    void SetUpPoint(VZ_Contact& xContact, VZ_ContactPoint& xPoint, float fDt);
    void NormalPass(VZ_Contact& xContact);
    void FrictionPass(VZ_Contact& xContact, float fDt);
    static void RollingResistance(VZ_RigidBody* pxBody, float fResistance, float fDt);
    static void SpinDamping(VZ_RigidBody* pxBody, const VZ_Vector3& n);

    std::vector<VZ_RigidBody*> m_apxBodies;
    std::vector<VZ_RigidBody*> m_apxDynamic;  // neither static nor immovable when added
    VZ_Vector3 m_vGravity;                    // world units/s^2
    VZ_PooledArray<BodyPair> m_xPairs;        // candidate pairs of the current step
    std::unique_ptr<VZ_CollisionHandlerSet> m_pxHandlers;
    std::vector<VZ_RigidBody*> m_apxSphereBodies;  // swept for continuous collision
    std::list<VZ_Contact> m_xContacts;             // kept across steps; new ones at the end
    VZ_SweptSphereTest m_xSweepTest;
    float m_fStep = kStep;
    int m_iMaxSubsteps = kMaxSubsteps;
    float m_fAccumulator = 0.0f;          // seconds not yet simulated
    float m_fInterpolationFactor = 0.0f;  // accumulator / step after the last update
    float m_fScale;                       // world units per metre
    float m_fInverseScale;
    VZ_EntityQuadTree* m_pxSpatialIndex = nullptr;  // null: every body is tested
    VZ_EntityList m_xIndexResults;
    // The last descents of the index, one per recent place a body asked about (the ball, a peg,
    // a pin): each chain of child slots from the root, checked against the tree before use, and
    // the square of its deepest node.
    struct IndexPath {
        static constexpr int kMaxDepth = 32;
        const VZ_EntityQuadTree* m_apxNode[kMaxDepth];
        unsigned char m_auSlot[kMaxDepth];
        int m_iLength = 0;
        float m_afSquare[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // min x, min z, max x, max z
        unsigned m_uReshapes = 0;                        // the tree's reshape count when the chain was last checked
    };
    static constexpr int kIndexPaths = 4;
    IndexPath m_axIndexPaths[kIndexPaths];
    int m_iNextIndexPath = 0;
    std::vector<VZ_RigidBody*> m_apxAlwaysTested;
    std::vector<VZ_SubstepListener*> m_apxMoving;
    int m_iLastSubsteps = 0;  // substeps run by the last Update
    uint64_t m_uPasses = 1;   // see GetPassCount
};
}  // namespace VZR
