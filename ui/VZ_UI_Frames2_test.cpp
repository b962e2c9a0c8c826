// Frames of the second half of the toolkit in the game's look, saved as PNG for eyes
// (ui_*.png in the build's frames folder): a course list with its scroll bar beside an edit
// box, a slider, sticky buttons, tick boxes and picture buttons; a file requester inside a course folder; a loading
// dialog part way; the title splash.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/VZTestFolders.h"
#include "render/VZ_Texture.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_SplashScreen.h"
#include "ui/requesters/VZ_UI_TexturePreview.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_SliderBar.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"
#include "ui/widgets/VZ_UI_TickItem.h"
#include "ui/widgets/VZ_UI_TickItemButton.h"

namespace VZR {
namespace {

// Draws the toolkit's list, requester, preview, loading and splash screens at 1280 by 1024 and
// saves each as a PNG. A test builds its items on the stack, places them by the sizes they report,
// hands them to the UI manager, and then draws one frame and expects a path back. The mouse is
// moved before the drawing where a row should lie under it. Items leave the manager before the
// test returns, because the fixture's TearDown still walks the manager's modal stack afterwards.
class Frames2 : public UITest::UIFixture {
protected:
    // The values are width, height, fonts and game look, in the order of Options. The 5:4 shape
    // matters: TitleSplash expects a picture wider than the screen.
    void SetUp() override { SetUpUI({1280, 1024, true, true}); }

    // Null in a build without VZ_UI_ART_DIR, so a caller that needs the picture must check. The
    // texture comes from the fixture's texture manager, which TearDown empties, so callers don't
    // release it.
    VZ_Texture* Art(const char* name)
    {
#ifdef VZ_UI_ART_DIR
        const std::u16string path = Platform::ToUtf16(std::string(VZ_UI_ART_DIR) + "/" + name);
        return textures.Get(path.c_str(), VZ_TextureManager::kOneLevel | VZ_TextureManager::kNoAverageColour |
                                              VZ_TextureManager::kDeviceLimit);
#else
        return nullptr;
#endif
    }
};

TEST_F(Frames2, CourseListWithScrollBarEditBoxAndSlider)
{
    const float W = ScreenW(), H = ScreenH();
    VZ_UI_DlgOkCancel dialog(0, 0, W * 0.5f, H * 0.56f, u"Choose Course", 0x3F);
    // Centred by the size the dialog holds, not by the numbers passed to its constructor.
    dialog.VMoveTo((W - dialog.w) / 2.0f, (H - dialog.h) / 2.0f);
    // Read only after the move: the children below get screen positions worked out from the
    // dialog's corner, so an earlier reading would leave them behind.
    const float x = dialog.x + W * 0.02f, y = dialog.y + TitleHeight() + H * 0.02f;
    auto* list = new VZ_UI_ListBox(x, y, W * 0.26f, H * 0.3f, nullptr, 0, nullptr);
    const WCHAR* courses[] = {u"Alder Creek Links", u"Barrow Downs",     u"Cedar Hollow",  u"Dunmore Heath",
                              u"Eastwater Park",    u"Fairhaven Dunes",  u"Glenmoor",      u"Harrow Ridge",
                              u"Ironbridge Valley", u"Juniper Bay",      u"Kestrel Point", u"Lochside",
                              u"Marram Sands",      u"Northwood Forest", u"Oakmere",       u"Pine Valley Practice",
                              u"Quarry Lakes",      u"Redcliff",         u"Saltmarsh",     u"Thornbury Old Course"};
    for (const WCHAR* name : courses)
        list->AddRow(name)->SetIcon(VZ_UI_Skin::kFolder, -1.0f, GetFontLineHeight(list->font) - 2.0f);
    list->SelectOnly(list->GetRow(3));
    // Scrolls down by two rows. The cast cuts the row height to a whole number before doubling, so
    // a height of 20.6 gives 40, not 41.
    list->vModel.position = static_cast<int>(list->GetRow(0)->VGetHeight()) * 2;
    dialog.AddChild(list);

    const float rx = x + W * 0.3f;
    // The edit box gets this buffer's address and its length, so the 64 passed below must match
    // the array. Being static, the buffer outlives the dialog and its children.
    static WCHAR name[64] = u"Sunday Fourball";
    dialog.AddChild(new VZ_UI_StaticText(rx, y, W * 0.16f, H * 0.025f, u"Round name", TemplateColour(4), 0));
    auto* edit =
        new VZ_UI_EditBox(rx + 4.0f, y + H * 0.03f, W * 0.16f, GetFontLineHeight(VZ_Rendering::GetDefaultFont()) + 2.0f,
                          name, 64, TemplateColour(4), VZ_UI_EditBox::kTakeFocus, nullptr, nullptr, 0);
    // The caret is switched on by hand, since a single saved frame cannot wait for a blink.
    edit->caretOn = 1;
    edit->caretTimer = 10.0f;
    dialog.AddChild(edit);
    dialog.AddChild(
        new VZ_UI_StaticText(rx, y + H * 0.08f, W * 0.16f, H * 0.025f, u"Wind strength", TemplateColour(4), 0));
    static VZ_UI_SliderValue wind{0.0f, 1.0f, 0.35f, 0.05f, 0.25f};
    dialog.AddChild(new VZ_UI_SliderBar(rx, y + H * 0.11f, W * 0.16f, 0, &wind, VZ_UI_SliderBar::kShowValue | 0x40));
    // One value is set and one clear, so the frame shows both looks of the button; the tick boxes
    // below do the same.
    static int mulligans = 1, gimmes = 0;
    dialog.AddChild(new VZ_UI_StickyButton(rx, y + H * 0.16f, W * 0.075f, H * 0.032f, u"Mulligans", 0, &mulligans));
    dialog.AddChild(
        new VZ_UI_StickyButton(rx + W * 0.085f, y + H * 0.16f, W * 0.075f, H * 0.032f, u"Gimmes", 0, &gimmes));
    // Under the list two tick boxes; beside it three picture buttons, the middle one chosen.
    static int practice = 1, grid = 0;
    dialog.AddChild(new VZ_UI_TickItem(x, y + H * 0.32f, W * 0.2f, 0, u"Practice round", &practice, 0));
    dialog.AddChild(new VZ_UI_TickItem(x, y + H * 0.36f, W * 0.2f, 0, u"Show the green grid", &grid, 0));
    static int balls[3] = {0, 1, 0};
    const float side = W * 0.045f;
    // Three sides of 0.045 W and two gaps of 0.012 W make 0.159 W, which just fits the column's
    // 0.16 W. On this screen the buttons start 72.96 pixels apart. The factor k also moves the
    // picture offset through 0, 0.25 and 0.5.
    for (int k = 0; k < 3; ++k)
        dialog.AddChild(new VZ_UI_TickItemButton(rx + static_cast<float>(k) * (side + W * 0.012f), y + H * 0.22f, side,
                                                 side, 0.25f * static_cast<float>(k), 0.3f, 0.25f, 0.4f,
                                                 Art("Splash.png"), &balls[k], 0));
    GetUIManager().Push(&dialog);
    // Half way down the sixth row in view, counted from below the list's top margin.
    MoveTo(list->x + 40.0f, list->y + list->MarginY() + list->GetRow(0)->VGetHeight() * 5.5f);

    // The twenty courses must overrun the list, or the picture would have no scroll bar to show.
    ASSERT_EQ(list->needV, 1);
    EXPECT_FALSE(DrawAndSave("course_list").empty());
    GetUIManager().Remove(&dialog);
}

TEST_F(Frames2, FileRequesterOverAFolderTree)
{
    TestSupport::ScopedTempFolder folder("vz-ui-frames");
    ASSERT_TRUE(folder.IsMade());
    // Also creates Courses itself, which the file streams below need, as they make no folders.
    for (const char* dir : {"Courses/Links", "Courses/Parkland", "Courses/Par 3", "Courses/Desert"})
        std::filesystem::create_directories(folder.Join(dir));
    for (const char* file :
         {"Alder Creek", "Barrow Downs", "Cedar Hollow", "Dunmore Heath", "Fairhaven Dunes", "Glenmoor", "Harrow Ridge",
          "Kestrel Point", "Lochside", "Marram Sands", "Oakmere", "Redcliff"})
        std::ofstream(folder.Join(std::string("Courses/") + file + ".crs")) << "x";
    FileList description(u"*.crs", folder.WidePath().c_str());
    // Starts the requester inside Courses, where the files were written, rather than in the
    // temporary folder above it.
    description.subFolder = u"Courses";
    VZ_UI_FileRequester requester(description);
    requester.VMoveTo((ScreenW() - requester.w) / 2.0f, (ScreenH() - requester.h) / 2.0f + TitleHeight() / 2.0f);
    // Run once by hand, because this test never calls the manager's Update; the rows are counted
    // only after it.
    requester.VHandleKeys();
    VZ_UI_ListBox* list = requester.GetList();
    // Twelve files were written, so more than twelve rows means that folders are listed too. The
    // check also guards the row indices used below.
    ASSERT_GT(list->GetRowCount(), 12u);
    list->SelectOnly(list->GetRow(8));
    GetUIManager().Push(&requester);
    MoveTo(list->x + 60.0f, list->y + list->MarginY() + list->GetRow(0)->VGetHeight() * 2.5f);
    EXPECT_FALSE(DrawAndSave("file_requester").empty());
    GetUIManager().Remove(&requester);
}

#ifdef VZ_UI_ART_DIR
// The texture preview over the game's interface art, showing the title picture.
TEST_F(Frames2, TexturePreviewOfThePictureChosen)
{
    const std::u16string art = Platform::ToUtf16(VZ_UI_ART_DIR);
    VZ_UI_TexturePreview preview(FileList(u"*.png", art.c_str()), (art + u"\\Splash.png").c_str());
    preview.VMoveTo((ScreenW() - preview.w) / 2.0f, (ScreenH() - preview.h) / 2.0f + TitleHeight() / 2.0f);
    preview.VHandleKeys();
    // The picture is looked for after the hand-run key step, as with the file requester's rows,
    // and before anything is drawn.
    ASSERT_NE(preview.GetPreview(), nullptr);
    GetUIManager().Push(&preview);
    EXPECT_FALSE(DrawAndSave("texture_preview").empty());
    GetUIManager().Remove(&preview);
}
#endif

// A loading dialog as the front end draws one: a bar filled to the progress and the stage's
// message above it.
class LoadingDialog : public VZ_UI_BaseLoadingDlg {
public:
    LoadingDialog(float px, float py, float pw, float ph) : VZ_UI_BaseLoadingDlg(px, py, pw, ph, u"Loading Course", 0x5)
    {
    }
    void VDraw(int active, int layer) override
    {
        // The base goes first, then the bar. The trough takes layer + 2, the fill layer + 1, and
        // the frame and percentage take layer: the lower number lies in front.
        VZ_UI_BaseLoadingDlg::VDraw(active, layer);
        const float bx = x + w * 0.06f, by = y + h * 0.62f, bw = w * 0.88f, bh = h * 0.16f;
        DrawUISolid(bx, by, bx + bw, by + bh, 0xC0101820u, layer + 2);
        // The fill stays two pixels inside the trough on each side. Its width is (bw - 4) times
        // progress, so 0 gives nothing and 1 fills the inside exactly; progress must stay within 0
        // and 1 or the fill leaves the trough.
        DrawUISolid(bx + 2.0f, by + 2.0f, bx + 2.0f + (bw - 4.0f) * progress, by + bh - 2.0f, 0xFF6DB45Au, layer + 1);
        DrawUIFrame(bx, by, bw, bh, layer, 0xF0FFFFFFu);
        char percent[16];
        // Adding a half rounds to the nearest percent: 0.45 gives 45.5, cut to 45, and a float
        // just under 0.45 still prints 45%.
        std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(progress * 100.0f + 0.5f));
        VZ_Rendering::DrawText(nullptr, x + w / 2.0f, y + h * 0.38f, 0xFF202020u, 1u, Platform::ToUtf16(shown).c_str(),
                               layer + 1, 0, VZ_Rendering::GetDefaultFont(), 1.0f, 1.0f);
        VZ_Rendering::DrawText(nullptr, bx + bw / 2.0f, by + bh / 2.0f - 8.0f, 0xFFFFFFFFu, 1u,
                               Platform::ToUtf16(percent).c_str(), layer, 0, VZ_Rendering::GetDefaultFont(), 1.0f,
                               1.0f);
    }
    void VDrawProgress(int, int) override
    {
        // Paints nothing and only keeps the text for VDraw. An empty message leaves the previous
        // one on the dialog.
        if (message[0] != 0) shown = message;
    }
    // A copy of the last message that was not empty; VDraw reads this instead of message.
    std::string shown;
};

TEST_F(Frames2, LoadingDialogPartWay)
{
    const float W = ScreenW(), H = ScreenH();
    VZ_UI_SplashScreen backdrop(Art("Splash.png"), 0, 0, VZ_UI_SplashScreen::kFillScreen);
    GetUIManager().AddItem(&backdrop);
    LoadingDialog dialog((W - W * 0.4f) / 2.0f, H * 0.76f, W * 0.4f, H * 0.14f);
    // Uses the width the dialog really has, in case it differs from the one asked for.
    dialog.VMoveTo((W - dialog.w) / 2.0f, H * 0.76f);  // below the green, over the fairway
    dialog.BeginStage(4);
    dialog.SetMessage("Reading the course");
    dialog.BeginStage(5);
    for (int i = 0; i < 3; ++i) dialog.Step();
    dialog.SetMessage("Planting trees on hole 7");
    GetUIManager().Push(&dialog);
    // The sum counts each SetMessage as a step. The first message finishes one of four parts,
    // 0.25; inside the next quarter, three steps and a message make four of five, adding 0.2. The
    // bar therefore stands at 0.45.
    EXPECT_NEAR(dialog.GetProgress(), 0.25f + 0.25f * 4.0f / 5.0f, 1e-5f);
    EXPECT_FALSE(DrawAndSave("loading").empty());
    GetUIManager().Remove(&dialog);
    GetUIManager().Remove(&backdrop);
}

TEST_F(Frames2, TitleSplash)
{
    VZ_Texture* picture = Art("Splash.png");
    // Here a missing picture ends the test, since the size checks below depend on its shape.
    ASSERT_NE(picture, nullptr);
    VZ_UI_SplashScreen splash(picture, 0, 0, VZ_UI_SplashScreen::kFillHeight | VZ_UI_SplashScreen::kDismissible);
    EXPECT_FLOAT_EQ(splash.h, ScreenH());
    // A height of 1024 at 4:3 gives a width of 1365.33, which is 85.33 more than the screen.
    // Centred, the left edge lies at about -42.67, hence the negative x below.
    EXPECT_FLOAT_EQ(splash.w, ScreenH() * 1024.0f / 768.0f);
    EXPECT_LT(splash.x, 0.0f) << "wider than the 5:4 screen: centred, edges cut";
    GetUIManager().AddItem(&splash);
    EXPECT_FALSE(DrawAndSave("splash").empty());
    GetUIManager().Remove(&splash);
}

}  // namespace
}  // namespace VZR
