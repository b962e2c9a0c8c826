/*
 * Builds the rows of a player list from player files, computer players and network players, then
 * orders, finds and draws them. AddPlayerFile, AddLocalPlayer and AddPlayer follow one path: make
 * a row, copy a bounded name, give it a picture and hand it to AddElement. None of them sorts, so
 * a caller adding single rows must call Sort itself; FillFromPlayerFiles does so once at its end.
 * A row's m_szPath, m_uNetworkKey and m_iHuman tell later code where it came from. Network rows
 * start with the default picture, and RefreshFromClient replaces it once the client has the real
 * one.
 */
#include "menus/players/VZ_UI_PlayerListBox.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "menus/players/VZ_PlayerPicture.h"
#include "net/game/VZ_NetPlayerInfo.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextRecord.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {

namespace {

// On a 1024 by 768 screen the picture is 40 by 50 pixels. kGap is used with both the width and the
// height: 4 pixels vertically there, about 5.3 horizontally.
constexpr float kPictureW = 0.0390625f;    // of W
constexpr float kPictureH = 0.065104164f;  // of H
constexpr float kGap = 0.0052083335f;
constexpr int kDefaultPlayerText = 1001062;

// Copies a name of at most `count` units and always ends it.
void CopyName(WCHAR* target, const WCHAR* source, size_t count)
{
    // The target needs count + 1 units, because a source that fills its field still gets a
    // terminator after it: 16 units go into a WCHAR[17].
    const size_t n = Platform::WideLengthBounded(source, count);
    std::copy_n(source, n, target);
    target[n] = 0;
}

}  // namespace

// --- Rows ------------------------------------------------------------------------------------

VZ_UI_ListBoxPlayerElement::VZ_UI_ListBoxPlayerElement(VZ_UI_PlayerListBox* list)
{
    owner = list;
}

VZ_UI_ListBoxPlayerElement::~VZ_UI_ListBoxPlayerElement()
{
    PlayerPicture::ReleasePicture(m_pxPicture);
}

float VZ_UI_ListBoxPlayerElement::VGetWidth() const
{
    return VZ_Rendering::GetTextWidth(text, VGetFont(), 1.0f, 0.0f) + (kGap + kPictureW) * UI::ScreenWidth();
}

float VZ_UI_ListBoxPlayerElement::VGetHeight() const
{
    // The picture with one gap above and one below: 50 + 2 * 4 = 58 pixels on a screen 768 high.
    return (kPictureH + 2.0f * kGap) * UI::ScreenHeight();
}

void VZ_UI_ListBoxPlayerElement::VDraw(float px, float py, int layer, int hot)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    const float pw = kPictureW * sw, ph = kPictureH * sh, picY = py + kGap * sh;
    // For a picture of 160 by 200 the four fractions come to 1, 1, 158 and 198 texels.
    PlayerPicture::Draw(m_pxPicture, px, picY, pw, ph, 0.00625f, 0.005f, 0.9875f, 0.99f, layer + 1);
    PlayerPicture::DrawFrame(px, picY, pw, ph, layer + 2);

    // kNoHighlight only stops the selected row from turning white; the row under the mouse still
    // does. A row without an owner can show its selection but never reacts to the mouse.
    const bool listHighlights = owner == nullptr || (owner->style & VZ_UI_ListBox::kNoHighlight) == 0;
    const bool underMouse =
        hot != 0 && owner != nullptr && owner->VHitTest() != 0 && UI_IsMouseInRect(px, py, owner->w, VGetHeight());
    const DWORD colour = (IsSelected() && listHighlights) || underMouse ? 0xFFFFFFFFu : 0xFF000000u;
    const float tx = px + (kPictureW + kGap) * sw;
    // Half the picture's height below the row's top: 25 pixels on a screen 768 high.
    const float middle = py + 0.032552082f * sh;
    const float sx = VZ_Rendering::GetTextScaleX(), sy = VZ_Rendering::GetTextScaleY();
    if (IsDefaultPlayer()) {
        const int uiFont = VZ_Rendering::GetDefaultFont();
        const float line = GetFontLineHeight(uiFont);
        // Two lines share the row, so the name moves up a quarter line and the label follows a
        // full line lower. With a line of 20 pixels they sit at middle - 5 and middle + 15.
        const float nameY = middle - 0.25f * line;
        VZ_Rendering::DrawText(nullptr, tx, nameY, colour, VZ_TextRecord::kVCentred, text, layer + 1, 0, VGetFont(), sx,
                               sy);
        VZ_Rendering::DrawText(nullptr, tx, nameY + line, colour, VZ_TextRecord::kVCentred,
                               GetUIString(kDefaultPlayerText), layer + 1, 0, 0, sx, sy);
    } else {
        VZ_Rendering::DrawText(nullptr, tx, middle, colour, VZ_TextRecord::kVCentred, text, layer + 1, 0, VGetFont(),
                               sx, sy);
    }
}

std::u16string VZ_UI_ListBoxPlayerElement::FileName() const
{
    WCHAR name[MAX_PATH] = {};
    GetFileNameFromPath(name, m_szPath);
    return name;
}

bool VZ_UI_ListBoxPlayerElement::IsDefaultPlayer() const
{
    // Rows without a file are ruled out before names are compared, so a computer row cannot match
    // whatever the setting holds.
    if (m_uNetworkKey != 0 || m_szPath[0] == 0) return false;
    return Platform::WideCompareNoCase(FileName().c_str(), GetGameOptions().m_szDefaultPlayer) == 0;
}

void VZ_UI_ListBoxPlayerElement::MakeDefaultPlayer() const
{
    // Only the option in memory changes. The list keeps its order until Sort runs, and nothing is
    // written to disk here.
    Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, FileName().c_str());
}

void VZ_UI_ListBoxPlayerElement::SetDefaultPicture()
{
    PlayerPicture::ReleasePicture(m_pxPicture);
    m_pxPicture = PlayerPicture::LoadDefaultPicture();
    // RefreshFromClient reads this flag: while it is 1, a network row keeps asking for its real
    // picture.
    m_iDefaultPicture = 1;
}

void VZ_UI_ListBoxPlayerElement::LoadPictureFromFile()
{
    PlayerPicture::ReleasePicture(m_pxPicture);
    m_pxPicture = PlayerPicture::LoadPictureTexture(m_szPath);
    // Cleared before the fallback below, since SetDefaultPicture sets it back to 1.
    m_iDefaultPicture = 0;
    // A file without a picture shows the default one rather than an empty black frame.
    if (m_pxPicture == nullptr) SetDefaultPicture();
}

bool VZ_UI_ListBoxPlayerElement::SetPictureFromMemory(const BYTE* data, size_t size)
{
    // The old picture goes before the new bytes are decoded, so a failure leaves the row with none
    // and the flag at 0. The caller must then call SetDefaultPicture, as RefreshFromClient does.
    PlayerPicture::ReleasePicture(m_pxPicture);
    m_pxPicture = PlayerPicture::CreateTexture(data, size);
    m_iDefaultPicture = 0;
    return m_pxPicture != nullptr;
}

bool VZ_UI_ListBoxPlayerElement::RefreshFromFile()
{
    VZ_FileStream stream;
    VZ_PlayerDataPersonal personal;
    // Both reads come before any change to the row, which is what keeps it intact on failure.
    if (!stream.OpenRead(m_szPath) || !VZ_PlayerProfile::ReadPersonal(&stream, personal)) return false;
    WCHAR name[17] = {};
    CopyName(name, personal.Name, 16);
    SetText(name);
    LoadPictureFromFile();
    // A new name can change the row's width, so the list is laid out again. Sorting is left to the
    // caller.
    if (owner != nullptr) owner->Layout();
    return true;
}

// --- The list --------------------------------------------------------------------------------

void VZ_UI_PlayerListBox::VSort(Compare)
{
    // The default player's row is looked up once, not in every comparison.
    const VZ_UI_ListBoxElement* first = nullptr;
    // The search stops at the first match, so at most one row is pinned to the top.
    for (size_t i = 0; i < rows.size() && first == nullptr; ++i)
        if (GetPlayerRow(i) != nullptr && GetPlayerRow(i)->IsDefaultPlayer()) first = rows[i];
    std::vector<VZ_UI_ListBoxElement*> sorted = rows;
    // Rows whose names differ only in case keep their earlier order. With C as the default player,
    // a, B, C becomes C, a, B.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [first](const VZ_UI_ListBoxElement* a, const VZ_UI_ListBoxElement* b) {
                         // Comparing the default row with itself must give false, or the ordering
                         // would break the rules std::stable_sort depends on.
                         if (a == first) return b != first;
                         if (b == first) return false;
                         return Platform::WideCompareNoCase(a->text, b->text) < 0;
                     });
    rows = sorted;
    // Each row stores its own position, which is out of date once the pointers have moved.
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->index = static_cast<int>(i);
}

void VZ_UI_PlayerListBox::FillFromPlayerFiles()
{
    Clear();
    const std::u16string folder = VZ_PlayerProfile::PlayersFolder();
    WCHAR pattern[MAX_PATH] = {};
    Platform::FormatWideBuffer(pattern, MAX_PATH, u"%s\\*.%s", folder.c_str(), u"PLR");
    std::vector<Platform::FolderEntry> entries;
    if (Platform::ListFolder(pattern, entries)) {
        for (const Platform::FolderEntry& entry : entries) {
            // The pattern matches folders too, such as one named "Folder.PLR".
            if (entry.isFolder) continue;
            WCHAR path[MAX_PATH] = {};
            Platform::FormatWideBuffer(path, MAX_PATH, u"%s\\%s", folder.c_str(), entry.name.c_str());
            // The result is ignored on purpose: an unreadable file adds no row and the loop goes
            // on.
            AddPlayerFile(path);
        }
    }
    Sort();
}

VZ_UI_ListBoxPlayerElement* VZ_UI_PlayerListBox::AddPlayerFile(const WCHAR* path)
{
    if (path == nullptr) return nullptr;
    VZ_FileStream stream;
    VZ_PlayerDataPersonal personal;
    if (!stream.OpenRead(path) || !VZ_PlayerProfile::ReadPersonal(&stream, personal)) return nullptr;
    stream.Close();
    auto* row = new (std::nothrow) VZ_UI_ListBoxPlayerElement(this);
    if (row == nullptr) return nullptr;
    WCHAR name[17] = {};
    CopyName(name, personal.Name, 16);
    row->SetText(name);
    // The path must be set before LoadPictureFromFile, which reads the picture from m_szPath.
    Platform::WideCopy(row->m_szPath, MAX_PATH, path);
    row->LoadPictureFromFile();
    AddElement(row);
    return row;
}

VZ_UI_ListBoxPlayerElement* VZ_UI_PlayerListBox::AddLocalPlayer(const VZ_ComputerPlayer& player)
{
    auto* row = new (std::nothrow) VZ_UI_ListBoxPlayerElement(this);
    if (row == nullptr) return nullptr;
    WCHAR name[17] = {};
    CopyName(name, player.Name, 16);
    row->SetText(name);
    // The whole record is kept in the row. Path and key stay empty, so IsDefaultPlayer is false
    // for it.
    row->m_xComputer = player;
    row->m_iHuman = 0;
    row->SetDefaultPicture();
    AddElement(row);
    return row;
}

VZ_UI_ListBoxPlayerElement* VZ_UI_PlayerListBox::AddPlayer(const VZ_NetPlayerInfo& player)
{
    auto* row = new (std::nothrow) VZ_UI_ListBoxPlayerElement(this);
    if (row == nullptr) return nullptr;
    // The peer's name field may be full without a terminator.
    WCHAR name[VZ_NetPlayerInfo::kNameChars + 1] = {};
    CopyName(name, player.m_szName, VZ_NetPlayerInfo::kNameChars);
    row->SetText(name);
    // The key marks the row as a network one. It must not be 0, the value that file and computer
    // rows carry.
    row->m_uNetworkKey = player.m_uPlayerID;
    row->SetDefaultPicture();
    AddElement(row);
    return row;
}

void VZ_UI_PlayerListBox::RemovePlayer(DWORD key)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        VZ_UI_ListBoxPlayerElement* row = GetPlayerRow(i);
        if (row != nullptr && row->m_uNetworkKey == key) {
            // Removing a row changes the array being walked, so the loop ends at once. Pass only a
            // real network key: 0 would match the first file or computer row.
            RemoveRow(row);
            return;
        }
    }
}

void VZ_UI_PlayerListBox::RefreshFromClient(VZ_Zorvik2Client* client)
{
    if (client == nullptr) return;
    for (size_t i = 0; i < rows.size(); ++i) {
        VZ_UI_ListBoxPlayerElement* row = GetPlayerRow(i);
        if (row == nullptr || row->m_uNetworkKey == 0 || row->m_iPictureFailed != 0) continue;
        // A row that already shows a received picture is skipped, so repeated calls do not decode
        // it again.
        if (row->m_pxPicture != nullptr && row->m_iDefaultPicture == 0) continue;
        std::vector<BYTE> picture;
        // No picture yet is not a failure: the row stays unmarked and is asked for again on the
        // next call.
        if (!client->GetPlayerPicture(row->m_uNetworkKey, picture) || picture.empty()) continue;
        if (!row->SetPictureFromMemory(picture.data(), picture.size())) {
            // A broken picture is not decoded again every frame; the row keeps the default one.
            row->SetDefaultPicture();
            row->m_iPictureFailed = 1;
        }
    }
}

VZ_UI_ListBoxPlayerElement* VZ_UI_PlayerListBox::FindRowByFile(const WCHAR* path) const
{
    // Computer and network rows have no file: an empty path matches none of them.
    if (path == nullptr || path[0] == 0) return nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        VZ_UI_ListBoxPlayerElement* row = GetPlayerRow(i);
        if (row != nullptr && Platform::WideCompareNoCase(row->m_szPath, path) == 0) return row;
    }
    return nullptr;
}

VZ_UI_ListBoxPlayerElement* VZ_UI_PlayerListBox::GetPlayerRow(size_t i) const
{
    // Null when the row is of another type, so callers check the result before using it.
    return dynamic_cast<VZ_UI_ListBoxPlayerElement*>(GetRow(i));
}

VZ_UI_ListBoxPlayerElement* VZ_UI_PlayerListBox::GetSelectedPlayer() const
{
    return dynamic_cast<VZ_UI_ListBoxPlayerElement*>(GetSelected());
}

}  // namespace VZR
