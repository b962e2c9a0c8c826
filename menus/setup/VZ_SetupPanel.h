// What the set-up panels share: the screen they lay out on (fractions of the back buffer), rows
// of sticky buttons bound to a group of flags of which exactly one is set, and the page whose
// Next button a panel shows and hides.
//
// The panels are plain objects owned by their page; the widgets they make are the page's
// children and are deleted with it. Main thread only.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_UI_Item;
class VZ_UI_StickyButton;
class VZ_BaseMenuScreen;

// The common face of the four panels: a page draws its panel each frame and deletes it (which
// commits its choices) before the page's own destructor runs.
class VZ_SetupPanelBase {
public:
    VZ_SetupPanelBase() = default;
    virtual ~VZ_SetupPanelBase() = default;
    VZ_SetupPanelBase(const VZ_SetupPanelBase&) = delete;
    VZ_SetupPanelBase& operator=(const VZ_SetupPanelBase&) = delete;
    virtual void VDrawContents(int active, int layer) = 0;
};

namespace Setup {

// The back buffer's width and height in pixels.
float ScreenW();
float ScreenH();

// A position rounded down less half a pixel (list boxes sit on pixel centres).
inline float ListPos(float v)
{
    return static_cast<float>(static_cast<int>(v)) - 0.5f;
}

inline float Floor(float v)
{
    return static_cast<float>(static_cast<int>(v));
}

// The position of the first non-zero flag, 0 when none is set.
int FirstSet(const int* flags, int count);
// Clears the group and sets the flag of index (the first when index is out of range).
void SetOnly(int* flags, int count, int index);

// A sticky button in font 2 bound to flag, calling back with its argument; added to the page.
VZ_UI_StickyButton* AddStickyButton(VZ_BaseMenuScreen& page, float x, float y, float w, float h, const WCHAR* text,
                                    int* flag, int (*callback)(int, void*, int), void* data, int argument);
// A static caption in font 3 of UI colour 0; added to the page.
VZ_UI_Item* AddCaption(VZ_BaseMenuScreen& page, float x, float y, float w, float h, int textId);

void ShowNext(VZ_BaseMenuScreen* page, bool shown);
bool IsNextShown(const VZ_BaseMenuScreen* page);

}  // namespace Setup
}  // namespace VZR
