// The Height mode's right-click menu and the commands it runs: the terrain inside, outside or
// regardless of the red height spline flattened, randomized, smoothed or simplified through the
// height layer's own edits; the red and yellow splines swapped or deleted. The requesters the
// commands ask are virtual so that a caller can answer them; a cancelled one ends the command
// with no change. One executor per Height mode, kept with its tools (the last smoothing
// iteration count lives as long). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/VZ_Vector3.h"
#include "ui/widgets/VZ_UI_Menu.h"

namespace VZR {
class VZ_Entity;
class VZ_Line;
class VZ_HeightLayer;
class VZ_HeightSpline;
class VZ_UI_NumberRequester;
class VZ_UI_RadioButtonDialog;
class VZ_Camera;
class VZ_Course2;
class VZ_WaterMarker;
class VZ_CameraMarkerObj;
class VZ_EntityRegistry;
class VZ_Model;
class VZ_QTNode;

namespace HeightCmd {
enum : int {
    AddMenu = 290,
    EditMenu = 291,
    ViewMenu = 293,
    FlattenAll = 24,
    RandomizeAll = 25,
    SmoothAll = 26,
    SimplifyAll = 27,
    FlattenInside = 28,
    RandomizeInside = 29,
    SmoothInside = 30,
    SimplifyInside = 31,
    FlattenOutside = 32,
    RandomizeOutside = 33,
    SmoothOutside = 34,
    SimplifyOutside = 35,
    GetShape = 101,
    SwapSplines = 102,
    AddCamera = 108,
    AddWater = 109,
    EditWaterHeight = 110,
    UpdateWaterShapes = 111,
    RemoveCamera = 113,
    ChangeColour = 156,
    AddWaterFromShape = 0x4000000A,
    ScaleWater = 0x4000000B,
    DeletePoint = 0x40000002,
    DeleteSpline = 0x40000003,
    DeleteObject = 0x40000001,
    Delete = 98,
    AddObject = 47,
    Add2DObject = 46,
    AddParticleSystem = 245,
    EditHeight = 12,
    Rotate = 48,
    Scale = 49,
    Duplicate = 80,
    ZoomTo = 71,
};
}

// The editor's number requester run modally (title, start, minimum, maximum, requester flags,
// dialog style); false on Cancel, else the value. With a function, it is handed the value after
// every frame while the requester is open (a live edit), and the value taken on OK. Without the
// tint the edited thing stays seen as it is behind the requester. fnAddItems may add items of
// its own to the built requester before it runs.
bool RunEditorNumberRequester(int iTitle, float fStart, float fMinimum, float fMaximum, int iFlags, int iStyle,
                              float& fValue, const std::function<void(float)>& fnEachFrame = {}, bool bTint = true,
                              const std::function<void(VZ_UI_NumberRequester&)>& fnAddItems = {});

class VZ_CreateHeightPopupMenu : public VZ_UI_Menu {
public:
    // The popup for the entity under the mouse (or none), with the terrain point the mouse ray
    // met (pvPoint null when it met none). Only rows whose commands exist are shown.
    // bMarker: the Height mode has its camera marker (no "Add Camera" then).
    VZ_CreateHeightPopupMenu(VZ_Entity* pxEntity, const VZ_Vector3* pvPoint, bool bMarker,
                             VZ_UI_MenuCallback pfnCallback, void* pData);
    static const VZ_UI_MenuDescription& Description();

private:
    // A placed entity's rows, by its kind.
    void ShowObjectRows(VZ_Entity* pxEntity);
};

class VZ_CreateHeightMenuCommands {
public:
    VZ_CreateHeightMenuCommands();
    virtual ~VZ_CreateHeightMenuCommands();
    // What a camera marker is made with: its model (or none) and the terrain it walks on (or
    // none). The marker is filed in no registry: the Height mode draws and picks it itself.
    void SetMarkerPlace(VZ_Model* pxModel, VZ_QTNode* pxTerrain);
    // The marker when the ray meets it, else null.
    VZ_Entity* PickMarker(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection) const;
    // The terrain point the popup was opened over, or none.
    void SetPickedPoint(const VZ_Vector3* pvPoint);
    VZ_CameraMarkerObj* GetMarker() const { return m_pxMarker.get(); }
    // Into the walk behind the marker (the camera's place kept in it), or back out of it with
    // the camera exactly as it was; nothing without a marker or a camera.
    void ToggleFirstPerson(VZ_Camera* pxCamera);
    static bool IsWalking(VZ_Camera* pxCamera);
    // ---- The commands (each a row of the editor's command table) ----------------------------
    // The terrain's edits regardless of the red spline, inside it or outside it (the whole
    // terrain flattened to zero asks nothing; the others ask their values first). Nothing
    // without the height layer.
    enum class Where { EntirePlot, InsideRed, OutsideRed };
    void Flatten(Where eWhere);
    void Randomize(Where eWhere);
    void Smooth(Where eWhere);
    void Simplify(Where eWhere);
    // The red and yellow splines swapped (one undo step); the height spline whose line the
    // entity is deleted (the layer records the step).
    void SwapSplines();
    void DeleteSpline(VZ_Entity* pxEntity);
    // "Get Shape...": a closed surface line pointed at becomes a height spline (the layer
    // records the step). "Add Water From Shape": a water body at the picked point with its
    // outline.
    void GetShape();
    void AddWaterFromShape();
    // One camera marker, at the picked point or else where the camera is; removed (leaving its
    // walk first).
    void AddCamera();
    void RemoveCamera();
    // A water body at the picked point; and on a water body: its level live (Cancel puts it
    // back), its scale live (the last value stays), its colour, its shape against the terrain.
    void AddWater();
    void EditWaterHeight(VZ_Entity* pxEntity);
    void ScaleWater(VZ_Entity* pxEntity);
    void ChangeWaterColour(VZ_Entity* pxEntity);
    void UpdateWaterShapes(VZ_Entity* pxEntity);
    // A water body goes without an undo step (the entity is null afterwards); false for any
    // other entity, whose Delete is the shared commands'.
    bool DeleteWater(VZ_Entity*& rpxEntity);

    int GetLastIterations() const { return m_iLastIterations; }
    // The height spline the entity is the line of, or null.
    static VZ_HeightSpline* SplineOf(VZ_HeightLayer& xLayer, VZ_Entity* pxEntity);

    // A number requester (title, start, minimum, maximum, flags of VZ_UI_NumberRequester), run
    // modally; false on Cancel.
    virtual bool AskNumber(int iTitle, float fStart, float fMinimum, float fMaximum, int iFlags, float& fValue);
    // A number requester whose value is handed to the function after every frame while it is
    // open; false on Cancel.
    virtual bool AskLiveNumber(int iTitle, float fStart, float fMinimum, float fMaximum,
                               const std::function<void(float)>& fnEachFrame);
    // The get-shape hint: a closed surface line pointed at and clicked; false on Cancel.
    virtual bool AskShape(VZ_Line*& pxLine);
    // The mouse ray the get-shape hint picks with.
    void SetMouseRay(std::function<bool(VZ_Vector3&, VZ_Vector3&)> fnMouseRay) { m_fnMouseRay = std::move(fnMouseRay); }
    // The colour requester (title, the colour to start from); false on Cancel.
    virtual bool AskColour(int iTitle, DWORD& dwColour);
    // The course new water bodies go into, and its terrain's top is refreshed for (or none).
    void SetCourse(VZ_Course2* pxCourse) { m_pxCourse = pxCourse; }
    // "Flatten To": Highest, Average, Lowest or Zero (the one chosen at the start); false on
    // Cancel.
    virtual bool AskFlattenTarget(int& iTarget);
    // The choices of the "Flatten To" dialog, Zero chosen.
    static void FillFlattenDialog(VZ_UI_RadioButtonDialog& xDialog);

private:
    bool AskNoise(float& fMagnitude, float& fFrequency);
    bool AskSmoothing(float& fFilter, int& iPasses);
    // The outline of the shape the get-shape hint took; false on Cancel.
    bool AskShapeOutline(VZ_Line*& pxShape, std::vector<VZ_Vector3>& xOutline);

    void EditWaterLevel(VZ_WaterMarker& xWater);

    int m_iLastIterations = 1;
    VZ_Course2* m_pxCourse = nullptr;
    std::function<bool(VZ_Vector3&, VZ_Vector3&)> m_fnMouseRay;
    std::unique_ptr<VZ_CameraMarkerObj> m_pxMarker;
    VZ_Model* m_pxMarkerModel = nullptr;
    VZ_QTNode* m_pxMarkerTerrain = nullptr;
    bool m_bPicked = false;
    VZ_Vector3 m_vPicked{};
};
}  // namespace VZR
