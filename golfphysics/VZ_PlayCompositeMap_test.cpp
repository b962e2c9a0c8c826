// The course's composite map in play: a course whose file brought no map (the editor's own file)
// takes the picture its settings name from the textures folder, and the ground is drawn under
// it; a course naming none has no map.
#include <gtest/gtest.h>

#include <string>

#include "course/VZ_CourseTestSupport.h"
#include "golfphysics/VZ_PlayFrameSupport.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {

class PlayCompositeMap : public PlayTest::FrameFixture {
protected:
    void SetUp() override
    {
        if (!SetUpFrames(64, 64, "composite_map")) GTEST_SKIP() << "no headless device";
        const std::u16string sCourse = Platform::ToUtf16(VZ_SAMPLE_COURSE);
        ASSERT_EQ(m_xCourse.LoadFile(sCourse.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        ASSERT_TRUE(m_xCourse.m_xCompositeTexture.empty());
    }
    void TearDown() override
    {
        if (real != nullptr && VZ_PlayLayer::IsActive()) PlayTest::EndPlay(m_xCourse);
        m_xCourse.Reset();
        PlayTest::FrameFixture::TearDown();
    }
    VZ_Course2 m_xCourse;
};

TEST_F(PlayCompositeMap, ANamedMapIsTakenFromTheTexturesFolder)
{
    for (const char16_t* pszName : {u"NoSuchMap.png", u"Bunker.png"}) {
        Platform::WideCopy(m_xCourse.m_xSettings.m_xData.acCompositeTexture, 260, pszName);
        PlayTest::BeginPlay(m_xCourse, 1);
        EXPECT_EQ(VZ_PlayLayer::GetCompositeMap() != nullptr, pszName[0] == u'B') << Platform::ToUtf8(pszName);
        PlayTest::EndPlay(m_xCourse);
        EXPECT_EQ(VZ_PlayLayer::GetCompositeMap(), nullptr);
    }
}

}  // namespace
}  // namespace VZR
