// VZ_UI_BaseLoadingDlg: the base of every progress display. A loader begins a stage of n
// steps, steps it (optionally with a message), and ends it; stages nest, and a stage begun
// inside one step of its parent fills exactly that step's share of the bar. The one progress
// value runs from 0 to 1. Every redrawEvery steps the derived dialog is asked to draw
// (VDrawProgress); the base draws nothing there.
//
// A stage of 0 steps counts as one step, so an empty task still moves the bar and nothing
// divides by zero. Stages left when the dialog is destroyed go with it. Main thread only.
#pragma once

#include <vector>

#include "ui/widgets/VZ_UI_Dialog.h"

namespace VZR {

struct VZ_UI_ProgressStage {
    int steps = 1;
    int done = 0;
    int redrawEvery = 1;
    float stepSize = 1.0f;  // share of the whole bar one step covers
    float start = 0.0f, end = 1.0f;
};

class VZ_UI_BaseLoadingDlg : public VZ_UI_Dialog {
public:
    static constexpr int kMessageCapacity = 1024;

    VZ_UI_BaseLoadingDlg(float x, float y, float w, float h, const WCHAR* title, uint32_t style);
    explicit VZ_UI_BaseLoadingDlg(const VZ_UI_DialogTemplate& dialogTemplate);

    // Redraw of the derived dialog after `done` of `steps` steps.
    virtual void VDrawProgress(int done, int steps) {}

    void BeginStage(int steps);
    void Step();
    // At most 1023 characters, then Step; the message lasts for that step's redraw.
    void SetMessage(const char* text);
    void SetRedrawInterval(int n);
    void EndStage();

    float GetProgress() const { return progress; }
    const char* GetMessage() const { return message; }
    size_t GetStageDepth() const { return stages.size(); }

protected:
    std::vector<VZ_UI_ProgressStage> stages;  // the last is current
    char message[kMessageCapacity] = {};
    float progress = 0.0f;
};

}  // namespace VZR
