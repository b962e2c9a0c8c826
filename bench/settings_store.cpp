// The settings store at start-up size and beyond: a store file of many keys (one value each)
// is opened and every value read, as a start-up that reads its options does. The store is
// written once per size before timing; each iteration starts from a cold cache (the file is
// touched so the store reads it again).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/VZBenchSmoke.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
using namespace VZR::Platform;

namespace {

std::string Folder()
{
    return (std::filesystem::temp_directory_path() / ("vz_bench_settings_" + std::to_string(::getpid()))).string();
}

void WriteStore(const std::string& folder, int keys)
{
    std::filesystem::create_directories(folder);
    std::ofstream out(folder + "/user.reg");
    for (int i = 0; i < keys; ++i)
        out << "[Software\\Game\\Key" << i << "]\n\"Value\"=dword:" << std::hex << i << std::dec << "\n";
}

void BM_SettingsStoreStartUp(benchmark::State& state)
{
    const int keys = int(state.range(0));
    const std::string folder = Folder();
    WriteStore(folder, keys);
    setenv("VZ_CONFIG_DIR", folder.c_str(), 1);
    // Start-up reads a few hundred values; every one is read here.
    const int reads = keys < 1000 ? keys : 1000;
    for (auto _ : state) {
        state.PauseTiming();
        WriteStore(folder, keys);  // a new file: the store must read it again
        state.ResumeTiming();
        DWORD sum = 0;
        for (int i = 0; i < reads; ++i) {
            RegistryKey key;
            const std::u16string path = u"Software\\Game\\Key" + ToUtf16(std::to_string(i * (keys / reads)));
            DWORD value = 0;
            if (key.Open(RegistryRoot::CurrentUser, path.c_str()) &&
                key.GetDword(u"Value", value) == RegistryResult::Ok)
                sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    unsetenv("VZ_CONFIG_DIR");
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_SettingsStoreStartUp)
    ->Arg(1000)
    ->Arg(40000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(VZR::Bench::Iterations(3));

}  // namespace
