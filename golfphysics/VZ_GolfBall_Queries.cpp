// Where the ball lies: the surface under it, green, fringe, tee box, hazard, out of bounds,
// distances to the pin and from the last hit, the ground normal, water and the drop points.
#include <cfloat>
#include <cstring>

#include "course/VZ_Course2.h"
#include "course/VZ_Cup.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Vector2.h"
#include "physics/VZ_SurfaceTemplateSource.h"
#include "golfphysics/VZ_GolfBall.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// A drop needs ground no steeper than 20 degrees (0.34906587 rad): the least normal height whose
// SafeAcos is not above that. The arc cosine falls as the height rises, so comparing heights
// answers as comparing angles did, for every height, without the arc cosine.
constexpr float kMinDropNormalHeight = 0x1.e11f64p-1f;
constexpr size_t kDropCandidatesKept = 4096;  // judged at once beyond this: a bound on the list
// IsValidDropPoint refuses this spline type even when the area's feature is none of the three it
// bars.
constexpr INT kLakeEdgeSplineType = 28;
// Indexed directly by the round's gimme setting, in the same unit as DistanceToPin.
// IsWithinGimmieDistance turns away a setting of 0 before indexing, so the first entry just keeps
// the others in step with their setting: setting 2 reads 0.1524.
constexpr float kGimmeDistances[6] = {0.0f, 0.0762f, 0.1524f, 0.2286f, 0.3048f, 0.4572f};

bool CourseAreaContains(const VZ_Vector3& p)
{
    // Without a course, or with a course whose bounds are empty, every point counts as inside, so
    // IsOutOfBounds and IsValidDropPoint do not reject a ball for lack of data.
    VZ_Course2* pxCourse = VZ_GolfBall::GetContext().m_pxCourse;
    if (pxCourse == nullptr) return true;
    const VZ_AABB xArea = pxCourse->GetBounds();
    return xArea.IsEmptyX() || xArea.ContainsXZ(p);
}

float HorizontalDistance(const VZ_Vector3& a, const VZ_Vector3& b)
{
    // Height is left out, so a ball in the air above a point is at distance 0 from it.
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return SquareRoot(dx * dx + dz * dz);
}
}  // namespace

// --- Course helpers ---------------------------------------------------------------------------

VZ_Entity* VZ_GolfBall::AreaAt(const VZ_Vector3& vPoint, bool bOverlays)
{
    // Null means either no tree or no surface found. Callers treat the two alike.
    VZ_EntityQuadTree* pxTree = GetContext().m_pxSurfaceTree;
    return pxTree != nullptr ? pxTree->FindSurfaceAt(vPoint, bOverlays) : nullptr;
}

const VZ_GolfTemplate* VZ_GolfBall::TemplateOf(VZ_Entity* pxArea)
{
    // Accepts a null area, so the result of AreaAt or GetSurface can be passed straight in. Null
    // comes back when the area, the template source or the template is absent, and callers must
    // test for it.
    const VZ_SurfaceTemplateSource* pxTemplates = GetContext().m_pxTemplates;
    return pxArea != nullptr && pxTemplates != nullptr ? pxTemplates->GetSurfaceTemplate(pxArea) : nullptr;
}

INT VZ_GolfBall::FeatureAt(const VZ_Vector3& vPoint)
{
    // Returns -1 when no templated area lies under the point. Unlike the IsOn and IsIn tests built
    // on GetSurface, this needs no contact with the ground.
    const VZ_GolfTemplate* pxTemplate = TemplateOf(AreaAt(vPoint, false));
    return pxTemplate != nullptr ? pxTemplate->GetFeature() : -1;
}

INT VZ_GolfBall::SplineTypeAt(const VZ_Vector3& vPoint)
{
    const VZ_GolfTemplate* pxTemplate = TemplateOf(AreaAt(vPoint, false));
    return pxTemplate != nullptr ? pxTemplate->GetHoleSplineType() : -1;
}

float VZ_GolfBall::GroundHeight(float x, float z)
{
    const VZ_QTNode* pxTerrain = GetContext().m_pxTerrain;
    return pxTerrain != nullptr ? pxTerrain->GetHeight(x, z) : 0.0f;
}

bool VZ_GolfBall::TouchesGround() const
{
    // Contact is judged by body identity: an entry counts when its other body is the terrain body
    // itself. Resting on a peg or in the cup alone therefore does not count as touching the
    // ground.
    const VZ_RigidBody* pxGround = GetContext().m_pxTerrainBody;
    if (pxGround == nullptr) return false;
    const auto& xHistory = GetContactHistory();
    for (int i = 0; i < xHistory.Count(); ++i)
        if (xHistory[i].m_pxOther == pxGround) return true;
    return false;
}

bool VZ_GolfBall::TouchesCup() const
{
    // The cup is recognised through the owner of the touched body. PredictRoll relies on this
    // reading the current history, so it asks before putting the old history back.
    const auto& xHistory = GetContactHistory();
    for (int i = 0; i < xHistory.Count(); ++i)
        if (xHistory[i].m_pxOther != nullptr && IsCup(xHistory[i].m_pxOther->GetOwner())) return true;
    return false;
}

VZ_Hole* VZ_GolfBall::CurrentHole() const
{
    const VZ_Course2* pxCourse = GetContext().m_pxCourse;
    return pxCourse != nullptr ? pxCourse->GetCurrentHole() : nullptr;
}

VZ_Vector3 VZ_GolfBall::PinPosition(const VZ_Hole* pxHole)
{
    // An unset or out-of-range pin index yields the origin, which looks like a real position.
    // Callers that must know whether there is a hole check CurrentHole themselves.
    if (pxHole == nullptr || pxHole->m_iCurrentPin < 0 ||
        pxHole->m_iCurrentPin >= static_cast<INT>(pxHole->m_xPins.size()))
        return VZ_Vector3(0.0f, 0.0f, 0.0f);
    return pxHole->m_xPins[static_cast<size_t>(pxHole->m_iCurrentPin)].vPosition;
}

// --- Surface ----------------------------------------------------------------------------------

VZ_Entity* VZ_GolfBall::GetSurface() const
{
    // Null while the ball does not touch the terrain, even if it flies over a known area. The
    // fairway, hazard and surface property queries inherit this, so a ball in flight has no
    // surface.
    return TouchesGround() ? AreaAt(GetPositionMetres(), false) : nullptr;
}

const VZ_GolfTemplate* VZ_GolfBall::GetSurfaceProperties(SurfaceProperties* pxOut) const
{
    // The output is filled on both paths: with the template's active properties, or with the
    // fallback values below when the ball is airborne or the area has no template. The null return
    // tells the caller that the fallback was used. The pointer passed in must not be null.
    const VZ_GolfTemplate* pxTemplate = TemplateOf(GetSurface());
    if (pxTemplate != nullptr) {
        *pxOut = pxTemplate->GetActiveProperties();
        return pxTemplate;
    }
    SurfaceProperties xNone;
    xNone.KineticFriction = 0.4f;
    xNone.CoR = 0.35f;
    xNone.Rolling = 0.2f;
    xNone.MinPower = 1.0f;
    xNone.MaxPower = 1.0f;
    xNone.SpinPurchase = 1.0f;
    xNone.Softness = 0.1f;
    xNone.CollisionScalar = 1.0f;
    xNone.CompressionScalar = 0.0f;
    xNone.AngularCollisionScalar = 1.0f;
    *pxOut = xNone;
    return nullptr;
}

bool VZ_GolfBall::IsOnFairway() const
{
    const VZ_GolfTemplate* pxTemplate = TemplateOf(GetSurface());
    return pxTemplate != nullptr && pxTemplate->GetFeature() == SurfaceFeatureFairway;
}

bool VZ_GolfBall::IsInHazard() const
{
    // A ball still moving may roll or bounce out again, so a hazard counts once the ball is
    // asleep.
    if (GetMotionType() != VZ_MOTION_ASLEEP) return false;
    const VZ_GolfTemplate* pxTemplate = TemplateOf(GetSurface());
    return pxTemplate != nullptr && pxTemplate->GetFeature() == SurfaceFeatureHazard;
}

bool VZ_GolfBall::IsOutOfBounds() const
{
    // Two rules with different timing. Leaving the course area counts at once, even in flight; the
    // surface under the ball counts when it has come to rest. A hazard surface also answers true
    // here, so a ball asleep in a hazard satisfies both this test and IsInHazard. RecordDropPoint
    // depends on that to skip such positions.
    if (!CourseAreaContains(m_vPosition)) return true;
    if (GetMotionType() != VZ_MOTION_ASLEEP) return false;
    const VZ_GolfTemplate* pxTemplate = TemplateOf(GetSurface());
    if (pxTemplate == nullptr) return false;
    const INT iFeature = pxTemplate->GetFeature();
    return iFeature == SurfaceFeatureOutOfBounds || iFeature == SurfaceFeatureHazard;
}

// --- Hole -------------------------------------------------------------------------------------

bool VZ_GolfBall::IsOnGreen() const
{
    const VZ_Hole* pxHole = CurrentHole();
    return pxHole != nullptr && pxHole->m_pxGreen != nullptr && pxHole->m_pxGreen->ContainsPointXZ(m_vPosition);
}

bool VZ_GolfBall::IsOnGreenFringe() const
{
    const VZ_Hole* pxHole = CurrentHole();
    // A ball on the green itself is not on the fringe, so the green is ruled out before the border
    // chain is looked at.
    if (pxHole == nullptr || pxHole->m_pxGreen == nullptr || pxHole->m_pxGreen->ContainsPointXZ(m_vPosition))
        return false;
    const VZ_Line* pxLast = nullptr;
    // The border chain is course data: a loop in it must not hang the round.
    int iGuard = 0;
    // Follows the chain to its end and keeps the last line, which alone is tested. With a green
    // bordered by A and A bordered by B, the ball is on the fringe when it lies inside B but
    // outside the green. The guard stops after 64 lines.
    for (const VZ_Line* pxBorder = pxHole->m_pxGreen->GetBorderLine(); pxBorder != nullptr && iGuard < 64;
         pxBorder = pxBorder->GetBorderLine(), ++iGuard)
        pxLast = pxBorder;
    return pxLast != nullptr && pxLast->ContainsPointXZ(m_vPosition);
}

bool VZ_GolfBall::IsOnTeeBox() const
{
    const VZ_Line* pxTee = GetRound().GetCurrentTeeArea();
    return pxTee != nullptr && pxTee->ContainsPointXZ(m_vPosition);
}

float VZ_GolfBall::DistanceToPin() const
{
    const VZ_Hole* pxHole = CurrentHole();
    if (pxHole == nullptr) return 0.0f;
    // Measured to the reach around the pin rather than to its centre, and clamped so that a ball
    // inside the reach gives 0 instead of a negative number. PredictRoll applies the same
    // subtraction to the predicted rest point.
    const float d = HorizontalDistance(m_vPosition, PinPosition(pxHole)) - kPinReach;
    return d > 0.0f ? d : 0.0f;
}

bool VZ_GolfBall::IsWithinGimmieDistance() const
{
    const INT iSetting = GetRound().GetGimmeSetting();
    // The range check also protects the table index: valid settings are 1 to 5.
    if (iSetting <= 0 || iSetting > 5) return false;
    return DistanceToPin() <= kGimmeDistances[iSetting];
}

float VZ_GolfBall::DistanceFromLastHit() const
{
    return HorizontalDistance(m_vPosition, LastHitFrom);
}

float VZ_GolfBall::CarryDistance() const
{
    // Measured in three dimensions, unlike DistanceFromLastHit: a first landing 30 away and 40
    // lower gives 50, not 30. Until a landing has been counted, m_vFirstLanding says nothing about
    // this shot, so the result is 0.
    return m_iLandingCount == 0 ? 0.0f : (m_vFirstLanding - LastHitFrom).Length();
}

float VZ_GolfBall::HeightAbovePin() const
{
    const VZ_Hole* pxHole = CurrentHole();
    // The cup stands on the ground at the pin: the pin record's stored height may not.
    const VZ_Cup* pxCup = pxHole != nullptr ? pxHole->GetCurrentCup() : nullptr;
    if (pxCup == nullptr) return 0.0f;
    // The lowest point of the ball, lowered further when it stands on a peg. The result is the
    // cup's height minus this one, so it is positive when the cup is higher than the ball.
    float fGround = m_vPosition.y - kRadius;
    if (m_iOnTee != 0) fGround -= 0.025f;
    return pxCup->GetPosition().y - fGround;
}

float VZ_GolfBall::DistanceToGreenEdge() const
{
    const VZ_Hole* pxHole = CurrentHole();
    if (pxHole == nullptr || pxHole->m_pxGreen == nullptr) return 0.0f;
    const VZ_Vector2 P(m_vPosition.x, m_vPosition.z);
    const VZ_Vector3 vPin = PinPosition(pxHole);
    // The second component of these flat vectors holds the world z. D points from the ball towards
    // the pin and is brought to unit length, unless the ball is exactly over the pin, where
    // dividing by the zero length would give NaN.
    VZ_Vector2 D(vPin.x - P.x, vPin.z - P.y);
    const float fLength = SquareRoot(D.x * D.x + D.y * D.y);
    if (fLength > 0.0f) D = VZ_Vector2(D.x / fLength, D.y / fLength);
    // Starting from the largest float, the distance limit excludes no crossing.
    float fLimit = FLT_MAX;
    VZ_Vector2 vHit;
    if (!pxHole->m_pxGreen->IntersectSegment(P, D, &fLimit, vHit)) return 0.0f;
    const float dx = vHit.x - P.x;
    const float dz = vHit.y - P.y;
    return SquareRoot(dx * dx + dz * dz);
}

// --- Normals ----------------------------------------------------------------------------------

void VZ_GolfBall::GetGroundNormal(VZ_Vector3* pvOut) const
{
    *pvOut = VZ_Vector3(0.0f, 1.0f, 0.0f);
    const VZ_QTNode* pxTerrain = GetContext().m_pxTerrain;
    // Falls through to the contact average when the ball touches something but not the terrain, or
    // when there is no terrain to ask. With neither, the straight-up vector set above stands.
    if (TouchesGround() && pxTerrain != nullptr) pxTerrain->GetNormal(m_vPosition.x, m_vPosition.z, *pvOut);
    else if (GetContactHistory().Count() != 0) AverageContactNormal(pvOut);
}

bool VZ_GolfBall::AverageContactNormal(VZ_Vector3* pvOut) const
{
    const auto& xHistory = GetContactHistory();
    // The output is left untouched on an empty history, which also avoids the division by zero
    // below.
    if (xHistory.Count() == 0) return false;
    VZ_Vector3 vSum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < xHistory.Count(); ++i) vSum += xHistory[i].m_vNormal;
    vSum = vSum * (1.0f / static_cast<float>(xHistory.Count()));
    vSum.Normalise();
    *pvOut = vSum;
    return true;
}

// --- Water and drops --------------------------------------------------------------------------

bool VZ_GolfBall::IsInWater(const VZ_Vector3& vPoint, VZ_WaterMarker** ppxOut)
{
    return IsWaterAt(vPoint, AreaAt(vPoint, false), ppxOut);
}

bool VZ_GolfBall::IsWaterAt(const VZ_Vector3& vPoint, VZ_Entity* pxArea, VZ_WaterMarker** ppxOut)
{
    if (ppxOut != nullptr) *ppxOut = nullptr;
    // A water line area settles the matter before any marker is searched for, so the answer can be
    // true while the marker output is null. Callers must go by the return value.
    if (pxArea != nullptr && pxArea->GetType() == VZ_ENTITY_TYPE_WATER_LINE) return true;
    VZ_Course2* pxCourse = GetContext().m_pxCourse;
    VZ_WaterMarker* pxMarker = pxCourse != nullptr ? pxCourse->FindWaterMarkerAt(vPoint) : nullptr;
    if (ppxOut != nullptr) *ppxOut = pxMarker;
    return pxMarker != nullptr;
}

bool VZ_GolfBall::IsValidDropPoint(const VZ_Vector3& vPoint)
{
    if (!CourseAreaContains(vPoint)) return false;
    VZ_Entity* pxArea = AreaAt(vPoint, false);
    // Ground inside the course with no area drawn on it is open ground and accepted without a
    // water marker search.
    if (pxArea == nullptr) return true;
    const VZ_GolfTemplate* pxTemplate = TemplateOf(pxArea);
    if (pxTemplate != nullptr) {
        const INT iFeature = pxTemplate->GetFeature();
        if (iFeature == SurfaceFeatureBunker || iFeature == SurfaceFeatureHazard ||
            iFeature == SurfaceFeatureOutOfBounds)
            return false;
        if (pxTemplate->GetHoleSplineType() == kLakeEdgeSplineType) return false;
    }
    // The area under the point was just found: the water test takes it rather than finding it
    // again (the ball asks this every frame).
    return !IsWaterAt(vPoint, pxArea, nullptr);
}

bool VZ_GolfBall::IsValidDropLie(const VZ_Vector3& vPoint)
{
    if (!IsValidDropPoint(vPoint)) return false;
    // Without terrain the normal stays upright and the slope test passes.
    VZ_Vector3 n(0.0f, 1.0f, 0.0f);
    if (const VZ_QTNode* pxTerrain = GetContext().m_pxTerrain) pxTerrain->GetNormal(vPoint.x, vPoint.z, n);
    return !(n.y < kMinDropNormalHeight);
}

void VZ_GolfBall::RecordDropPoint()
{
    // Positions in water or out of bounds are not collected. Validity and slope are judged later,
    // in SettleDropPoint, so the list may hold points that turn out unusable.
    if (BallInWater != 0 || IsOutOfBounds()) return;
    // A ball lying still offers the same point every frame: one judgement serves them all.
    if (m_avDropCandidates.empty() || std::memcmp(&m_avDropCandidates.back(), &m_vPosition, sizeof(VZ_Vector3)) != 0)
        m_avDropCandidates.push_back(m_vPosition);
    // Judging is put off until the ball sleeps or the list reaches its bound. CheckWater forces it
    // earlier, when the ball enters water.
    if (GetMotionType() == VZ_MOTION_ASLEEP || m_avDropCandidates.size() >= kDropCandidatesKept) SettleDropPoint();
}

void VZ_GolfBall::SettleDropPoint()
{
    // The point a frame-by-frame judgement would have kept last: the newest valid one.
    for (auto it = m_avDropCandidates.rbegin(); it != m_avDropCandidates.rend(); ++it)
        if (IsValidDropLie(*it)) {
            // The height is dropped to 0, so a user of this point must find the ground height
            // itself. If no candidate is valid, the earlier drop point stays, and the list is
            // emptied either way.
            m_vLastDropPoint = VZ_Vector3(it->x, 0.0f, it->z);
            break;
        }
    m_avDropCandidates.clear();
}

void VZ_GolfBall::CheckWater()
{
    // BallInWater makes this happen once per dunking; SettleAt clears it for a new lie.
    if (BallInWater != 0 || !IsInWater(m_vPosition, nullptr)) return;
    // Must come before the drop point is read: the newest valid position may still be waiting in
    // the candidate list.
    SettleDropPoint();
    m_vWaterEntry = m_vLastDropPoint;
    m_vPosition = m_vLastDropPoint;
    BallInWater = 1;
}
}  // namespace VZR
