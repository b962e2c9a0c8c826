/*
 * Turns nested, counted stages into one progress value. BeginStage pushes a record that starts at
 * the current progress and spans one step of the stage below it, Step moves progress within the
 * top record, and EndStage pops it.
 */
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

#include <algorithm>
#include <cstring>

namespace VZR {

VZ_UI_BaseLoadingDlg::VZ_UI_BaseLoadingDlg(float px, float py, float pw, float ph, const WCHAR* title,
                                           uint32_t dialogStyle)
    : VZ_UI_Dialog(px, py, pw, ph, title, dialogStyle)
{
}

VZ_UI_BaseLoadingDlg::VZ_UI_BaseLoadingDlg(const VZ_UI_DialogTemplate& dialogTemplate) : VZ_UI_Dialog(dialogTemplate) {}

void VZ_UI_BaseLoadingDlg::BeginStage(int steps)
{
    // After BeginStage(4) a step covers 0.25, so a stage of 2 begun inside it spans 0.25 and its
    // steps cover 0.125 each.
    const float span = stages.empty() ? 1.0f : stages.back().stepSize;
    VZ_UI_ProgressStage stage;
    stage.steps = std::max(steps, 1);
    stage.stepSize = span / static_cast<float>(stage.steps);
    stage.start = progress;
    stage.end = progress + span;
    stages.push_back(stage);
}

void VZ_UI_BaseLoadingDlg::Step()
{
    if (stages.empty()) return;
    VZ_UI_ProgressStage& stage = stages.back();
    if (stage.done < stage.steps) {
        ++stage.done;
        const float t = std::clamp(static_cast<float>(stage.done) / static_cast<float>(stage.steps), 0.0f, 1.0f);
        progress = std::clamp(stage.start + (stage.end - stage.start) * t, 0.0f, 1.0f);
        if (stage.done % stage.redrawEvery == 0) VDrawProgress(stage.done, stage.steps);
    }
    // Cleared only after the redraw above, which may read the message.
    message[0] = 0;
}

void VZ_UI_BaseLoadingDlg::SetMessage(const char* text)
{
    const size_t n = text != nullptr ? std::min(std::strlen(text), static_cast<size_t>(kMessageCapacity - 1)) : 0;
    if (n > 0) std::memcpy(message, text, n);
    message[n] = 0;
    Step();
}

void VZ_UI_BaseLoadingDlg::SetRedrawInterval(int n)
{
    if (!stages.empty()) stages.back().redrawEvery = std::max(n, 1);
}

void VZ_UI_BaseLoadingDlg::EndStage()
{
    if (stages.empty()) return;
    // Jumps to the stage's end even when steps were left undone.
    progress = std::clamp(stages.back().end, 0.0f, 1.0f);
    stages.pop_back();
}

}  // namespace VZR
