// The fly-by camera dialogs, each a hint panel run modally over the live 3D view:
// - VZ_UI_EditFlyByCamOriDlg edits the camera keys of a path that follows its line: a right
//   click on the line offers "Add Camera" (a key at the nearest point of the line), on a camera
//   "Delete"; a camera is dragged along the line (its time follows the nearest curve point);
//   a clicked camera's target is dragged by its marker or set with Ctrl and a click. The line is
//   locked meanwhile and gets its own lock state back afterwards.
// - VZ_UI_EditFlyByCamOriStaticTargetDlg drags the path's fixed target; Escape stores it.
// - VZ_UI_PreviewFlyByDlg flies the path with the fly-by camera and gives the camera back its
//   state and view afterwards.
// Every change is written to the path as it happens; the markers live in no registry. The
// ground of the editor's plan is the plane y = 0.
//
// Built on the caller's stack and run modally. Main thread only.
#pragma once

#include <memory>

#include "courseeditor/dialogs/VZ_UI_EditorHintDlg.h"
#include "courseeditor/state/VZ_EditorContext.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class BaseGameState;
class VZ_CameraMarkerObj;
class VZ_FlyByPath;
class VZ_Hybrid;
class VZ_Model;
class VZ_ShotMarker;
class VZ_UI_Menu;

// The point of a path's line at a key's time.
VZ_Vector3 FlyByKeyPoint(const VZ_Hybrid& xLine, float fTime);

// The target marker's drag on the plane y = 0, shared by both editing dialogs.
class VZ_FlyByTargetDrag {
public:
    explicit VZ_FlyByTargetDrag(const VZ_Vector3& vTarget);
    ~VZ_FlyByTargetDrag();
    VZ_ShotMarker& GetMarker() { return *m_pxMarker; }
    bool Hits(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection) const;
    // Where the ray meets y = 0; false when it does not.
    static bool Ground(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, VZ_Vector3& vOut);
    void Grab(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection);
    // The marker follows the mouse's ground point (by its movement since the last frame).
    void Drag(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection);
    void Release() { m_bGrabbed = false; }
    bool IsGrabbed() const { return m_bGrabbed; }
    void Draw();

private:
    std::unique_ptr<VZ_ShotMarker> m_pxMarker;
    VZ_Vector3 m_vLast{0.0f, 0.0f, 0.0f};
    bool m_bHaveLast = false;
    bool m_bGrabbed = false;
};

class VZ_UI_EditFlyByCamOriDlg : public VZ_UI_EditorHintDlg {
public:
    enum : int { kAddCamera = 108, kDelete = 98 };
    // pxCameraModel: the built-in camera model (may be null: cameras are drawn as markers).
    VZ_UI_EditFlyByCamOriDlg(VZ_FlyByPath& xPath, VZ_Hybrid& xLine, VZ_Model* pxCameraModel,
                             const VZ_EditorContext& xContext = {});
    ~VZ_UI_EditFlyByCamOriDlg() override;

    void VDraw(int active, int layer) override;
    int VUpdateTool() override;
    // The open popup alone takes the frame; the view waits for it.
    bool VSceneWaits() const override { return m_pxPopup != nullptr; }

    int GetEditedKey() const { return m_iEditedKey; }
    int GetHoveredKey() const { return m_iHoveredKey; }
    VZ_UI_Menu* GetPopup() const { return m_pxPopup.get(); }

private:
    enum class Hit { None, Line, Key, Target };
    Hit PickCamera(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection);
    // The grabbed key or target to where the ray (o, d) meets the ground.
    void DragTo(const VZ_Vector3& o, const VZ_Vector3& d);
    void OpenPopup(Hit eHit);
    void UpdatePopup();
    static void OnPopupItem(int iId, void* pData);
    // The key's time changed: the keys are put back in time order, the edited key followed.
    void SetKeyTime(int iKey, float fTime);

    VZ_FlyByPath& m_xPath;
    VZ_Hybrid& m_xLine;
    VZ_EditorContext m_xContext;
    VZ_FlyByTargetDrag m_xTarget;
    std::unique_ptr<VZ_CameraMarkerObj> m_pxCamera;
    std::unique_ptr<VZ_UI_Menu> m_pxPopup;
    bool m_bPopupDone = false;
    bool m_bWasLocked = false;
    bool m_bKeyGrabbed = false;
    int m_iHoveredKey = -1;
    int m_iEditedKey = -1;
    int m_iPopupKey = -1;
    VZ_Vector3 m_vPopupPoint{0.0f, 0.0f, 0.0f};
};

class VZ_UI_EditFlyByCamOriStaticTargetDlg : public VZ_UI_EditorHintDlg {
public:
    explicit VZ_UI_EditFlyByCamOriStaticTargetDlg(VZ_FlyByPath& xPath, const VZ_EditorContext& xContext = {});
    ~VZ_UI_EditFlyByCamOriStaticTargetDlg() override;
    void VDraw(int active, int layer) override;
    int VUpdateTool() override;
    const VZ_Vector3& GetTarget() const;

protected:
    void VOnEscape() override;

private:
    VZ_FlyByPath& m_xPath;
    VZ_EditorContext m_xContext;
    VZ_FlyByTargetDrag m_xTarget;
};

class VZ_UI_PreviewFlyByDlg : public VZ_UI_EditorHintDlg {
public:
    explicit VZ_UI_PreviewFlyByDlg(VZ_FlyByPath& xPath);
    ~VZ_UI_PreviewFlyByDlg() override;

private:
    BaseGameState* m_pxWasState = nullptr;
    bool m_bViewSaved = false;
};
}  // namespace VZR
