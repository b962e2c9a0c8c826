/*
 * Exercises the player list against real files in the fixture's data folder: row order, which
 * files get a row, computer and network rows, and a picture's way from an image file through a
 * saved profile into a row. The last test covers the statistics list's label column and its
 * clicks. SavePlayer writes a player file and returns its path, which the tests use to find or
 * change rows. Lists are built directly on the stack.
 */
#include "menus/players/VZ_UI_PlayerListBox.h"

#include <gtest/gtest.h>

#include "menus/players/VZ_PlayerPicture.h"
#include "menus/players/VZ_PlayersTestSupport.h"
#include "menus/players/VZ_UI_StatsListBox.h"
#include "net/game/VZ_NetPlayerInfo.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {
namespace {

class PlayerLists : public PlayersTest::PlayersFixture {
protected:
    void SetUp() override { SetUpPlayers(); }

    std::vector<std::u16string> Names(const VZ_UI_ListBox& list) const
    {
        // The texts are taken in row order, so comparing the result checks both which rows exist
        // and how they are sorted.
        std::vector<std::u16string> out;
        for (size_t i = 0; i < list.GetRowCount(); ++i) out.emplace_back(list.GetRow(i)->GetText());
        return out;
    }
};

TEST_F(PlayerLists, DefaultPlayerFirstThenByNameIgnoringCase)
{
    // The mixed case matters: compared by character code, B and C would come before a.
    SavePlayer(u"B");
    SavePlayer(u"a");
    const std::u16string c = SavePlayer(u"C");
    VZ_UI_PlayerListBox list(10, 10, 400, 300, nullptr, 0, nullptr);
    list.FillFromPlayerFiles();
    // No row is the default player yet, so the name alone decides the order.
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"a", u"B", u"C"}));
    list.FindRowByFile(c.c_str())->MakeDefaultPlayer();
    EXPECT_EQ(std::u16string(GetGameOptions().m_szDefaultPlayer), u"C_00000.PLR");
    // MakeDefaultPlayer only changes the option, so the list has to be sorted again before C moves
    // to the front.
    list.Sort();
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"C", u"a", u"B"}));
    for (size_t i = 0; i < list.GetRowCount(); ++i) EXPECT_EQ(list.GetRow(i)->index, static_cast<int>(i));
}

TEST_F(PlayerLists, OnlyReadablePlayerFilesAreListed)
{
    VZ_UI_PlayerListBox list(10, 10, 400, 300, nullptr, 0, nullptr);
    std::filesystem::remove_all(PlayersPath());
    list.FillFromPlayerFiles();
    EXPECT_EQ(list.GetRowCount(), 0u) << "a missing folder lists nothing";

    // Three entries match "*.PLR": a folder, a file of four bytes that is too short for a personal
    // record, and a good one. Only the last may give a row.
    std::filesystem::create_directories(PlayersPath() + "/Folder.PLR");
    PlayersTest::WriteBytes(PlayersPath() + "/Broken.PLR", {1, 2, 3, 4});
    SavePlayer(u"Ann");
    list.FillFromPlayerFiles();
    ASSERT_EQ(Names(list), std::vector<std::u16string>{u"Ann"});
    const auto* row = list.GetPlayerRow(0);
    EXPECT_EQ(row->m_iHuman, 1);
    EXPECT_EQ(row->m_iDefaultPicture, 1);
    EXPECT_NE(row->m_pxPicture, nullptr) << "a file without a picture shows the default one, not a black frame";
    // A path that cannot be opened gives null instead of an empty row.
    EXPECT_EQ(list.AddPlayerFile(Platform::ToUtf16(PlayersPath() + "/Missing.PLR").c_str()), nullptr);
}

TEST_F(PlayerLists, ComputerAndNetworkRows)
{
    VZ_UI_PlayerListBox list(10, 10, 400, 300, nullptr, 0, nullptr);
    VZ_ComputerPlayer computer;
    Platform::WideCopy(computer.Name, 16, u"Robo");
    const auto* robot = list.AddLocalPlayer(computer);
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->m_iHuman, 0);
    EXPECT_EQ(robot->m_szPath[0], 0);
    EXPECT_EQ(robot->m_iDefaultPicture, 1);
    EXPECT_NE(robot->m_pxPicture, nullptr) << "CreatePlayer\\Def.tga";

    // A peer's name that fills its 32-character field is ended, not read past.
    VZ_NetPlayerInfo peer;
    // All 32 units are filled, leaving no terminator in the field.
    for (WCHAR& c : peer.m_szName) c = u'N';
    peer.m_uPlayerID = 77;
    auto* net = list.AddPlayer(peer);
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(std::u16string(net->GetText()), std::u16string(32, u'N'));
    // A network row is never the default player, even over the default player's file.
    const std::u16string ann = SavePlayer(u"Ann");
    // Path and option now name the same file, so only the network key can make IsDefaultPlayer
    // answer false.
    Platform::WideCopy(GetGameOptions().m_szDefaultPlayer, VZ_GameOptions::kTextLength, u"ANN_00000.PLR");
    Platform::WideCopy(net->m_szPath, MAX_PATH, ann.c_str());
    EXPECT_FALSE(net->IsDefaultPlayer());

    list.RemovePlayer(12345);
    EXPECT_EQ(list.GetRowCount(), 2u) << "an unknown key removes nothing";
    list.RemovePlayer(77);
    EXPECT_EQ(Names(list), std::vector<std::u16string>{u"Robo"});
}

TEST_F(PlayerLists, PicturesAreCheckedScaledAndStored)
{
    const std::string file = root + "/Sys/CreatePlayer/Photo.tga";
    // 320 by 400 is scaled to 160 by 200, half in each direction, which keeps the 4 to 5 shape.
    PlayersTest::WriteBytes(file, PlayersTest::MakeTga(320, 400, 0xFFC04020u));
    VZ_PlayerProfile profile;
    IDirect3DTexture9* texture = PlayerPicture::SetPictureFromFile(profile, Platform::ToUtf16(file).c_str());
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc{};
    ASSERT_TRUE(SUCCEEDED(texture->GetLevelDesc(0, &desc)));
    EXPECT_EQ(desc.Width, 160u);
    EXPECT_EQ(desc.Height, 200u);
    // The texture returned belongs to the caller, so the test releases it itself.
    PlayerPicture::ReleasePicture(texture);
    // The pixels alone take 160 * 200 * 4 = 128000 bytes; the DDS header in front makes the stored
    // data larger than that.
    ASSERT_GT(profile.PictureBytes.size(), 160u * 200u * 4u);
    EXPECT_EQ(std::string(profile.PictureBytes.begin(), profile.PictureBytes.begin() + 4), "DDS ");
    const std::vector<BYTE> kept = profile.PictureBytes;

    // A broken picture, one of absurd size and a missing file keep the old picture.
    const std::string broken = root + "/Sys/CreatePlayer/Broken.png";
    PlayersTest::WriteBytes(broken, {0x89, 'P', 'N', 'G', 1, 2, 3});
    const std::string huge = root + "/Sys/CreatePlayer/Huge.tga";
    std::vector<BYTE> header = PlayersTest::MakeTga(1, 1, 0xFFFFFFFFu);
    // Bytes 12 to 15 of a TGA header hold width and height, low byte first. Only these claim the
    // huge size; the file itself stays tiny.
    header[12] = header[13] = header[14] = header[15] = 0xFF;  // 65535 x 65535
    PlayersTest::WriteBytes(huge, header);
    for (const std::string& path : {broken, huge, root + "/Sys/CreatePlayer/None.png"}) {
        EXPECT_EQ(PlayerPicture::SetPictureFromFile(profile, Platform::ToUtf16(path).c_str()), nullptr) << path;
        EXPECT_EQ(profile.PictureBytes, kept) << path;
    }

    // The stored bytes travel with the player file into the list's row.
    profile.Reset();
    // After the reset the picture can only come from these bytes, so the row's texture shows that
    // saving and reading carried them.
    profile.PictureBytes = kept;
    Platform::WideCopy(profile.Personal.Name, 16, u"Pic");
    ASSERT_TRUE(profile.Save());
    VZ_UI_PlayerListBox list(10, 10, 400, 300, nullptr, 0, nullptr);
    list.FillFromPlayerFiles();
    ASSERT_EQ(list.GetRowCount(), 1u);
    EXPECT_NE(list.GetPlayerRow(0)->m_pxPicture, nullptr);
    // Ten bytes cut the data off inside its header. The decode fails and the row is left without a
    // picture, not with the default one.
    EXPECT_FALSE(list.GetPlayerRow(0)->SetPictureFromMemory(kept.data(), 10));
    EXPECT_EQ(list.GetPlayerRow(0)->m_pxPicture, nullptr);
}

TEST_F(PlayerLists, StatisticsColumnsOnlyGrowAndRowsNeverSelect)
{
    VZ_UI_StatsListBox stats(0, 0, 500, 400);
    const float w = UI::ScreenWidth();
    // An empty label before the tab shows the column's smallest width, 10 pixels on a screen 1024
    // wide.
    stats.AddLine(u"\t12");
    EXPECT_FLOAT_EQ(stats.GetLabelWidth(), 0.009765625f * w);
    stats.AddLine(u"No tab at all, a long line");
    EXPECT_FLOAT_EQ(stats.GetLabelWidth(), 0.009765625f * w) << "lines without a tab leave the column";
    stats.AddLine(u"A rather long label\t3");
    const float wide = stats.GetLabelWidth();
    EXPECT_GT(wide, 0.009765625f * w);
    // Clear drops the rows but not the column width, so the short label that follows still gets
    // the wide column.
    stats.Clear();
    stats.AddLine(u"Hi\t1");
    EXPECT_FLOAT_EQ(stats.GetLabelWidth(), wide) << "the column never shrinks";
    EXPECT_EQ(stats.GetRow(0)->userData, -1);
    EXPECT_EQ(stats.GetRow(0)->value, 0);

    // The manager holds a pointer to a list on the stack, so it must be removed again before the
    // test ends. The click lands 20 pixels in and 5 down, on the first row.
    GetUIManager().AddItem(&stats);
    Click(stats.x + 20.0f, stats.y + 5.0f);
    EXPECT_EQ(stats.GetSelected(), nullptr);
    GetUIManager().Remove(&stats);

    // A player's file fills the list with its statistics.
    const std::u16string ann = SavePlayer(u"Ann");
    ASSERT_TRUE(stats.FillFromPlayerFile(ann.c_str()));
    EXPECT_GT(stats.GetRowCount(), 5u);
    EXPECT_FALSE(stats.FillFromPlayerFile(u"/nowhere/x.PLR"));
}

}  // namespace
}  // namespace VZR
