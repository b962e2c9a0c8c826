// Imports fuzzed bytes as a course file of the older format through the editor's import. It
// must answer without reading outside the file whatever its counts and lengths say; a course
// that imports must save, and the saved file must load again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "fuzz/VZFuzzScratch.h"

using namespace VZR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept for the whole run and never destroyed: the course's lines go back to pools that
    // the exit-time destructors may already have freed.
    static VZ_GolfTemplate& s_xDefault = *new VZ_GolfTemplate;
    static VZ_GolfTemplateLibrary& s_xLibrary = *new VZ_GolfTemplateLibrary;
    static VZ_WaterManager& s_xWater = *new VZ_WaterManager;
    static VZ_Course2& s_xCourse = *new VZ_Course2;
    (void)s_xWater;
    static const bool s_bReady = [] {
        s_xLibrary.Initialise(&s_xDefault, u"");
        return true;
    }();
    (void)s_bReady;
    static const std::u16string xIn = FuzzSupport::ScratchPathFor("old_course", ".VZC");
    static const std::u16string xOut = FuzzSupport::ScratchPathFor("old_course_saved", ".VJ2");
    if (!FuzzSupport::WriteScratch(xIn, data, size)) return 0;
    if (s_xCourse.ImportOldCourseFromFile(xIn.c_str())) {
        if (!s_xCourse.SaveEditorFile(xOut.c_str())) std::abort();
        if (s_xCourse.LoadFile(xOut.c_str(), COURSE_KIND_EDITOR, false) != CourseLoadResult::Ok) std::abort();
    }
    s_xCourse.Reset();
    return 0;
}
