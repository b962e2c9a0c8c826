/*
 * Poses, places and draws a golfer with the club in his hand. Each frame Advance picks the club
 * and a possible idle clip, moves the animation controller on, and reads back bone rotations, root
 * placement and events. That placement then drives the bone matrices, terrain height and picking
 * box, in that order. The controller owns position and yaw while a clip plays, so code that moves
 * the golfer must tell it too. Attachments on the hand and head bones supply the club, grip and
 * eye points, and must be rebuilt whenever the skeleton or the hand changes.
 */
#include "play/golfer/VZ_Character.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "features/VZ_PlacedEntity.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_GolfBall.h"
#include "play/golfer/IVZ_CharacterRound.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Animation.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "round/golfers/VZ_Golfer.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {

namespace {

// Filled and read by Club value, so the order here must match that enumeration.
const WCHAR* const kClubFiles[VZ_Character::kClubCount] = {u"DRIVER.VQ2", u"IRON.VQ2", u"PUTTER.VQ2"};
// Position of the shaft point between the grip (0) and the club's end point (1).
constexpr float kShaftShare = 0.85f;
// Range of the random wait at address before an idle clip, measured against the controller's
// elapsed time.
constexpr float kIdleMin = 5.0f, kIdleMax = 10.0f;
// Not zero: a golfer held at impact still creeps forward at a hundredth of the clip's speed.
constexpr float kFrozenSpeed = 0.01f;
constexpr float kSeeThroughAlpha = 0.3f, kSeeThroughClubAlpha = 0.5f;
// Offset in the head bone's frame for an unmirrored golfer; AttachPoints flips x for a mirrored
// one.
const VZ_Vector3 kEyeOffset{0.05f, 0.11f, -0.11f};
// The texture set every model comes with, worn until the golfer's own look is given.
const WCHAR* const kDefaultLook = u"Default";

// Returns null without a model manager or for a null or empty name, so callers can test the result
// alone.
VZ_Model* LoadCharacterModel(const WCHAR* file)
{
    VZ_ModelManager* models = TGlobal<VZ_ModelManager>::Get();
    if (models == nullptr || file == nullptr || file[0] == 0) return nullptr;
    const std::u16string folder = MakeDataPath(u"Characters");
    return models->GetInFolder(file, folder.c_str(), VZ_ModelManager::kNoCollision);
}

VZ_Matrix Identity()
{
    VZ_Matrix m;
    return VZ_Matrix::Identity(m);
}

// Without a terrain the ground counts as height 0.
float TerrainHeight(float x, float z)
{
    const VZ_QTNode* terrain = VZ_GolfBall::GetContext().m_pxTerrain;
    return terrain != nullptr ? terrain->GetHeight(x, z) : 0.0f;
}

VZ_Vector3 TurnedByYaw(const VZ_Vector3& v, float yaw)
{
    return VZ_AnimationController::TurnedByYaw(v, yaw);
}

}  // namespace

// The order matters: the club models must be loaded before AttachPoints, which reads their end
// points, and the controller must exist before anything places or turns the golfer, since those
// methods use it unchecked. He starts hidden, and both Advance and Render do nothing until that
// flag is cleared.
VZ_Character::VZ_Character(VZ_EntityRegistry* registry, const WCHAR* modelFile, int hand)
    : VZ_Hierarchy(registry, VZ_Vector3(0.0f, 0.0f, 0.0f), nullptr), m_xRotation(Identity())
{
    // The hierarchy keeps its own reference; the manager's one for this load goes back.
    if (VZ_Model* model = LoadCharacterModel(modelFile)) {
        m_pxModel = model;
        InitialiseSkeleton();
    }
    m_iObjectKind = PLACED_CHARACTER;
    m_bMirrored = hand == 1;
    MakeRelativeToRoot();
    LoadClubModels();
    AttachPoints();
    m_pxController = std::make_unique<VZ_AnimationController>(GetGolferAnimationTable());
    m_pxController->bMirrored = m_bMirrored;
    m_pxController->Play(GOLFER_ANIM_STAND, m_vPosition, m_vRotation.y, true);
    AddFlags(VZ_ENTITY_HIDDEN);
    WearDefaultLook(modelFile);
}

// Builds three names from the model's file name without folder or extension: a model "Man.VQ2"
// looks for "Default\Man.PNG", "Default\Man Normal.PNG" and "Default\Man Spec.PNG". The old
// textures go first, so an empty name leaves him with no overrides.
void VZ_Character::WearDefaultLook(const WCHAR* modelFile)
{
    ReleaseTextures();
    WCHAR name[MAX_PATH] = {};
    GetFileNameFromPath(name, modelFile != nullptr ? modelFile : u"");
    ChangeFileExtension(name, u"");
    if (name[0] == 0) return;
    const std::u16string base = std::u16string(kDefaultLook) + u"\\" + name;
    SetTextures((base + u".PNG").c_str(), (base + u" Normal.PNG").c_str(), (base + u" Spec.PNG").c_str());
}

VZ_Character::~VZ_Character()
{
    m_pxController.reset();
    for (VZ_Model*& club : m_apxClubModels) {
        if (club != nullptr) club->ReleaseReference();
        club = nullptr;
    }
    ReleaseTextures();
}

VZ_Character* VZ_Character::CreateFor(VZ_Golfer& golfer, VZ_EntityRegistry* registry)
{
    auto character =
        std::make_unique<VZ_Character>(registry, golfer.Profile.CharacterData.ModelFile, golfer.Profile.Personal.Hand);
    // Taken before the move, which empties the unique pointer. The golfer owns the character from
    // then on and the returned pointer is only borrowed.
    VZ_Character* made = character.get();
    golfer.SetCharacter(std::move(character));
    golfer.ApplyCharacterTextures();
    return made;
}

// Gives null when the golfer's character is of another kind or absent.
VZ_Character* VZ_Character::Of(const VZ_Golfer& golfer)
{
    return dynamic_cast<VZ_Character*>(golfer.GetCharacter());
}

void VZ_Character::LoadClubModels()
{
    VZ_ModelManager* models = TGlobal<VZ_ModelManager>::Get();
    if (models == nullptr) return;
    const std::u16string archive = MakeDataPath(u"Sys\\Objs.QXV");
    // Only empty slots are loaded, so a second call takes no extra references. A club that stays
    // null gets no head or shaft point and is not drawn.
    for (int c = 0; c < kClubCount; ++c)
        if (m_apxClubModels[c] == nullptr)
            m_apxClubModels[c] = models->GetFromArchive(archive.c_str(), kClubFiles[c], VZ_ModelManager::kNoCollision);
}

void VZ_Character::ReleaseTextures()
{
    for (VZ_Texture*& texture : m_apxTextures)
        if (texture != nullptr) ReleaseTextureRef(texture);
}

// --- The golfer's seam -----------------------------------------------------------------------

void VZ_Character::SetMirrored(bool mirrored)
{
    // The hand affects both the clips, through the controller's flag, and the eye offset, which is
    // why the attachments are rebuilt. The world matrix reads m_bMirrored directly and needs no
    // refresh.
    if (mirrored == m_bMirrored) return;
    m_bMirrored = mirrored;
    m_pxController->bMirrored = mirrored;
    AttachPoints();
}

void VZ_Character::SetModel(const WCHAR* file)
{
    VZ_Model* model = LoadCharacterModel(file);
    // A failed load keeps the present model, skeleton and look.
    if (model == nullptr) return;
    if (m_pxModel != nullptr) m_pxModel->ReleaseReference();
    m_pxModel = model;
    // Attachments hold pointers to bones of the old skeleton, so they and the pointers to them are
    // dropped before the new skeleton is built.
    m_axAttachments.clear();
    m_pxGrip = m_pxEye = nullptr;
    m_apxHeads.fill(nullptr);
    m_apxShafts.fill(nullptr);
    InitialiseSkeleton();
    MakeRelativeToRoot();
    AttachPoints();
    // This discards the textures worn so far; a golfer's own look has to be set again after a
    // model change.
    WearDefaultLook(file);
    // A zero step puts the new skeleton into the current pose without moving the clip on. It has
    // no effect while there is no running round or the golfer is hidden.
    Advance(0.0f);
}

// A null or empty name leaves that slot as it is, so one texture can be changed alone. Slots 0, 1
// and 2 are diffuse, normal and specular, the order FillInstance reads.
void VZ_Character::SetTextures(const WCHAR* diffuse, const WCHAR* normal, const WCHAR* specular)
{
    VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get();
    if (textures == nullptr) return;
    const std::u16string folder = MakeDataPath(u"Characters\\Textures");
    const WCHAR* names[3] = {diffuse, normal, specular};
    for (int i = 0; i < 3; ++i) {
        if (names[i] == nullptr || names[i][0] == 0) continue;
        if (m_apxTextures[i] != nullptr) ReleaseTextureRef(m_apxTextures[i]);
        m_apxTextures[i] = textures->GetInFolder(names[i], folder.c_str(), VZ_TextureManager::kDeviceLimit);
    }
}

// --- Placement -------------------------------------------------------------------------------

void VZ_Character::SetPosition(const VZ_Vector3& position)
{
    // The given height is dropped: the ground's height is kept apart in m_fHeightOffset and added
    // by GetWorldMatrix. The controller's start position must change too, because the next root
    // motion overwrites m_vPosition.
    m_vPosition = VZ_Vector3(position.x, 0.0f, position.z);
    m_pxController->Current().vStartPosition = m_vPosition;
    m_fHeightOffset = TerrainHeight(m_vPosition.x, m_vPosition.z);
    UpdateBounds();
}

void VZ_Character::MoveTo(const VZ_Vector3& position)
{
    // Skips the terrain lookup and the walk over the whole skin when he already stands there.
    if (position.x != m_vPosition.x || position.y != m_vPosition.y || position.z != m_vPosition.z)
        SetPosition(position);
}

void VZ_Character::SetRotation(const VZ_Vector3& rotation)
{
    // Only the yaw is used. The controller gets it as well, since ApplyPlacement takes the yaw
    // back from there.
    m_vRotation.y = rotation.y;
    RefreshRotation();
    m_pxController->SetYaw(rotation.y);
}

void VZ_Character::RefreshRotation()
{
    VZ_Matrix::RotationY(m_xRotation, m_vRotation.y);
}

void VZ_Character::AttachPoints()
{
    // Everything is rebuilt from nothing, so this may be called again after a change of hand or
    // model. Points whose bone or club is missing stay null, and the getters report that as false.
    m_axAttachments.clear();
    m_pxGrip = m_pxEye = nullptr;
    m_apxHeads.fill(nullptr);
    m_apxShafts.fill(nullptr);
    if (BoneState* hand = FindBone("DUM_RightHand")) {
        m_pxGrip = AddAttachment(hand, VZ_Vector3(0.0f, 0.0f, 0.0f));
        // The club is drawn in the grip bone's frame, so its end point is the offset there.
        for (int c = 0; c < kClubCount; ++c) {
            const VZ_NamedPoint* end =
                m_apxClubModels[c] != nullptr ? m_apxClubModels[c]->FindNamedRecord("EndPoint") : nullptr;
            if (end == nullptr) continue;
            m_apxHeads[c] = AddAttachment(hand, end->vPosition);
            // An end point at (0, 0, -1) puts the shaft point at (0, 0, -0.85). Two points on the
            // club let SampleSwingPath give its direction as well as its head.
            m_apxShafts[c] = AddAttachment(hand, end->vPosition * kShaftShare);
        }
    }
    if (BoneState* head = FindBone("Bip01 Head")) {
        VZ_Vector3 eye = kEyeOffset;
        if (m_bMirrored) eye.x = -eye.x;
        m_pxEye = AddAttachment(head, eye);
    }
    // The new attachments have no computed positions until the bone matrices are updated.
    UpdateBoneMatrices();
}

void VZ_Character::SetClub(Club club)
{
    // A value out of range keeps the present club, so m_eClub can index the club arrays unchecked.
    if (club >= kDriver && club < kClubCount) m_eClub = club;
}

void VZ_Character::SetClubForId(int clubId)
{
    switch (GolferClubKind(clubId)) {
    case CLUB_CATEGORY_PUTTER:
        SetClub(kPutter);
        break;
    case CLUB_CATEGORY_IRON:
        SetClub(kIron);
        break;
    // Kinds other than putter and iron show the driver.
    default:
        SetClub(kDriver);
        break;
    }
}

VZ_Matrix VZ_Character::GetWorldMatrix() const
{
    VZ_Matrix mirror, translation;
    VZ_Matrix::Scaling(mirror, m_bMirrored ? -1.0f : 1.0f, 1.0f, 1.0f);
    VZ_Matrix::Translation(translation, m_vPosition.x, m_vPosition.y + m_fHeightOffset, m_vPosition.z);
    // Vectors are rows, so the mirror acts first, about the model's own axis, then the yaw, then
    // the move. A mirrored point (1, 0, 0) with no yaw, at position (10, 0, 5) on ground of height
    // 2, lands at (9, 2, 5); mirroring last would throw the golfer to the other side of the
    // world's origin.
    return mirror * m_xRotation * translation;
}

VZ_Vector3 VZ_Character::ToWorld(const VZ_Vector3& modelPoint) const
{
    VZ_Vector3 out;
    VZ_Vector3::TransformCoord(out, modelPoint, GetWorldMatrix());
    return out;
}

bool VZ_Character::GetClubHead(VZ_Vector3& out) const
{
    const Attachment* head = m_apxHeads[m_eClub];
    if (head == nullptr) return false;
    // The attachment's vWorldPosition is in model space despite its name; ToWorld adds mirror,
    // yaw, position and ground height. When there is no head point, the output is left untouched.
    out = ToWorld(head->vWorldPosition);
    return true;
}

bool VZ_Character::GetGrip(VZ_Vector3& out) const
{
    if (m_pxGrip == nullptr) return false;
    out = ToWorld(m_pxGrip->vWorldPosition);
    return true;
}

bool VZ_Character::GetEye(VZ_Vector3& out) const
{
    if (m_pxEye == nullptr) return false;
    out = ToWorld(m_pxEye->vWorldPosition);
    return true;
}

bool VZ_Character::GetClubMatrix(VZ_Matrix& out) const
{
    if (m_pxGrip == nullptr || m_apxClubModels[m_eClub] == nullptr) return false;
    // The club in the grip bone's frame at the grip, then the golfer's own drawing (a mirrored
    // golfer reflects the club with him rather than moving it to the other hand).
    VZ_Matrix bone = m_pxGrip->pxBone->xWorldRotation;
    // Only the bone's rotation is wanted, as the grip matrix brings the position; keeping both
    // would count it twice.
    bone.m[3][0] = bone.m[3][1] = bone.m[3][2] = 0.0f;
    VZ_Matrix grip;
    VZ_Matrix::Translation(grip, m_pxGrip->vWorldPosition.x, m_pxGrip->vWorldPosition.y, m_pxGrip->vWorldPosition.z);
    out = bone * grip * GetWorldMatrix();
    return true;
}

// The box that picks the golfer is the body as drawn: the clips move the body within the model
// (an address is drawn from the ball, the golfer standing beside it), so the model's resting box
// at the position would stand on the ball. It is the box of the skin in the current pose, with
// the club head.
void VZ_Character::UpdateBounds()
{
    m_xBounds.Reset();
    if (m_pxModel == nullptr) return;
    const VZ_Matrix world = GetWorldMatrix();
    // Only the first mesh's skin is measured.
    const std::vector<VZ_SkinRecord>* skin =
        m_pxModel->m_apxMeshes.empty() ? nullptr : &m_pxModel->m_apxMeshes[0]->GetSkin();
    if (skin != nullptr && GetBoneCount() > 0) {
        for (const VZ_SkinRecord& s : *skin) {
            VZ_Vector3 position(0.0f, 0.0f, 0.0f);
            // Blends the vertex over at most four bones by weight: bones that put it at heights
            // 1.0 and 1.4 with weights 0.75 and 0.25 give 1.1. A bone index beyond the skeleton is
            // skipped and its weight is not shared out among the others.
            for (int j = 0; j < s.iInfluences && j < 4; ++j) {
                if (s.auBones[j] >= GetBoneCount()) continue;
                VZ_Vector3 p;
                VZ_Vector3::TransformCoord(p, s.vPosition, GetBone(s.auBones[j]).xSkinning);
                position += p * s.afWeights[j];
            }
            VZ_Vector3 p;
            VZ_Vector3::TransformCoord(p, position, world);
            m_xBounds.AddPoint(p);
        }
    }
    if (m_xBounds.IsEmptyX()) {
        // A model without a skin: its resting box.
        VZ_Vector3 corners[8];
        m_pxModel->m_xBounds.GetCorners(corners);
        for (const VZ_Vector3& corner : corners) {
            VZ_Vector3 p;
            VZ_Vector3::TransformCoord(p, corner, world);
            m_xBounds.AddPoint(p);
        }
    }
    VZ_Vector3 head;
    // The club head reaches outside the skin, so the box is stretched to take it in.
    if (GetClubHead(head)) m_xBounds.AddPoint(head);
}

bool VZ_Character::IsHitByRay(const VZ_Vector3& origin, const VZ_Vector3& direction) const
{
    return m_xBounds.IntersectRay(origin, direction);
}

bool VZ_Character::IsHitByRayAsShown(const VZ_Vector3& origin, const VZ_Vector3& direction) const
{
    // The current box is tried first; the remembered ones help when the golfer has moved since the
    // picture the player points at was drawn.
    if (IsHitByRay(origin, direction)) return true;
    // Only the boxes of the two frames before this one: a box drawn longer ago is no longer
    // what the screen shows.
    const UINT frame = VZ_GameClock::GetFrameCount();
    // At frame 100 the boxes noted in frames 98 to 100 count and one from 97 does not. The
    // unsigned difference stays right when the counter wraps.
    for (const ShownBounds& shown : m_axShown)
        if (shown.drawn && frame - shown.frame <= 2 && shown.box.IntersectRay(origin, direction)) return true;
    return false;
}

void VZ_Character::NoteShownBounds()
{
    // Drawn more than once in a frame (a reflection): one box for the frame.
    const UINT frame = VZ_GameClock::GetFrameCount();
    // Slot 1 is the newest box and slot 0 the one before. The shift happens only on a frame's
    // first draw; otherwise a second draw would push out the earlier frame's box.
    if (!m_axShown[1].drawn || m_axShown[1].frame != frame) m_axShown[0] = m_axShown[1];
    m_axShown[1] = {m_xBounds, frame, true};
}

// --- Animation -------------------------------------------------------------------------------

bool FreezesAtImpact(bool computer, int swingType, bool replaying)
{
    if (computer) return true;
    return (swingType != 2 && swingType != 3) || replaying;
}

void VZ_Character::PlayAnimation(int n, bool loop)
{
    m_pxController->Play(n, m_vPosition, m_vRotation.y, loop);
    // Lets the new clip stop at its own impact event; while the flag is set, Advance never freezes
    // again.
    m_bFrozenAtImpact = false;
}

void VZ_Character::QueueAnimation(int n, bool loop)
{
    m_pxController->Queue(n, loop);
}

void VZ_Character::ClearAnimationQueue()
{
    m_pxController->ClearQueue();
}

// Finds the number by comparing clip pointers, so if two numbers share a clip the lower one is
// returned. The result is -1 when nothing plays or the clip is not in the table.
int VZ_Character::GetCurrentAnimation() const
{
    const VZ_Animation* current = m_pxController->Current().pxAnimation;
    for (int n = 0; n < GOLFER_ANIM_COUNT; ++n)
        if (current != nullptr && m_pxController->GetEntry(n) == current) return n;
    return -1;
}

void VZ_Character::Update()
{
    Advance(VZ_GameClock::GetFrameTime());
}

// The idle choice comes before the controller's step, so a newly started idle already moves in
// this frame. The freeze comes last because it needs the events ReadRootMotion has just found.
void VZ_Character::Advance(float dt)
{
    if (m_pxRound == nullptr || !m_pxRound->VHasRoundBegun() || IsHidden()) return;
    SetClubForId(m_pxRound->VGetClubInHand());
    UpdateIdle();
    m_pxController->Advance(dt);
    ReadRootMotion(true);
    if (!m_bFrozenAtImpact && (m_dwEvents & GOLFER_EVENT_IMPACT) != 0 && m_pxRound->VFreezesAtImpact())
        FreezeAtImpact();
}

// Runs as a small cycle: no wait set, a wait drawn, then the idle clip played. Outside the address
// loop, or with a busy meter, the wait is forgotten, so a full new one is drawn on return.
void VZ_Character::UpdateIdle()
{
    const int club = m_pxRound->VGetClubInHand();
    const VZ_GolferIdleInputs inputs = m_pxRound->VGetIdleInputs();
    const int loop = GetAddressLoopAnimation(club, inputs.bInBunker);
    if (GetCurrentAnimation() != loop || m_pxRound->VIsShotMeterBusy()) {
        m_fIdleDue = kNoIdle;
        return;
    }
    if (m_fIdleDue == kNoIdle) {
        m_fIdleDue = RandomFloat(kIdleMin, kIdleMax);
        return;
    }
    // An aim movement only puts the idle off to a later frame; the drawn wait stays in force.
    if (m_pxController->GetElapsedTime() < m_fIdleDue || m_pxRound->VWasAimMovedThisFrame()) return;
    // A clip still queued would otherwise play between the idle and the return to the address
    // loop.
    ClearAnimationQueue();
    VZ_RootMotion motion;
    // The idle starts from where the loop's root motion has put him, so he does not jump. No bone
    // rotations are requested here, just position and yaw.
    m_pxController->GetRootMotion(motion);
    m_pxController->Play(GetIdleAnimation(club, inputs), motion.vPosition, motion.fYaw, false);
    // Once the loop is current again, the next update draws a fresh wait.
    m_pxController->Queue(loop, true);
    m_fIdleDue = kNoIdle;
}

void VZ_Character::ReadRootMotion(bool apply)
{
    VZ_RootMotion motion;
    // The controller writes the pose straight into the skeleton's rotations; the matrices follow
    // only in ApplyPlacement.
    motion.pxRotations = GetBoneRotations();
    motion.iRotationCount = GetBoneCount();
    m_pxController->GetRootMotion(motion);
    // Keeps just the events that were not set at the previous read, so each is reported once: with
    // last bits 01 and current bits 11, the result is 10.
    m_dwEvents = motion.dwEvents & ~m_dwLastEvents;
    m_dwLastEvents = motion.dwEvents;
    if (apply) ApplyPlacement(motion);
}

void VZ_Character::FreezeAtImpact()
{
    VZ_AnimationController::PlayState& state = m_pxController->Current();
    if (state.pxAnimation == nullptr) return;
    // The frame's step may have run past the impact, so the clip is set back to the exact event
    // time. Equal times leave no interval between the previous and current moment.
    state.fTime = state.fPreviousTime = state.pxAnimation->GetEventTime(0);
    VZ_RootMotion motion;
    motion.pxRotations = GetBoneRotations();
    motion.iRotationCount = GetBoneCount();
    m_pxController->GetRootMotion(motion);
    // m_dwEvents is left alone, so the impact that caused the freeze can still be read this frame,
    // while the next read does not report it again.
    m_dwLastEvents = motion.dwEvents;
    m_pxController->fSpeed = kFrozenSpeed;
    m_bFrozenAtImpact = true;
    ApplyPlacement(motion);
}

// Position and rotation come first, since the terrain height depends on the position and the box
// depends on all of them and on the updated bones.
void VZ_Character::ApplyPlacement(const VZ_RootMotion& motion)
{
    m_vRotation.y = motion.fYaw;
    m_vPosition = motion.vPosition;
    RefreshRotation();
    VZ_Hierarchy::Update();
    m_fHeightOffset = TerrainHeight(m_vPosition.x, m_vPosition.z);
    UpdateBounds();
}

// Takes only the yaw from the clip; the position, bones and box stay as they were.
void VZ_Character::ApplyRootYaw(float dt)
{
    m_pxController->Advance(dt);
    VZ_RootMotion motion;
    m_pxController->GetRootMotion(motion);
    m_vRotation.y = motion.fYaw;
    RefreshRotation();
}

// Runs the controller itself because Advance does nothing without a round. The driver is held
// throughout, and a new clip is picked only when the last has finished.
void VZ_Character::UpdatePreview(float dt)
{
    SetClub(kDriver);
    if (GetCurrentAnimation() == GOLFER_ANIM_STAND) {
        m_pxController->Play(GOLFER_ANIM_DRIVER_ADDRESS, m_vPosition, m_vRotation.y, false);
        m_pxController->Clear();
    } else if (m_pxController->IsFinished()) {
        switch (RandomInt(0, 4)) {
        // Two of the cases share the address clip, so it comes up twice as often as the waggle or
        // the practice swing.
        case 0:
        case 1:
            PlayAnimation(GOLFER_ANIM_DRIVER_ADDRESS, false);
            break;
        case 2:
            PlayAnimation(GOLFER_ANIM_DRIVER_WAGGLE, false);
            break;
        case 3:
            PlayAnimation(GOLFER_ANIM_DRIVER_PRACTICE, false);
            break;
        default:
            PlayAnimation(GOLFER_ANIM_DRIVER_SWING_EDIT, false);
            // About half of the full swings are followed by a reaction before the next pick.
            if (RandomChance(0.5f)) QueueAnimation(GOLFER_ANIM_DRIVER_REACTION_NORMAL, false);
            break;
        }
    }
    m_pxController->Advance(dt);
    ReadRootMotion(true);
}

// --- Swing path and address ------------------------------------------------------------------

bool VZ_Character::SampleSwingPath(int swing, Club club, VZ_SwingPath& out)
{
    // Samples the club head's way through a swing clip in the golfer's own frame, before mirroring
    // and world placement. On failure it returns false before touching the output or the bones.
    const VZ_Animation* clip = GetGolferAnimation(swing);
    if (!HasSwingEvents(clip) || club < kDriver || club >= kClubCount) return false;
    const Attachment* head = m_apxHeads[club];
    const Attachment* shaft = m_apxShafts[club];
    if (head == nullptr || shaft == nullptr) return false;

    // The clip is posed directly, so the controller (and what plays) is never touched; the
    // bones get their pose back afterwards.
    std::vector<VZ_Quaternion> saved(GetBoneRotations(), GetBoneRotations() + GetBoneCount());
    auto pose = [&](float t) {
        VZ_Animation::SampleRequest request;
        // Equal times sample a single moment instead of a span.
        request.fPreviousTime = request.fTime = t;
        request.pxRotations = GetBoneRotations();
        request.iRotationCount = GetBoneCount();
        clip->Sample(request);
        UpdateBoneMatrices();
        return request;
    };
    auto inGolferFrame = [](const VZ_Animation::SampleRequest& r, const VZ_Vector3& p) {
        // The clip's root turns the point first and then carries it along; without this the path
        // would lack the body's own movement.
        return r.vRootPosition + TurnedByYaw(p, r.fRootYaw);
    };
    // Event 1 begins the backswing, event 2 ends it and begins the downswing, and event 0 is the
    // impact.
    const float t1 = clip->GetEventTime(1), t2 = clip->GetEventTime(2), t3 = clip->GetEventTime(0);
    for (int k = 0; k < VZ_SwingPath::kPoints; ++k) {
        // Dividing by one less than the count makes the first point fall on t2 and the last
        // exactly on t3.
        const auto r = pose(t2 + static_cast<float>(k) * (t3 - t2) / (VZ_SwingPath::kPoints - 1));
        out.avHead[k] = inGolferFrame(r, head->vWorldPosition);
        out.avShaft[k] = inGolferFrame(r, shaft->vWorldPosition);
    }
    auto table = [&](std::array<VZ_SwingPathRow, VZ_SwingPath::kRows>& rows, float from, float to) {
        for (int k = 0; k < VZ_SwingPath::kRows; ++k) {
            // Steps are one part in kRows, but the last row is set to the end time itself, so its
            // gap is double. Ten rows from 0 to 1 would be at 0, 0.1 and so on to 0.8, then 1.
            const float t =
                k == VZ_SwingPath::kRows - 1 ? to : from + static_cast<float>(k) * (to - from) / VZ_SwingPath::kRows;
            const VZ_Vector3 p = inGolferFrame(pose(t), head->vWorldPosition);
            rows[k] = VZ_SwingPathRow{t, p.x, p.y, p.z, 0.0f};
        }
    };
    table(out.axBackswing, t1, t2);
    table(out.axDownswing, t2, t3);

    std::copy(saved.begin(), saved.end(), GetBoneRotations());
    // The attachments follow the restored rotations only after this update; until then they still
    // show the last sampled moment.
    UpdateBoneMatrices();
    return true;
}

VZ_Vector3 VZ_Character::GetAddressRootOffset(int clubId, bool inBunker) const
{
    const VZ_Animation* clip = GetGolferAnimation(GetAddressAnimation(clubId, inBunker));
    if (clip == nullptr || clip->GetFrameCount() == 0) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    // The last frame of the address clip is where the golfer settles, so its root gives his stand
    // relative to the clip's start.
    VZ_Vector3 root = clip->GetLastRootPosition();
    float yaw = clip->GetLastRootYaw();
    // Mirroring negates both x and yaw, and must precede the turn: a root at (-0.8, 0, 0) with yaw
    // 0.1 becomes (0.8, 0, 0) with yaw -0.1.
    if (m_bMirrored) {
        root.x = -root.x;
        yaw = -yaw;
    }
    return TurnedByYaw(root, yaw);
}

// --- Drawing ---------------------------------------------------------------------------------

bool VZ_Character::IsSeeThrough() const
{
    // Without a round the golfer is drawn solid.
    return m_pxRound != nullptr && m_pxRound->VIsGolferSeeThrough();
}

INT VZ_Character::GetViewFade()
{
    return IsSeeThrough() ? 1 : 0;
}

void VZ_Character::FillInstance(VZ_RenderInstance& instance, bool mirror, bool textures) const
{
    BuildInstance(instance);
    if (mirror && m_bMirrored) {
        // A reflection reverses the winding of the triangles, so the culling side is swapped with
        // it; otherwise the inside of the body would show.
        VZ_Matrix::Scaling(instance.xWorld, -1.0f, 1.0f, 1.0f);
        instance.dwFlags |= kInstanceExplicitFirst;
        instance.dwCullMode = D3DCULL_CW;
    }
    if (!textures) return;
    auto use = [&instance](const VZ_Texture* texture, DWORD flag, IDirect3DBaseTexture9*& slot) {
        // A missing texture sets neither slot nor flag, leaving the instance's own setting in
        // place.
        if (texture == nullptr || texture->GetTexture() == nullptr) return;
        slot = texture->GetTexture();
        instance.dwFlags |= flag;
    };
    use(m_apxTextures[0], kInstanceTextureOverride, instance.pxTextureOverride);
    use(m_apxTextures[1], kInstanceBumpOverride, instance.pxBumpOverride);
    use(m_apxTextures[2], kInstanceSpecularOverride, instance.pxSpecularOverride);
}

void VZ_Character::Render(DWORD flags)
{
    if (IsHidden()) return;
    NoteShownBounds();
    VZ_RenderInstance instance;
    FillInstance(instance, true, true);
    if (IsSeeThrough()) {
        instance.fAlpha = kSeeThroughAlpha;
        instance.iBlendPreset = 1;
        // The faded body passes the depth test everywhere. The former function is put back at
        // once, since later draws, the club among them, use the same device state.
        const DWORD depth = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
        RenderWithTransform(instance);
        VZ_Rendering::SetZFunc(depth);
    } else {
        RenderWithTransform(instance);
    }
    RenderClub(false);
}

void VZ_Character::RenderClub(bool shadow)
{
    VZ_Matrix world;
    if (!GetClubMatrix(world)) return;
    VZ_Model* club = m_apxClubModels[m_eClub];
    VZ_RenderInstance instance;
    instance.xWorld = world;
    instance.xRotation = world;
    // The rotation matrix must carry no translation, as it turns directions, not points.
    instance.xRotation.m[3][0] = instance.xRotation.m[3][1] = instance.xRotation.m[3][2] = 0.0f;
    instance.iRotationDirty = 0;
    // The matrix already holds grip, mirror, yaw and position, so it is given as the complete
    // transform.
    instance.dwFlags |= kInstanceExplicitMatrix;
    if (m_bMirrored) {
        instance.iMirrored = 1;
        instance.dwCullMode = D3DCULL_CW;
    }
    // The shadow needs neither the fade nor the texture reset, so it leaves before both.
    if (shadow) {
        club->RenderShadow(instance);
        return;
    }
    if (IsSeeThrough()) {
        instance.fAlpha = kSeeThroughClubAlpha;
        instance.iBlendPreset = 1;
    }
    // A club part without a texture of its own must not take on the golfer's clothes.
    g_xObjectsEffect.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTexture(nullptr);
    club->Render(instance);
}

INT VZ_Character::RenderToShadowMap()
{
    if (IsHidden()) return 0;
    RenderClub(true);
    // On the hardware path only the club has been drawn here; the body's shadow comes from
    // RenderToShadowMapHierarchy.
    if (IsHardware()) return 1;
    VZ_RenderInstance instance;
    FillInstance(instance, true, true);
    DrawShadow(instance);
    return 0;
}

void VZ_Character::RenderToShadowMapHierarchy()
{
    if (IsHidden()) return;
    VZ_RenderInstance instance;
    FillInstance(instance, true, true);
    // Draws the body alone: RenderToShadowMap draws the club on either path, so adding it here
    // would draw it twice.
    DrawShadowHW(instance);
}

void VZ_Character::SubmitModelFlagged(DWORD flags)
{
    if (IsHidden()) return;
    VZ_RenderInstance instance;
    FillInstance(instance, false, true);
    RenderWithTransform(instance);
    RenderClub(false);
}

}  // namespace VZR
