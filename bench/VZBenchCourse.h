// The built-in sample course, published to a file in a private scratch folder (removed with the
// folder at exit), with the golf templates and water manager its load needs. For the benchmarks
// that load it; every bench/*.cpp is a program of its own, so this is header only.
#pragma once

#include <string>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "tools/vzcourse/VZSampleCourse.h"

namespace VZR::Bench {

struct SampleCourseFile {
    TestSupport::ScopedTempFolder scratch;
    std::string file = scratch.Join("Bench.VJP");
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    VZ_WaterManager water;
    VZ_Course2 course;
    std::u16string path = Platform::ToUtf16(file);

    explicit SampleCourseFile(const char* prefix) : scratch(prefix) {}

    // Loads the templates, builds the course and publishes it; false when any step fails.
    bool Publish()
    {
        library.Initialise(&defaultTemplate,
                           Platform::ToUtf16(std::string(VZ_SOURCE_ROOT) + "/data/Templates/Golf").c_str());
        return scratch.IsMade() && BuildSampleCourse(course) && course.PublishFile(path.c_str(), 512, 0);
    }
};

} // namespace VZR::Bench
