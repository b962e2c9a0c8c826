// VZ_CreateStateSky: the editor's Sky mode. The course is shown as a small model (its lines,
// scaled so that the course's diagonal is 100 units and centred on the origin) inside a sky
// sphere of radius 100 that the camera orbits, under the program's sky dome lit by the course's
// sun and with its panorama; a click on the sphere above the horizon places the sun (never
// lower than 11.25 degrees above the horizon), drawn as a point sprite where it stands, the
// north marker (a quad on the ground turned by the course's north angle) shows north, and the
// right-click menu edits the north angle live, the ambient sounds and the panorama.
//
// The sun direction and the north angle are the course's environment (VZ_CourseEnvironment),
// which the course copies into its settings before a save; without one nothing is edited. The
// sky and the panorama are the program's, through the editor's hooks; without them only the
// course model, the sun and the marker are drawn. One object, owned by the editor state. Main
// thread.
#pragma once

#include <functional>

#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "foundation/VZ_AABB.h"

class IDirect3DVertexBuffer9;

namespace VZR {
class IVZ_EditorShell;
class VZ_Panorama;
struct VZ_PanoramaSettings;
class VZ_PointSprite;
class VZ_Sky;
class VZ_UI_DlgOkCancel;
struct VZ_UI_MenuDescription;

namespace SkyCmd {
enum : int { North = 58, AmbientSounds = 68, Panorama = 287 };
}

class VZ_CreateStateSky : public VZ_CreateStateBase {
public:
    static constexpr float kSphereRadius = 100.0f;
    static constexpr float kMaxPolar = 1.3744469f;  // 78.75 degrees from straight up
    static constexpr float kSunSize = 10.0f;
    static constexpr float kNorthCorner = 20.0f;  // from the marker's centre to each corner
    static constexpr int kNorthSprite = 32;       // the skin's arrow

    explicit VZ_CreateStateSky(IVZ_EditorShell* pxEditor) : m_pxEditor(pxEditor) {}
    ~VZ_CreateStateSky() override;
    void VEnter() override;
    void VUpdate(float fDt) override;
    void VRender() override;
    void VSuspend() override {}
    void VResume() override {}
    void VExit() override;

    void HandleMouse();
    // Scale and offset that put the box's centre at the origin with its diagonal 100 long; an
    // empty or zero-size box keeps scale 1 and offset 0.
    static void FitCourse(const VZ_AABB& xBox, float& fScale, VZ_Vector3& vOffset);
    // Where the ray first meets the sky sphere ahead of its origin; false when it misses.
    static bool HitSphere(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, VZ_Vector3& vPoint);
    // The sun towards the point (its polar angle limited to 78.75 degrees): the environment's sun
    // becomes (1, polar, azimuth) and the scene's light direction the point negated; the point
    // as placed on the sphere is returned.
    static VZ_Vector3 SetSunFromPoint(const VZ_Vector3& vPoint);
    // The Sky popup at the mouse; its items run the editor's command table.
    void OpenSkyPopupMenu();
    static const VZ_UI_MenuDescription& PopupDescription();
    // The Sky popup's commands: North (live), Ambient Sounds and Panorama (Cancel puts the
    // panorama back as it was).
    void OnSkyNorth();
    void OnSkyAmbientSounds();
    void OnSkyPanorama();
    // Runs the dialog modally, calling fnEachFrame after every frame while it is open; virtual
    // so that a caller can answer it.
    virtual void RunDialog(VZ_UI_DlgOkCancel& xDialog, const std::function<void()>& fnEachFrame = {});
    // The panorama the program draws, kept in step while the panorama dialog is open (none:
    // the dialog edits only the course's record). Taken from the editor's hooks on entering.
    void SetShownPanorama(VZ_PanoramaSettings* pxShown) { m_pxShownPanorama = pxShown; }
    // A number requester whose value is handed to the function after every frame while it is
    // open; false on Cancel. Virtual so that a caller can answer it.
    virtual bool RunLiveNumber(int iTitle, float fValue, float fMinimum, float fMaximum, int iFlags,
                               const std::function<void(float)>& fnEachFrame);

    // The program's sky as a walk sees it, behind everything drawn after it this frame: the
    // dome, the sun, the clouds and the panorama at the far plane (each when there).
    static void RenderWorldSky(VZ_Sky* pxSky, VZ_Panorama* pxPanorama);
    float GetModelScale() const { return m_fScale; }
    const VZ_Vector3& GetModelOffset() const { return m_vOffset; }
    VZ_Vector3 GetSunPoint() const;
    const VZ_PointSprite* GetSunSprite() const { return m_pxSunSprite; }
    // The north marker's corners in strip order, centred on the position in the ground plane
    // and turned by the angle (radians).
    static void NorthMarkerCorners(float fAngle, const VZ_Vector3& vPosition, VZ_Vector3 (&avCorners)[4]);
    // The marker's buffer, made again (on entering) and released (on leaving).
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();

private:
    static void OnPopupItem(int iCommand, void* pData);
    void CreateSunSprite();
    void DeleteSunSprite();
    void RenderCourseLines();
    void RenderSky();
    void DrawNorthMarker(float fAngle, int iTextId, const VZ_Vector3& vPosition);

    IVZ_EditorShell* m_pxEditor;
    float m_fScale = 1.0f;
    VZ_Vector3 m_vOffset{};
    VZ_PanoramaSettings* m_pxShownPanorama = nullptr;
    VZ_Sky* m_pxSky = nullptr;
    VZ_Panorama* m_pxPanorama = nullptr;
    VZ_PointSprite* m_pxSunSprite = nullptr;  // owned while in the mode
    IDirect3DVertexBuffer9* m_pxQuadBuffer = nullptr;
};
}  // namespace VZR
