// The Surface mode's measuring aids: VZ_EditorGrid, a net of thin lines over the whole course
// plan at a chosen spacing, drawn over everything; VZ_TapeMeasure, a press-drag-release straight
// line on the ground plane whose length shows at its middle; VZ_UI_GridDlg, the grid's dialog.
//
// Lengths are metres inside; the options' Units choose what the user sees (metres, or yards).
// The grid and the tape live in the Surface mode object, never in the course: nothing of them is
// saved. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"
#include "ui/core/VZ_UI_Item.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"

namespace VZR {
class VZ_Course2;
class VZ_Hybrid;
struct VZ_EditorContext;

constexpr float kMetresPerYard = 0.9144f;
constexpr float kYardsPerMetre = 1.09361f;

// True when the options show metres.
bool IsEditorMetric();
// 10 m in metres, else ten yards.
float GetDefaultGridSpacing();
// True for a box with a real extent on the plan: the empty box's 1e30 corners are none.
bool HasPlanExtent(const VZ_AABB& b);
// Thin lines of one colour (its alpha blends) from points held in memory, over everything:
// no device buffers, so nothing a device reset must rebuild. iPrimitive is D3DPT_LINELIST or
// D3DPT_LINESTRIP.
void DrawEditorLines(int iPrimitive, const VZ_Vector3* pvPoints, UINT uPointCount, DWORD dwColour);
// A short white label centred on a screen point, the editor's measurements and hole numbers.
void DrawEditorLabel(float fX, float fY, const WCHAR* pszText);

class VZ_EditorGrid {
public:
    // Lines per direction at most: a finer grid over a big course is refused, not truncated.
    static constexpr int kMaxLinesPerAxis = 20001;
    static constexpr float kHeight = 0.02f;
    static constexpr DWORD kColour = 0x801ee68a;

    VZ_EditorGrid() = default;
    // Spacing in metres (0: the default, ten metres or ten yards by the options' Units). A
    // course without bounds gets no lines.
    void Build(float fSpacing, const VZ_Course2* pxCourse);
    // Built again at the spacing chosen, or at the default of the Units as they are now.
    void Rebuild(const VZ_Course2* pxCourse) { Build(m_bSpacingChosen ? m_fSpacing : 0.0f, pxCourse); }
    void Release();
    void RebuildIfCourseChanged(const VZ_Course2* pxCourse);
    void Render(const VZ_Course2* pxCourse);
    // The spacing in the unit the user sees.
    float GetDisplaySpacing() const;
    // The course's box (the boundary's points); empty without a boundary.
    static VZ_AABB CourseBounds(const VZ_Course2* pxCourse);

    bool IsBuilt() const { return m_bBuilt; }
    // Segment ends, two per line, in drawing order: the lines of constant x first.
    const std::vector<VZ_Vector3>& GetSegments() const { return m_avSegments; }

    int m_iEnabled = 0;
    float m_fSpacing = 0.0f;
    bool m_bSpacingChosen = false;  // false while the spacing is the default

private:
    std::vector<VZ_Vector3> m_avSegments;
    bool m_bBuilt = false;
    VZ_AABB m_xBounds;  // what the lines were built for
};

class VZ_TapeMeasure : public VZ_UI_Item {
public:
    // The default distance text flags: unit name, short, precision from the size.
    static constexpr int kLabelFlags = 0x13;

    explicit VZ_TapeMeasure(const VZ_EditorContext* pxContext) : m_pxContext(pxContext) {}
    ~VZ_TapeMeasure() override;
    VZ_TapeMeasure(const VZ_TapeMeasure&) = delete;
    VZ_TapeMeasure& operator=(const VZ_TapeMeasure&) = delete;

    void VDraw(int active, int layer) override;
    // 1 when it used the mouse this frame.
    int VUpdate() override;
    // Deletes the line, clears the view word's tape tick and disarms.
    void Stop();

    // The straight length between the line's two points; 0 without a line.
    float GetLength() const;
    // The label as drawn, in the options' unit.
    std::u16string GetLabel() const;
    VZ_Hybrid* GetLine() const { return m_pxLine; }

    int m_iArmed = 0;
    int m_iHaveHit = 0;
    VZ_Vector3 m_vHit{0.0f, 0.0f, 0.0f};

private:
    // bAtPress: through where this frame's left press or release was made, not the cursor.
    bool MouseOnGround(VZ_Vector3& vPoint, bool bAtPress = false) const;
    // The tape's second end at the mouse's ground point (or the release's); none when it misses.
    void PlaceEnd(bool bAtRelease);

    const VZ_EditorContext* m_pxContext;
    VZ_Hybrid* m_pxLine = nullptr;  // owned
};

// The number requester for the spacing (in the user's unit, 1 to 100) with an "Enabled" tick.
class VZ_UI_GridDlg : public VZ_UI_NumberRequester {
public:
    VZ_UI_GridDlg(const VZ_UI_NumberRequesterDesc& xDescription, VZ_EditorGrid& xGrid);
    int m_iEnabled = 0;
};

// Runs the grid dialog modally; on OK sets the grid's enabled flag and builds it at the chosen
// spacing in metres. False on Cancel (nothing changes).
bool OpenGridDialog(VZ_EditorGrid& xGrid, const VZ_Course2* pxCourse);
}  // namespace VZR
