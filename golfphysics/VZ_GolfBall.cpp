/*
 * Builds the golf ball, advances it each frame, and saves or restores its state through XML, a
 * fixed-size byte record or a placement message. The rigid body holds the pose in world units,
 * while m_vPosition is the entity's copy in metres that Update refreshes from the body and then
 * uses for its terrain and course tests. Only the round's current ball gets past the start of
 * Update; from there the order matters, since a ball is put to sleep before the holed test and
 * that test comes before the near-miss one. State from outside is checked in full first and only
 * then applied through SetPose or SettleAt. The course and the round are reached through two
 * process-wide pointers, with default objects behind them when nothing is installed.
 */
#include "golfphysics/VZ_GolfBall.h"

#include <cstring>
#include <tinyxml.h>

#include "course/VZ_Course2.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_XmlValues.h"
#include "physics/VZ_PhysicsMaths.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_SphereShape.h"
#include "physics/VZ_Tee.h"
#include "render/VZ_SceneView.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
const VZ_GolfBallContext kNoContext;
// Not const, unlike kNoContext, because GetRound returns a reference that callers may change.
VZ_GolfBallRound kNoRound;
const VZ_GolfBallContext* s_pxContext = nullptr;
VZ_GolfBallRound* s_pxRound = nullptr;

constexpr const WCHAR* kDefaultLogos[3] = {u"Ostrel.PNG", u"Dravenlo.PNG", u"Zorvik2.PNG"};

// A null name gives an empty one, and a long name is cut to MAX_PATH - 1 characters. The rest of
// the buffer is filled with zeros, so the result is terminated and no part of an older, longer
// name remains.
void CopyName(WCHAR* pszOut, const WCHAR* pszIn)
{
    int i = 0;
    for (; pszIn != nullptr && pszIn[i] != 0 && i < MAX_PATH - 1; ++i) pszOut[i] = pszIn[i];
    for (; i < MAX_PATH; ++i) pszOut[i] = 0;
}

// Writes the low byte first by shifting, so the bytes do not depend on the machine's own order:
// 0x01020304 goes out as 04 03 02 01. Moves p on by four.
void PutU32(BYTE*& p, uint32_t u)
{
    for (int i = 0; i < 4; ++i) *p++ = static_cast<BYTE>(u >> (8 * i));
}

uint32_t GetU32(const BYTE*& p)
{
    uint32_t u = 0;
    // Widened to uint32_t before the shift; a BYTE would be promoted to int, and a value of 0x80
    // or more shifted by 24 would not fit there.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(*p++) << (8 * i);
    return u;
}

void PutFloat(BYTE*& p, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutU32(p, u);
}

// Copies the bits as they are, so a NaN or an infinity passes through; SetStateFromRecord is where
// such values are refused.
float GetFloat(const BYTE*& p)
{
    const uint32_t u = GetU32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
}  // namespace

// --- The record -------------------------------------------------------------------------------

// position 12, orientation 64, three flags 12, water entry 12.
static_assert(12 + 64 + 12 + 12 == VZ_GolfBallRecord::kSize, "record layout");

bool VZ_GolfBallRecord::Read(const BYTE* pData, size_t uSize, VZ_GolfBallRecord* pxOut)
{
    // Bytes beyond kSize are ignored. Only the length is checked here, not the values.
    if (pData == nullptr || pxOut == nullptr || uSize < kSize) return false;
    const BYTE* p = pData;
    VZ_GolfBallRecord x;
    x.m_vPosition.x = GetFloat(p);
    x.m_vPosition.y = GetFloat(p);
    x.m_vPosition.z = GetFloat(p);
    // Sixteen floats, row by row. The reads must keep the same order as the puts in Write, as
    // nothing in the bytes marks a field.
    for (auto& row : x.m_xOrientation.m)
        for (float& f : row) f = GetFloat(p);
    x.m_iInCup = static_cast<int32_t>(GetU32(p));
    x.m_iInWater = static_cast<int32_t>(GetU32(p));
    x.m_iCupTouch = static_cast<int32_t>(GetU32(p));
    x.m_vWaterEntry.x = GetFloat(p);
    x.m_vWaterEntry.y = GetFloat(p);
    x.m_vWaterEntry.z = GetFloat(p);
    *pxOut = x;
    return true;
}

// pOut must have room for kSize bytes: 25 fields of four bytes each, which makes 100.
void VZ_GolfBallRecord::Write(BYTE* pOut) const
{
    BYTE* p = pOut;
    PutFloat(p, m_vPosition.x);
    PutFloat(p, m_vPosition.y);
    PutFloat(p, m_vPosition.z);
    for (const auto& row : m_xOrientation.m)
        for (float f : row) PutFloat(p, f);
    PutU32(p, static_cast<uint32_t>(m_iInCup));
    PutU32(p, static_cast<uint32_t>(m_iInWater));
    PutU32(p, static_cast<uint32_t>(m_iCupTouch));
    PutFloat(p, m_vWaterEntry.x);
    PutFloat(p, m_vWaterEntry.y);
    PutFloat(p, m_vWaterEntry.z);
}

// --- Links ------------------------------------------------------------------------------------

void VZ_GolfBall::SetContext(const VZ_GolfBallContext* pxContext)
{
    // Only the pointer is kept, so the context must outlive its use here or be replaced by null
    // first.
    s_pxContext = pxContext;
}

const VZ_GolfBallContext& VZ_GolfBall::GetContext()
{
    return s_pxContext != nullptr ? *s_pxContext : kNoContext;
}

void VZ_GolfBall::SetRound(VZ_GolfBallRound* pxRound)
{
    s_pxRound = pxRound;
}

VZ_GolfBallRound& VZ_GolfBall::GetRound()
{
    return s_pxRound != nullptr ? *s_pxRound : kNoRound;
}

// --- Lifetime ---------------------------------------------------------------------------------

VZ_GolfBall::VZ_GolfBall(VZ_EntityRegistry* pxRegistry, INT iTextureSize, INT iTextureLevels,
                         const std::function<void()>& pause)
    : VZ_RigidBody(pxRegistry, "Golf Ball"), m_iTextureSize(iTextureSize), m_iTextureLevels(iTextureLevels)
{
    SetRestitution(1.0f);
    SetFriction(1.0f);
    SetRestThresholds(5.0f, 1.0f);
    SetBallMarker(1);
    TakeModels();
    // Without a global world the ball has no shape, mass or world set here, which is why other
    // methods test GetWorld() before using its scale.
    if (VZ_PhysicsWorld* pxWorld = VZ_PhysicsWorld::GetGlobal()) {
        SetWorld(pxWorld);
        // The shape is in world units: at a scale of 10 the radius would be 0.21335.
        SetShape(new VZ_SphereShape(kRadius * pxWorld->GetScale()));
        EnableContactHistory(1, 8);
        SetMass(kMass, 0);
        pxWorld->AddBody(this);
        pxWorld->AddSphereBody(this);
    }
    VZ_Matrix xIdentity;
    Place(PLACE_ON_GROUND, VZ_Vector3(0.0f, 0.0f, 0.0f), VZ_Matrix::Identity(xIdentity), false);
    m_dwBallColour = 0xFFFFFFFF;
    for (int i = 0; i < 3; ++i) CopyName(m_aszLogos[i], kDefaultLogos[i]);
    // The colour and logo names are stored before this point because the painting uses them.
    CreateBallTexture();
    // An empty function is passed as null, since calling an empty std::function throws.
    PaintBallTexture(pause ? &pause : nullptr);
}

VZ_GolfBall::~VZ_GolfBall()
{
    // Leaves the world first, so the physics no longer holds the ball while its tee, texture and
    // models go.
    if (GetWorld() != nullptr) GetWorld()->RemoveBody(this);
    m_pxTee.reset();
    m_pxTexture.Reset();
    DropModels();
}

void VZ_GolfBall::SetLogoTextures(DWORD dwColour, const WCHAR* szLogo1, const WCHAR* szLogo2, const WCHAR* szLogo3)
{
    m_dwBallColour = dwColour;
    CopyName(m_aszLogos[0], szLogo1);
    CopyName(m_aszLogos[1], szLogo2);
    CopyName(m_aszLogos[2], szLogo3);
    // An existing texture is painted over; a new one is made only when there is none.
    if (!m_pxTexture.Get()) CreateBallTexture();
    PaintBallTexture();
}

// --- Per frame --------------------------------------------------------------------------------

void VZ_GolfBall::Update()
{
    // Runs before m_vPosition is refreshed below, so it keeps the position of the frame before.
    // This and the tree sound timer run for balls that are not the current one too.
    if (m_vPosition != m_vLastPosition) m_vLastPosition = m_vPosition;
    m_fTreeSoundTimer += VZ_GameClock::GetFrameTime();
    VZ_GolfBallRound& xRound = GetRound();
    if (!xRound.IsCurrentBall(this)) return;

    m_vPosition = GetRenderPositionMetres();
    AddTrailPoint(m_vPosition);

    // A ball that left the terrain is stopped where it is; said once, as it is stopped (a ball
    // left there is checked again every frame).
    if (const VZ_QTNode* pxTerrain = GetContext().m_pxTerrain) {
        VZ_AABB xBox;
        pxTerrain->GetBounds(xBox);
        // ContainsXZ ignores height, so a high shot is not stopped. Downwards, the ball may be up
        // to 1 m below the terrain's lowest point before it counts as lost.
        if (!xBox.ContainsXZ(m_vPosition) || m_vPosition.y < xBox.m_vMin.y - 1.0f) {
            if (GetMotionType() != VZ_MOTION_ASLEEP)
                LogMessage(u"***** LAST SHOT FAILED *****\n***** LAST SHOT FAILED *****\n"
                           u"***** LAST SHOT FAILED *****\n***** LAST SHOT FAILED *****\n");
            SetLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
            SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
            SetMotionType(VZ_MOTION_ASLEEP);
        }
    }
    // A ball down on the ground outside the course's area is out of bounds wherever it goes next:
    // it is stopped where it came down, not left to run on for half a minute over ground beyond
    // the course that no rule reads (the terrain reaches further than the course).
    if (GetMotionType() != VZ_MOTION_ASLEEP && !IsOnCourse(m_vPosition) && TouchesGround()) {
        SetLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
        SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
        SetMotionType(VZ_MOTION_ASLEEP);
    }

    // Only a ball at rest that touches the cup is holed.
    if (!xRound.IsReplaying() && BallInCup == 0 && GetMotionType() == VZ_MOTION_ASLEEP && DistanceToPin() < 0.06f &&
        TouchesCup()) {
        // Also closes the test above for later frames, so the reaction is played once.
        BallInCup = 1;
        PlayHoledReaction();
    }

    // Comes after the holed test, so a ball holed in this very frame is not taken for a near miss.
    if (!xRound.IsReplaying() && BallInCup == 0 && m_iCupTouched != 0 && m_iNearMissPlayed == 0) CheckNearMiss();

    RecordDropPoint();

    if (xRound.IsDropPhase()) {
        m_fDropTimer += VZ_GameClock::GetFrameTime();
        // The drop display repeats every two seconds: the ball falls during the first and lies at
        // the drop point during the second.
        if (m_fDropTimer > 2.0f) m_fDropTimer = 0.0f;
        float fOffset = 0.0f;
        if (m_fDropTimer < 1.0f) {
            float t3 = m_fDropTimer * m_fDropTimer * m_fDropTimer;
            t3 = t3 < 0.0f ? 0.0f : (t3 > 1.0f ? 1.0f : t3);
            // The height falls from 1.4 m to 0 with the cube of the time, slowly at first: after
            // 0.5 s it is 1.4 - 1.4 x 0.125 = 1.225 m.
            fOffset = 1.4f - 1.4f * t3;
        }
        m_vDropPosition = xRound.GetDropPoint();
        // The radius is added because this is the ball's centre. Only the drawn position moves:
        // GetRenderPosition returns it during the drop phase, and the body stays where it is.
        m_vDropPosition.y += fOffset + kRadius;
    }

    VZ_AABB xBounds;
    GetWorldBoundsMetres(&xBounds);
    SetBounds(xBounds);
    UpdateViewFade();
}

VZ_Vector3 VZ_GolfBall::GetRenderPosition() const
{
    const VZ_GolfBallRound& xRound = GetRound();
    return xRound.IsCurrentBall(this) && xRound.IsDropPhase() ? m_vDropPosition : m_vPosition;
}

float VZ_GolfBall::GetDistanceScale(const VZ_Vector3& vPoint) const
{
    VZ_Vector3 vCamera, vForward;
    float fFov = 1.0f;
    // Without a camera from the round, the scene's position is used with a view factor of 1, which
    // applies the full growth.
    if (!GetRound().GetCamera(&vCamera, &vForward, &fFov)) {
        vCamera = GetSceneCamera().vPosition;
        fFov = 1.0f;
    }
    const float d = (vPoint - vCamera).Length();
    if (d <= 20.0f) return 1.1f;
    float a = (d - 20.0f) / 280.0f;
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    const float f = fFov < 0.0f ? 0.0f : (fFov > 1.0f ? 1.0f : fFov);
    // Grows from 1.1 at 20 m to 15 at 300 m and beyond with a view factor of 1. At 160 m with a
    // factor of 0.8, a is 0.5 and the result is 1.1 + 13.9 x 0.5 x 0.8 = 6.66.
    return 1.1f + 13.9f * a * f;
}

// --- Saved state ------------------------------------------------------------------------------

bool VZ_GolfBall::WriteXML(TiXmlNode* pxParent) const
{
    if (pxParent == nullptr) return false;
    TiXmlElement xElement("GolfBall");
    XmlAddInt("BallInCup", BallInCup, &xElement);
    XmlAddInt("BallInWater", BallInWater, &xElement);
    XmlAddVector("LastHitFrom", LastHitFrom, &xElement);
    XmlAddVector("PosActual", GetPositionActual(), &xElement);
    XmlAddMatrix("OriActual", GetOrientation(), &xElement);
    // The three RealWorld values are written only; ReadXML restores the pose from PosActual and
    // OriActual, and the entity's position from m_xPos.
    XmlAddVector("RealWorldPosActual", GetPositionMetres(), &xElement);
    XmlAddVector("RealWorldRenderPos", GetRenderPositionMetres(), &xElement);
    XmlAddMatrix("RealWorldRenderOri", GetRenderOrientationMetres(), &xElement);
    XmlAddVector("m_xPos", m_vPosition, &xElement);
    // TinyXML inserts a copy of the element, so the local one may go out of scope; null means the
    // insertion failed.
    return pxParent->InsertEndChild(xElement) != nullptr;
}

bool VZ_GolfBall::ReadXML(const TiXmlNode* pxParent)
{
    const TiXmlNode* pxElement = pxParent != nullptr ? pxParent->FirstChild("GolfBall") : nullptr;
    if (pxElement == nullptr) return false;
    // Everything is read and checked before the ball changes: a saved game is outside bytes.
    int iInCup = BallInCup;
    // The locals start from the ball's present values, so one that a reader leaves alone keeps its
    // value.
    int iInWater = BallInWater;
    VZ_Vector3 vLastHit = LastHitFrom;
    VZ_Vector3 vPosition = GetPositionActual();
    VZ_Matrix xOrientation = GetOrientation();
    VZ_Vector3 vEntity = m_vPosition;
    XmlGetInt("BallInCup", &iInCup, pxElement);
    XmlGetInt("BallInWater", &iInWater, pxElement);
    XmlGetVector(pxElement, "LastHitFrom", &vLastHit);
    XmlGetVector(pxElement, "PosActual", &vPosition);
    XmlGetMatrix(pxElement, "OriActual", &xOrientation);
    XmlGetVector(pxElement, "m_xPos", &vEntity);
    // PosActual is in world units but IsOnCourse takes metres, hence the inverse scale. m_xPos is
    // already in metres and is tested as it is.
    const float fInverse = GetWorld() != nullptr ? GetWorld()->GetInverseScale() : 1.0f;
    if (!IsFiniteVector(vLastHit) || !IsFiniteVector(vPosition) || !IsFiniteMatrix(xOrientation) ||
        !IsFiniteVector(vEntity) || !IsOnCourse(vPosition * fInverse) || !IsOnCourse(vEntity)) {
        LogMessage(u"Saved golf ball refused: a value is not a number or lies off the course\n");
        return false;
    }
    // Any value other than zero becomes 1, so the flags hold only 0 or 1 after loading.
    BallInCup = iInCup != 0 ? 1 : 0;
    BallInWater = iInWater != 0 ? 1 : 0;
    LastHitFrom = vLastHit;
    SetPose(vPosition, xOrientation);
    m_vPosition = vEntity;
    return true;
}

// Without a course, or with a course whose area is empty, every finite point passes. Height is not
// tested, so a ball in the air over the course counts as on it.
bool VZ_GolfBall::IsOnCourse(const VZ_Vector3& vMetres) const
{
    if (!IsFiniteVector(vMetres)) return false;
    const VZ_Course2* pxCourse = GetContext().m_pxCourse;
    if (pxCourse == nullptr) return true;
    // GetBounds is not a const method, while the context gives a const course.
    VZ_AABB xArea = const_cast<VZ_Course2*>(pxCourse)->GetBounds();
    return xArea.IsEmptyX() || xArea.ContainsXZ(vMetres);
}

void VZ_GolfBall::GetStateRecord(VZ_GolfBallRecord* pxOut) const
{
    pxOut->m_vPosition = GetPositionActual();
    pxOut->m_xOrientation = GetOrientation();
    pxOut->m_iInCup = BallInCup;
    pxOut->m_iInWater = BallInWater;
    pxOut->m_iCupTouch = m_iCupTouched;
    pxOut->m_vWaterEntry = m_vWaterEntry;
}

bool VZ_GolfBall::SetStateFromRecord(const VZ_GolfBallRecord& xRecord)
{
    const float fInverse = GetWorld() != nullptr ? GetWorld()->GetInverseScale() : 1.0f;
    if (!IsFiniteVector(xRecord.m_vPosition) || !IsFiniteMatrix(xRecord.m_xOrientation) ||
        !IsFiniteVector(xRecord.m_vWaterEntry) || !IsOnCourse(xRecord.m_vPosition * fInverse)) {
        LogMessage(u"Golf ball record refused: a value is not a number or lies off the course\n");
        return false;
    }
    SetPose(xRecord.m_vPosition, xRecord.m_xOrientation);
    // Read back from the body after SetPose, so the entity and the body agree at once and not only
    // after the next Update.
    m_vPosition = GetRenderPositionMetres();
    SetLinearVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    SetAngularVelocity(VZ_Vector3(0.0f, 0.0f, 0.0f));
    SetMotionType(VZ_MOTION_ASLEEP);
    CollideWithWorld();
    // The flags and the water entry are set after CollideWithWorld, so the record's values stand
    // whatever that pass does to them.
    BallInCup = xRecord.m_iInCup != 0 ? 1 : 0;
    BallInWater = xRecord.m_iInWater != 0 ? 1 : 0;
    m_iCupTouched = xRecord.m_iCupTouch != 0 ? 1 : 0;
    m_vWaterEntry = xRecord.m_vWaterEntry;
    return true;
}

bool VZ_GolfBall::SetStateFromMessage(const VZ_Vector3& vPositionWorld, INT iMode, const VZ_Matrix& xOrientation)
{
    const float s = WorldScale();
    // The message is in world units, while the course test and the placement rule work in metres.
    const VZ_Vector3 vMetres = vPositionWorld * (1.0f / s);
    if (!IsFiniteVector(vPositionWorld) || !IsFiniteMatrix(xOrientation) || !IsOnCourse(vMetres)) {
        LogMessage(u"Golf ball placement refused: a value is not a number or lies off the course\n");
        return false;
    }
    // Only two rules here: the ground, or a peg; any other mode keeps the position.
    const bool bGround = iMode == PLACE_ON_GROUND || (GetRound().GetRoundFlags() & VZ_ROUND_TEE_PEGS) == 0;
    VZ_Vector3 q = vMetres;
    // With VZ_ROUND_TEE_PEGS clear, bGround is true for every mode, so even PLACE_ON_TEE puts the
    // ball on the ground. With it set, PLACE_ON_TEE_AT_HEIGHT (3) becomes -1 and the position
    // stays.
    const bool bMoved = ApplyPlacementRule(bGround ? PLACE_ON_GROUND : (iMode == PLACE_ON_TEE ? PLACE_ON_TEE : -1), &q);
    // When the rule moved nothing, the message's own vector is used, because going to metres and
    // back could change its last bits. The final false keeps the holed and water flags.
    SettleAt(q, bMoved ? q * s : vPositionWorld, xOrientation, false);
    return true;
}
}  // namespace VZR
