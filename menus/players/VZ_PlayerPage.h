// What the four pages of the player editor share: the profile being created or edited with its
// picture texture and the default-player flag (VZ_PlayerEditData, owned by the editor's state
// and lent to each page), and the page base (VZ_PlayerPage) with the layout helpers the pages
// build their widgets with (fractions of the screen's width W and height H).
//
// A page copies what it shows out of the profile when it is built and writes it back when it
// is destroyed, so the profile is complete whenever the editor saves it. Main thread only.
#pragma once

#include "VZTypes.h"
#include "menus/VZ_MenuScreenFamilies.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_UI_Button;
class VZ_UI_StaticText;
class VZ_UI_StickyButton;
class VZ_UI_TickItem;

struct VZ_PlayerEditData {
    VZ_PlayerEditData() = default;
    ~VZ_PlayerEditData() { ReleasePicture(); }
    VZ_PlayerEditData(const VZ_PlayerEditData&) = delete;
    VZ_PlayerEditData& operator=(const VZ_PlayerEditData&) = delete;

    // A fresh profile with the default picture, not the default player.
    void Reset();
    // The profile of an existing player file with its picture; false (profile reset) when it
    // does not load. Sets the default flag when the file is the default player's.
    bool LoadFile(const WCHAR* path);
    void ReleasePicture();
    // "Sys\Players" holds no player file at all.
    static bool NoPlayerFiles();
    // The file name and extension of a path equals the options' default player, ignoring case.
    static bool IsDefaultPlayerFile(const WCHAR* path);

    VZ_PlayerProfile m_xEditProfile;
    IDirect3DTexture9* m_pxPicture = nullptr;  // owned; made from the profile's picture bytes
    int m_bEditingDefaultPlayer = 0;
    int m_iEditMode = 0;  // 1 editing an existing file, 0 creating a player
};

class VZ_PlayerPage : public VZ_BaseCreateEditPlayerScreen {
public:
    enum Page : int { kPersonal = 0, kAppearance = 1, kEquipment = 2, kCameras = 3 };

    VZ_PlayerEditData& GetEditData() const { return m_xEdit; }

protected:
    VZ_PlayerPage(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit, int pageNumber);

    // Widgets placed by fractions of the screen, added as children.
    VZ_UI_StaticText* Caption(int textId, float x, float y, float w, float h, int font = 3, uint32_t style = 0,
                              DWORD colour = 0);
    VZ_UI_StickyButton* Sticky(int textId, float x, float y, float w, float h, int* bound, VZ_UI_Callback callback,
                               int argument, int font = 2);
    VZ_UI_Button* Button(int textId, float x, float y, float w, float h, VZ_UI_Callback callback, int argument,
                         int font = 2);
    VZ_UI_TickItem* Tick(int textId, float x, float y, float w, float h, int* bound, int font = 3);

    static float W();
    static float H();
    // The captions' colour: the UI colour 0 at full alpha.
    static DWORD CaptionColour();

    VZ_PlayerEditData& m_xEdit;
    VZ_MenuScreenFolders m_xFolders;
};

}  // namespace VZR
