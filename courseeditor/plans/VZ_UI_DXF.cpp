/*
 * Lets the user open a DXF drawing, place it over the course, and turn its layers into template
 * lines or terrain heights. The window keeps no drawing itself: it works on the one current
 * document, which Open replaces, Clear drops and VUpdate fills from the sliders. Picking a row in
 * either list stores a layer index in m_iSelected, and MakeLines and ImportMesh test that index
 * against the current document before they use it. The tool at the end owns the window, draws the
 * overlay while it is open, and keeps a closed window alive until the next Toggle.
 */
#include "courseeditor/plans/VZ_UI_DXF.h"

#include <cstring>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "courseeditor/plans/VZ_DxfLines.h"
#include "editor/VZ_StageStates.h"
#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_FaceMesh.h"
#include "editor/dxf/VZ_DXF_ImportProgress.h"
#include "editor/dxf/VZ_DXF_Layer.h"
#include "editor/dxf/VZ_DXF_TerrainImport.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_ListBoxDlg.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
constexpr int kShapes = 362, kOpenDxf = 282, kClear = 181, kDxfTemplate = 376, kFile = 90, kMeshes = 377,
              kImportMesh = 378, kScaleText = 49, kPosition = 363, kConfirm = 56, kTemplates = 240, kImportDxf = 279,
              kLoading = 277, kQuadTree = 1001160, kHeights = 1001161;
constexpr uint32_t kOkCancelStyle = 0x30;

// Both the list rows and the lookup in SelectLayerByRow get their text from here, so a row can be
// matched back to its layer by name.
std::u16string LayerName(const VZ_DXF_Layer& x)
{
    return Platform::ToUtf16(std::string(x.m_szName));
}

// Changes the letters a to z only; accented and other characters stay as they are. That is enough
// for the row lookup, where both sides pass through it.
std::u16string DxfUpper(std::u16string s)
{
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return s;
}

// A message box without buttons, drawn by one frame for each text and left on screen until the
// work is done. The game stands still in those frames: the import changes the course between
// them.
class ProgressBox {
public:
    ProgressBox(int iTitle, int iText) : m_xBox(GetUIString(iTitle), GetUIString(iText), 0)
    {
        // The box is shown from the constructor, so its first text is on screen before the slow
        // work begins.
        GetUIManager().Push(&m_xBox);
        GetUIManager().ProgressFrame(&m_xBox);
    }
    // The manager holds the address of the member box, so it must be taken out before the box is
    // destroyed. For the same reason the class can't be copied.
    ~ProgressBox() { GetUIManager().Remove(&m_xBox); }
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;
    void Show(int iText)
    {
        m_xBox.VSetText(GetUIString(iText));
        GetUIManager().ProgressFrame(&m_xBox);
    }

private:
    VZ_UI_MessageBox m_xBox;
};

// The box that names each section while a drawing is read.
class ImportBox : public VZ_DXF_ImportProgress {
public:
    void VBegin() override { m_pxBox = std::make_unique<ProgressBox>(kLoading, kImportDxf); }
    void VStep(int iText) override
    {
        // A step reported outside VBegin and VEnd has no box to write to and is ignored.
        if (m_pxBox) m_pxBox->Show(iText);
    }
    void VEnd() override { m_pxBox.reset(); }

private:
    // If a read ends without VEnd, destroying the ImportBox still takes the box off the screen.
    std::unique_ptr<ProgressBox> m_pxBox;
};
}  // namespace

void RenderDXFOverlay(const VZ_DXF_Document& xDrawing, float fCameraHeight)
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    // The layers may be half filled while a drawing is being read, so nothing is drawn until the
    // flag is down.
    if (xDrawing.m_bImporting || !pxDevice) return;
    const float s = xDrawing.m_fScale;
    // The drawing is lifted slightly more the higher the camera is, as depth steps grow coarser
    // with distance: at a height of 500 it lies at 0.5 + 0.01 = 0.51.
    VZ_Rendering::SetWorldTransform(
        VZ_Vector3(xDrawing.m_fOffsetX, fCameraHeight / 1000.0f + 0.01f, xDrawing.m_fOffsetZ),
        VZ_Vector3(0.0f, 0.0f, 0.0f), VZ_Vector3(s, s, s));
    // The vertices carry only a position and no texture is bound, so colour and alpha both come
    // from the texture factor, which is set for each layer below.
    const VZ_StageStates xStages{{0, D3DTSS_COLOROP, D3DTOP_SELECTARG2}, {0, D3DTSS_COLORARG2, D3DTA_TFACTOR},
                                 {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2}, {0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR},
                                 {1, D3DTSS_COLOROP, D3DTOP_DISABLE},    {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}};
    // The setters return the previous value, which is kept and put back after the loop.
    const DWORD dwAlphaTest = VZ_Rendering::SetAlphaTest(FALSE);
    const DWORD dwCull = VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetFVF(D3DFVF_XYZ);
    for (int i = 0; i < xDrawing.GetLayerCount(); ++i) {
        const VZ_DXF_Layer* pxLayer = xDrawing.GetLayer(i);
        if (!pxLayer) continue;
        VZ_Rendering::SetTextureFactor(pxLayer->m_dwDisplayColour);
        // Two points make one line, so a single point draws nothing and an odd last point is left
        // out: five points give two lines.
        if (pxLayer->m_xLineMesh.size() >= 2)
            pxDevice->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<UINT>(pxLayer->m_xLineMesh.size() / 2),
                                      pxLayer->m_xLineMesh.data(), sizeof(VZ_Vector3));
        if (pxLayer->m_pFaceMesh && pxLayer->m_pFaceMesh->GetTriangleCount() > 0) {
            // Faces are drawn as wire so that the course stays visible through them. The fill mode
            // is put back within the loop because later layers and later drawing expect the old
            // one.
            const DWORD dwFill = VZ_Rendering::SetFillMode(D3DFILL_WIREFRAME);
            pxDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(pxLayer->m_pFaceMesh->GetTriangleCount()),
                                      pxLayer->m_pFaceMesh->GetTriangles().data(), sizeof(VZ_Vector3));
            VZ_Rendering::SetFillMode(dwFill);
        }
    }
    VZ_Rendering::SetCullMode(dwCull);
    VZ_Rendering::SetAlphaTest(dwAlphaTest);
    VZ_Rendering::SetWorldIdentity();
}

// ---- Window -------------------------------------------------------------------------------------

VZ_UI_DXF::VZ_UI_DXF(VZ_Course2* pxCourse, int* piShow, std::function<void()> fnClose)
    : VZ_UI_DlgOkCancel(0.0f, UI::ScreenHeight() * (1.0f - 0.9017f) * 0.5f, UI::ScreenWidth() * 0.4225f,
                        UI::ScreenHeight() * 0.9017f, u"", 0x5C),
      m_pxCourse(pxCourse), m_piShow(piShow), m_fnClose(std::move(fnClose))
{
    VSetTitleById(278);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const DWORD c = TemplateColour(5);
    // Positions and sizes are fractions of the screen, measured from the window's corner, so the
    // layout scales with the resolution.
    auto Text = [&](float fx, float fy, float fw, float fh, const WCHAR* sz) {
        AddChild(new VZ_UI_StaticText(x + fx * W, y + fy * H, fw * W, fh * H, sz, c, 0));
    };
    auto Button = [&](float fx, float fy, float fw, int iText, VZ_UI_Callback pfn) {
        // The window is passed as the callback data; the static handlers cast it back to reach the
        // instance.
        auto* pxButton = new VZ_UI_Button(x + fx * W, y + fy * H, fw * W, 0.0267f * H, iText, pfn, 0, this, 0);
        AddChild(pxButton);
        return pxButton;
    };
    Text(0.0125f, 0.06f, 0.0975f, 0.0267f, GetUIString(kShapes));
    m_pxShapes = new VZ_UI_ListBox(x + 0.0225f * W, y + 0.095f * H, 0.23f * W, 0.2f * H, &OnShapeSelected, 0, this);
    AddChild(m_pxShapes);
    Button(0.1025f, 0.015f, 0.0988f, kOpenDxf, &OnOpen);
    m_pxClear = Button(0.2225f, 0.015f, 0.1f, kClear, &OnClear);
    m_pxTemplate = Button(0.3025f, 0.095f, 0.1f, kDxfTemplate, &OnTemplate);
    Text(0.0125f, 0.015f, 0.1f, 0.0267f, GetUIString(kFile));
    Text(0.0125f, 0.32f, 0.1175f, 0.0317f, GetUIString(kMeshes));
    m_pxImport = Button(0.3025f, 0.35f, 0.1f, kImportMesh, &OnImportMesh);
    m_pxMeshes = new VZ_UI_ListBox(x + 0.0225f * W, y + 0.35f * H, 0.23f * W, 0.16f * H, &OnMeshSelected, 0, this);
    AddChild(m_pxMeshes);
    const struct {
        float fx, fy;
        Slider e;
    } axBars[] = {{0.05125f, 0.8017f, kScale},
                  {0.0525f, 0.7f, kOffsetX},
                  {0.0525f, 0.74f, kOffsetZ},
                  {0.05125f, 0.54f, kClosing},
                  {0.05125f, 0.6f, kSpacing}};
    for (const auto& b : axBars)
        AddChild(new VZ_UI_SliderBar(x + b.fx * W, y + b.fy * H, 0.32f * W, 0.026f * H, &m_axSliders[b.e], 0x0D));
    Text(0.0125f, 0.805f, 0.06f, 0.0233f, GetUIString(kScaleText));
    Text(0.0125f, 0.66f, 0.06f, 0.0233f, GetUIString(kPosition));
    Text(0.0225f, 0.7f, 0.06f, 0.0233f, u"X");
    Text(0.0225f, 0.74f, 0.06f, 0.0233f, u"Z");
    Text(0.0225f, 0.52f, 0.06f, 0.0233f, u"Closed");
    Text(0.0225f, 0.58f, 0.06f, 0.0233f, u"CP distance");

    const VZ_DXF_Document* pxDrawing = GetCurrentDXFDocument();
    m_pxClear->SetEnabled(pxDrawing != nullptr);
    // Needs both lists and the two action buttons to exist, because it clears the lists and
    // switches the buttons off.
    FillLists();
    // An open drawing supplies the start values, so reopening the window keeps its placement.
    // VUpdate writes the sliders back into the document, and other start values would move the
    // drawing at the first update.
    m_axSliders[kScale] = {0.01f, 100.0f, pxDrawing ? pxDrawing->m_fScale : 1.0f, 0.1f, 10.0f};
    m_axSliders[kOffsetX] = {-100.0f, 100.0f, pxDrawing ? pxDrawing->m_fOffsetX : 0.0f, 1.0f, 10.0f};
    m_axSliders[kOffsetZ] = {-100.0f, 100.0f, pxDrawing ? pxDrawing->m_fOffsetZ : 0.0f, 1.0f, 10.0f};
    m_axSliders[kClosing] = {0.0f, 10.0f, pxDrawing ? pxDrawing->m_fClosingDistance : 5.0f, 0.1f, 1.0f};
    m_axSliders[kSpacing] = {0.0f, 10.0f, pxDrawing ? pxDrawing->m_fPointSpacing : 5.0f, 0.1f, 1.0f};
}

// Sorts the layers by what can be done with them: height layers with faces go to the mesh list,
// other layers with lines go to the shape list, and the rest appear in neither. Without a drawing
// both lists stay empty.
void VZ_UI_DXF::FillLists()
{
    m_pxShapes->Clear();
    m_pxMeshes->Clear();
    // Refilled lists have no chosen row, so the actions stay off until ChooseShape or ChooseMesh
    // enables one.
    m_pxTemplate->SetEnabled(false);
    m_pxImport->SetEnabled(false);
    const VZ_DXF_Document* pxDrawing = GetCurrentDXFDocument();
    if (!pxDrawing) return;
    for (int i = 0; i < pxDrawing->GetLayerCount(); ++i) {
        const VZ_DXF_Layer* pxLayer = pxDrawing->GetLayer(i);
        if (!pxLayer) continue;
        if (pxLayer->HasLineMesh() && !pxLayer->m_bHeightLayer) m_pxShapes->AddRow(LayerName(*pxLayer).c_str(), i, i);
        if (pxLayer->m_bHeightLayer && pxLayer->HasFaceMesh()) m_pxMeshes->AddRow(LayerName(*pxLayer).c_str(), i, i);
    }
}

// The sliders are the master copy: each update overwrites the document's placement and distances.
// Code that changes those fields in the document must set the slider as well, or the change is
// lost at the next update.
int VZ_UI_DXF::VUpdate()
{
    if (VZ_DXF_Document* pxDrawing = GetCurrentDXFDocument()) {
        pxDrawing->m_fScale = m_axSliders[kScale].value;
        pxDrawing->m_fOffsetX = m_axSliders[kOffsetX].value;
        pxDrawing->m_fOffsetZ = m_axSliders[kOffsetZ].value;
        pxDrawing->m_fClosingDistance = m_axSliders[kClosing].value;
        pxDrawing->m_fPointSpacing = m_axSliders[kSpacing].value;
    }
    return VZ_UI_DlgOkCancel::VUpdate();
}

int VZ_UI_DXF::VOnOk()
{
    if (GetCurrentDXFDocument()) m_iSelected = -1;
    // Members are touched only before this call, since the owner may let go of the window in it.
    if (m_fnClose) m_fnClose();  // deletes this window
    return 1;
}

bool VZ_UI_DXF::Open(const WCHAR* szPath)
{
    // The rows stand for layers of the old drawing, so they and the selection go before the
    // document is replaced.
    m_pxShapes->Clear();
    m_pxMeshes->Clear();
    m_iSelected = -1;
    // The new document becomes current before it is read, so the old drawing is gone whether or
    // not the import succeeds.
    SetCurrentDXFDocument(std::make_unique<VZ_DXF_Document>());
    ImportBox xProgress;
    if (!GetCurrentDXFDocument()->Import(szPath, &xProgress)) {
        m_pxClear->SetEnabled(false);
        return false;
    }
    FillLists();
    m_pxClear->SetEnabled(true);
    // A freshly opened drawing turns the overlay on; the flag belongs to the caller and may be
    // null.
    if (m_piShow) *m_piShow = 1;
    return true;
}

// Without a drawing it does nothing. With bAsk false the question is skipped; otherwise anything
// but a confirmation leaves the drawing untouched.
void VZ_UI_DXF::Clear(bool bAsk)
{
    if (!GetCurrentDXFDocument()) return;
    if (bAsk && !RunMessageBox(GetUIString(kConfirm), GetUIString(kClear), kOkCancelStyle)) return;
    m_pxShapes->Clear();
    m_pxMeshes->Clear();
    m_pxTemplate->SetEnabled(false);
    m_pxImport->SetEnabled(false);
    m_iSelected = -1;
    SetCurrentDXFDocument(nullptr);
    m_pxClear->SetEnabled(false);
    // Without this reset the next drawing would be given the old placement by VUpdate. The closing
    // distance and the point spacing keep their values.
    m_axSliders[kOffsetX].value = 0.0f;
    m_axSliders[kOffsetZ].value = 0.0f;
    m_axSliders[kScale].value = 1.0f;
}

// Finds the layer by the row's text, ignoring the case of a to z, and skips layers without lines
// or faces. A null row clears the selection.
void VZ_UI_DXF::SelectLayerByRow(VZ_UI_ListBoxElement* pxRow)
{
    const VZ_DXF_Document* pxDrawing = GetCurrentDXFDocument();
    if (!pxDrawing) return;
    if (!pxRow) {
        m_iSelected = -1;
        return;
    }
    const std::u16string sRow = DxfUpper(std::u16string(pxRow->GetText()).substr(0, 256));
    for (int i = 0; i < pxDrawing->GetLayerCount(); ++i) {
        const VZ_DXF_Layer* pxLayer = pxDrawing->GetLayer(i);
        if (pxLayer && (pxLayer->HasLineMesh() || pxLayer->HasFaceMesh()) && DxfUpper(LayerName(*pxLayer)) == sRow)
            m_iSelected = i;
    }
}

// The two lists share m_iSelected, so choosing in one clears the other and leaves only the
// matching action enabled. A null row ends with both actions off.
void VZ_UI_DXF::ChooseShape(VZ_UI_ListBoxElement* pxRow)
{
    m_pxMeshes->ClearSelection();
    m_pxImport->SetEnabled(false);
    m_pxTemplate->SetEnabled(pxRow != nullptr);
    SelectLayerByRow(pxRow);
}

void VZ_UI_DXF::ChooseMesh(VZ_UI_ListBoxElement* pxRow)
{
    m_pxShapes->ClearSelection();
    m_pxTemplate->SetEnabled(false);
    m_pxImport->SetEnabled(pxRow != nullptr);
    SelectLayerByRow(pxRow);
}

// Returns the number of lines made from the chosen layer, or 0 if the drawing, course, template or
// a valid selection is lacking. Callers may pass a null template.
int VZ_UI_DXF::MakeLines(VZ_GolfTemplate* pxTemplate)
{
    const VZ_DXF_Document* pxDrawing = GetCurrentDXFDocument();
    if (!pxDrawing || !m_pxCourse || !pxTemplate || m_iSelected < 0 || m_iSelected >= pxDrawing->GetLayerCount())
        return 0;
    return static_cast<int>(
        MakeLinesFromLayer(*m_pxCourse, *pxDrawing, pxTemplate, pxDrawing->GetLayer(m_iSelected)).size());
}

bool VZ_UI_DXF::ImportMesh()
{
    VZ_DXF_Document* pxDrawing = GetCurrentDXFDocument();
    if (!pxDrawing || !m_pxCourse || !m_pxCourse->GetTerrain() || m_iSelected < 0 ||
        m_iSelected >= pxDrawing->GetLayerCount())
        return false;
    const VZ_DXF_Layer* pxLayer = pxDrawing->GetLayer(m_iSelected);
    // Only layers marked as height layers may change the terrain, even if another layer with faces
    // is selected.
    if (!pxLayer || !pxLayer->m_bHeightLayer) return false;
    std::unique_ptr<VZ_DXF_FaceMesh> pxMesh = pxDrawing->BuildFaceMesh(*pxLayer);
    if (!pxMesh) return false;
    // The bounds are refreshed before they are read, and the box is copied, so it stays fixed
    // while the import changes the terrain.
    m_pxCourse->UpdateWorldBounds();
    const VZ_AABB xCourseBox = m_pxCourse->GetBounds();
    {
        // The inner block takes the progress box down before returning. It opens with the first
        // text, and the importer's callback switches it to the second.
        ProgressBox xProgress(kImportDxf, kQuadTree);
        ImportDXFTerrainHeights(*m_pxCourse->GetTerrain(), xCourseBox, *pxMesh, pxDrawing->m_fOffsetX,
                                pxDrawing->m_fOffsetZ, [&xProgress] { xProgress.Show(kHeights); });
    }
    return true;
}

int VZ_UI_DXF::OnOpen(int, void* pData, int)
{
    auto* pxThis = static_cast<VZ_UI_DXF*>(pData);
    // The requester lives on the stack, so it must leave the manager before this function returns.
    // Its path is still valid for Open, which runs while it is in scope.
    VZ_UI_FileRequester xRequester(FileList(u"*.DXF", u""));
    GetUIManager().Push(&xRequester);
    GetUIManager().RunModal(&xRequester);
    GetUIManager().Remove(&xRequester);
    // A confirmed requester can still have an empty path, which is ignored.
    if (xRequester.ok && xRequester.GetResultPath()[0]) pxThis->Open(xRequester.GetResultPath());
    return 1;
}

int VZ_UI_DXF::OnClear(int, void* pData, int)
{
    static_cast<VZ_UI_DXF*>(pData)->Clear(true);
    return 1;
}

int VZ_UI_DXF::OnTemplate(int, void* pData, int)
{
    auto* pxThis = static_cast<VZ_UI_DXF*>(pData);
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    if (!pxLibrary) return 1;
    VZ_UI_ListBoxDlg xChooser(kTemplates);
    int iRows = 0;
    pxLibrary->FillListBox([&](const WCHAR* szText, VZ_GolfTemplate*) {
        xChooser.AddRow(szText, iRows);
        ++iRows;
    });
    xChooser.FitToRows(iRows);
    GetUIManager().Push(&xChooser);
    GetUIManager().RunModal(&xChooser);
    GetUIManager().Remove(&xChooser);
    // The row belongs to the chooser, which is out of the manager by now but still in scope.
    VZ_UI_ListBoxElement* pxRow = xChooser.GetSelection();
    // The template is looked up, and loaded if need be, only after OK. The drawing is tested again
    // here because MakeLines works on whatever is current after the modal run.
    if (xChooser.ok && pxRow && GetCurrentDXFDocument()) pxThis->MakeLines(pxLibrary->FindOrLoad(pxRow->GetText()));
    return 1;
}

int VZ_UI_DXF::OnImportMesh(int, void* pData, int)
{
    static_cast<VZ_UI_DXF*>(pData)->ImportMesh();
    return 1;
}

void VZ_UI_DXF::OnShapeSelected(int, VZ_UI_ListBoxElement* pxRow, void* pData)
{
    auto* pxThis = static_cast<VZ_UI_DXF*>(pData);
    // The callback may come without a row; the list's own selection then decides, and if that is
    // null too, the choice is cleared.
    pxThis->ChooseShape(pxRow ? pxRow : pxThis->m_pxShapes->GetSelected());
}

void VZ_UI_DXF::OnMeshSelected(int, VZ_UI_ListBoxElement* pxRow, void* pData)
{
    auto* pxThis = static_cast<VZ_UI_DXF*>(pData);
    pxThis->ChooseMesh(pxRow ? pxRow : pxThis->m_pxMeshes->GetSelected());
}

// ---- Tool ---------------------------------------------------------------------------------------

void VZ_EditorDxfTool::Toggle(VZ_Course2* pxCourse)
{
    // Deletes the window that an earlier Close set aside.
    m_pxClosing.reset();
    if (m_pxWindow) {
        Close();
        return;
    }
    // The window gets a pointer to m_iShow and a callback that captures the tool, so the tool must
    // stay at its address while a window exists.
    m_pxWindow = std::make_unique<VZ_UI_DXF>(pxCourse, &m_iShow, [this] { Close(); });
    GetUIManager().AddItem(m_pxWindow.get());
}

void VZ_EditorDxfTool::Close()
{
    // A second Close finds no window, because the move below leaves m_pxWindow null.
    if (!m_pxWindow) return;
    GetUIManager().Remove(m_pxWindow.get());
    // The OK button's callback may be running inside the window: it is deleted once that returns.
    m_pxClosing = std::move(m_pxWindow);
}

void VZ_EditorDxfTool::RenderOverlay(float fCameraHeight) const
{
    const VZ_DXF_Document* pxDrawing = GetCurrentDXFDocument();
    // The overlay needs an open window, the show flag and a drawing; closing the window hides it
    // while the document stays loaded.
    if (m_pxWindow && m_iShow && pxDrawing) RenderDXFOverlay(*pxDrawing, fCameraHeight);
}
}  // namespace VZR
