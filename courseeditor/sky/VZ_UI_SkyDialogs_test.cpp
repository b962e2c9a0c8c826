/*
 * Checks the Sky mode's sound and panorama dialogs, and the object that turns the course's
 * panorama names into loaded pictures. The sound tests drive a dialog directly over the fixture's
 * entries and count, then look at both after OK or Cancel. The panorama test runs the real
 * command, with RunDialog replaced so that a lambda plays the user between Push and Remove. The
 * follower tests change names in an environment record, call Follow as a frame would, and read
 * load and reference counts.
 */
#include "courseeditor/sky/VZ_UI_SkyDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "course/VZ_CourseEnvironment.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Texture.h"
#include "scenery/sky/VZ_PanoramaSettings.h"
#include "courseeditor/sky/VZ_CreateStateSky.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"

namespace VZR {
namespace {
// The entries and their count stand in for the course's record. Each test gets a new fixture, so
// it starts with zeroed entries and a count of 0.
class SkyDialogs : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({}); }
    // Only the characters are copied, without a terminator; the clearing before it supplies one
    // and wipes the rest of a longer earlier name. The name must therefore be shorter than acFile.
    static void Name(AmbientSoundEntry& e, const char16_t* s)
    {
        std::memset(e.acFile, 0, sizeof(e.acFile));
        std::memcpy(e.acFile, s, std::char_traits<char16_t>::length(s) * sizeof(char16_t));
    }
    AmbientSoundEntry m_axEntries[VZCFileHeader::kMaxAmbient] = {};
    INT m_iCount = 0;
};

TEST(SkyNames, OnlyNamesInsideTheirFolderPass)
{
    // Two dots count only as a whole path part: "a..b.png" passes, while "a/../../b" goes one
    // folder down and two up, so it ends outside. Rooted, server and drive paths fail whatever
    // follows.
    const struct {
        const char16_t* s;
        bool bInside;
    } axCases[] = {{u"Birds.wav", true},      {u"Loops/Wind.wav", true}, {u"", true},
                   {u"../Secret.wav", false}, {u"a/../../b", false},     {u"/etc/passwd", false},
                   {u"\\\\server\\x", false}, {u"C:\\Sky.png", false},   {u"a..b.png", true}};
    for (const auto& c : axCases) EXPECT_EQ(IsNameInsideFolder(c.s), c.bInside);
}

TEST_F(SkyDialogs, AddingFourSoundsFillsTheListAndRemovingOneFreesAPlace)
{
    VZ_UI_AmbientSoundsDlg xDialog(m_axEntries, &m_iCount, u"/game/Sounds");
    EXPECT_TRUE(xDialog.GetAddButton()->IsEnabled());
    // The second path starts with the right folder but climbs out of it again, so comparing the
    // beginning of the path is not enough to pass this test.
    EXPECT_FALSE(xDialog.AddSound(u"/game/Other/Birds.wav"));
    EXPECT_FALSE(xDialog.AddSound(u"/game/Sounds/../Birds.wav"));
    for (const char16_t* s : {u"/game/Sounds/Birds.wav", u"/game/Sounds/Wind.wav", u"/game/Sounds/Loops/Water.wav"})
        EXPECT_TRUE(xDialog.AddSound(s));
    // The new one is current with 30 and 120 seconds.
    EXPECT_EQ(xDialog.GetCurrent(), 2);
    EXPECT_EQ(xDialog.m_xMinimum.value, 30.0f);
    EXPECT_EQ(xDialog.m_xMaximum.value, 120.0f);
    // A slot's name has neither folder nor extension, while its path stays relative to the sounds
    // folder, with subfolders kept.
    EXPECT_EQ(xDialog.GetSlot(2).sName, u"Water");
    EXPECT_EQ(xDialog.GetSlot(2).sPath, u"Loops/Water.wav");
    EXPECT_TRUE(xDialog.GetAddButton()->IsEnabled());
    EXPECT_TRUE(xDialog.AddSound(u"/game/Sounds/Crowd.wav"));
    EXPECT_FALSE(xDialog.GetAddButton()->IsEnabled());
    // The call goes past the disabled button, so the limit of four must hold in AddSound itself.
    EXPECT_FALSE(xDialog.AddSound(u"/game/Sounds/Fifth.wav"));
    // Removing the first leaves the others in order and none current.
    xDialog.GetList()->SelectOnly(xDialog.GetList()->GetRow(0));
    // The later slots move down by one: Wind goes from 1 to 0 and Crowd from 3 to 2.
    EXPECT_TRUE(xDialog.RemoveSelected());
    EXPECT_EQ(xDialog.GetCount(), 3);
    EXPECT_EQ(xDialog.GetSlot(0).sName, u"Wind");
    EXPECT_EQ(xDialog.GetSlot(2).sName, u"Crowd");
    EXPECT_EQ(xDialog.GetCurrent(), -1);
    EXPECT_TRUE(xDialog.GetAddButton()->IsEnabled());
    xDialog.GetList()->ClearSelection();
    EXPECT_FALSE(xDialog.RemoveSelected());
    // Cancel writes nothing.
    xDialog.VOnCancel();
    // The dialog still holds three sounds here, but the caller's count is the 0 it began with:
    // edits stay in the dialog until OK.
    EXPECT_EQ(m_iCount, 0);
}

TEST_F(SkyDialogs, MinimumAndMaximumStayInOrderAndOkWritesTheSlots)
{
    VZ_UI_AmbientSoundsDlg xDialog(m_axEntries, &m_iCount, u"/game/Sounds");
    // The dialog lives on this function's stack, so it is taken out of the manager again before
    // the function ends.
    GetUIManager().Push(&xDialog);
    xDialog.AddSound(u"/game/Sounds/Birds.wav");
    // Whichever value was changed last wins and pulls the other along. A minimum of 200 lifts the
    // maximum from 120 to 200; a maximum of 50 then brings the minimum down from 200 to 50.
    xDialog.m_xMinimum.value = 200.0f;
    xDialog.VUpdate();
    EXPECT_EQ(xDialog.m_xMaximum.value, 200.0f);
    xDialog.m_xMaximum.value = 50.0f;
    xDialog.VUpdate();
    EXPECT_EQ(xDialog.m_xMinimum.value, 50.0f);
    // A leftover value in the target entry shows whether OK resets the fields the dialog does not
    // edit; it must be 0 afterwards.
    m_axEntries[0].aiValues[0] = 7;
    xDialog.VOnOk();
    GetUIManager().Remove(&xDialog);
    ASSERT_EQ(m_iCount, 1);
    EXPECT_EQ(std::u16string(m_axEntries[0].acFile), u"Birds.wav");
    EXPECT_EQ(m_axEntries[0].fMinDelay, 50.0f);
    EXPECT_EQ(m_axEntries[0].fMaxDelay, 50.0f);
    EXPECT_EQ(m_axEntries[0].aiValues[0], 0);
}

TEST_F(SkyDialogs, SixStoredSoundsShowFourAndKeepTheLastTwoOnOk)
{
    const char16_t* aszNames[6] = {u"A.wav", u"B.wav", u"C.wav", u"D.wav", u"E.wav", u"F.wav"};
    for (int i = 0; i < 6; ++i) {
        Name(m_axEntries[i], aszNames[i]);
        // Different delays for each entry show that the delays travel with their names when
        // entries move.
        m_axEntries[i].fMinDelay = 10.0f + i;
        m_axEntries[i].fMaxDelay = 100.0f + i;
    }
    m_iCount = 6;
    VZ_UI_AmbientSoundsDlg xDialog(m_axEntries, &m_iCount, u"/game/Sounds");
    GetUIManager().Push(&xDialog);
    // Only the first four entries become rows; E and F are out of the user's reach but must
    // survive OK.
    EXPECT_EQ(xDialog.GetCount(), 4);
    EXPECT_EQ(xDialog.GetList()->GetRowCount(), 4u);
    EXPECT_FALSE(xDialog.GetAddButton()->IsEnabled());
    xDialog.GetList()->SelectOnly(xDialog.GetList()->GetRow(1));
    xDialog.RemoveSelected();
    xDialog.VOnOk();
    GetUIManager().Remove(&xDialog);
    // Three shown sounds plus the two not shown. With B gone, E moves from index 4 to 3 and F from
    // 5 to 4.
    ASSERT_EQ(m_iCount, 5);
    const char16_t* aszAfter[5] = {u"A.wav", u"C.wav", u"D.wav", u"E.wav", u"F.wav"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::u16string(m_axEntries[i].acFile), aszAfter[i]) << i;
    // F was stored at index 5 with 100 + 5.
    EXPECT_EQ(m_axEntries[4].fMaxDelay, 105.0f);
}

// The Sky mode's commands with their dialogs answered by script.
struct ScriptedSky : VZ_CreateStateSky {
    ScriptedSky() : VZ_CreateStateSky(nullptr) {}
    // Must be set before a command is run, since calling an empty std::function throws.
    std::function<void(VZ_UI_DlgOkCancel&)> fnAnswer;
    std::function<void()> fnFrame;  // what the command runs after each frame of the dialog
    void RunDialog(VZ_UI_DlgOkCancel& xDialog, const std::function<void()>& fnEachFrame) override
    {
        // A command may pass no per-frame function; the empty lambda lets a script call fnFrame
        // without asking.
        fnFrame = fnEachFrame ? fnEachFrame : [] {};
        GetUIManager().Push(&xDialog);
        fnAnswer(xDialog);
        GetUIManager().Remove(&xDialog);
    }
};

TEST_F(SkyDialogs, PanoramaCancelRestoresNameHeightRotationAndScaleAndClimbingNamesAreRefused)
{
    VZ_CourseEnvironment xEnvironment;
    std::memcpy(xEnvironment.acPanorama1, u"Hills.png", sizeof(u"Hills.png"));
    xEnvironment.afPanorama[0] = 5.0f;
    xEnvironment.afPanorama[1] = 90.0f;
    xEnvironment.afPanorama[2] = 1.5f;
    ScriptedSky xSky;
    VZ_PanoramaSettings xShown;
    xSky.SetShownPanorama(&xShown);
    xSky.fnAnswer = [&](VZ_UI_DlgOkCancel& d) {
        // The cast holds because OnSkyPanorama, the command run below, opens this kind of dialog.
        auto& xPanorama = static_cast<VZ_UI_PanoramaDlg&>(d);
        EXPECT_EQ(xPanorama.m_xHeight.value, 5.0f);
        EXPECT_EQ(xShown.fHeightOffset, 5.0f) << "shown from the start";
        xPanorama.m_xHeight.value = -40.0f;
        xPanorama.m_xRotation.value = 270.0f;
        xPanorama.m_xScale.value = 3.0f;
        xPanorama.ClearTexture();
        // One frame by hand, as no loop runs here: first the dialog's own update, then the
        // command's work after it.
        xPanorama.VUpdate();
        xSky.fnFrame();
        // Live while open, in the record and in what is drawn.
        EXPECT_EQ(xEnvironment.afPanorama[0], -40.0f);
        EXPECT_EQ(xEnvironment.acPanorama1[0], 0);
        EXPECT_EQ(xShown.fHeightOffset, -40.0f);
        EXPECT_EQ(xShown.fRotation, 270.0f);
        EXPECT_EQ(xShown.fHeightFactor, 3.0f);
        EXPECT_EQ(xShown.pxTexture, nullptr);
        xPanorama.VOnCancel();
    };
    xSky.OnSkyPanorama();
    EXPECT_EQ(std::u16string(xEnvironment.acPanorama1), u"Hills.png");
    EXPECT_EQ(xEnvironment.afPanorama[0], 5.0f);
    EXPECT_EQ(xEnvironment.afPanorama[1], 90.0f);
    EXPECT_EQ(xEnvironment.afPanorama[2], 1.5f);
    EXPECT_EQ(xShown.fHeightOffset, 5.0f) << "Cancel shows the old panorama again";
    EXPECT_EQ(xShown.fRotation, 90.0f);
    // The shown settings still hold a texture reference after the command has returned, so the
    // test gives it back.
    ReleaseTextureRef(xShown.pxTexture);

    // A typed name that climbs out of the textures folder keeps the dialog open; a plain one
    // is taken.
    xSky.fnAnswer = [&](VZ_UI_DlgOkCancel& d) {
        // Writing the name straight into the record passes by the text field, so the refusal has
        // to come from VOnOk.
        std::memcpy(xEnvironment.acPanorama1, u"../../Secret.png", sizeof(u"../../Secret.png"));
        EXPECT_EQ(d.VOnOk(), 0);
        EXPECT_EQ(d.ok, 0);
        std::memcpy(xEnvironment.acPanorama1, u"Mountains.png", sizeof(u"Mountains.png"));
        // The same open dialog accepts the second try, so a refusal leaves it usable.
        d.VOnOk();
        EXPECT_EQ(d.ok, 1);
    };
    xSky.OnSkyPanorama();
    EXPECT_EQ(std::u16string(xEnvironment.acPanorama1), u"Mountains.png");
}

// The shown picture is read once for a name, however many frames pass, and again only when the
// name changes; names outside the textures folder and no name leave none.
TEST_F(SkyDialogs, ThePanoramaPictureIsReadOncePerName)
{
    textures.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Textures").c_str());
    VZ_CourseEnvironment xEnvironment;
    const auto SetName = [&](const char16_t* s) {
        std::memset(xEnvironment.acPanorama1, 0, sizeof(xEnvironment.acPanorama1));
        std::memcpy(xEnvironment.acPanorama1, s, std::char_traits<char16_t>::length(s) * sizeof(char16_t));
    };
    SetName(u"Bunker.png");
    xEnvironment.afPanorama[0] = 12.0f;
    VZ_PanoramaSettings xShown;
    VZ_PanoramaFollower xFollower(xShown);
    // The rotation changes on each of the 30 frames but the name does not, which separates
    // following the placement from loading the picture.
    for (int i = 0; i < 30; ++i) {
        xEnvironment.afPanorama[1] = static_cast<float>(i);
        xFollower.Follow(xEnvironment);
    }
    EXPECT_EQ(xFollower.GetLoadCount(), 1);
    ASSERT_NE(xShown.pxTexture, nullptr);
    // Kept past the change of name to read the old picture's count, which relies on the texture
    // object outliving its last reference.
    VZ_Texture* pxBunker = xShown.pxTexture;
    EXPECT_EQ(pxBunker->GetReferenceCount(), 1);
    EXPECT_EQ(xShown.fHeightOffset, 12.0f);
    EXPECT_EQ(xShown.fRotation, 29.0f) << "placement follows every frame";

    SetName(u"Fairway.png");
    xFollower.Follow(xEnvironment);
    xFollower.Follow(xEnvironment);
    // One load for each name, 1 + 1; the second Follow with the same name adds none.
    EXPECT_EQ(xFollower.GetLoadCount(), 2);
    EXPECT_NE(xShown.pxTexture, pxBunker);
    EXPECT_EQ(pxBunker->GetReferenceCount(), 0) << "the old picture is given back";

    for (const char16_t* s : {u"../Secret.png", u"/etc/Bunker.png", u""}) {
        SetName(s);
        xFollower.Follow(xEnvironment);
        EXPECT_EQ(xShown.pxTexture, nullptr);
        // The count stays at 2, so these names are turned away before a load is counted.
        EXPECT_EQ(xFollower.GetLoadCount(), 2);
    }
}

// The course's second picture is loaded and held beside the first, once per name, and given
// back when its name goes; the first is not disturbed by it.
TEST_F(SkyDialogs, TheSecondPanoramaPictureIsHeldBesideTheFirst)
{
    textures.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Textures").c_str());
    VZ_CourseEnvironment xEnvironment;
    // Serves both name buffers, each of which must hold at least the 260 characters cleared here.
    const auto SetName = [](WCHAR* name, const char16_t* s) {
        std::memset(name, 0, 260 * sizeof(WCHAR));
        std::memcpy(name, s, std::char_traits<char16_t>::length(s) * sizeof(char16_t));
    };
    SetName(xEnvironment.acPanorama1, u"Bunker.png");
    SetName(xEnvironment.acPanorama2, u"Fairway.png");
    VZ_PanoramaSettings xShown;
    {
        // The inner scope ends the follower before the settings it writes to, as it holds a
        // reference to them.
        VZ_PanoramaFollower xFollower(xShown);
        for (int i = 0; i < 10; ++i) xFollower.Follow(xEnvironment);
        EXPECT_EQ(xFollower.GetLoadCount(), 2);
        ASSERT_NE(xShown.pxTexture, nullptr);
        ASSERT_NE(xShown.pxSecondTexture, nullptr);
        EXPECT_NE(xShown.pxSecondTexture, xShown.pxTexture);
        VZ_Texture* pxFairway = xShown.pxSecondTexture;
        EXPECT_EQ(pxFairway->GetReferenceCount(), 1);
        SetName(xEnvironment.acPanorama2, u"");
        xFollower.Follow(xEnvironment);
        EXPECT_EQ(xShown.pxSecondTexture, nullptr);
        EXPECT_EQ(pxFairway->GetReferenceCount(), 0);
        EXPECT_NE(xShown.pxTexture, nullptr);
        // Dropping the second name must not make the first picture load again.
        EXPECT_EQ(xFollower.GetLoadCount(), 2);
    }
    // The first picture's reference is still in the settings once the follower is gone, so it is
    // released here.
    ReleaseTextureRef(xShown.pxTexture);
}
}  // namespace
}  // namespace VZR
