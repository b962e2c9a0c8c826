// The blueprint tool: VZ_UI_BlueprintDlg edits the program's blueprint live (picture, offset,
// size, turn, transparency) and puts everything back on Cancel; the course keeps the settings in
// its blueprint record, copied into the live blueprint when a mode that shows it is entered and
// back when the dialog closes.
//
// Built on the caller's stack and run modally. Main thread.
#pragma once

#include <string>

#include "course/VZ_CourseRecords.h"
#include "editor/VZ_BluePrint.h"
#include "foundation/VZ_AABB.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_Course2;
class VZ_Texture;

void BluePrintFromRecord(const BluePrintPayload& xRecord, VZ_BluePrintSettings& xSettings);
void BluePrintToRecord(const VZ_BluePrintSettings& xSettings, BluePrintPayload& xRecord);

class VZ_UI_BlueprintDlg : public VZ_UI_DlgOkCancel {
public:
    // Sliders: offset X and Z, dimensions X and Z, rotation (degrees), transparency (percent).
    enum Slider { kOffsetX, kOffsetZ, kDimensionX, kDimensionZ, kRotation, kTransparency, kSliders };
    // Extents used for a course without a boundary.
    static constexpr float kDefaultExtent = 1000.0f;

    // xCourseBox: the course's box (empty without a course); sFolder: the textures folder the
    // chooser browses.
    VZ_UI_BlueprintDlg(VZ_BluePrint& xLive, const VZ_AABB& xCourseBox, std::u16string sFolder);
    ~VZ_UI_BlueprintDlg() override;

    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VOnCancel() override;

    // The picture from the textures folder as the preview and the live blueprint's, the size
    // ranges fitted to its shape.
    void SetTexture(const WCHAR* szName);
    // Writes the controls into the live blueprint (every frame a control is worked), keeping the
    // picture's shape when the aspect lock is ticked.
    void ApplyControls();

    VZ_UI_SliderValue m_axSliders[kSliders];
    int m_iEnabled = 0;
    int m_iLockAspect = 1;
    VZ_Texture* GetPreview() const { return m_pxPreview; }

private:
    static int OnChange(int, void* pData, int);
    void ReleasePreview();

    VZ_BluePrint& m_xLive;
    VZ_BluePrintSettings m_xSaved;
    float m_fCourseWidth, m_fCourseDepth;
    std::u16string m_sFolder;
    VZ_Texture* m_pxPreview = nullptr;
    WCHAR m_szPreview[260] = {};
    float m_fLastWidth = 0.0f, m_fLastDepth = 0.0f;
};

// A mode that shows the blueprint begins: the course's settings into the live blueprint, its
// rectangle and picture made. Leaving gives the device objects back.
void EnterBlueprintMode(VZ_BluePrint& xLive, const VZ_Course2* pxCourse);
void LeaveBlueprintMode(VZ_BluePrint& xLive);

// Runs the dialog modally over the live blueprint; the course's record then holds the result
// (the new settings on OK, the old ones on Cancel).
void OpenBlueprintDialog(VZ_BluePrint& xLive, VZ_Course2* pxCourse);
}  // namespace VZR
