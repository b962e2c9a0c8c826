// Reads fuzzed bytes as a packed archive, from memory and from a file, the way the game's
// owners do: every member by index, by its own name and by a lower-case copy of it, and the
// in-place locations of a memory archive. No read may leave the archive's bytes.
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/VZ_PellweaveFile.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("archive", ".qxv");
    return path;
}

void ReadAll(VZ_PellweaveFile& archive)
{
    const DWORD count = archive.GetEntryCount() < 64 ? archive.GetEntryCount() : 64;
    for (DWORD i = 0; i < count; ++i) {
        BYTE* data = nullptr;
        DWORD size = 0;
        archive.ReadEntry(i, &data, &size);
        delete[] data;

        std::string name(archive.GetEntry(i)->szName, strnlen(archive.GetEntry(i)->szName, kPellweaveNameSize));
        DWORD found = 0;
        archive.FindEntry(name.c_str(), &found);
        for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        data = nullptr;
        archive.ReadEntryByName(name.c_str(), &data, &size);
        delete[] data;

        const BYTE* at = nullptr;
        if (archive.GetEntryLocation(i, &at, &size) && size) {
            volatile BYTE sink = at[0];
            sink = at[size - 1];
            (void)sink;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;

    // Exactly size bytes, so the sanitiser sees any read past the block.
    std::unique_ptr<BYTE[]> block(new BYTE[size ? size : 1]);
    if (size) std::memcpy(block.get(), data, size);
    {
        VZ_PellweaveFile memory(block.get(), static_cast<DWORD>(size));
        if (memory.GetStatus() == VZ_PellweaveFile::kStatusOpen) ReadAll(memory);
    }

    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;
    VZ_PellweaveFile archive(ScratchPath().c_str());
    if (archive.GetStatus() == VZ_PellweaveFile::kStatusOpen && archive.LoadDirectory()) ReadAll(archive);
    return 0;
}
