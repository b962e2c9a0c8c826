// The built-in sample course, published to a file in a private scratch folder (removed with the
// folder at exit), with the golf templates and water manager its load needs; and the game
// folder's sample course loaded for drawing. For the benchmarks that load it; every bench/*.cpp
// is a program of its own, so this is header only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "bench/VZBenchSupport.h"
#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_TextureManager.h"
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

// The game folder's sample course ("Sample Links.VJ2", which the build lays out) loaded as the
// editor loads it, on a headless device with the game's textures and the source tree's effects.
// Everything is given back in order when it goes.
class GameSampleCourse {
public:
    GameSampleCourse(const char* prefix, UINT width, UINT height) : scratch(prefix), source(width, height) {}
    ~GameSampleCourse()
    {
        if (loaded) {
            loaded->course.Reset();
            loaded->textures.ReleaseAll();
            loaded.reset();
        }
        if (rendering) StopRendering(source);
    }
    GameSampleCourse(const GameSampleCourse&) = delete;
    GameSampleCourse& operator=(const GameSampleCourse&) = delete;

    // False, with the benchmark skipped and its reason, when the content or the device is
    // missing or the course does not load.
    bool Load(benchmark::State& state)
    {
        const std::filesystem::path game = GameDataRoot().parent_path();
        const std::filesystem::path file = game / "Courses" / "Sample Links.VJ2";
        if (!std::filesystem::exists(file)) {
            state.SkipWithError("build the game's content first (build/game/Courses)");
            return false;
        }
        rendering = StartRenderingWithSourceEffects(source, scratch.Join("Sys"));
        if (!rendering) {
            state.SkipWithError("no headless device");
            return false;
        }
        loaded.emplace();
        loaded->textures.Initialise(Platform::ToUtf16((game / "Textures").string()).c_str());
        loaded->library.Initialise(&loaded->defaultTemplate, u"");
        if (loaded->course.LoadFile(Platform::ToUtf16(file.string()).c_str(), COURSE_KIND_EDITOR, false) !=
            CourseLoadResult::Ok) {
            state.SkipWithError("the sample course did not load");
            return false;
        }
        return true;
    }
    VZ_Course2& Course() { return loaded->course; }

    TestSupport::ScopedTempFolder scratch;
    HeadlessSource source;

private:
    struct Loaded {
        VZ_TextureManager textures;
        VZ_GolfTemplate defaultTemplate;
        VZ_GolfTemplateLibrary library;
        VZ_Course2 course;
    };
    bool rendering = false;
    std::optional<Loaded> loaded;
};

}  // namespace VZR::Bench
