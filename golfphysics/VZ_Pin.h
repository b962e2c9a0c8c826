// VZ_Pin: the flagstick at one pin position of a hole during a round, with its cloth flag. The
// stick is the shared four-bone flagstick model, drawn with a stick texture the pin paints from
// the hole's pin description (background colour, stripes between the margins) and bent by a
// damped spring in the wind; the flag is a cloth (VZ_Flag) pinned between two bones of the stick
// and textured with a flag the pin paints from the flag description (colour, background file,
// the hole number in white-bordered black numerals from "FLAGSTUFF.PNG"). While a player lines
// up a putt the stick is drawn half transparent, and once the putt is struck it fades away.
//
// Entity type 13 with placed kind 999. On a numbered hole only the current pin is drawn,
// simulated and put into the physics world; on a practice range every pin is. A removed pin
// (flagstick out) shows the small hole marker only and has no body.
//
// Owner: the hole's pin record (made through VZ_Hole's pin factory). The flag and both painted
// textures are owned; the textures are render targets, released with the device and painted
// again on restore. Units: metres, seconds. Main thread only.
#pragma once

#include <memory>

#include "course/VZ_PinObject.h"
#include "render/VZ_Hierarchy.h"

namespace VZR {
class VZ_Flag;
class VZ_RigidBody;
class VZ_CollisionMesh;
class VZ_Texture;

class VZ_Pin : public VZ_Hierarchy, public VZ_PinObject {
public:
    static constexpr INT kKind = 999;
    static constexpr float kModelHeight = 2.2f;
    static constexpr float kSunkDepth = 0.15f;      // the stick stands this deep in the cup
    static constexpr float kStickRadius = 0.0125f;  // the model's pole, at scale 1
    static constexpr float kMinStickPixels = 1.5f;  // the narrowest the pole is drawn
    static constexpr int kStickWidth = 8, kStickHeight = 256, kFlagSize = 256;
    static constexpr int kSoundRows[2] = {7, 8};
    static constexpr int kFlapSoundRow = 71;

    // What the round tells the pins about the putt in hand.
    enum class PuttView {
        None,           // no ball on the green of the current hole
        LiningUp,       // the current golfer's ball is on the green and he lines up
        AfterLiningUp,  // the ball is (or started) on the green and the shot is under way
    };

    VZ_Pin(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Hole* pxHole);
    ~VZ_Pin() override;

    // How much wider than its scale the pole is drawn so that it stays at least
    // kMinStickPixels wide on screen: a thinner pole falls between the pixels and shows as a
    // broken line at a distance. fDepth is the pole's depth in front of the camera,
    // fPixelsPerUnit the screen height over the view's height at depth 1.
    static float StickWidening(float fDiameter, float fDepth, float fPixelsPerUnit);

    // The factory VZ_Hole makes its flagsticks with.
    static VZ_PinObject* Create(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Hole* pxHole);
    // The flagstick model every pin uses (borrowed) and the interface archive holding
    // "FLAGSTUFF.PNG".
    static void SetSharedModel(VZ_Model* pxModel) { s_pxSharedModel = pxModel; }
    static void SetMarkerModel(VZ_Model* pxModel) { s_pxMarkerModel = pxModel; }
    static void SetInterfaceArchive(const WCHAR* pszArchive);
    static void SetPuttView(PuttView eView) { s_ePuttView = eView; }

    // --- VZ_PinObject ----------------------------------------------------------------------
    VZ_Entity* GetEntity() override { return this; }
    void RebuildFlag(bool bNoFlag, VZ_PhysicsWorld* pxWorld) override;
    void ReleaseFlagObjects(VZ_PhysicsWorld* pxWorld) override;

    // --- Entity ------------------------------------------------------------------------------
    void Render(DWORD dwFlags) override;
    INT RenderToShadowMap() override;
    void InvalidateDeviceObjects() override;
    void RestoreDeviceObjects() override;
    void Update() override;
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    VZ_SoundWrapper* GetSurfaceSound(const VZ_Vector3& vPoint) override;
    void AddToPhysics(VZ_PhysicsWorld* pxWorld) override;
    void RemoveFromPhysics(VZ_PhysicsWorld* pxWorld) override;
    VZ_RigidBody* GetRigidBody(INT) override { return m_pxBody.get(); }
    // One body for the world's broad phase (the object tree files the pin).
    INT IsPlaced() override { return 1; }
    INT GetViewFade() override { return m_bAttended || m_bFading ? 1 : 0; }
    void UpdateBounds() override;

    // One frame of sway and flag with the given frame time (Update uses the game clock's).
    void UpdateBy(float fFrameTime);
    void CreateFlag();
    void PaintStickTexture();
    void PaintFlagTexture();
    // Moves the drawn stick towards the camera for three seconds (the hole's presentation).
    void StartPresenting();

    // A pin of no hole, unregistered, with its stick and flag painted: the round's warm-up draw
    // behind the loading screen draws it once (DrawForWarmUp, inside the scene, as a current
    // pin's stick and flag are drawn), so that the first frame showing the flagstick does not
    // wait for the graphics driver. Nothing of the round changes. Null without the shared model.
    static std::unique_ptr<VZ_Pin> MakeForWarmUp(const VZ_Vector3& vAt);
    void DrawForWarmUp();
    // How many warm-up draws have run in this process. The stand-in also casts into the shadow
    // maps as a current pin does (RenderToShadowMap); its casts are counted too.
    static int GetWarmUpDraws() { return s_iWarmUpDraws; }
    static int GetWarmUpShadowCasts() { return s_iWarmUpShadowCasts; }

    // Stripe rows of the stick texture as painted: each stripe's top row and height, texels.
    struct Stripe {
        float fTop, fHeight;
    };
    static std::vector<Stripe> StripesFor(INT iCount, float fTopMargin, float fBottomMargin);
    // A flag background name from a course file is looked up only when it stays inside the
    // textures folder (no drive, root, "." or ".." part).
    static bool IsFlagTextureNameUsable(const WCHAR (&acName)[260]);
    // Where the flag's lower edge hangs: the bone index and its offset up the stick.
    static void LowerAttachment(float fFlagHeight, float fStickHeight, int* piBone, float* pfOffset);

    float GetStickHeight() const;
    float GetSwayAngle() const { return m_fAngle; }
    float GetSwaySpeed() const { return m_fSpeed; }
    VZ_Flag* GetFlag() const { return m_pxFlag.get(); }
    IDirect3DTexture9* GetFlagTexture() const;
    IDirect3DTexture9* GetStickTexture() const;
    bool IsRemoved() const { return m_bRemoved; }
    void SetRemoved(bool bRemoved) { m_bRemoved = bRemoved; }
    bool IsActive() const;
    bool IsFading() const { return m_bFading; }
    bool IsAttended() const { return m_bAttended; }

private:
    void DrawStick(const VZ_Vector3& vAt, float fAlpha, bool bBlend);
    void DrawMarker();
    void ReleaseTextures();

    std::unique_ptr<VZ_Flag> m_pxFlag;
    Attachment* m_pxTop = nullptr;
    Attachment* m_pxBottom = nullptr;
    VZ_Texture* m_pxFlagTexture = nullptr;
    bool m_bFlagTextureLost = false;
    VZ_Texture* m_pxDigitTexture = nullptr;
    VZ_Texture* m_pxStickTexture = nullptr;
    bool m_bStickTextureLost = false;
    float m_afSamples[5] = {};
    int m_iSample = 0;
    VZ_Hole* m_pxHole = nullptr;
    float m_fFlagBlend = 255.0f;
    float m_fAngle = 0.0f, m_fSpeed = 0.0f;
    bool m_bAttended = false, m_bFading = false;
    float m_fFadeTimer = 0.0f;
    bool m_bPresenting = false;
    float m_fPresentTimer = 0.0f;
    bool m_bRemoved = false;
    bool m_bNoFlag = false;
    std::unique_ptr<VZ_RigidBody> m_pxBody;
    std::unique_ptr<VZ_CollisionMesh> m_pxMesh;

    static inline VZ_Model* s_pxSharedModel = nullptr;
    static inline VZ_Model* s_pxMarkerModel = nullptr;
    static inline PuttView s_ePuttView = PuttView::None;
    static inline int s_iWarmUpDraws = 0;
    static inline int s_iWarmUpShadowCasts = 0;
    bool m_bWarmUp = false;  // a stand-in of MakeForWarmUp: it casts as a current pin
};
}  // namespace VZR
