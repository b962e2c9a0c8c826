#include "courseeditor/holes/VZ_EditorFlyByCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/file/VZ_EditorCourseCommands.h"
#include "courseeditor/shell/VZ_EditorCommandTable.h"
#include "courseeditor/file/VZ_EditorDialogAsk.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "courseeditor/holes/VZ_ShotMarker.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "courseeditor/undo/UndoActionsLine.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_GameOptions.h"
#include "platform/VZPlatformText.h"
#include "terrain/VZ_HeightLayer.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using namespace EditorCourseCommands;

class FlyByCommandsTest : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        m_xTexts.Register();
        CreateEntityDestroyCallbacks();
        VZ_Course2::SetEditingAllowed(true);
        m_xServices.pxCourse = &m_xCourse;
    }
    void TearDown() override
    {
        if (real != nullptr) {
            m_xCourse.Reset();
            FreeEntityDestroyCallbacks();
        }
        UIFixture::TearDown();
    }
    // A fly-by line as the editor draws it: open, through three points 4 m up.
    VZ_Hybrid* FlyByLine()
    {
        const VZ_Vector3 a[3] = {{-40, 4, 0}, {0, 4, 10}, {40, 4, 0}};
        VZ_HybridParams xParams;
        xParams.m_iClosed = 0;
        xParams.m_uSegmentSteps = 8;
        auto* pxLine = new VZ_Hybrid(m_xCourse.GetRegistry(), a, 3, xParams);
        pxLine->m_iRole = LINE_ROLE_RAISED_POINTS;
        m_xCourse.AddEntity(pxLine);
        return pxLine;
    }
    int Command(int iCommand, VZ_Entity* pxEntity)
    {
        return OnObjectCommand(iCommand, pxEntity, nullptr, m_xServices, m_xAsk);
    }

    HoleTest::ShippedTexts m_xTexts;
    HoleTest::ScriptedAsk m_xAsk;
    VZ_Course2 m_xCourse;
    VZ_EditorCourseServices m_xServices;
};

// "Assign To..." makes the line a path of the course or of a hole; a second assignment moves the
// path with its values and keys; Cancel changes nothing.
TEST_F(FlyByCommandsTest, AssignMovesThePathWithItsValuesAndKeys)
{
    VZ_Hybrid* pxLine = FlyByLine();
    m_xCourse.AddHole(1);
    m_xAsk.xHoles = {IVZ_EditorHoleAsk::kCourseChoice};
    EXPECT_EQ(Command(AssignFlyBy, pxLine), 1);
    ASSERT_EQ(m_xCourse.m_xFlyBys.size(), 1u);
    VZ_FlyByPath* pxPath = m_xCourse.m_xFlyBys.front().get();
    EXPECT_EQ(pxPath->m_pxKey, pxLine);
    EXPECT_FLOAT_EQ(pxPath->m_fDuration, 50.0f);
    EXPECT_EQ(pxPath->m_vLookAt, VZ_Vector3(-40, 4, 0)) << "a new path's target starts at the first control point";
    pxPath->m_fDuration = 12.0f;
    pxPath->m_iLookAtMode = 2;
    pxPath->m_xKeys[pxPath->AddKey(0.4f)].vPosition = {1, 2, 3};

    m_xAsk.xHoles = {1};
    Command(AssignFlyBy, pxLine);
    VZ_Hole* pxHole = m_xCourse.FindHole(1);
    EXPECT_TRUE(m_xCourse.m_xFlyBys.empty());
    ASSERT_EQ(pxHole->m_xFlyBys.size(), 1u);
    const VZ_FlyByPath& xMoved = *pxHole->m_xFlyBys.front();
    EXPECT_FLOAT_EQ(xMoved.m_fDuration, 12.0f);
    EXPECT_EQ(xMoved.m_iLookAtMode, 2);
    ASSERT_EQ(xMoved.m_xKeys.size(), 1u);
    EXPECT_EQ(xMoved.m_xKeys[0].vPosition, VZ_Vector3(1, 2, 3));

    m_xAsk.xHoles = {0};  // Cancel
    Command(AssignFlyBy, pxLine);
    EXPECT_EQ(pxHole->m_xFlyBys.size(), 1u);
    EXPECT_EQ(m_xAsk.xHolePresets, (std::vector<int>{0, 0, 1})) << "the chooser opens on the path's hole";
    // Deleting the line takes its path away.
    m_xCourse.RemoveEntity(pxLine);
    delete pxLine;
    EXPECT_TRUE(pxHole->m_xFlyBys.empty());
}

// Speed and camera type reach the path on OK only; a line that is no path asks nothing.
TEST_F(FlyByCommandsTest, SpeedAndCameraTypeAreStoredOnOk)
{
    VZ_Hybrid* pxLine = FlyByLine();
    Command(FlyBySpeed, pxLine);
    Command(FlyByCameraType, pxLine);
    EXPECT_TRUE(m_xAsk.xNumberStarts.empty());
    EXPECT_TRUE(m_xAsk.xChoiceLists.empty());

    VZ_FlyByPath* pxPath = VZ_FlyByPath::Create(m_xCourse.m_xFlyBys, pxLine);
    const float fNaN = std::nanf("");
    struct {
        std::vector<float> xAnswer;
        float fExpected;
    } axSpeeds[] = {{{7.5f}, 7.5f}, {{30.0f, fNaN}, 7.5f}};
    for (const auto& c : axSpeeds) {
        m_xAsk.xNumbers = {c.xAnswer};
        Command(FlyBySpeed, pxLine);
        EXPECT_FLOAT_EQ(pxPath->m_fDuration, c.fExpected);
    }
    EXPECT_FLOAT_EQ(m_xAsk.xNumberStarts[0], 50.0f);

    m_xAsk.xChoices = {2};
    Command(FlyByCameraType, pxLine);
    EXPECT_EQ(pxPath->m_iLookAtMode, 2);
    ASSERT_EQ(m_xAsk.xChoiceLists.size(), 1u);
    const auto& xList = m_xAsk.xChoiceLists[0];
    ASSERT_EQ(xList.size(), 3u);
    EXPECT_EQ(xList[0].first, u"Orientation Follows Spline");
    EXPECT_EQ(xList[2].first, u"User Defined");
    Command(FlyByCameraType, pxLine);  // Cancel
    EXPECT_EQ(pxPath->m_iLookAtMode, 2);

    Command(EditCamera, pxLine);
    Command(PreviewFlyBy, pxLine);
    EXPECT_EQ(m_xAsk.xEditedPaths, std::vector<VZ_FlyByPath*>{pxPath});
    EXPECT_EQ(m_xAsk.xPreviewedPaths, std::vector<VZ_FlyByPath*>{pxPath});
}

// The popup offers a fly-by line only its own rows: without a path Assign and Close; with one
// the speed, preview and type, and Edit Camera unless the camera follows the line.
TEST_F(FlyByCommandsTest, PopupRowsFollowThePath)
{
    VZ_Hybrid* pxLine = FlyByLine();
    VZ_UI_Menu xPopup(0, 0, u"", 0);
    AddPopupRows(
        xPopup, [](int, void*) {}, nullptr);
    auto Shown = [&] {
        std::vector<int> x;
        for (VZ_UI_MenuItem* pxRow : xPopup.GetRows())
            if (pxRow->IsVisible()) x.push_back(pxRow->id);
        return x;
    };
    m_xServices.bPopupPicked = true;
    ShowPopupRows(xPopup, pxLine, m_xServices);
    EXPECT_EQ(Shown(), (std::vector<int>{AssignFlyBy, CloseSpline}));
    VZ_FlyByPath* pxPath = VZ_FlyByPath::Create(m_xCourse.m_xFlyBys, pxLine);
    struct {
        int iType;
        bool bClosed;
        std::vector<int> xRows;
    } axCases[] = {
        {0, false, {AssignFlyBy, CloseSpline, FlyBySpeed, FlyByCameraType, PreviewFlyBy}},
        {1, true, {AssignFlyBy, OpenSpline, FlyBySpeed, FlyByCameraType, EditCamera, PreviewFlyBy}},
        {2, false, {AssignFlyBy, CloseSpline, FlyBySpeed, FlyByCameraType, EditCamera, PreviewFlyBy}},
    };
    for (const auto& c : axCases) {
        pxPath->m_iLookAtMode = c.iType;
        pxLine->m_iClosed = c.bClosed ? 1 : 0;
        ShowPopupRows(xPopup, pxLine, m_xServices);
        EXPECT_EQ(Shown(), c.xRows) << c.iType;
    }
}

// Close and Open draw the line again with and without its closing stretch.
TEST_F(FlyByCommandsTest, OpenAndCloseRebuildTheLine)
{
    VZ_Hybrid* pxLine = FlyByLine();
    pxLine->Rebuild(1);
    const UINT uOpen = pxLine->GetPointCount();
    Command(CloseSpline, pxLine);
    EXPECT_EQ(pxLine->m_iClosed, 1);
    EXPECT_GT(pxLine->GetPointCount(), uOpen);
    Command(OpenSpline, pxLine);
    EXPECT_EQ(pxLine->m_iClosed, 0);
    EXPECT_EQ(pxLine->GetPointCount(), uOpen);
}

// Scale follows the requester live on all three axes, keeps what was shown on Cancel, and the
// marker's record keeps it when the markers are made again.
TEST_F(FlyByCommandsTest, ScaleIsLiveAndKeptByTheRecord)
{
    VZ_Hole* pxHole = m_xCourse.AddHole(1);
    pxHole->AddShotMarker({5, 0, 5});
    VZ_ShotMarker::MakeAll(m_xCourse);
    m_xServices.bPopupPicked = true;
    m_xServices.vPopupPoint = {5, 0, 5};
    const float fNaN = std::nanf("");
    struct {
        std::vector<float> xAnswer;
        float fExpected;
    } axCases[] = {{{2.0f, 3.0f}, 3.0f}, {{1.5f, fNaN}, 1.5f}};
    for (const auto& c : axCases) {
        m_xAsk.xNumbers = {c.xAnswer};
        EXPECT_EQ(Command(ScaleShotMarker, nullptr), 1);
        VZ_ShotMarker::MakeAll(m_xCourse);
        EXPECT_FLOAT_EQ(pxHole->m_xShotMarkers[0].fScale, c.fExpected);
        auto* pxMarkers = m_xCourse.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_SHOT_MARKER, false);
        ASSERT_TRUE(pxMarkers && pxMarkers->GetEntities().size() == 1);
        const VZ_Vector3 s = static_cast<VZ_ShotMarker*>(pxMarkers->GetEntities()[0])->GetScale();
        EXPECT_EQ(s, VZ_Vector3(c.fExpected, c.fExpected, c.fExpected));
    }
}

// Scale All asks for the factor (starting at 1), scales the course and its markers with it and
// tells the editor; Cancel leaves everything.
TEST_F(FlyByCommandsTest, ScaleAllScalesTheCourseAndItsMarkers)
{
    m_xCourse.CreateEmpty();
    VZ_Hole* pxHole = m_xCourse.AddHole(1);
    pxHole->AddPin({10, 0, 10});
    pxHole->AddShotMarker({-20, 0, 5});
    VZ_ShotMarker::MakeAll(m_xCourse);
    int iReplaced = 0;
    m_xServices.fnCourseReplaced = [&] { ++iReplaced; };
    VZ_EditorDialogAsk xFileAsk;  // asked nothing here
    const float fNaN = std::nanf("");
    struct {
        std::vector<float> xAnswer;
        float fPinX;
        int iReplaced;
    } axCases[] = {{{fNaN}, 10, 0}, {{2.5f}, 25, 1}};
    for (const auto& c : axCases) {
        m_xAsk.xNumbers = {c.xAnswer};
        EXPECT_EQ(OnMenuBarCommand(ScaleAll, m_xServices, xFileAsk, m_xAsk), 1);
        EXPECT_FLOAT_EQ(pxHole->m_xPins[0].vPosition.x, c.fPinX);
        EXPECT_EQ(iReplaced, c.iReplaced);
    }
    EXPECT_FLOAT_EQ(m_xAsk.xNumberStarts[0], 1.0f);
    VZ_ShotMarker::StoreAll(m_xCourse);
    EXPECT_EQ(pxHole->m_xShotMarkers[0].vPosition, VZ_Vector3(-50, 0, 12.5f)) << "the marker moved with its record";
}

// Terrain Detail starts at the options' value and keeps an accepted one there (and in the
// height layer); Cancel keeps the old one.
TEST_F(FlyByCommandsTest, TerrainDetailIsKeptWithTheOptions)
{
    VZ_HeightLayer xLayer;
    const float fBefore = GetGameOptions().m_fEditorTerrainDetail;
    GetGameOptions().m_fEditorTerrainDetail = 40.0f;
    VZ_EditorDialogAsk xFileAsk;  // asked nothing here
    struct {
        std::vector<float> xAnswer;
        float fKept;
    } axCases[] = {{{std::nanf("")}, 40.0f}, {{250.0f}, 250.0f}};
    for (const auto& c : axCases) {
        m_xAsk.xNumbers = {c.xAnswer};
        EXPECT_EQ(OnMenuBarCommand(TerrainDetail, m_xServices, xFileAsk, m_xAsk), 1);
        EXPECT_FLOAT_EQ(GetGameOptions().m_fEditorTerrainDetail, c.fKept);
    }
    EXPECT_FLOAT_EQ(m_xAsk.xNumberStarts[0], 40.0f);
    EXPECT_FLOAT_EQ(xLayer.GetDetail(), 250.0f);
    GetGameOptions().m_fEditorTerrainDetail = fBefore;
}

// Logo chooses a picture starting at the course's logo and keeps a chosen one; Bloom Scale asks
// over 0.7..1.2 in steps of 0.01 and 0.1 with a "Default" of 0.96 and keeps an accepted value.
// Cancel changes neither.
TEST_F(FlyByCommandsTest, LogoAndBloomScaleAreTheCoursesOwn)
{
    m_xCourse.CreateEmpty();
    VZ_EditorDialogAsk xFileAsk;  // asked nothing here
    struct {
        std::u16string sAnswer, sLogo;
    } axLogos[] = {{u"Logos\\Links.png", u"Logos\\Links.png"}, {u"", u"Logos\\Links.png"}};
    for (const auto& c : axLogos) {
        m_xAsk.xPictures = {c.sAnswer};
        EXPECT_EQ(OnMenuBarCommand(Logo, m_xServices, xFileAsk, m_xAsk), 1);
        EXPECT_EQ(std::u16string(m_xCourse.GetLogoTexture()), c.sLogo);
    }
    EXPECT_EQ(m_xAsk.xPictureStarts, (std::vector<std::u16string>{u"", u"Logos\\Links.png"}));

    struct {
        std::vector<float> xAnswer;
        float fKept;
    } axScales[] = {{{std::nanf("")}, 0.96f}, {{1.1f}, 1.1f}};
    for (const auto& c : axScales) {
        m_xAsk.xNumbers = {c.xAnswer};
        EXPECT_EQ(OnMenuBarCommand(BloomScale, m_xServices, xFileAsk, m_xAsk), 1);
        EXPECT_FLOAT_EQ(m_xCourse.GetBloomScale(), c.fKept);
    }
    ASSERT_EQ(m_xAsk.xRequests.size(), 2u);
    const VZ_UI_NumberRequesterDesc& d = m_xAsk.xRequests[0];
    EXPECT_EQ(d.titleId, BloomScale);
    EXPECT_FLOAT_EQ(d.value, 0.96f);
    EXPECT_FLOAT_EQ(d.minimum, 0.7f);
    EXPECT_FLOAT_EQ(d.maximum, 1.2f);
    EXPECT_FLOAT_EQ(d.step, 0.01f);
    EXPECT_FLOAT_EQ(d.bigStep, 0.1f);
    EXPECT_EQ(d.flags & VZ_UI_NumberRequester::kDefaultButton, VZ_UI_NumberRequester::kDefaultButton);
    EXPECT_FLOAT_EQ(d.resetValue, 0.96f);
    EXPECT_FLOAT_EQ(m_xAsk.xRequests[1].value, 0.96f) << "starts at the course's value";
}

// A path that follows its line is saved and read back with the course, keyed to the same line.
TEST_F(FlyByCommandsTest, ALinePathSurvivesSaveAndLoad)
{
    VZ_Hybrid* pxLine = FlyByLine();
    VZ_Hole* pxHole = m_xCourse.AddHole(3);
    VZ_FlyByPath* pxPath = VZ_FlyByPath::Create(pxHole->m_xFlyBys, pxLine);
    pxPath->m_iLookAtMode = 2;
    pxPath->m_fDuration = 9.0f;
    pxPath->m_xKeys[pxPath->AddKey(0.25f)].vPosition = {7, 0, 8};
    VZ_FlyByPath* pxCoursePath = VZ_FlyByPath::Create(m_xCourse.m_xFlyBys, FlyByLine());
    pxCoursePath->m_iLookAtMode = 1;
    const std::string sFile = (std::filesystem::temp_directory_path() / "vz_flyby_line_path.VJ2").string();
    const std::u16string sPath = Platform::ToUtf16(sFile);
    ASSERT_TRUE(m_xCourse.SaveEditorFile(sPath.c_str()));
    const VZ_UniqueID xLineID = pxLine->GetID();
    m_xCourse.Reset();
    ASSERT_EQ(m_xCourse.LoadFile(sPath.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    std::remove(sFile.c_str());
    VZ_Hole* pxRead = m_xCourse.FindHole(3);
    ASSERT_TRUE(pxRead);
    ASSERT_EQ(pxRead->m_xFlyBys.size(), 1u);
    const VZ_FlyByPath& xRead = *pxRead->m_xFlyBys.front();
    ASSERT_TRUE(xRead.m_pxKey);
    EXPECT_EQ(xRead.m_pxKey->GetID(), xLineID);
    EXPECT_EQ(EditorFlyBy::AsFlyByLine(xRead.m_pxKey), xRead.m_pxKey);
    EXPECT_EQ(xRead.m_iLookAtMode, 2);
    EXPECT_FLOAT_EQ(xRead.m_fDuration, 9.0f);
    ASSERT_EQ(xRead.m_xKeys.size(), 1u);
    EXPECT_EQ(xRead.m_xKeys[0].vPosition, VZ_Vector3(7, 0, 8));
    ASSERT_EQ(m_xCourse.m_xFlyBys.size(), 1u);
    EXPECT_EQ(m_xCourse.m_xFlyBys.front()->m_iLookAtMode, 1);
}

// A deleted fly-by line comes back by Undo with the path it keyed, in its list at its place with
// its values and keys; Redo takes both again; a path of a hole deleted meanwhile stays gone.
TEST_F(FlyByCommandsTest, UndoingALinesDeletionBringsItsPathBack)
{
    VZ_Hole* pxHole = m_xCourse.AddHole(2);
    VZ_FlyByPath::Create(pxHole->m_xFlyBys, FlyByLine());
    VZ_Hybrid* pxLine = FlyByLine();
    VZ_FlyByPath* pxPath = VZ_FlyByPath::Create(pxHole->m_xFlyBys, pxLine);
    pxPath->m_fDuration = 12.0f;
    pxPath->m_xKeys[pxPath->AddKey(0.5f)].vPosition = {3, 0, 4};
    VZ_FlyByPath::Create(pxHole->m_xFlyBys, FlyByLine());
    VZ_FlyByPath* pxCoursePath = VZ_FlyByPath::Create(m_xCourse.m_xFlyBys, pxLine);
    pxCoursePath->m_iLookAtMode = 1;

    UndoActionDeleteLine xDelete(&m_xCourse, pxLine);
    ASSERT_EQ(pxHole->m_xFlyBys.size(), 2u);
    EXPECT_TRUE(m_xCourse.m_xFlyBys.empty());
    for (int i = 0; i < 2; ++i) {
        xDelete.Apply(1);
        ASSERT_EQ(pxHole->m_xFlyBys.size(), 3u);
        EXPECT_EQ(pxHole->m_xFlyBys[1].get(), pxPath) << "at its place in the hole's list";
        EXPECT_EQ(pxPath->m_pxKey, pxLine);
        EXPECT_FLOAT_EQ(pxPath->m_fDuration, 12.0f);
        ASSERT_EQ(pxPath->m_xKeys.size(), 1u);
        EXPECT_EQ(pxPath->m_xKeys[0].vPosition, VZ_Vector3(3, 0, 4));
        ASSERT_EQ(m_xCourse.m_xFlyBys.size(), 1u);
        EXPECT_EQ(m_xCourse.m_xFlyBys[0]->m_iLookAtMode, 1);
        EXPECT_EQ(EditorFlyBy::AsFlyByLine(pxPath->m_pxKey), pxLine);
        xDelete.Apply(0);
        EXPECT_EQ(pxHole->m_xFlyBys.size(), 2u);
        EXPECT_TRUE(m_xCourse.m_xFlyBys.empty());
    }
    m_xCourse.DeleteHole(pxHole);
    xDelete.Apply(1);
    EXPECT_EQ(m_xCourse.m_xFlyBys.size(), 1u) << "the course's path back, the gone hole's not";
}
}  // namespace
}  // namespace VZR
