/*
 * Lets the user edit one hole's flag on working copies and draws the result as a preview. The
 * constructor copies the hole's flag into members and hands pointers to them to the tick box and
 * sliders, so the widgets change the members and VDraw shows the current state each frame. The
 * buttons reach the dialog through static callbacks that receive it as pData. The hole is written
 * in VOnOk alone, which ChangeAll also runs before it raises its mark. The background name and its
 * texture reference change together through SetBackgroundTexture.
 */
#include "courseeditor/holes/VZ_UI_EditFlag.h"

#include <algorithm>
#include <string>

#include "course/VZ_Hole.h"
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"
#include "courseeditor/holes/VZ_UI_PinDlg.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/requesters/VZ_UI_TexturePreview.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {
using T = VZ_UI_ItemTemplate;
enum Text : int {
    kFlagTitle = 1000192,
    kBackgroundTexture = 1000193,
    kColour = 163,
    kChangeColour = 156,
    kPreview = 1000197,
    kChange = 140,
    kClear = 181,
    kShowHoleNumber = 1000194,
    kChangeAll = 125,
    kWidth = 100,
    kHeight = 99,
    kFlagColour = 1000196,
};
constexpr int kLabel = 5;
constexpr uint32_t kTwoPlaces = 0x0D;

// A row's position is the child index used by GetChild, ShowChild and SetChildCallback below, so
// inserting or moving a row means renumbering those calls. The count of 16 passed along with the
// table includes the closing kEnd row.
const T kItems[] = {
    {T::kStaticText, 0.023692f, 0.38495f, 0.219178f, 0.024804f, kBackgroundTexture, u"", 0, kLabel},
    {T::kStaticText, 0.023692f, 0.54495f, 0.17f, 0.024804f, kColour, u"", 0, kLabel},
    {T::kButton, 0.033692f, 0.651617f, 0.14f, 0.04f, kChangeColour, u"", 0, kLabel},
    {T::kStaticText, 0.023692f, 0.011617f, 0.361328f, 0.024804f, kPreview, u"", 0, kLabel},
    {T::kStaticText, 0.043692f, 0.051617f, 0.41f, 0.24f, 0, u"", 0, kLabel},
    {T::kEditBox, 0.035645f, 0.42495f, 0.429688f, 0.02474f, 0, u"", 0x14, kLabel},
    {T::kButton, 0.103692f, 0.46495f, 0.119141f, 0.04f, kChange, u"", 0, kLabel},
    {T::kButton, 0.273692f, 0.46495f, 0.119141f, 0.04f, kClear, u"", 0, kLabel},
    {T::kTickBox, 0.043692f, 0.331617f, 0.203125f, 0.029297f, kShowHoleNumber, u"", 0, kLabel},
    {T::kButton, 0.187012f, 0.771617f, 0.126953f, 0.035833f, kChangeAll, u"", 0, kLabel},
    {T::kButton, 0.033692f, 0.58495f, 0.14f, 0.04f, 0, u"", 0, kLabel},
    {T::kStaticText, 0.253692f, 0.54495f, 0.17f, 0.024804f, kWidth, u"", 0, kLabel},
    {T::kSlider, 0.253692f, 0.58495f, 0.21f, 0.026042f, 0, u"", kTwoPlaces, kLabel},
    {T::kSlider, 0.253692f, 0.678283f, 0.21f, 0.026042f, 0, u"", kTwoPlaces, kLabel},
    {T::kStaticText, 0.253692f, 0.638283f, 0.17f, 0.024804f, kHeight, u"", 0, kLabel},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0},
};
const VZ_UI_DialogTemplate kTemplate = {0, 0, 0.500978f, 0.823805f, kFlagTitle, nullptr, 0x3F, kItems, 16};

// Queues one screen rectangle showing the part of the texture from (u0, 0) to (u1, v1). Without a
// texture the rectangle is plain dwColour.
void Quad(float x, float y, float w, float h, DWORD dwColour, int iLayer, VZ_Texture* pxTexture, float u0, float u1,
          float v1, bool bBlend)
{
    VZ_Quad2D xQuad;
    xQuad.Initialise();
    xQuad.SetRect(x, y, w, h);
    xQuad.SetColour(dwColour);
    xQuad.SetUVCorners(u0, 0.0f, u1, v1);
    if (pxTexture) xQuad.SetTexture(pxTexture);
    xQuad.iLayer = iLayer;
    if (bBlend) VZ_Rendering::AddQuad(xQuad, 1);
    else VZ_Rendering::AddOpaqueQuad(xQuad, 0);
}
}  // namespace

// The result may not exceed 2, because DrawNumber keeps its digits in an array of two. From 100 up
// only the last two digits are painted: 118 shows as 18.
int VZ_UI_EditFlag::DigitCount(int iHoleNumber)
{
    return iHoleNumber <= 0 ? 0 : iHoleNumber < 10 ? 1 : 2;
}

// A null hole leaves the members at their defaults and no callbacks set; VOnOk and VDraw test for
// it again.
VZ_UI_EditFlag::VZ_UI_EditFlag(VZ_Hole* pxHole) : VZ_UI_DlgOkCancel(kTemplate), m_pxHole(pxHole)
{
    if (!pxHole) return;
    VSetTitleById(kFlagTitle);
    ApplyTemplateTexts(*this, kItems, 16);
    // Children 4 and 10 stay hidden and serve only as placeholders: VDraw reads their rectangles
    // and paints the preview and the colour swatch there.
    ShowChild(4, false);
    ShowChild(10, false);
    const FlagDescPayload& d = pxHole->m_xFlagDesc;
    m_dwColour = d.dwColour;
    m_iShowNumber = d.iShowNumber ? 1 : 0;
    // The buffer starts zeroed and takes at most 259 characters, so the name is terminated even if
    // the hole's array is full.
    WCHAR acName[260] = {};
    std::copy_n(d.acTexture, 259, acName);
    SetBackgroundTexture(acName);
    if (auto* pxBox = dynamic_cast<VZ_UI_EditBox*>(GetChild(5))) pxBox->SetBuffer(m_acTexture, 260);
    if (auto* pxTick = dynamic_cast<VZ_UI_TickItem*>(GetChild(8))) pxTick->bound = &m_iShowNumber;
    SetChildCallback(2, &ColourCB, this, 0);
    SetChildCallback(6, &ChangeTextureCB, this, 0);
    SetChildCallback(7, &ClearTextureCB, this, 0);
    SetChildCallback(9, &ChangeAllCB, this, 0);
    // Without a texture manager m_pxNumbers stays null and DrawNumber paints nothing.
    if (VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get())
        m_pxNumbers = pxTextures->GetFromArchive((std::u16string(GetDataRootFolder()) + u"\\UI.QXV").c_str(),
                                                 u"FLAGSTUFF.PNG", 2);
    // The upper limit is half the pin's height: with a 2.0 pin a stored width of 1.4 becomes 1.0.
    // std::clamp needs its lower bound not above its upper one, so for pins shorter than 0.2 the
    // upper bound passed to it is raised to kMinimumSize.
    const float m = pxHole->m_xPinDesc.fHeight * 0.5f;
    m_xWidth = {kMinimumSize, m, std::clamp(d.fWidth, kMinimumSize, std::max(m, kMinimumSize)), 1.0f, 10.0f};
    m_xHeight = {kMinimumSize, m, std::clamp(d.fHeight, kMinimumSize, std::max(m, kMinimumSize)), 1.0f, 10.0f};
    if (auto* pxSlider = dynamic_cast<VZ_UI_SliderBar*>(GetChild(12))) pxSlider->bound = &m_xWidth;
    if (auto* pxSlider = dynamic_cast<VZ_UI_SliderBar*>(GetChild(13))) pxSlider->bound = &m_xHeight;
}

VZ_UI_EditFlag::~VZ_UI_EditFlag()
{
    if (m_pxNumbers) ReleaseTextureRef(m_pxNumbers);
    if (m_pxBackground) ReleaseTextureRef(m_pxBackground);
}

// A null name means no texture. The name is kept even if the lookup yields nothing, so a hole
// whose picture is absent does not lose its name on OK. With an empty name nothing is assigned
// after the release, so the code counts on ReleaseTextureRef to null the pointer.
void VZ_UI_EditFlag::SetBackgroundTexture(const WCHAR* pszName)
{
    if (m_pxBackground) ReleaseTextureRef(m_pxBackground);
    Platform::WideCopy(m_acTexture, 260, pszName ? pszName : u"");
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (m_acTexture[0] && pxTextures) m_pxBackground = pxTextures->GetInFolder(m_acTexture, nullptr, 0);
}

void VZ_UI_EditFlag::ClearTexture()
{
    SetBackgroundTexture(nullptr);
}

int VZ_UI_EditFlag::VOnOk()
{
    const int iResult = VZ_UI_DlgOkCancel::VOnOk();
    if (m_pxHole) {
        FlagDescPayload& d = m_pxHole->m_xFlagDesc;
        d.dwColour = m_dwColour;
        d.iShowNumber = m_iShowNumber;
        // The array is cleared to its end first, so whatever lies past the 259 copied characters
        // is zero.
        std::fill(std::begin(d.acTexture), std::end(d.acTexture), u'\0');
        std::copy_n(m_acTexture, 259, d.acTexture);
        d.fWidth = m_xWidth.value;
        d.fHeight = m_xHeight.value;
    }
    return iResult;
}

void VZ_UI_EditFlag::ChangeAll()
{
    // The hole must hold the new flag before the mark is set, since the caller copies from it.
    VOnOk();
    m_iChangeAll = 1;
}

int VZ_UI_EditFlag::ColourCB(int, void* pData, int)
{
    auto* p = static_cast<VZ_UI_EditFlag*>(pData);
    // The chosen colour comes back through m_dwColour; the hole keeps its old one until OK.
    AskEditorColour(kFlagColour, p->m_dwColour, kDarkest, 0xFFFFFFFFu, 0xFFFFFFFFu);
    return 1;
}

int VZ_UI_EditFlag::ChangeTextureCB(int, void* pData, int)
{
    auto* p = static_cast<VZ_UI_EditFlag*>(pData);
    VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get();
    if (!pxTextures) return 1;
    FileList xList;
    xList.root = pxTextures->GetTexturesFolder();
    VZ_TextureManager::GetBrowseMasks(xList.patterns);
    std::u16string sResult;
    {
        VZ_UI_TexturePreview xChooser(xList, p->m_acTexture[0] ? p->m_acTexture : nullptr);
        // Cancelling leaves before anything is released, so the present background stays.
        if (!RunEditorDialog(xChooser)) return 1;
        sResult = xChooser.GetResultPath();
    }
    // The chooser's preview is gone: textures nobody uses any more go with it.
    if (p->m_pxBackground) ReleaseTextureRef(p->m_pxBackground);
    // The dialog's own reference has to be dropped before this call, or the old background would
    // still count as used.
    pxTextures->PurgeUnreferenced();
    p->SetBackgroundTexture(PathBelow(xList.root, sResult.c_str()).c_str());
    // A choice that could not be loaded leaves no name behind for OK to store.
    if (!p->m_pxBackground) p->m_acTexture[0] = 0;
    return 1;
}

int VZ_UI_EditFlag::ClearTextureCB(int, void* pData, int)
{
    static_cast<VZ_UI_EditFlag*>(pData)->ClearTexture();
    return 1;
}

int VZ_UI_EditFlag::ChangeAllCB(int, void* pData, int)
{
    static_cast<VZ_UI_EditFlag*>(pData)->ChangeAll();
    return 1;
}

void VZ_UI_EditFlag::DrawNumber(const float afPreview[4], int iLayer) const
{
    const int iNumber = m_pxHole ? m_pxHole->m_iNumber : 0;
    const int iDigits = DigitCount(iNumber);
    if (!m_iShowNumber || iDigits == 0 || !m_pxNumbers) return;
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // On a 1024 by 768 screen a digit is 75 by 96 pixels.
    const float dw = 0.0732421875f * W, dh = 0.125f * H;
    const float cx = afPreview[0] + afPreview[2] * 0.5f, cy = afPreview[1] + afPreview[3] * 0.5f;
    const int aiDigit[2] = {iDigits == 1 ? iNumber : iNumber / 10 % 10, iNumber % 10};
    for (int i = 0; i < iDigits; ++i) {
        // The digits are centred as a group: with cx = 300 and dw = 75, the two digits of hole 18
        // start at 225 and 300.
        const float x = cx - dw * 0.5f * float(iDigits) + dw * float(i), y = cy - dh * 0.5f;
        // Each digit takes 25 of the sheet's 256 units across, in order from 0: digit 3 spans
        // 75/256 to 100/256.
        const float u0 = 25.0f * float(aiDigit[i]) / 256.0f, u1 = 25.0f * float(aiDigit[i] + 1) / 256.0f;
        // The white copy is larger by W/512 and H/512 on each side and lies one layer behind the
        // black digit, which gives it a white outline.
        Quad(x - W / 512.0f, y - H / 512.0f, dw + W / 256.0f, dh + H / 256.0f, 0xFFFFFFFFu, iLayer + 1, m_pxNumbers, u0,
             u1, 0.609375f, true);
        Quad(x, y, dw, dh, 0xFF000000u, iLayer, m_pxNumbers, u0, u1, 0.609375f, true);
    }
}

void VZ_UI_EditFlag::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    if (!m_pxHole || !IsVisible()) return;
    float afSwatch[4] = {GetChild(10)->x, GetChild(10)->y, GetChild(10)->w, GetChild(10)->h};
    float afPreview[4] = {GetChild(4)->x, GetChild(4)->y, GetChild(4)->w, GetChild(4)->h};
    DrawFramedRect(afSwatch, m_dwColour, layer + 1);
    Quad(afPreview[0], afPreview[1], afPreview[2], afPreview[3], m_dwColour, layer + 2, m_pxBackground, 0.0f, 1.0f,
         1.0f, false);
    const float f = EditorFrameWidth();
    // Larger layer numbers lie further back here: this black rectangle, wider by f on every side,
    // shows only as a border around the flag, and the number at the plain layer comes out in
    // front.
    DrawEditorRect(afPreview[0] - f, afPreview[1] - f, afPreview[2] + 2 * f, afPreview[3] + 2 * f, 0xFF000000u,
                   layer + 3);
    DrawNumber(afPreview, layer);
}
}  // namespace VZR
