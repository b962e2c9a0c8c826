// VZ_UI_PlayerListBox: the list of players of the player screens, the set-up's player choice
// and the network lobby. A row (VZ_UI_ListBoxPlayerElement) shows the player's picture in a
// black frame and the name, with "Default Player" under the default player's name. Rows come
// from player files on disk, from computer players of a set-up, and from network players
// announced by the game client. The default player comes first, the rest by name ignoring case.
//
// The list owns its rows; a row owns its picture texture. Owned by its screen. Main thread.
#pragma once

#include "VZTypes.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {

class VZ_UI_PlayerListBox;
class VZ_Zorvik2Client;
struct VZ_NetPlayerInfo;

class VZ_UI_ListBoxPlayerElement : public VZ_UI_ListBoxElement {
public:
    explicit VZ_UI_ListBoxPlayerElement(VZ_UI_PlayerListBox* list);
    ~VZ_UI_ListBoxPlayerElement() override;

    float VGetWidth() const override;
    float VGetHeight() const override;
    int VGetFont() const override { return 2; }
    void VDraw(float x, float y, int layer, int hot) override;

    // Reads the row file's name and picture again; false (row unchanged) when it cannot.
    bool RefreshFromFile();
    // Never for a network row; else the row file's name and extension is the default player's
    // file name, ignoring case.
    bool IsDefaultPlayer() const;
    void MakeDefaultPlayer() const;
    void SetDefaultPicture();
    void LoadPictureFromFile();
    // False (no picture) when the bytes are refused or do not decode.
    bool SetPictureFromMemory(const BYTE* data, size_t size);
    // The row's file name and extension ("ANN_00000.PLR").
    std::u16string FileName() const;

    int m_iHuman = 1;
    WCHAR m_szPath[MAX_PATH] = {};
    IDirect3DTexture9* m_pxPicture = nullptr;  // owned
    int m_iDefaultPicture = 1;
    DWORD m_uNetworkKey = 0;
    // Set when a network player's picture arrived but did not decode: the row stops asking.
    int m_iPictureFailed = 0;
    VZ_ComputerPlayer m_xComputer;
};

class VZ_UI_PlayerListBox : public VZ_UI_ListBox {
public:
    using VZ_UI_ListBox::VZ_UI_ListBox;

    // The default player first, then by name ignoring case (the comparison given is not used).
    void VSort(Compare compare) override;
    void Sort() { VSort(nullptr); }

    // Every "*.PLR" of "Sys\Players" whose personal record reads, sorted.
    void FillFromPlayerFiles();
    // A row for the player file; null (nothing added) when its personal record cannot be read.
    VZ_UI_ListBoxPlayerElement* AddPlayerFile(const WCHAR* path);
    VZ_UI_ListBoxPlayerElement* AddLocalPlayer(const VZ_ComputerPlayer& player);
    VZ_UI_ListBoxPlayerElement* AddPlayer(const VZ_NetPlayerInfo& player);
    void RemovePlayer(DWORD key);
    // Pictures of network rows that still show the default one, from the client.
    void RefreshFromClient(VZ_Zorvik2Client* client);
    VZ_UI_ListBoxPlayerElement* FindRowByFile(const WCHAR* path) const;
    VZ_UI_ListBoxPlayerElement* GetPlayerRow(size_t i) const;
    VZ_UI_ListBoxPlayerElement* GetSelectedPlayer() const;
};

}  // namespace VZR
