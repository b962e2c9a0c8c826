/*
 * Edits the look of one hole's pins on working copies and shows the result live. The constructor
 * copies the hole's pin description into two colours and four slider values, the sliders and
 * colour buttons change those copies, VDraw paints the preview from them, and VOnOk writes them
 * back to the hole. ChangeAll goes through VOnOk as well and then raises a flag for the caller to
 * read. The free functions near the top draw plain and framed rectangles and run the colour
 * requester.
 */
#include "courseeditor/holes/VZ_UI_PinDlg.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Hole.h"
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/requesters/VZ_UI_ColourRequester.h"

namespace VZR {
namespace {
using T = VZ_UI_ItemTemplate;
enum Text : int {
    kPinTitle = 1000354,
    kPreview = 131,
    kMainColour = 1000355,
    kStripeColour = 1000356,
    kChange = 140,
    kNumberOfStripes = 1000357,
    kStripesStart = 1000358,
    kStripesEnd = 1000359,
    kChangeAll = 125,
    kHeight = 99,
};
constexpr int kLabel = 5;
constexpr uint32_t kWhole = 0x1D, kPercent = 0x15, kTwoPlaces = 0x0D;

// Row order matters: the constructor and VDraw address the children by their position here (1 is
// the preview panel, 3 and 6 the colour swatches, 4, 7 and 14 the buttons, 9, 11, 13 and 16 the
// sliders). Inserting a row means changing those numbers and the count of 18, which includes the
// kEnd row.
const T kItems[] = {
    {T::kStaticText, 0.017442f, 0.009038f, 0.117417f, 0.024804f, kPreview, u"", 0, kLabel},
    {T::kButton, 0.017442f, 0.049038f, 0.11f, 0.6f, 0, u"", 0, kLabel},
    {T::kStaticText, 0.157442f, 0.115704f, 0.214844f, 0.024804f, kMainColour, u"", 0, kLabel},
    {T::kButton, 0.167442f, 0.155704f, 0.091797f, 0.04f, 0, u"", 0, kLabel},
    {T::kButton, 0.277442f, 0.155704f, 0.101761f, 0.041775f, kChange, u"", 0, kLabel},
    {T::kStaticText, 0.157442f, 0.235704f, 0.214844f, 0.024804f, kStripeColour, u"", 0, kLabel},
    {T::kButton, 0.167442f, 0.275704f, 0.091797f, 0.04f, 0, u"", 0, kLabel},
    {T::kButton, 0.277442f, 0.275704f, 0.101761f, 0.041775f, kChange, u"", 0, kLabel},
    {T::kStaticText, 0.157442f, 0.369038f, 0.214844f, 0.024804f, kNumberOfStripes, u"", 0, kLabel},
    {T::kSlider, 0.157442f, 0.409038f, 0.292969f, 0.026042f, 0, u"", kWhole, kLabel},
    {T::kStaticText, 0.157442f, 0.462371f, 0.266145f, 0.024804f, kStripesStart, u"", 0, kLabel},
    {T::kSlider, 0.157442f, 0.502371f, 0.292969f, 0.026042f, 0, u"", kPercent, kLabel},
    {T::kStaticText, 0.157442f, 0.555704f, 0.266145f, 0.024804f, kStripesEnd, u"", 0, kLabel},
    {T::kSlider, 0.157442f, 0.595704f, 0.292969f, 0.026042f, 0, u"", kPercent, kLabel},
    {T::kButton, 0.191895f, 0.668621f, 0.117188f, 0.0625f, kChangeAll, u"", 0, kLabel},
    {T::kStaticText, 0.157442f, 0.009038f, 0.214844f, 0.024804f, kHeight, u"", 0, kLabel},
    {T::kSlider, 0.157442f, 0.049038f, 0.292969f, 0.026042f, 0, u"", kTwoPlaces, kLabel},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0},
};
const VZ_UI_DialogTemplate kTemplate = {0, 0, 0.500978f, 0.745446f, kPinTitle, nullptr, 0x3F, kItems, 18};

// Gives left, top, width and height rather than two corners, the order DrawFramedRect expects.
void RectOf(const VZ_UI_Item* pxItem, float afOut[4])
{
    afOut[0] = pxItem->x;
    afOut[1] = pxItem->y;
    afOut[2] = pxItem->w;
    afOut[3] = pxItem->h;
}
}  // namespace

// Rounds a quarter of a percent of the screen height to whole pixels: 1080 gives 2.7 and so 3, 768
// gives 1.92 and so 2.
float EditorFrameWidth()
{
    return std::floor(0.0025f * UI::ScreenHeight() + 0.5f);
}

void DrawEditorRect(float x, float y, float w, float h, DWORD dwColour, int iLayer)
{
    VZ_Quad2D xQuad;
    xQuad.Initialise();
    xQuad.SetRect(x, y, w, h);
    xQuad.SetColour(dwColour);
    xQuad.iLayer = iLayer;
    VZ_Rendering::AddOpaqueQuad(xQuad, 0);
}

// The frame is a larger black rectangle, not four lines: it reaches f past each side and lies one
// layer further back, so the coloured one covers its middle. With f = 3, a 100 by 40 box gets a
// 106 by 46 black one.
void DrawFramedRect(const float afRect[4], DWORD dwColour, int iLayer)
{
    const float f = EditorFrameWidth();
    DrawEditorRect(afRect[0], afRect[1], afRect[2], afRect[3], dwColour, iLayer);
    DrawEditorRect(afRect[0] - f, afRect[1] - f, afRect[2] + 2 * f, afRect[3] + 2 * f, 0xFF000000u, iLayer + 1);
}

bool AskEditorColour(int iTitleId, DWORD& dwColour, DWORD dwLowest, DWORD dwHighest, DWORD dwDefault)
{
    VZ_UI_ColourRequester xRequester(iTitleId, dwColour, dwLowest, dwHighest, VZ_UI_ColourRequester::kDefaultButton,
                                     dwDefault);
    // dwColour is overwritten only when the requester is accepted, so Cancel leaves the caller's
    // colour as it was.
    if (!RunEditorDialog(xRequester)) return false;
    dwColour = xRequester.colour;
    return true;
}

std::vector<VZ_UI_PinDlg::Stripe> VZ_UI_PinDlg::StripesFor(float fPanelTop, float fPanelHeight, float fStripes,
                                                           float fStart, float fEnd)
{
    std::vector<Stripe> xOut;
    const int n = std::min(static_cast<int>(fStripes), 32);
    const float s = fStart * 0.01f * fPanelHeight, e = fEnd * 0.01f * fPanelHeight;
    const float fFree = fPanelHeight - (s + e);
    // Judged in percent too, so that a start and end of exactly 100 never leave a sliver.
    if (n <= 0 || fFree <= 0.0f || fStart + fEnd >= 100.0f) return xOut;
    // The n stripes and n - 1 gaps are equally high, which makes 2n - 1 parts, at least one here.
    // In a panel 100 high with 3 stripes, start 10 and end 20, 70 remain and each part is 14.
    // Working up from the foot, the stripes begin 76, 48 and 20 below the panel's top, so the last
    // one stops exactly at the end margin.
    const float fStripe = fFree / float(2 * n - 1);
    for (int k = 0; k < n; ++k)
        xOut.push_back({fPanelTop + fPanelHeight - s - fStripe - 2.0f * float(k) * fStripe, fStripe});
    return xOut;
}

VZ_UI_PinDlg::VZ_UI_PinDlg(VZ_Hole* pxHole) : VZ_UI_DlgOkCancel(kTemplate), m_pxHole(pxHole)
{
    // Without a hole no text, slider or callback is set up; VOnOk and VDraw test the same pointer
    // before they touch the hole or the preview.
    if (!pxHole) return;
    VSetTitleById(kPinTitle);
    ApplyTemplateTexts(*this, kItems, 18);
    // These three buttons only reserve rectangles: VDraw reads their positions and paints the
    // panel and the two swatches there itself.
    for (size_t n : {1u, 3u, 6u}) ShowChild(n, false);
    const PinDescPayload& d = pxHole->m_xPinDesc;
    m_dwMainColour = d.dwMainColour;
    m_dwStripeColour = d.dwStripeColour;
    // The upper limit of 32 matches the cap in StripesFor. Start and end stop at 50 each, so only
    // both at their limit add up to 100 and leave no stripes.
    m_axSliders[0] = {0.0f, 32.0f, float(d.iStripes), 1.0f, 10.0f};
    m_axSliders[1] = {0.0f, 50.0f, d.fStripesStart, 1.0f, 10.0f};
    m_axSliders[2] = {0.0f, 50.0f, d.fStripesEnd, 1.0f, 10.0f};
    m_axSliders[3] = {0.4f, 3.0f, d.fHeight, 1.0f, 10.0f};
    const size_t auSliders[4] = {9, 11, 13, 16};
    // Each slider works directly on its entry of m_axSliders, so VDraw and VOnOk read current
    // values without asking the widgets.
    for (int i = 0; i < 4; ++i)
        if (auto* pxSlider = dynamic_cast<VZ_UI_SliderBar*>(GetChild(auSliders[i]))) pxSlider->bound = &m_axSliders[i];
    SetChildCallback(4, &MainColourCB, this, 0);
    SetChildCallback(7, &StripeColourCB, this, 0);
    SetChildCallback(14, &ChangeAllCB, this, 0);
}

int VZ_UI_PinDlg::VOnOk()
{
    if (m_pxHole) {
        PinDescPayload& d = m_pxHole->m_xPinDesc;
        d.dwMainColour = m_dwMainColour;
        d.dwStripeColour = m_dwStripeColour;
        // Truncates as StripesFor does, so the hole gets the number of stripes the preview showed.
        d.iStripes = static_cast<INT>(m_axSliders[0].value);
        d.fStripesStart = m_axSliders[1].value;
        d.fStripesEnd = m_axSliders[2].value;
        d.fHeight = m_axSliders[3].value;
    }
    return VZ_UI_DlgOkCancel::VOnOk();
}

// Storing goes through VOnOk, so both buttons write the same values; the flag is the only
// difference the caller sees.
void VZ_UI_PinDlg::ChangeAll()
{
    VOnOk();
    m_iChangeAll = 1;
}

// pData is the dialog pointer given to SetChildCallback. Only the working colour changes here; the
// hole keeps its own until VOnOk.
int VZ_UI_PinDlg::MainColourCB(int, void* pData, int)
{
    auto* p = static_cast<VZ_UI_PinDlg*>(pData);
    AskEditorColour(kMainColour, p->m_dwMainColour, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u);
    return 1;
}

int VZ_UI_PinDlg::StripeColourCB(int, void* pData, int)
{
    auto* p = static_cast<VZ_UI_PinDlg*>(pData);
    AskEditorColour(kStripeColour, p->m_dwStripeColour, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu);
    return 1;
}

int VZ_UI_PinDlg::ChangeAllCB(int, void* pData, int)
{
    static_cast<VZ_UI_PinDlg*>(pData)->ChangeAll();
    return 1;
}

void VZ_UI_PinDlg::VDraw(int active, int layer)
{
    VZ_UI_DlgOkCancel::VDraw(active, layer);
    if (!m_pxHole || !IsVisible()) return;
    float afPanel[4], afMain[4], afStripe[4];
    RectOf(GetChild(1), afPanel);
    RectOf(GetChild(3), afMain);
    RectOf(GetChild(6), afStripe);
    // Sky to grass behind the pin, in a black frame.
    VZ_Quad2D xPanel;
    xPanel.Initialise();
    xPanel.SetRect(afPanel[0], afPanel[1], afPanel[2], afPanel[3]);
    xPanel.SetCornerColours(0xFF6781A9u, 0xFF6781A9u, 0xFF688724u, 0xFF688724u);
    // Higher layers lie further back: counted from layer, the frame is at 4, the panel at 3, the
    // pin at 1 and the stripes at 0. Changing one offset alone can hide a part of the preview.
    xPanel.iLayer = layer + 3;
    VZ_Rendering::AddOpaqueQuad(xPanel, 0);
    const float f = EditorFrameWidth();
    DrawEditorRect(afPanel[0] - f, afPanel[1] - f, afPanel[2] + 2 * f, afPanel[3] + 2 * f, 0xFF000000u, layer + 4);
    const float fBarW = UI::ScreenWidth() / 256.0f;
    // Centres the pin: half of the width it leaves free goes on either side.
    const float fBarX = afPanel[0] + (afPanel[2] - fBarW) * 0.5f;
    DrawEditorRect(fBarX, afPanel[1], fBarW, afPanel[3], m_dwMainColour, layer + 1);
    for (const Stripe& s :
         StripesFor(afPanel[1], afPanel[3], m_axSliders[0].value, m_axSliders[1].value, m_axSliders[2].value))
        DrawEditorRect(fBarX, s.fTop, fBarW, s.fHeight, m_dwStripeColour, layer);
    DrawFramedRect(afMain, m_dwMainColour, layer + 1);
    DrawFramedRect(afStripe, m_dwStripeColour, layer + 1);
}
}  // namespace VZR
