/*
 * Turns a player's statistics into tab-separated lines and draws each as a label and a value on
 * either side of one shared column line. A file is loaded into a temporary profile, its statistics
 * are formatted into lines, and each line becomes a row that may widen the label column. Rows
 * store no column of their own: they ask the owning list for its current width whenever they are
 * measured or drawn, so one long label moves the values of all rows.
 */
#include "menus/players/VZ_UI_StatsListBox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/VZ_GameOptions.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextRecord.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"

namespace VZR {

namespace {

constexpr float kValueGap = 0.0046875f;  // of W, each side of the column line

const WCHAR* FindTab(const WCHAR* text)
{
    for (const WCHAR* c = text; *c != 0; ++c)
        if (*c == u'\t') return c;
    return nullptr;
}

// A row whose owner is not a statistics list gets a column of 0, which puts the column line at the
// row's left edge.
float LabelColumn(const VZ_UI_ListBoxElement& row)
{
    const auto* list = dynamic_cast<const VZ_UI_StatsListBox*>(row.owner);
    return list != nullptr ? list->GetLabelWidth() : 0.0f;
}

}  // namespace

// With a tab, the width is the shared column plus the value; the row's own label does not count,
// since the column is at least as wide.
float VZ_UI_ListBoxStatsElement::VGetWidth() const
{
    const WCHAR* tab = FindTab(text);
    if (tab == nullptr) return VZ_Rendering::GetTextWidth(text, VGetFont(), 1.0f, 0.0f);
    return LabelColumn(*this) + VZ_Rendering::GetTextWidth(tab + 1, VGetFont(), 1.0f, 0.0f);
}

void VZ_UI_ListBoxStatsElement::VDraw(float px, float py, int layer, int)
{
    flags |= kNoHighlight | kNotSelectable;
    const float sx = VZ_Rendering::GetTextScaleX(), sy = VZ_Rendering::GetTextScaleY();
    const WCHAR* tab = FindTab(text);
    if (tab == nullptr) {
        VZ_Rendering::DrawText(nullptr, px, py, 0xFFFFFFFFu, 0, text, layer + 1, 0, VGetFont(), sx, sy);
        return;
    }
    const std::u16string label(text, static_cast<size_t>(tab - text));
    const float column = px + LabelColumn(*this), gap = kValueGap * UI::ScreenWidth();
    // The label ends one gap before the column line and the value starts one gap after it. On a
    // 1024-pixel-wide screen the gap is 4.8 pixels, so a column of 210 puts them at px + 205.2 and
    // px + 214.8.
    VZ_Rendering::DrawText(nullptr, column - gap, py, 0xFF000000u, VZ_TextRecord::kRightAligned, label.c_str(),
                           layer + 1, 0, VGetFont(), sx, sy);
    // The value in the interface's deep blue: white would vanish on the list's light ground.
    VZ_Rendering::DrawText(nullptr, column + gap, py, UIColour(1, 0xFF), 0, tab + 1, layer + 1, 0, VGetFont(), sx, sy);
}

VZ_UI_StatsListBox::VZ_UI_StatsListBox(float x, float y, float w, float h)
    : VZ_UI_ListBox(x, y, w, h, nullptr, 0, nullptr)
{
}

void VZ_UI_StatsListBox::AddLine(const WCHAR* text)
{
    auto* row = new (std::nothrow) VZ_UI_ListBoxStatsElement();
    if (row == nullptr) return;
    row->SetText(text);
    row->userData = -1;
    row->value = 0;
    row->flags |= VZ_UI_ListBoxElement::kNotSelectable;
    // The label is measured from row->text after this call, not from the argument, because
    // upper-casing changes its width.
    if (AddElement(row) == nullptr) return;  // upper-cased by the list's style
    if (const WCHAR* tab = FindTab(row->text)) {
        const std::u16string label(row->text, static_cast<size_t>(tab - row->text));
        const float text =
            label.empty() ? 0.0f : VZ_Rendering::GetTextWidth(label.c_str(), row->VGetFont(), 1.0f, 0.0f);
        const float width = text + kLabelGap * UI::ScreenWidth();
        // Only a wider label causes a new layout. The width is stored first, so a row measured
        // during Layout already uses the new column.
        if (width > m_fLabelWidth) {
            m_fLabelWidth = width;
            Layout();
        }
    }
}

void VZ_UI_StatsListBox::FillFromStats(const VZ_PlayerDataStats& stats)
{
    Clear();
    std::vector<std::u16string> lines;
    stats.FillTextList(lines, &FormatStatsDistance);
    for (const std::u16string& line : lines) AddLine(line.c_str());
}

// The load comes before FillFromStats clears the rows, so a failure leaves the old ones standing.
bool VZ_UI_StatsListBox::FillFromPlayerFile(const WCHAR* path)
{
    VZ_PlayerProfile profile;
    if (!VZ_PlayerProfile::LoadStats(profile, path)) return false;
    FillFromStats(profile.Stats);
    return true;
}

// Units of 1 mean metres and any other value yards: 100 metres gives "100.0 m" or "109.4 yds". The
// unnamed argument is there for FillTextList, which takes this function as its formatter.
std::u16string FormatStatsDistance(float metres, int)
{
    if (GetGameOptions().m_iUnits == 1) return Platform::FormatWide(u"%.1f m", metres);
    return Platform::FormatWide(u"%.1f yds", metres * 1.0936133f);
}

}  // namespace VZR
