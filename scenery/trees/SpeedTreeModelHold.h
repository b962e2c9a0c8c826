// SpeedTreeModelHold: a claim on a tree model by something that shows it without planting it
// (a chooser's preview, the hot-key panel's panes, a brush's chosen tree). The engine's purge
// of unused models passes over a model while any hold names it; the engine's shutdown frees it
// all the same, so a holder must not outlive the engine's models (the editor's dialogs live
// inside one course's editing).
//
// The count is kept by address beside the model, not in it: a hold let go after its model was
// freed touches nothing. Behaves as the model pointer (null for none). Main thread only.
#pragma once

namespace VZR {

class SpeedTreeObject;

class SpeedTreeModelHold {
public:
    SpeedTreeModelHold() = default;
    SpeedTreeModelHold(SpeedTreeObject* pxModel) { Set(pxModel); }  // NOLINT: stands for the pointer
    SpeedTreeModelHold(const SpeedTreeModelHold& x) { Set(x.m_pxModel); }
    SpeedTreeModelHold& operator=(const SpeedTreeModelHold& x)
    {
        Set(x.m_pxModel);
        return *this;
    }
    SpeedTreeModelHold& operator=(SpeedTreeObject* pxModel)
    {
        Set(pxModel);
        return *this;
    }
    ~SpeedTreeModelHold() { Set(nullptr); }

    SpeedTreeObject* Get() const { return m_pxModel; }
    operator SpeedTreeObject*() const { return m_pxModel; }  // NOLINT: stands for the pointer
    SpeedTreeObject* operator->() const { return m_pxModel; }

    // Whether any hold names the model.
    static bool IsHeld(const SpeedTreeObject* pxModel);

private:
    void Set(SpeedTreeObject* pxModel);
    SpeedTreeObject* m_pxModel = nullptr;
};

}  // namespace VZR
