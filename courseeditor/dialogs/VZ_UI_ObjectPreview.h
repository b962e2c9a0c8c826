// VZ_UI_ObjectPreview: the object chooser, a file requester over the objects folder with the
// file under the selection turning in a preview pane below the list, beside a gauge of its
// height. It opens in the folder of the current object with that object's row scrolled into
// view and previewed but not selected, so OK needs a choice.
//
// A tree model (".VZM") is previewed through the tree engine, which keeps it. The previewed
// model holds one reference, given back (and the unused models purged) whenever
// another file is previewed and when the chooser closes. Built, run modally and destroyed by
// the caller. Main thread only.
#pragma once

#include "scenery/trees/SpeedTreeModelHold.h"
#include "ui/requesters/VZ_UI_PreviewRequester.h"

namespace VZR {
class SpeedTreeObject;
class VZ_Obj3D;

class VZ_UI_ObjectPreview : public VZ_UI_PreviewRequester {
public:
    // sCurrent: the current object relative to the root (may be null or empty).
    VZ_UI_ObjectPreview(const FileList& xList, const WCHAR* pszCurrent);
    ~VZ_UI_ObjectPreview() override;

    void VDraw(int active, int layer) override;
    void VLoadPreview(const WCHAR* pszPath) override;
    void VReleasePreview() override;

    // The previewed object standing at the origin (none while nothing loads).
    VZ_Obj3D* GetPreview() const { return m_pxPreview; }
    // The previewed tree model (none unless a tree is under the selection).
    SpeedTreeObject* GetPreviewTree() const { return m_pxTree; }
    // The pane in pixels.
    void GetPaneRect(float afOut[4]) const;

private:
    VZ_Obj3D* m_pxPreview = nullptr;
    SpeedTreeModelHold m_pxTree;  // held while previewed
};
}  // namespace VZR
