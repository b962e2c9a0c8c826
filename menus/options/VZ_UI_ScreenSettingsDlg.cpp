/*
 * Edits a copy of the device settings and passes it to the caller's Recreate function on OK. The
 * constructor ticks the present choices, lays out the rows and fills two lists from what Direct3D
 * reports, and VUpdate refills both when the window mode, adapter or aspect choice changes. Each
 * row carries a number in userData: a display mode index in the resolution list, an index into
 * kAntiAliasing in the other. The row callbacks record the user's picks, which later refills try
 * to select again. VOnOk needs a selected resolution and builds the new record from the ticks and
 * rows.
 */
#include "menus/options/VZ_UI_ScreenSettingsDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/VZ_Log.h"
#include "frontend/VZ_DeviceSettingsStore.h"
#include "menus/options/VZ_OptionsLayout.h"
#include "platform/VZPlatformText.h"
#include "platform/d3d9/IDirect3D9.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

namespace {

constexpr float kScreenTickH = 0.0267f, kScreenHeadingH = 0.025f;
constexpr uint32_t kScreenMessageFlags = 16;
// Bits that VOnOk clears from the present flags; the others pass through unchanged.
constexpr DWORD kDroppedPresentFlags = 0x3;
// The presentation interval that does not wait for vertical sync. Any other stored interval opens
// with the tick set.
constexpr UINT kImmediate = 0x80000000u;

// "W x H" read back from a row, as the rows are written.
bool ParseSize(const WCHAR* text, int& width, int& height)
{
    // "1280 x 720" gives 1280 and 720, and any single character may stand between the numbers. All
    // three conversions must succeed; on failure width and height may already be partly written.
    const std::string narrow = Platform::ToUtf8(text);
    char separator = 0;
    return std::sscanf(narrow.c_str(), "%d %c %d", &width, &separator, &height) == 3;
}

// Compares the two records in their stored form, byte by byte, so a difference that Store does not
// write out does not count as a change.
bool SameStored(const Platform::VZDeviceSettings& a, const Platform::VZDeviceSettings& b)
{
    BYTE x[Platform::VZDeviceSettings::kStoredSize], y[Platform::VZDeviceSettings::kStoredSize];
    a.Store(x);
    b.Store(y);
    return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace

// Cross-multiplies instead of dividing, so only exact ratios match: 1280 x 1024 gives 5120 on both
// sides and lands in class 0, while 1366 x 768 gives 12294 against 12288 and falls through to 4.
// The products are 64-bit so that large sizes do not overflow.
int VZ_UI_ScreenSettingsDlg::GetAspectClass(int w, int h)
{
    const long long W = w, H = h;
    if (3 * W == 4 * H || 4 * W == 5 * H) return 0;
    if (9 * W == 16 * H) return 1;
    if (10 * W == 16 * H || 10 * W == 15 * H) return 2;
    // No aspect tick has index 4, so such a size is listed only under kAspectAll.
    return 4;
}

// A group without a tick reads as choice 0, so the result is a valid index even then.
int VZ_UI_ScreenSettingsDlg::FirstTicked(const int* ticks, int count)
{
    for (int i = 0; i < count; ++i)
        if (ticks[i] != 0) return i;
    return 0;
}

// Keeps two copies of the settings: VOnOk changes m_xEdited, while m_xOpened stays as the
// reference that decides whether the device must be switched. The Direct3D pointer is used for as
// long as the page lives, and null leaves both lists empty.
VZ_UI_ScreenSettingsDlg::VZ_UI_ScreenSettingsDlg(IDirect3D9* d3d, const Platform::VZDeviceSettings& current,
                                                 Recreate recreate)
    : VZ_UI_OptionsPage(0.1836f * UI::ScreenWidth(), 0.1055f * UI::ScreenHeight(), 0.5533f * UI::ScreenWidth(),
                        0.8422f * UI::ScreenHeight(), GetUIString(kTitleText), 0x3F),
      m_xEdited(current), m_xOpened(current), m_pxD3D(d3d), m_xRecreate(std::move(recreate))
{
    m_iChosenW = static_cast<int>(current.pp.BackBufferWidth);
    m_iChosenH = static_cast<int>(current.pp.BackBufferHeight);
    m_iAntiAliasing = FindAntiAliasingChoice(current);
    m_aiWindow[current.pp.Windowed != FALSE ? 0 : 1] = 1;
    const int aspect = GetAspectClass(m_iChosenW, m_iChosenH);
    // A size of no listed ratio opens on the All tick, so the filter does not hide it from the
    // list.
    m_aiAspect[aspect == 4 ? kAspectAll : aspect] = 1;
    // The check keeps the write inside the array, as an ordinal of 4 or more has no tick.
    if (current.AdapterOrdinal < kMaxAdapters) m_aiAdapter[current.AdapterOrdinal] = 1;
    m_iVsync = current.pp.PresentationInterval != kImmediate ? 1 : 0;

    OptionsLayout at(*this);
    // Collects everything that sits below the adapter rows, so it can be moved up together once
    // the number of adapters is known. The adapter heading stays at the top and is left out.
    std::vector<VZ_UI_Item*> moving;
    moving.push_back(at.Heading(1000939, 0.0164f, 0.2412f, 0.17f, kScreenHeadingH));  // Screen Resolution
    VZ_UI_RadioButtons* window = at.Group();
    at.Tick(1000940, &m_aiWindow[0], 0.2864f, 0.2812f, 0.1387f, kScreenTickH, window, 0);
    at.Tick(351, &m_aiWindow[1], 0.2864f, 0.3212f, 0.1387f, kScreenTickH, window, 1);
    moving.push_back(window);
    at.Heading(1000942, 0.0164f, 0.0279f, 0.1797f, kScreenHeadingH);  // Display Adapter
    m_pxScreenHeading = at.Heading(1000944, 0.2664f, 0.2412f, 0.1797f, kScreenHeadingH);
    moving.push_back(m_pxScreenHeading);
    m_pxResolutions =
        new VZ_UI_ListBox(at.X(0.0364f), at.Y(0.4145f), at.W(0.17f), at.H(0.28f), &OnResolutionPicked, 0, this);
    AddChild(m_pxResolutions);
    moving.push_back(m_pxResolutions);
    moving.push_back(at.Heading(1000941, 0.0264f, 0.2812f, 0.14f, kScreenHeadingH, 0));  // Aspect Ratio
    VZ_UI_RadioButtons* aspects = at.Group();
    const WCHAR* aspectTexts[3] = {u"4:3", u"16:9", u"16:10"};
    const float aspectAt[4][2] = {{0.0464f, 0.3212f}, {0.1264f, 0.3212f}, {0.0464f, 0.3612f}, {0.1264f, 0.3612f}};
    for (int i = 0; i < 4; ++i) {
        VZ_UI_TickItem* tick =
            at.Tick(298, &m_aiAspect[i], aspectAt[i][0], aspectAt[i][1], 0.06f, kScreenTickH, aspects, i);
        // The first three ticks swap text 298 for a written ratio, and the fourth keeps it.
        if (i < 3) tick->VSetText(aspectTexts[i]);
    }
    moving.push_back(aspects);
    moving.push_back(at.Heading(373, 0.2664f, 0.3745f, 0.1797f, kScreenHeadingH));  // Anti-Aliasing
    m_pxAntiAliasing =
        new VZ_UI_ListBox(at.X(0.2864f), at.Y(0.4279f), at.W(0.14f), at.H(0.1867f), &OnAntiAliasingPicked, 0, this);
    AddChild(m_pxAntiAliasing);
    moving.push_back(m_pxAntiAliasing);
    moving.push_back(at.Tick(364, &m_iVsync, 0.2864f, 0.6812f, 0.07f, kScreenTickH));
    moving.push_back(at.Text(u"Advanced", 0.2664f, 0.6412f, 0.1797f, kScreenHeadingH, OptionsLayout::kTextColour, 0,
                             OptionsLayout::kHeadingFont));

    // One tick per adapter, at most four.
    VZ_UI_RadioButtons* adapters = at.Group();
    const UINT count = d3d != nullptr ? d3d->GetAdapterCount() : 0;
    for (UINT n = 0; n < count && n < kMaxAdapters; ++n) {
        D3DADAPTER_IDENTIFIER9 id{};
        d3d->GetAdapterIdentifier(n, 0, &id);
        const std::u16string text = Platform::FormatWide(u"%s - %s", Platform::ToUtf16(id.Description).c_str(),
                                                         Platform::ToUtf16(id.DeviceName).c_str());
        VZ_UI_TickItem* tick = at.Tick(0, &m_aiAdapter[n], 0.0364f, 0.0679f + 0.04f * static_cast<float>(n), 0.45f,
                                       kScreenTickH, adapters, n);
        tick->VSetText(text.c_str());
    }
    // Missing adapter rows leave no gap.
    if (count < kMaxAdapters) {
        // With two adapters and a screen height of 768 the shift is 2 * 768 * 0.0390625 = 60
        // upwards. The test above also keeps this unsigned subtraction from wrapping when there
        // are more than four adapters.
        const float dy = static_cast<float>(kMaxAdapters - count) * UI::ScreenHeight() * 0.0390625f;
        for (VZ_UI_Item* item : moving) item->VMove(0.0f, -dy);
    }
    // Filled last, because both read the ticks set above and need the list boxes to exist.
    FillResolutions();
    FillAntiAliasing();
}

// Type and quality must both match, since several choices share a type: type 4 with quality 2 is
// index 3, with quality 0 index 2. A pair that is not in the table counts as index 0.
int VZ_UI_ScreenSettingsDlg::FindAntiAliasingChoice(const Platform::VZDeviceSettings& s) const
{
    for (int i = 0; i < kAntiAliasingCount; ++i)
        if (kAntiAliasing[i].type == static_cast<int>(s.pp.MultiSampleType) &&
            kAntiAliasing[i].quality == static_cast<int>(s.pp.MultiSampleQuality))
            return i;
    return 0;
}

// Direct3D reports a size once per refresh rate, so FillResolutions asks this before adding a row,
// to list each size once.
bool VZ_UI_ScreenSettingsDlg::HasResolution(int width, int height) const
{
    for (size_t i = 0; i < m_pxResolutions->GetRowCount(); ++i) {
        int w = 0, h = 0;
        if (ParseSize(m_pxResolutions->GetRow(i)->GetText(), w, h) && w == width && h == height) return true;
    }
    return false;
}

// Rebuilds the list for the ticked adapter and aspect ratio, then selects a row. Without Direct3D
// it stays empty, and VCanAccept then answers false.
void VZ_UI_ScreenSettingsDlg::FillResolutions()
{
    m_pxResolutions->Clear();
    if (m_pxD3D == nullptr) return;
    const UINT adapter = static_cast<UINT>(GetAdapterChoice());
    const int aspect = GetAspectChoice();
    const UINT modes = m_pxD3D->GetAdapterModeCount(adapter, D3DFMT_X8R8G8B8);
    for (UINT j = 0; j < modes; ++j) {
        D3DDISPLAYMODE mode{};
        if (FAILED(m_pxD3D->EnumAdapterModes(adapter, D3DFMT_X8R8G8B8, j, &mode))) continue;
        const int w = static_cast<int>(mode.Width), h = static_cast<int>(mode.Height);
        if (!IsWideEnough(w) || (aspect != kAspectAll && GetAspectClass(w, h) != aspect) || HasResolution(w, h))
            continue;
        // The mode index kept in the row is valid only for this adapter and this format; VOnOk
        // looks the mode up again with the same pair.
        m_pxResolutions->AddRow(Platform::FormatWide(u"%d x %d", w, h).c_str(), static_cast<int>(0xFF000000u),
                                static_cast<int>(j));
    }
    // The chosen size, else the nearest in area (the earliest on a tie).
    VZ_UI_ListBoxElement* best = nullptr;
    // For a chosen 1366 x 768 (area 1049088), 1280 x 800 is 25088 away and 1280 x 720 is 127488
    // away, so 1280 x 800 is selected. Areas are 64-bit to avoid overflow.
    long long bestDistance = 0;
    const long long area = static_cast<long long>(m_iChosenW) * m_iChosenH;
    for (size_t i = 0; i < m_pxResolutions->GetRowCount(); ++i) {
        VZ_UI_ListBoxElement* row = m_pxResolutions->GetRow(i);
        int w = 0, h = 0;
        if (!ParseSize(row->GetText(), w, h)) continue;
        if (w == m_iChosenW && h == m_iChosenH) {
            best = row;
            break;
        }
        const long long distance = std::llabs(static_cast<long long>(w) * h - area);
        if (best == nullptr || distance < bestDistance) {
            best = row;
            bestDistance = distance;
        }
    }
    if (best != nullptr) m_pxResolutions->SelectOnly(best);
    m_pxResolutions->Layout();
}

// Lists the choices that the ticked adapter supports in the ticked window mode, which is why a
// change of either calls for a refill.
void VZ_UI_ScreenSettingsDlg::FillAntiAliasing()
{
    m_pxAntiAliasing->Clear();
    if (m_pxD3D == nullptr) return;
    const UINT adapter = static_cast<UINT>(GetAdapterChoice());
    const BOOL windowed = GetWindowModeChoice() == 0 ? TRUE : FALSE;
    for (int j = 0; j < kAntiAliasingCount; ++j) {
        const auto type = static_cast<D3DMULTISAMPLE_TYPE>(kAntiAliasing[j].type);
        DWORD colourLevels = 0, depthLevels = 0;
        // The colour and depth surfaces must both support the sample type, as they are used
        // together.
        if (FAILED(m_pxD3D->CheckDeviceMultiSampleType(adapter, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, windowed, type,
                                                       &colourLevels)) ||
            FAILED(m_pxD3D->CheckDeviceMultiSampleType(adapter, D3DDEVTYPE_HAL, D3DFMT_D24S8, windowed, type,
                                                       &depthLevels)))
            continue;
        const DWORD quality = static_cast<DWORD>(kAntiAliasing[j].quality);
        // Direct3D returns a number of quality levels, so valid qualities run from 0 to one less:
        // quality 4 needs at least 5 levels on both surfaces.
        if (quality >= colourLevels || quality >= depthLevels) continue;
        const WCHAR* label = kAntiAliasing[j].label != nullptr ? kAntiAliasing[j].label : GetUIString(157);
        m_pxAntiAliasing->AddRow(label, static_cast<int>(0xFF000000u), j);
    }
    // Matched by userData, not by position, because unsupported choices leave no row: with only
    // indices 0, 1 and 4 listed, choice 4 is in row 2.
    VZ_UI_ListBoxElement* chosen = nullptr;
    for (size_t i = 0; i < m_pxAntiAliasing->GetRowCount(); ++i)
        if (m_pxAntiAliasing->GetRow(i)->userData == m_iAntiAliasing) {
            chosen = m_pxAntiAliasing->GetRow(i);
            break;
        }
    if (chosen == nullptr) chosen = m_pxAntiAliasing->GetRow(0);
    if (chosen != nullptr) m_pxAntiAliasing->SelectOnly(chosen);
    m_pxAntiAliasing->Layout();
}

// Remembers the picked size instead of the row, since a refill clears the rows. A null row or
// unreadable text leaves the earlier size in place.
void VZ_UI_ScreenSettingsDlg::OnResolutionPicked(int, VZ_UI_ListBoxElement* row, void* data)
{
    auto* page = static_cast<VZ_UI_ScreenSettingsDlg*>(data);
    int w = 0, h = 0;
    if (row != nullptr && ParseSize(row->GetText(), w, h)) {
        page->m_iChosenW = w;
        page->m_iChosenH = h;
    }
}

void VZ_UI_ScreenSettingsDlg::OnAntiAliasingPicked(int, VZ_UI_ListBoxElement* row, void* data)
{
    if (row != nullptr) static_cast<VZ_UI_ScreenSettingsDlg*>(data)->m_iAntiAliasing = row->userData;
}

// Takes the highest rate among the modes of exactly this size and format: 60, 75 and 144 give 144.
// Returns 0 when none matches or there is no Direct3D, which Direct3D takes as the default rate.
int VZ_UI_ScreenSettingsDlg::GetMaxRefreshRate(int width, int height, D3DFORMAT format) const
{
    if (m_pxD3D == nullptr) return 0;
    const UINT adapter = static_cast<UINT>(GetAdapterChoice());
    int best = 0;
    const UINT modes = m_pxD3D->GetAdapterModeCount(adapter, format);
    for (UINT j = 0; j < modes; ++j) {
        D3DDISPLAYMODE mode{};
        if (FAILED(m_pxD3D->EnumAdapterModes(adapter, format, j, &mode))) continue;
        if (static_cast<int>(mode.Width) == width && static_cast<int>(mode.Height) == height && mode.Format == format)
            best = std::max(best, static_cast<int>(mode.RefreshRate));
    }
    return best;
}

int VZ_UI_ScreenSettingsDlg::VUpdate()
{
    // Read before the base update, which is where the ticks can change, so the values can be
    // compared afterwards. A result of 0 from the base ends the update before the lists are
    // touched.
    const int window = GetWindowModeChoice(), adapter = GetAdapterChoice(), aspect = GetAspectChoice();
    if (VZ_UI_Dialog::VUpdate() == 0) return 0;
    if (window != GetWindowModeChoice() || adapter != GetAdapterChoice() || aspect != GetAspectChoice()) {
        FillResolutions();
        FillAntiAliasing();
    }
    return 1;
}

// VOnOk takes the display mode from the selected row, so the page cannot be accepted without one.
bool VZ_UI_ScreenSettingsDlg::VCanAccept()
{
    return m_pxResolutions->GetSelected() != nullptr;
}

int VZ_UI_ScreenSettingsDlg::VOnOk()
{
    VZ_UI_ListBoxElement* row = m_pxResolutions->GetSelected();
    if (row == nullptr) return 0;
    Platform::VZDeviceSettings& s = m_xEdited;
    const UINT adapter = static_cast<UINT>(GetAdapterChoice());
    // Must be worked out before the next line overwrites the old ordinal.
    const bool adapterChanged = adapter != s.AdapterOrdinal;
    s.AdapterOrdinal = adapter;
    D3DDISPLAYMODE mode{};
    // If the mode cannot be read, the record keeps its earlier size, refresh rate and format.
    if (m_pxD3D != nullptr &&
        SUCCEEDED(m_pxD3D->EnumAdapterModes(adapter, D3DFMT_X8R8G8B8, static_cast<UINT>(row->userData), &mode))) {
        s.pp.BackBufferWidth = mode.Width;
        s.pp.BackBufferHeight = mode.Height;
        s.pp.FullScreen_RefreshRateInHz = static_cast<UINT>(
            GetMaxRefreshRate(static_cast<int>(mode.Width), static_cast<int>(mode.Height), mode.Format));
        s.AdapterFormat = mode.Format;
    }
    // Guards the table lookups below against an index outside kAntiAliasing.
    if (m_iAntiAliasing < 0 || m_iAntiAliasing >= kAntiAliasingCount) m_iAntiAliasing = 0;
    s.pp.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(kAntiAliasing[m_iAntiAliasing].type);
    s.pp.MultiSampleQuality = static_cast<DWORD>(kAntiAliasing[m_iAntiAliasing].quality);
    // An interval of 0 is Direct3D's default, which waits for vertical sync.
    s.pp.PresentationInterval = m_iVsync != 0 ? 0 : kImmediate;
    s.pp.Windowed = m_aiWindow[0] != 0 ? TRUE : FALSE;
    s.pp.EnableAutoDepthStencil = TRUE;
    // The same depth format that FillAntiAliasing tested, so the listed sample types apply to it.
    s.pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Direct3D requires a refresh rate of 0 in windowed mode, so this must follow both the rate
    // and the Windowed flag being set.
    if (s.pp.Windowed != FALSE) s.pp.FullScreen_RefreshRateInHz = 0;
    s.pp.Flags &= ~kDroppedPresentFlags;
    LogD3DDeviceSettings(s);

    // A new adapter is stored without calling Recreate. A failed write is only logged, and the
    // restart message appears either way.
    if (adapterChanged) {
        if (!WriteD3DDeviceSettings(s)) LogMessage(u"The screen settings could not be stored\n");
        RunMessageBox(GetUIString(kTitleText), GetUIString(kRestartText), kScreenMessageFlags);
    } else if (!SameStored(s, m_xOpened) && m_xRecreate) {
        // Reached only when the stored form differs from the one the page opened with and a
        // Recreate function was given. Storing after success keeps settings the device refused out
        // of the store.
        if (SUCCEEDED(m_xRecreate(s))) {
            if (!WriteD3DDeviceSettings(s)) LogMessage(u"The screen settings could not be stored\n");
        }
    }
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
