// Loads fuzzed bytes as a course file through the game's loader, in the kind its header names
// (so that damage past the header is reached). A load that succeeds must save, and the saved
// file must load again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"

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
    static const std::u16string xIn = FuzzSupport::ScratchPathFor("course", ".VJ2");
    static const std::u16string xOut = FuzzSupport::ScratchPathFor("course_saved", ".VJ2");
    if (!FuzzSupport::WriteScratch(xIn, data, size)) return 0;
    DWORD dwKind = COURSE_KIND_EDITOR;
    if (size >= 20) dwKind = DWORD(data[16]) | DWORD(data[17]) << 8 | DWORD(data[18]) << 16 | DWORD(data[19]) << 24;
    if (s_xCourse.LoadFile(xIn.c_str(), dwKind, false) == CourseLoadResult::Ok) {
        if (!s_xCourse.SaveEditorFile(xOut.c_str())) std::abort();
        if (s_xCourse.LoadFile(xOut.c_str(), COURSE_KIND_EDITOR, false) != CourseLoadResult::Ok) std::abort();
    }
    return 0;
}
