/*
 * Keeps a textured rectangle over the course's box in step with the course settings, and runs the
 * dialog that edits those settings. Draw first calls Build and RefreshTexture, which compare the
 * box, blend and picture name with the values last used and work only on a difference. The dialog
 * therefore just writes the settings and needs no link to the overlay object. Its top view goes
 * through SaveCourseOverviewImage, which renders the course, converts the result to a bitmap and
 * renames it into place. Initialise must run before Draw, because Build fills the vertex buffer
 * but does not create it.
 */
#include "courseeditor/plans/VZ_EditorCourseOverlay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "course/VZ_Course2.h"
#include "courseeditor/measure/VZ_EditorGrid.h"
#include "courseeditor/sky/VZ_UI_SkyDialogs.h"
#include "editor/VZ_BluePrint.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_SaveRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
constexpr int kOverlayTitle = 1001180, kOverlayCreateText = 1001181, kClearText = 1000128, kOverlayChangeText = 86,
              kBlendText = 335, kErrorWithFile = 1000125;
constexpr uint32_t kErrorStyle = 16;

// Only a to z are changed; accented letters keep their case, so names that differ in those still
// count as different pictures.
std::u16string OverlayUpper(const WCHAR* sz)
{
    std::u16string s(sz);
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return s;
}

// Compares exactly, without a tolerance, so even the smallest change of the box refills the
// rectangle.
bool SameBox(const VZ_AABB& a, const VZ_AABB& b)
{
    return a.m_vMin.x == b.m_vMin.x && a.m_vMin.y == b.m_vMin.y && a.m_vMin.z == b.m_vMin.z &&
           a.m_vMax.x == b.m_vMax.x && a.m_vMax.y == b.m_vMax.y && a.m_vMax.z == b.m_vMax.z;
}

WCHAR* OverlayName(VZ_Course2& x)
{
    return x.m_xSettings.m_xData.acCompositeTexture;
}
// Returned by reference so that VOnOk can assign through it. The value may lie outside 0 to 1;
// VertexAlpha and the dialog clamp it when they read it.
float& OverlayBlend(VZ_Course2& x)
{
    return x.m_xSettings.m_xData.fPlay11664;
}

// Releases its COM object at the end of the scope, which lets SaveCourseOverviewImage return early
// at each step. Do not copy one: both copies would release the same object.
template <class T> struct Held {
    T* p = nullptr;
    ~Held()
    {
        if (p) p->Release();
    }
};
}  // namespace

// Clamping comes before the cast so that the byte cannot wrap: a blend of 2 gives 255, where 510
// would have become 254.
BYTE VZ_EditorCourseOverlay::VertexAlpha(float fBlend)
{
    return static_cast<BYTE>(static_cast<int>(std::clamp(fBlend, 0.0f, 1.0f) * 255.0f));
}

void VZ_EditorCourseOverlay::Initialise(VZ_Course2* pxCourse)
{
    if (!m_pxVertices)
        m_pxVertices = VZ_Rendering::CreateVertexBuffer(4 * kStride, D3DUSAGE_WRITEONLY, kFVF, D3DPOOL_MANAGED,
                                                        u"VZ_EditorCourseOverlay::Initialise");
    // No clamped blend equals 999, so Build fills the buffer even when box and blend match the
    // last fill. This matters after Release, which drops the buffer but keeps both values.
    m_fBlend = 999.0f;
    Build(pxCourse);
    RefreshTexture(pxCourse);
}

void VZ_EditorCourseOverlay::Release()
{
    // The name is cleared along with the picture; otherwise the next RefreshTexture would see an
    // unchanged name and never look the picture up again.
    ReleaseTextureRef(m_pxTexture);
    m_sFileName.clear();
    VZ_Rendering::ReleaseVertexBuffer(m_pxVertices);
}

void VZ_EditorCourseOverlay::Build(VZ_Course2* pxCourse)
{
    if (!m_pxVertices || !pxCourse) return;
    pxCourse->UpdateWorldBounds();
    const VZ_AABB b = pxCourse->GetBounds();
    const float fBlend = OverlayBlend(*pxCourse);
    if (SameBox(b, m_xBounds) && fBlend == m_fBlend) return;
    m_xBounds = b;
    m_fBlend = fBlend;
    // The row at max z comes first, min x before max x: a box of x 0..100 and z 0..50 gives
    // (0,50), (100,50), (0,0), (100,0).
    const VZ_Vector3 avCorners[4] = {{b.m_vMin.x, b.m_vMin.y, b.m_vMax.z},
                                     {b.m_vMax.x, b.m_vMax.y, b.m_vMax.z},
                                     {b.m_vMin.x, b.m_vMin.y, b.m_vMin.z},
                                     {b.m_vMax.x, b.m_vMax.y, b.m_vMin.z}};
    FillPlanQuad(m_pxVertices, avCorners, VertexAlpha(fBlend));
    ++m_iFills;
}

void VZ_EditorCourseOverlay::RefreshTexture(const VZ_Course2* pxCourse)
{
    if (!pxCourse) return;
    WCHAR szName[260];
    std::copy_n(pxCourse->m_xSettings.m_xData.acCompositeTexture, 260, szName);
    // The settings field may be filled to its last unit, and OverlayUpper reads up to a zero.
    szName[259] = 0;
    const std::u16string sName = OverlayUpper(szName);
    if (sName == m_sFileName) return;
    ReleaseTextureRef(m_pxTexture);
    // Remembered before the checks below, so a refused or missing name is tried once and not again
    // on every Draw. A file that appears later under the same name is found only after the name
    // changes or Release runs.
    m_sFileName = sName;
    VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
    // Course files name the picture: it must stay inside the textures folder.
    if (sName.empty() || !pxManager || !IsNameInsideFolder(sName.c_str())) return;
    m_pxTexture = pxManager->GetInFolder(sName.c_str(), nullptr, VZ_TextureManager::kDeviceLimit);
    // Counts lookups, including those that found no picture.
    ++m_iLoads;
}

void VZ_EditorCourseOverlay::Draw(VZ_Course2* pxCourse)
{
    Build(pxCourse);
    RefreshTexture(pxCourse);
    // An empty course has no box to lie on.
    if (!m_pxTexture || !m_pxTexture->GetTexture() || !m_pxVertices || !HasPlanExtent(m_xBounds)) return;
    // The corners are already world positions.
    VZ_Rendering::SetWorldIdentity();
    DrawPlanQuad(m_pxVertices, m_pxTexture->GetTexture());
}

bool SaveCourseOverviewImage(VZ_Course2& xCourse, const std::u16string& sPath, UINT uSide)
{
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    std::vector<BYTE> xPng;
    if (!pxDevice || !xCourse.RenderMap(uSide, uSide, xPng)) return false;
    Held<IDirect3DTexture9> xTexture;
    // One mip level, no filtering and the non-power-of-two flags keep the rendered pixels and
    // their size unchanged.
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
            pxDevice, xPng.data(), static_cast<UINT>(xPng.size()), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
            D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &xTexture.p)))
        return false;
    Held<ID3DXBuffer> xBitmap;
    if (FAILED(D3DXSaveTextureToFileInMemory(&xBitmap.p, D3DXIFF_BMP, xTexture.p, nullptr)) || !xBitmap.p) return false;
    // Whole or not at all: the bytes go to a file beside it, which then takes its name.
    const std::filesystem::path xFinal(Platform::ToUtf8(sPath));
    // "Base.BMP" becomes "Base.BMP.part" in the same folder, so the rename below only changes a
    // name and replaces an older picture in one step.
    std::filesystem::path xPart = xFinal;
    xPart += ".part";
    {
        std::ofstream xOut(xPart, std::ios::binary | std::ios::trunc);
        xOut.write(static_cast<const char*>(xBitmap.p->GetBufferPointer()),
                   static_cast<std::streamsize>(xBitmap.p->GetBufferSize()));
        // Closed before the test, since buffered bytes may fail only when they are flushed. A file
        // that could not be opened is caught here too.
        xOut.close();
        if (!xOut) {
            std::error_code e;
            std::filesystem::remove(xPart, e);
            return false;
        }
    }
    std::error_code e;
    std::filesystem::rename(xPart, xFinal, e);
    if (e) {
        std::filesystem::remove(xPart, e);
        return false;
    }
    return true;
}

// ---- Dialog ---------------------------------------------------------------------------------------

VZ_UI_CourseOverlayDlg::VZ_UI_CourseOverlayDlg(VZ_Course2& xCourse, std::u16string sFolder)
    : VZ_UI_DlgOkCancel(UI::ScreenWidth() * 0.25f, UI::ScreenHeight() * 0.25f, UI::ScreenWidth() * 0.5f,
                        UI::ScreenHeight() * 0.436666f, u"", 31),
      m_xBlend{0.0f, 100.0f, std::clamp(OverlayBlend(xCourse), 0.0f, 1.0f) * 100.0f, 1.0f, 10.0f}, m_xCourse(xCourse),
      m_sFolder(std::move(sFolder))
{
    VSetTitleById(kOverlayTitle);
    // Copies at most 259 units; the last one stays zero from the member's initialiser and ends the
    // name.
    std::copy_n(OverlayName(xCourse), 259, m_szName);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const DWORD c = TemplateColour(5);
    // Each button carries this as its data, which the static handlers cast back to the dialog.
    AddChild(new VZ_UI_Button(x + 0.1756f * W, y + 0.0567f * H, 0.1488f * W, 0.0533f * H, kOverlayCreateText, &OnCreate,
                              0, this, 0));
    AddChild(new VZ_UI_EditBox(x + 0.02f * W, y + 0.15f * H, 0.46f * W, 0.0233f * H, m_szName, 260, c, 0x14, nullptr,
                               nullptr, 0));
    AddChild(
        new VZ_UI_Button(x + 0.02f * W, y + 0.2033f * H, 0.1637f * W, 0.0267f * H, kClearText, &OnClear, 0, this, 0));
    AddChild(new VZ_UI_Button(x + 0.31f * W, y + 0.2033f * H, 0.1637f * W, 0.0267f * H, kOverlayChangeText, &OnChange,
                              0, this, 0));
    AddChild(new VZ_UI_SliderBar(x + 0.0512f * W, y + 0.31f * H, 0.3975f * W, 0.026f * H, &m_xBlend, 5));
    AddChild(new VZ_UI_StaticText(x + 0.04f * W, y + 0.27f * H, 0.42f * W, 0.0233f * H, kBlendText, c, 1));
}

// The blend reaches the course only here, as a fraction (25 becomes 0.25), while picture changes
// are written at once. Cancelling thus keeps the old blend but does not bring back the old
// picture.
int VZ_UI_CourseOverlayDlg::VOnOk()
{
    OverlayBlend(m_xCourse) = m_xBlend.value / 100.0f;
    return VZ_UI_DlgOkCancel::VOnOk();
}

void VZ_UI_CourseOverlayDlg::ClearSelection()
{
    std::fill_n(OverlayName(m_xCourse), 260, 0);
    std::fill(std::begin(m_szName), std::end(m_szName), 0);
}

void VZ_UI_CourseOverlayDlg::SetPicture(const std::u16string& sName)
{
    // 259 units is the longest name that leaves room for the closing zero. A refused name leaves
    // the current picture in place.
    if (sName.empty() || sName.size() >= 260 || !IsNameInsideFolder(sName.c_str())) return;
    // Zeroes both buffers first, so the shorter of two names does not keep the tail of the longer
    // and the copies below end in a zero.
    ClearSelection();
    std::copy(sName.begin(), sName.end(), OverlayName(m_xCourse));
    std::copy(sName.begin(), sName.end(), m_szName);
}

bool VZ_UI_CourseOverlayDlg::CreateBaseTexture(const std::u16string& sPath)
{
    std::u16string s = sPath;
    const size_t uDot = s.rfind(u'.');
    const size_t uSlash = s.find_last_of(u"/\\");
    // A dot counts as an extension only after the last slash: "My.Dir/Plan" becomes
    // "My.Dir/Plan.BMP", and "Plan.png" becomes "Plan.BMP".
    if (uDot != std::u16string::npos && (uSlash == std::u16string::npos || uDot > uSlash)) s.resize(uDot);
    s += u".BMP";
    if (SaveCourseOverviewImage(m_xCourse, s)) return true;
    LogMessage(u"Course overview not written: %s\n", s.c_str());
    RunMessageBox(GetUIString(kOverlayTitle), GetUIString(kErrorWithFile), kErrorStyle);
    return false;
}

int VZ_UI_CourseOverlayDlg::OnCreate(int, void* pData, int)
{
    auto* pxThis = static_cast<VZ_UI_CourseOverlayDlg*>(pData);
    VZ_UI_SaveRequester xRequester(FileList(u"*.BMP", pxThis->m_sFolder.c_str()),
                                   VZ_UI_SaveRequester::kConfirmOverwrite, u"");
    GetUIManager().Push(&xRequester);
    GetUIManager().RunModal(&xRequester);
    // The requester lives on this stack frame, so the manager must let go of it before the
    // function returns. Its result can still be read afterwards.
    GetUIManager().Remove(&xRequester);
    if (xRequester.ok && xRequester.GetResultPath()[0]) pxThis->CreateBaseTexture(xRequester.GetResultPath());
    return 1;
}

int VZ_UI_CourseOverlayDlg::OnClear(int, void* pData, int)
{
    static_cast<VZ_UI_CourseOverlayDlg*>(pData)->ClearSelection();
    return 1;
}

int VZ_UI_CourseOverlayDlg::OnChange(int, void* pData, int)
{
    auto* pxThis = static_cast<VZ_UI_CourseOverlayDlg*>(pData);
    // An empty choice is turned away by SetPicture, so the old picture stays.
    pxThis->SetPicture(ChoosePictureInFolder(pxThis->m_sFolder, OverlayName(pxThis->m_xCourse)));
    return 1;
}

void OpenCourseOverlayDialog(VZ_Course2* pxCourse)
{
    if (!pxCourse) return;
    VZ_UI_CourseOverlayDlg xDialog(*pxCourse, u"Textures");
    VZ_UI_Manager& xManager = GetUIManager();
    xManager.Push(&xDialog);
    xManager.RunModal(&xDialog);
    xManager.Remove(&xDialog);
}
}  // namespace VZR
