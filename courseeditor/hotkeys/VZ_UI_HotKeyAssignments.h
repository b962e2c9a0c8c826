// VZ_UI_HotKeyAssignments: the panel "Hot Key Assignments. Press F2 to change." along the top
// of the screen while the editor's View > Hot Keys is ticked: ten panes labelled "1" to "9"
// and "0", each with its key's object turning. Only its title takes the mouse: clicks elsewhere
// pass through to the editor. It is drawn behind modal dialogs, so a changed key shows at once.
//
// The previews are objects of no registry, hidden so that only the panel draws them; a tree
// key shows the tree engine's model. Owned by
// whoever shows it (SyncHotKeyPanel); main thread only.
#pragma once

#include "courseeditor/dialogs/VZ_ObjectPreviewPane.h"
#include "courseeditor/hotkeys/VZ_HotKeyTable.h"
#include "scenery/trees/SpeedTreeModelHold.h"
#include "ui/widgets/VZ_UI_Dialog.h"

namespace VZR {
class SpeedTreeObject;
class VZ_Obj3D;

class VZ_UI_HotKeyAssignments : public VZ_UI_Dialog {
public:
    static constexpr int kLayer = 85;

    explicit VZ_UI_HotKeyAssignments(VZ_HotKeyContext& xKeys);
    ~VZ_UI_HotKeyAssignments() override;

    void VDraw(int active, int layer) override;
    int VUpdate() override;
    // Loads each key's object again (keys whose file is empty keep what they had).
    void RefreshPreviews();
    VZ_Obj3D* GetPreview(int i) const { return m_apxPreviews[i]; }
    SpeedTreeObject* GetPreviewTree(int i) const { return m_apxTrees[i]; }
    // Pane i in pixels.
    VZ_PreviewPane GetPane(int i) const;

private:
    VZ_HotKeyContext& m_xKeys;
    VZ_Obj3D* m_apxPreviews[VZ_HotKeyTable::kKeys] = {};
    SpeedTreeModelHold m_apxTrees[VZ_HotKeyTable::kKeys];  // held while the panes show them
};

// Opens the panel (added to the interface) or closes it (removed and deleted) as bShow says.
void SyncHotKeyPanel(VZ_HotKeyContext& xKeys, bool bShow);
}  // namespace VZR
