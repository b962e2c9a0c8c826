// The nested progress stages of a loading dialog, as the loaders of course data see them.
//
// The course adapts its loading dialog (VZ_UI_BaseLoadingDlg) to this interface and passes it
// to the terrain readers and mesh builders; they call it only when one is given. A stage of n
// steps is pushed by BeginStage, each SetMessage shows its text and advances one step, and
// EndStage pops the stage. A long step that cannot be counted in steps calls KeepShowing
// between its parts, so that the dialog can redraw (its bar standing) while it runs. Thread:
// main thread, inside the course's load.
#pragma once

namespace VZR {
class VZ_LoadProgress {
public:
    virtual ~VZ_LoadProgress() = default;
    virtual void BeginStage(int iSteps) = 0;
    virtual void SetMessage(const char* pszMessage) = 0;
    virtual void EndStage() = 0;
    // Between the parts of a long step: a redraw without a step, when the dialog has stood
    // still a while.
    virtual void KeepShowing() {}
};
}  // namespace VZR
