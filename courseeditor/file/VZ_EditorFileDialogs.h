// The dialogs around the course file in the editor:
//
//   VZ_UI_PublishDlg               before a publish: the largest texture size in the package
//                                  (256, 512 at first, 1024) and the course type (All Clubs 0,
//                                  Putter Only 2; the pitch-and-putt type 1 is never offered)
//   VZ_UI_EditorCoursePublishDlg   the bar shown while the package is written, with its percent
//   VZ_UI_EditorCourseLoadDlg      the bar shown while the editor reads a course
//   VZ_UI_EditDetailsDlg           the course's name, author and description (OK only)
//
// The progress dialogs are course load progress: give one to VZ_BaseWorld::SetLoadProgress.
// Each stage step can run one modal frame so that the bar moves while the main thread works.
// Main thread only.
#pragma once

#include "VZTypes.h"
#include "terrain/VZ_LoadProgress.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

namespace VZR {
class VZ_Course2;

class VZ_UI_PublishDlg : public VZ_UI_DlgOkCancel {
public:
    VZ_UI_PublishDlg();
    // 256, 512 or 1024 by the first ticked size; 256 with none.
    int GetTextureSize() const;
    // 0, 1 or 2 by the first ticked type; 0 with none.
    int GetCourseType() const;
    // Ticks one option of a group as a click would.
    void ChooseTextureSize(int iIndex);
    void ChooseCourseType(int iType);

    int m_aiSizes[3] = {};
    int m_aiTypes[3] = {};

private:
    class VZ_UI_RadioButtons* m_pxSizes = nullptr;  // children
    class VZ_UI_RadioButtons* m_pxTypes = nullptr;
};

// What both progress dialogs share: the title over a framed bar whose fill runs from black to
// a grey as bright as the progress.
class VZ_UI_EditorCourseProgressDlg : public VZ_UI_BaseLoadingDlg, public VZ_LoadProgress {
public:
    struct Fill {
        float x, y, w, h;
        DWORD dwRight;  // the right corners' colour; the left ones are black
    };
    // The fill inside a bar of width bw at (bx, by) for the progress p with frame width f.
    static Fill FillFor(float bx, float by, float bw, float bh, float f, float p);
    // The percentage the publish bar reads.
    static int PercentOf(float p) { return static_cast<int>(p * 100.0f); }

    VZ_UI_EditorCourseProgressDlg(int iTitleId, float fBarTop, bool bPercent);
    void VDraw(int active, int layer) override;
    // One modal frame so the bar moves (only while on the modal stack): the first step's, then
    // one when the percentage moved, at most ten a second.
    void VDrawProgress(int done, int steps) override;
    void BeginStage(int steps) override { VZ_UI_BaseLoadingDlg::BeginStage(steps); }
    void SetMessage(const char* text) override { VZ_UI_BaseLoadingDlg::SetMessage(text); }
    void EndStage() override { VZ_UI_BaseLoadingDlg::EndStage(); }
    void SetProgress(float p) { progress = p; }
    // Pushed and one frame shown; Close takes it off again.
    void Show();
    void Close();
    int GetFrames() const { return m_iFrames; }
    static constexpr float kMinRedrawSeconds = 0.1f;
    // Tests show a frame on every change of the percentage.
    void SetMinRedrawSeconds(float seconds) { m_fMinRedrawSeconds = seconds; }

private:
    int m_iTitleId;
    float m_fBarTop;  // fraction of the dialog's height
    bool m_bPercent;
    bool m_bShown = false;
    int m_iFrames = 0;
    int m_iLastPercent = -1;
    INT64 m_iLastFrame = 0;  // performance-counter stamp
    float m_fMinRedrawSeconds = kMinRedrawSeconds;
};

class VZ_UI_EditorCoursePublishDlg : public VZ_UI_EditorCourseProgressDlg {
public:
    VZ_UI_EditorCoursePublishDlg() : VZ_UI_EditorCourseProgressDlg(276, 0.65f, true) {}
};

class VZ_UI_EditorCourseLoadDlg : public VZ_UI_EditorCourseProgressDlg {
public:
    VZ_UI_EditorCourseLoadDlg() : VZ_UI_EditorCourseProgressDlg(277, 0.55f, false) {}
};

class VZ_UI_EditDetailsDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_EditDetailsDlg(VZ_Course2& xCourse);
    int VOnOk() override;

    WCHAR m_acName[128] = {};
    WCHAR m_acAuthor[128] = {};
    WCHAR m_acDescription[256] = {};

private:
    VZ_Course2& m_xCourse;
};
}  // namespace VZR
