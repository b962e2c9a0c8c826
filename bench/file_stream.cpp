// Throughput of the buffered file stream beside plain C-library reads of the same file, and
// of CRC-32 beside zlib's crc32. The *Over* benchmarks pair each path with its floor in every
// iteration; their last figure is the median ratio of the times (path over floor).
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/VZBenchPairing.h"
#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

using namespace VZR;

namespace {

constexpr size_t kFileBytes = 16 << 20;

// The program's scratch folder, removed with its files at exit.
const TestSupport::ScopedTempFolder& Scratch()
{
    static const TestSupport::ScopedTempFolder folder("vz-bench-stream");
    return folder;
}

const char* TestFile()
{
    static const std::string path = [] {
        const std::string file = Scratch().Join("stream.bin");
        std::vector<BYTE> bytes(kFileBytes);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 131 + (i >> 11));
        if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return file;
    }();
    return path.c_str();
}

// Reads the whole file through the stream in pieces of the benchmark's argument (bytes), as
// record readers do.
void BM_StreamRead(benchmark::State& state)
{
    const std::u16string path = Platform::ToUtf16(TestFile());
    const DWORD piece = static_cast<DWORD>(state.range(0));
    std::vector<BYTE> buffer(piece);
    for (auto _ : state) {
        VZ_FileStream stream;
        stream.OpenRead(path.c_str());
        size_t total = 0;
        while (DWORD got = stream.Read(buffer.data(), piece)) total += got;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_StreamRead)->Arg(4)->Arg(16)->Arg(4096)->Arg(65536);

// The same file read with fread in the same pieces (the C library's own 4 KB buffering).
void BM_PlainRead(benchmark::State& state)
{
    const size_t piece = static_cast<size_t>(state.range(0));
    std::vector<BYTE> buffer(piece);
    for (auto _ : state) {
        std::FILE* file = std::fopen(TestFile(), "rb");
        size_t total = 0;
        while (size_t got = std::fread(buffer.data(), 1, piece, file)) total += got;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_PlainRead)->Arg(4)->Arg(16)->Arg(4096)->Arg(65536);

size_t ReadStream(const std::u16string& path, BYTE* buffer, DWORD piece)
{
    VZ_FileStream stream;
    stream.OpenRead(path.c_str());
    size_t total = 0;
    while (DWORD got = stream.Read(buffer, piece)) total += got;
    return total;
}

size_t ReadPlain(const char* path, BYTE* buffer, size_t piece)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    size_t total = 0;
    while (size_t got = std::fread(buffer, 1, piece, file)) total += got;
    std::fclose(file);
    return total;
}

// The whole file through the stream and through fread in the same pieces, one after the other
// in each iteration.
void BM_StreamOverFread(benchmark::State& state)
{
    const std::u16string path = Platform::ToUtf16(TestFile());
    const DWORD piece = static_cast<DWORD>(state.range(0));
    std::vector<BYTE> buffer(piece);
    Bench::Pairing pairing(static_cast<double>(kFileBytes));
    for (auto _ : state) {
        pairing.Run([&] { benchmark::DoNotOptimize(ReadStream(path, buffer.data(), piece)); },
                    [&] { benchmark::DoNotOptimize(ReadPlain(TestFile(), buffer.data(), piece)); });
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileBytes) * 2);
    pairing.Report(state, "stream", "fread");
}
BENCHMARK(BM_StreamOverFread)->Arg(4)->Arg(4096)->Arg(65536)->Arg(1 << 20)->MinTime(1.0);

// Writes 4 MB in pieces, including the temporary-file commit (flush, sync, rename).
void BM_StreamWrite(benchmark::State& state)
{
    const std::u16string path = Platform::ToUtf16(Scratch().Join("write.bin"));
    const DWORD piece = static_cast<DWORD>(state.range(0));
    constexpr size_t kBytes = 4 << 20;
    std::vector<BYTE> buffer(piece, 0x5A);
    for (auto _ : state) {
        VZ_FileStream stream;
        stream.OpenWrite(path.c_str());
        for (size_t written = 0; written < kBytes; written += piece) stream.Write(buffer.data(), piece);
        benchmark::DoNotOptimize(stream.Close());
    }
    std::remove(Platform::ToUtf8(path).c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_StreamWrite)->Arg(16)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_ComputeCRC32(benchmark::State& state)
{
    std::vector<BYTE> bytes(static_cast<size_t>(state.range(0)), 0xA5);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeCRC32(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ComputeCRC32)->Arg(16)->Arg(1 << 20);

void BM_Crc32(benchmark::State& state)
{
    ComputeCRC32Table();
    std::vector<BYTE> bytes(static_cast<size_t>(state.range(0)), 0xA5);
    for (auto _ : state) benchmark::DoNotOptimize(Crc32(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(16)->Arg(1 << 20);

// CRC-32 against zlib's crc32 on the same bytes, paired in each iteration (ns per byte).
void BM_Crc32OverZlib(benchmark::State& state)
{
    std::vector<BYTE> bytes(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 131 + (i >> 11));
    constexpr int kRepeats = 16;  // several buffers a pair, so small sizes stay above the clock's grain
    Bench::Pairing pairing(static_cast<double>(bytes.size()) * kRepeats);
    for (auto _ : state) {
        pairing.Run(
            [&] {
                for (int i = 0; i < kRepeats; ++i) benchmark::DoNotOptimize(Crc32(bytes.data(), bytes.size()));
            },
            [&] {
                for (int i = 0; i < kRepeats; ++i)
                    benchmark::DoNotOptimize(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
            });
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * kRepeats * 2);
    pairing.Report(state, "crc32", "zlib");
}
BENCHMARK(BM_Crc32OverZlib)->Arg(4096)->Arg(1 << 20);

}  // namespace
