// Reads fuzzed bytes as a WAV file image the way the sound code does: the RIFF reader must
// either refuse the image or hand out a format and a data range that lie inside it, and the
// wave data is then read out whole, a block at a time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/VZ_WaveFile.h"
#include "platform/sound/VZRiffWave.h"

using namespace VZR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::RiffWaveInfo info;
    if (Platform::ParseRiffWave(data, size, info) != Platform::RiffWaveResult::kOk) return 0;
    if (info.dataOffset > size || info.dataSize > size - info.dataOffset) std::abort();

    VZ_WaveFile wave;
    if (FAILED(wave.OpenFromMemory(data + info.dataOffset, info.dataSize, &info.format))) std::abort();
    BYTE block[257];
    DWORD total = 0;
    DWORD read = 0;
    do {
        wave.Read(block, sizeof(block), &read);
        total += read;
    } while (read > 0);
    if (total != info.dataSize) std::abort();
    return 0;
}
