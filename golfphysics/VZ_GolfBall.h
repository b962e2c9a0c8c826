// The golf ball of one golfer: a rigid sphere (radius 0.021335 m, mass 0.0456 kg) in the one
// physics world that flies under its own drag, lift and wind, reacts to what it touches (spin
// grab and impact scalars of the surface, sounds, water), answers the round's questions about
// its lie, is placed on the ground or a tee peg, struck, and predicted (where it will rest, how
// far a launch carries over flat ground).
//
// Topics by file: construction, per-frame update and saved state (VZ_GolfBall.cpp),
// aerodynamics (_Aero), collisions, sounds and water (_Collide), lie queries and drops
// (_Queries), placement, strike and predictions (_Shot, _Predict); the launch is
// VZ_LaunchRule's.
//
// Owner: its golfer (or the front end's preview). The ball owns its tee peg. The course and the
// round are borrowed through two process-wide links the play layer and the round install
// (SetContext, SetRound); see VZ_GolfBallContext.h.
//
// Units: "metres" are course units; the rigid body's own positions and velocities are world
// units (metres times the world scale s). Spin in rad/s about world axes.
//
// Determinism: the ball's random kicks draw from its own generator, seeded at every strike from
// the shot's numbers, so the same shot gives the same bits on every machine and in every replay.
//
// Sound behaviour: a ball state from outside (a saved game, a replay or network record, a
// network placement) with a non-finite value, or a position off the course, is refused and the
// ball keeps its state.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "physics/VZ_RigidBody.h"
#include "golfphysics/VZ_BallTrails.h"
#include "golfphysics/VZ_GolfBallContext.h"
#include "render/VZ_DeviceRef.h"

class TiXmlNode;

namespace VZR {
class VZ_GolfTemplate;
class VZ_Model;
class VZ_SoundWrapper;
class VZ_Tee;
class VZ_Texture;
class VZ_WaterMarker;
struct SurfaceProperties;

// A ball state as replays and network play carry it: position (world units), orientation, the
// holed, water and cup-touch flags and the water entry point (metres). 100 bytes little-endian.
struct VZ_GolfBallRecord {
    static constexpr size_t kSize = 100;

    VZ_Vector3 m_vPosition;
    VZ_Matrix m_xOrientation;
    int32_t m_iInCup;
    int32_t m_iInWater;
    int32_t m_iCupTouch;
    VZ_Vector3 m_vWaterEntry;

    // The record's bytes; false when fewer than kSize bytes are given.
    static bool Read(const BYTE* pData, size_t uSize, VZ_GolfBallRecord* pxOut);
    void Write(BYTE* pOut) const;
};

class VZ_GolfBall : public VZ_RigidBody {
public:
    static constexpr float kRadius = 0.021335f;     // m
    static constexpr float kDiameter = 0.04267f;    // m
    static constexpr float kMass = 0.0456f;         // kg
    static constexpr float kTeeHeight = 0.046335f;  // centre above the ground on a peg
    static constexpr float kPinReach = 0.038665f;   // 0.06 m less the radius
    static constexpr int kNoClub = 19;

    // Placement modes of Place.
    enum PlaceMode : INT {
        PLACE_ON_TEE = 0,
        PLACE_ON_GROUND = 1,
        PLACE_ON_TEE_AT_HEIGHT = 3,
    };

    // "Golf Ball" in the registry; in the global world when there is one; lying on the ground
    // at the origin. pause is called once inside the first painting of its texture, after the
    // draws that make the device's programs for it and before the painting kept, outside any
    // scene, so that a loading screen can show a frame there.
    VZ_GolfBall(VZ_EntityRegistry* pxRegistry, INT iTextureSize, INT iTextureLevels,
                const std::function<void()>& pause = {});
    ~VZ_GolfBall() override;

    // The links to the course in play and to the round (null: none).
    static void SetContext(const VZ_GolfBallContext* pxContext);
    static const VZ_GolfBallContext& GetContext();
    static void SetRound(VZ_GolfBallRound* pxRound);
    static VZ_GolfBallRound& GetRound();

    // Render draws only with this flag, which SubmitModelFlagged adds.
    static constexpr DWORD kRenderBall = 0x10;

    // The ball and marker-column meshes the round set-up loaded (borrowed; each ball takes a
    // counted reference when made). Without them a ball takes the ball mesh of the objects
    // archive.
    static void SetSharedModels(VZ_Model* pxBall, VZ_Model* pxMarker);

    // --- Entity and body slots.
    void Update() override;
    // Draws the ball grown by its distance scale (so it stays visible far off) from its lowest
    // point, so that a ball at rest stands on the ground at any size.
    void Render(DWORD dwFlags) override;
    void SubmitModelFlagged(DWORD dwFlags) override;
    INT ApplyForces(float fDt, const VZ_Vector3* pvGravity) override;
    void OnCollision(VZ_RigidBody* pxOther, const VZ_ContactPoint& xPoint, INT iIsBodyA) override;
    INT RenderToShadowMap() override { return 0; }
    // The ball texture goes with the device and is painted again when it comes back.
    void InvalidateDeviceObjects() override;
    void RestoreDeviceObjects() override;
    // Marks the ground round the current golfer's ball in the stencil buffer with the marker
    // column (front faces add one, back faces take one away), for the round's shading pass.
    // bAnyBall: for this ball though it is not the current one (the round's warm-up draw behind
    // the loading screen, before any golfer is current).
    void RenderBall(bool bAnyBall = false);
    // Where RenderBall(bAnyBall) marks: kMarksNothing, or kMarksWithin the eight world-space
    // corners given (a box round the column), or kMarksUnbounded where the column's extent is
    // not known.
    enum MarkerReach { kMarksNothing, kMarksWithin, kMarksUnbounded };
    MarkerReach GetMarkerCorners(bool bAnyBall, VZ_Vector3 (&avCorners)[8]) const;
    // How many marker columns have been drawn.
    static int GetMarkerColumnDraws() { return s_iMarkerColumnDraws; }

    // --- Aerodynamics.
    static float LiftCoefficient(const VZ_Vector3& vSpin, const VZ_Vector3& vVelocity);
    static float DragCoefficient(const VZ_Vector3& vSpin, const VZ_Vector3& vVelocity);
    void ApplyCupPull();
    // The ball's own generator: a number from 0 to 1.
    float NextRandom();
    uint32_t GetRandomState() const { return m_uRandomState; }
    void SetRandomState(uint32_t uState) { m_uRandomState = uState; }
    // Whether the next substeps are those of a lie struck from (BeginShot sets them; a look
    // ahead that rolls the ball from its lie as a strike does sets them too, then puts them back).
    INT GetStrikeLieSteps() const { return m_iStrikeLieSteps; }
    void SetStrikeLieSteps(INT iSteps) { m_iStrikeLieSteps = iSteps; }
    static constexpr INT kStrikeLieSteps = 2;

    // --- Collisions.
    void ApplySpinGrab(const VZ_Vector3& n, float fSoftness, float fNormalSpeed);
    // A placed object's impact values, held by its model's physics block; values that are not
    // finite are ignored.
    void ApplyModelImpact(const VZ_Vector3& n, const VZ_Model& xModel, float fNormalSpeed);
    void ApplyImpactScalars(const VZ_Vector3& n, float fCollision, float fAngular, float fCompression,
                            float fNormalSpeed);
    void PlayImpactSound(VZ_Entity* pxArea, VZ_Entity* pxOther);
    void PlayObjectHitSound(VZ_RigidBody* pxOther, bool bSilent);
    void EnterWater(const VZ_Vector3& vPoint, bool bWithRing);
    void SandSplash(const VZ_Vector3& vVelocity);
    void PlayHoledReaction();
    void CheckNearMiss();

    // --- Lie queries (position: m_xPos, metres).
    VZ_Entity* GetSurface() const;
    const VZ_GolfTemplate* GetSurfaceProperties(SurfaceProperties* pxOut) const;
    bool IsOnFairway() const;
    bool IsInHazard() const;
    bool IsOutOfBounds() const;
    bool IsOnGreen() const;
    bool IsOnGreenFringe() const;
    bool IsOnTeeBox() const;
    float DistanceToPin() const;
    bool IsWithinGimmieDistance() const;
    float DistanceFromLastHit() const;
    float CarryDistance() const;
    // The current cup's height above the ground under the ball; 0 without a cup.
    float HeightAbovePin() const;
    float DistanceToGreenEdge() const;
    void GetGroundNormal(VZ_Vector3* pvOut) const;
    bool AverageContactNormal(VZ_Vector3* pvOut) const;
    void RecordDropPoint();
    void SettleDropPoint();
    void CheckWater();
    // Point queries of the course in play.
    static bool IsInWater(const VZ_Vector3& vPoint, VZ_WaterMarker** ppxOut);
    static bool IsValidDropPoint(const VZ_Vector3& vPoint);
    static bool IsValidDropLie(const VZ_Vector3& vPoint);
    // Feature of the area under a point (metres), -1 without one.
    static INT FeatureAt(const VZ_Vector3& vPoint);
    // Hole spline type of the area's template under a point, -1 without one.
    static INT SplineTypeAt(const VZ_Vector3& vPoint);

    // --- Placement, launch, strike, predictions.
    void Place(INT iMode, const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, bool bWorldUnits);
    void PlaceTee(const VZ_Vector3& vPoint);
    // The swing band of the launch struck (VZ_LaunchRule::Shot's).
    void SetSwingBand(INT iBand) { m_iSwingBand = iBand; }
    void StrikeBall(const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin, bool bWorldUnits);
    void BeginShot(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, const VZ_Vector3& vVelocity,
                   const VZ_Vector3& vSpin);
    // Where the ball now moving will rest (metres); the world is left exactly as it was.
    void PredictRoll(VZ_Vector3* pvRest, const VZ_AABB* pxBounds);
    // Carry (metres) of a launch over flat ground in still air.
    float PredictCarry(const VZ_Vector3& vSpin, const VZ_Vector3& vVelocity);
    // PredictCarry's stop test for each step of the ball's free flight (a golf ball's body): 1
    // while the ball is not below height 0; at the first step below it, keeps that position
    // (world units) as the carry crossing and returns 0.
    static INT CarryCrossingCallback(VZ_RigidBody* pxBody);
    // The ball's own flight (wind included, no collisions) in the world's steps from its lie to
    // where it first touches the ground, launched with that velocity (m/s) and spin (rad/s; a
    // launch of VZ_LaunchRule): its landing point (metres) and velocity there (m/s). Without a
    // world, or when the flight never comes down within 180 s, false and the outputs are the
    // ball's position and the velocity. The world is left as it was.
    bool SimulateFlight(const VZ_Vector3& vVelocity, const VZ_Vector3& vSpin, VZ_Vector3* pvLandingVelocity,
                        VZ_Vector3* pvLanding);
    // The ball from a landing point (metres) with that velocity (m/s) to rest, alone in the world
    // (PredictRoll): the horizontal distance (metres) from where the ball lies to the rest point.
    // The world is left as it was.
    float Launch(const VZ_Vector3& vLanding, const VZ_Vector3& vLandingVelocity);
    void PlaySwingSound(INT iClub, float x);
    // The seed BeginShot uses for these shot numbers.
    static uint32_t ShotSeed(const VZ_Vector3& p, const VZ_Vector3& v, const VZ_Vector3& w);

    // --- Trails (the newest trail and its points are the trail code's).
    void StartNewTrail();
    // A replayed shot: the newest trail starts again at the ball; the older trails stay.
    void StartReplayTrail();
    void AddTrailPoint(const VZ_Vector3& vPoint);
    const VZ_BallTrails& GetTrails() const { return m_xTrails; }

    // --- Saved state.
    bool ReadXML(const TiXmlNode* pxParent);
    bool WriteXML(TiXmlNode* pxParent) const;
    // False (nothing changed) for a record with a non-finite value or a position off the course.
    bool SetStateFromRecord(const VZ_GolfBallRecord& xRecord);
    void GetStateRecord(VZ_GolfBallRecord* pxOut) const;
    bool SetStateFromMessage(const VZ_Vector3& vPositionWorld, INT iMode, const VZ_Matrix& xOrientation);

    // --- Drawing helpers.
    VZ_Vector3 GetRenderPosition() const;
    float GetDistanceScale(const VZ_Vector3& vPoint) const;
    // The ball's shared model (the round's markers copy a ball's pose with it); null without.
    VZ_Model* GetModel() const { return m_pxModel; }

    // --- State.
    const VZ_Vector3& GetPos() const { return m_vPosition; }
    INT BallInCup = 0;
    INT BallInWater = 0;
    VZ_Vector3 LastHitFrom{0.0f, 0.0f, 0.0f};

    const VZ_Vector3& GetShotStart() const { return m_vShotStart; }
    const VZ_Vector3& GetLastDropPoint()
    {
        SettleDropPoint();
        return m_vLastDropPoint;
    }
    bool GetCupTouched() const { return m_iCupTouched != 0; }
    const VZ_Vector3& GetPredictedRest() const { return m_vPredictedRest; }
    bool GetPredictedHoled() const { return m_iPredictedHoled != 0; }
    const VZ_Vector3& GetFirstLanding() const { return m_vFirstLanding; }
    const VZ_Vector3& GetSecondLanding() const { return m_vSecondLanding; }
    const VZ_Vector3& GetPredictedLanding() const { return m_vPredictedLanding; }
    bool HasPredictedLanding() const { return m_iPredictedLandingRecorded != 0; }
    INT GetLandingCount() const { return m_iLandingCount; }
    bool StartedOnGreen() const { return m_iStartedOnGreen != 0; }
    bool StartedInBunker() const { return m_iStartedInBunker != 0; }
    bool IsOnTee() const { return m_iOnTee != 0; }
    bool WasStruckFromTee() const { return m_iStruckFromTee != 0; }
    bool GetNearMiss() const { return m_iNearMiss != 0; }
    VZ_Tee* GetTee() const { return m_pxTee.get(); }
    const VZ_Vector3& GetWaterEntry() const { return m_vWaterEntry; }
    INT GetSwingBand() const { return m_iSwingBand; }
    bool IsPredicting() const { return m_iPredicting != 0; }
    bool IsWindEnabled() const { return m_iWindEnabled != 0; }
    const VZ_Vector3& GetCarryCrossing() const { return m_vCarryCrossing; }
    bool IsTrailSuppressed() const { return m_xTrails.IsSuppressed(); }
    void SetTrailSuppressed(bool bOn) { m_xTrails.SetSuppressed(bOn); }
    DWORD GetBallColour() const { return m_dwBallColour; }
    const WCHAR* GetLogoName(int i) const { return m_aszLogos[i]; }
    // Stores the colour and the three logo names and paints the ball texture with them: the
    // device's current render target is cleared to the colour, the logos are drawn on it as
    // turned quads and its top-left square is copied into the texture (a missing logo is left
    // out; nothing is painted without a device).
    void SetLogoTextures(DWORD dwColour, const WCHAR* szLogo1, const WCHAR* szLogo2, const WCHAR* szLogo3);
    IDirect3DTexture9* GetBallTexture() const { return m_pxTexture.Get(); }
    // The quad of a logo on a square of side n pixels: its centre (u n, v n), turned by the
    // angle; its longer side trunc(n 0.15625) x factor (0.1..1) x n / 1024, the other by the
    // logo's aspect. The four corners, clockwise from the top left before turning.
    static void LogoQuad(float fWidth, float fHeight, float u, float v, float fAngle, float fFactor, float n,
                         float (*pafCorners)[2]);
    // Draws a logo texture as that quad, white, on the current render target (n its height).
    static void DrawLogo(const VZ_Texture* pxLogo, float u, float v, float fAngle, float fFactor, float n);

private:
    // The placement rule of a mode (ground, peg, peg at the given height) applied to q
    // (metres); true when it moved the ball.
    bool ApplyPlacementRule(INT iMode, VZ_Vector3* pq);
    // Position p (world units, also the previous position), orientation and the inertia turned
    // by it: every placement from outside the flight goes through here.
    void SetPose(const VZ_Vector3& p, const VZ_Matrix& xOrientation);
    // At rest at q (metres) and p (world units); bNewLie also clears the holed and water flags.
    void SettleAt(const VZ_Vector3& q, const VZ_Vector3& p, const VZ_Matrix& xOrientation, bool bNewLie);
    // The ring (when asked) and the spray where the ball enters water.
    void SpawnWaterEffects(const VZ_Vector3& vPoint, bool bWithRing);
    void TakeModels();
    void DropModels();
    // The render-target texture of the stored size and levels; painting fills every level.
    void CreateBallTexture();
    // With a pause, the square is painted once before it (see the constructor).
    void PaintBallTexture(const std::function<void()>* pxPause = nullptr);
    // The colour and the logos painted into the top-left square of render target 0 (its
    // shorter side, returned; 0 when there is no target), which is returned too.
    UINT PaintSquare(SurfaceRef& xTarget);
    // Objects between the camera and the ball fade while the golfer lines up.
    void UpdateViewFade();
    // The ground kick of a substep in contact; without bPush its numbers are drawn and nothing
    // is pushed.
    void GroundKick(bool bPush);
    // Area under a point (metres), overlays only when asked.
    static VZ_Entity* AreaAt(const VZ_Vector3& vPoint, bool bOverlays);
    // IsInWater with the area under the point (overlays left out) already found.
    static bool IsWaterAt(const VZ_Vector3& vPoint, VZ_Entity* pxArea, VZ_WaterMarker** ppxOut);
    static const VZ_GolfTemplate* TemplateOf(VZ_Entity* pxArea);
    static float GroundHeight(float x, float z);
    // SimulateFlight's step: 0 once the ball has come down to the ground.
    static INT FlightStep(VZ_RigidBody* pxBody);
    // Whether the contact history holds a touch of the course ground / the cup.
    bool TouchesGround() const;
    bool TouchesCup() const;
    static bool IsCup(const VZ_Entity* pxEntity);
    VZ_Hole* CurrentHole() const;
    // Pin position of the hole (metres); the origin without a current pin.
    static VZ_Vector3 PinPosition(const VZ_Hole* pxHole);
    bool IsOnCourse(const VZ_Vector3& vMetres) const;
    // Counts the shot and writes its start numbers to the log.
    void WriteShotRecord(const VZ_Vector3& vPosition, const VZ_Matrix& xOrientation, const VZ_Vector3& vVelocity,
                         const VZ_Vector3& vSpin);

    VZ_Vector3 m_vShotStart{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vLastDropPoint{0.0f, 0.0f, 0.0f};
    // Frames' positions not yet judged as drop points, oldest first. Only the newest valid one
    // counts, so they are judged newest first, once, when the point is asked for or the ball
    // rests, rather than each with its area, water and slope lookups as it passes.
    std::vector<VZ_Vector3> m_avDropCandidates;
    INT m_iCupTouched = 0;
    VZ_Vector3 m_vCupTouchVelocity{0.0f, 0.0f, 0.0f};
    INT m_iNearMissPlayed = 0;
    VZ_Vector3 m_vPredictedRest{0.0f, 0.0f, 0.0f};
    INT m_iPredictedHoled = 0;
    VZ_Vector3 m_vFirstLanding{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vSecondLanding{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vPredictedLanding{0.0f, 0.0f, 0.0f};
    INT m_iLandingCount = 0;
    INT m_iPredictedLandingRecorded = 0;
    DWORD m_dwBallColour = 0xFFFFFFFF;
    WCHAR m_aszLogos[3][MAX_PATH] = {};
    INT m_iStartedOnGreen = 0;
    INT m_iStartedOnGreen2 = 0;
    INT m_iStartedInBunker = 0;
    INT m_iNearMiss = 0;
    INT m_iOnTee = 0;
    INT m_iStruckFromTee = 0;
    std::unique_ptr<VZ_Tee> m_pxTee;
    VZ_Vector3 m_vWaterEntry{0.0f, 0.0f, 0.0f};
    float m_fDropTimer = 0.0f;
    VZ_Vector3 m_vDropPosition{0.0f, 0.0f, 0.0f};
    INT m_iSwingBand = 50;
    float m_fTreeSoundTimer = 0.0f;
    INT m_iPredicting = 0;
    VZ_Vector3 m_vCarryCrossing{0.0f, 0.0f, 0.0f};
    // SimulateFlight's probe: the last step's position and the landing found (metres).
    VZ_Vector3 m_vFlightPrevious{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vFlightLanding{0.0f, 0.0f, 0.0f};
    VZ_Vector3 m_vFlightLandingVelocity{0.0f, 0.0f, 0.0f};
    INT m_iFlightLanded = 0;
    INT m_iWindEnabled = 1;
    INT m_iTextureSize = 0;
    INT m_iTextureLevels = 0;
    VZ_BallTrails m_xTrails;
    VZ_SoundWrapper* m_pxLastImpactSound = nullptr;
    float m_fLastImpactLength = 0.0f;
    INT64 m_iLastImpactTime = 0;
    VZ_Vector3 m_vLastPosition{0.0f, 0.0f, 0.0f};
    uint32_t m_uRandomState = 0;
    // Substeps from the strike whose contacts are still those of the lie struck from (the
    // first has none, the strike having cleared them; the second has the lie's): no kick there.
    INT m_iStrikeLieSteps = 0;
    INT m_iCollisionLogged = 0;
    VZ_Model* m_pxModel = nullptr;        // shared, one reference held
    VZ_Model* m_pxMarkerModel = nullptr;  // shared, one reference held
    bool DrawsMarker(bool bAnyBall) const;
    // The marker column's world matrix for the current camera.
    VZ_Matrix MarkerWorld(const VZ_Vector3& p, float k) const;
    static inline int s_iMarkerColumnDraws = 0;
    TextureRef m_pxTexture;  // the painted ball; null while the device is lost
    INT m_iTextureLost = 0;
};
}  // namespace VZR
