// VZ_UI_StatsListBox: a player's career statistics as two aligned columns, labels right-aligned
// on the left and values on the right. Lines arrive as "label<TAB>value" (lines without a tab
// are drawn whole). The label column is as wide as the widest label seen plus a small gap and
// never shrinks, so refilling the list for another player keeps the columns still. Rows are
// never selectable.
//
// Owned by its screen. Main thread only.
#pragma once

#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {

class VZ_PlayerDataStats;
class VZ_UI_StatsListBox;

class VZ_UI_ListBoxStatsElement : public VZ_UI_ListBoxElement {
public:
    float VGetWidth() const override;
    int VGetFont() const override { return 2; }
    void VDraw(float x, float y, int layer, int hot) override;
};

class VZ_UI_StatsListBox : public VZ_UI_ListBox {
public:
    static constexpr float kLabelGap = 0.009765625f;  // of W

    VZ_UI_StatsListBox(float x, float y, float w, float h);

    void AddLine(const WCHAR* text);
    void FillFromStats(const VZ_PlayerDataStats& stats);
    // False (list unchanged) when the file's statistics cannot be read.
    bool FillFromPlayerFile(const WCHAR* path);
    float GetLabelWidth() const { return m_fLabelWidth; }

private:
    float m_fLabelWidth = 0.0f;  // pixels
};

// "12.3 yds" or "11.2 m" by the options' units.
std::u16string FormatStatsDistance(float metres, int flags);

}  // namespace VZR
