// The placement hot keys of the Surface mode: the keys "1" to "9" and "0" each hold an object
// file (a 3D model or a tree model, relative to the objects folder); letting go of the key
// places it under the mouse, with a random scale in the key's range and a random turn when the
// key is randomised.
//
// VZ_HotKeyTable: the ten entries (entry i is the key labelled (i + 1) mod 10), kept for the
// whole run and never saved: empty, randomised, scale 0.1 to 2.0 at the start.
// VZ_HotKeyContext: the editor's access to the table (none before the editor is first
// entered: the getters give none, 0 or 1.0 and the setters do nothing) and to the open panel.
//
// Main thread only.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR {
class VZ_UI_HotKeyAssignments;

struct VZ_HotKeyTable {
    static constexpr int kKeys = 10;
    static constexpr size_t kNameCapacity = 260;

    VZ_HotKeyTable();

    // Edited in place by the hot-key dialog's boxes; a typed name is checked when it places.
    WCHAR m_aszObjectFile[kKeys][kNameCapacity] = {};
    int m_aiRandomised[kKeys];
    WCHAR* GetFileBuffer(int i) { return m_aszObjectFile[i]; }
    float m_afMinScale[kKeys];
    float m_afMaxScale[kKeys];
};

class VZ_HotKeyContext {
public:
    void SetTable(VZ_HotKeyTable* pxTable) { m_pxTable = pxTable; }
    VZ_HotKeyTable* GetTable() const { return m_pxTable; }

    // Only a relative name inside the objects folder is kept (at most 260 characters); the open
    // panel shows the new object.
    void SetObjectFile(int i, const std::u16string& sFile);
    const char16_t* GetObjectFile(int i) const;
    int IsRandomised(int i) const;
    int* GetRandomisedFlag(int i);
    void SetScaleRange(int i, float fMinimum, float fMaximum);
    float GetMinScale(int i) const;
    float GetMaxScale(int i) const;

    // The open panel, set and cleared by the panel itself.
    VZ_UI_HotKeyAssignments* m_pxPanel = nullptr;

private:
    VZ_HotKeyTable* m_pxTable = nullptr;
};

// The entry of a key label (1..9, 0) and back.
inline int HotKeyEntryOfLabel(int iLabel)
{
    return (iLabel + 9) % 10;
}
inline int HotKeyLabelOfEntry(int i)
{
    return (i + 1) % 10;
}
// Whether a name stays inside the folder it is relative to: not empty, no root, drive or ".."
// part.
bool IsRelativeInsideFolder(const std::u16string& sName);
}  // namespace VZR
