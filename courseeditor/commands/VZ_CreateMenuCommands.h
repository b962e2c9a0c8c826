// VZ_CreateSurfaceMenuCommands: what the Surface mode's right-click items do to placed things:
// objects, trees, 2D objects, the test start and the selection. Every command that changes the
// course records one undo step, however many entities it touches (a group duplicated, every
// object of one model deleted or replaced).
//
// Placing from files: a name ending in "VZM" is a tree model (when the tree engine runs), any
// other name a 3D model of the model manager, looked up under the objects folder; names are
// kept relative to it. A randomised placement draws the scale first, then the yaw, each from
// the low 12 bits of the program's generator.
//
// The dialogs (confirmation, choosers, live requesters, scale dialogs) are virtual so that the
// commands' effects can be driven without a modal loop. One object per Surface mode, living as
// long as it does; it owns the clipboard. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "courseeditor/dialogs/VZ_EditorModal.h"
#include "foundation/VZ_Vector3.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"

namespace VZR {
class SpeedTreeEngine;
class SpeedTreeObject;
class VZ_CreateStateSurfaceHeight;
class VZ_BaseWorld;
class VZ_Entity;
class VZ_EntityRegistry;
class VZ_Line;
class VZ_Model;
class VZ_Obj2D;
class VZ_PlacedEntity;
class VZ_PlacedPS;
class VZ_UndoRecording;
class VZ_UI_Dialog;
class VZ_UI_DlgOkCancel;
class VZ_UI_TickItem;

// The editor's number requester (style 636) for a title, range and starting value.
VZ_UI_NumberRequesterDesc EditorNumberRequest(int iTitle, float fMinimum, float fMaximum, float fValue);

// The number requester as described, run modally; false on Cancel, else its value in fValue.
bool RunNumberRequest(const VZ_UI_NumberRequesterDesc& xDesc, float& fValue);
// The texture chooser over the textures folder with the texture manager's masks, starting at
// sCurrent; false on Cancel, else the chosen name relative to the folder in sName.
bool ChooseTextureFile(const std::u16string& sCurrent, std::u16string& sName);

// A tick box added to a requester: 0.1 of the screen wide, 0.02 high, centred across the
// dialog, 0.17 of the screen height below its top.
VZ_UI_TickItem* AddRequesterTick(VZ_UI_Dialog& xDialog, int iText, int* piBound);

class VZ_CreateSurfaceMenuCommands {
public:
    VZ_CreateSurfaceMenuCommands(VZ_CreateStateSurfaceHeight& xState, VZ_BaseWorld* pxCourse);
    virtual ~VZ_CreateSurfaceMenuCommands();

    void SetCourse(VZ_BaseWorld* pxCourse) { m_pxCourse = pxCourse; }
    // The Height mode, whose selection and group Create Path empties too (may be none).
    void SetHeightMode(VZ_CreateStateSurfaceHeight* pxHeight) { m_pxHeightMode = pxHeight; }
    // The ground point under the mouse as the popup opened (valid or not).
    void SetPick(bool bValid, const VZ_Vector3& vPoint);
    bool IsPickValid() const { return m_bPickValid; }
    const VZ_Vector3& GetPickPosition() const { return m_vPick; }

    // ---- The commands -------------------------------------------------------------------------
    // One entity deleted with the action of its kind, recorded.
    void DeleteEntity(VZ_Entity* pxEntity, VZ_UndoRecording& xRecording);
    void Delete(VZ_Entity*& rpxEntity);
    void DeleteSelected();
    void DeleteAllOfType(VZ_Entity*& rpxEntity);
    void HideAllOfType(VZ_Entity* pxEntity);
    void UnhideAll();
    void Duplicate(VZ_Entity* pxEntity);
    void EditHeight(VZ_Entity* pxEntity);
    void Rotate(VZ_Entity* pxEntity);
    void Scale(VZ_Entity* pxEntity);
    void Dimensions(VZ_Entity* pxEntity);
    void Mirror(VZ_Entity* pxEntity);
    void ChangeTexture(VZ_Entity* pxEntity);
    void SetTestStart();
    // A control-point command (50 to 55: one of the spline edits) on a spline line at its picked
    // control point (the one that starts the clicked section); the line rebuilt and its
    // followers told. bSection: the edit needs the clicked section (without one, nothing); the
    // others act on the whole line from its first point.
    void RunSplineCommand(VZ_Entity* pxEntity, void (*pfnEdit)(), bool bSection);
    // Delete of a control point (no question, no undo step); the arrows gizmo leaves it.
    void DeleteControlPoint(VZ_Entity*& rpxEntity);
    // The current camera frames the entity.
    void ZoomTo(VZ_Entity* pxEntity);
    // Add Object (47) at the pick point: the chooser's file, scale 1; one add action.
    VZ_Entity* AddObject();
    // Add 2D Object (46) at the pick point: the texture chooser's picture.
    VZ_Entity* Add2DObject();
    void ReplaceAllOfType(VZ_Entity*& rpxEntity);

    // ---- The clipboard of lines (VZ_CreateMenuCommands_Clipboard.cpp) --------------------------
    // Copy: the line and the borders that follow it, copied out of the course, centred on the
    // origin. Paste: a copy of them into the course at the pick point, one undo step, carried
    // by the mouse. Each paste makes independent lines.
    void Copy(VZ_Entity* pxEntity);
    VZ_Line* Paste();
    void ClearClipboard();
    bool HasClipboard() const { return !m_xClipboard.empty(); }

    // ---- Particle systems ----------------------------------------------------------------------
    // A system with the default template at the pick point, then the template chooser; when
    // that does not end with OK the new system goes again (one delete action recorded).
    VZ_Entity* AddParticleSystem();
    void ChangeParticleSystem(VZ_Entity* pxEntity);
    // The system played live until Escape (VZ_UI_PreviewParticleSystemDlg).
    void PreviewParticleSystem(VZ_Entity* pxEntity);

    // ---- Moving objects (VZ_CreateMenuCommands_Moving.cpp) -------------------------------------
    // A 3D object with a model becomes the model of a new moving object at its place (taken
    // out of the registry by the moving object); Make Animated also chooses its clip.
    VZ_Entity* CreateMovingObject(VZ_Entity* pxEntity);
    VZ_Entity* MakeAnimated(VZ_Entity* pxEntity);
    // The path tools (VZ_UI_MovingEntityPathDlgs.h), run modally; none records an undo step.
    void CreatePath(VZ_Entity* pxEntity);
    void EditPath(VZ_Entity* pxEntity);
    void PreviewMoving(VZ_Entity* pxEntity);
    void DeletePath(VZ_Entity* pxEntity);
    void SetSpeed(VZ_Entity* pxEntity);
    // Worked in percent: "Default" gives 100, stored as 1.0.
    void SetAnimationSpeed(VZ_Entity* pxEntity);
    void SetOrientation(VZ_Entity* pxEntity);
    void SetAnimation(VZ_Entity* pxEntity);
    void EditMovingHeight(VZ_Entity* pxEntity);
    void ScaleMoving(VZ_Entity* pxEntity);

    // ---- Placing from files -------------------------------------------------------------------
    // A 3D object or a tree at the position: the model when given, else the named file (the
    // chooser's when none). Randomised: scale min + r1/4095 (max - min), then yaw r2/4096 of a
    // turn. Null on a cancelled chooser or a file that does not load.
    VZ_Entity* PlaceObjectFromFile(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Model* pxModel,
                                   const char16_t* pszName, bool bRandomise, float fMinScale, float fMaxScale);
    VZ_Entity* PlaceTreeModel(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, SpeedTreeObject* pxModel,
                              bool bRandomise, float fMinScale, float fMaxScale);
    // The remembered folder the chooser opens in (the last chosen file's folder).
    const std::u16string& GetObjectFolder() const { return m_sObjectFolder; }

    // The tree engine when one runs.
    static SpeedTreeEngine* TreeEngine();
    // Whether the name ends in ".VZM" (any case) and a tree engine would load it.
    static bool IsTreeName(const std::u16string& sName);
    // What makes entities "of one type": the 3D model, the tree model or the 2D picture.
    static const void* ResourceOf(VZ_Entity* pxEntity);
    // The file the entity was placed from (relative to the objects or textures folder).
    static std::u16string FileNameOf(VZ_Entity* pxEntity);

    // ---- Dialogs (modal) ----------------------------------------------------------------------
    // The delete question (title 56, text 57, OK and Cancel).
    virtual bool VConfirmDelete();
    // The object chooser over the objects folder, opening in the folder (empty: the root), or
    // on the current object sName names (its row shown, not chosen); the chosen file relative
    // to the objects folder into sName. False on Cancel.
    virtual bool VChooseObjectFile(const std::u16string& sFolder, std::u16string& sName);
    // The texture chooser over the textures folder; the chosen file relative to it.
    virtual bool VChooseTexture(const std::u16string& sCurrent, std::u16string& sName);
    // A live number requester without tint: fnApply gets the value after every frame; false on
    // Cancel (the caller restores).
    virtual bool VEditLive(int iTitle, float fMinimum, float fMaximum, float& fValue,
                           const std::function<void(float)>& fnApply);
    // VEditLive with a tick box (caption iTickText) under the slider bound to a copy of iTick,
    // which takes the box's state only on OK.
    virtual bool VEditLiveTicked(int iTitle, float fMinimum, float fMaximum, float& fValue, int iTickText, int& iTick,
                                 const std::function<void(float)>& fnApply);
    // The three-slider angle requester, live: fnApply gets the angles in radians after every
    // frame, an axis whose slider has not moved keeping its exact start; false on Cancel (the
    // caller restores).
    virtual bool VEditAngles(int iTitle, VZ_Vector3& vRadians, const std::function<void(const VZ_Vector3&)>& fnApply);
    // The scale dialogs, applying live; false on Cancel (the dialog has restored the scale).
    virtual bool VRunScaleDialog(VZ_PlacedEntity& xEntity, float fMinimum, float fMaximum);
    virtual bool VRun2DScaleDialog(VZ_Obj2D& xObject);
    // The template chooser on the system; true when it ended with OK.
    virtual bool VRunParticleDialog(VZ_PlacedPS& xSystem);
    // A number requester as described (not live); false on Cancel.
    virtual bool VAskNumber(const VZ_UI_NumberRequesterDesc& xDesc, float& fValue);
    // One of the texts (string ids) by radio buttons, starting on iCurrent; false on Cancel.
    virtual bool VChooseOne(int iTitle, const std::vector<int>& xTexts, int& iChoice);
    // One row of a list (fitted to 8 rows), starting on iCurrent; false on Cancel.
    virtual bool VChooseRow(int iTitle, const std::vector<std::u16string>& xRows, int& iChoice);

protected:
    VZ_EntityRegistry* CourseRegistry() const;
    // Every placed entity of the course with that resource, or (no resource) that file name.
    std::vector<VZ_Entity*> CollectOfType(VZ_Entity* pxEntity, bool bIncludeSelf) const;
    // The entity's copy in its registry (null for kinds not copied); recorded when the kind has
    // an add action.
    VZ_Entity* CopyEntity(VZ_Entity* pxEntity, VZ_UndoRecording& xRecording);
    // The replacement of one entity (the model or tree model given), recorded with the delete.
    void ReplaceOne(VZ_Entity* pxOld, VZ_Model* pxModel, SpeedTreeObject* pxTree, VZ_UndoRecording& xRecording);

    VZ_CreateStateSurfaceHeight& m_xState;
    VZ_BaseWorld* m_pxCourse;
    VZ_CreateStateSurfaceHeight* m_pxHeightMode = nullptr;
    bool m_bPickValid = false;
    VZ_Vector3 m_vPick{0.0f, 0.0f, 0.0f};
    std::u16string m_sObjectFolder;
    std::vector<std::unique_ptr<VZ_Line>> m_xClipboard;  // line first, then its borders
};
}  // namespace VZR
