// The challenges' random course choice asks every package whether it suits the challenges:
// the check over 300 packages (header and hole list only), beside a plain read of the same
// packages' headers. Each package is laid out as published ones are: the header, the course
// information, then 64 KiB standing for the resources the check never reads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "course/VZ_ChallengeCourse.h"
#include "course/VZ_CourseTestSupport.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

using namespace VZR;

namespace {

constexpr int kPackages = 300;

struct Packages {
    TestSupport::ScopedTempFolder folder{"vz-bench-challenge"};
    std::vector<std::u16string> paths;
    std::vector<std::string> native;
    bool ok = true;

    Packages()
    {
        std::vector<BYTE> resources(64 * 1024, 0x5A);
        for (int i = 0; i < kPackages; ++i) {
            // A third of them are 9-hole courses with three practice ranges.
            std::vector<INT> holes = CourseTest::Holes(1, i % 3 == 0 ? 9 : 18);
            if (i % 3 == 0) holes.insert(holes.end(), {-1, -2, -3});
            const std::string name = folder.Join("Course" + std::to_string(i) + ".VJP");
            const std::u16string path = Platform::ToUtf16(name);
            ok = ok && CourseTest::WriteInfoPackage(path, holes);
            std::FILE* file = std::fopen(name.c_str(), "ab");
            ok = ok && file != nullptr && std::fwrite(resources.data(), 1, resources.size(), file) == resources.size();
            if (file != nullptr) std::fclose(file);
            paths.push_back(path);
            native.push_back(name);
        }
    }
};

Packages& Get()
{
    static Packages packages;
    return packages;
}

void BM_IsChallengeCourseOverThePackages(benchmark::State& state)
{
    Packages& p = Get();
    if (!p.ok) {
        state.SkipWithError("packages not written");
        return;
    }
    for (auto _ : state) {
        int challenge = 0;
        for (const std::u16string& path : p.paths) challenge += IsChallengeCourse(path.c_str()) ? 1 : 0;
        benchmark::DoNotOptimize(challenge);
    }
    state.SetItemsProcessed(state.iterations() * kPackages);
}
BENCHMARK(BM_IsChallengeCourseOverThePackages)->Unit(benchmark::kMillisecond);

void BM_PlainReadOfTheHeaders(benchmark::State& state)
{
    Packages& p = Get();
    char header[64];
    for (auto _ : state) {
        size_t read = 0;
        for (const std::string& path : p.native) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr) continue;
            read += std::fread(header, 1, sizeof header, file);
            std::fclose(file);
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kPackages);
}
BENCHMARK(BM_PlainReadOfTheHeaders)->Unit(benchmark::kMillisecond);

}  // namespace
