// The player editor and the player list screen, driven as a player would: the pages' own
// rules (names, swings, the bag, lofts, cameras), then whole round trips through the front-end
// machine from the list to the saved file and back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Language.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "menus/players/VZ_PlayerPreview.h"
#include "menus/players/VZ_PlayersTestSupport.h"
#include "menus/players/VZ_UI_PlayerCameras.h"
#include "menus/players/VZ_UI_PlayerCharacter.h"
#include "menus/players/VZ_UI_PlayerEquipment.h"
#include "menus/players/VZ_UI_PlayerListBox.h"
#include "menus/players/VZ_UI_PlayerPersonalInfo.h"
#include "menus/players/VZ_UI_StatsListBox.h"
#include "menus/players/VZ_UI_ViewPlayers.h"
#include "menus/players/Zorvik2GameStateCreateEditPlayer.h"
#include "menus/players/Zorvik2GameStateViewPlayers.h"
#include "golfphysics/VZ_Clubs.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_StickyButton.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {

// Holds a front-end machine with the list and the editor registered. Some tests build single pages
// over the editor's data, others push the list and let the machine run the screens.
class PlayerEditor : public PlayersTest::PlayersFixture {
protected:
    void SetUp() override
    {
        SetUpPlayers();
        if (real == nullptr) return;
        // These are bare pointers into the host's strings, so those strings must stay unchanged
        // for as long as a page uses the folders.
        folders.interfaceFolder = host.interfaceFolder.c_str();
        folders.dataRoot = host.dataRoot.c_str();
        machine.SetState(VZ_FrontEndState::ViewPlayers, &view);
        machine.SetState(VZ_FrontEndState::CreateEditPlayer, &editor);
        // Leaves no state waiting to be entered, so each test decides what the machine opens
        // first.
        machine.SetPendingState(nullptr);
    }
    void TearDown() override
    {
        // The states are members of this class and the machine holds their addresses. Shutting it
        // down first lets an open screen release its pictures while the base fixture is still set
        // up. A test may already have called Shutdown, so a second call has to do no harm.
        machine.Shutdown();
        PlayersTest::PlayersFixture::TearDown();
    }

    // Clicks the middle of a widget.
    void ClickItem(const VZ_UI_Item& item) { Click(item.x + item.w / 2.0f, item.y + item.h / 2.0f); }
    // Sends the characters straight to the box, without focus or key events. They add to what the
    // box holds, so a caller that wants a fresh name sets buffer[0] to 0 first.
    void Type(VZ_UI_EditBox& box, const std::u16string& text)
    {
        for (WCHAR c : text) box.OnCharacter(c);
    }
    // The page's next (or back, quit) as its button would, then one frame of the machine.
    void Press(int result)
    {
        // A failed assertion leaves this helper and not the test that called it, so tests check
        // the machine's top state or the current page afterwards.
        auto* page = dynamic_cast<VZ_BaseMenuScreen*>(editor.GetScreen());
        ASSERT_NE(page, nullptr);
        // A page's buttons work by leaving their result here; the machine picks it up in its next
        // update and changes, finishes or quits the page.
        page->m_iResult = result;
        machine.Update(0.016f);
    }
    // Gives null when another page is open or none is, which makes it a check of where the editor
    // stands. Ask again after each Press, as the pointer belongs to the page that was open at the
    // time.
    template <class Page> Page* Current() { return dynamic_cast<Page*>(editor.GetScreen()); }
    VZ_UI_ViewPlayers* ViewScreen() { return dynamic_cast<VZ_UI_ViewPlayers*>(view.GetScreen()); }

    // Opens the list, creates a player of that name through the four pages and finishes.
    void CreateThroughEditor(const std::u16string& name)
    {
        // The list must already be open, because creating a player starts from its screen.
        ASSERT_NE(ViewScreen(), nullptr);
        ViewScreen()->CreatePlayer();
        ASSERT_EQ(machine.GetTopState(), &editor);
        auto* personal = Current<VZ_UI_PlayerPersonalInfo>();
        ASSERT_NE(personal, nullptr);
        Type(*personal->GetNameBox(), name);
        // Three presses lead from the personal page to the cameras page; the fourth finishes
        // there, saves the player and returns to the list.
        for (int page = 0; page < 4; ++page) Press(VZ_BaseMenuScreen::kNext);
        ASSERT_EQ(machine.GetTopState(), &view) << "the editor pops back to the list";
    }

    VZ_MenuScreenFolders folders;
    Zorvik2GameStateViewPlayers view;
    Zorvik2GameStateCreateEditPlayer editor;
};

TEST_F(PlayerEditor, PersonalPageNamesAndSwings)
{
    VZ_PlayerEditData& edit = editor.GetEditData();
    edit.Reset();
    edit.m_xEditProfile.Personal.SwingType = 7;
    edit.m_xEditProfile.Personal.PowerGuide = 1;
    // Held by pointer so that the test decides when the page dies. The checks on the edit data
    // come after that, when the page has written its values back.
    auto page = std::make_unique<VZ_UI_PlayerPersonalInfo>(folders, edit, 1);
    GetUIManager().AddItem(page.get());
    EXPECT_EQ(page->GetSwingType(), 0) << "swing type 7 opens with Power Bar 2 Click";
    EXPECT_FALSE(page->GetBackButton()->IsVisible());

    // Names: spaces alone are refused, outer spaces dropped, typing stops at 15 characters.
    const struct {
        // The third name has 19 letters and keeps the first 15. The first is nothing but spaces,
        // so it is stored empty and refused.
        std::u16string typed, stored;
        int accepted;
    } names[] = {{u"   ", u"", 0}, {u"  Ann Lee  ", u"Ann Lee", 1}, {u"ABCDEFGHIJKLMNOPQRS", u"ABCDEFGHIJKLMNO", 1}};
    for (const auto& c : names) {
        page->GetNameBox()->buffer[0] = 0;
        Type(*page->GetNameBox(), c.typed);
        // Cleared for each name, so the count below belongs to this refusal alone.
        answers.texts.clear();
        page->m_iResult = VZ_BaseMenuScreen::kNext;
        EXPECT_EQ(page->VValidate(), c.accepted);
        EXPECT_EQ(std::u16string(page->GetName()), c.stored);
        if (c.accepted == 0) {
            ASSERT_EQ(answers.texts.size(), 1u);
            EXPECT_EQ(answers.texts[0], GetUIString(359));
            // A refusal has to take back the pending kNext, or the machine would still leave the
            // page in its next frame.
            EXPECT_EQ(page->m_iResult, VZ_BaseMenuScreen::kNone);
        }
    }

    // A mouse swing hides the power guide and keeps its value; a power bar swing shows it.
    const float w = UI::ScreenWidth(), h = UI::ScreenHeight();
    // Both clicks are a button's corner plus 0.09 of the width and 0.03 of the height, which lands
    // inside the button at whatever size the screen has.
    Click((0.5078125f + 0.09f) * w, (0.25f + 0.03f) * h);
    EXPECT_EQ(page->GetSwingType(), 2);
    EXPECT_FALSE(page->GetPowerGuideTick()->IsVisible());
    Click((0.712890625f + 0.09f) * w, (0.16875f + 0.03f) * h);
    EXPECT_EQ(page->GetSwingType(), 1);
    EXPECT_TRUE(page->GetPowerGuideTick()->IsVisible());
    // The manager holds a bare pointer to the page, so the page is taken out before it is
    // destroyed.
    GetUIManager().Remove(page.get());
    page.reset();
    EXPECT_EQ(edit.m_xEditProfile.Personal.SwingType, 1);
    // Still 1, although the tick was hidden for a while: hiding it must not clear the stored
    // choice.
    EXPECT_EQ(edit.m_xEditProfile.Personal.PowerGuide, 1);
    EXPECT_EQ(std::u16string(edit.m_xEditProfile.Personal.Name), u"ABCDEFGHIJKLMNO");
}

TEST_F(PlayerEditor, FirstPlayerIsTheLockedDefault)
{
    VZ_PlayerEditData& edit = editor.GetEditData();
    edit.Reset();
    {
        VZ_UI_PlayerPersonalInfo page(folders, edit, 0);
        // No player is saved yet, so the new one has to be the default, and the tick is locked
        // because there is nobody else to hand the role to.
        EXPECT_EQ(edit.m_bEditingDefaultPlayer, 1);
        EXPECT_FALSE(page.GetDefaultTick()->IsEnabled());
    }
    // With one player on disk the same page leaves the choice open.
    SavePlayer(u"Zed");
    edit.Reset();
    VZ_UI_PlayerPersonalInfo page(folders, edit, 0);
    EXPECT_EQ(edit.m_bEditingDefaultPlayer, 0);
    EXPECT_TRUE(page.GetDefaultTick()->IsEnabled());
    // Sets the value as the tick would. The lock follows in the page's update, not at once, hence
    // the call to VUpdateContents.
    edit.m_bEditingDefaultPlayer = 1;  // ticked
    page.VUpdateContents();
    EXPECT_FALSE(page.GetDefaultTick()->IsEnabled()) << "a tick cannot be taken back";
}

TEST_F(PlayerEditor, AppearanceModelsAndTextureSets)
{
    // Models by sex, sorted; texture folders only with all three pictures, no dot folders.
    const std::string chars = root + "/Characters";
    // One byte is enough, because the lists are built from file names and these files are no real
    // models or pictures.
    const std::vector<BYTE> junk = {1};
    // Male 02 is written ahead of Male 01, so the order expected below does not simply follow the
    // order of creation.
    for (const char* model : {"Male 02.VQ2", "Male 01.VQ2", "Female 01.VQ2"})
        PlayersTest::WriteBytes(chars + "/" + model, junk);
    // Each folder tests one rule. Sunday is complete, Rain lacks its Spec picture, and .Hidden has
    // the three pictures but is left out for its dot.
    for (const char* folder : {"Sunday", "Rain", ".Hidden"})
        for (const char* file : {"Male 01.PNG", "Male 01 Normal.PNG", "Male 01 Spec.PNG"})
            if (std::string(folder) != "Rain" || std::string(file) != "Male 01 Spec.PNG")
                PlayersTest::WriteBytes(chars + "/Textures/" + folder + "/" + file, junk);
    VZ_PlayerEditData& edit = editor.GetEditData();
    edit.Reset();
    // Stored in capitals while the folder is Sunday, so a comparison that minds case would miss
    // the row.
    Platform::WideCopy(edit.m_xEditProfile.CharacterData.TextureFolder, MAX_PATH, u"SUNDAY");
    {
        VZ_UI_PlayerCharacter page(folders, edit);
        ASSERT_EQ(page.GetModelList()->GetRowCount(), 2u);
        EXPECT_EQ(std::u16string(page.GetModelList()->GetRow(0)->GetText()), u"Male 01");
        EXPECT_EQ(std::u16string(page.GetModelList()->GetRow(1)->GetText()), u"Male 02");
        ASSERT_EQ(page.GetTextureList()->GetRowCount(), 2u) << "Default and Sunday";
        EXPECT_EQ(page.GetTextureList()->GetRow(0)->value, VZ_UI_PlayerCharacter::kDefaultRow);
        EXPECT_TRUE(page.GetTextureList()->GetRow(1)->IsSelected()) << "found ignoring case";
        // Choosing Default has to replace the stored SUNDAY by an empty name, which is checked
        // once the pages are gone.
        page.ApplyTextureRow(page.GetTextureList()->GetRow(0));
    }
    {
        // The preview's camera walks round the golfer with the game's total time, half a
        // radian a second, however long the page has been open.
        VZ_GameClock::Advance(6.5f);
        VZ_UI_PlayerCharacter page(folders, edit);
        const float opened = page.GetPreviewTurn();
        EXPECT_FLOAT_EQ(opened, 0.5f * VZ_GameClock::GetTotalTime());
        EXPECT_GT(opened, 0.0f);
        VZ_GameClock::Advance(0.5f);
        page.VUpdateContents();
        // Half a second at half a radian a second adds 0.25.
        EXPECT_FLOAT_EQ(page.GetPreviewTurn(), opened + 0.25f);
    }
    EXPECT_EQ(std::u16string(edit.m_xEditProfile.CharacterData.ModelFile), u"Male 01.VQ2");
    EXPECT_EQ(edit.m_xEditProfile.CharacterData.TextureFolder[0], 0) << "Default stores an empty folder";

    // No model of the chosen sex: the profile keeps its golfer.
    std::filesystem::remove(chars + "/Female 01.VQ2");
    // The one female model has just been deleted, so this choice leaves the list empty.
    edit.m_xEditProfile.Personal.Sex = 1;
    {
        VZ_UI_PlayerCharacter page(folders, edit);
        EXPECT_EQ(page.GetModelList()->GetRowCount(), 0u);
        EXPECT_EQ(page.GetGolfer(), nullptr);
    }
    // An empty list must not overwrite the stored model, or a missing file would cost the player
    // their golfer.
    EXPECT_EQ(std::u16string(edit.m_xEditProfile.CharacterData.ModelFile), u"Male 01.VQ2");
}

TEST_F(PlayerEditor, PreviewsAreTintedWithTheInterfaceColour)
{
    // Even an entry that carries its own opaque alpha shades the preview at alpha 64 only.
    const DWORD saved = UIColour(0, 0);
    // One entry has alpha 0 and the other 255. Both must come out with alpha 0x40, which is 64:
    // the expected tints are 0x40B0BCD0 and 0x40203040.
    for (DWORD entry : {0x00B0BCD0u, 0xFF203040u}) {
        SetUIColour(0, entry);
        const int before = VZ_Rendering::GetQueuedQuadCount();
        VZ_PreviewView::QueueOverlay(100.0f, 80.0f, 300.0f, 220.0f, 40);
        ASSERT_EQ(VZ_Rendering::GetQueuedQuadCount() - before, 5) << "the tint and the frame's four strips";
        // The tint is queued ahead of the four strips, so it sits at the count taken before the
        // call.
        const VZ_Quad2D* tint = VZ_Rendering::GetQueuedQuad(before);
        ASSERT_NE(tint, nullptr);
        EXPECT_EQ(tint->adwColours[0], 0x40000000u | (entry & 0x00FFFFFFu)) << std::hex << entry;
        EXPECT_EQ(tint->iLayer, 40);
    }
    SetUIColour(0, saved);
    // Drops the quads queued here, so they do not stay behind for the next test.
    VZ_Rendering::FlushQuads();
}

TEST_F(PlayerEditor, EquipmentBagRules)
{
    VZ_PlayerEditData& edit = editor.GetEditData();
    edit.Reset();
    auto page = std::make_unique<VZ_UI_PlayerEquipment>(folders, edit);
    GetUIManager().AddItem(page.get());
    // The bag after Reset is 0, 2, 4, 6 to 14, 15 and 16: fourteen clubs, which is full.
    EXPECT_EQ(page->CountClubs(), 14);
    EXPECT_EQ(page->GetChippingClub(), 15);
    // A 15th club is refused.
    ClickItem(*page->GetClubButton(5));
    EXPECT_EQ(page->IsInBag(5), 0);
    EXPECT_EQ(page->CountClubs(), 14);
    // Clearing the chipping club falls back along 15, 14, 18, 17, 13 ...: here to 14.
    ClickItem(*page->GetClubButton(15));
    EXPECT_EQ(page->IsInBag(15), 0);
    EXPECT_EQ(page->GetChippingClub(), 14);
    // A right click outside the bag changes nothing; inside it chooses the chipping club.
    page->OnClubButton(1, 15);
    EXPECT_EQ(page->GetChippingClub(), 14);
    page->OnClubButton(1, 2);
    EXPECT_EQ(page->GetChippingClub(), 2);
    // The putter is fixed.
    ClickItem(*page->GetClubButton(16));
    EXPECT_EQ(page->IsInBag(16), 1);
    // 13 clubs are refused.
    answers.texts.clear();
    // 14 clubs less the cleared 15 make 13, one short. As on the personal page, the refusal has to
    // take back the pending kNext.
    page->m_iResult = VZ_BaseMenuScreen::kNext;
    EXPECT_EQ(page->VValidate(), 0);
    EXPECT_EQ(page->m_iResult, VZ_BaseMenuScreen::kNone);
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], GetUIString(1001055));
    // Clicked in any order, the bag is committed sorted with 19 in free slots.
    ClickItem(*page->GetClubButton(18));
    EXPECT_EQ(page->VValidate(), 1);
    // Takes club 0 out after the check. The page is then destroyed with 13 clubs, which shows the
    // free slot being filled with 19: writing the bag back does not count the clubs again.
    ClickItem(*page->GetClubButton(0));
    // A logo path keeps only its bare name.
    page->SetLogo(1, u"..\\..\\Elsewhere\\Mine.PNG");
    GetUIManager().Remove(page.get());
    // Destroying the page is what writes the bag into the edit data; the array is read only after
    // this.
    page.reset();
    const int expected[14] = {2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 19};
    for (int slot = 0; slot < 14; ++slot) EXPECT_EQ(edit.m_xEditProfile.Clubs.Bag[slot], expected[slot]) << slot;
    // The chipping club ends up in this field: 2, as chosen with the right click above.
    EXPECT_EQ(edit.m_xEditProfile.Clubs.EquipmentValue, 2);
    EXPECT_EQ(std::u16string(edit.m_xEditProfile.BallData.LogoTextures[1]), u"Mine.PNG");
}

TEST_F(PlayerEditor, LoftsCamerasAndTheFinishButton)
{
    VZ_PlayerEditData& edit = editor.GetEditData();
    edit.Reset();
    edit.m_xEditProfile.Personal.NormalShotCam = -3;
    edit.m_xEditProfile.Personal.PuttShotCam = 6;
    // Measured on a short-lived personal page, since the last page is expected to keep the right
    // edge of its Next button.
    const float nextRight = [&] {
        VZ_UI_PlayerPersonalInfo first(folders, edit, 1);
        return first.GetNextButton()->x + first.GetNextButton()->w;
    }();
    const float nextWidth = [&] {
        VZ_UI_PlayerPersonalInfo first(folders, edit, 1);
        return first.GetNextButton()->w;
    }();
    for (int mode : {0, 1}) {
        edit.m_iEditMode = mode;
        VZ_UI_PlayerCameras page(folders, edit);
        EXPECT_EQ(std::u16string(page.GetNextButton()->GetText()), GetUIString(mode == 1 ? 1001061 : 1001031));
        // The finish button is twice as wide with the same right edge, so it grows to the left.
        // Its text depends on the edit mode.
        EXPECT_FLOAT_EQ(page.GetNextButton()->w, 2.0f * nextWidth);
        EXPECT_FLOAT_EQ(page.GetNextButton()->x + page.GetNextButton()->w, nextRight);
        EXPECT_EQ(page.GetNormalCamera(), 0) << "a negative id loads as 0";
        EXPECT_EQ(page.GetPuttCamera(), 6);
    }
    auto page = std::make_unique<VZ_UI_PlayerCameras>(folders, edit);
    // Points into the profile itself. The loft buttons change it at once, so these values can be
    // checked while the page is still open.
    float* adjust = edit.m_xEditProfile.Clubs.LoftAdjust;
    for (int i = 0; i < 3; ++i) VZ_UI_PlayerCameras::OnLoftUp(0, page.get(), 0);
    EXPECT_EQ(adjust[0], 1.0f);
    // The loft shown is the club's own loft plus the player's adjustment.
    EXPECT_FLOAT_EQ(page->ShownLoft(0), VZ_Clubs::Get(0)->Loft + 1.0f);
    VZ_UI_PlayerCameras::OnLoftUp(0, page.get(), 2);
    VZ_UI_PlayerCameras::OnLoftDown(0, page.get(), 2);
    // Compared exactly and not within a tolerance: a tiny remainder after one step up and one down
    // would no longer count as unadjusted.
    EXPECT_EQ(adjust[2], 0.0f) << "exactly 0 again, drawn in black";
    // No club has this number; the call has to return without touching the adjustments.
    VZ_UI_PlayerCameras::OnLoftDown(0, page.get(), 99);
    // The putter's row has no buttons: every loft button of the page belongs to another club.
    // Each button is 0.02 by 0.025 of the screen's height.
    int buttons = 0;
    for (VZ_UI_Item* child : page->children)
        if (dynamic_cast<VZ_UI_PlusMinusButton*>(child) != nullptr) {
            ++buttons;
            EXPECT_FLOAT_EQ(child->w, 0.02f * UI::ScreenHeight());
            EXPECT_FLOAT_EQ(child->h, 0.025f * UI::ScreenHeight());
        }
    // Fourteen clubs less the putter leave 13 rows, each with a plus and a minus button.
    EXPECT_EQ(buttons, 2 * 13);
    page.reset();
    EXPECT_EQ(edit.m_xEditProfile.Personal.NormalShotCam, 0);
    EXPECT_EQ(edit.m_xEditProfile.Personal.PuttShotCam, 6);
}

TEST_F(PlayerEditor, NewUserCreatesPlayersAndFindsThemListed)
{
    machine.PushState(&view);
    ASSERT_NE(ViewScreen(), nullptr);
    EXPECT_EQ(ViewScreen()->GetPlayerList()->GetRowCount(), 0u);
    EXPECT_FALSE(ViewScreen()->GetEditButton()->IsVisible());

    // The first player, with a picture chosen through the chooser.
    PlayersTest::WriteBytes(root + "/Sys/CreatePlayer/Photo.tga", PlayersTest::MakeTga(160, 200, 0xFF3060C0u));
    ViewScreen()->CreatePlayer();
    auto* personal = Current<VZ_UI_PlayerPersonalInfo>();
    ASSERT_NE(personal, nullptr);
    Type(*personal->GetNameBox(), u"Ann");
    answers.answerYes = true;
    // Runs when a dialog is about to be answered, so the file can be picked while the chooser is
    // open. Dialogs of other kinds pass through untouched, and the yes set above then accepts the
    // choice.
    answers.beforeAnswer = [](VZ_UI_DlgOkCancel& dialog) {
        if (auto* chooser = dynamic_cast<VZ_UI_FileRequester*>(&dialog)) chooser->GetList()->FindRow(u"Photo.tga");
    };
    personal->LoadImage();
    // Removed at once, so that later questions are answered without it.
    answers.beforeAnswer = nullptr;
    EXPECT_NE(editor.GetEditData().m_pxPicture, nullptr);
    for (int page = 0; page < 4; ++page) Press(VZ_BaseMenuScreen::kNext);
    ASSERT_EQ(machine.GetTopState(), &view);
    // The list's screen stays alive while the editor is on top of it, so this pointer is used
    // again after each return.
    VZ_UI_PlayerListBox* list = ViewScreen()->GetPlayerList();
    ASSERT_EQ(list->GetRowCount(), 1u);
    EXPECT_EQ(std::u16string(list->GetRow(0)->GetText()), u"Ann");
    EXPECT_NE(list->GetPlayerRow(0)->m_pxPicture, nullptr) << "listed with its picture";
    EXPECT_TRUE(list->GetPlayerRow(0)->IsDefaultPlayer()) << "the first player is the default";
    // The file name is the player's name in capitals and a five-digit number. Sharing a name
    // raises the number, so the next Ann becomes ANN_00001.PLR.
    EXPECT_EQ(std::u16string(GetGameOptions().m_szDefaultPlayer), u"ANN_00000.PLR");

    // A second Ann gets her own file.
    CreateThroughEditor(u"Ann");
    ASSERT_EQ(list->GetRowCount(), 2u);
    EXPECT_TRUE(std::filesystem::exists(PlayersPath() + "/ANN_00000.PLR"));
    EXPECT_TRUE(std::filesystem::exists(PlayersPath() + "/ANN_00001.PLR"));
    EXPECT_EQ(std::u16string(GetGameOptions().m_szDefaultPlayer), u"ANN_00000.PLR");
    // She chose no picture: she keeps the default one, in her file and in her row.
    std::vector<BYTE> picture;
    EXPECT_TRUE(
        VZ_PlayerProfile::ReadPictureBytes(Platform::ToUtf16(PlayersPath() + "/ANN_00001.PLR").c_str(), picture));
    EXPECT_FALSE(picture.empty());
    for (size_t i = 0; i < list->GetRowCount(); ++i) EXPECT_NE(list->GetPlayerRow(i)->m_pxPicture, nullptr) << i;

    // Quitting the editor saves nothing.
    ViewScreen()->CreatePlayer();
    Type(*Current<VZ_UI_PlayerPersonalInfo>()->GetNameBox(), u"Bob");
    // Goes one page on before quitting, so the typed name has already been accepted when the
    // editor is left.
    Press(VZ_BaseMenuScreen::kNext);
    Press(VZ_BaseMenuScreen::kQuit);
    EXPECT_EQ(machine.GetTopState(), &view);
    EXPECT_EQ(PlayerFiles(), 2u);
    EXPECT_EQ(list->GetRowCount(), 2u);

    // The program ending with the editor open leaves no picture behind the device.
    ViewScreen()->CreatePlayer();
    ASSERT_NE(Current<VZ_UI_PlayerPersonalInfo>()->SetPicture(
                  Platform::ToUtf16(root + "/Sys/CreatePlayer/Photo.tga").c_str()),
              false);
    // Stands for the program ending in the middle of an edit. The picture must be given up here,
    // while the device still exists, and not when the state is destroyed later.
    machine.Shutdown();
    EXPECT_EQ(editor.GetEditData().m_pxPicture, nullptr);
    EXPECT_EQ(editor.GetScreen(), nullptr);
}

TEST_F(PlayerEditor, RenamedDefaultStaysDefaultAndAFailedSaveKeepsTheEditor)
{
    SavePlayer(u"Zoe");
    const std::u16string ann = SavePlayer(u"Ann");
    // The default player is remembered by file name and not by the name shown, which is what lets
    // the rename below keep it.
    Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, u"ANN_00000.PLR");
    machine.PushState(&view);
    VZ_UI_PlayerListBox* list = ViewScreen()->GetPlayerList();
    ASSERT_EQ(std::u16string(list->GetRow(0)->GetText()), u"Ann");
    // SelectOnly marks the row and no more. OnPlayerRow is what a click would call, and it brings
    // up the buttons and the statistics, so both are needed.
    list->SelectOnly(list->GetRow(0));
    ViewScreen()->OnPlayerRow(list->GetRow(0));
    EXPECT_TRUE(ViewScreen()->GetEditButton()->IsVisible());
    EXPECT_GT(ViewScreen()->GetStatsList()->GetRowCount(), 0u);

    ViewScreen()->EditPlayer();
    EXPECT_EQ(editor.GetEditMode(), 1);
    EXPECT_EQ(editor.GetEditData().m_bEditingDefaultPlayer, 1);
    auto* personal = Current<VZ_UI_PlayerPersonalInfo>();
    ASSERT_NE(personal, nullptr);
    EXPECT_EQ(std::u16string(personal->GetName()), u"Ann");
    personal->GetNameBox()->buffer[0] = 0;
    Type(*personal->GetNameBox(), u"Anna");
    // One press fewer than a whole pass: the editor stops on the cameras page, where the next one
    // saves.
    for (int page = 0; page < 3; ++page) Press(VZ_BaseMenuScreen::kNext);
    ASSERT_NE(Current<VZ_UI_PlayerCameras>(), nullptr);

    // The player's file cannot be written (a folder with something in it stands in its place,
    // which even the superuser cannot replace): the error, and the editor stays on its last page.
    const std::string file = PlayersPath() + "/ANN_00000.PLR";
    // The file must go first, because a folder of the same name cannot be made beside it.
    std::filesystem::remove(file);
    PlayersTest::WriteBytes(file + "/blocker", {1});
    answers.texts.clear();
    Press(VZ_BaseMenuScreen::kNext);
    EXPECT_EQ(machine.GetTopState(), &editor);
    ASSERT_NE(Current<VZ_UI_PlayerCameras>(), nullptr);
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], GetUIString(Zorvik2GameStateCreateEditPlayer::kSaveFailedText));
    // The failed save keeps the edit data, so the new name is still there for another try.
    EXPECT_EQ(std::u16string(editor.GetEditData().m_xEditProfile.Personal.Name), u"Anna");
    // remove_all, because the folder is not empty and a plain remove would fail.
    std::filesystem::remove_all(file);
    Press(VZ_BaseMenuScreen::kNext);
    ASSERT_EQ(machine.GetTopState(), &view);
    // Saved again under the old file name: the row now reads Anna while the default still names
    // ANN_00000.PLR.
    EXPECT_EQ(std::u16string(list->GetRow(0)->GetText()), u"Anna") << "re-read, still first as the default";
    EXPECT_TRUE(list->GetRow(0)->IsSelected());
    EXPECT_EQ(std::u16string(GetGameOptions().m_szDefaultPlayer), u"ANN_00000.PLR");
    (void)ann;
}

TEST_F(PlayerEditor, DeletingAndResettingFromTheList)
{
    SavePlayer(u"Cid");
    // In small letters on purpose. Compared by plain character codes bea would come after Cid;
    // ignoring case she comes before him, which decides who becomes the default below.
    SavePlayer(u"bea");
    SavePlayer(u"Al");
    Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, u"AL_00000.PLR");
    machine.PushState(&view);
    VZ_UI_ViewPlayers* screen = ViewScreen();
    VZ_UI_PlayerListBox* list = screen->GetPlayerList();
    auto select = [&](size_t i) {
        list->SelectOnly(list->GetRow(i));
        screen->OnPlayerRow(list->GetRow(i));
    };

    // A cancelled question changes nothing.
    answers.answerYes = false;
    select(0);
    screen->DeletePlayer();
    screen->ResetStats();
    EXPECT_EQ(PlayerFiles(), 3u);
    EXPECT_EQ(list->GetRowCount(), 3u);

    // Deleting the default makes the first remaining player by name the default.
    answers.answerYes = true;
    // Al in row 0 is still selected from before. Once he is gone nothing is selected, so the
    // delete button and the statistics disappear.
    screen->DeletePlayer();
    EXPECT_EQ(PlayerFiles(), 2u);
    EXPECT_EQ(std::u16string(GetGameOptions().m_szDefaultPlayer), u"BEA_00000.PLR");
    EXPECT_FALSE(screen->GetDeleteButton()->IsVisible());
    EXPECT_EQ(screen->GetStatsList()->GetRowCount(), 0u);

    // Reset: the file's statistics are cleared and shown again.
    VZ_PlayerProfile cid;
    // With Al gone, row 0 is bea, the new default, and row 1 is Cid.
    ASSERT_TRUE(cid.Load(list->GetPlayerRow(1)->m_szPath, true));
    // Written through a separate profile straight to the file, so there is something to clear.
    cid.Stats.Rounds = 7;
    ASSERT_TRUE(cid.Save());
    select(1);
    screen->ResetStats();
    // Loaded again because cid still holds the 7 from before; the reset works on the file and not
    // on this copy.
    ASSERT_TRUE(cid.Load(list->GetPlayerRow(1)->m_szPath, true));
    EXPECT_EQ(cid.Stats.Rounds, 0);
    EXPECT_GT(screen->GetStatsList()->GetRowCount(), 0u);

    // Deleting the last player keeps the default player's name.
    select(1);
    screen->DeletePlayer();
    select(0);
    screen->DeletePlayer();
    EXPECT_EQ(list->GetRowCount(), 0u);
    EXPECT_EQ(std::u16string(GetGameOptions().m_szDefaultPlayer), u"BEA_00000.PLR");
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

TEST_F(PlayerEditor, MainMenuPlayersAndBackWithoutFades)
{
    if (real == nullptr) return;
    machine.SetState(VZ_FrontEndState::MainMenu, &g_xMainMenuState);
    // The menu is entered as the pending state, so it is the following update that opens it.
    machine.SetPendingState(&g_xMainMenuState);
    machine.Update(0.016f);
    // The main menu's own fade in (real time) ends first.
    for (int i = 0; i < 200 && machine.IsFading(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        machine.Update(0.016f);
    }
    ASSERT_FALSE(machine.IsFading());
    VZ_NewMainMenuDlg* menu = g_xMainMenuState.GetDialog();
    ASSERT_NE(menu, nullptr);
    // Moves the menu to a page that can be recognised after the return.
    menu->OpenPage(VZ_MainMenuPage::Create);
    menu->OnCommand(VZ_NewMainMenuDlg::kPlayers);
    // The command opens the list at once, with no update of the machine in between.
    ASSERT_EQ(machine.GetTopState(), &view);
    EXPECT_FALSE(machine.IsFading());
    ASSERT_NE(view.GetScreen(), nullptr);
    view.GetScreen()->m_iResult = VZ_BaseMenuScreen::kQuit;
    machine.Update(0.016f);
    EXPECT_EQ(machine.GetTopState(), &g_xMainMenuState);
    EXPECT_FALSE(machine.IsFading());
    // The menu's dialog has to survive under the list. A new one would have another address and
    // would have lost the page it was on.
    EXPECT_EQ(g_xMainMenuState.GetDialog(), menu) << "the same menu, at the page it was left";
    EXPECT_EQ(menu->GetPageList().GetPage(), VZ_MainMenuPage::Create);
    // Leaving the list destroys its screen, unlike the menu, which was merely covered.
    EXPECT_EQ(view.GetScreen(), nullptr);
}

}  // namespace
}  // namespace VZR
