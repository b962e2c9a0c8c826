/*
 * Checks the overlay's alpha conversion, its change tracking, the moment at which dialog edits
 * reach the course, and what an empty course yields. Apart from the alpha test, these need a
 * render device: the fixture writes a small picture into a test folder and looks names up there,
 * and the tests skip when there is no device. The fill and load counters show whether a repeated
 * call did any work, which the texture pointer alone could not tell.
 */
#include "courseeditor/plans/VZ_EditorCourseOverlay.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "course/VZ_Course2.h"
#include "courseeditor/plans/VZ_PlanPictureTestSupport.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderTestSupport.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {
namespace {

TEST(CourseOverlayAlpha, BlendGivesTheVertexAlphaTruncated)
{
    // 0.5 gives 127.5 and 0.999 gives 254.745, both cut down rather than rounded; 2 and -1 are
    // clamped to the ends first.
    const struct {
        float fBlend;
        int iAlpha;
    } axCases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 127}, {0.999f, 254}, {2.0f, 255}, {-1.0f, 0}};
    for (const auto& c : axCases) EXPECT_EQ(VZ_EditorCourseOverlay::VertexAlpha(c.fBlend), c.iAlpha) << c.fBlend;
}

class CourseOverlay : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        // Without a device there is nothing to write the picture with; each test checks for this
        // again and skips.
        if (real == nullptr) return;
        m_sFolder = RenderTest::MakeTestFolder("overlay");
        // From here on the bare name "Painted.png" is found in the test folder.
        textures.Initialise(m_sFolder.c_str());
        ASSERT_TRUE(PlanTest::WritePlanPicture(real, m_sFolder + u"/Painted.png", 64, 64));
    }
    void TearDown() override
    {
        // Released by hand because the member's own destructor would run only after the base class
        // has taken the UI down.
        m_xOverlay.Release();
        UIFixture::TearDown();
    }
    void Name(const char16_t* psz)
    {
        // Clears the whole field so that a short name does not keep the end of a longer one. The
        // overlay is not told; it has to notice the change itself.
        std::fill_n(m_xCourse.m_xSettings.m_xData.acCompositeTexture, 260, 0);
        std::char_traits<char16_t>::copy(m_xCourse.m_xSettings.m_xData.acCompositeTexture, psz,
                                         std::char_traits<char16_t>::length(psz));
    }
    std::u16string m_sFolder;
    VZ_Course2 m_xCourse;
    VZ_EditorCourseOverlay m_xOverlay;
};

TEST_F(CourseOverlay, ThePictureIsLookedUpOnlyWhenItsNameChangesBeyondLetterCase)
{
    if (real == nullptr) GTEST_SKIP();
    Name(u"Painted.png");
    m_xOverlay.Initialise(&m_xCourse);
    ASSERT_NE(m_xOverlay.GetTexture(), nullptr);
    EXPECT_EQ(m_xOverlay.GetFileName(), u"PAINTED.PNG");
    // Initialise has already made load 1. Names differing only in case add none, and the missing
    // "Other.png" counts as load 2. The empty name and the one leaving the folder drop the picture
    // without a lookup, so returning to the first name is load 3.
    const struct {
        const char16_t* psz;
        int iLoads;
        bool bTexture;
    } axSteps[] = {{u"PAINTED.png", 1, true}, {u"painted.PNG", 1, true},     {u"Other.png", 2, false},
                   {u"", 2, false},           {u"../Painted.png", 2, false}, {u"Painted.png", 3, true}};
    for (const auto& x : axSteps) {
        Name(x.psz);
        m_xOverlay.RefreshTexture(&m_xCourse);
        EXPECT_EQ(m_xOverlay.GetLoads(), x.iLoads) << Platform::ToUtf8(x.psz);
        EXPECT_EQ(m_xOverlay.GetTexture() != nullptr, x.bTexture) << Platform::ToUtf8(x.psz);
    }
    // The rectangle is filled again only when the blend changes.
    const int iFills = m_xOverlay.GetFills();
    m_xOverlay.Build(&m_xCourse);
    EXPECT_EQ(m_xOverlay.GetFills(), iFills);
    // Counts as a change only because a new course starts with a blend other than 0.
    m_xCourse.m_xSettings.m_xData.fPlay11664 = 0.0f;
    m_xOverlay.Build(&m_xCourse);
    EXPECT_EQ(m_xOverlay.GetFills(), iFills + 1);
}

TEST_F(CourseOverlay, TheDialogSetsTheBlendOnOkAndItsPictureButtonsAtOnce)
{
    if (real == nullptr) GTEST_SKIP();
    Name(u"Painted.png");
    m_xCourse.m_xSettings.m_xData.fPlay11664 = 0.25f;
    // The first pass cancels and the second confirms. The second builds on what the first left
    // behind: no picture and a blend of 0.
    for (const bool bOk : {false, true}) {
        VZ_UI_CourseOverlayDlg xDialog(m_xCourse, m_sFolder);
        GetUIManager().Push(&xDialog);
        EXPECT_EQ(xDialog.m_xBlend.value, bOk ? 0.0f : 25.0f);
        EXPECT_EQ(xDialog.m_xBlend.maximum, 100.0f);
        // Moved to the other end of the range in both passes, so a blend kept on cancel cannot be
        // mistaken for one written back.
        xDialog.m_xBlend.value = bOk ? 100.0f : 0.0f;
        if (bOk) {
            xDialog.SetPicture(u"Painted.png");
            xDialog.SetPicture(u"../Outside.png");  // refused
            EXPECT_EQ(std::u16string(xDialog.GetName()), u"Painted.png");
            xDialog.VOnOk();
        } else {
            xDialog.ClearSelection();
            xDialog.VOnCancel();
        }
        GetUIManager().Remove(&xDialog);
        if (bOk) {
            EXPECT_EQ(m_xCourse.m_xSettings.m_xData.fPlay11664, 1.0f);
            EXPECT_EQ(VZ_EditorCourseOverlay::VertexAlpha(m_xCourse.m_xSettings.m_xData.fPlay11664), 255);
            EXPECT_EQ(std::u16string(m_xCourse.m_xSettings.m_xData.acCompositeTexture), u"Painted.png");
        } else {
            // Cancel keeps the blend; the cleared picture stays cleared.
            EXPECT_EQ(m_xCourse.m_xSettings.m_xData.fPlay11664, 0.25f);
            EXPECT_EQ(m_xCourse.m_xSettings.m_xData.acCompositeTexture[0], 0);
            // Gives the second pass its expected starting slider value of 0.
            m_xCourse.m_xSettings.m_xData.fPlay11664 = 0.0f;
        }
    }
}

TEST_F(CourseOverlay, AnEmptyCourseHasNoTopViewAndAFailedWriteLeavesNoFile)
{
    if (real == nullptr) GTEST_SKIP();
    const std::u16string sPath = m_sFolder + u"/Base.BMP";
    EXPECT_FALSE(SaveCourseOverviewImage(m_xCourse, sPath, 64));
    EXPECT_FALSE(std::filesystem::exists(Platform::ToUtf8(sPath)));
    EXPECT_FALSE(SaveCourseOverviewImage(m_xCourse, m_sFolder + u"/Missing/Base.BMP", 64));
    EXPECT_FALSE(std::filesystem::exists(Platform::ToUtf8(m_sFolder + u"/Missing")));
    // An empty course draws nothing even with a picture.
    Name(u"Painted.png");
    m_xOverlay.Initialise(&m_xCourse);
    // A plain blue target: a single pixel of another colour afterwards means that something was
    // drawn. The comparison masks out the alpha byte.
    ClearDevice(D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    ASSERT_EQ(real->BeginScene(), D3D_OK);
    m_xOverlay.Draw(&m_xCourse);
    real->EndScene();
    for (DWORD c : RenderTest::ReadBackBuffer(real)) ASSERT_EQ(c & 0xffffff, 0x0000ffu);
}
}  // namespace
}  // namespace VZR
