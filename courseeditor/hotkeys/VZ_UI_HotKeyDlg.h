// The dialogs of the placement hot keys:
//
// VZ_UI_HotKeyDlg "Edit Hot Keys" (F2 in the editor): one row per key with its object file
// (typed in place), Change (the object chooser; the chosen file relative to the objects
// folder), Randomised and Settings. It edits the table directly; its one button closes it.
//
// VZ_UI_HotKeyRandomSettings "Settings" of one randomised key with an object: the minimum and
// maximum scale sliders (0.1 to 2.0), the one moved last pushing the other along so that the
// minimum never exceeds the maximum; OK stores both, Cancel neither.
//
// Built on the caller's stack and run modally. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "scenery/trees/SpeedTreeModelHold.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class SpeedTreeObject;
class VZ_HotKeyContext;
class VZ_Model;
class VZ_Obj3D;

class VZ_UI_HotKeyDlg : public VZ_UI_DlgOkCancel {
public:
    // fnChoose runs the object chooser from the current file; it answers the chosen file
    // relative to the objects folder, or false on Cancel.
    using Chooser = std::function<bool(const std::u16string& sCurrent, std::u16string& sChosen)>;
    VZ_UI_HotKeyDlg(VZ_HotKeyContext& xKeys, Chooser fnChoose);

    static int OnChange(int iCode, void* pData, int iRow);
    static int OnSettings(int iCode, void* pData, int iRow);
    // The Settings of one row, run modally unless the key has no object or is not randomised;
    // 0 when nothing opened.
    int OpenSettings(int iRow);
    int Change(int iRow);

private:
    VZ_HotKeyContext& m_xKeys;
    Chooser m_fnChoose;
};

// Builds the dialog on the keys and runs it modally.
void RunHotKeyDialog(VZ_HotKeyContext& xKeys, VZ_UI_HotKeyDlg::Chooser fnChoose);

class VZ_UI_HotKeyRandomSettings : public VZ_UI_DlgOkCancel {
public:
    VZ_UI_HotKeyRandomSettings(int iKey, VZ_HotKeyContext& xKeys);
    ~VZ_UI_HotKeyRandomSettings() override;
    int VUpdate() override;
    int VOnOk() override;
    // The base, then the key's object at the minimum (left) and maximum scale (right), each
    // beside its height, framed for the unscaled object.
    void VDraw(int active, int layer) override;

    // The slider moved last wins: the other follows when they cross.
    void KeepInOrder();

    VZ_UI_SliderValue m_xMinimum{0.0f, 100.0f, 50.0f, 1.0f, 10.0f};
    VZ_UI_SliderValue m_xMaximum{0.0f, 100.0f, 50.0f, 1.0f, 10.0f};
    VZ_Model* GetModel() const { return m_pxModel; }
    SpeedTreeObject* GetTree() const { return m_pxTree; }

private:
    VZ_HotKeyContext& m_xKeys;
    VZ_Model* m_pxModel = nullptr;    // one reference while open
    VZ_Obj3D* m_apxPreviews[2] = {};  // at the minimum and the maximum scale
    SpeedTreeModelHold m_pxTree;      // a tree key's model (the tree engine's), held while shown
    float m_fPreviousMinimum;
    float m_fPreviousMaximum;
    int m_iKey;
};
}  // namespace VZR
