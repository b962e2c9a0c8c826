#include "menus/setup/VZ_UI_PlayerSelect.h"

#include <vector>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Random.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"

namespace VZR {

namespace {

constexpr int kCreateText = 1001031, kEditText = 1001035, kDeleteText = 1001032, kAddComputerText = 1001275;
constexpr int kWarningTitle = 129, kDeleteQuestion = 1001033, kErrorTitle = 358, kDeleteFailed = 1001034;
constexpr uint32_t kYesNo = 0x8000, kOkOnly = 16;
constexpr int kButtonCreate = 0, kButtonEdit = 1, kButtonDelete = 2, kButtonComputer = 3;

const WCHAR* FileNameOf(const WCHAR* path)
{
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p != 0; ++p)
        if (*p == u'\\' || *p == u'/') name = p + 1;
    return name;
}

VZ_UI_SetupPlayerRow* AsPlayer(VZ_UI_ListBoxElement* row)
{
    return dynamic_cast<VZ_UI_SetupPlayerRow*>(row);
}

int ComparePlayers(const VZ_UI_ListBoxElement& a, const VZ_UI_ListBoxElement& b)
{
    const auto* pa = dynamic_cast<const VZ_UI_SetupPlayerRow*>(&a);
    const auto* pb = dynamic_cast<const VZ_UI_SetupPlayerRow*>(&b);
    const bool da = pa != nullptr && pa->IsDefaultPlayer(), db = pb != nullptr && pb->IsDefaultPlayer();
    if (da != db) return da ? -1 : 1;
    return Platform::WideCompareNoCase(a.GetText(), b.GetText());
}

} // namespace

const WCHAR* const VZ_UI_PlayerSelect::s_apszComputerNames[kComputerNameCount] = {
    u"Al",    u"Arnold", u"Ben",   u"Billy", u"Bob",   u"Bobby", u"Byron",  u"David", u"Doug", u"Fred", u"Gary",
    u"Greg",  u"Harry",  u"Henry", u"Jack",  u"James", u"Jim",   u"Jimmy",  u"John",  u"Ken",  u"Leo",  u"Nick",
    u"Peter", u"Phil",   u"Ralph", u"Robert", u"Sam",  u"Tom",   u"Tommy",  u"Tony",  u"Walter",
};

bool VZ_UI_SetupPlayerRow::IsDefaultPlayer() const
{
    const WCHAR* name = GetGameOptions().m_szDefaultPlayer;
    return m_bHuman != 0 && name[0] != 0 && Platform::WideCompareNoCase(FileNameOf(m_sPath.c_str()), name) == 0;
}

void VZ_UI_SetupPlayerRow::MakeDefaultPlayer() const
{
    VZ_GameOptions& options = GetGameOptions();
    Platform::WideCopy(options.m_szDefaultPlayer, VZ_GameOptions::kTextLength, FileNameOf(m_sPath.c_str()));
}

VZ_UI_SetupPlayerRow* VZ_UI_PlayerSelect::AddPlayerFile(VZ_UI_ListBox& list, const WCHAR* path)
{
    if (path == nullptr || path[0] == 0) return nullptr;
    VZ_PlayerDataPersonal personal;
    VZ_FileStream stream;
    if (!stream.OpenRead(path) || !VZ_PlayerProfile::ReadPersonal(&stream, personal)) return nullptr;
    auto* row = new VZ_UI_SetupPlayerRow();
    WCHAR name[17] = {};
    for (int i = 0; i < 16 && personal.Name[i] != 0; ++i) name[i] = personal.Name[i];
    row->SetText(name);
    row->m_sPath = path;
    return static_cast<VZ_UI_SetupPlayerRow*>(list.AddElement(row));
}

VZ_UI_SetupPlayerRow* VZ_UI_PlayerSelect::AddLocalPlayer(VZ_UI_ListBox& list, const VZ_ComputerPlayer& player)
{
    auto* row = new VZ_UI_SetupPlayerRow();
    WCHAR name[17] = {};
    for (int i = 0; i < 16 && player.Name[i] != 0; ++i) name[i] = player.Name[i];
    row->SetText(name);
    row->m_bHuman = 0;
    row->m_xComputer = player;
    return static_cast<VZ_UI_SetupPlayerRow*>(list.AddElement(row));
}

void VZ_UI_PlayerSelect::FillFromPlayerFiles(VZ_UI_ListBox& list)
{
    const std::u16string folder = VZ_PlayerProfile::PlayersFolder();
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder((folder + u"\\*.PLR").c_str(), entries);
    for (const Platform::FolderEntry& entry : entries)
        if (!entry.isFolder) AddPlayerFile(list, (folder + u"\\" + entry.name).c_str());
    SortPlayers(list);
}

VZ_UI_SetupPlayerRow* VZ_UI_PlayerSelect::FindRowByFile(const VZ_UI_ListBox& list, const WCHAR* path)
{
    for (VZ_UI_ListBoxElement* row : list.rows) {
        VZ_UI_SetupPlayerRow* player = AsPlayer(row);
        if (player != nullptr && player->m_bHuman != 0 && Platform::WideCompareNoCase(player->m_sPath.c_str(), path) == 0)
            return player;
    }
    return nullptr;
}

void VZ_UI_PlayerSelect::SortPlayers(VZ_UI_ListBox& list)
{
    list.VSort(&ComparePlayers);
}

VZ_UI_PlayerSelect::VZ_UI_PlayerSelect(VZ_BaseMenuScreen& page, VZ_BaseGameModeData& data, bool computerPlayers,
                                       int maxPlayers, EditPlayer editPlayer)
    : m_pxPage(&page), m_pxGameModeData(&data), m_iMaxPlayers(maxPlayers), m_fnEditPlayer(std::move(editPlayer))
{
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    m_pxPlayerList = new VZ_UI_ListBox(Setup::ListPos(0.046875f * sw), Setup::ListPos(0.2f * sh),
                                       Setup::Floor(0.390625f * sw), Setup::Floor(0.48177084f * sh), &PlayerListCallback,
                                       0, this);
    page.AddChild(m_pxPlayerList);
    FillFromPlayerFiles(*m_pxPlayerList);
    m_pxSelectedList = new VZ_UI_ListBox(Setup::ListPos(0.53125f * sw), Setup::ListPos(0.2f * sh),
                                         Setup::Floor(0.390625f * sw), Setup::Floor(0.33854166f * sh),
                                         &SelectedListCallback, 24, this);
    page.AddChild(m_pxSelectedList);

    const float bw = 0.1875f * sw, bh = 0.052083332f * sh;
    auto button = [&](float x, float y, int text, int argument) {
        auto* made = new VZ_UI_Button(x, y, bw, bh, text, &ButtonCallback, 0, this, argument);
        made->font = 2;
        page.AddChild(made);
        return made;
    };
    m_pxCreateButton = button(0.046875f * sw, 0.7161458f * sh, kCreateText, kButtonCreate);
    m_pxCreateButton->SetVisible(static_cast<bool>(m_fnEditPlayer));
    m_pxEditButton = button(0.25f * sw, 0.7161458f * sh, kEditText, kButtonEdit);
    m_pxEditButton->SetVisible(false);
    m_pxDeleteButton = button(0.1484375f * sw, 0.78125f * sh, kDeleteText, kButtonDelete);
    m_pxDeleteButton->SetVisible(false);
    if (computerPlayers && (data.Flags & VZ_BaseGameModeData::kFlagComputerPlayers) != 0) {
        m_pxAddComputerButton = button(0.6328125f * sw, 0.5625f * sh, kAddComputerText, kButtonComputer);
        data.ComputerPlayersEnabled = 1;
    } else {
        data.ComputerPlayersEnabled = 0;
    }
    LoadPlayers();
}

void VZ_UI_PlayerSelect::SetEditPlayer(EditPlayer editPlayer)
{
    m_fnEditPlayer = std::move(editPlayer);
    m_pxCreateButton->SetVisible(static_cast<bool>(m_fnEditPlayer));
    ShowEditButtons();
}

void VZ_UI_PlayerSelect::LoadPlayers()
{
    VZ_BaseGameModeData& data = *m_pxGameModeData;
    if (data.ProfilePaths.empty()) data.LoadDefaultPlayer(GetGameOptions().m_szDefaultPlayer);
    for (const std::u16string& path : data.ProfilePaths) {
        VZ_UI_SetupPlayerRow* row = FindRowByFile(*m_pxPlayerList, path.c_str());
        if (row == nullptr) continue;
        if (static_cast<int>(m_pxSelectedList->GetRowCount()) < m_iMaxPlayers) {
            AddPlayerFile(*m_pxSelectedList, row->m_sPath.c_str());
            m_pxPlayerList->RemoveRow(row);
        }
    }
    if (data.ComputerPlayersEnabled != 0)
        for (const VZ_ComputerPlayer& player : data.ComputerPlayers) AddLocalPlayer(*m_pxSelectedList, player);
    Setup::ShowNext(m_pxPage, m_pxSelectedList->GetRowCount() != 0);
}

VZ_UI_PlayerSelect::~VZ_UI_PlayerSelect()
{
    VZ_BaseGameModeData& data = *m_pxGameModeData;
    data.ProfilePaths.clear();
    data.ComputerPlayers.clear();
    for (VZ_UI_ListBoxElement* element : m_pxSelectedList->rows) {
        const VZ_UI_SetupPlayerRow* row = AsPlayer(element);
        if (row == nullptr) continue;
        if (row->m_bHuman != 0) data.ProfilePaths.push_back(row->m_sPath);
        else data.ComputerPlayers.push_back(row->m_xComputer);
    }
}

void VZ_UI_PlayerSelect::VDrawContents(int, int layer)
{
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    const float line = GetFontLineHeight(3);
    constexpr DWORD kBlack = 0xff000000u;
    auto heading = [&](float x, int title, int hint) {
        VZ_Rendering::DrawText(nullptr, x, 0.125f * sh, kBlack, 0, GetUIString(static_cast<DWORD>(title)), layer + 1, 0, 3,
                               1.0f, 1.0f);
        VZ_Rendering::DrawText(nullptr, x, 0.125f * sh + line, kBlack, 0, GetUIString(static_cast<DWORD>(hint)),
                               layer + 1, 0, 2, 1.0f, 1.0f);
    };
    heading(0.046875f * sw, 1001027, 1001029);
    heading(0.53125f * sw, 1001028, 1001030);
}

void VZ_UI_PlayerSelect::ShowEditButtons()
{
    const bool selected = m_pxPlayerList->GetSelected() != nullptr;
    m_pxEditButton->SetVisible(selected && m_fnEditPlayer);
    m_pxDeleteButton->SetVisible(selected);
}

void VZ_UI_PlayerSelect::OnPlayerListRow(int code, VZ_UI_ListBoxElement* element)
{
    ShowEditButtons();
    VZ_UI_SetupPlayerRow* row = AsPlayer(element);
    if (row == nullptr || code != 1 || static_cast<int>(m_pxSelectedList->GetRowCount()) >= m_iMaxPlayers) return;
    AddPlayerFile(*m_pxSelectedList, row->m_sPath.c_str());
    m_pxPlayerList->RemoveRow(row);
    ShowEditButtons();
    Setup::ShowNext(m_pxPage, true);
}

void VZ_UI_PlayerSelect::OnSelectedListRow(int code, VZ_UI_ListBoxElement* element)
{
    VZ_UI_SetupPlayerRow* row = AsPlayer(element);
    if (row != nullptr && code == 1) {
        if (row->m_bHuman != 0) {
            AddPlayerFile(*m_pxPlayerList, row->m_sPath.c_str());
            SortPlayers(*m_pxPlayerList);
        }
        m_pxSelectedList->RemoveRow(row);
    }
    if (m_pxSelectedList->GetRowCount() == 0) Setup::ShowNext(m_pxPage, false);
}

void VZ_UI_PlayerSelect::AddComputerPlayer()
{
    if (static_cast<int>(m_pxSelectedList->GetRowCount()) >= m_iMaxPlayers) return;
    WCHAR name[64];
    Platform::FormatWideBuffer(name, 64, u"%s (CPU)", s_apszComputerNames[RandomInt(0, kComputerNameCount - 1)]);
    VZ_ComputerPlayer player;
    for (int i = 0; i < 16 && name[i] != 0; ++i) player.Name[i] = name[i];
    AddLocalPlayer(*m_pxSelectedList, player);
}

void VZ_UI_PlayerSelect::OnPlayerButton(int button)
{
    VZ_UI_SetupPlayerRow* row = AsPlayer(m_pxPlayerList->GetSelected());
    if (button == kButtonCreate) {
        if (m_fnEditPlayer) m_fnEditPlayer(nullptr, *m_pxPlayerList);
        return;
    }
    if (row == nullptr) return;
    if (button == kButtonEdit) {
        if (m_fnEditPlayer) m_fnEditPlayer(row->m_sPath.c_str(), *m_pxPlayerList);
        return;
    }
    if (button != kButtonDelete) return;
    WCHAR question[512];
    Platform::FormatWideBuffer(question, 512, GetUIString(kDeleteQuestion), row->GetText());
    if (RunMessageBox(GetUIString(kWarningTitle), question, kYesNo) == 0) return;
    if (!Platform::DeleteFile(row->m_sPath.c_str())) {
        RunMessageBox(GetUIString(kErrorTitle), GetUIString(kDeleteFailed), kOkOnly);
        return;
    }
    const bool wasDefault = row->IsDefaultPlayer();
    m_pxPlayerList->RemoveRow(row);
    SortPlayers(*m_pxPlayerList);
    m_pxEditButton->SetVisible(false);
    m_pxDeleteButton->SetVisible(false);
    if (wasDefault && m_pxPlayerList->GetRowCount() != 0) {
        if (const VZ_UI_SetupPlayerRow* first = AsPlayer(m_pxPlayerList->GetRow(0))) first->MakeDefaultPlayer();
    }
}

void VZ_UI_PlayerSelect::PlayerListCallback(int code, VZ_UI_ListBoxElement* row, void* panel)
{
    static_cast<VZ_UI_PlayerSelect*>(panel)->OnPlayerListRow(code, row);
}

void VZ_UI_PlayerSelect::SelectedListCallback(int code, VZ_UI_ListBoxElement* row, void* panel)
{
    static_cast<VZ_UI_PlayerSelect*>(panel)->OnSelectedListRow(code, row);
}

int VZ_UI_PlayerSelect::ButtonCallback(int, void* panel, int argument)
{
    auto* self = static_cast<VZ_UI_PlayerSelect*>(panel);
    if (argument == kButtonComputer) self->AddComputerPlayer();
    else self->OnPlayerButton(argument);
    return 1;
}

} // namespace VZR
