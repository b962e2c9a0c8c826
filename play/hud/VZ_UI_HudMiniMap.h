// VZ_UI_HudMiniMap: the overhead picture of the current hole at the side of the screen, tee to
// pin pointing up, with the ball, the aim point and the pin marked. The picture is rendered
// once per hole (RenderMap) from above into a texture, the world outside the hole's focus band
// darkened; the markers follow every frame. With the mouse over it, lines and distances run
// from the ball and from the pin to the pointed spot; holding the left button flies the camera
// towards that spot; in practice a right click puts the ball there.
//
// Member of the HUD, which draws it on layer 85 and hands it the mouse while the map is
// allowed. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/VZ_Vector2.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class BaseGameState;
class VZ_HUD;

class VZ_UI_HudMiniMap : public VZ_UI_DlgOkCancel {
public:
    enum Flag : uint32_t { kLooking = 1, kMouseOver = 2, kLost = 4, kBuilt = 8 };
    static constexpr UINT kTextureSize = 512;

    explicit VZ_UI_HudMiniMap(VZ_HUD& hud);
    ~VZ_UI_HudMiniMap() override;

    void VDraw(int active, int layer) override;
    int VUpdate() override;
    virtual void InvalidateDeviceObjects();
    virtual void RestoreDeviceObjects();
    // Builds the view and renders the picture (a device reset, a hole's restart). Leaves the
    // map unbuilt without a texture, shadow maps or a focus band.
    virtual void RenderMap();
    // Renders the picture ahead of the hole's start, behind a round's loading screen, so that
    // the frame where the course's fly-by ends does not render it. The render calls pause
    // between its long parts, outside any scene with the back buffer as the target, so that the
    // loading screen can show a frame there.
    void RenderMapAhead(const std::function<void()>& pause = {});
    // The picture and the marks queued once unseen, as VDraw queues them (the round's warm-up).
    void QueueWarmUpQuads() const;
    // A hole begins (or a saved game resumes): takes the picture rendered ahead when it was made
    // for this hole, pin and screen and the device kept it, else renders it. The picture shows
    // only the ground, the water and the trees under a fixed light, none of which the round
    // moves meanwhile.
    void RenderMapForHole();
    // The pictures rendered so far (each RenderMap that reached the scene), for tests.
    static int GetRenders() { return s_iRenders; }
    // The picture a device reset took, made again (outside a scene, once a frame).
    void RenderIfPending();
    // The panel's size from the framed area's extent in the map's own frame (metres).
    virtual void FitSize(float extentX, float extentZ);
    // The panel's width and height for that extent on a screen of that size: the longer side
    // of the hole at its limit (0.15 of the width, 0.45 of the height), the aspect kept.
    static void FitExtent(float extentX, float extentZ, float screenWidth, float screenHeight, float* width,
                          float* height);

    // The angle, size, scales, view centre and the map camera (set as the scene camera);
    // false without a current hole or focus band, or when the band has no width or depth.
    bool BuildMapView();
    VZ_Vector2 WorldToMap(const VZ_Vector3& p) const;
    VZ_Vector3 MapToWorld(const VZ_Vector2& s) const;
    bool ContainsPoint(const VZ_Vector2& p) const;
    // Where a distance label goes beside the line A-B, for a font of that line height.
    static VZ_Vector2 DistanceLabelPosition(const VZ_Vector2& a, const VZ_Vector2& b, float lineHeight);
    // A label's top-left corner moved the least so that its box (width x height) lies inside
    // the panel's rectangle; a box larger than the panel keeps its top-left corner inside.
    static VZ_Vector2 KeepLabelInside(const VZ_Vector2& at, float width, float height, float left, float top,
                                      float right, float bottom);
    // The part of the segment a-b inside the rectangle, as the fractions of the way from a at
    // which it enters and leaves; false when none of it is inside.
    static bool ClipToRect(const VZ_Vector2& a, const VZ_Vector2& b, float left, float top, float right, float bottom,
                           float* enter, float* leave);
    // The angle that turns a into b's direction, negative when b lies clockwise of a.
    static float SignedAngle(const VZ_Vector2& a, const VZ_Vector2& b);
    // Puts the current golfer's ball at the point, aimed at the pin; false when it may not lie
    // there (IsValidBallPoint) or there is no golfer or ball.
    bool PlaceBallAtPoint(const VZ_Vector3& point);
    // Inside the course's box, not on a type-28 surface, not in water.
    bool IsValidBallPoint(const VZ_Vector3& point) const;

    uint32_t GetFlags() const { return m_uFlags; }
    float GetAngle() const { return m_fAngle; }
    // The map's placement for a screen of that width and height (mapCentre follows).
    void Place(float screenWidth, float screenHeight, bool leftHanded);
    // For a map view set up from outside (tests): the scales and the centres.
    void SetProjection(float angle, const VZ_Vector3& viewCentre, const VZ_Vector2& mapCentre, float metresPerPixelX,
                       float metresPerPixelY);
    IDirect3DTexture9* GetTexture() const { return m_pxTexture; }

private:
    // What a picture is made for: the hole, its pin and the screen's size.
    struct Subject {
        const void* hole = nullptr;
        int pin = -1;
        VZ_Vector3 pinAt{0.0f, 0.0f, 0.0f};
        float screenWidth = 0.0f, screenHeight = 0.0f;
        bool operator==(const Subject&) const = default;
    };
    static Subject CurrentSubject();

    void CreateMapTexture();
    void MarkFocusArea();
    void DrawPicture(int layer);
    void DrawMarkers(int layer);
    void DrawDistanceLines(int layer);
    void PlaceBallAtMouse();
    VZ_Vector2 Mouse() const;

    VZ_HUD& m_xHUD;
    IDirect3DTexture9* m_pxTexture = nullptr;
    float m_fMetresPerPixelX = 1.0f;
    float m_fMetresPerPixelY = -1.0f;
    VZ_Vector2 m_vMapCentre{0.0f, 0.0f};
    VZ_Vector3 m_vViewCentre{0.0f, 0.0f, 0.0f};
    BaseGameState* m_pxSavedCameraState = nullptr;
    float m_fAngle = 0.0f;
    uint32_t m_uFlags = 0;
    int m_iFocusKind = 0;
    bool m_bRenderPending = false;
    // The picture rendered ahead and not yet taken by a hole's start.
    bool m_bAhead = false;
    const std::function<void()>* m_pxPause = nullptr;  // set while rendering ahead
    Subject m_xAheadSubject;
    static inline int s_iRenders = 0;
    // The framed area's extent in the map's frame, for the projection.
    float m_fExtentX = 0.0f, m_fExtentZ = 0.0f;
};

}  // namespace VZR
