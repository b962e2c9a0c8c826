// The vegetation dialogs of a course line:
//
// VZ_UI_GrassDlg ("Grass"): the line's grass switch, three grass colours (Change, Default, Use
// Surface Colour, each drawn as a framed swatch) and the height and density ranges.
//
// VZ_UI_GrassObjsDlg ("Grass Objects"): the switch, the object scattered over the area (a turning
// preview of it), the scale and spacing ranges, and a live preview of the scattered objects on
// the course through the population law, with the same request the line makes at play start.
// The live preview removes exactly the objects it placed, so objects the line already owns stay.
// OK keeps the line's stored object when none was chosen here because it does not load here.
//
// VZ_UI_PreviewGrassObjsDlg: the hint panel while the live preview runs (Escape ends it; the
// camera flies meanwhile).
//
// In both edit dialogs each minimum stays at or below its maximum: the end dragged moves the
// other. Nothing is written to the line before OK, except a seed the live preview gives it.
// Built on the caller's stack, pushed, run modally. Main thread only.
#pragma once

#include <vector>

#include "courseeditor/dialogs/VZ_UI_EditorHintDlg.h"
#include "scenery/trees/SpeedTreeModelHold.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_Entity;
class VZ_Line;
class VZ_Model;
class SpeedTreeObject;
class VZ_Obj3D;
class VZ_UI_Button;

// Keeps a minimum and maximum in order; m and x are the values last seen. With bOneEnd only
// one end is followed per call and the other's last-seen value follows it.
void KeepRangeOrdered(VZ_UI_SliderValue& xMin, VZ_UI_SliderValue& xMax, float& m, float& x, bool bOneEnd);

// The size variation and spacing items shared by the grass-object and forest dialogs: minimum and
// maximum scale, then the density text (or, with bRelative, the note that spacing is in
// multiples of the object's size, the spacing items 0.02 H lower) and minimum and maximum
// spacing. The sliders are appended to pxSliders when given.
void AddScaleAndSpacingItems(VZ_UI_Item& xDialog, VZ_UI_SliderValue (&axRecords)[4], bool bRelative,
                             std::vector<VZ_UI_Item*>* pxSliders);
// The turning object of a placement dialog in its pane below the title; without an object, the
// tree engine's model when one is given.
void DrawObjectPane(const VZ_UI_Item& xDialog, VZ_Entity* pxObject, int iLayer, SpeedTreeObject* pxTree = nullptr);

class VZ_UI_GrassDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr DWORD kDefaultColours[3] = {0xff506f4d, 0xff81a037, 0xff5f9739};

    explicit VZ_UI_GrassDlg(VZ_Line* pxLine);
    int VUpdate() override;
    void VDraw(int active, int layer) override;
    int VOnOk() override;

    static int OnChangeColour(int code, void* data, int argument);
    static int OnDefaultColour(int code, void* data, int argument);
    static int OnUseSurfaceColour(int code, void* data, int argument);

    // Minimum height, maximum height, minimum density, maximum density.
    VZ_UI_SliderValue m_axRecords[4];
    DWORD m_adwColours[3] = {};
    DWORD m_dwSurfaceColour = 0;
    int m_iEnabled = 0;

    const VZ_UI_Item& GetSwatch(int i) const { return *m_apxSwatches[i]; }

private:
    float m_afSeen[4] = {};
    VZ_Line* m_pxLine;
    VZ_UI_Item* m_apxSwatches[3] = {};
};

class VZ_UI_GrassObjsDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_GrassObjsDlg(VZ_Line* pxLine);
    ~VZ_UI_GrassObjsDlg() override;
    int VUpdate() override;
    void VDraw(int active, int layer) override;
    int VOnOk() override;

    // The object by its path under the objects folder, a model or a tree (the line then grows
    // grass trees); none when it does not load.
    void SetObject(const WCHAR* szPath);
    void ReleaseObject();
    // The chosen object's path under the objects folder; empty without one.
    void GetObjectPath(WCHAR (&szPath)[MAX_PATH]) const;
    VZ_Model* GetModel() const { return m_pxModel; }
    void* GetTreeModel() const { return m_pxTree.Get(); }
    // Change, Preview and the four sliders follow the Enabled tick.
    void UpdateEnabledItems();
    const std::vector<VZ_UI_Item*>& GetSwitchedItems() const { return m_xSwitched; }

    static int OnEnabledTick(int code, void* data, int argument);
    static int OnChangeObject(int code, void* data, int argument);
    static int OnPreview(int code, void* data, int argument);

    // The live preview: the objects placed, the hint panel run, then exactly those removed.
    void Preview();
    // Its two halves: the objects the population law places for the dialog's values (the line
    // gets a seed first when it has none), and their removal.
    std::vector<VZ_Entity*> PlacePreview();
    static void RemovePreview(std::vector<VZ_Entity*>& xPlaced);

    // Minimum scale, maximum scale, minimum spacing, maximum spacing.
    VZ_UI_SliderValue m_axRecords[4];
    int m_iEnabled = 0;
    int m_iBusy = 0;

private:
    float m_afSeen[4] = {};
    VZ_Line* m_pxLine;
    VZ_Model* m_pxModel = nullptr;
    SpeedTreeModelHold m_pxTree;  // the tree engine's, held while chosen
    WCHAR m_acPath[MAX_PATH] = {};
    VZ_Obj3D* m_pxPreviewObject = nullptr;  // the model standing at the origin for the pane
    std::vector<VZ_UI_Item*> m_xSwitched;
};

class VZ_UI_PreviewGrassObjsDlg : public VZ_UI_EditorHintDlg {
public:
    VZ_UI_PreviewGrassObjsDlg();
};

// Gives the line a seed when it has none: (r << 16) | r from the running generator.
void EnsureGrassObjectSeed(VZ_Line& xLine);
}  // namespace VZR
