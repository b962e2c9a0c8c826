// The course's placed particle systems, their templates and the test start position travel
// through an editor save and load; a course without them writes none of their sections.
#include <gtest/gtest.h>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseTestSupport.h"
#include "features/VZ_ParticleTemplateLibrary.h"
#include "features/VZ_PlacedPS.h"
#include "features/VZ_TestStartPos.h"
#include "foundation/VZ_FileTestSupport.h"

namespace VZR {
namespace {

// Saves a course to a real file and loads it into a second course, so what is compared has passed
// through the section writers and readers.
class ParticleSections : public ::testing::Test, public CourseTest::CourseFixture {
protected:
    // Filters by kind as well as by class. A course with no type 13 registry gives an empty list.
    template <class T> std::vector<T*> Placed(VZ_Course2& c, INT kind)
    {
        std::vector<T*> out;
        if (VZ_EntityRegistry* r = c.GetRegistry()->GetTypeRegistry(13, false))
            for (VZ_Entity* e : r->GetEntities())
                if (auto* p = dynamic_cast<T*>(e); p && p->GetKind() == kind) out.push_back(p);
        return out;
    }
    // Looks at the saved bytes rather than at a loaded course, so it can tell a section that is
    // absent from one written with nothing in it.
    bool HasSection(const std::string& file, DWORD id)
    {
        for (const auto& s : CourseTest::Sections(FileTest::ReadBytes(Path(file))))
            if (s.dwID == id) return true;
        return false;
    }
    // Declared before the course and so destroyed after it, because placed systems point at
    // templates this library holds.
    VZ_ParticleTemplateLibrary manager;
    VZ_Course2 course;
};

TEST_F(ParticleSections, SystemsTemplatesAndTestStartTravel)
{
    course.Reset();
    course.CreateEmpty();
    ASSERT_TRUE(course.SaveEditorFile(WidePath("none.VJ2").c_str()));
    EXPECT_FALSE(HasSection("none.VJ2", CourseSection::kParticleSystems));
    EXPECT_FALSE(HasSection("none.VJ2", CourseSection::kTestStarts));
    EXPECT_EQ(course.FindTestStart(), nullptr);

    auto fountain = std::make_unique<VZ_ParticleSystemTemplate>();
    fountain->SetName(u"Fountain");
    // An unusual value that marks this template, so it can be recognised after loading, when the
    // pointer no longer helps.
    fountain->GetParams().MaxParticles = 321;
    VZ_ParticleSystemTemplate* fromFolder = manager.Add(std::move(fountain));
    new VZ_PlacedPS(course.GetRegistry(), {10.0f, 1.0f, 20.0f}, fromFolder);
    new VZ_PlacedPS(course.GetRegistry(), {-5.0f, 0.0f, 7.0f}, manager.GetDefault());
    new VZ_PlacedPS(course.GetRegistry(), {3.0f, 0.5f, -4.0f}, manager.GetDefault());
    EXPECT_EQ(course.FindTestStart(), nullptr);  // a placed entity of another kind is no start
    // Stands exactly where the last particle system does, so only its kind can tell the two apart.
    auto* start = new VZ_TestStartPos(course.GetRegistry(), {3.0f, 0.5f, -4.0f});
    EXPECT_EQ(course.FindTestStart(), start);
    ASSERT_TRUE(course.SaveEditorFile(WidePath("ps.VJ2").c_str()));
    EXPECT_TRUE(HasSection("ps.VJ2", CourseSection::kParticleSystems));
    EXPECT_TRUE(HasSection("ps.VJ2", CourseSection::kTestStarts));

    // Loaded where the template folder no longer has it: the course carries it.
    course.Reset();
    // The first course is reset before this, since one of its systems points at the template being
    // dropped. From here on, only the file can supply it.
    manager.Clear();
    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("ps.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    const auto systems = Placed<VZ_PlacedPS>(loaded, PLACED_PARTICLE_SYSTEM);
    ASSERT_EQ(systems.size(), 3u);
    int fountains = 0, defaults = 0;
    for (VZ_PlacedPS* s : systems) {
        ASSERT_NE(s->GetTemplate(), nullptr);
        // Both values must match on the same system, so a template attached to the wrong one would
        // leave the count at zero. Comparing x exactly works because 10 has an exact float value.
        if (s->GetTemplate()->GetParams().MaxParticles == 321 && s->GetPosition().x == 10.0f) ++fountains;
        // Compares pointers: these two systems must share the library's own default, not a copy
        // carried by the course.
        if (s->GetTemplate() == manager.GetDefault()) ++defaults;
    }
    EXPECT_EQ(fountains, 1);
    EXPECT_EQ(defaults, 2);
    const auto starts = Placed<VZ_TestStartPos>(loaded, PLACED_TEST_START);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FLOAT_EQ(starts[0]->GetPosition().z, -4.0f);
    EXPECT_EQ(loaded.FindTestStart(), starts[0]);
    loaded.Reset();
}

}  // namespace
}  // namespace VZR
