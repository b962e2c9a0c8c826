/*
 * Edits a live blueprint picture through sliders, ticks and a preview, and carries its settings to
 * and from the course's record. EnterBlueprintMode loads the record into the live settings. While
 * the dialog is open, each handled update copies the controls into those settings, so the
 * blueprint follows at once; choosing a picture writes its name directly. Cancelling restores a
 * copy taken when the dialog was built. Changes made here raise iDirty, which marks the live
 * settings as altered.
 */
#include "courseeditor/plans/VZ_UI_BlueprintDlg.h"

#include <algorithm>
#include <cstring>

#include "course/VZ_Course2.h"
#include "courseeditor/measure/VZ_EditorGrid.h"
#include "courseeditor/sky/VZ_UI_SkyDialogs.h"
#include "render/VZ_Quad2D.h"
#include "terrain/VZ_HeightLayer.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"
#include "foundation/VZ_Maths.h"

namespace VZR {
namespace {
constexpr float kMinimumSize = 10.0f;

// std::clamp needs its low bound not above its high one; a range whose maximum falls below its
// minimum collapses to the minimum.
void Clamp(VZ_UI_SliderValue& x)
{
    x.value = std::clamp(x.value, x.minimum, std::max(x.minimum, x.maximum));
}

void Quad(float fx, float fy, float fw, float fh, DWORD dwColour, int iLayer, VZ_Texture* pxTexture)
{
    VZ_Quad2D xQuad;
    xQuad.Initialise();
    xQuad.SetRect(fx, fy, fw, fh);
    xQuad.SetColour(dwColour);
    xQuad.SetUVCorners(0.0f, 0.0f, 1.0f, 1.0f);
    if (pxTexture) xQuad.SetTexture(pxTexture);
    xQuad.iLayer = iLayer;
    VZ_Rendering::AddOpaqueQuad(xQuad, 0);
}
}  // namespace

void BluePrintFromRecord(const BluePrintPayload& r, VZ_BluePrintSettings& s)
{
    s.iEnabled = r.iShown;
    s.fCentreX = r.fOffsetX;
    s.fCentreZ = r.fOffsetZ;
    s.fWidth = r.fWidth;
    s.fDepth = r.fDepth;
    s.fRotation = r.fRotation;
    // Opacity in the record and transparency in the settings are the same number, copied without
    // inverting it.
    s.fTransparency = r.fOpacity;
    std::memcpy(s.szTexture, r.acImage, sizeof(s.szTexture));
    // The record's name may fill the field without a closing zero.
    s.szTexture[259] = 0;
    s.iLockAspect = r.iLast;
    s.iDirty = 1;
}

void BluePrintToRecord(const VZ_BluePrintSettings& s, BluePrintPayload& r)
{
    r.iShown = s.iEnabled;
    r.fOffsetX = s.fCentreX;
    r.fOffsetZ = s.fCentreZ;
    r.fWidth = s.fWidth;
    r.fDepth = s.fDepth;
    r.fRotation = s.fRotation;
    r.fOpacity = s.fTransparency;
    // Each direction copies by the size of its destination, so the two name arrays must stay
    // equally long.
    std::memcpy(r.acImage, s.szTexture, sizeof(r.acImage));
    r.iLast = s.iLockAspect;
}

VZ_UI_BlueprintDlg::VZ_UI_BlueprintDlg(VZ_BluePrint& xLive, const VZ_AABB& b, std::u16string sFolder)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.500978f, UI::ScreenHeight() * 0.821618f, u"", 124),
      m_xLive(xLive), m_xSaved(xLive.m_xSettings), m_sFolder(std::move(sFolder))
{
    VSetTitleById(23);
    const VZ_BluePrintSettings& s = xLive.m_xSettings;
    // A course without a boundary (or a sliver of one) gets ranges round the origin.
    const bool bCourse =
        HasPlanExtent(b) && b.m_vMax.x - b.m_vMin.x >= kMinimumSize && b.m_vMax.z - b.m_vMin.z >= kMinimumSize;
    const float fMinX = bCourse ? b.m_vMin.x : -kDefaultExtent * 0.5f,
                fMaxX = bCourse ? b.m_vMax.x : kDefaultExtent * 0.5f;
    const float fMinZ = bCourse ? b.m_vMin.z : -kDefaultExtent * 0.5f,
                fMaxZ = bCourse ? b.m_vMax.z : kDefaultExtent * 0.5f;
    // With the fallback box both sides equal kDefaultExtent, so the size ranges below stay usable.
    m_fCourseWidth = fMaxX - fMinX;
    m_fCourseDepth = fMaxZ - fMinZ;
    m_axSliders[kOffsetX] = {fMinX, fMaxX, s.fCentreX, 1.0f, 10.0f};
    m_axSliders[kOffsetZ] = {fMinZ, fMaxZ, s.fCentreZ, 1.0f, 10.0f};
    // Sizes run up to twice the course: a course 400 wide allows 800.
    m_axSliders[kDimensionX] = {kMinimumSize, 2.0f * m_fCourseWidth, s.fWidth, 1.0f, 10.0f};
    m_axSliders[kDimensionZ] = {kMinimumSize, 2.0f * m_fCourseDepth, s.fDepth, 1.0f, 10.0f};
    // The settings hold radians and the slider degrees; ApplyControls converts back.
    m_axSliders[kRotation] = {0.0f, 360.0f, s.fRotation * 180.0f / VZ_PI, 1.0f, 10.0f};
    m_axSliders[kTransparency] = {10.0f, 90.0f, s.fTransparency * 100.0f, 1.0f, 10.0f};
    // Stored values outside the ranges are pulled in on the sliders only; a transparency of 1.0
    // shows as 90. The live value follows when ApplyControls next runs.
    for (VZ_UI_SliderValue& x : m_axSliders) Clamp(x);
    m_iEnabled = s.iEnabled;
    m_iLockAspect = s.iLockAspect;

    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // Positions and sizes are fractions of the screen, offset from the dialog's corner.
    auto Text = [&](float fx, float fy, float fw, int iText, int iColour) {
        AddChild(
            new VZ_UI_StaticText(x + fx * W, y + fy * H, fw * W, 0.024804f * H, iText, TemplateColour(iColour), 0));
    };
    auto Bar = [&](float fy, Slider e, uint32_t uStyle) {
        AddChild(
            new VZ_UI_SliderBar(x + 0.085131f * W, y + fy * H, 0.367906f * W, 0.022193f * H, &m_axSliders[e], uStyle));
    };
    AddChild(
        new VZ_UI_TickItem(x + 0.245608f * W, y + 0.050485f * H, 0.172211f * W, 0.020888f * H, 205, &m_iEnabled, 0));
    Text(0.014681f, 0.047691f, 0.195313f, 261, 5);
    AddChild(
        new VZ_UI_Button(x + 0.312137f * W, y + 0.183461f * H, 0.144531f * W, 0.0625f * H, 140, &OnChange, 0, this, 0));
    Text(0.014681f, 0.361007f, 0.101761f, 262, 5);
    Text(0.038164f, 0.392338f, 0.023483f, 263, 4);
    Bar(0.392338f, kOffsetX, 29);
    Text(0.038164f, 0.42367f, 0.023483f, 264, 4);
    Bar(0.42367f, kOffsetZ, 29);
    Text(0.014681f, 0.465445f, 0.109589f, 87, 5);
    Text(0.038164f, 0.528109f, 0.023483f, 263, 4);
    Bar(0.528109f, kDimensionX, 29);
    Text(0.038164f, 0.559441f, 0.023483f, 264, 4);
    Bar(0.559441f, kDimensionZ, 29);
    AddChild(
        new VZ_UI_TickItem(x + 0.122804f * W, y + 0.481111f * H, 0.172211f * W, 0.020888f * H, 267, &m_iLockAspect, 0));
    Text(0.014681f, 0.601216f, 0.109589f, 265, 5);
    Bar(0.632548f, kRotation, 13);
    Text(0.014681f, 0.674323f, 0.109589f, 266, 5);
    Bar(0.705655f, kTransparency, 5);

    if (s.szTexture[0]) {
        if (VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get()) pxManager->PurgeUnreferenced();
        WCHAR szName[260];
        // s refers to the live settings, whose name SetTexture overwrites, so it is handed a copy.
        std::memcpy(szName, s.szTexture, sizeof(szName));
        SetTexture(szName);
    }
    // Taken after SetTexture, which may have narrowed the ranges and moved the values. Taken
    // earlier, that shift would look like a move by the user and trigger the aspect lock.
    m_fLastWidth = m_axSliders[kDimensionX].value;
    m_fLastDepth = m_axSliders[kDimensionZ].value;
}

VZ_UI_BlueprintDlg::~VZ_UI_BlueprintDlg()
{
    // The preview's reference goes first, so that the purge can drop the picture if nothing else
    // holds it.
    ReleasePreview();
    if (VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get()) pxManager->PurgeUnreferenced();
}

void VZ_UI_BlueprintDlg::ReleasePreview()
{
    ReleaseTextureRef(m_pxPreview);
}

void VZ_UI_BlueprintDlg::SetTexture(const WCHAR* szName)
{
    ReleasePreview();
    // The old name is wiped before the new one is read, so szName must not point at m_szPreview.
    std::fill(std::begin(m_szPreview), std::end(m_szPreview), 0);
    std::copy_n(szName, std::min<size_t>(std::char_traits<char16_t>::length(szName), 259), m_szPreview);
    VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
    if (pxManager && m_szPreview[0] && IsNameInsideFolder(m_szPreview))
        m_pxPreview = pxManager->GetInFolder(m_szPreview, nullptr, VZ_TextureManager::kDeviceLimit);
    // The name is stored even when the picture was refused or did not load; the size ranges then
    // stay as they were.
    std::memcpy(m_xLive.m_xSettings.szTexture, m_szPreview, sizeof(m_szPreview));
    m_xLive.m_xSettings.iDirty = 1;
    if (!m_pxPreview || !m_pxPreview->GetTexture() || !m_pxPreview->GetWidth() || !m_pxPreview->GetHeight()) return;
    const float r = static_cast<float>(m_pxPreview->GetWidth()) / static_cast<float>(m_pxPreview->GetHeight());
    VZ_UI_SliderValue& xX = m_axSliders[kDimensionX];
    VZ_UI_SliderValue& xZ = m_axSliders[kDimensionZ];
    // The longer side gets the full range and the other follows by the ratio, so both sliders
    // reach their ends together. A 500 by 1000 picture (r = 0.5) on a course 400 deep gives depth
    // 10..800 and width 5..400.
    if (r < 1.0f) {
        xZ.maximum = 2.0f * m_fCourseDepth;
        xX.maximum = r * xZ.maximum;
        xZ.minimum = kMinimumSize;
        xX.minimum = kMinimumSize * r;
    } else {
        xX.maximum = 2.0f * m_fCourseWidth;
        xZ.maximum = xX.maximum / r;
        xX.minimum = kMinimumSize;
        xZ.minimum = kMinimumSize / r;
    }
    Clamp(xX);
    Clamp(xZ);
}

void VZ_UI_BlueprintDlg::ApplyControls()
{
    VZ_UI_SliderValue& xX = m_axSliders[kDimensionX];
    VZ_UI_SliderValue& xZ = m_axSliders[kDimensionZ];
    const bool bMoved = xX.value != m_fLastWidth || xZ.value != m_fLastDepth;
    if (bMoved && m_iLockAspect && m_pxPreview && m_pxPreview->GetWidth() && m_pxPreview->GetHeight()) {
        const float r = static_cast<float>(m_pxPreview->GetWidth()) / static_cast<float>(m_pxPreview->GetHeight());
        // If the width stands still, the depth was moved and leads; otherwise the width leads.
        // With r = 2, a width of 300 sets the depth to 150.
        if (xX.value == m_fLastWidth) xX.value = xZ.value * r;
        else xZ.value = xX.value / r;
    }
    // Stored after the correction, so the adjusted side is not taken for a new move on the next
    // update.
    m_fLastWidth = xX.value;
    m_fLastDepth = xZ.value;
    VZ_BluePrintSettings& s = m_xLive.m_xSettings;
    s.iEnabled = m_iEnabled;
    s.fCentreX = m_axSliders[kOffsetX].value;
    s.fCentreZ = m_axSliders[kOffsetZ].value;
    s.fWidth = xX.value;
    s.fDepth = xZ.value;
    s.fRotation = m_axSliders[kRotation].value * VZ_PI / 180.0f;
    s.fTransparency = m_axSliders[kTransparency].value / 100.0f;
    s.iLockAspect = m_iLockAspect;
    s.iDirty = 1;
}

int VZ_UI_BlueprintDlg::VUpdate()
{
    const int iHandled = VZ_UI_DlgOkCancel::VUpdate();
    // Skipped once the dialog is closing: after a cancel, the sliders would otherwise overwrite
    // the settings just restored.
    if (iHandled && !ok && !cancelled) ApplyControls();
    return 0;
}

void VZ_UI_BlueprintDlg::VOnCancel()
{
    // Brings back every setting, the picture's name included.
    m_xLive.m_xSettings = m_xSaved;
    m_xLive.m_xSettings.iDirty = 1;
    VZ_UI_DlgOkCancel::VOnCancel();
}

void VZ_UI_BlueprintDlg::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    if (!IsVisible() || !m_pxPreview || !m_pxPreview->GetTexture() || !m_pxPreview->GetWidth() ||
        !m_pxPreview->GetHeight())
        return;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    const float bx = x + 0.038164f * W, by = y + 0.089466f * H, bw = 0.234834f * W, bh = 0.250653f * H;
    const float r = static_cast<float>(m_pxPreview->GetWidth()) / static_cast<float>(m_pxPreview->GetHeight());
    float pw = bw, ph = bw / r;
    // Fits the width first, then the height if that is too tall. In a 200 by 100 box a square
    // picture starts at 200 by 200 and ends at 100 by 100, centred with 50 free on either side.
    if (ph > bh) {
        ph = bh;
        pw = bh * r;
    }
    const float px = bx + (bw - pw) * 0.5f, py = by + (bh - ph) * 0.5f;
    Quad(px, py, pw, ph, 0xffffffffu, layer + 1, m_pxPreview);
    const float fFrame = VZ_UI_Skin::Get().inset * H;
    if (fFrame > 0.0f)
        Quad(px - fFrame, py - fFrame, pw + 2.0f * fFrame, ph + 2.0f * fFrame, 0xff000000u, layer + 2, nullptr);
}

int VZ_UI_BlueprintDlg::OnChange(int, void* pData, int)
{
    auto* pxThis = static_cast<VZ_UI_BlueprintDlg*>(pData);
    const std::u16string sName = ChoosePictureInFolder(pxThis->m_sFolder, pxThis->m_szPreview);
    // An empty name means nothing was chosen, and the current picture stays.
    if (!sName.empty()) pxThis->SetTexture(sName.c_str());
    return 1;
}

void EnterBlueprintMode(VZ_BluePrint& xLive, const VZ_Course2* pxCourse)
{
    // Without a course the live settings stay as they are.
    if (pxCourse) BluePrintFromRecord(pxCourse->m_xBluePrint, xLive.m_xSettings);
    xLive.Initialise();
    // Cleared last, because loading the record raised the flag and Initialise has just run with
    // those settings.
    xLive.m_xSettings.iDirty = 0;
}

void LeaveBlueprintMode(VZ_BluePrint& xLive)
{
    // The height layer lets go of the blueprint before its resources are released.
    if (VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal()) pxLayer->SetBlueprint(nullptr);
    xLive.Release();
}

void OpenBlueprintDialog(VZ_BluePrint& xLive, VZ_Course2* pxCourse)
{
    VZ_UI_BlueprintDlg xDialog(xLive, VZ_EditorGrid::CourseBounds(pxCourse), u"Textures");
    VZ_UI_Manager& xManager = GetUIManager();
    xManager.Push(&xDialog);
    xManager.RunModal(&xDialog);
    xManager.Remove(&xDialog);
    // Runs after either ending: by now the live settings hold the last applied values or the
    // restored ones, so a cancel writes the restored ones back.
    if (pxCourse) BluePrintToRecord(xLive.m_xSettings, pxCourse->m_xBluePrint);
}
}  // namespace VZR
