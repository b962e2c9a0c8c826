// Loads fuzzed bytes as a course file through the game's loader, in the kind its header names
// (so that damage past the header is reached). A load that succeeds must save, and the saved
// file must load again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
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
    static const std::string s_sFolder = "/tmp/vz-fuzz-course-" + std::to_string(getpid());
    static const bool s_bReady = [] {
        s_xLibrary.Initialise(&s_xDefault, u"");
        return system(("mkdir -p " + s_sFolder).c_str()) == 0;
    }();
    if (!s_bReady) return 0;
    const std::string sIn = s_sFolder + "/in.VJ2";
    {
        std::ofstream out(sIn, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    DWORD dwKind = COURSE_KIND_EDITOR;
    if (size >= 20) dwKind = DWORD(data[16]) | DWORD(data[17]) << 8 | DWORD(data[18]) << 16 | DWORD(data[19]) << 24;
    const std::u16string xIn = Platform::ToUtf16(sIn);
    if (s_xCourse.LoadFile(xIn.c_str(), dwKind, false) == CourseLoadResult::Ok) {
        const std::u16string xOut = Platform::ToUtf16(s_sFolder + "/out.VJ2");
        if (!s_xCourse.SaveEditorFile(xOut.c_str())) std::abort();
        if (s_xCourse.LoadFile(xOut.c_str(), COURSE_KIND_EDITOR, false) != CourseLoadResult::Ok) std::abort();
    }
    return 0;
}
