// The editor's DXF window: opens a drawing, shows it over the course (every layer's segments as
// lines, height layers' triangles as wire frames, each in its layer's colour, moved by X and Z
// and scaled), turns one shape layer's entities into course lines with a surface template, gives
// the terrain one height layer's heights, and clears the drawing. It is not modal: the editor
// runs under it. The drawing outlives the window; the tool keeps the window and its show flag.
//
// Main thread.
#pragma once

#include <functional>
#include <memory>

#include "VZTypes.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_Course2;
class VZ_DXF_Document;
class VZ_GolfTemplate;
class VZ_UI_Button;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;

// The drawing over the course: lifted above height 0 by the camera's height / 1000 + 0.01.
void RenderDXFOverlay(const VZ_DXF_Document& xDrawing, float fCameraHeight);

class VZ_UI_DXF : public VZ_UI_DlgOkCancel {
public:
    enum Slider { kScale, kOffsetX, kOffsetZ, kClosing, kSpacing, kSliders };

    // piShow: the show flag kept while the window is closed; pfnClose: closes the window (OK).
    VZ_UI_DXF(VZ_Course2* pxCourse, int* piShow, std::function<void()> fnClose);

    int VUpdate() override;
    int VOnOk() override;

    // The drawing file becomes the current drawing; false when it could not be read.
    bool Open(const WCHAR* szPath);
    // Deletes the drawing (after the question when bAsk); scale, X and Z back to 1, 0, 0.
    void Clear(bool bAsk);
    // The lines of the selected shape layer with the template; how many were made.
    int MakeLines(VZ_GolfTemplate* pxTemplate);
    // The terrain takes the selected height layer's heights; false when nothing was imported.
    bool ImportMesh();
    // A row of a list chosen (or none): the other list's choice is cleared.
    void ChooseShape(VZ_UI_ListBoxElement* pxRow);
    void ChooseMesh(VZ_UI_ListBoxElement* pxRow);

    VZ_UI_SliderValue m_axSliders[kSliders];
    int GetSelectedLayer() const { return m_iSelected; }
    VZ_UI_ListBox* GetShapes() const { return m_pxShapes; }
    VZ_UI_ListBox* GetMeshes() const { return m_pxMeshes; }
    VZ_UI_Button* GetClearButton() const { return m_pxClear; }
    VZ_UI_Button* GetTemplateButton() const { return m_pxTemplate; }
    VZ_UI_Button* GetImportButton() const { return m_pxImport; }

private:
    static int OnOpen(int, void* pData, int);
    static int OnClear(int, void* pData, int);
    static int OnTemplate(int, void* pData, int);
    static int OnImportMesh(int, void* pData, int);
    static void OnShapeSelected(int, VZ_UI_ListBoxElement* pxRow, void* pData);
    static void OnMeshSelected(int, VZ_UI_ListBoxElement* pxRow, void* pData);
    void FillLists();
    void SelectLayerByRow(VZ_UI_ListBoxElement* pxRow);

    VZ_Course2* m_pxCourse;
    int* m_piShow;
    std::function<void()> m_fnClose;
    int m_iSelected = -1;
    VZ_UI_ListBox* m_pxShapes = nullptr;
    VZ_UI_ListBox* m_pxMeshes = nullptr;
    VZ_UI_Button* m_pxClear = nullptr;
    VZ_UI_Button* m_pxTemplate = nullptr;
    VZ_UI_Button* m_pxImport = nullptr;
};

// The window opened and closed by the Tools menu's "DXF" row, with the show flag that outlives it.
class VZ_EditorDxfTool {
public:
    ~VZ_EditorDxfTool() { Close(); }
    void Toggle(VZ_Course2* pxCourse);
    void Close();
    // The drawing over the course while the window is open and a drawing was shown.
    void RenderOverlay(float fCameraHeight) const;
    VZ_UI_DXF* GetWindow() const { return m_pxWindow.get(); }
    int m_iShow = 0;

private:
    std::unique_ptr<VZ_UI_DXF> m_pxWindow;
    std::unique_ptr<VZ_UI_DXF> m_pxClosing;  // closed from inside its own OK button
};
}  // namespace VZR
