// What the golf ball needs of the course in play and of the round above it.
//
// VZ_GolfBallContext: the course side, filled by the play layer when it builds the physics
// world for a course (the course with its holes and water bodies, the terrain, the terrain's
// rigid body, the surface quadtree and the template of its areas). Every pointer may be null:
// a ball without a course lies on flat ground of height 0 with no surface under it.
//
// VZ_GolfBallRound: the round, the HUD and the camera as the ball asks them. The physics layer
// lies below the round, so the round implements this and installs it (VZ_GolfBall::SetRound);
// without one the ball behaves as in a bare world: it is the current ball, no round flags, no
// replay, no club (kind 19), aim 0, a normal shot, no sounds of the crowd.
//
// Borrowed; main thread only.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Course2;
class VZ_EntityQuadTree;
class VZ_GolfBall;
class VZ_Hole;
class VZ_Line;
class VZ_QTNode;
class VZ_RigidBody;
class VZ_SurfaceTemplateSource;

struct VZ_GolfBallContext {
    VZ_Course2* m_pxCourse = nullptr;              // holes, the current hole, water bodies, course area
    VZ_QTNode* m_pxTerrain = nullptr;              // ground heights and normals (metres)
    VZ_RigidBody* m_pxTerrainBody = nullptr;       // the course ground in the physics world
    VZ_EntityQuadTree* m_pxSurfaceTree = nullptr;  // the areas painted on the ground
    const VZ_SurfaceTemplateSource* m_pxTemplates = nullptr;
};

// Round flags the ball reads.
enum GolfBallRoundFlags : DWORD {
    VZ_ROUND_TEE_PEGS = 0x10,         // tee shots are played from a peg
    VZ_ROUND_VIEW_FADE = 0x2000,      // objects between camera and ball fade
    VZ_ROUND_FADE_ALWAYS = 0x20000,   // fade in every state, not only while lining up
    VZ_ROUND_FADE_SEGMENT = 0x40000,  // fade along the camera-to-ball segment
};

// Shot types of the HUD.
enum GolfShotType : INT {
    VZ_SHOT_NORMAL = 0,
    VZ_SHOT_CHIP = 1,
    VZ_SHOT_BLAST = 2,
    VZ_SHOT_FLOP = 3,
    VZ_SHOT_CHIP_AND_RUN = 4,
};

class VZ_GolfBallRound {
public:
    virtual ~VZ_GolfBallRound() = default;

    // The ball of the golfer whose turn it is.
    virtual bool IsCurrentBall(const VZ_GolfBall* pxBall) const { return true; }
    virtual DWORD GetRoundFlags() const { return 0; }
    virtual bool IsReplaying() const { return false; }
    // The hole of the replay record while a replay plays; null otherwise.
    virtual VZ_Hole* GetReplayHole() const { return nullptr; }
    // The club of the replay record.
    virtual INT GetReplayClub() const { return 19; }

    // The current golfer: club kind of the selected bag slot (19 none), the tee area of the
    // current hole, strokes on it, the gimme setting 0..5.
    virtual INT GetCurrentClub() const { return 19; }
    // The current golfer's player number for the shot log; -1 without a current golfer.
    virtual INT GetPlayerNumber() const { return -1; }
    virtual VZ_Line* GetCurrentTeeArea() const { return nullptr; }
    virtual INT GetStrokesOnHole() const { return 0; }
    virtual INT GetGimmeSetting() const { return 0; }
    virtual void CountStroke() {}
    // The HUD's score name index of the current golfer on the hole (0 hole in one ...).
    virtual INT GetScoreNameIndex() const { return -1; }

    // The HUD.
    virtual float GetAimAngle() const { return 0.0f; }
    virtual INT GetShotType() const { return VZ_SHOT_NORMAL; }
    virtual void SetTeeToggle(bool bOnTee) {}

    // The front end and the options.
    virtual bool IsPracticePlay() const { return false; }
    virtual bool CrowdSoundsOn() const { return false; }

    // The drop phase of the current golfer, and where the ball is dropped.
    virtual bool IsDropPhase() const { return false; }
    virtual VZ_Vector3 GetDropPoint() const { return VZ_Vector3(0.0f, 0.0f, 0.0f); }

    // Another golfer's ball whose golfer has finished the hole is not drawn.
    virtual bool HasFinishedHole(const VZ_GolfBall* pxBall) const { return false; }
    // The round's top state is one of lining up, addressing the ball, the swing or
    // establishing the ball's position (objects between camera and ball fade then).
    virtual bool IsLiningUp() const { return false; }
    virtual bool IsEstablishingBallPosition() const { return false; }
    // Where the current golfer's character stands; false without one.
    virtual bool GetCharacterPosition(VZ_Vector3* pvOut) const { return false; }

    // The current camera: position, forward direction and field of view over the reference one.
    virtual bool GetCamera(VZ_Vector3* pvPosition, VZ_Vector3* pvForward, float* pfFovRatio) const { return false; }
};
}  // namespace VZR
