// VZ_Character: the golfer on screen. A skinned model (a VZ_Hierarchy) with a club in its right
// hand, animated from the golfer animation table through its own animation controller,
// standing on the terrain, and drawn mirrored (club and all) for a left-handed golfer.
//
// Every golfer of a round owns one through the golfer record's figure seam
// (VZ_GolferCharacter); the player pages build one for their preview. Built hidden and
// standing (animation 0), in its model's "Default" texture set; the round shows, places and animates it and hands it
// its view of the round (SetRound), without which Update leaves it still.
//
// Resources: the model from the data root's "Characters" folder and the textures from
// "Characters\Textures" (the texture manager), the three club models "DRIVER.VQ2", "IRON.VQ2",
// "PUTTER.VQ2" from the game's "Sys\Objs.QXV" (the model manager); each reference is released by the
// destructor. A missing model, bone, club end point or texture leaves that part out.
//
// Frames: the golfer's own frame has the root at the origin, yaw 0, +z ahead, y up; the
// character stands at its position raised by the height offset (the terrain under it), turned
// by its yaw about y. Metres, seconds, radians. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "play/golfer/VZ_GolferAnimations.h"
#include "render/VZ_AnimationController.h"
#include "render/VZ_Hierarchy.h"
#include "round/golfers/VZ_GolferCharacter.h"

namespace VZR {

class IVZ_CharacterRound;
class VZ_Golfer;
class VZ_Model;
class VZ_Texture;

// One row of a swing-path table: the club head at a time of the swing, golfer's own frame.
struct VZ_SwingPathRow {
    float fTime;
    float x, y, z;
    float fUnused;  // 0
};

// What SampleSwingPath fills: the club head and shaft points through the downswing, and the
// head through the backswing and the downswing, in the golfer's own frame (unmirrored).
struct VZ_SwingPath {
    static constexpr int kPoints = 41;
    static constexpr int kRows = 300;
    std::array<VZ_Vector3, kPoints> avHead;
    std::array<VZ_Vector3, kPoints> avShaft;
    std::array<VZ_SwingPathRow, kRows> axBackswing;
    std::array<VZ_SwingPathRow, kRows> axDownswing;
};

class VZ_Character : public VZ_Hierarchy, public VZ_GolferCharacter {
public:
    enum Club : int { kDriver = 0, kIron = 1, kPutter = 2, kClubCount = 3 };
    static constexpr float kNoIdle = 1e30f;

    // At the origin with the model file of the "Characters" folder, hidden, standing; hand 1 is
    // left-handed (mirrored).
    VZ_Character(VZ_EntityRegistry* registry, const WCHAR* modelFile, int hand);
    ~VZ_Character() override;

    // The figure of a golfer record: its profile's model, hand and texture folder, owned by the
    // golfer from now on. Returns the character (borrowed).
    static VZ_Character* CreateFor(VZ_Golfer& golfer, VZ_EntityRegistry* registry);
    // The golfer's figure when it is a VZ_Character, else null.
    static VZ_Character* Of(const VZ_Golfer& golfer);

    // --- The golfer's seam ---
    void SetMirrored(bool mirrored) override;
    void SetModel(const WCHAR* file) override;
    void SetTextures(const WCHAR* diffuse, const WCHAR* normal, const WCHAR* specular) override;

    // --- Entity ---
    void Render(DWORD flags) override;
    INT RenderToShadowMap() override;
    void SubmitModelFlagged(DWORD flags) override;
    // Once per frame: the round's view gives the club, the idle and the impact freeze; the
    // controller advances by the game clock's frame time.
    void Update() override;
    // (x, 0, z): the height comes from the terrain through the height offset.
    void SetPosition(const VZ_Vector3& position) override;
    // The see-through toggle of the line-up phase.
    INT GetViewFade() override;
    void RenderToShadowMapHierarchy() override;
    void UpdateBounds() override;

    // --- Own operations ---
    void SetRound(IVZ_CharacterRound* round) { m_pxRound = round; }
    // Update with an explicit frame time (Update passes the game clock's).
    void Advance(float dt);
    // SetPosition only when the point differs from the position.
    void MoveTo(const VZ_Vector3& position);
    // The yaw is rotation.y.
    void SetRotation(const VZ_Vector3& rotation);
    float GetYaw() const { return m_vRotation.y; }
    void AttachPoints();
    // The box hit by the ray (the caller makes it from the camera and the cursor).
    bool IsHitByRay(const VZ_Vector3& origin, const VZ_Vector3& direction) const;
    // The box now, or as either of the last two frames drew it: one of them was on the screen
    // when the click now read was made, and a slow frame can take the figure away from it.
    bool IsHitByRayAsShown(const VZ_Vector3& origin, const VZ_Vector3& direction) const;
    // Advances the controller by dt and takes the yaw (not the position) from the root motion.
    void ApplyRootYaw(float dt);
    // Plays table row n from the character's position and yaw; clears the impact freeze.
    void PlayAnimation(int n, bool loop);
    void QueueAnimation(int n, bool loop);
    void ClearAnimationQueue();
    // The table row playing now, -1 for none.
    int GetCurrentAnimation() const;
    bool IsAnimationFinished() const { return m_pxController->IsFinished(); }
    // The club drawn in the hand (Club), chosen from a club id by its kind.
    void SetClub(Club club);
    void SetClubForId(int clubId);
    Club GetClub() const { return m_eClub; }
    // Samples table row `swing` with the club: false (path untouched) when the clip lacks its
    // backswing start, top and impact events in that order, so no swing is offered on it.
    bool SampleSwingPath(int swing, Club club, VZ_SwingPath& out);
    // Where the root stands after the club's address, relative to where the address began,
    // in the golfer's own frame (x negated when mirrored); zero when the clip has no frames.
    VZ_Vector3 GetAddressRootOffset(int clubId, bool inBunker = false) const;
    // The player pages' showcase: address, waggle, practice and swings with the driver.
    void UpdatePreview(float dt);

    // World positions of the attachment points (false when absent).
    bool GetClubHead(VZ_Vector3& out) const;
    bool GetGrip(VZ_Vector3& out) const;
    bool GetEye(VZ_Vector3& out) const;
    const Attachment* GetEyePoint() const { return m_pxEye; }
    // The drawing matrix of the golfer (mirror, yaw, raised position) and of the club in hand.
    VZ_Matrix GetWorldMatrix() const;
    bool GetClubMatrix(VZ_Matrix& out) const;

    bool IsMirrored() const { return m_bMirrored; }
    DWORD GetEvents() const { return m_dwEvents; }
    bool IsFrozenAtImpact() const { return m_bFrozenAtImpact; }
    float GetIdleDueTime() const { return m_fIdleDue; }
    VZ_AnimationController& GetController() { return *m_pxController; }
    VZ_Model* GetClubModel(Club club) const { return m_apxClubModels[club]; }
    VZ_Texture* GetTexture(int n) const { return m_apxTextures[n]; }

private:
    void LoadClubModels();
    void ReleaseTextures();
    // The model's "Default" texture set (when the folder has it); a golfer's look replaces it.
    void WearDefaultLook(const WCHAR* modelFile);
    // The step of Update once the round lets it run.
    void UpdateIdle();
    void ReadRootMotion(bool apply);
    void FreezeAtImpact();
    void ApplyPlacement(const VZ_RootMotion& motion);
    void RefreshRotation();
    // Model-space point of an attachment into the world.
    VZ_Vector3 ToWorld(const VZ_Vector3& modelPoint) const;
    void FillInstance(VZ_RenderInstance& instance, bool mirror, bool textures) const;
    void RenderClub(bool shadow);
    bool IsSeeThrough() const;
    void NoteShownBounds();

    // The box as drawn by a frame, with the game clock's frame count of that frame.
    struct ShownBounds {
        VZ_AABB box;
        UINT frame = 0;
        bool drawn = false;
    };

    std::unique_ptr<VZ_AnimationController> m_pxController;
    std::array<VZ_Model*, kClubCount> m_apxClubModels{};  // one reference each
    Club m_eClub = kDriver;
    std::array<Attachment*, kClubCount> m_apxHeads{};
    std::array<Attachment*, kClubCount> m_apxShafts{};
    Attachment* m_pxGrip = nullptr;
    Attachment* m_pxEye = nullptr;
    float m_fIdleDue = kNoIdle;
    bool m_bMirrored = false;
    DWORD m_dwEvents = 0;
    DWORD m_dwLastEvents = 0;
    bool m_bFrozenAtImpact = false;
    std::array<VZ_Texture*, 3> m_apxTextures{};  // diffuse, normal, specular; one reference each
    VZ_Matrix m_xRotation;                       // about y by the yaw
    IVZ_CharacterRound* m_pxRound = nullptr;     // borrowed; null outside a round
    std::array<ShownBounds, 2> m_axShown{};      // the last two frames' boxes, oldest first
};

// Whether a golfer's swing stops at its impact until the shot is struck: a computer golfer's
// always; a mouse swing (swing types 2 and 3) is held by the shot meter itself, so only while
// its shot is replayed; every other swing always.
bool FreezesAtImpact(bool computer, int swingType, bool replaying);

}  // namespace VZR
