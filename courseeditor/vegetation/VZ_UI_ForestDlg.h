// VZ_UI_ForestDlg ("Forest"): what the editor's stroke fills scatter: the object (a 3D model or a
// tree, or in 2D mode a picture as a 2D object), its size variation and the spacing range, in metres or,
// in relative mode, in multiples of the object's size. The chooser opens first; a dialog left
// with nothing chosen cancels itself on its first update. In 2D mode "Dimensions" sizes the 2D
// object, which keeps that size for the caller. The dialog only collects; the caller places
// after OK and the dialog gives its objects back when it goes.
//
// Built on the caller's stack, pushed, run modally. Main thread only.
#pragma once

#include "scenery/trees/SpeedTreeModelHold.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_Model;
class VZ_Obj2D;
class VZ_Obj3D;
class VZ_UI_Button;

class VZ_UI_ForestDlg : public VZ_UI_DlgOkCancel {
public:
    // bChooseNow: the chooser runs before the dialog is shown (the editor's way).
    VZ_UI_ForestDlg(int iRelative, int i2D, bool bChooseNow = true);
    ~VZ_UI_ForestDlg() override;
    int VUpdate() override;
    void VDraw(int active, int layer) override;

    static int OnChangeObject(int code, void* data, int argument);
    static int OnDimensions(int code, void* data, int argument);

    // The object by its name under the objects folder (3D) or the textures folder (2D); the old
    // one is given back first. False when it does not load (nothing is chosen then).
    bool ChooseObject(const WCHAR* szName);
    void ReleaseObject();

    VZ_Model* GetModel() const { return m_pxModel; }
    // The chosen tree model (opaque, the tree engine's), null when the choice is no tree.
    void* GetTreeModel() const { return m_pxTree.Get(); }
    const WCHAR* GetModelName() const { return m_acName; }
    VZ_Obj2D* GetObject2D() const { return m_pxObject2D; }
    VZ_UI_Button* GetDimensionsButton() const { return m_pxDimensions; }

    // Minimum scale, maximum scale, minimum spacing, maximum spacing.
    VZ_UI_SliderValue m_axRecords[4];

private:
    VZ_Model* m_pxModel = nullptr;
    SpeedTreeModelHold m_pxTree;      // the tree engine's, held while chosen
    VZ_Obj3D* m_pxPreview = nullptr;  // the model at the origin for the pane
    VZ_Obj2D* m_pxObject2D = nullptr;
    WCHAR m_acName[MAX_PATH] = {};
    float m_afSeen[4] = {};
    int m_i2D;
    VZ_UI_Button* m_pxDimensions = nullptr;
};
}  // namespace VZR
