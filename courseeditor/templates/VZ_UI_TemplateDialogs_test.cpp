/*
 * Drives the template dialogs against a real library and course held by the fixture, mostly
 * calling their methods directly instead of running them modally. The tests follow a template from
 * name check and keyword filter through editing on a copy to saving over a loaded one, checking at
 * each stage which object has changed. Two of them write files, and these point the working folder
 * at a test folder first and reset it at the end.
 */
#include "courseeditor/templates/VZ_UI_TemplateDialogs.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_PathUtils.h"
#include "render/VZ_RenderTestSupport.h"
#include "foundation/VZ_Language.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
namespace {
// Holds the templates and course that the dialogs act on. The members are destroyed in reverse
// order, so the course with its areas goes before the library and the default template.
class TemplateDialogsTest : public HoleTest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // TearDown tests the same condition, so the destroy callbacks are freed only where they
        // were created.
        if (real == nullptr) return;
        CreateEntityDestroyCallbacks();
        // A folder that does not exist supplies no template files, so the lists hold just what a
        // test adds.
        m_xLibrary.Initialise(&m_xDefault, u"/nonexistent/Templates/Golf");
    }
    void TearDown() override
    {
        if (real != nullptr) {
            // The course is emptied while the destroy callbacks still exist; freeing them first
            // would leave its areas to be destroyed without them.
            m_xCourse.Reset();
            FreeEntityDestroyCallbacks();
        }
        DialogFixture::TearDown();
    }
    // The library takes ownership, so the returned pointer is a plain reference to its object. A
    // template added this way has no user until an area is set to it.
    VZ_GolfTemplate* Add(const char16_t* pszName, INT iFeature = 0)
    {
        auto pxTemplate = std::make_unique<VZ_GolfTemplate>();
        pxTemplate->SetName(pszName);
        pxTemplate->SetFeature(iFeature);
        return m_xLibrary.Add(std::move(pxTemplate));
    }
    // The row texts in list order, so that one comparison checks content, count and order.
    std::vector<std::u16string> Rows(VZ_UI_ListBox& xList)
    {
        std::vector<std::u16string> x;
        for (size_t i = 0; i < xList.GetRowCount(); ++i) x.emplace_back(xList.GetRow(i)->GetText());
        return x;
    }

    VZ_GolfTemplate m_xDefault;
    VZ_GolfTemplateLibrary m_xLibrary;
    VZ_Course2 m_xCourse;
};

TEST_F(TemplateDialogsTest, ATemplateNameIsOneBareFileNameOfAtMost64Characters)
{
    // The two sides of the limit: 64 characters pass, 65 do not.
    const std::u16string s64(64, u'a'), s65(65, u'a');
    const struct {
        std::u16string sName;
        bool bUsable;
    } axCases[] = {{u"Dark Rough", true},  {s64, true},           {s65, false},       {u"..", false}, {u"a..b", false},
                   {u"Golf/Rough", false}, {u"..\\Rough", false}, {u"Rough?", false}, {u"", false}};
    for (const auto& c : axCases)
        EXPECT_EQ(TemplateNames::IsUsable(c.sName.c_str()), c.bUsable) << Platform::ToUtf8(c.sName);
    VZ_GolfTemplate xCaller;
    xCaller.SetName(u"Before");
    // SaveAs is called directly, without the requester's check, to show that it refuses bad names
    // itself and leaves both the result and the caller as they were.
    VZ_UI_EditTemplateDlg xEditor(nullptr, &xCaller, true);
    EXPECT_FALSE(xEditor.SaveAs(u".."));
    EXPECT_FALSE(xEditor.SaveAs(s65.c_str()));
    EXPECT_EQ(xEditor.GetResult(), VZ_UI_EditTemplateDlg::kNone);
    EXPECT_EQ(std::u16string(xCaller.GetName()), u"Before");
}

TEST_F(TemplateDialogsTest, KeywordsFilterTheTemplatesInUseAndTheGroupChangeReplacesThem)
{
    // Two spaces in a row must not produce an empty third word.
    const auto xWords = TemplateNames::SplitKeywords(u"ROUGH  dark");
    ASSERT_EQ(xWords.size(), 2u);
    EXPECT_TRUE(TemplateNames::NameMatchesKeywords(xWords, u"Dark Rough Long"));
    EXPECT_FALSE(TemplateNames::NameMatchesKeywords(xWords, u"Rough"));
    EXPECT_TRUE(TemplateNames::NameMatchesKeywords({}, u"Anything"));

    VZ_GolfTemplate* pxDark = Add(u"Dark Rough Long");
    VZ_GolfTemplate* pxRough = Add(u"Rough");
    VZ_GolfTemplate* pxFairway = Add(u"Fairway", SurfaceFeatureFairway);
    VZ_Line* apxLines[3] = {EditorTest::AddArea(m_xCourse, 0, 0, 10, 10), EditorTest::AddArea(m_xCourse, 20, 0, 30, 10),
                            EditorTest::AddArea(m_xCourse, 40, 0, 50, 10)};
    // Two areas share one template, so the replacement has to reach both, while the third area
    // shows that other templates are left alone.
    apxLines[0]->SetTemplate(pxDark);
    apxLines[1]->SetTemplate(pxDark);
    apxLines[2]->SetTemplate(pxRough);

    VZ_UI_GroupTemplateChangeDlg xDialog(m_xCourse);
    VZ_UI_ListBox& xList = *xDialog.GetList();
    EXPECT_EQ(Rows(xList), (std::vector<std::u16string>{u"Dark Rough Long", u"Rough"}));  // Fairway is unused
    Platform::WideCopy(xDialog.GetFilter(), 256, u"ROUGH  dark");
    xDialog.Refresh();
    EXPECT_EQ(Rows(xList), std::vector<std::u16string>{u"Dark Rough Long"});
    Shoot(xDialog, "editor_group_template_change");
    // A zero in the first place empties the filter, which brings both used templates back into the
    // list.
    xDialog.GetFilter()[0] = 0;
    xDialog.Refresh();
    xList.Select(xList.GetRow(0));
    // With a target given, no chooser opens. Dark Rough Long loses its two users and is purged,
    // and Fairway gains them and appears.
    xDialog.ChangeTemplate(pxFairway);
    EXPECT_EQ(apxLines[0]->GetTemplate(), pxFairway);
    EXPECT_EQ(apxLines[1]->GetTemplate(), pxFairway);
    EXPECT_EQ(apxLines[2]->GetTemplate(), pxRough);
    EXPECT_EQ(Rows(xList), (std::vector<std::u16string>{u"Rough", u"Fairway"}));  // the replaced one dropped out
}

TEST_F(TemplateDialogsTest, TheEditorWorksOnACopyAndTheChooserShowsTheAreasTemplate)
{
    VZ_GolfTemplate* pxGreen = Add(u"Green", SurfaceFeatureGreen);
    VZ_Line* pxArea = EditorTest::AddArea(m_xCourse, 0, 0, 10, 10);
    pxArea->SetTemplate(pxGreen);
    {
        // Its "Cancel" item closes it as a person clicks it: off the modal stack, cancelled.
        VZ_UI_EditTemplateDlg xEditor(pxArea, pxGreen, true);
        xEditor.Working().SetLieText(u"Putting");
        // Pushed by hand instead of run modally, so the test can press the button itself and then
        // look at the stack.
        GetUIManager().Push(&xEditor);
        // Item 6 is the cancel button of the editor's item table; the text check below guards
        // against the table being reordered.
        auto* pxCancel = dynamic_cast<VZ_UI_Button*>(xEditor.GetChild(6));
        ASSERT_NE(pxCancel, nullptr);
        EXPECT_EQ(std::u16string(pxCancel->GetText()), GetUIString(120));
        pxCancel->Fire();
        const std::vector<VZ_UI_Item*>& xModal = GetUIManager().GetModalStack();
        EXPECT_EQ(std::find(xModal.begin(), xModal.end(), &xEditor), xModal.end());
        GetUIManager().Remove(&xEditor);
        EXPECT_EQ(xEditor.cancelled, 1);
        EXPECT_EQ(xEditor.GetResult(), VZ_UI_EditTemplateDlg::kNone);
    }
    // The cancelled editor had changed its working copy, yet the template's own text is still
    // empty.
    EXPECT_EQ(std::u16string(pxGreen->GetLieText()), u"");
    VZ_UI_EditTemplateDlg xEditor(pxArea, pxGreen, true);
    xEditor.Working().SetLieText(u"Putting");
    Shoot(xEditor, "editor_template_editor");
    xEditor.SaveChanges();
    EXPECT_EQ(xEditor.GetResult(), VZ_UI_EditTemplateDlg::kSaveChanges);
    EXPECT_EQ(std::u16string(pxGreen->GetLieText()), u"Putting");
    // The feature has gone into the working copy and back without being lost.
    EXPECT_EQ(pxGreen->GetFeature(), SurfaceFeatureGreen);

    VZ_UI_TemplateDlg xChooser(pxArea);
    EXPECT_EQ(Rows(*xChooser.GetList()), std::vector<std::u16string>{u"Green"});
    Shoot(xChooser, "editor_template_chooser");
}

// Save As over a template that is loaded: the file is written and the loaded template takes
// the saved values, as its file now holds, keeping its identity and its areas.
// The Save As requester's check: it makes the templates folder, takes a new name at once and
// an existing file's name only after Yes (no one answers here: No).
TEST_F(TemplateDialogsTest, TheSaveAsNameCheckMakesTheFolderAndAsksBeforeOverwriting)
{
    const std::u16string sRoot = RenderTest::MakeTestFolder("editor-template-names");
    const std::u16string sFolder = sRoot + u"\\Templates\\Golf";
    SetWorkingFolderPath(sRoot.c_str());
    // Only the parent folder is made here, so that the missing Golf folder is left for
    // CheckTemplateName to create.
    ASSERT_TRUE(CreateFolder((sRoot + u"\\Templates").c_str()));
    m_xLibrary.Initialise(&m_xDefault, sFolder.c_str());
    EXPECT_EQ(VZ_UI_EditTemplateDlg::CheckTemplateName(u"Rough"), 1);
    EXPECT_TRUE(FolderExists(sFolder.c_str()));
    VZ_GolfTemplate xRough;
    xRough.SetName(u"Rough");
    ASSERT_TRUE(xRough.SaveXML(u"Rough"));
    // The file now exists, so the overwrite question is asked, and the unanswered box counts as a
    // refusal. The next name is refused before any question.
    EXPECT_EQ(VZ_UI_EditTemplateDlg::CheckTemplateName(u"Rough"), 0);
    EXPECT_EQ(VZ_UI_EditTemplateDlg::CheckTemplateName(u".."), 0);
    // The working folder is global state and would otherwise carry over into later tests.
    SetWorkingFolderPath(nullptr);
}

TEST_F(TemplateDialogsTest, SaveAsOverALoadedTemplateGivesItTheSavedValues)
{
    const std::u16string sRoot = RenderTest::MakeTestFolder("editor-templates");
    SetWorkingFolderPath(sRoot.c_str());
    m_xLibrary.Initialise(&m_xDefault, (sRoot + u"\\Templates\\Golf").c_str());
    VZ_GolfTemplate* pxRough = Add(u"Rough");
    pxRough->SetLieText(u"Old");
    // Marks the template as one that is already loaded, the case in which the lookup returns the
    // object in memory.
    pxRough->SetLoaded(true);
    const VZ_UniqueID xID = pxRough->GetID();
    VZ_Line* pxArea = EditorTest::AddArea(m_xCourse, 0, 0, 10, 10);
    pxArea->SetTemplate(pxRough);

    // The same steps as EditThisTemplate, with a temporary copy between the library's template and
    // the editor, but without the modal run.
    VZ_GolfTemplate xTemporary;
    xTemporary.CopyFrom(*pxRough);
    VZ_UI_EditTemplateDlg xEditor(pxArea, &xTemporary, true);
    xEditor.Working().SetLieText(u"New");
    ASSERT_TRUE(xEditor.SaveAs(u"Rough"));
    EXPECT_EQ(xEditor.GetResult(), VZ_UI_EditTemplateDlg::kSaveAs);
    VZ_GolfTemplate xFile;
    // The file is read into a separate template, so the check does not depend on anything held in
    // memory.
    ASSERT_TRUE(xFile.LoadXML((sRoot + u"/Templates/Golf/Rough.XML").c_str()));
    EXPECT_EQ(std::u16string(xFile.GetLieText()), u"New");

    VZ_UI_TemplateDlg xChooser(pxArea);
    // Until this call pxRough still holds "Old"; only the file and xTemporary have the new text.
    xChooser.TakeSavedAs(u"Rough", xTemporary);
    // The same object and ID as before, with the new text: the area did not have to be moved to
    // another template.
    EXPECT_EQ(pxArea->GetTemplate(), pxRough);
    EXPECT_EQ(std::u16string(pxRough->GetLieText()), u"New");
    EXPECT_EQ(pxRough->GetID(), xID);
    SetWorkingFolderPath(nullptr);
}
}  // namespace
}  // namespace VZR
